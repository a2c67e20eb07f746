/*
 * Ties each file column to a 1-based field number in targets(), with 0 meaning the column is left
 * out. byName() sets the numbers by matching names. setTypedNumbers() checks every box through
 * parseNumber() before it changes anything. targetOf() turns a number back into a field name.
 * Every lookup by name here is trimmed and ignores letter case.
 */
#include "ColumnMapping.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

namespace {

// 1-based position of `name` in `list`, 0 when missing.
int positionOf(const QStringList &list, const QString &name)
{
    // If the list holds the name twice, the first match wins; " Name " and "name" count as equal.
    const QString wanted = name.trimmed();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

bool ColumnMapping::isSystemField(const QString &name)
{
    static const QStringList systemFields{
        u"ID"_s, u"录入"_s, u"录入组"_s, u"录入日期"_s, u"修改"_s, u"修改日期"_s, u"密级"_s,
        u"权限组"_s, u"数据分类1"_s, u"数据分类2"_s, u"数据分类3"_s, u"数据分类4"_s, u"对勾"_s};
    // Goes through positionOf(), so "id" or " 密级 " also count as system fields.
    return positionOf(systemFields, name) > 0;
}

QStringList ColumnMapping::targetsOf(const QStringList &tableFields)
{
    QStringList targets;
    std::copy_if(tableFields.begin(), tableFields.end(), std::back_inserter(targets),
                 [](const QString &field) { return !isSystemField(field); });
    return targets;
}

ColumnMapping::ColumnMapping(const QStringList &headers, const QStringList &targets)
    : m_headers(headers)
    , m_targets(targets)
    , m_numbers(std::min<qsizetype>(headers.size(), maxColumns), 0)
{
}

ColumnMapping ColumnMapping::byName(const QStringList &headers, const QStringList &targets)
{
    ColumnMapping mapping(headers, targets);
    for (int column = 0; column < mapping.columnCount(); ++column)
        mapping.m_numbers[column] = positionOf(targets, headers.at(column));
    return mapping;
}

std::optional<int> ColumnMapping::parseNumber(const QString &typed, int column, const QString &header,
                                              int targetCount, ImportError *error)
{
    // With 5 targets: "+2" gives 2, "7" and "-1" are whole but outside 0..5 (NumberOutOfRange),
    // and "2.0", "abc" or "" are NotANumber. A digit string too long for toLongLong fails ok and
    // also counts as out of range.
    const QString text = typed.trimmed();
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    const bool isWhole = whole.match(text).hasMatch();
    if (isWhole) {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (ok && number >= 0 && number <= targetCount)
            return int(number);
    }
    if (error) {
        *error = ImportError::inBox(isWhole ? ImportError::Kind::NumberOutOfRange : ImportError::Kind::NotANumber,
                                    column + 1, header, typed, targetCount);
    }
    return std::nullopt;
}

ImportError ColumnMapping::setTypedNumbers(const QStringList &typed)
{
    // The numbers are built in a copy, so a wrong box leaves the current mapping untouched.
    QList<int> numbers = m_numbers;
    for (int column = 0; column < columnCount(); ++column) {
        ImportError error;
        // A column with no typed text is read as empty, which is refused as NotANumber.
        const std::optional<int> number = parseNumber(column < typed.size() ? typed.at(column) : QString(),
                                                      column, m_headers.at(column), int(m_targets.size()), &error);
        if (!number)
            return error;
        numbers[column] = *number;
    }
    m_numbers = numbers;
    return {};
}

void ColumnMapping::setNumber(int column, int number)
{
    Q_ASSERT(number >= 0 && number <= m_targets.size());
    m_numbers[column] = number;
}

QString ColumnMapping::targetOf(int column) const
{
    const int number = m_numbers.at(column);
    // Field numbers start at 1, so number 3 reads targets().at(2).
    return number > 0 ? m_targets.at(number - 1) : QString();
}

bool ColumnMapping::isEmpty() const
{
    // A mapping with no columns also counts as empty.
    return std::all_of(m_numbers.begin(), m_numbers.end(), [](int number) { return number == 0; });
}

} // namespace jianjie::exchange
