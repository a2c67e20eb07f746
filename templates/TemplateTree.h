#pragma once

#include "TreeFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace jianjie::templates {

// The document list: template names as a tree in depth-first order, kept in
// set\xinfeng_TreeView.List, and the default template named in set\moren_xinfeng. Only
// top-level nodes are documents; a node's text is the stem of its template's files. Nodes are
// addressed by their index in tree order; an index out of range changes nothing.
class TemplateTree
{
public:
    static inline const QString newDocumentName = QStringLiteral("新单据");

    static QString filePath();
    static QString defaultNamePath();

    TemplateTree() = default;
    explicit TemplateTree(QList<settings::TreeLine> nodes);

    const QList<settings::TreeLine> &nodes() const { return m_nodes; }
    QString text(int index) const;
    bool isDocument(int index) const;

    // A missing or unreadable file leaves the tree as it is.
    bool load(QString *error = nullptr);
    [[nodiscard]] bool save(QString *error = nullptr) const;

    // Adds newDocumentName as the last sibling of node `selected`, or as the last top-level
    // node when `selected` is -1; returns the new node's index.
    int add(int selected);
    // Removes the node and all nodes below it; returns how many went. No file is deleted: a
    // node of the same name elsewhere, or added later, still has them.
    int remove(int index);
    bool rename(int index, const QString &text);

    // The first node in tree order whose text contains `text`; -1 for an empty text or none.
    // The match may lie below the top level, where selecting it opens nothing.
    int find(const QString &text) const;
    // The node to open as the default template: the last top-level node whose text equals
    // `name` (duplicates share one set of files); -1 when there is none.
    int defaultNode(const QString &name) const;

    static std::optional<QString> defaultName(QString *error = nullptr);
    [[nodiscard]] static bool setDefaultName(const QString &name, QString *error = nullptr);

private:
    // One past the last node below `index`.
    int subtreeEnd(int index) const;

    QList<settings::TreeLine> m_nodes;
};

} // namespace jianjie::templates
