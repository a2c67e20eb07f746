#include "Tmain.h"

#include "BusyCursor.h"
#include "DatasetModel.h"
#include "MenuRights.h"
#include "ProgramDir.h"
#include "RecordTables.h"
#include "StatusPanelBar.h"
#include "StatusPanels.h"
#include "TDataModule1.h"
#include "Tgyw.h"
#include "Tkhdlw.h"
#include "UnsavedRecords.h"
#include "WindowTitle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

struct MenuEntry {
    const char16_t *name;
    const char16_t *caption;
    QKeySequence shortcut = {};
    bool checkable = false;
};

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

// The commands behind these items come with the windows that carry them out; until then an
// item is there, named and greyed.
QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption, std::initializer_list<MenuEntry> entries)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    for (const MenuEntry &entry : entries) {
        QAction *action = menu->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QString::fromUtf16(entry.name));
        action->setShortcut(entry.shortcut);
        action->setCheckable(entry.checkable);
        action->setEnabled(false);
    }
    return menu;
}

// Three lines of text, flush left, centred or flush right.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    QPixmap picture(30, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    const int lengths[] = {24, 14, 20, 12};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        const int left = alignment == Qt::AlignLeft ? 3 : alignment == Qt::AlignRight ? 27 - length : 15 - length / 2;
        painter.drawLine(left, 3 + 4 * i, left + length, 3 + 4 * i);
    }
    return picture;
}

QPushButton *panelButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setEnabled(false);
    // Two of them share the narrow left panel.
    button->setMinimumWidth(56);
    return button;
}

} // namespace

Tmain::Tmain(data::TDataModule1 &module, QWidget *parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(u"Tmain"_s);
    setWindowTitle(WindowTitle::atStart());
    setFont(songFont(12));
    resize(1253, 855);

    auto &session = m_module.session();
    session.QueryMode = false;
    session.DataChanged = false;
    session.ProgramDir = settings::ProgramDir::root() + u'/';
    session.CurrentTable.clear();
    session.PageSize = 3000;
    session.TitlePrefix = u"笺捷1.1 "_s;

    buildMenus();
    buildToolBar();

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(u"Splitter1"_s);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(buildLeftPanel());
    Splitter1->addWidget(buildRecordView());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    StatusBar1 = new StatusPanelBar;
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setPanelText(0, u"提示"_s);
    StatusBar1->setPanelText(1, u"欢迎使用笺捷！"_s);
    StatusBar1->setPanelText(2, u"记录"_s);
    StatusBar1->setPanelText(4, u"时间"_s);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
    setCentralWidget(central);
}

void Tmain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    addMenu(bar, u"ImportMenu"_s, u"导入数据[&D]"_s,
            {{u"ACCESS1", u"导入集铺订单数据"}, {u"Excel2", u"导出数据到Excel文件(*.xls)"}, {u"N34", u"表文件管理"},
             {u"saveAllData", u"保存所有数据"}});
    addMenu(bar, u"EditMenu"_s, u"编辑[&E]"_s,
            {{u"N68", u"输入客户数据", QKeySequence(Qt::CTRL | Qt::Key_I)},
             {u"deleteCurrentRecord", u"删除当前记录数据", QKeySequence(Qt::CTRL | Qt::Key_Y)},
             {u"deleteSelectedRecords", u"删除选中的多条记录"}, {u"deleteAllData", u"删除所有数据"},
             {u"N46", u"修改一列字段内容"}});
    addMenu(bar, u"SearchMenu"_s, u"查询[&S]"_s,
            {{u"single_Field_Search", u"单个字段查询", QKeySequence(Qt::Key_F1)},
             {u"zonghe_Search", u"综合查询", QKeySequence(Qt::Key_F2)},
             {u"showAllData", u"显示所有数据", QKeySequence(Qt::Key_F4)},
             {u"Create_Search_list", u"生成字段数据查询列表"}, {u"N56", u"查询访问记录"}});
    addMenu(bar, u"PrintMenu"_s, u"打印[&P]"_s, {{u"N38", u"打印当前快递单"}, {u"N42", u"批量打印快递单"}});
    addMenu(bar, u"SettingsMenu"_s, u"设置[&A]"_s,
            {{u"fitColumnWidths", u"调整表格列宽"}, {u"resetColumns", u"初始化显示栏"},
             {u"N01", u"邮编自动补0", {}, true}, {u"N15", u"自动设置打印机", {}, true},
             {u"N20", u"设置打印自动折行"}, {u"setqx", u"设置数据查看权限"}, {u"N41", u"权限管理"},
             {u"N58", u"自动生成省市县市内容"}});
    addMenu(bar, u"StatisticsMenu"_s, u"统计[&T]"_s, {})->menuAction()->setVisible(false);
    QMenu *help = addMenu(bar, u"HelpMenu"_s, u"帮助[&H]"_s,
                          {{u"N33", u"导入集铺数据方法"}, {u"mailSupport", u"向技术支持发邮件"},
                           {u"visitSupportSite", u"访问技术支持网站"}});
    QAction *about = help->addAction(u"关于软件"_s, this, &Tmain::About1Click);
    about->setObjectName(u"About1"_s);
    QAction *exit = bar->addAction(u"退出[&X]"_s, this, &Tmain::Exit1Click);
    exit->setObjectName(u"Exit1"_s);

    findChild<QAction *>(u"zonghe_Search"_s)->setVisible(false);
}

void Tmain::buildToolBar()
{
    CoolBar1 = new QWidget;
    CoolBar1->setObjectName(u"CoolBar1"_s);
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(30, 20));
    ToolBar1->setMovable(false);
    auto *layout = new QHBoxLayout(CoolBar1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar1);
    layout->addStretch();

    const struct {
        const char16_t *name, *caption, *hint;
        QIcon icon;
        bool shown = true;
    } buttons[] = {
        {u"DinDan_windows", u"预览", u"预览标签", style()->standardIcon(QStyle::SP_FileDialogContentsView)},
        {u"SaveButton", u"保存", u"保存数据到服务器", style()->standardIcon(QStyle::SP_DialogSaveButton)},
        {u"refreshdata", u"刷新", u"从服务器刷新数据", style()->standardIcon(QStyle::SP_BrowserReload)},
        {u"left_qi", u"左齐", u"表格列数据左对齐", alignmentIcon(Qt::AlignLeft)},
        {u"center_qi", u"居中", u"表格列数据居中", alignmentIcon(Qt::AlignHCenter)},
        {u"right_qi", u"右齐", u"表格列数据右对齐", alignmentIcon(Qt::AlignRight)},
        {u"DESC_data", u"降序", u"", style()->standardIcon(QStyle::SP_ArrowDown), false},
        {u"ASEC_data", u"升序", u"", style()->standardIcon(QStyle::SP_ArrowUp), false},
    };
    for (const auto &button : buttons) {
        QAction *action = ToolBar1->addAction(button.icon, QString::fromUtf16(button.caption));
        const QString name = QString::fromUtf16(button.name);
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf16(button.hint));
        action->setEnabled(false);
        QWidget *widget = ToolBar1->widgetForAction(action);
        widget->setObjectName(name);
        widget->setFixedSize(37, 39);
        action->setVisible(button.shown);
    }
    CoolBar1->hide();
}

QWidget *Tmain::buildLeftPanel()
{
    left_Panel = new QWidget;
    left_Panel->setObjectName(u"left_Panel"_s);

    auto *caption = new QLabel(u"数据库所有表文件"_s);
    caption->setObjectName(u"Label1"_s);
    caption->setAlignment(Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(panelButton(u"BitBtn7"_s, u"新建表"_s, left_Panel));
    buttons->addWidget(panelButton(u"BitBtn8"_s, u"删除表"_s, left_Panel));

    lbTables = new QListWidget;
    lbTables->setObjectName(u"lbTables"_s);

    auto *bar = new QLabel(u"数据检索列表"_s);
    bar->setObjectName(u"Label2"_s);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);

    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    PopupMenu1 = new QMenu(TreeView1);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    for (const auto &[name, caption] : {std::pair{u"N10", u"刷新查询列表"}, std::pair{u"N11", u"删除查询节点"}}) {
        QAction *action = PopupMenu1->addAction(QString::fromUtf16(caption));
        action->setObjectName(QString::fromUtf16(name));
        action->setEnabled(false);
    }
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(left_Panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addLayout(buttons);
    layout->addWidget(lbTables, 1);
    layout->addWidget(bar);
    layout->addWidget(TreeView1, 1);
    return left_Panel;
}

QWidget *Tmain::buildRecordView()
{
    khzl_Panel = new QWidget;
    khzl_Panel->setObjectName(u"khzl_Panel"_s);

    auto *Panel11 = new QWidget;
    Panel11->setObjectName(u"Panel11"_s);
    auto *row = new QHBoxLayout(Panel11);
    row->setContentsMargins(4, 2, 4, 2);
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"BitBtn10", u"添加"}, {u"BitBtn11", u"删除"}, {u"BitBtn13", u"编辑"}, {u"BitBtn12", u"保存"}, {u"BitBtn14", u"打印"}};
    for (const auto &[name, caption] : buttons)
        row->addWidget(panelButton(QString::fromUtf16(name), QString::fromUtf16(caption), Panel11));
    row->addStretch();

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(u"PageControl1"_s);

    auto *records = new QWidget;
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setFont(songFont(14));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    m_gridModel = new data::DatasetModel(m_module.khzl, this);
    DBGrid1->setModel(m_gridModel);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(u"ScrollBox1"_s);
    ScrollBox1->hide();
    auto *recordsLayout = new QVBoxLayout(records);
    recordsLayout->setContentsMargins(0, 0, 0, 0);
    recordsLayout->addWidget(DBGrid1);
    recordsLayout->addWidget(ScrollBox1);

    const QString captions[] = {u"订单数据"_s, u"快递单设置"_s, u"发件人数据"_s, u"行业代码"_s, u"邮编编码"_s};
    for (int page = 0; page < 5; ++page) {
        QWidget *sheet = page == 0 ? records : new QWidget;
        sheet->setObjectName(u"TabSheet%1"_s.arg(page + 1));
        PageControl1->addTab(sheet, captions[page]);
    }

    auto *layout = new QVBoxLayout(khzl_Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel11);
    layout->addWidget(PageControl1, 1);
    khzl_Panel->hide();
    return khzl_Panel;
}

void Tmain::showLogin()
{
    Tkhdlw login(m_module, this);
    login.exec();
    m_loginFailed = login.loginFailed();
}

void Tmain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tmain::FormActivate()
{
    // Message windows hand the activation back when they close; that is no new start.
    if (m_started)
        return;
    m_started = true;
    if (m_loginFailed) {
        showMinimized();
        close();
        return;
    }
    runStartup();
}

void Tmain::runStartup()
{
    platform::BusyCursor busy;
    auto &session = m_module.session();
    m_module.Get_Date_Time();
    session.InputWindowOpen = false;
    StatusBar1->fitPanels();
    get_Data_Tables();
    left_Panel->hide();
    openfwjl();
    m_module.Get_Date_Time();
    setWindowTitle(WindowTitle::normal(session));
    applyMenuRights();
    kh_windowsClick();
}

void Tmain::get_Data_Tables()
{
    lbTables->clear();
    const auto names = RecordTables::names(m_module);
    if (!names)
        m_module.ShowMessage_jd(u"无表数据文件可操作！"_s);
    lbTables->addItems(names.value_or(QStringList()));
    auto &session = m_module.session();
    session.CurrentTable.clear();
    if (lbTables->count() == 0)
        return;
    lbTables->setCurrentRow(0);
    session.CurrentTable = lbTables->item(0)->text();
}

void Tmain::openfwjl()
{
    try {
        m_module.openQuery(*m_module.fwjl, {u"Select top 0 * from 访问记录"_s});
    } catch (const std::exception &) {
        // Appending an access record opens the dataset again when it is first needed.
    }
}

void Tmain::applyMenuRights()
{
    const auto shown = MenuRights::visibility([this](const QString &right) { return m_module.right(right); });
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        findChild<QAction *>(it.key())->setVisible(it.value());
}

void Tmain::kh_windowsClick()
{
    auto &session = m_module.session();
    if (session.WindowNo == 1)
        return;
    left_Panel->show();
    session.WindowNo = 1;
    khzl_Panel->hide();
    CoolBar1->show();
    khzl_Panel->show();
    Splitter1->setSizes({157, Splitter1->width() - 157});
    if (!m_module.khzl->isOpen())
        Open_Khzl_Data();
}

void Tmain::Open_Khzl_Data()
{
    const QString table = m_module.session().CurrentTable;
    if (table.isEmpty())
        return;
    StatusBar1->setPanelText(StatusPanels::message, u"正在打开表文件... "_s + table + u" ... 请稍候..."_s);
    StatusBar1->repaint();
    try {
        platform::BusyCursor busy;
        m_module.openQuery(*m_module.khzl, RecordTables::firstPageLines(table, m_module.session().PageSize));
        StatusBar1->setPanelText(StatusPanels::message, u"打开表文件... "_s + table + u" 完成!"_s);
    } catch (const std::exception &) {
        m_module.ShowMessage_jd(u"数据打开失败!"_s);
        StatusBar1->setPanelText(StatusPanels::message, u"打开表文件... "_s + table + u" 失败!"_s);
    }
}

void Tmain::closeEvent(QCloseEvent *event)
{
    if (!UnsavedRecords::settleBeforeExit(m_module)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Tmain::Exit1Click() { close(); }

void Tmain::About1Click()
{
    Tgyw about(this);
    about.exec();
}

} // namespace jianjie::app::ui
