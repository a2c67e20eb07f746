#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace jianjie::test {

// A temporary program folder, the program's folder for as long as it lives.
class ProgramFolder
{
public:
    // serverList: the lines of ServerList.Cfg; none writes no file.
    explicit ProgramFolder(const QStringList &serverList = {});
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;

    QString path(const QString &name) const;
    bool exists(const QString &name) const;
    void writeList(const QString &name, const QStringList &lines) const;
    QStringList readList(const QString &name) const;
    // The installed templates, pictures and settings files, as a real program folder has them.
    void copyInstalled() const;

private:
    QTemporaryDir m_dir;
};

// Runs `step` on the modal window as soon as it is up; whatever the step leaves open is closed
// afterwards, so a window that ignores its buttons fails the test instead of hanging it.
class ModalStep
{
public:
    explicit ModalStep(std::function<void(QWidget *)> step);
    bool ran() const { return *m_ran; }

private:
    std::shared_ptr<bool> m_ran = std::make_shared<bool>(false);
};

// Another desk's administrator runs statements on the server, e.g. to add accounts.
void runAsAdministrator(const QString &host, const QStringList &statements);

// A group holding exactly the rights named, and one account in it.
void addAccount(const QString &host, const QString &user, const QString &password, const QString &group,
                const QStringList &rights);

} // namespace jianjie::test
