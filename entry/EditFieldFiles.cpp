/*
 * Builds the pair of list-file paths for an input window. Sender windows use fixed files in the
 * program folder. Record windows use per-table files through DefaultCopy.
 */
#include "EditFieldFiles.h"

#include "DefaultCopy.h"
#include "ProgramDir.h"

namespace jianjie::entry {

EditFieldFiles EditFieldFiles::senders()
{
    return {Mode::Senders, settings::ProgramDir::path(QStringLiteral("set\\fxrFieldList.dat")),
            settings::ProgramDir::path(QStringLiteral("set\\fxrFieldList_select.dat"))};
}

EditFieldFiles EditFieldFiles::records(const QString &table)
{
    return {Mode::Records, settings::DefaultCopy::tablePath(table, QStringLiteral("khzlFieldList.dat")),
            settings::DefaultCopy::tablePath(table, QStringLiteral("khzlFieldList_select.dat"))};
}

EditFieldFiles EditFieldFiles::ensuredRecords(const QString &table)
{
    // Without a default either, the window shows every field and offers no drop-down.
    for (const QString &name : {QStringLiteral("khzlFieldList.dat"), QStringLiteral("khzlFieldList_select.dat")})
        (void)settings::DefaultCopy::ensure(table, name);
    return records(table);
}

} // namespace jianjie::entry
