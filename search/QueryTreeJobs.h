#pragma once

#include "QueryTreeFile.h"
#include "ResultTableSearch.h"

namespace jianjie::search {

// Builds the query tree of a table from its level list with one distinct query and keeps
// it in the table's tree file with the levels it was built from. UI thread only.
class QueryTreeBuilder {
public:
    enum class Outcome { Built, NoLevels, NotFields, Failed, NotSaved };

    explicit QueryTreeBuilder(data::DataModule &module) : m_module(module) {}

    // `levels` as the definition window shows them, saved or not; `fields`: the open
    // table's fields. The tree is filled also when only its saving failed.
    Outcome build(const QString &table, const QStringList &levels, const QStringList &fields, QueryTreeData &tree);

private:
    data::DataModule &m_module;
};

// A click on a node of the query tree: the records with the node's value and its
// ancestors' values, each in the level field the tree was built with. UI thread only.
class QueryTreeSearch : public QObject {
    Q_OBJECT

public:
    enum class Outcome { Searched, Outdated, Refused, Stayed };

    QueryTreeSearch(data::DataModule &module, records::RecordBrowser &browser, records::RecordSaver &saver,
                    QObject *parent = nullptr);

    // `path`: the node texts from the root down to the clicked node.
    Outcome search(const QString &table, const QStringList &treeLevels, const QStringList &fields,
                   const QStringList &path);

    static inline const QString outdatedMessage = QStringLiteral("检索列表过时，应该重新生成！");

signals:
    void statusMessage(const QString &text);
    void titleChanged(const QString &title);

private:
    data::DataModule &m_module;
    ResultTableSearch *m_results;
};

} // namespace jianjie::search
