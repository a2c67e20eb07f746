/*
 * Finds or makes a table's own copy of a settings file in the set folder. Both paths go through
 * ProgramDir, so letter case on disk does not matter. The copy is made once from the shared
 * default and is then left alone.
 */
#include "DefaultCopy.h"

#include "ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jianjie::settings {

namespace {
const QString settingsFolder = QStringLiteral("set");
}

QString DefaultCopy::tablePath(const QString &table, const QString &name)
{
    // For table "khzl" and name "FieldList.dat" this is set/khzl_FieldList.dat.
    return ProgramDir::path(settingsFolder, table + u'_' + name);
}

std::optional<QString> DefaultCopy::ensure(const QString &table, const QString &name,
                                           QString *error)
{
    const QString target = tablePath(table, name);
    if (QFileInfo::exists(target))
        return target;
    const QString source = ProgramDir::path(settingsFolder, name);
    if (!QFileInfo::exists(source))
        return std::nullopt;
    // QFile::copy never replaces an existing file, so a file made meanwhile is kept.
    QFile file(source);
    if (!file.copy(target) && !QFileInfo::exists(target)) {
        if (error)
            *error = QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(target), file.errorString());
        return std::nullopt;
    }
    return target;
}

} // namespace jianjie::settings
