#include "AccessRecordWindow.h"

#include "AccessRecordDelegate.h"
#include "BusyCursor.h"
#include "CurrentRowLink.h"
#include "DBNavigator.h"
#include "DatasetModel.h"
#include "DataModule.h"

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

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

template<typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

AccessRecordWindow::AccessRecordWindow(data::DataModule &module, QWidget *parent)
    : CentredDialog(parent)
    , m_module(module)
    , m_query(module)
{
    buildControls();
}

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

    auto *model = new data::DatasetModel(m_module.fwjl, this);
    auto *pages = named(new QTabWidget, u"PageControl1"_s);
    panelList = named(new QListView, u"DBCtrlGrid1"_s);
    panelList->setModel(model);
    panelList->setItemDelegate(new AccessRecordDelegate(panelList));
    panelList->setUniformItemSizes(true);
    panelList->setResizeMode(QListView::Adjust);
    panelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pages->addTab(panelList, u"单独显示"_s);
    recordGrid = named(new QTableView, u"DBGrid1"_s);
    recordGrid->setModel(model);
    recordGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    recordGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    recordGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    recordGrid->verticalHeader()->setDefaultSectionSize(20);
    pages->addTab(recordGrid, u"列表显示"_s);
    connect(new CurrentRowLink(panelList, m_module.fwjl), &CurrentRowLink::moved, this, &AccessRecordWindow::panelClicked);
    connect(new CurrentRowLink(recordGrid, m_module.fwjl), &CurrentRowLink::moved, this, &AccessRecordWindow::panelClicked);

    auto *split = new QSplitter;
    split->addWidget(userTree);
    split->addWidget(pages);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 690});

    auto *status = named(new QStatusBar, u"StatusBar1"_s);
    status->setSizeGripEnabled(false);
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

void AccessRecordWindow::showEvent(QShowEvent *event)
{
    CentredDialog::showEvent(event);
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        firstActivation();
    }
}

void AccessRecordWindow::firstActivation()
{
    const platform::BusyCursor busy;
    guarded([this] {
        fillUserTree();
        openAllRecords();
    });
}

void AccessRecordWindow::fillUserTree()
{
    userTree->clear();
    for (const QString &user : m_query.users())
        userTree->addTopLevelItem(new QTreeWidgetItem(QStringList{user}));
}

void AccessRecordWindow::openAllRecords()
{
    m_query.openAll();
    columnBox->clear();
    columnBox->addItems(m_query.columns());
    columnBox->setCurrentIndex(columnBox->count() > 0 ? 0 : -1);
    searchEdit->clear();
}

void AccessRecordWindow::showPosition() { m_panels.at(3)->setText(m_query.position()); }

void AccessRecordWindow::userClicked()
{
    const QTreeWidgetItem *node = userTree->currentItem();
    if (!node || node->parent())
        return;
    const platform::BusyCursor busy;
    guarded([&] { m_query.openUser(node->text(0)); });
}

void AccessRecordWindow::searchEntered()
{
    const platform::BusyCursor busy;
    guarded([this] { m_query.search(columnBox->currentText(), searchEdit->text()); });
}

void AccessRecordWindow::navigatorClicked() { showPosition(); }

void AccessRecordWindow::panelClicked() { showPosition(); }

void AccessRecordWindow::leave() { close(); }

} // namespace jianjie::search::ui
