#pragma once

#include "ConditionRows.h"
#include "ResultTableSearch.h"
#include "VisibilityLines.h"

namespace jianjie::search {

// The search of the multi-condition window: the filled rows over one or several record
// tables, narrowed to what the user may see, into the user's result table; the rows are
// kept for the next time. A result of several tables repeats IDs, so it is only looked at.
// UI thread only.
class MultiConditionSearch : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Searched, NoTable, Unbalanced, MissingColumn, Refused, Stayed };

    MultiConditionSearch(data::DataModule &module, records::RecordBrowser &browser, records::RecordSaver &saver,
                         QObject *parent = nullptr);

    // `fields`: the window's field list, by whose indexes the rows are saved.
    Outcome search(const QStringList &tables, const QList<ConditionRow> &rows, const QStringList &fields);

    // The record tables of the database; none when the server cannot say.
    QStringList recordTables();

    // The first table's select line, the condition lines and the visibility lines.
    static QStringList queryText(const QString &table, const QList<ConditionRow> &rows, const Viewer &viewer);

signals:
    void statusMessage(const QString &text);
    void titleChanged(const QString &title);

private:
    std::optional<QStringList> fieldsOf(const QString &table);
    // The first table's fields, when every other table has them all.
    std::optional<QStringList> sharedColumns(const QStringList &tables);

    data::DataModule &m_module;
    ResultTableSearch *m_results;
};

} // namespace jianjie::search
