#pragma once

#include "DatasetException.h"
#include "ServiceConnection.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

namespace jianjie::data {

// One provider's rows on the client: field definitions, a current row, the browse /
// edit / insert states, a change log sent on applyUpdates(), packets fetched on demand,
// and the hooks that record rules attach to. Errors are exceptions (DatasetException,
// or ServiceException from the service); a rule stopping an operation is not an error
// and shows as a false result. UI thread only.
class ClientDataset : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    enum class Event { BeforeInsert, AfterInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete, AfterScroll, AfterOpen };
    Q_ENUM(Event)

    // What a rule decides before an insert, post or delete.
    enum class Verdict {
        Proceed,
        Stop,     // abandon the operation; an edit or insert in progress stays open
        Discard,  // abandon it and cancel the edit or insert in progress
    };
    Q_ENUM(Verdict)

    using BeforeHook = std::function<Verdict(ClientDataset &)>;
    using AfterHook = std::function<void(ClientDataset &)>;

    // Identifies a row for as long as it is shown, whatever is inserted or deleted around it.
    using Bookmark = quint64;

    // Keeps one event's hook switched off while it lives; suspensions nest.
    class Suspension {
    public:
        Suspension(Suspension &&other) noexcept;
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;
        Suspension &operator=(Suspension &&) = delete;
        ~Suspension();

    private:
        friend class ClientDataset;
        Suspension(ClientDataset *dataset, Event event);
        QPointer<ClientDataset> m_dataset;
        Event m_event;
    };

    ClientDataset(ServiceConnection *connection, const QString &provider, QObject *parent = nullptr);
    ~ClientDataset() override;

    ServiceConnection *connection() const { return m_connection; }
    QString provider() const { return m_provider; }
    QString commandText() const { return m_commandText; }
    void setCommandText(const QString &sql) { m_commandText = sql; }
    // Rows per packet; 0 or less fetches every row on open.
    int packetRecords() const { return m_packetRecords; }
    void setPacketRecords(int rows) { m_packetRecords = rows; }

    // Runs the command and holds its first packet; an open dataset is closed first.
    void open();
    // Forgets the rows and the change log.
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Runs the command as a statement; the dataset must be closed.
    qint64 execute();

    bool canFetchMore() const { return isOpen() && !m_atEnd; }
    int fetchMore();  // one packet; returns the rows added
    void fetchAll();

    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int column) const { return m_fields.at(column); }
    int fieldIndex(const QString &name) const;  // case-insensitive; -1 when missing
    // ID is assigned by the database and never written by the client.
    bool isReadOnlyField(int column) const { return column == m_idColumn; }

    // Rows shown, including one being inserted.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariant &value(int row, int column) const { return m_rows.at(row).values.at(column); }

    int currentRow() const { return m_current; }       // -1 when empty
    int recordNumber() const { return m_current + 1; }  // 1-based; 0 when empty
    // bof: after open() and first(), or when prior() found no row before the current
    // one; eof: after last(), or when next() found no row after it. Only then does a
    // further step the same way do nothing (and run no afterScroll).
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    // Moving posts a pending edit first; each returns false only when a rule kept that
    // edit from being posted, and then the current row stays.
    bool first();
    bool last();  // fetches every row
    bool next() { return tryMoveBy(1).has_value(); }
    bool prior() { return tryMoveBy(-1).has_value(); }
    int moveBy(int distance) { return tryMoveBy(distance).value_or(0); }  // returns the rows moved
    bool moveTo(int row);

    Bookmark bookmark() const { return m_current < 0 ? 0 : m_rows.at(m_current).serial; }
    Bookmark bookmarkAt(int row) const { return m_rows.at(row).serial; }
    int rowOfBookmark(Bookmark bookmark) const;  // -1 when the row is gone

    State state() const { return m_state; }
    // Starts editing the current row; on an empty dataset starts an insert.
    bool edit();
    bool append();  // a new row after the last one (fetches every row)
    bool insert();  // a new row before the current one
    bool post();
    void cancel();
    bool deleteRecord();
    // Posts a pending edit or insert; false when a rule stopped it.
    bool checkBrowseMode();

    QVariant fieldValue(int column) const;  // null when there is no current row
    QVariant fieldValue(const QString &name) const;
    // Fits the value to the field's type (text of a number becomes the number, empty
    // text of a non-text field becomes null) or throws InvalidValue.
    void setFieldValue(int column, const QVariant &value);
    void setFieldValue(const QString &name, const QVariant &value);

    // Rows in the change log: inserted, modified and deleted ones.
    int changeCount() const { return m_logged; }
    bool hasChanges() const { return m_logged > 0; }
    // Rows shown that the server does not hold yet: inserted ones, and one being inserted.
    int unsentInserts() const;
    // Rows the server still holds that are gone from view.
    int unsentDeletes() const { return int(m_deleted.size()); }
    // Sends the change log; applied rows leave it, refused ones stay as the user left
    // them and go again with the next apply. Returns the number refused.
    int applyUpdates();
    // Runs the command again and keeps the current row where it can. Throws
    // ChangesPending while the change log is not empty (rows refused by the last apply).
    void refresh();

    void setBeforeInsert(BeforeHook hook) { m_beforeInsert = std::move(hook); }
    void setAfterInsert(AfterHook hook) { m_afterInsert = std::move(hook); }
    void setBeforePost(BeforeHook hook) { m_beforePost = std::move(hook); }
    void setAfterPost(AfterHook hook) { m_afterPost = std::move(hook); }
    void setBeforeDelete(BeforeHook hook) { m_beforeDelete = std::move(hook); }
    void setAfterDelete(AfterHook hook) { m_afterDelete = std::move(hook); }
    void setAfterScroll(AfterHook hook) { m_afterScroll = std::move(hook); }
    void setAfterOpen(AfterHook hook) { m_afterOpen = std::move(hook); }
    [[nodiscard]] Suspension suspend(Event event);
    bool isSuspended(Event event) const { return m_suspended.at(size_t(event)) > 0; }

signals:
    // For views: every change of the shown rows is announced before and after.
    void aboutToReset();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void stateChanged();
    void currentRowChanged(int row);
    // The change log grew or shrank.
    void changeCountChanged(int count);

private:
    enum class RowStatus : quint8 { Unchanged, Modified, Inserted };

    struct Row {
        RowValues values;
        RowValues original;  // before-values of a modified row
        quint64 serial = 0;
        quint64 logOrder = 0;
        RowStatus status = RowStatus::Unchanged;
    };

    struct DeletedRow {
        RowValues before;
        quint64 logOrder = 0;
    };

    std::optional<int> tryMoveBy(int distance);  // fetches packets as needed
    void requireOpen() const;
    void requireBrowse() const;
    int requireField(const QString &name) const;
    void setFields(const QList<FieldDef> &fields);
    Row makeRow(RowValues values);
    QList<Row> rowsOf(QList<RowValues> &&values);
    void appendRows(QList<RowValues> &&values);
    bool startInsert(bool atEnd);
    void cancelInsert();
    void setState(State state);
    void setCurrent(int row);
    void setLogged(int count);
    Verdict runBefore(Event event, const BeforeHook &hook);
    void runAfter(Event event, const AfterHook &hook);

    ServiceConnection *m_connection;
    QString m_provider;
    QString m_commandText;
    int m_packetRecords = -1;

    State m_state = State::Inactive;
    QList<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;
    int m_idColumn = -1;
    QList<Row> m_rows;
    int m_insertedRows = 0;  // of m_rows, those logged as inserted; the counter asks after every edit
    quint64 m_cursor = 0;
    bool m_atEnd = true;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;

    RowValues m_editBackup;
    int m_rowBeforeInsert = -1;

    QList<DeletedRow> m_deleted;
    int m_logged = 0;
    quint64 m_nextLogOrder = 1;
    quint64 m_nextSerial = 1;

    BeforeHook m_beforeInsert;
    AfterHook m_afterInsert;
    BeforeHook m_beforePost;
    AfterHook m_afterPost;
    BeforeHook m_beforeDelete;
    AfterHook m_afterDelete;
    AfterHook m_afterScroll;
    AfterHook m_afterOpen;
    std::array<int, 8> m_suspended{};
};

} // namespace jianjie::data
