/*
 * Builds the left panel: a caption, two table buttons, the table list, and the query tree with its
 * context menu. It turns list selection into tableChosen. A click emits even when it lands on the
 * item that is already current, and arrow-key moves emit through currentRowChanged. The event
 * filter sets m_clicking during a mouse press, so the row change that a click causes is not
 * announced a second time. setTables and showTable block the list's signals, so filling or syncing
 * the list never announces a table.
 */
#include "TablePanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

QPushButton *panelButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(false);
    // Two of them share the narrow panel.
    button->setMinimumWidth(56);
    return button;
}

} // namespace

TablePanel::TablePanel(QWidget *parent)
    : QWidget(parent)
    , m_tables(new QListWidget)
    , m_queryTree(new QTreeWidget)
{
    setObjectName(u"left_Panel"_s);

    auto *caption = new QLabel(u"数据库所有表文件"_s);
    caption->setObjectName(u"Label1"_s);
    caption->setAlignment(Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(panelButton(u"BitBtn7"_s, u"新建表"_s, this));
    buttons->addWidget(panelButton(u"BitBtn8"_s, u"删除表"_s, this));

    m_tables->setObjectName(u"lbTables"_s);

    auto *bar = new QLabel(u"数据检索列表"_s);
    bar->setObjectName(u"Label2"_s);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);

    m_queryTree->setObjectName(u"TreeView1"_s);
    m_queryTree->setHeaderHidden(true);
    auto *treeMenu = new QMenu(m_queryTree);
    treeMenu->setObjectName(u"PopupMenu1"_s);
    for (const auto &[name, text] : {std::pair{u"N10", u"刷新查询列表"}, std::pair{u"N11", u"删除查询节点"}}) {
        QAction *action = treeMenu->addAction(QString::fromUtf16(text));
        action->setObjectName(QString::fromUtf16(name));
        action->setEnabled(false);
    }
    m_queryTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Item views report the request position in viewport coordinates, so the position is mapped
    // from the viewport to get the screen point.
    connect(m_queryTree, &QWidget::customContextMenuRequested, this,
            [this, treeMenu](const QPoint &at) { treeMenu->popup(m_queryTree->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addLayout(buttons);
    layout->addWidget(m_tables, 1);
    layout->addWidget(bar);
    layout->addWidget(m_queryTree, 1);

    // A click announces even the table already selected (it leaves a query result); the arrow
    // keys announce each table they move to.
    m_tables->viewport()->installEventFilter(this);
    connect(m_tables, &QListWidget::itemClicked, this, [this] {
        // The row change this click caused was suppressed while the flag was set, so this is the
        // single announcement for the click.
        m_clicking = false;
        announceSelected();
    });
    connect(m_tables, &QListWidget::currentRowChanged, this, [this] {
        if (!m_clicking)
            announceSelected();
    });
}

void TablePanel::setTables(const QStringList &tables)
{
    const QSignalBlocker quiet(m_tables);
    m_tables->clear();
    m_tables->addItems(tables);
    // Signals are blocked, so selecting row 0 emits nothing. An empty list is left without a
    // current row.
    if (m_tables->count() > 0)
        m_tables->setCurrentRow(0);
}

void TablePanel::showTable(const QString &table)
{
    const QSignalBlocker quiet(m_tables);
    const auto found = m_tables->findItems(table, Qt::MatchExactly);
    // A name that is not in the list leaves the current selection as it was.
    if (!found.isEmpty())
        m_tables->setCurrentItem(found.constFirst());
}

bool TablePanel::tableSelected() const
{
    const QListWidgetItem *item = m_tables->currentItem();
    // A current item can exist without being selected, and then no table counts as chosen.
    return item && item->isSelected();
}

bool TablePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tables->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_clicking = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, [this] { m_clicking = false; }, Qt::QueuedConnection);
    }
    // Events are never consumed, so the list still handles every press and release itself.
    return QWidget::eventFilter(watched, event);
}

void TablePanel::announceSelected()
{
    if (tableSelected())
        emit tableChosen(m_tables->currentItem()->text());
}

} // namespace jianjie::app::ui
