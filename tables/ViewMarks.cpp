/*
 * Reads the group names for the visibility mark and joins a chosen name into the mark text. It
 * also reads or edits the mark on the current record of khzl, leaving the send to the next save.
 */
#include "ViewMarks.h"

#include "DataModule.h"

namespace jianjie::tables {

QStringList ViewMarks::choices()
{
    m_module.openQuery(*m_module.s3, {QStringLiteral("select * from 组权限")});
    QStringList names;
    data::ClientDataset &groups = *m_module.s3;
    const int column = groups.fieldIndex(QStringLiteral("组名"));
    // A result without 组名 yields no group names, but 所有人 is still appended.
    for (int row = 0; column >= 0 && row < groups.recordCount(); ++row)
        names << groups.value(row, column).toString();
    groups.close();
    return names << everyone;
}

QString ViewMarks::withGroup(const QString &text, const QString &name)
{
    if (text.contains(name))
        return text;
    return text.isEmpty() ? name : text + u' ' + name;
}

QString ViewMarks::currentMark() const
{
    const data::ClientDataset &records = *m_module.khzl;
    if (!records.isOpen() || records.isEmpty() || records.fieldIndex(field) < 0)
        return QString();
    return records.fieldValue(field).toString();
}

bool ViewMarks::markCurrent(const QString &text)
{
    data::ClientDataset &records = *m_module.khzl;
    if (!records.isOpen() || records.isEmpty() || records.fieldIndex(field) < 0)
        return false;
    // An exception during edit or post cancels the edit, so the record is left unchanged in the
    // page.
    try {
        if (!records.edit())
            return false;
        records.setFieldValue(field, text);
        return records.post();
    } catch (const std::exception &) {
        records.cancel();
        return false;
    }
}

} // namespace jianjie::tables
