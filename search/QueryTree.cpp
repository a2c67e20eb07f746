/*
 * Builds and uses the query tree of a record table. `buildQuery` makes one distinct, ordered query
 * over the level fields. `assemble` turns its rows into depth-first tree lines. When a node is
 * clicked, `nodeConditions` turns the path down to it into condition lines, and `currentDataText`
 * gives the status text shown with that node's records.
 */
#include "QueryTree.h"

#include "SearchCondition.h"
#include "SqlText.h"

#include <QHash>

namespace jianjie::search::QueryTree {

QStringList buildQuery(const QString &table, const QStringList &levels)
{
    QStringList fields;
    // Levels past the fourth are dropped here, so the query has at most four columns.
    for (const QString &level : levels.mid(0, maxLevels))
        fields << fieldReference(level);
    const QString list = fields.join(QStringLiteral(", "));
    // The order-by list matches the select list, so rows with the same leading values come next to
    // each other.
    return {QStringLiteral("Select distinct  ") + list + QStringLiteral(" from ") + table,
            QStringLiteral("order by ") + list};
}

QString nodeText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

namespace {

// One node while the tree is assembled; children in the order they first came.
struct Node {
    QString text;
    QList<int> children;
    // This maps a child's text to its index in the node list, so a value repeated under the same
    // parent reuses its node.
    QHash<QString, int> childByText;
};

void flatten(const QList<Node> &nodes, int index, int depth, QList<settings::TreeLine> &out)
{
    for (const int child : nodes.at(index).children) {
        // The root is never written out. Its children get depth 0.
        out.append({depth, nodes.at(child).text});
        flatten(nodes, child, depth + 1, out);
    }
}

} // namespace

QList<settings::TreeLine> assemble(const QList<QVariantList> &rows)
{
    QList<Node> nodes(1);  // the invisible root
    for (const QVariantList &row : rows) {
        int parent = 0;
        for (const QVariant &value : row) {
            const QString text = nodeText(value);
            // An empty or null value ends the row. Values after it never add nodes, even if they
            // are not empty.
            if (text.isEmpty())
                break;
            // The lookup only looks among this parent's own children, so the same text under two
            // parents makes two separate nodes.
            int child = nodes.at(parent).childByText.value(text, -1);
            if (child < 0) {
                child = int(nodes.size());
                nodes.append({text, {}, {}});
                nodes[parent].children.append(child);
                nodes[parent].childByText.insert(text, child);
            }
            parent = child;
        }
    }
    QList<settings::TreeLine> lines;
    // Every node except the root becomes exactly one line. For example, the rows [北京, 朝阳], [北京,
    // 海淀] and [上海, null] give (0 北京), (1 朝阳), (1 海淀), (0 上海).
    lines.reserve(nodes.size() - 1);
    flatten(nodes, 0, 0, lines);
    return lines;
}

std::optional<QStringList> nodeConditions(const QStringList &levels, const QStringList &path)
{
    const qsizetype depth = path.size() - 1;
    // An empty path gives a depth of -1 and is refused here too.
    if (depth < 0 || depth >= levels.size())
        return std::nullopt;
    using data::SqlText::quoted;
    // The node's own field comes first, then its ancestors up to the root. For example, the path
    // [北京, 朝阳] with levels [省, 区] gives "where 区=…朝阳", then "and 省=…北京".
    QStringList lines{QStringLiteral("where ") + fieldReference(levels.at(depth)) + QStringLiteral("=") + quoted(path.at(depth))};
    for (qsizetype k = 1; k <= depth; ++k)
        lines << QStringLiteral("and ") + fieldReference(levels.at(depth - k)) + QStringLiteral("=") + quoted(path.at(depth - k));
    return lines;
}

QString currentDataText(const QStringList &path)
{
    if (path.isEmpty())
        return QStringLiteral("当前数据：  所有数据");
    // A two-part path is joined with five spaces, and any other length with four.
    const QString gap(path.size() == 2 ? 5 : 4, u' ');
    return QStringLiteral("当前数据：  ") + path.join(gap);
}

} // namespace jianjie::search::QueryTree
