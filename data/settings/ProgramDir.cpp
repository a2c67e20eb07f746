/*
 * Resolves paths below the program folder. root gives the override or the executable's folder, and
 * path walks the relative parts one at a time, replacing each with the disk entry that matches it
 * ignoring case. The override is shared global state guarded by a mutex, and path and ensureFolder
 * read it only through root.
 */
#include "ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace jianjie::settings {

namespace {

QMutex rootMutex;
QString rootOverride;

// An existing entry of `folder` whose name equals `name` ignoring case; the exact name wins.
QString matchEntry(const QString &folder, const QString &name)
{
    // Checking the exact name first avoids listing the folder in the usual case. It also keeps the
    // exact spelling when several entries differ only in case.
    if (QFileInfo::exists(QDir(folder).filePath(name)))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString ProgramDir::root()
{
    {
        QMutexLocker lock(&rootMutex);
        if (!rootOverride.isEmpty())
            return rootOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void ProgramDir::setRoot(const QString &folder)
{
    QMutexLocker lock(&rootMutex);
    // Stored cleaned with forward slashes, so "C:\prog\" comes back as "C:/prog".
    rootOverride = folder.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

QString ProgramDir::path(const QString &relative)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QString current = root();
    // Once a part is missing, the rest cannot exist either and is kept as written.
    bool onDisk = true;
    // Both separators split and empty parts are skipped, so "set\\x" and "/set/x" give the same
    // path as "set/x".
    for (const QString &part : relative.split(separators, Qt::SkipEmptyParts)) {
        if (part == u'.')
            continue;
        QString name = part;
        if (onDisk) {
            const QString match = matchEntry(current, part);
            if (match.isEmpty())
                onDisk = false;
            else
                name = match;
        }
        current = QDir(current).filePath(name);
    }
    return current;
}

QString ProgramDir::path(const QString &folder, const QString &name)
{
    return path(folder + u'/' + name);
}

bool ProgramDir::ensureFolder(const QString &folder, QString *error)
{
    const QString target = path(folder);
    if (QFileInfo(target).isDir() || QDir().mkpath(target))
        return true;
    if (error)
        *error = QStringLiteral("%1：无法创建文件夹").arg(QDir::toNativeSeparators(target));
    return false;
}

} // namespace jianjie::settings
