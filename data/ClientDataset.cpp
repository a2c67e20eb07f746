/*
 * Holds a client-side copy of a server query's rows, opened through a ServiceConnection by
 * provider name and command text, and extended packet by packet from a server cursor. Navigation,
 * edit, insert and delete act on the local rows and move the state among Inactive, Browse, Edit
 * and Insert. Posts and deletes build a change log ordered by logOrder, with m_logged counting
 * pending entries. applyUpdates sends that log in the user's order and clears what was accepted,
 * and refresh reopens only when nothing is pending. Before-hooks can stop or discard an action,
 * after-hooks follow it, and each is silenced while a Suspension for its event lives.
 */
#include "ClientDataset.h"

#include "FieldFitting.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace jianjie::data {

// Suspensions are counters, not flags, so nested suspensions of one event stack; the event runs
// again only once every holder is gone.
ClientDataset::Suspension::Suspension(ClientDataset *dataset, Event event) : m_dataset(dataset), m_event(event)
{
    ++m_dataset->m_suspended.at(size_t(event));
}

// The moved-from holder loses its dataset pointer, so only one of the two decrements the counter.
ClientDataset::Suspension::Suspension(Suspension &&other) noexcept
    : m_dataset(std::exchange(other.m_dataset, nullptr)), m_event(other.m_event)
{
}

ClientDataset::Suspension::~Suspension()
{
    if (m_dataset)
        --m_dataset->m_suspended.at(size_t(m_event));
}

ClientDataset::ClientDataset(ServiceConnection *connection, const QString &provider, QObject *parent)
    : QObject(parent), m_connection(connection), m_provider(provider)
{
    Q_ASSERT(connection);
}

ClientDataset::~ClientDataset() = default;

ClientDataset::Suspension ClientDataset::suspend(Event event) { return Suspension(this, event); }

void ClientDataset::requireOpen() const
{
    if (!isOpen())
        throw DatasetException(DatasetErrorKind::Closed, QStringLiteral("%1 is not open").arg(m_provider));
}

void ClientDataset::requireBrowse() const
{
    requireOpen();
    if (m_state != State::Browse)
        throw DatasetException(DatasetErrorKind::Editing, QStringLiteral("%1 has an edit in progress").arg(m_provider));
}

// Names are looked up case-folded, so "id" and "ID" find the same column; an absent name gives -1.
int ClientDataset::fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toCaseFolded(), -1); }

int ClientDataset::requireField(const QString &name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DatasetException(DatasetErrorKind::UnknownField, QStringLiteral("%1 has no field %2").arg(m_provider, name));
    return column;
}

void ClientDataset::setFields(const QList<FieldDef> &fields)
{
    m_fields = fields;
    m_fieldIndex.clear();
    // Walking backwards lets lower indexes overwrite higher ones, so among duplicate names the
    // first column wins.
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        m_fieldIndex.insert(fields.at(i).name.toCaseFolded(), i);
    m_idColumn = fieldIndex(QStringLiteral("ID"));
}

ClientDataset::Row ClientDataset::makeRow(RowValues values)
{
    // The values are resized to the field count. The row also gets a fresh serial, which
    // rowOfBookmark later searches for.
    values.resize(m_fields.size());
    Row row;
    row.values = std::move(values);
    row.serial = m_nextSerial++;
    return row;
}

QList<ClientDataset::Row> ClientDataset::rowsOf(QList<RowValues> &&values)
{
    QList<Row> rows;
    rows.reserve(values.size());
    for (RowValues &v : values)
        rows << makeRow(std::move(v));
    return rows;
}

void ClientDataset::appendRows(QList<RowValues> &&values)
{
    if (values.isEmpty())
        return;
    const int first = recordCount();
    const int last = first + int(values.size()) - 1;
    emit rowsAboutToBeInserted(first, last);
    for (RowValues &v : values)
        m_rows << makeRow(std::move(v));
    emit rowsInserted(first, last);
    // A dataset with no current row takes the first appended row as current and clears both end
    // flags.
    if (m_current < 0) {
        m_current = 0;
        m_bof = m_eof = false;
        emit currentRowChanged(m_current);
    }
}

void ClientDataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void ClientDataset::setLogged(int count)
{
    if (m_logged == count)
        return;
    m_logged = count;
    emit changeCountChanged(count);
}

// The row being inserted counts before it is posted.
int ClientDataset::unsentInserts() const { return m_insertedRows + (m_state == State::Insert ? 1 : 0); }

void ClientDataset::setCurrent(int row)
{
    if (m_current == row)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

ClientDataset::Verdict ClientDataset::runBefore(Event event, const BeforeHook &hook)
{
    // A missing hook or a suspended event counts as Proceed.
    if (!hook || isSuspended(event))
        return Verdict::Proceed;
    // A copy, so a rule that replaces its own hook does not destroy the running one.
    const BeforeHook call = hook;
    return call(*this);
}

void ClientDataset::runAfter(Event event, const AfterHook &hook)
{
    if (!hook || isSuspended(event))
        return;
    const AfterHook call = hook;
    call(*this);
}

void ClientDataset::open()
{
    close();
    const int packet = m_packetRecords > 0 ? m_packetRecords : 0;
    OpenResult result = m_connection->openQuery(m_provider, m_commandText, packet);
    emit aboutToReset();
    setFields(result.fields);
    m_rows = rowsOf(std::move(result.rows));
    m_insertedRows = 0;
    m_cursor = result.cursor;
    // A zero cursor also counts as the end, since there is nothing to continue fetching from.
    m_atEnd = result.atEnd || result.cursor == 0;
    m_current = m_rows.isEmpty() ? -1 : 0;
    // Right after open, bof is set; eof is set only when no rows came back.
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_state = State::Browse;
    emit reset();
    emit stateChanged();
    emit currentRowChanged(m_current);
    runAfter(Event::AfterOpen, m_afterOpen);
    // The AfterOpen hook may close or empty the dataset, so AfterScroll runs only if it is still
    // open and has rows.
    if (isOpen() && !isEmpty())
        runAfter(Event::AfterScroll, m_afterScroll);
}

void ClientDataset::close()
{
    if (!isOpen())
        return;
    emit aboutToReset();
    m_fields.clear();
    m_fieldIndex.clear();
    m_idColumn = -1;
    m_rows.clear();
    m_insertedRows = 0;
    m_deleted.clear();
    m_editBackup.clear();
    m_cursor = 0;
    m_atEnd = true;
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    emit reset();
    emit stateChanged();
    emit currentRowChanged(-1);
    setLogged(0);
}

qint64 ClientDataset::execute()
{
    // The service closes the provider's query when it runs a statement.
    if (isOpen())
        throw DatasetException(DatasetErrorKind::Open, QStringLiteral("%1 must be closed to execute").arg(m_provider));
    return m_connection->execute(m_provider, m_commandText);
}

int ClientDataset::fetchMore()
{
    if (!canFetchMore())
        return 0;
    // At the end the cursor drops to 0, as open does, so nothing continues from a finished cursor.
    FetchResult packet = m_connection->fetch(m_cursor, m_packetRecords > 0 ? m_packetRecords : 0);
    const int added = int(packet.rows.size());
    m_atEnd = packet.atEnd;
    if (m_atEnd)
        m_cursor = 0;
    appendRows(std::move(packet.rows));
    return added;
}

void ClientDataset::fetchAll()
{
    while (canFetchMore())
        fetchMore();
}

bool ClientDataset::checkBrowseMode()
{
    requireOpen();
    // A pending edit or insert is posted first. A post stopped by a hook makes the navigation
    // return false without moving.
    return m_state == State::Browse || post();
}

bool ClientDataset::first()
{
    if (!checkBrowseMode())
        return false;
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = isEmpty();
    runAfter(Event::AfterScroll, m_afterScroll);
    return true;
}

bool ClientDataset::last()
{
    if (!checkBrowseMode())
        return false;
    // Every remaining packet is fetched first, so the current row is the real last row, not the
    // last one loaded.
    fetchAll();
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
    runAfter(Event::AfterScroll, m_afterScroll);
    return true;
}

std::optional<int> ClientDataset::tryMoveBy(int distance)
{
    if (!checkBrowseMode())
        return std::nullopt;
    // Moving forward at eof or backward at bof is a no-op that returns 0. Otherwise packets are
    // fetched until the target exists. Example: 10 rows, all fetched, current 8, distance 5 gives
    // target 13, which is clamped to 9 with eof set, and the call returns 1.
    if (distance == 0 || (distance > 0 && m_eof) || (distance < 0 && m_bof))
        return 0;
    m_bof = m_eof = false;
    int target = m_current + distance;
    if (distance > 0) {
        while (target >= recordCount() && canFetchMore())
            fetchMore();
        if (target >= recordCount()) {
            target = recordCount() - 1;
            m_eof = true;
        }
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const int moved = target - m_current;
    setCurrent(target);
    runAfter(Event::AfterScroll, m_afterScroll);
    return moved;
}

bool ClientDataset::moveTo(int row)
{
    if (!checkBrowseMode())
        return false;
    // Packets are fetched until the row exists; the call throws only if the row is still outside
    // the loaded rows.
    while (row >= recordCount() && canFetchMore())
        fetchMore();
    if (row < 0 || row >= recordCount())
        throw DatasetException(DatasetErrorKind::RowOutOfRange, QStringLiteral("%1 has no row %2").arg(m_provider).arg(row));
    if (row == m_current)
        return true;
    m_bof = m_eof = false;
    setCurrent(row);
    runAfter(Event::AfterScroll, m_afterScroll);
    return true;
}

int ClientDataset::rowOfBookmark(Bookmark bookmark) const
{
    // The search is linear by serial, so a bookmark stays valid when rows are inserted or removed
    // before it. It gives -1 once its row is gone, or after open or refresh rebuilt the rows with
    // new serials.
    const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const Row &row) { return row.serial == bookmark; });
    return it == m_rows.cend() ? -1 : int(it - m_rows.cbegin());
}

bool ClientDataset::edit()
{
    requireOpen();
    if (m_state != State::Browse)
        return true;
    // Editing an empty dataset becomes an insert.
    if (isEmpty())
        return insert();
    // The backup lets cancel restore the row and lets post tell whether anything changed.
    m_editBackup = m_rows.at(m_current).values;
    setState(State::Edit);
    return true;
}

bool ClientDataset::append() { return startInsert(true); }

bool ClientDataset::insert() { return startInsert(false); }

bool ClientDataset::startInsert(bool atEnd)
{
    if (!checkBrowseMode())
        return false;
    if (runBefore(Event::BeforeInsert, m_beforeInsert) != Verdict::Proceed)
        return false;
    if (atEnd)
        fetchAll();
    // insert places the new row at the current position and pushes the current row down. append,
    // or a dataset with no current row, adds it at the end, and append fetches every packet first.
    const int position = atEnd || m_current < 0 ? recordCount() : m_current;
    m_rowBeforeInsert = m_current;
    emit rowsAboutToBeInserted(position, position);
    m_rows.insert(position, makeRow(RowValues(m_fields.size())));
    emit rowsInserted(position, position);
    m_bof = m_eof = false;
    // m_current is cleared first so setCurrent always emits, even when the position equals the old
    // current row.
    m_current = -1;
    setCurrent(position);
    setState(State::Insert);
    runAfter(Event::AfterInsert, m_afterInsert);
    if (isOpen())
        runAfter(Event::AfterScroll, m_afterScroll);
    return true;
}

void ClientDataset::cancelInsert()
{
    const int row = m_current;
    emit rowsAboutToBeRemoved(row, row);
    m_rows.removeAt(row);
    emit rowsRemoved(row, row);
    m_current = -1;
    // Returns to the row that was current before the insert, clamped to the rows left.
    setCurrent(isEmpty() ? -1 : std::clamp(m_rowBeforeInsert, 0, recordCount() - 1));
    m_bof = m_eof = isEmpty();
}

bool ClientDataset::post()
{
    requireOpen();
    if (m_state == State::Browse)
        return true;
    switch (runBefore(Event::BeforePost, m_beforePost)) {
    case Verdict::Proceed:
        break;
    case Verdict::Stop:
        return false;
    case Verdict::Discard:
        cancel();
        return false;
    }
    Row &row = m_rows[m_current];
    int logged = m_logged;
    // A new row is logged once. An edit is logged only the first time an unchanged row really
    // changes; a row already Inserted or Modified keeps its log position and count.
    if (m_state == State::Insert) {
        row.status = RowStatus::Inserted;
        ++m_insertedRows;
        row.logOrder = m_nextLogOrder++;
        ++logged;
    } else if (row.status == RowStatus::Unchanged && row.values != m_editBackup) {
        // Later edits of the row keep these, the values the server holds.
        row.status = RowStatus::Modified;
        row.original = m_editBackup;
        row.logOrder = m_nextLogOrder++;
        ++logged;
    }
    m_editBackup.clear();
    setState(State::Browse);
    setLogged(logged);
    runAfter(Event::AfterPost, m_afterPost);
    return true;
}

void ClientDataset::cancel()
{
    if (m_state == State::Insert) {
        cancelInsert();
    } else if (m_state == State::Edit) {
        m_rows[m_current].values = m_editBackup;
        emit rowChanged(m_current);
    } else {
        return;
    }
    m_editBackup.clear();
    setState(State::Browse);
}

bool ClientDataset::deleteRecord()
{
    requireOpen();
    // Deleting a row still being inserted just discards it and logs nothing.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (isEmpty())
        throw DatasetException(DatasetErrorKind::Empty, QStringLiteral("%1 has no row to delete").arg(m_provider));
    if (runBefore(Event::BeforeDelete, m_beforeDelete) != Verdict::Proceed)
        return false;
    const int current = m_current;
    Row &row = m_rows[current];
    if (m_state == State::Edit) {
        // An edit in progress is undone first, so the log holds the row as it was.
        row.values = m_editBackup;
        m_editBackup.clear();
    }
    int logged = m_logged;
    // A Modified row moves to the deleted list with its original values and keeps the count, since
    // its modify entry becomes this delete. An Unchanged row adds one entry.
    switch (row.status) {
    case RowStatus::Inserted:
        --logged;  // the server never saw it
        --m_insertedRows;
        break;
    case RowStatus::Modified:
        m_deleted << DeletedRow{row.original, m_nextLogOrder++};
        break;
    case RowStatus::Unchanged:
        m_deleted << DeletedRow{row.values, m_nextLogOrder++};
        ++logged;
        break;
    }
    emit rowsAboutToBeRemoved(current, current);
    m_rows.removeAt(current);
    emit rowsRemoved(current, current);
    m_current = -1;
    // The row that slides into the deleted slot becomes current, or the new last row if the
    // deleted one was last.
    setCurrent(isEmpty() ? -1 : std::min(current, recordCount() - 1));
    m_bof = m_eof = isEmpty();
    setState(State::Browse);
    setLogged(logged);
    runAfter(Event::AfterDelete, m_afterDelete);
    if (isOpen() && !isEmpty())
        runAfter(Event::AfterScroll, m_afterScroll);
    return true;
}

QVariant ClientDataset::fieldValue(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw DatasetException(DatasetErrorKind::UnknownField, QStringLiteral("%1 has no field %2").arg(m_provider).arg(column));
    // With no current row, every field reads as a null QVariant.
    return m_current < 0 ? QVariant() : m_rows.at(m_current).values.at(column);
}

QVariant ClientDataset::fieldValue(const QString &name) const { return fieldValue(requireField(name)); }

void ClientDataset::setFieldValue(int column, const QVariant &value)
{
    requireOpen();
    if (m_state == State::Browse)
        throw DatasetException(DatasetErrorKind::NotEditing, QStringLiteral("%1 is not being edited").arg(m_provider));
    if (column < 0 || column >= fieldCount())
        throw DatasetException(DatasetErrorKind::UnknownField, QStringLiteral("%1 has no field %2").arg(m_provider).arg(column));
    if (isReadOnlyField(column))
        throw DatasetException(DatasetErrorKind::ReadOnlyField, QStringLiteral("%1 is read-only").arg(m_fields.at(column).name));
    // The value passes through fittedValue for this field's definition before it is stored.
    m_rows[m_current].values[column] = fittedValue(m_fields.at(column), value);
    emit rowChanged(m_current);
}

void ClientDataset::setFieldValue(const QString &name, const QVariant &value) { setFieldValue(requireField(name), value); }

int ClientDataset::applyUpdates()
{
    requireBrowse();
    if (m_logged == 0)
        return 0;

    // The log in the order the user made it: a row's position in `entries` is its
    // position in the request, which is how the server names refused rows.
    struct Entry {
        quint64 order;
        int row;      // in m_rows, or -1
        int deleted;  // in m_deleted, or -1
    };
    QList<Entry> entries;
    entries.reserve(m_logged);
    for (int i = 0; i < recordCount(); ++i)
        if (m_rows.at(i).status != RowStatus::Unchanged)
            entries << Entry{m_rows.at(i).logOrder, i, -1};
    for (int i = 0; i < m_deleted.size(); ++i)
        entries << Entry{m_deleted.at(i).logOrder, -1, i};
    // Sorting by logOrder restores the order of the user's actions across both live and deleted
    // rows.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.order < b.order; });

    QList<RowChange> changes;
    changes.reserve(entries.size());
    for (const Entry &entry : entries) {
        if (entry.deleted >= 0) {
            changes << RowChange{RowChange::Kind::Delete, m_deleted.at(entry.deleted).before, {}};
            continue;
        }
        const Row &row = m_rows.at(entry.row);
        if (row.status == RowStatus::Inserted)
            changes << RowChange{RowChange::Kind::Insert, {}, row.values};
        else
            changes << RowChange{RowChange::Kind::Modify, row.original, row.values};
    }

    // insertedIds is read by each insert's ordinal among all inserts in the request, refused ones
    // included, which is why the ordinal advances before the refused check.
    const ApplyResult result = m_connection->applyUpdates(m_provider, m_commandText, m_fields, changes);

    const QSet<int> refused(result.refusedIndexes.cbegin(), result.refusedIndexes.cend());
    QList<int> appliedDeletes;
    int insertOrdinal = 0;
    int logged = m_logged;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        const bool isInsert = changes.at(i).kind == RowChange::Kind::Insert;
        const qint64 newId = isInsert ? result.insertedIds.value(insertOrdinal++) : 0;
        if (refused.contains(i))
            continue;
        --logged;
        if (entry.deleted >= 0) {
            appliedDeletes << entry.deleted;
            continue;
        }
        Row &row = m_rows[entry.row];
        if (row.status == RowStatus::Inserted)
            --m_insertedRows;
        row.status = RowStatus::Unchanged;
        row.original.clear();
        row.logOrder = 0;
        // A returned ID is written only when it is positive and the dataset has an ID column; the
        // row's other values stay as they were sent.
        if (isInsert && newId > 0 && m_idColumn >= 0) {
            row.values[m_idColumn] = QVariant(qlonglong(newId));
            emit rowChanged(entry.row);
        }
    }
    // Removing from the highest index down keeps the remaining lower indexes valid.
    std::sort(appliedDeletes.begin(), appliedDeletes.end(), std::greater<>());
    for (int index : appliedDeletes)
        m_deleted.removeAt(index);
    setLogged(logged);
    // Refused entries keep their status and log order, so a later applyUpdates sends them again.
    return result.refusedCount;
}

void ClientDataset::refresh()
{
    requireBrowse();
    if (hasChanges())
        throw DatasetException(DatasetErrorKind::ChangesPending,
                               QStringLiteral("%1 holds %2 changes not applied").arg(m_provider).arg(m_logged));
    const int previousRow = m_current;
    const int previousCount = recordCount();
    // The current row's ID is kept so the same record can be found again among the reloaded rows.
    const QVariant previousId = m_idColumn >= 0 && m_current >= 0 ? fieldValue(m_idColumn) : QVariant();

    const int packet = m_packetRecords > 0 ? m_packetRecords : 0;
    OpenResult result = m_connection->openQuery(m_provider, m_commandText, packet);
    bool atEnd = result.atEnd || result.cursor == 0;
    // As many rows as were shown, so the view does not shrink under the user.
    while (!atEnd && result.rows.size() < previousCount) {
        FetchResult more = m_connection->fetch(result.cursor, packet);
        result.rows.append(std::move(more.rows));
        atEnd = more.atEnd;
    }

    emit aboutToReset();
    setFields(result.fields);
    m_rows = rowsOf(std::move(result.rows));
    m_cursor = atEnd ? 0 : result.cursor;
    m_atEnd = atEnd;
    int row = -1;
    // The row is found by ID first. If it is gone, or there is no ID, the old position clamped to
    // the new row count is used. Example: current row 40, with the ID missing and the query now
    // returning 30 rows, gives row 29.
    if (!previousId.isNull() && m_idColumn >= 0) {
        for (int i = 0; i < recordCount() && row < 0; ++i)
            if (m_rows.at(i).values.at(m_idColumn) == previousId)
                row = i;
    }
    if (row < 0 && !isEmpty())
        row = std::clamp(previousRow, 0, recordCount() - 1);
    // Unlike open, refresh keeps the current state and emits no stateChanged.
    m_current = row;
    m_bof = m_eof = isEmpty();
    emit reset();
    emit currentRowChanged(m_current);
}

} // namespace jianjie::data
