/*
 * Works out an account's rights from the join of its account row with its group's rights row, and
 * checks them. load keeps only rows whose account name equals the user exactly, takes each row's
 * true columns as rights and keeps those common to every row; the lowest secrecy level holds and
 * the group is left empty when rows name different groups. require turns a missing right into a
 * RightsRefusal carrying the client's words.
 */
#include "SessionRights.h"

#include "RightsRefusal.h"

#include <limits>
#include <optional>

namespace jianjie::server {

namespace {

// Example: text " 1 " is true, "yes" parses to 0 and is false; null, blob and date-time values are
// false.
bool isTrue(const Value &value)
{
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto *number = std::get_if<qint64>(&value))
        return *number != 0;
    if (const auto *number = std::get_if<double>(&value))
        return *number != 0;
    if (const auto *text = std::get_if<QString>(&value)) {
        const QString word = text->trimmed().toLower();
        return word == u"true" || (word.toLongLong() != 0);
    }
    return false;
}

// Integers are clamped into int, reals truncated, and text that is not a number gives 0.
int levelOf(const Value &value)
{
    if (const auto *number = std::get_if<qint64>(&value))
        return int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (const auto *number = std::get_if<double>(&value))
        return int(*number);
    if (const auto *text = std::get_if<QString>(&value))
        return text->trimmed().toInt();
    return 0;
}

} // namespace

SessionRights::SessionRights(QString user, QString group, QSet<QString> granted, int secrecyLevel)
    : m_user(std::move(user)), m_group(std::move(group)), m_granted(std::move(granted)), m_secrecyLevel(secrecyLevel)
{
}

SessionRights SessionRights::load(Connection &connection, const QString &user)
{
    auto cursor = connection.queryNative(
        QStringLiteral("SELECT 员工账号.用户名称 AS account_name, 组权限.* FROM 员工账号, 组权限 "
                       "WHERE 员工账号.用户名称 = %1 AND 组权限.组名 = 员工账号.所属组名")
            .arg(connection.parameter(1)),
        {user});
    const QList<Column> columns = cursor->columns();
    QList<ValueRow> rows;
    cursor->fetch(0, rows);
    // The cursor is released once its rows are read, before the rights are built.
    cursor.reset();

    // The database may compare names without case; the account is the exact one. Should
    // one name stand for several accounts or groups, only what all of them allow holds.
    QString group;
    bool severalGroups = false;
    std::optional<QSet<QString>> granted;
    // Starts at the maximum so min keeps the lowest level; a level never set becomes 0 below.
    int level = std::numeric_limits<int>::max();
    bool restricted = false;
    for (const ValueRow &row : std::as_const(rows)) {
        const auto *name = std::get_if<QString>(&row.at(0));
        if (!name || *name != user)
            continue;
        QSet<QString> rowRights;
        for (qsizetype i = 1; i < columns.size(); ++i) {
            const QString &column = columns.at(i).name;
            if (column == u"组名") {
                const auto *rowGroup = std::get_if<QString>(&row.at(i));
                const QString name = rowGroup ? *rowGroup : QString();
                // Only from the second matching row, once granted is set, can a differing group
                // name mark several groups.
                severalGroups = severalGroups || (granted && name != group);
                group = name;
            } else if (column == u"查看密级") {
                level = std::min(level, levelOf(row.at(i)));
            } else if (column.compare(u"ID", Qt::CaseInsensitive) != 0 && column != u"显示数据" && isTrue(row.at(i))) {
                rowRights.insert(column);
            }
        }
        restricted = restricted || rowRights.contains(QStringLiteral("限制查询"));
        granted = granted ? granted->intersect(rowRights) : rowRights;
    }
    if (!granted)
        return SessionRights(user, QString(), {}, 0);
    // 限制查询 survives from any row, though the intersection would drop it. Example: rows {A, 限制查询}
    // and {A} intersect to {A}, then regain 限制查询.
    if (restricted)
        granted->insert(QStringLiteral("限制查询"));
    return SessionRights(user, severalGroups ? QString() : group, *granted, level == std::numeric_limits<int>::max() ? 0 : level);
}

void SessionRights::require(const QString &right, const QString &refusal) const
{
    if (!has(right))
        throw RightsRefusal(refusal);
}

} // namespace jianjie::server
