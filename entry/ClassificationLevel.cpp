/*
 * Edits one level of 数据分类 under fixed ancestors. open() runs query() on the module's zidian
 * dataset and remembers each ID with its path of names. blockedChange() compares the edited rows
 * with that memory and asks the server about sub-entries through hasSubEntries(). After a save,
 * remember() must be called again so later checks compare against the saved state.
 */
#include "ClassificationLevel.h"

#include "DataModule.h"
#include "SqlText.h"

#include <QSet>

namespace jianjie::entry {

using data::SqlText::quoted;

namespace {

QString column(int level) { return QStringLiteral("数据分类%1").arg(level); }

const QString idField = QStringLiteral("ID");

} // namespace

// A level outside 1..3 is clamped, and ancestors are cut or padded with empty strings to exactly
// level − 1 entries. This keeps at(level − 1) in range in query().
ClassificationLevel::ClassificationLevel(int level, const QStringList &ancestors)
    : m_level(std::clamp(level, 1, 3)), m_ancestors(ancestors.mid(0, m_level - 1))
{
    while (m_ancestors.size() < m_level - 1)
        m_ancestors << QString();
}

QStringList ClassificationLevel::columns() const
{
    QStringList names;
    for (int level = 1; level <= m_level; ++level)
        names << column(level);
    return names;
}

// For level 2 with ancestors {A}, this gives "Select ID,数据分类1,数据分类2 from 数据分类", "where 数据分类1='A'",
// "and 数据分类2 <> ''", "and (数据分类3 is null or 数据分类3 = '')", "order by ID".
QStringList ClassificationLevel::query() const
{
    // Entries of exactly this level: named at it, nothing below.
    QStringList lines{QStringLiteral("Select ID,") + columns().join(u',') + QStringLiteral(" from 数据分类")};
    for (int level = 1; level < m_level; ++level)
        lines << (level == 1 ? QStringLiteral("where ") : QStringLiteral("and ")) + column(level) + u'='
                     + quoted(m_ancestors.at(level - 1));
    lines << (m_level == 1 ? QStringLiteral("where ") : QStringLiteral("and ")) + column(m_level) + QStringLiteral(" <> ''");
    lines << QStringLiteral("and (") + column(m_level + 1) + QStringLiteral(" is null or ") + column(m_level + 1)
                 + QStringLiteral(" = '')");
    lines << QStringLiteral("order by ID");
    return lines;
}

void ClassificationLevel::open(data::DataModule &module)
{
    module.openQuery(*module.zidian, query());
    module.zidian->fetchAll();
    remember(*module.zidian);
}

// Maps each non-null ID to its names at levels 1..level. Without an ID field the map stays empty,
// so nothing can be reported as blocked.
void ClassificationLevel::remember(const data::ClientDataset &zidian)
{
    m_read.clear();
    const int id = zidian.fieldIndex(idField);
    for (int row = 0; id >= 0 && row < zidian.recordCount(); ++row) {
        const QVariant value = zidian.value(row, id);
        if (!value.isNull())
            m_read.insert(value.toLongLong(), pathOf(zidian, row));
    }
}

QStringList ClassificationLevel::pathOf(const data::ClientDataset &zidian, int row) const
{
    QStringList path;
    for (const QString &name : columns()) {
        const int at = zidian.fieldIndex(name);
        path << (at < 0 ? QString() : zidian.value(row, at).toString());
    }
    return path;
}

// Asks about the path as last read, not as currently edited, because the sub-entries still carry
// the old names. An ID that was never read gives false without querying.
bool ClassificationLevel::hasSubEntries(data::DataModule &module, qint64 id) const
{
    const auto read = m_read.constFind(id);
    if (read == m_read.cend())
        return false;
    QStringList count{QStringLiteral("select count(*) as count1 from 数据分类")};
    for (int level = 1; level <= m_level; ++level)
        count << (level == 1 ? QStringLiteral("where ") : QStringLiteral("and ")) + column(level) + u'='
                     + quoted(read->at(level - 1));
    count << QStringLiteral("and ") + column(m_level + 1) + QStringLiteral(" <> ''");
    return module.queryNumber(count) > 0;
}

// Two passes. The first finds rows still shown whose path changed (renamed). The second finds
// remembered IDs no longer shown (deleted). New rows are not in m_read, so they never block. The
// first hit in each pass is returned.
std::optional<qint64> ClassificationLevel::blockedChange(data::DataModule &module, const data::ClientDataset &zidian) const
{
    QSet<qint64> shown;
    const int id = zidian.fieldIndex(idField);
    for (int row = 0; id >= 0 && row < zidian.recordCount(); ++row) {
        const QVariant value = zidian.value(row, id);
        if (value.isNull())
            continue;
        const qint64 entry = value.toLongLong();
        shown.insert(entry);
        const auto read = m_read.constFind(entry);
        if (read != m_read.cend() && *read != pathOf(zidian, row) && hasSubEntries(module, entry))
            return entry;
    }
    for (auto read = m_read.cbegin(); read != m_read.cend(); ++read) {
        if (!shown.contains(read.key()) && hasSubEntries(module, read.key()))
            return read.key();
    }
    return std::nullopt;
}

} // namespace jianjie::entry
