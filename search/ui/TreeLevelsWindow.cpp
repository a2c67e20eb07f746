/*
 * Edits the ordered list of tree levels for one table, starting from the list saved in its file.
 * Fields are added from the all-fields list, and levels are removed or moved up and down. 保存
 * writes the list shown back to the file. 重生列表 passes the list shown, saved or not, to the Rebuild
 * callback. QueryTreeController uses it both as a modal window and, through rebuild(), without
 * showing it.
 */
#include "TreeLevelsWindow.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "Prompter.h"
#include "QueryTreeFile.h"
#include "SearchDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

namespace {

// The prompt used by the level-list actions: remove, move up and move down.
const QString chooseLeft = u"请在左边的列表中选择一个字段！"_s;

} // namespace

TreeLevelsWindow::TreeLevelsWindow(const QString &table, const QStringList &fields, Rebuild rebuild, QWidget *parent)
    : CentredDialog(parent)
    , m_table(table)
    , m_rebuild(std::move(rebuild))
    , m_levels(new QListWidget)
    , m_fields(new QListWidget)
{
    setUpSearchDialog(this, u"Tkhlbw"_s, u"客户列表窗口设置"_s);

    m_levels->setObjectName(u"ListBox1"_s);
    m_fields->setObjectName(u"ListBox2"_s);
    m_fields->addItems(fields);
    // If no saved list can be read, the level list starts empty.
    if (const auto saved = settings::ListFile::read(QueryTreeFile::levelListPath(table)))
        m_levels->addItems(*saved);
    connect(m_fields, &QListWidget::itemDoubleClicked, this, &TreeLevelsWindow::addField);

    // Each button is created without auto-default, so Enter in a list triggers none of them.
    const auto button = [this](const QString &name, const QString &caption, void (TreeLevelsWindow::*slot)()) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(button(u"Button1"_s, u"←"_s, &TreeLevelsWindow::addField));
    moves->addWidget(button(u"Button2"_s, u"→"_s, &TreeLevelsWindow::removeLevel));
    moves->addWidget(button(u"Button3"_s, u"↑"_s, &TreeLevelsWindow::moveUp));
    moves->addWidget(button(u"Button4"_s, u"↓"_s, &TreeLevelsWindow::moveDown));
    moves->addStretch();

    auto *lists = new QGridLayout;
    auto *levelsCaption = new QLabel(u"列表窗口检索顺序"_s);
    levelsCaption->setObjectName(u"Label1"_s);
    auto *fieldsCaption = new QLabel(u"名录数据库所有字段"_s);
    fieldsCaption->setObjectName(u"Label2"_s);
    lists->addWidget(levelsCaption, 0, 0);
    lists->addWidget(fieldsCaption, 0, 2);
    lists->addWidget(m_levels, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(m_fields, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(u"Button7"_s, u"清空"_s, &TreeLevelsWindow::clearLevels));
    buttons->addStretch();
    buttons->addWidget(button(u"Button5"_s, u"保存"_s, &TreeLevelsWindow::save));
    buttons->addWidget(button(u"Button8"_s, u"重生列表"_s, &TreeLevelsWindow::rebuild));
    buttons->addWidget(button(u"Button6"_s, u"返回"_s, &QDialog::accept));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(460, 420);
}

QStringList TreeLevelsWindow::levels() const
{
    QStringList levels;
    for (int i = 0; i < m_levels->count(); ++i)
        levels << m_levels->item(i)->text();
    return levels;
}

void TreeLevelsWindow::addField()
{
    const QListWidgetItem *field = m_fields->currentItem();
    // A current item that is not selected counts as no choice.
    if (!field || !field->isSelected()) {
        platform::Prompter::instance().showMessage(u"请在左边列表中选择一个字段！"_s);
        return;
    }
    // A field already in the levels is not added again, so each level appears only once.
    if (!levels().contains(field->text()))
        m_levels->addItem(field->text());
}

void TreeLevelsWindow::removeLevel()
{
    QListWidgetItem *level = m_levels->currentItem();
    if (!level || !level->isSelected()) {
        platform::Prompter::instance().showMessage(chooseLeft);
        return;
    }
    delete level;
}

void TreeLevelsWindow::swapLevels(int row, int other)
{
    // Taking the item out and inserting it one row away swaps two neighbours: row 2 moved to row 1
    // trades places with row 1. The current row then follows the moved item.
    QListWidgetItem *item = m_levels->takeItem(row);
    m_levels->insertItem(other, item);
    m_levels->setCurrentRow(other);
}

void TreeLevelsWindow::moveUp()
{
    const QListWidgetItem *level = m_levels->currentItem();
    // The top row cannot move up and gets the same prompt as no selection.
    if (!level || !level->isSelected() || m_levels->currentRow() == 0) {
        platform::Prompter::instance().showMessage(chooseLeft);
        return;
    }
    swapLevels(m_levels->currentRow(), m_levels->currentRow() - 1);
}

void TreeLevelsWindow::moveDown()
{
    const QListWidgetItem *level = m_levels->currentItem();
    if (!level || !level->isSelected()) {
        platform::Prompter::instance().showMessage(chooseLeft);
        return;
    }
    // On the last row, moving down does nothing and shows no prompt.
    if (m_levels->currentRow() + 1 < m_levels->count())
        swapLevels(m_levels->currentRow(), m_levels->currentRow() + 1);
}

void TreeLevelsWindow::clearLevels() { m_levels->clear(); }

void TreeLevelsWindow::save()
{
    QString error;
    // The set folder is created before the file is written. Either failure shows one prompt, with
    // the error text after a carriage return.
    if (!settings::ProgramDir::ensureFolder(u"set"_s, &error)
        || !settings::ListFile::write(QueryTreeFile::levelListPath(m_table), levels(), &error))
        platform::Prompter::instance().showMessage(u"检索列表保存失败！\r"_s + error);
}

// Uses the list shown, not the saved file, so unsaved edits take effect.
void TreeLevelsWindow::rebuild() { m_rebuild(levels()); }

} // namespace jianjie::search::ui
