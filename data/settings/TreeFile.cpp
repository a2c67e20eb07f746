/*
 * Converts between tree nodes and list-file lines. parse turns leading tabs or spaces into depths,
 * format turns depths back into tabs, and read and write wrap both around ListFile.
 */
#include "TreeFile.h"

#include "ListFile.h"

#include <algorithm>

namespace jianjie::settings {

QList<TreeLine> TreeFile::parse(const QStringList &lines)
{
    QList<TreeLine> nodes;
    nodes.reserve(lines.size());
    int previousDepth = -1;
    for (const QString &line : lines) {
        qsizetype indent = 0;
        while (indent < line.size() && (line.at(indent) == u'\t' || line.at(indent) == u' '))
            ++indent;
        // The clamp starts from -1, so the first line is depth 0; indents 0, 3, 1 give depths 0,
        // 1, 1.
        const int depth = int(std::min<qsizetype>(indent, previousDepth + 1));
        nodes.append({depth, line.mid(indent)});
        previousDepth = depth;
    }
    return nodes;
}

QStringList TreeFile::format(const QList<TreeLine> &nodes)
{
    QStringList lines;
    lines.reserve(nodes.size());
    for (const TreeLine &node : nodes)
        lines.append(QString(std::max(node.depth, 0), u'\t') + node.text);
    return lines;
}

std::optional<QList<TreeLine>> TreeFile::read(const QString &path, QString *error)
{
    const std::optional<QStringList> lines = ListFile::read(path, error);
    if (!lines)
        return std::nullopt;
    return parse(*lines);
}

bool TreeFile::write(const QString &path, const QList<TreeLine> &nodes, QString *error)
{
    return ListFile::write(path, format(nodes), error);
}

} // namespace jianjie::settings
