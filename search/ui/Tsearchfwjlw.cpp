/*
 * Builds the window that reads access records from the dataset m_module.fwjl and shows them as
 * per-row panels or as a table; both views share one DatasetModel. Loading waits for the first
 * show made by the program. It lists the users in the tree and then opens every record. Clicking a
 * user, pressing Enter in the search text, moving with the navigator or moving a view's current
 * row all go through m_query or the dataset. Each of them ends by writing the record position into
 * the fourth status panel.
 */
#include "Tsearchfwjlw.h"

#include "AccessRecordDelegate.h"
#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBNavigator.h"
#include "DatasetModel.h"
#include "TDataModule1.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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

using admin::ui::CurrentRowLink;
using admin::ui::DBNavigator;

namespace {

// Sized in pixels rather than points, so the window's text keeps the same pixel height on any
// screen resolution.
QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// Returns the same pointer it was given, so a widget can be created, named and stored in one
// expression.
template<typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

Tsearchfwjlw::Tsearchfwjlw(data::TDataModule1 &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_query(module)
{
    buildControls();
}

// Every query step runs here, so a std::exception becomes the single "数据打开失败!" message instead of
// escaping the slot. showPosition runs after success and after failure alike, so the panel always
// shows the position the query now holds.
template<typename Step>
void Tsearchfwjlw::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        m_module.ShowMessage_jd(u"数据打开失败!"_s);
    }
    showPosition();
}

void Tsearchfwjlw::buildControls()
{
    setObjectName(u"Tsearchfwjlw"_s);
    setWindowTitle(u"查询访问记录"_s);
    setFont(songFont(12));
    resize(860, 600);

    // The top bar holds the navigator, the column chooser, the search text and the close button.
    auto *top = named(new QWidget(this), u"Panel1"_s);
    auto *bar = new QHBoxLayout(top);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addWidget(named(new QLabel(u"查"_s, top), u"Label1"_s));
    auto *navigator = named(new DBNavigator({DBNavigator::Button::First, DBNavigator::Button::Prior,
                                             DBNavigator::Button::Next, DBNavigator::Button::Last},
                                            top),
                            u"DBNavigator1"_s);
    navigator->setDataset(m_module.fwjl);
    connect(navigator, &DBNavigator::clicked, this, &Tsearchfwjlw::DBNavigator1Click);
    // A failed navigator move reports the same message that guarded uses for query steps.
    connect(navigator, &DBNavigator::failed, this, [this] { m_module.ShowMessage_jd(u"数据打开失败!"_s); });
    bar->addWidget(navigator);
    ComboBox1 = named(new QComboBox(top), u"ComboBox1"_s);
    ComboBox1->setMinimumWidth(120);
    bar->addWidget(ComboBox1);
    Edit1 = named(new QLineEdit(top), u"Edit1"_s);
    connect(Edit1, &QLineEdit::returnPressed, this, &Tsearchfwjlw::Edit1KeyDown);
    bar->addWidget(Edit1, 1);
    auto *back = named(new QPushButton(u"返回"_s, top), u"BitBtn1"_s);
    // Without this, Enter in Edit1 could also press 返回 as the dialog's default button and close
    // the window after searching.
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &Tsearchfwjlw::BitBtn1Click);
    bar->addWidget(back);

    TreeView1 = named(new QTreeWidget, u"TreeView1"_s);
    TreeView1->setHeaderLabel(u"账号列表"_s);
    // The tree is flat: one top-level item per user and no children.
    TreeView1->setRootIsDecorated(false);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &Tsearchfwjlw::TreeView1Click);

    // One model serves both tabs, so the panel view and the table always show the same rows of
    // fwjl.
    auto *model = new data::DatasetModel(m_module.fwjl, this);
    auto *pages = named(new QTabWidget, u"PageControl1"_s);
    DBCtrlGrid1 = named(new QListView, u"DBCtrlGrid1"_s);
    DBCtrlGrid1->setModel(model);
    DBCtrlGrid1->setItemDelegate(new AccessRecordDelegate(DBCtrlGrid1));
    DBCtrlGrid1->setUniformItemSizes(true);
    DBCtrlGrid1->setResizeMode(QListView::Adjust);
    DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages->addTab(DBCtrlGrid1, u"单独显示"_s);
    DBGrid1 = named(new QTableView, u"DBGrid1"_s);
    DBGrid1->setModel(model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    pages->addTab(DBGrid1, u"列表显示"_s);
    // Each link makes its view's current row follow the dataset; either view moving updates the
    // position panel.
    connect(new CurrentRowLink(DBCtrlGrid1, m_module.fwjl), &CurrentRowLink::moved, this, &Tsearchfwjlw::DBCtrlGrid1Click);
    connect(new CurrentRowLink(DBGrid1, m_module.fwjl), &CurrentRowLink::moved, this, &Tsearchfwjlw::DBCtrlGrid1Click);

    auto *split = new QSplitter;
    split->addWidget(TreeView1);
    split->addWidget(pages);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 690});

    auto *status = named(new QStatusBar, u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
    // Four labels: the first stretches, the third holds the fixed caption and the fourth (wider,
    // 120) shows the position.
    for (int panel = 1; panel <= 4; ++panel) {
        auto *text = named(new QLabel, u"StatusPanel%1"_s.arg(panel));
        text->setMinimumWidth(panel == 4 ? 120 : 90);
        status->addWidget(text, panel == 1 ? 1 : 0);
        m_panels << text;
    }
    m_panels.at(2)->setText(u"记录/总数"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(split, 1);
    layout->addWidget(status);
}

void Tsearchfwjlw::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    // Runs FormActivate once, on the first show the program asks for; shows coming from the window
    // system, such as a restore from minimised, are skipped.
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        FormActivate();
    }
}

void Tsearchfwjlw::FormActivate()
{
    const platform::BusyCursor busy;
    // Both steps share one guarded call, so when CreateList throws, openfwjl is skipped and only
    // one message appears.
    guarded([this] {
        CreateList();
        openfwjl();
    });
}

void Tsearchfwjlw::CreateList()
{
    // Clearing first keeps repeated calls from adding each user twice.
    TreeView1->clear();
    for (const QString &user : m_query.users())
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{user}));
}

void Tsearchfwjlw::openfwjl()
{
    m_query.openAll();
    ComboBox1->clear();
    ComboBox1->addItems(m_query.columns());
    // Selects the first column, or nothing when the query has no columns.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // The search text is cleared so it no longer matches the rows now shown.
    Edit1->clear();
}

// m_panels index 3 is the fourth label, beside the caption "记录/总数".
void Tsearchfwjlw::showPosition() { m_panels.at(3)->setText(m_query.position()); }

void Tsearchfwjlw::TreeView1Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    // Nothing is current, or the item is not a user row: nothing to open.
    if (!node || node->parent())
        return;
    const platform::BusyCursor busy;
    // The lambda captures node by reference; guarded runs it at once, so node is still valid.
    guarded([&] { m_query.openUser(node->text(0)); });
}

void Tsearchfwjlw::Edit1KeyDown()
{
    const platform::BusyCursor busy;
    // Sends the chosen column and the text exactly as typed; an empty text is passed on too.
    guarded([this] { m_query.search(ComboBox1->currentText(), Edit1->text()); });
}

void Tsearchfwjlw::DBNavigator1Click() { showPosition(); }

void Tsearchfwjlw::DBCtrlGrid1Click() { showPosition(); }

void Tsearchfwjlw::BitBtn1Click() { close(); }

} // namespace jianjie::search::ui
