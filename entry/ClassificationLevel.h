#pragma once

#include <QHash>
#include <QStringList>

#include <optional>

namespace jianjie::data {
class ClientDataset;
class DataModule;
}

namespace jianjie::entry {

// One level of the classification dictionary 数据分类 as its editor shows it: the entries of
// that level under the record's classification above it, with their IDs so edits can be
// saved, and the check that keeps an entry with sub-entries from being renamed or deleted.
class ClassificationLevel
{
public:
    // `level` 1..3; `ancestors` the record's 数据分类1 .. 数据分类<level − 1>.
    ClassificationLevel(int level, const QStringList &ancestors);

    int level() const { return m_level; }
    // 数据分类1 .. 数据分类<level>, the columns the editor shows.
    QStringList columns() const;
    // What a new entry of this level takes in the columns before its own.
    QStringList ancestors() const { return m_ancestors; }
    QStringList query() const;

    // Opens the level on `zidian` and remembers each entry as the server holds it.
    void open(data::DataModule &module);
    // After a save: the entries as the server now holds them.
    void remember(const data::ClientDataset &zidian);

    // Whether the entry of `id`, as last read, has sub-entries. Throws what the service throws.
    bool hasSubEntries(data::DataModule &module, qint64 id) const;
    // The ID of the first entry, renamed or deleted in `zidian` since it was read, that has
    // sub-entries; none when every change may go. Throws what the service throws.
    std::optional<qint64> blockedChange(data::DataModule &module, const data::ClientDataset &zidian) const;

private:
    QStringList pathOf(const data::ClientDataset &zidian, int row) const;

    int m_level;
    QStringList m_ancestors;
    QHash<qint64, QStringList> m_read;
};

} // namespace jianjie::entry
