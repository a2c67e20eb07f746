#pragma once

#include "ColumnMapping.h"
#include "OrderSheet.h"
#include "TargetField.h"

#include <QList>
#include <QSet>
#include <QVariant>

namespace jianjie::exchange {

struct DryRunOptions {
    int orderColumn = -1;         // column of the file holding the order number; -1: no check
    QSet<QString> ordersInTable;  // order numbers the table holds already
    bool skipDuplicates = false;  // whether duplicates are left out of the rows to store
    int listedRows = 100;         // rows listed by line in the summary, per list
};

struct FieldValue {
    QString field;
    QVariant value;
    bool operator==(const FieldValue &) const = default;
};

// What the import does with one row of the file.
struct RowVerdict {
    enum class Duplicate { None, InFile, InTable };

    int line = 0;
    QStringList refusals;  // empty when every value fits its field
    Duplicate duplicate = Duplicate::None;
    QString orderNumber;
    bool store = false;
    QList<FieldValue> values;  // the fields the row fills, in the order of the targets
};

struct RefusedRow {
    int line = 0;
    QStringList reasons;
};

struct DuplicateRow {
    int line = 0;
    QString orderNumber;
    RowVerdict::Duplicate kind = RowVerdict::Duplicate::None;
};

struct DryRunSummary {
    int rowsRead = 0;
    int toStore = 0;
    int refused = 0;
    int duplicatesInFile = 0;   // second and later rows with an order number seen before in the file
    int duplicatesInTable = 0;  // rows with an order number the table holds
    QList<RefusedRow> refusedRows;      // the first DryRunOptions::listedRows
    QList<DuplicateRow> duplicateRows;  // the first DryRunOptions::listedRows
};

// Checks each row of a file against the fields it fills, before anything is stored, and
// gives each row the values to store: the dry run and the import itself take their
// verdicts from here. Rows come one at a time; of the rows seen only the order numbers are
// kept.
class DryRun {
public:
    // `fields` describes the targets of the mapping, found by name; a target without a
    // description is taken as text of any length. Required fields are checked whether a
    // column fills them or not.
    DryRun(const ColumnMapping &mapping, const QList<TargetField> &fields, DryRunOptions options = {});

    RowVerdict check(const SheetRow &row);

    const DryRunSummary &summary() const { return m_summary; }

private:
    struct Source {
        int column = 0;  // the last column mapped to the field wins
        TargetField field;
    };

    void count(const RowVerdict &verdict);

    QList<Source> m_sources;            // in the order of the targets
    QList<TargetField> m_requiredUnfilled;
    DryRunOptions m_options;
    QSet<QString> m_seenOrders;
    DryRunSummary m_summary;
};

} // namespace jianjie::exchange
