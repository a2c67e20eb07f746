#pragma once

#include <QString>
#include <QStringList>

namespace jianjie::data {
class DataModule;
}

namespace jianjie::tables {

// The marks that say which groups may see a record (权限组): the names to choose from, how a
// chosen name joins the text, and the mark of the current record. UI thread only.
class ViewMarks {
public:
    static inline const QString everyone = QStringLiteral("所有人");
    static inline const QString field = QStringLiteral("权限组");

    explicit ViewMarks(data::DataModule &module) : m_module(module) {}

    // Every group name in row order, then 所有人. Throws when the server fails.
    QStringList choices();
    // `text` with `name` appended after one blank, unless the text already contains it.
    static QString withGroup(const QString &text, const QString &name);
    // 权限组 of the current record; empty when the record page holds none.
    QString currentMark() const;
    // Sets 权限组 of the current record, which goes to the server with the next save.
    // False when the page holds no record or the record rules refused the change.
    bool markCurrent(const QString &text);

private:
    data::DataModule &m_module;
};

} // namespace jianjie::tables
