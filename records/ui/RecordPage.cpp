/*
 * Builds the record page around the data module's record dataset (khzl): a grid and a form view
 * that take turns in one layout, a top bar, a browser for paging, and a saver for changes. Most
 * commands first call settleTyping, so text still in the form view reaches the record before the
 * browser or saver acts; long ones show the busy cursor. Browser signals are passed on, or turned
 * into top bar updates. When a table opens, the search field box is refilled, the grid layout is
 * loaded and the rights are applied, in that order, before tableOpened goes out. The grid's print
 * marks ask the print journal about the current table.
 */
#include "RecordPage.h"

#include "BusyCursor.h"
#include "DatasetNavigator.h"
#include "FormView.h"
#include "FormViewFields.h"
#include "RecordGrid.h"
#include "RecordTopBar.h"
#include "DataModule.h"
#include "PrintJournal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace jianjie::records::ui {

using data::ClientDataset;

RecordPage::RecordPage(data::DataModule &module, QWidget *parent)
    : QWidget(parent), m_module(module), m_browser(module), m_saver(module, m_browser),
      m_topBar(new RecordTopBar(*module.khzl)), m_grid(new RecordGrid(*module.khzl, this)),
      m_form(new FormView(*module.khzl, this))
{
    setObjectName(QStringLiteral("TabSheet1"));
    // The grid is the view shown first; gridShown tells which view is up.
    m_form->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid);
    layout->addWidget(m_form);

    connect(&m_browser, &RecordBrowser::statusMessage, this, &RecordPage::statusMessage);
    connect(&m_browser, &RecordBrowser::positionChanged, this, &RecordPage::positionChanged);
    connect(&m_browser, &RecordBrowser::counterChanged, this, &RecordPage::counterChanged);
    connect(&m_browser, &RecordBrowser::pagesChanged, m_topBar, &RecordTopBar::showPages);
    connect(&m_browser, &RecordBrowser::tableOpened, this, [this](const QString &table, const QStringList &fields) {
        m_topBar->setFields(fields);
        loadGridLayout();
        applyRights();
        emit tableOpened(table, fields);
    });
    // showPages blocks this box's signals, so only a page number the user sets loads a page.
    connect(m_topBar->currentPageBox, &QSpinBox::valueChanged, this, &RecordPage::CurrentPageChange);
    // The navigator commits form edits before any of its buttons acts.
    connect(m_topBar->navigator, &DatasetNavigator::aboutToAct, m_form, &FormView::commitEdits);
    connect(m_grid, &RecordGrid::viewSwitchRequested, this, &RecordPage::switchView);
    connect(m_grid, &RecordGrid::edgeStepped, this, &RecordPage::stepOverPageEdge);
    connect(m_form, &FormView::lastRowEntered, this, &RecordPage::lastFormRowEntered);
    connect(m_form, &FormView::valueRefused, this, [this](const QString &field) {
        m_module.showMessage(QStringLiteral("输入的内容不适合字段 ") + field + QStringLiteral("！"));
    });
    m_grid->setPrintCounts([&module](const QList<qint64> &ids) {
        // CurrentTable is read on each call, so the marks follow a change of table.
        return journal::PrintJournal(module).timesPrinted(module.session().CurrentTable, ids);
    });
}

bool RecordPage::gridShown() const { return !m_grid->isHidden(); }

void RecordPage::settleTyping() { m_form->commitEdits(); }

bool RecordPage::chooseTable(const QString &table)
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_saver.chooseTable(table);
}

bool RecordPage::openFirstPage()
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.openFirstPage();
}

void RecordPage::buildFormView()
{
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return;
    QStringList fields;
    for (const auto &field : khzl.fields())
        fields << field.name;
    // The form is laid out for the page's width at the time of the call.
    m_form->build(FormViewFields::fieldList(fields), width());
}

void RecordPage::loadGridLayout() { m_grid->loadGridLayout(m_module.session().CurrentTable); }

bool RecordPage::saveGridLayout() { return m_grid->saveGridLayout(m_module.session().CurrentTable); }

void RecordPage::switchView()
{
    const bool toForm = gridShown();
    m_grid->setVisible(!toForm);
    m_form->setVisible(toForm);
    if (toForm && m_form->rowCount() > 0)
        m_form->edit(1)->setFocus();
}

void RecordPage::showFormView()
{
    if (gridShown())
        switchView();
}

bool RecordPage::add()
{
    settleTyping();
    // When the saver refuses, the view stays as it is. Otherwise the new record is shown in the
    // form even if the grid was up.
    if (!m_saver.add())
        return false;
    showFormView();
    if (m_form->rowCount() > 0)
        m_form->edit(1)->setFocus();
    return true;
}

bool RecordPage::deleteCurrent()
{
    settleTyping();
    return m_saver.deleteCurrent();
}

RecordSaver::Save RecordPage::save()
{
    const platform::BusyCursor busy;
    settleTyping();
    // The result is ignored, so a layout that cannot be written does not stop the record save.
    saveGridLayout();
    const RecordSaver::Save saved = m_saver.saveRecords();
    reportSave(saved);
    return saved;
}

RecordSaver::Save RecordPage::saveAll()
{
    const platform::BusyCursor busy;
    settleTyping();
    const RecordSaver::Save saved = m_saver.saveRecords();
    saveGridLayout();
    reportSave(saved);
    return saved;
}

void RecordPage::reportSave(RecordSaver::Save saved)
{
    // Example of a refused save: 3 rows saved with 2 changes left gives "3 条记录已保存，2 条记录未能保存". The
    // unsaved count is the dataset's change count after the save.
    const int rows = m_saver.savedRows();
    switch (saved) {
    case RecordSaver::Save::NothingToSave:
        emit statusMessage(QStringLiteral("没有需要保存的修改。"));
        break;
    case RecordSaver::Save::Saved:
        // A query result holds copies: the record table takes them only at the carry-over.
        emit statusMessage(m_module.session().QueryMode
                               ? QStringLiteral("保存完成：%1 条记录的修改已保存到查询结果，开始新的查询或返回整个表时可保存到正式数据库。")
                                     .arg(rows)
                               : QStringLiteral("保存完成：%1 条记录的修改已保存到服务器。").arg(rows));
        break;
    case RecordSaver::Save::Refused:
        emit statusMessage(QStringLiteral("保存未完成：%1 条记录已保存，%2 条记录未能保存。")
                               .arg(rows)
                               .arg(m_module.khzl->changeCount()));
        break;
    case RecordSaver::Save::Failed:
        emit statusMessage(QStringLiteral("保存数据失败！"));
        break;
    }
}

bool RecordPage::deleteCurrentRecord()
{
    settleTyping();
    return m_saver.deleteCurrentRecord();
}

int RecordPage::deleteSelected()
{
    settleTyping();
    // The rows are read before the delete. The selection is then cleared whatever number was
    // deleted.
    const QList<int> rows = m_grid->selectedRecordRows();
    const platform::BusyCursor busy;
    const int deleted = m_saver.deleteSelected(rows);
    m_grid->clearSelection();
    return deleted;
}

bool RecordPage::deleteAll(bool tableSelected)
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_saver.deleteAll(tableSelected);
}

bool RecordPage::firstPage()
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.firstPage();
}

bool RecordPage::priorPage()
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.priorPage();
}

bool RecordPage::nextPage()
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.nextPage();
}

bool RecordPage::lastPage()
{
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.lastPage();
}

void RecordPage::CurrentPageChange(int page)
{
    const platform::BusyCursor busy;
    settleTyping();
    m_browser.setCurrentPage(page);
}

bool RecordPage::refresh()
{
    // Reading a query result again shows the same copies; what a clerk wants is the table.
    if (m_module.session().QueryMode && m_module.session().WindowNo == 1)
        return returnToTable();
    const platform::BusyCursor busy;
    settleTyping();
    return m_browser.refresh();
}

bool RecordPage::returnToTable()
{
    const platform::BusyCursor busy;
    settleTyping();
    // The status message comes only on success, with the total the session holds after the return.
    if (!m_saver.returnToTable())
        return false;
    emit statusMessage(QStringLiteral("已返回整个表 %1，共 %2 条记录。")
                           .arg(m_module.session().CurrentTable)
                           .arg(m_module.session().RecordTotal));
    return true;
}

void RecordPage::showAllData()
{
    const platform::BusyCursor busy;
    // Unlike the other commands, this does not settle typing first.
    m_browser.showAllData();
}

void RecordPage::fitColumnWidths() { m_grid->fitColumnWidths(); }

void RecordPage::resetColumns() { m_grid->resetColumns(); }

bool RecordPage::alignColumn(Qt::Alignment alignment) { return m_grid->alignCurrentColumn(alignment); }

void RecordPage::applyRights()
{
    // Without 修改数据 no record can be posted, a new one neither. A result of several tables
    // repeats IDs, so it is only looked at.
    const bool shared = !(m_saver.multiTableResult && m_module.session().QueryMode);
    // Adding needs both 修改数据 and 录入数据, while deleting needs only 删除数据. Example: a group with 录入数据
    // but without 修改数据 cannot add.
    const bool change = shared && m_module.right(QStringLiteral("修改数据"));
    const bool enter = change && m_module.right(QStringLiteral("录入数据"));
    const bool remove = shared && m_module.right(QStringLiteral("删除数据"));
    m_topBar->addButton->setEnabled(enter);
    m_topBar->addButton->setToolTip(enter ? QString() : QStringLiteral("无权录入新数据"));
    m_topBar->deleteButton->setEnabled(remove);
    m_topBar->deleteButton->setToolTip(remove ? QString() : QStringLiteral("无权删除数据"));
    m_topBar->navigator->setAllowed(DatasetNavigator::Button::Insert, enter);
    m_topBar->navigator->setAllowed(DatasetNavigator::Button::Delete, remove);
    m_grid->setEditable(change);
    m_form->setEditable(change);
}

bool RecordPage::hasUnsentChanges()
{
    settleTyping();
    ClientDataset &khzl = *m_module.khzl;
    if (!khzl.isOpen())
        return false;
    try {
        // Posts a pending edit. A throw means the post was refused, which counts as unsent
        // changes.
        khzl.checkBrowseMode();
    } catch (const std::exception &) {
        return true;
    }
    return khzl.state() != ClientDataset::State::Browse || khzl.hasChanges();
}

void RecordPage::stepOverPageEdge(bool down)
{
    const platform::BusyCursor busy;
    ClientDataset &khzl = *m_module.khzl;
    try {
        // A step the dataset can take: fetching on, or the browser's border rule turns the page.
        if (down ? !khzl.eof() : !khzl.bof()) {
            if (down)
                khzl.next();
            else
                khzl.prior();
            return;
        }
        // A page stands at its beginning when it opens, and at its end when fetched whole:
        // the dataset takes no step there, so the page turns here.
        if (down)
            m_browser.nextPage();
        else if (m_browser.priorPage())
            khzl.moveBy(m_module.session().PageSize - 1);
    } catch (const std::exception &) {
        // The rows shown stay; a lost connection shows on the next page load.
    }
}

void RecordPage::lastFormRowEntered()
{
    settleTyping();
    // The lambda limits the busy cursor to the saver call, so the cursor is restored before focus
    // moves.
    const RecordSaver::Advance advance = [this] {
        const platform::BusyCursor busy;
        return m_saver.nextRecordOrAdd();
    }();
    if (advance != RecordSaver::Advance::Stayed && m_form->rowCount() > 0)
        m_form->edit(1)->setFocus();
}

} // namespace jianjie::records::ui
