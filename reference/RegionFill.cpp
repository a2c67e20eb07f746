/*
 * Works out and applies the 省市 and 县市 each record gets from its 公司地址. pairsOf and usable turn the
 * postal-code listing into distinct, non-empty pairs. plan reads every record once, finds the
 * pairs matching each address, keeps only the pairs that matter and counts the records that will
 * really change. run then sends statements() for each planned pair in order, so plan must come
 * first: run works on the m_plan and m_records that plan leaves.
 */
#include "RegionFill.h"

#include "DataModule.h"
#include "SqlText.h"

#include <QHash>
#include <QSet>

namespace jianjie::reference {

namespace {

const QString provinceField = QStringLiteral("省市");
const QString countyField = QStringLiteral("县市");
const QString addressField = QStringLiteral("公司地址");

// Null reads as empty text, so a null 省市 or 县市 counts as empty and is dropped by usable.
QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

} // namespace

QList<RegionFill::Pair> RegionFill::pairsOf(const data::ClientDataset &postalCodes)
{
    const int province = postalCodes.fieldIndex(provinceField);
    const int county = postalCodes.fieldIndex(countyField);
    QList<Pair> rows;
    if (province < 0 || county < 0)
        return rows;
    for (int row = 0; row < postalCodes.recordCount(); ++row)
        rows << Pair{textOf(postalCodes.value(row, province)), textOf(postalCodes.value(row, county))};
    return usable(rows);
}

QList<RegionFill::Pair> RegionFill::usable(const QList<Pair> &rows)
{
    QList<Pair> pairs;
    QSet<QString> seen;
    for (const Pair &pair : rows) {
        if (pair.province.trimmed().isEmpty() || pair.county.trimmed().isEmpty())
            continue;
        // Province and county are joined with a newline into one key; they are compared untrimmed,
        // so pairs differing only by spaces are both kept.
        const QString key = pair.province + u'\n' + pair.county;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        pairs << pair;
    }
    return pairs;
}

RegionFill::RegionFill(data::DataModule &module, const Target &target)
    : m_module(module)
    , m_target(target)
{
}

RegionFill::Plan RegionFill::plan(const QList<Pair> &listed)
{
    const QList<Pair> pairs = usable(listed);
    // In query mode the result table is read, so only the records shown are counted.
    const QString listing = m_target.resultTable.isEmpty() ? m_target.table : m_target.resultTable;
    data::ClientDataset &records = *m_module.s1;
    m_module.openQuery(records, {QStringLiteral("select %1, %2, %3 from %4").arg(addressField, provinceField,
                                                                                 countyField, listing)});
    records.fetchAll();

    // An address starts with one province at most a few ways; only its counties need a look.
    QHash<QString, QList<int>> pairsOfProvince;
    for (int i = 0; i < pairs.size(); ++i)
        pairsOfProvince[pairs.at(i).province].append(i);

    QList<std::pair<Pair, QList<int>>> matched;
    QList<bool> used(pairs.size(), false);
    for (int row = 0; row < records.recordCount(); ++row) {
        const QString address = textOf(records.value(row, 0));
        QList<int> matches;
        // Each province that the address begins with contributes those of its counties that appear
        // anywhere in the address; e.g. an address starting with P and containing C1 matches (P,
        // C1) but not (P, C2).
        for (auto it = pairsOfProvince.cbegin(); it != pairsOfProvince.cend(); ++it) {
            if (!address.startsWith(it.key(), Qt::CaseInsensitive))
                continue;
            for (int i : it.value()) {
                if (address.contains(pairs.at(i).county, Qt::CaseInsensitive))
                    matches << i;
            }
        }
        if (matches.isEmpty())
            continue;
        for (int i : matches)
            used[i] = true;
        // Columns 1 and 2 are 省市 and 县市 as selected, kept to tell later whether the fill changes
        // anything.
        matched.append({Pair{textOf(records.value(row, 1)), textOf(records.value(row, 2))}, matches});
    }
    records.close();

    // Only pairs that match a record are sent; each keeps its place in the listing.
    QList<int> planIndex(pairs.size(), -1);
    m_plan = Plan{};
    for (int i = 0; i < pairs.size(); ++i) {
        if (used.at(i)) {
            planIndex[i] = int(m_plan.pairs.size());
            m_plan.pairs << pairs.at(i);
        }
    }
    m_records.clear();
    for (auto &[before, matches] : matched) {
        for (int &i : matches)
            i = planIndex.at(i);
        // The hash visits provinces in no fixed order, so matches are sorted to follow the order
        // run sends the pairs in.
        std::sort(matches.begin(), matches.end());
        m_records << Record{before, matches};
    }
    m_plan.records = changedAfter(int(m_plan.pairs.size()));
    return m_plan;
}

int RegionFill::changedAfter(int pairsDone) const
{
    int changed = 0;
    for (const Record &record : m_records) {
        // The highest matched index below pairsDone is the update that ran last on this record and
        // so decides its values; e.g. matches [0, 2] with pairsDone 2 take pair 0.
        int last = -1;
        for (int i : record.matches) {
            if (i < pairsDone)
                last = i;
        }
        if (last >= 0 && !(m_plan.pairs.at(last) == record.before))
            ++changed;
    }
    return changed;
}

QStringList RegionFill::statements(const Pair &pair) const
{
    using data::SqlText::quoted;
    using data::SqlText::likeLiteral;
    const QString assignment = QStringLiteral(" set %1=%2,%3=%4").arg(provinceField, quoted(pair.province), countyField,
                                                                     quoted(pair.county));
    const QStringList condition{QStringLiteral("where %1  like %2").arg(addressField, quoted(likeLiteral(pair.province) + u'%')),
                                QStringLiteral("and %1  like %2").arg(addressField, quoted(u'%' + likeLiteral(pair.county) + u'%'))};
    // Without a result table one update covers the record table with both LIKE conditions.
    if (m_target.resultTable.isEmpty())
        return QStringList{QStringLiteral("update ") + m_target.table + assignment} + condition;

    // The record table takes what the result shows, and the result shows it too.
    QStringList sql{QStringLiteral("update ") + m_target.table + assignment,
                    QStringLiteral("where ID in (select ID from ") + m_target.resultTable};
    sql << condition;
    // The closing parenthesis ends the ID subquery after its two condition lines.
    sql.last() += u')';
    sql << QStringLiteral("update ") + m_target.resultTable + assignment << condition;
    return sql;
}

RegionFill::Report RegionFill::run(const Progress &progress)
{
    Report report;
    for (const Pair &pair : std::as_const(m_plan.pairs)) {
        // Cancellation is checked before each pair, so a pair whose statement succeeded is counted
        // in pairsDone.
        if (progress.cancelled && progress.cancelled()) {
            report.cancelled = true;
            break;
        }
        try {
            m_module.runStatement(statements(pair));
        } catch (const std::exception &) {
            report.failed = true;
            break;
        }
        ++report.pairsDone;
        if (progress.pairs)
            progress.pairs(report.pairsDone);
    }
    report.records = changedAfter(report.pairsDone);
    // Nothing was sent, so no access record is written.
    if (report.pairsDone == 0)
        return report;
    try {
        m_module.appendAccessRecord(QStringLiteral("自动生成省市县市内容:") + m_target.table,
                                    QStringLiteral("共修改：%1 条").arg(report.records));
    } catch (const std::exception &) {
        // A failed access record marks the report failed, though the pairs already sent remain.
        report.failed = true;
    }
    return report;
}

} // namespace jianjie::reference
