/*
 * Keeps the remembered entries in memory and writes them through ListFile after each use. promoted
 * does the reordering on a copy and never drops an entry.
 */
#include "RecentList.h"

#include "ListFile.h"

#include <utility>

namespace jianjie::settings {

RecentList::RecentList(QString path)
    : m_path(std::move(path))
{
}

bool RecentList::load(QString *error)
{
    std::optional<QStringList> lines = ListFile::read(m_path, error);
    if (!lines)
        return false;
    m_entries = std::move(*lines);
    return true;
}

bool RecentList::use(const QString &value, QString *error)
{
    if (value.isEmpty())
        return true;
    m_entries = promoted(std::move(m_entries), value);
    return ListFile::write(m_path, m_entries, error);
}

QStringList RecentList::promoted(QStringList list, const QString &value)
{
    const qsizetype at = list.indexOf(value);
    // ["b","a"] with "a" gives ["a","b"], and with "c" it gives ["c","b","a"].
    if (at < 0)
        list.prepend(value);
    else
        list.move(at, 0);
    return list;
}

} // namespace jianjie::settings
