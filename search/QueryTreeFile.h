#pragma once

#include "TreeFile.h"

#include <QStringList>

#include <optional>

namespace jianjie::search {

// A built query tree as set\<table>.tree keeps it: the level fields it was built with, so a
// node always searches the field it came from, then one node per line, led by a tab per
// level. Texts are escaped (\\ \t \r \n, \s for a leading blank, \u{hex} for what GBK cannot
// hold), so any value comes back as it went in and the file stays one node per line.
struct QueryTreeData {
    QStringList levels;  // empty: a tree file without them, which is out of date
    QList<settings::TreeLine> nodes;
    bool operator==(const QueryTreeData &) const = default;
};

class QueryTreeFile {
public:
    static QString path(const QString &table);
    // The level list the definition window edits, set\<table>.List.
    static QString levelListPath(const QString &table);

    static QString escape(const QString &text);
    static QString unescape(const QString &text);

    // nullopt when the file is missing or unreadable.
    static std::optional<QueryTreeData> read(const QString &table, QString *error = nullptr);
    [[nodiscard]] static bool write(const QString &table, const QueryTreeData &tree, QString *error = nullptr);
};

} // namespace jianjie::search
