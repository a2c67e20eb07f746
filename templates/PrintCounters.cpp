/*
 * Keeps the two print counters in the tj folder below the program folder. load reads the day's
 * count and the total for the day given, add raises both by the forms printed, and save writes
 * both back, the day file named after the day given to load.
 */
#include "PrintCounters.h"

#include "ListFile.h"
#include "ProgramDir.h"

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;

namespace {

const QString folder = QStringLiteral("tj");

// A missing file, unreadable text, zero or a negative number all read as 0.
qint64 countIn(const QString &path)
{
    const std::optional<QString> value = ListFile::readValue(path);
    if (!value)
        return 0;
    bool ok = false;
    const qint64 count = value->trimmed().toLongLong(&ok);
    return ok && count > 0 ? count : 0;
}

} // namespace

QString PrintCounters::dayPath(const QDate &day)
{
    return ProgramDir::path(folder, day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
}

QString PrintCounters::totalPath()
{
    return ProgramDir::path(folder, QStringLiteral("heji.txt"));
}

PrintCounters PrintCounters::load(const QDate &today)
{
    PrintCounters counters;
    counters.m_day = today;
    counters.m_today = countIn(dayPath(today));
    counters.m_total = countIn(totalPath());
    return counters;
}

void PrintCounters::add(int forms)
{
    // A count of zero or less leaves both counters unchanged.
    if (forms <= 0)
        return;
    m_today += forms;
    m_total += forms;
}

bool PrintCounters::save(QString *error) const
{
    // Stops at the first failing step, so the files after it are not written.
    return ProgramDir::ensureFolder(folder, error)
        && ListFile::writeValue(dayPath(m_day), QString::number(m_today), error)
        && ListFile::writeValue(totalPath(), QString::number(m_total), error);
}

} // namespace jianjie::templates
