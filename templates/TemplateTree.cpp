/*
 * Keeps the template list as a flat list of depth-tagged lines in depth-first order, so a node's
 * subtree is the run of following lines deeper than it; subtreeEnd, add and remove all rely on
 * that. load and save move the whole list through TreeFile. The name of the default template is
 * read and written on its own, through ListFile.
 */
#include "TemplateTree.h"

#include "ListFile.h"
#include "ProgramDir.h"

#include <QFileInfo>

#include <algorithm>

namespace jianjie::templates {

using settings::ListFile;
using settings::ProgramDir;
using settings::TreeFile;
using settings::TreeLine;

QString TemplateTree::filePath()
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("xinfeng_TreeView.List"));
}

QString TemplateTree::defaultNamePath()
{
    return ProgramDir::path(QStringLiteral("set"), QStringLiteral("moren_xinfeng"));
}

TemplateTree::TemplateTree(QList<TreeLine> nodes)
    : m_nodes(std::move(nodes))
{
    // Depths as a tree file would give them back, so subtrees are well formed.
    int previous = -1;
    for (TreeLine &node : m_nodes) {
        // Each depth is clamped into 0..previous+1, so the first node is top level and no node
        // sits more than one level below the one before it; depths 2, 5, 1 become 0, 1, 1.
        node.depth = std::clamp(node.depth, 0, previous + 1);
        previous = node.depth;
    }
}

QString TemplateTree::text(int index) const
{
    return index >= 0 && index < m_nodes.size() ? m_nodes.at(index).text : QString();
}

bool TemplateTree::isDocument(int index) const
{
    return index >= 0 && index < m_nodes.size() && m_nodes.at(index).depth == 0;
}

bool TemplateTree::load(QString *error)
{
    auto nodes = TreeFile::read(filePath(), error);
    if (!nodes)
        return false;
    // The tree is replaced only when the read succeeds; a failed read returns before touching the
    // nodes.
    m_nodes = *nodes;
    return true;
}

bool TemplateTree::save(QString *error) const
{
    // Nothing is written when the set folder cannot be ensured.
    if (!ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    return TreeFile::write(filePath(), m_nodes, error);
}

int TemplateTree::subtreeEnd(int index) const
{
    const int depth = m_nodes.at(index).depth;
    int end = index + 1;
    // The subtree stops at the first later node of the same or a smaller depth, or at the end of
    // the list.
    while (end < m_nodes.size() && m_nodes.at(end).depth > depth)
        ++end;
    return end;
}

int TemplateTree::add(int selected)
{
    if (selected < 0 || selected >= m_nodes.size()) {
        m_nodes.append({0, newDocumentName});
        return int(m_nodes.size() - 1);
    }
    const int depth = m_nodes.at(selected).depth;
    int parent = selected;
    // Walks back to the nearest shallower node, the parent, or to -1 for a top-level node.
    // Example: depths 0,1,1,0 with node 1 selected gives parent 0 and subtreeEnd(0) = 3, so the
    // new depth-1 node goes in at index 3, after the last sibling.
    while (parent >= 0 && m_nodes.at(parent).depth >= depth)
        --parent;
    const int end = parent < 0 ? int(m_nodes.size()) : subtreeEnd(parent);
    m_nodes.insert(end, {depth, newDocumentName});
    return end;
}

int TemplateTree::remove(int index)
{
    if (index < 0 || index >= m_nodes.size())
        return 0;
    const int end = subtreeEnd(index);
    m_nodes.remove(index, end - index);
    return end - index;
}

bool TemplateTree::rename(int index, const QString &text)
{
    if (index < 0 || index >= m_nodes.size())
        return false;
    m_nodes[index].text = text;
    return true;
}

int TemplateTree::find(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < m_nodes.size(); ++i) {
        // A case-sensitive substring test, so a short text matches the first name that contains it
        // anywhere.
        if (m_nodes.at(i).text.contains(text))
            return i;
    }
    return -1;
}

int TemplateTree::defaultNode(const QString &name) const
{
    // Searching from the end makes the last of several equal top-level names win.
    for (int i = int(m_nodes.size()) - 1; i >= 0; --i) {
        if (m_nodes.at(i).depth == 0 && m_nodes.at(i).text == name)
            return i;
    }
    return -1;
}

std::optional<QString> TemplateTree::defaultName(QString *error)
{
    const QString path = defaultNamePath();
    // A missing file gives nullopt without setting `error`; only an existing file is read.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return ListFile::readValue(path, error);
}

bool TemplateTree::setDefaultName(const QString &name, QString *error)
{
    if (!ProgramDir::ensureFolder(QStringLiteral("set"), error))
        return false;
    return ListFile::writeValue(defaultNamePath(), name, error);
}

} // namespace jianjie::templates
