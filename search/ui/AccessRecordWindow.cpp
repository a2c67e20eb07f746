/*
 * A dialog for browsing access records in the module's fwjl dataset. One DatasetModel feeds two
 * tabs: a panel list drawn by AccessRecordDelegate and a table seen through CaptionedColumns. A
 * user tree and a column/value search bar narrow the records. Loading waits for the first
 * non-spontaneous show and then goes through m_query. m_query also reopens the records when a user
 * is clicked or Enter is pressed. Every loading step runs through guarded, which turns an
 * exception into a message and refreshes the position panel. The SQL box and the Copy action
 * follow the dataset's current row.
 */
#include "AccessRecordWindow.h"

#include "AccessRecordDelegate.h"
#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBNavigator.h"
#include "DatasetModel.h"
#include "DataModule.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::search::ui {

using entry::ui::CurrentRowLink;
using entry::ui::DBNavigator;

namespace {

// The size is set in pixels, not points.
QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression.
template<typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The table's column name for the SQL text, shared by the header caption and currentSql.
const QString sqlColumn = u"sql语句"_s;

// The list's headers in the words of the window; the dataset keeps the table's column names,
// which the searches need. A cell cut off at the column's edge shows whole as its tip.
class CaptionedColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only horizontal display headers are renamed, matching case-insensitively: ID shows as 记录号
    // and sql语句 as SQL语句. Every other header passes through.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant name = QIdentityProxyModel::headerData(section, orientation, role);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return name;
        const QString column = name.toString();
        if (column.compare(u"ID", Qt::CaseInsensitive) == 0)
            return u"记录号"_s;
        if (column.compare(sqlColumn, Qt::CaseInsensitive) == 0)
            return u"SQL语句"_s;
        return name;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The tip role is answered with the display text, so every cell, whether cut off or not,
        // has its full text as its tip.
        return QIdentityProxyModel::data(index, role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
};

} // namespace

// m_query is built on the same module. No data is loaded until the first show.
AccessRecordWindow::AccessRecordWindow(data::DataModule &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_query(module)
{
    buildControls();
}

// Any std::exception from the step becomes the "数据打开失败!" message. showPosition runs in both cases,
// so the position panel matches whatever the dataset holds afterwards.
template<typename Step>
void AccessRecordWindow::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        m_module.showMessage(u"数据打开失败!"_s);
    }
    showPosition();
}

void AccessRecordWindow::buildControls()
{
    setObjectName(u"Tsearchfwjlw"_s);
    setWindowTitle(u"查询访问记录"_s);
    setFont(songFont(12));
    resize(860, 600);

    auto *top = named(new QWidget(this), u"Panel1"_s);
    auto *bar = new QHBoxLayout(top);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(named(new QLabel(u"查"_s, top), u"Label1"_s));
    auto *navigator = named(new DBNavigator({DBNavigator::Button::First, DBNavigator::Button::Prior,
                                             DBNavigator::Button::Next, DBNavigator::Button::Last},
                                            top),
                            u"DBNavigator1"_s);
    // The navigator moves fwjl itself, so its click handler only refreshes the position text.
    navigator->setDataset(m_module.fwjl);
    connect(navigator, &DBNavigator::clicked, this, &AccessRecordWindow::navigatorClicked);
    connect(navigator, &DBNavigator::failed, this, [this] { m_module.showMessage(u"数据打开失败!"_s); });
    bar->addWidget(navigator);
    columnBox = named(new QComboBox(top), u"ComboBox1"_s);
    columnBox->setMinimumWidth(120);
    bar->addWidget(columnBox);
    searchEdit = named(new QLineEdit(top), u"Edit1"_s);
    connect(searchEdit, &QLineEdit::returnPressed, this, &AccessRecordWindow::searchEntered);
    bar->addWidget(searchEdit, 1);
    auto *back = named(new QPushButton(u"返回"_s, top), u"BitBtn1"_s);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &AccessRecordWindow::leave);
    bar->addWidget(back);

    userTree = named(new QTreeWidget, u"TreeView1"_s);
    userTree->setHeaderLabel(u"账号列表"_s);
    userTree->setRootIsDecorated(false);
    connect(userTree, &QTreeWidget::itemClicked, this, &AccessRecordWindow::userClicked);

    // Both views share this one model, so they show the same rows. The grid sees it through the
    // caption proxy.
    auto *model = new data::DatasetModel(m_module.fwjl, this);
    auto *pages = named(new QTabWidget, u"PageControl1"_s);
    panelList = named(new QListView, u"DBCtrlGrid1"_s);
    panelList->setModel(model);
    // The list is the delegate's parent, which is how sizeHint finds the viewport width.
    panelList->setItemDelegate(new AccessRecordDelegate(panelList));
    panelList->setUniformItemSizes(true);
    panelList->setResizeMode(QListView::Adjust);
    panelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages->addTab(panelList, u"单独显示"_s);
    recordGrid = named(new QTableView, u"DBGrid1"_s);
    auto *captioned = new CaptionedColumns(this);
    captioned->setSourceModel(model);
    recordGrid->setModel(captioned);
    recordGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    recordGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    recordGrid->verticalHeader()->setDefaultSectionSize(20);
    pages->addTab(recordGrid, u"列表显示"_s);
    // A moved row in either view only refreshes the position panel here. The SQL box follows
    // through the dataset's own signals.
    connect(new CurrentRowLink(panelList, m_module.fwjl), &CurrentRowLink::moved, this, &AccessRecordWindow::panelClicked);
    connect(new CurrentRowLink(recordGrid, m_module.fwjl), &CurrentRowLink::moved, this, &AccessRecordWindow::panelClicked);

    // The panels and the list cut long statements short; here the current row's reads whole.
    auto *sqlBox = named(new QGroupBox(u"SQL语句"_s), u"GroupBox1"_s);
    sqlEdit = named(new QPlainTextEdit, u"DBMemo1"_s);
    sqlEdit->setReadOnly(true);
    sqlEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *sqlLayout = new QVBoxLayout(sqlBox);
    sqlLayout->setContentsMargins(4, 4, 4, 4);
    sqlLayout->addWidget(sqlEdit);
    // Listening to reset as well as current-row changes lets a reopened dataset refresh or clear
    // the box.
    connect(m_module.fwjl, &data::ClientDataset::currentRowChanged, this, &AccessRecordWindow::showSql);
    connect(m_module.fwjl, &data::ClientDataset::reset, this, &AccessRecordWindow::showSql);

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(panelList), static_cast<QAbstractItemView *>(recordGrid)}) {
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) { rowChosenByKey(current.row()); });
        auto *copy = named(new QAction(u"复制SQL语句"_s, view), u"CopySql"_s);
        copy->setShortcut(QKeySequence::Copy);
        // With WidgetShortcut, Ctrl+C copies the statement only when that view has focus, so
        // copying selected text in sqlEdit is unaffected.
        copy->setShortcutContext(Qt::WidgetShortcut);
        connect(copy, &QAction::triggered, this, &AccessRecordWindow::copySql);
        view->addAction(copy);
        // Right-clicking a view shows its Copy action as the context menu.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    auto *rows = new QSplitter(Qt::Vertical);
    rows->addWidget(pages);
    rows->addWidget(sqlBox);
    rows->setStretchFactor(0, 1);
    rows->setChildrenCollapsible(false);
    // The stretch factor gives extra height to the pages, not to the SQL box.
    rows->setSizes({440, 120});

    auto *split = new QSplitter;
    split->addWidget(userTree);
    split->addWidget(rows);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 690});

    auto *status = named(new QStatusBar, u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
    // Panels 1 to 4 are stored in m_panels at indexes 0 to 3. Only panel 1 stretches.
    for (int panel = 1; panel <= 4; ++panel) {
        auto *text = named(new QLabel, u"StatusPanel%1"_s.arg(panel));
        text->setMinimumWidth(panel == 4 ? 120 : 90);
        status->addWidget(text, panel == 1 ? 1 : 0);
        m_panels << text;
    }
    // Index 2 is StatusPanel3, the caption beside the position text that showPosition writes into
    // index 3.
    m_panels.at(2)->setText(u"记录/总数"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(split, 1);
    layout->addWidget(status);
}

void AccessRecordWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // m_activated makes the load run once. Spontaneous shows, which come from the window system,
    // are ignored, so the load follows the program's first show.
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        firstActivation();
    }
}

void AccessRecordWindow::firstActivation()
{
    // The busy cursor lasts through guarded, including any error message.
    const platform::BusyCursor busy;
    guarded([this] {
        // Both steps share one guarded call, so if listing users throws, the records are not
        // opened.
        fillUserTree();
        openAllRecords();
    });
}

void AccessRecordWindow::fillUserTree()
{
    userTree->clear();
    // Users are added only as top-level items, which is all userClicked accepts.
    for (const QString &user : m_query.users())
        userTree->addTopLevelItem(new QTreeWidgetItem(QStringList{user}));
}

void AccessRecordWindow::openAllRecords()
{
    m_query.openAll();
    columnBox->clear();
    columnBox->addItems(m_query.columns());
    // The first column is chosen when there is one. Otherwise nothing is selected.
    columnBox->setCurrentIndex(columnBox->count() > 0 ? 0 : -1);
    searchEdit->clear();
}

void AccessRecordWindow::showPosition() { m_panels.at(3)->setText(m_query.position()); }

void AccessRecordWindow::userClicked()
{
    const QTreeWidgetItem *node = userTree->currentItem();
    // A click with no current item, or on a child item, does nothing.
    if (!node || node->parent())
        return;
    const platform::BusyCursor busy;
    // Capturing by reference is fine because guarded runs the step before returning.
    guarded([&] { m_query.openUser(node->text(0)); });
}

void AccessRecordWindow::searchEntered()
{
    const platform::BusyCursor busy;
    // The column box's current text is passed as the column name. It is empty when the box has no
    // columns.
    guarded([this] { m_query.search(columnBox->currentText(), searchEdit->text()); });
}

QString AccessRecordWindow::currentSql() const
{
    const data::ClientDataset &rows = *m_module.fwjl;
    // A closed dataset, a missing sql语句 column or no current row all give an empty string. The SQL
    // box then clears and Copy does nothing.
    const int column = rows.isOpen() ? rows.fieldIndex(sqlColumn) : -1;
    if (column < 0 || rows.currentRow() < 0)
        return {};
    return rows.fieldValue(column).toString().replace(u"\r\n"_s, u"\n"_s);
}

void AccessRecordWindow::showSql() { sqlEdit->setPlainText(currentSql()); }

void AccessRecordWindow::copySql()
{
    const QString sql = currentSql();
    // An empty statement leaves the clipboard as it was.
    if (!sql.isEmpty())
        QGuiApplication::clipboard()->setText(sql);
}

void AccessRecordWindow::rowChosenByKey(int row)
{
    // The arrow keys move a view's current row without a click; the SQL box and Ctrl+C follow it.
    data::ClientDataset &rows = *m_module.fwjl;
    // Rows outside the dataset and the row already current are ignored. For example, with 5
    // records, row 5 or the current row 2 causes no move.
    if (!rows.isOpen() || row < 0 || row >= rows.recordCount() || row == rows.currentRow())
        return;
    // Moves go through guarded, so a failed move shows the message and the position still
    // refreshes.
    guarded([&] { rows.moveTo(row); });
}

void AccessRecordWindow::navigatorClicked() { showPosition(); }

void AccessRecordWindow::panelClicked() { showPosition(); }

void AccessRecordWindow::leave() { close(); }

} // namespace jianjie::search::ui
