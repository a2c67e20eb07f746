/*
 * Shows the record dataset in a table view through a column model stacked on a dataset model, and
 * keeps the header's order, widths, alignments, titles and visibility in step with a stored column
 * set. The column set (m_set) is what layout files load and save. applyColumns pushes it onto the
 * header, and column moves or resizes by the user flow back into it through takeHeaderState;
 * m_applying keeps the push from echoing back. The view's current row and the dataset's follow
 * each other: currentChanged moves the dataset and followDataset moves the view, while m_following
 * and m_removing keep either one from feeding back into the other. Print marks come from a
 * callback asked for the IDs of the rows shown: all rows on a reset, and new rows as they are
 * inserted.
 */
#include "RecordGrid.h"

#include "ClientDataset.h"
#include "DatasetModel.h"
#include "GridColumnsModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace jianjie::records::ui {

using data::ClientDataset;

namespace {

// Layout files may spell a field in another letter case than the table does.
int indexOfField(const QStringList &fields, const QString &field)
{
    // The search is linear and ignores case, and the first match wins. Example: with fields {"Id",
    // "NAME"}, "name" gives 1; a field that is not there gives -1.
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

RecordGrid::RecordGrid(ClientDataset &dataset, QWidget *parent)
    : QTableView(parent), m_dataset(dataset), m_source(new data::DatasetModel(&dataset, this)),
      m_model(new GridColumnsModel(this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    QFont grid(QStringLiteral("宋体"));
    grid.setPixelSize(14);
    setFont(grid);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts allowed; the record page's rights check narrows it later through setEditable.
    setEditable(true);
    setWordWrap(false);
    // Every row is one text line plus 6 pixels high and cannot grow, since word wrap is off.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);

    m_model->setSourceModel(m_source);
    // The view shows m_model over m_source, and the code below takes a view row to be the dataset
    // row with the same number.
    setModel(m_model);
    // The header forgets sizes and order when the rows are replaced; the column set stays.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RecordGrid::applyColumns);
    // A column resized or dragged by the user rewrites m_set from the header, unless applyColumns
    // is the one moving sections.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &RecordGrid::takeHeaderState);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &RecordGrid::takeHeaderState);
    connect(&m_dataset, &ClientDataset::currentRowChanged, this, &RecordGrid::followDataset);
    // Clears the flag set in rowsAboutToBeRemoved once the removal is over, so the view's row
    // changes move the dataset again.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_removing = false; });
    connect(m_model, &QAbstractItemModel::modelReset, this, &RecordGrid::refreshPrintMarks);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markPrinted(first, last, false); });
}

void RecordGrid::setPrintCounts(PrintCounts counts)
{
    m_printCounts = std::move(counts);
    // Setting the callback asks at once for every row shown.
    refreshPrintMarks();
}

void RecordGrid::refreshPrintMarks()
{
    // With no rows, last is -1: no ID is read, and because replace is true the marks are cleared
    // with an empty hash.
    markPrinted(0, m_model->rowCount() - 1, true);
}

void RecordGrid::markPrinted(int first, int last, bool replace)
{
    const int idColumn = m_dataset.fieldIndex(QStringLiteral("ID"));
    // Marks need an "ID" field, a callback and an open dataset; without any of them the marks stay
    // as they are.
    if (!m_printCounts || idColumn < 0 || !m_dataset.isOpen())
        return;
    QList<qint64> ids;
    // The range is clamped to 0 and to the dataset's record count, and null IDs are skipped.
    // Example: first 5 and last 9 with 7 records read rows 5 and 6.
    for (int row = std::max(first, 0); row <= last && row < m_dataset.recordCount(); ++row) {
        if (const QVariant &id = m_dataset.value(row, idColumn); !id.isNull())
            ids.append(id.toLongLong());
    }
    // An insertion with no IDs has nothing to add. A replace still goes on, so the empty hash
    // clears the old marks.
    if (ids.isEmpty() && !replace)
        return;
    try {
        // The journal is not asked when there are no IDs. A throwing callback leaves the earlier
        // marks in place.
        m_model->setPrintCounts(idColumn, ids.isEmpty() ? QHash<qint64, int>() : m_printCounts(ids), replace);
    } catch (const std::exception &) {
        // The marks only help the eye; printing asks the journal again before it prints twice.
    }
}

QStringList RecordGrid::fieldNames() const
{
    QStringList names;
    for (const auto &field : m_dataset.fields())
        names << field.name;
    return names;
}

int RecordGrid::defaultWidth(int column) const
{
    const data::FieldDef &field = m_dataset.field(column);
    // Width is counted in characters: text fields use their size kept within 4 to 24, date-times
    // 12, and all else 8. Example: a text field of size 50 gets 24, one of size 2 gets 4.
    int characters = 8;
    if (field.type == data::FieldType::Text)
        characters = std::clamp(field.size, 4, 24);
    else if (field.type == data::FieldType::DateTime)
        characters = 12;
    const QFontMetrics metrics(font());
    const int title = horizontalHeader()->fontMetrics().horizontalAdvance(m_model->title(column)) + 16;
    // A column is never narrower than its title plus 16 pixels. Example: '0' is 7 px wide and 8
    // characters give 64 px, but an 80 px title wins.
    return std::max(metrics.horizontalAdvance(u'0') * characters + 8, title);
}

void RecordGrid::setColumnSet(const QList<GridColumn> &columns)
{
    // Stored as given. An empty set is what resetColumns passes.
    m_set = columns;
    applyColumns();
}

void RecordGrid::loadGridLayout(const QString &table) { setColumnSet(GridLayoutFile::load(table)); }

bool RecordGrid::saveGridLayout(const QString &table) const
{
    // While the dataset is closed this returns false and writes nothing.
    return m_dataset.isOpen() && GridLayoutFile::save(table, m_set);
}

void RecordGrid::applyColumns()
{
    // m_applying stays true for the whole body and is restored on leaving. The moveSection and
    // resizeSection calls below emit header signals that would otherwise run takeHeaderState and
    // overwrite m_set halfway through.
    const QScopedValueRollback guard(m_applying, true);
    const QStringList fields = fieldNames();
    const QList<GridColumn> columns = GridLayoutFile::columnsFor(m_set, fields);
    QList<Qt::Alignment> alignments(fields.size(), Qt::AlignLeft);
    QStringList titles(fields.size());
    QList<int> order;
    // Fields that no column names stay hidden, left-aligned and untitled.
    QList<bool> shown(fields.size(), false);
    for (const GridColumn &column : columns) {
        const int logical = indexOfField(fields, column.field);
        // Unknown fields are skipped, and so is a second column naming the same field in any
        // letter case; the first one counts.
        if (logical < 0 || order.contains(logical))
            continue;
        order << logical;
        alignments[logical] = column.alignment;
        titles[logical] = column.title;
        shown[logical] = column.visible;
    }
    // Fields the set does not name go after the named ones, in table order. Example: fields A, B,
    // C with the set {C, A} give the order C, A, B.
    for (int logical = 0; logical < fields.size(); ++logical)
        if (!order.contains(logical))
            order << logical;
    m_model->setLooks(alignments, titles);

    QHeaderView *header = horizontalHeader();
    // Each step brings order[visual] to position visual. The earlier positions are already
    // settled, so a move only shifts later sections. Example: C goes to 0, then A to 1.
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order.at(visual)), visual);
    for (const GridColumn &column : columns) {
        const int logical = indexOfField(fields, column.field);
        if (logical >= 0)
            header->resizeSection(logical, column.width > 0 ? column.width : defaultWidth(logical));
    }
    // Visibility is set on every section, so a field shown before but hidden by the new set is
    // hidden too.
    for (int logical = 0; logical < fields.size(); ++logical)
        header->setSectionHidden(logical, !shown.at(logical));
}

QList<GridColumn> RecordGrid::shownColumns() const
{
    const QStringList fields = fieldNames();
    const QList<GridColumn> columns = GridLayoutFile::columnsFor(m_set, fields);
    const QHeaderView *header = horizontalHeader();
    QList<GridColumn> shown;
    // Walks the header in visual order, so the list carries the user's column order. Columns the
    // set does not hold are dropped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const auto it = std::find_if(columns.cbegin(), columns.cend(), [&](const GridColumn &column) {
            return column.field.compare(fields.value(logical), Qt::CaseInsensitive) == 0;
        });
        if (it == columns.cend())
            continue;
        GridColumn column = *it;
        column.alignment = m_model->alignment(logical);
        // A hidden section reports size 0, so hidden columns keep their stored width.
        if (!header->isSectionHidden(logical))
            column.width = header->sectionSize(logical);
        shown << column;
    }
    return shown;
}

void RecordGrid::takeHeaderState()
{
    // Ignored while applyColumns runs, and while the dataset is closed.
    if (!m_applying && m_dataset.isOpen())
        m_set = shownColumns();
}

void RecordGrid::fitColumnWidths()
{
    QList<GridColumn> columns = shownColumns();
    // Only a column wider than 200 pixels triggers the fit; otherwise the layout is left
    // untouched.
    const bool tooWide = std::any_of(columns.cbegin(), columns.cend(), [](const GridColumn &c) { return c.width > 200; });
    if (!tooWide)
        return;
    GridLayoutFile::capWidths(columns);
    setColumnSet(columns);
}

void RecordGrid::resetColumns() { setColumnSet({}); }

bool RecordGrid::alignCurrentColumn(Qt::Alignment alignment)
{
    const int column = currentIndex().column();
    if (column < 0 || !m_dataset.isOpen())
        return false;
    QList<GridColumn> columns = shownColumns();
    // The current view column is taken as the dataset field index. Every column naming that field,
    // in any letter case, gets the alignment.
    for (GridColumn &shown : columns)
        if (shown.field.compare(m_dataset.field(column).name, Qt::CaseInsensitive) == 0)
            shown.alignment = alignment;
    setColumnSet(columns);
    return true;
}

void RecordGrid::setEditable(bool editable)
{
    // Double-clicking is not an edit trigger, because it switches the view instead.
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

QList<int> RecordGrid::selectedRecordRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

void RecordGrid::keyPressEvent(QKeyEvent *event)
{
    const int row = currentIndex().row();
    // Down on the last row or Up on the first, with no modifier, goes to the page as edgeStepped
    // and not to the view. Example: 50 rows with row 49 current and Down pressed gives
    // edgeStepped(true). With Shift held, the view extends the selection as usual.
    const bool down = event->key() == Qt::Key_Down && row == model()->rowCount() - 1;
    const bool up = event->key() == Qt::Key_Up && row == 0;
    if ((down || up) && event->modifiers() == Qt::NoModifier && m_dataset.isOpen()) {
        emit edgeStepped(down);
        return;
    }
    QTableView::keyPressEvent(event);
}

void RecordGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class handles the click first, so the click's row is current before the view
    // switches.
    QTableView::mouseDoubleClickEvent(event);
    emit viewSwitchRequested();
}

void RecordGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Nothing to do when followDataset made the change, during a removal, or when the dataset
    // already stands there.
    if (m_following || m_removing || !current.isValid() || current.row() == m_dataset.currentRow())
        return;
    bool moved = false;
    try {
        moved = m_dataset.moveTo(current.row());
    } catch (const std::exception &) {
        moved = false;
    }
    // A refused or throwing move puts the view back on the dataset's row, so the two rows agree
    // again.
    if (!moved)
        followDataset(m_dataset.currentRow());
}

void RecordGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The dataset picks the row that is current after a removal. Moving it from here, in
    // the middle of that, would post the very record being given up.
    m_removing = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void RecordGrid::followDataset(int row)
{
    // Rows out of range, or the row already current, change nothing.
    if (row < 0 || row >= m_model->rowCount() || currentIndex().row() == row)
        return;
    // m_following keeps currentChanged from moving the dataset back.
    const QScopedValueRollback guard(m_following, true);
    // Keeps the current column, or column 0 when there is none.
    const QModelIndex index = m_model->index(row, std::max(currentIndex().column(), 0));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

} // namespace jianjie::records::ui
