/*
 * Builds the combined-search dialog: one row of six drop-down boxes per field, a list of tables to
 * search and a list of all tables. The rows are built first, so the constructor can read them with
 * rows(), let SavedConditions fill in the last conditions and put them back with showRows. rows()
 * and showRows convert between the boxes and ConditionRow values in both directions. 查询 passes the
 * chosen tables and rows to the Search callback without closing the window, and 清空查询条件 resets
 * every row except its field.
 */
#include "MultiConditionWindow.h"

#include "SavedConditions.h"
#include "SearchDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

namespace {

// Rows are placed by hand, 24 pixels apart from a 4-pixel top margin, so row 2 sits at y = 4 + 48
// = 52. Object names count from 1, for example "field3" for row 2.
QComboBox *listBox(QWidget *parent, const QString &name, int row, int left, int width, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name + QString::number(row + 1));
    box->addItems(items);
    box->setGeometry(left, 4 + 24 * row, width, 22);
    return box;
}

QListWidget *tableList(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setMinimumHeight(90);
    return list;
}

} // namespace

MultiConditionWindow::MultiConditionWindow(const QStringList &fields, const QStringList &allTables,
                                           const QString &selectedTable, const ValueList &valueList, Search run,
                                           QWidget *parent)
    : CentredDialog(parent)
    , m_fields(fields)
    , m_run(std::move(run))
{
    setUpSearchDialog(this, u"TsearchAll"_s, u"多条件查询窗口"_s);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"ScrollBox1"_s);
    scroll->setWidget(buildRows(valueList));
    scroll->setMinimumSize(690, 300);

    m_chosenTables = tableList(u"ListBox1"_s);
    m_allTables = tableList(u"ListBox2"_s);
    if (!selectedTable.isEmpty())
        m_chosenTables->addItem(selectedTable);
    m_allTables->addItems(allTables);
    // Double-clicking a table in the full list adds it to the search range, unless it is already
    // there.
    connect(m_allTables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_chosenTables->findItems(item->text(), Qt::MatchExactly).isEmpty())
            m_chosenTables->addItem(item->text());
    });
    // Double-clicking a chosen table removes it only while at least two remain, so the range
    // cannot be emptied this way.
    connect(m_chosenTables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (m_chosenTables->count() > 1)
            delete item;
    });
    auto *range = new QGroupBox(u"查询表范围"_s);
    range->setObjectName(u"GroupBox1"_s);
    auto *lists = new QHBoxLayout(range);
    for (const auto &[caption, list] : {std::pair{u"查询表文件"_s, m_chosenTables}, std::pair{u"数据库中所有表文件"_s, m_allTables}}) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption));
        column->addWidget(list);
        lists->addLayout(column);
    }

    auto *searchButton = new QPushButton(u"查询"_s);
    searchButton->setObjectName(u"BitBtn3"_s);
    auto *clearButton = new QPushButton(u"清空查询条件"_s);
    clearButton->setObjectName(u"BitBtn1"_s);
    auto *backButton = new QPushButton(u"返回"_s);
    backButton->setObjectName(u"BitBtn4"_s);
    // Without auto-default, pressing Enter in a value box does not trigger any button.
    for (QPushButton *button : {searchButton, clearButton, backButton})
        button->setAutoDefault(false);
    connect(searchButton, &QPushButton::clicked, this, &MultiConditionWindow::searchClicked);
    connect(clearButton, &QPushButton::clicked, this, &MultiConditionWindow::clearConditions);
    connect(backButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(searchButton);
    buttons->addWidget(clearButton);
    buttons->addWidget(backButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(range);
    layout->addLayout(buttons);

    // The saved conditions are laid over the rows just built, so restore can see which field each
    // row starts with.
    QList<ConditionRow> saved = rows();
    SavedConditions::restore(saved, m_fields);
    showRows(saved);
}

QWidget *MultiConditionWindow::buildRows(const ValueList &valueList)
{
    auto *grid = new QWidget;
    // Rows are capped at maxRows, so a table with 75 fields gets 60 rows, and fields after the
    // sixtieth only appear in the field boxes.
    const qsizetype count = std::min<qsizetype>(m_fields.size(), maxRows);
    for (int k = 0; k < count; ++k) {
        auto *number = new QLabel(QString::number(k + 1), grid);
        number->setGeometry(4, 4 + 24 * k, 18, 22);
        RowControls row{listBox(grid, u"openBracket"_s, k, 24, 90, openBracketItems()),
                        listBox(grid, u"field"_s, k, 120, 90, m_fields),
                        listBox(grid, u"operator"_s, k, 216, 90, operatorCaptions()),
                        listBox(grid, u"value"_s, k, 312, 150, {}),
                        listBox(grid, u"closeBracket"_s, k, 470, 90, closeBracketItems()),
                        listBox(grid, u"relation"_s, k, 566, 90, relationItems())};
        row.value->setEditable(true);
        row.value->setInsertPolicy(QComboBox::NoInsert);
        // The list follows the field the row starts with, not one chosen later.
        if (const auto values = valueList(m_fields.at(k)))
            row.value->addItems(*values);
        // The value box starts with empty text even when it has a list, so a new row carries no
        // value.
        row.value->setEditText(QString());
        // An index of -1 leaves the bracket boxes blank, meaning no bracket.
        row.openBracket->setCurrentIndex(-1);
        row.closeBracket->setCurrentIndex(-1);
        // Row k starts on field k, which matches the value list loaded above.
        row.field->setCurrentIndex(k);
        m_rows << row;
    }
    // The height fits all rows and lets the scroll area scroll: 3 rows give 8 + 72 = 80 pixels.
    grid->setFixedSize(662, 8 + 24 * int(count));
    return grid;
}

QList<ConditionRow> MultiConditionWindow::rows() const
{
    QList<ConditionRow> rows;
    for (const RowControls &row : m_rows) {
        // An operator box with no current index (-1) is read as operator 0. Relation index 1 means
        // "or", and any other index means "and". Bracket indexes pass through unchanged, so -1
        // stays "no bracket".
        rows << ConditionRow{row.openBracket->currentIndex(),     row.field->currentText(),
                             SearchOperator(std::max(row.op->currentIndex(), 0)), row.value->currentText(),
                             row.closeBracket->currentIndex(),    row.relation->currentIndex() == 1};
    }
    return rows;
}

void MultiConditionWindow::showRows(const QList<ConditionRow> &rows)
{
    // Only as many rows as both lists have are set, so a shorter saved list leaves the remaining
    // rows untouched.
    for (qsizetype k = 0; k < m_rows.size() && k < rows.size(); ++k) {
        const RowControls &controls = m_rows.at(k);
        const ConditionRow &row = rows.at(k);
        controls.openBracket->setCurrentIndex(row.openBracket);
        // A field that is no longer in the list falls back to the first field instead of a blank
        // box.
        controls.field->setCurrentIndex(std::max<qsizetype>(m_fields.indexOf(row.field), 0));
        controls.op->setCurrentIndex(int(row.op));
        controls.value->setEditText(row.value);
        controls.closeBracket->setCurrentIndex(row.closeBracket);
        controls.relation->setCurrentIndex(row.orRelation ? 1 : 0);
    }
}

QStringList MultiConditionWindow::chosenTables() const
{
    QStringList tables;
    for (int i = 0; i < m_chosenTables->count(); ++i)
        tables << m_chosenTables->item(i)->text();
    return tables;
}

void MultiConditionWindow::clearConditions()
{
    QList<ConditionRow> cleared = rows();
    for (ConditionRow &row : cleared)
        row = ConditionRow{-1, row.field, SearchOperator::Contains, QString(), -1, false};
    showRows(cleared);
}

void MultiConditionWindow::searchClicked() { m_run(chosenTables(), rows()); }

} // namespace jianjie::search::ui
