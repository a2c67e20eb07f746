#pragma once

#include "TreeFile.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jianjie::search {

// The query tree of a record table: the records grouped by the values of up to four level
// fields, level 1 at the roots. It is built from one distinct query, and a node searches
// with its own value and its ancestors' values, each in the field of its depth.
namespace QueryTree {

constexpr int maxLevels = 4;

// The one query a build sends: the distinct value combinations of the first four levels.
QStringList buildQuery(const QString &table, const QStringList &levels);

// The nodes of the tree, depth first, from the rows of that query (one value per level).
// Each level keeps the order in which its values first come; an empty or null value adds
// no node and nothing below it.
QList<settings::TreeLine> assemble(const QList<QVariantList> &rows);

// A value as a node shows it and a search compares it.
QString nodeText(const QVariant &value);

// The condition lines of a node: `path` holds the texts from the root down to the node;
// nullopt when the node is deeper than `levels` reaches.
std::optional<QStringList> nodeConditions(const QStringList &levels, const QStringList &path);

// Status panel 1 while the node's records show: "当前数据：  " and the path.
QString currentDataText(const QStringList &path);

} // namespace QueryTree

} // namespace jianjie::search
