#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jianjie::settings {

// One node of a tree file: its depth (0 for a top-level node) and its text.
struct TreeLine
{
    int depth = 0;
    QString text;
    bool operator==(const TreeLine &) const = default;
};

// Tree files: a list file with one node per line in depth-first order, each line led by one
// tab per level. On reading every leading tab or space counts as a level, so a text that
// begins with a space comes back one level deeper.
class TreeFile
{
public:
    // Depths are limited to one more than the node before, so the result is always a tree.
    static QList<TreeLine> parse(const QStringList &lines);
    static QStringList format(const QList<TreeLine> &nodes);

    // nullopt when the file is missing or unreadable (see ListFile::read).
    static std::optional<QList<TreeLine>> read(const QString &path, QString *error = nullptr);
    [[nodiscard]] static bool write(const QString &path, const QList<TreeLine> &nodes,
                                    QString *error = nullptr);
};

} // namespace jianjie::settings
