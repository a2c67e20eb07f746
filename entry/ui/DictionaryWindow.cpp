/*
 * Base dialog for the dictionary editors on module.zidian. The constructor lays out a grid over a
 * DatasetModel, kept on the dataset's current row by a CurrentRowLink, plus the four buttons.
 * addEntry, deleteEntry and save wrap dataset calls in try blocks and report failures through the
 * module. Subclasses fill new rows and may veto deletes and sends through add, mayDelete, maySend
 * and sent. m_blank cancels an appended row left untouched before each append, save and close.
 * done offers to save unsent edits before the dialog closes.
 */
#include "DictionaryWindow.h"

#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DataModule.h"
#include "DatasetModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

using data::ClientDataset;

DictionaryWindow::DictionaryWindow(data::DataModule &module, const QSize &size, QWidget *parent)
    : CentredDialog(parent), m_module(module), m_title(new QLabel(u"字典列表"_s, this)), m_grid(new QTableView(this))
{
    setFixedSize(size);
    m_title->setGeometry(8, 6, 120, 18);
    m_grid->setObjectName(u"DBGrid1"_s);
    // Leaves 8 px at each side and 50 px below for the buttons. At 792×442 the grid is 776×366 at
    // (8, 26).
    m_grid->setGeometry(8, 26, size.width() - 16, size.height() - 76);
    m_grid->setModel(new data::DatasetModel(module.zidian, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    // Parented to the grid, so the link lives exactly as long as the grid does.
    new CurrentRowLink(m_grid, module.zidian);

    const struct {
        const char16_t *name;
        const char16_t *caption;
        std::function<void()> act;
    } buttons[] = {
        {u"Button1", u"添加", [this] { add(); }},
        {u"Button2", u"删除", [this] { deleteEntry(); }},
        {u"Button3", u"保存", [this] { save(); }},
        {u"Button4", u"返回", [this] { close(); }},
    };
    // Four 74 px buttons at 82 px steps. At width 792 they start at 464, 546, 628 and 710, and the
    // last ends 8 px from the right edge.
    int left = size.width() - 4 * 82;
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(entry.caption), this);
        button->setObjectName(QString::fromUtf16(entry.name));
        button->setAutoDefault(false);
        button->setGeometry(left, size.height() - 40, 74, 28);
        connect(button, &QPushButton::clicked, this, entry.act);
        left += 82;
    }
}

void DictionaryWindow::showColumns(const QList<std::pair<QString, int>> &columns)
{
    const ClientDataset &zidian = *m_module.zidian;
    for (int column = 0; column < zidian.fieldCount(); ++column)
        m_grid->setColumnHidden(column, true);
    for (const auto &[name, width] : columns) {
        const int column = zidian.fieldIndex(name);
        if (column < 0)
            continue;
        m_grid->setColumnHidden(column, false);
        m_grid->setColumnWidth(column, width);
    }
}

void DictionaryWindow::addEntry(const std::function<void(ClientDataset &)> &fill)
{
    ClientDataset &zidian = *m_module.zidian;
    if (!zidian.isOpen())
        return;
    try {
        // An earlier appended row left untouched is cancelled first, so repeated 添加 does not stack
        // blank rows.
        m_blank.cancelIfUntouched(zidian);
        // When append refuses, nothing is filled or remembered and the grid is left as it is.
        if (!zidian.append())
            return;
        fill(zidian);
        m_blank.remember(zidian);
    } catch (const std::exception &) {
        m_module.showMessage(u"字典数据添加失败！"_s);
        return;
    }
    // Finds the last visible column; with none visible, last stays -1 and column 0 is used.
    int last = -1;
    for (int column = 0; column < zidian.fieldCount(); ++column) {
        if (!m_grid->isColumnHidden(column))
            last = column;
    }
    const QModelIndex index = m_grid->model()->index(zidian.currentRow(), std::max(last, 0));
    m_grid->setCurrentIndex(index);
    m_grid->setFocus();
    m_grid->edit(index);
}

void DictionaryWindow::deleteEntry()
{
    ClientDataset &zidian = *m_module.zidian;
    // An empty dataset goes on only while a row is being inserted. That inserted row is then
    // dropped without asking mayDelete.
    if (!zidian.isOpen() || (zidian.isEmpty() && zidian.state() != ClientDataset::State::Insert))
        return;
    try {
        if (zidian.state() == ClientDataset::State::Insert || mayDelete())
            zidian.deleteRecord();
    } catch (const std::exception &) {
        m_module.showMessage(u"字典数据删除失败！"_s);
    }
}

bool DictionaryWindow::save()
{
    ClientDataset &zidian = *m_module.zidian;
    // A closed dataset has nothing to send, so it counts as saved.
    if (!zidian.isOpen())
        return true;
    const platform::BusyCursor busy;
    int refused = 0;
    try {
        m_blank.cancelIfUntouched(zidian);
        // checkBrowseMode posts what is being typed; when it cannot, nothing is sent.
        if (!zidian.checkBrowseMode())
            return false;
        if (!zidian.hasChanges())
            return true;
        if (!maySend())
            return false;
        // saveDataset returns how many rows the server refused. For example, 2 shows the message
        // with 2, and sent is skipped.
        refused = m_module.saveDataset(zidian);
    } catch (const std::exception &) {
        m_module.showMessage(u"字典数据保存失败！"_s);
        return false;
    }
    if (refused > 0) {
        m_module.showMessage(u"字典数据保存失败！\r有 %1 条字典数据已被他人修改或删除，未能保存。"_s.arg(refused));
        return false;
    }
    // Reached only when every change was accepted.
    sent();
    return true;
}

void DictionaryWindow::done(int result)
{
    ClientDataset &zidian = *m_module.zidian;
    if (zidian.isOpen()) {
        m_blank.cancelIfUntouched(zidian);
        // This value stands if checkBrowseMode throws: anything not in Browse counts as unsent.
        bool unsent = zidian.state() != ClientDataset::State::Browse;
        try {
            unsent = !zidian.checkBrowseMode() || zidian.hasChanges();
        } catch (const std::exception &) {
            // What cannot be posted is unsent all the same.
        }
        if (unsent) {
            if (m_module.confirm(u"字典数据已经修改，是否保存后再返回?"_s)) {
                // A failed save returns before CentredDialog::done, so the dialog stays open over
                // the unsent edits.
                if (!save())
                    return;
            } else {
                // Dropped as the user chose: nothing of it goes with a later save.
                zidian.close();
            }
        }
    }
    CentredDialog::done(result);
}

} // namespace jianjie::entry::ui
