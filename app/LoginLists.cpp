#include "LoginLists.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "ServerHosts.h"

using namespace Qt::StringLiterals;

namespace jianjie::app {

namespace {

QString serverIndexPath() { return settings::ProgramDir::path(u"ServerNameList.Cfg"_s); }

// These files only save typing: a program folder that cannot be written to must not keep
// anyone from logging in, so a failed write is let go.
void use(settings::RecentList &list, const QString &value)
{
    [[maybe_unused]] const bool written = list.use(value);
}

} // namespace

LoginLists::LoginLists()
    : m_users(settings::ProgramDir::path(u"YongHuNameList.Cfg"_s))
    , m_databases(settings::ProgramDir::path(u"zhangtaoList.Cfg"_s))
{
}

void LoginLists::load()
{
    m_users.load();
    m_databases.load();
}

int LoginLists::readServerIndex()
{
    const auto line = settings::ListFile::readValue(serverIndexPath());
    if (!line)
        return -1;
    bool ok = false;
    const int index = line->trimmed().toInt(&ok);
    return ok && index >= 0 && index < ServerHosts::entryCount ? index : -1;
}

void LoginLists::writeServerIndex(int index)
{
    [[maybe_unused]] const bool written = settings::ListFile::writeValue(serverIndexPath(), QString::number(index));
}

void LoginLists::useUser(const QString &name) { use(m_users, name); }

void LoginLists::useDatabase(const QString &name) { use(m_databases, name); }

} // namespace jianjie::app
