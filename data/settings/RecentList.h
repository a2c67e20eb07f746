#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::settings {

// A most-recent-first list of used values kept in a list file (the login's user and
// database names).
class RecentList
{
public:
    explicit RecentList(QString path);

    // Loads the file; when it is missing or unreadable the entries stay as they are.
    bool load(QString *error = nullptr);
    const QStringList &entries() const { return m_entries; }

    // Puts the value first (added when new, compared exactly) and writes the list. The entries
    // change even when the write fails. An empty value is not remembered.
    [[nodiscard]] bool use(const QString &value, QString *error = nullptr);

    static QStringList promoted(QStringList list, const QString &value);

private:
    QString m_path;
    QStringList m_entries;
};

} // namespace jianjie::settings
