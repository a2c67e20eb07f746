#pragma once

#include "DataModule.h"
#include "DryRun.h"
#include "ServiceConnection.h"

#include <QHash>

namespace jianjie::exchange {

// The rows an import adds to the record table: what the record rules stamp on a row the
// user adds, and the values the checks let through, each fitted to its field as the record
// page fits what is typed. A stamp the table has no field for is left out. Any thread.
class NewRecordRows {
public:
    // `fields` are the record table's, in its order.
    NewRecordRows(QList<data::FieldDef> fields, const data::DataModule::FieldStamp &stamp);

    const QList<data::FieldDef> &fields() const { return m_fields; }
    // Throws DatasetException for a field the table lacks or a value its field cannot hold.
    data::RowValues rowOf(const QList<FieldValue> &values) const;

private:
    int columnOf(const QString &field) const;

    QList<data::FieldDef> m_fields;
    QHash<QString, int> m_columns;
    data::RowValues m_stamped;
};

} // namespace jianjie::exchange
