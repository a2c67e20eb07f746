/*
 * Holds one host per login server entry, read from ServerList.Cfg and normalised line by line, and
 * picks the host for a chosen entry.
 */
#include "ServerHosts.h"

#include "ListFile.h"
#include "ProgramDir.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

ServerHosts::ServerHosts(const QStringList &lines)
{
    // Lines past the fourth are ignored; a shorter file leaves the later entries without a host.
    for (const QString &line : lines.mid(0, entryCount))
        m_hosts << normalised(line);
}

ServerHosts ServerHosts::read()
{
    const auto lines = settings::ListFile::read(settings::ProgramDir::path(u"ServerList.Cfg"_s));
    return ServerHosts(lines.value_or(QStringList()));
}

QString ServerHosts::hostFor(int index) const
{
    // An index of -1, which is what an unchosen box gives, falls back to entry 1.
    const int entry = index >= 0 && index < entryCount ? index : defaultEntry;
    // value() gives an empty string when the file had fewer lines than the entry needs.
    return m_hosts.value(entry);
}

QString ServerHosts::normalised(const QString &line)
{
    const QString host = line.trimmed();
    if (host.isEmpty() || host.compare(u"local", Qt::CaseInsensitive) == 0)
        return host.toLower();
    // An IPv6 address is written in brackets, so its port follows the closing one.
    const bool hasPort = host.startsWith(u'[') ? host.contains(u"]:"_s) : host.contains(u':');
    return hasPort ? host : host + u':' + QString::number(defaultPort);
}

} // namespace jianjie::app
