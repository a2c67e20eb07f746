/*
 * Helpers for application tests. ProgramFolder points the program's folder at a temporary
 * directory for its lifetime, writes and reads list files there, and can mirror the installed
 * files into it. ModalStep queues a one-shot action for the next modal window. runAsAdministrator
 * and addAccount seed a server over a separate connection logged in as admin.
 */
#include "AppTestSupport.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "ServerFixture.h"
#include "ServiceConnection.h"
#include "SqlText.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace jianjie::test {

ProgramFolder::ProgramFolder(const QStringList &serverList)
{
    // From here until destruction, program-folder lookups resolve into this temporary directory.
    // An empty list writes no ServerList.Cfg.
    settings::ProgramDir::setRoot(m_dir.path());
    if (!serverList.isEmpty())
        writeList(u"ServerList.Cfg"_s, serverList);
}

// Clears the root when the temporary directory is deleted with this object.
ProgramFolder::~ProgramFolder() { settings::ProgramDir::setRoot(QString()); }

QString ProgramFolder::path(const QString &name) const { return m_dir.filePath(name); }

bool ProgramFolder::exists(const QString &name) const { return QFileInfo::exists(path(name)); }

void ProgramFolder::writeList(const QString &name, const QStringList &lines) const
{
    QString error;
    // Any write failure ends the run with the file's name and the error ListFile reported.
    if (!settings::ListFile::write(path(name), lines, &error))
        qFatal("cannot write %s: %s", qPrintable(name), qPrintable(error));
}

void ProgramFolder::copyInstalled() const
{
    // Walks JIANJIE_INSTALL_SOURCE recursively and keeps each file's relative path.
    const QDir source(QStringLiteral(JIANJIE_INSTALL_SOURCE));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = source.relativeFilePath(file);
        // The server list is the test's own.
        if (relative == u"ServerList.Cfg"_s)
            continue;
        const QString target = path(relative);
        // The subfolder is created first because QFile::copy does not create directories.
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy refuses to overwrite, so a file already present in the folder ends the run.
        // ServerList.Cfg is skipped so the constructor's copy stays.
        if (!QFile::copy(file, target))
            qFatal("cannot copy %s", qPrintable(relative));
    }
}

QStringList ProgramFolder::readList(const QString &name) const
{
    // When ListFile::read yields no value, the caller gets an empty list.
    return settings::ListFile::read(path(name)).value_or(QStringList());
}

ModalStep::ModalStep(std::function<void(QWidget *)> step)
{
    // A zero timer fires once the event loop runs, which is inside the modal's own loop when the
    // tested code opens one right after. The flag is shared, not owned by the lambda, so ran()
    // still reads it later. With no modal window up at that moment, the step is skipped and ran
    // stays false.
    QTimer::singleShot(0, qApp, [ran = m_ran, step = std::move(step)] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        *ran = true;
        step(window);
        if (window->isVisible())
            window->close();
    });
}

void runAsAdministrator(const QString &host, const QStringList &statements)
{
    // Each call opens its own connection as admin with "1" and runs the statements in order
    // through runsql_dp.
    data::ServiceConnection connection;
    connection.setHost(host);
    connection.open(u"admin"_s, u"1"_s, QString());
    for (const QString &statement : statements)
        connection.execute(u"runsql_dp"_s, statement);
}

void addAccount(const QString &host, const QString &user, const QString &password, const QString &group,
                const QStringList &rights)
{
    using data::SqlText::quoted;
    // Each right is spliced in as a column name set to 1; only the group and user names are
    // quoted.
    QStringList columns{u"组名"_s};
    QStringList values{quoted(group)};
    for (const QString &right : rights) {
        columns << right;
        values << u"1"_s;
    }
    runAsAdministrator(host, {u"insert into 组权限 (%1) values (%2)"_s.arg(columns.join(u','), values.join(u',')),
                              u"insert into 员工账号 (用户名称, 所属组名) values (%1, %2)"_s.arg(quoted(user), quoted(group))});
    // The password is set in a separate step after the account row exists.
    setAccountPassword(host, user, password);
}

} // namespace jianjie::test
