/*
 * Builds the main window and routes its commands to the record page, single-field search, template
 * designer and waybill printing objects created in the constructor. Every menu and toolbar action
 * starts greyed; connectCommands enables only those it attaches a slot to, finding each by object
 * name. These objects share state through the data module's session (WindowNo, CurrentTable,
 * QueryMode and others), which the constructor resets. The expected order is: construct,
 * showLogin, then the first activation, which either closes a window without a successful login or
 * runs runStartup to load tables, senders, templates and menu rights and show the record view.
 */
#include "Tmain.h"

#include "BusyCursor.h"
#include "DesignerPage.h"
#include "MenuRights.h"
#include "ProgramDir.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "SingleFieldSearch.h"
#include "StatusPanelBar.h"
#include "StatusPanels.h"
#include "TDataModule1.h"
#include "TableCatalogue.h"
#include "Tgyw.h"
#include "Tkhdlw.h"
#include "Tqxglw.h"
#include "Tsearchfwjlw.h"
#include "Tzhehangw.h"
#include "Tsearch_one_Fieldw.h"
#include "UnsavedRecords.h"
#include "WaybillPrinting.h"
#include "WindowTitle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

// One menu item for addMenu. The name becomes the action's object name, which command(),
// showTemplateChecks and applyMenuRights later look up. Without a shortcut or checkable flag the
// item is a plain, uncheckable entry.
struct MenuEntry {
    const char16_t *name;
    const char16_t *caption;
    QKeySequence shortcut = {};
    bool checkable = false;
};

// The size is set in pixels, not points.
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
    // Actions are later found by object name with findChild, so each entry name should appear only
    // once across all menus and the toolbar.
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
    // The picture matches the toolbar's 30×20 icon size. Each line is drawn at y = 3, 7, 11, 15.
    // Right-aligned, the 24-pixel line starts at 27 − 24 = 3 and ends at 27. Centred, the 14-pixel
    // line starts at 15 − 7 = 8 and ends at 22.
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

// Disabled because no slot is connected to these buttons here.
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

// Pages are created before the layout that holds them. The record page and designer get their
// parents when they are placed in the tab widget and scroll area.
Tmain::Tmain(data::TDataModule1 &module, QWidget *parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(u"Tmain"_s);
    setWindowTitle(WindowTitle::atStart());
    setFont(songFont(12));
    resize(1253, 855);

    // Resets the shared session before any page is built. ProgramDir is stored with a trailing
    // slash.
    auto &session = m_module.session();
    session.QueryMode = false;
    session.DataChanged = false;
    session.ProgramDir = settings::ProgramDir::root() + u'/';
    session.CurrentTable.clear();
    session.PageSize = 3000;
    session.TitlePrefix = u"笺捷1.1 "_s;

    // Creation order matters: the search needs the record page's browser and saver, and printing
    // needs both the designer and the record page.
    m_records = new records::ui::RecordPage(m_module);
    m_search = new search::SingleFieldSearch(m_module, m_records->browser(), m_records->saver(), this);
    m_designer = new templates::ui::DesignerPage(m_module);
    m_printing = new WaybillPrinting(m_module, *m_designer, *m_records, this);

    // Menus and the toolbar must exist before connectCommands, which looks up their actions by
    // name. CoolBar1 is created here and placed in the layout below.
    buildMenus();
    buildToolBar();

    // The left panel keeps its width (stretch 0) while the record view takes all extra width;
    // neither side can be collapsed to zero.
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

    // The toolbar strip, splitter and status bar are stacked with no margins; only the splitter
    // stretches vertically.
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
    setCentralWidget(central);

    // Runs last because it connects signals of lbTables, PageControl1, StatusBar1 and the pages
    // built above.
    connectCommands();
}

// An action is enabled only here, so any action never passed to command stays greyed. Calling it
// twice for the same name would run the slot twice per trigger.
void Tmain::command(const QString &name, void (Tmain::*slot)())
{
    QAction *action = findChild<QAction *>(name);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, slot);
}

void Tmain::connectCommands()
{
    command(u"saveAllData"_s, &Tmain::saveAllDataClick);
    command(u"deleteCurrentRecord"_s, &Tmain::deleteCurrentRecordClick);
    command(u"deleteSelectedRecords"_s, &Tmain::deleteSelectedRecordsClick);
    command(u"deleteAllData"_s, &Tmain::deleteAllDataClick);
    command(u"single_Field_Search"_s, &Tmain::single_Field_SearchClick);
    command(u"zonghe_Search"_s, &Tmain::zonghe_SearchClick);
    command(u"showAllData"_s, &Tmain::showAllDataClick);
    command(u"fitColumnWidths"_s, &Tmain::fitColumnWidthsClick);
    command(u"resetColumns"_s, &Tmain::resetColumnsClick);
    command(u"SaveButton"_s, &Tmain::SaveButtonClick);
    command(u"refreshdata"_s, &Tmain::refreshdataClick);
    command(u"left_qi"_s, &Tmain::left_qiClick);
    command(u"center_qi"_s, &Tmain::center_qiClick);
    command(u"right_qi"_s, &Tmain::right_qiClick);
    command(u"N38"_s, &Tmain::N38Click);
    command(u"N42"_s, &Tmain::N42Click);
    command(u"N41"_s, &Tmain::N41Click);
    command(u"N56"_s, &Tmain::N56Click);
    command(u"N20"_s, &Tmain::N20Click);
    command(u"DinDan_windows"_s, &Tmain::DinDan_windowsClick);
    command(u"N15"_s, &Tmain::N15Click);
    command(u"N01"_s, &Tmain::N01Click);
    // The check marks are recomputed just before the Settings menu opens, so they show the
    // template that is open at that moment.
    connect(findChild<QMenu *>(u"SettingsMenu"_s), &QMenu::aboutToShow, this, &Tmain::showTemplateChecks);
    // A hidden menu item takes no keys; F2 still opens the combined search.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &Tmain::zonghe_SearchClick);

    // The record page's top bar buttons are wired here. BitBtn12 shares the toolbar Save handler,
    // and BitBtn14 is enabled here and prints the current waybill.
    records::ui::RecordTopBar *bar = m_records->topBar();
    connect(bar->BitBtn10, &QPushButton::clicked, this, &Tmain::BitBtn10Click);
    connect(bar->BitBtn11, &QPushButton::clicked, this, &Tmain::BitBtn11Click);
    connect(bar->BitBtn13, &QPushButton::clicked, this, &Tmain::BitBtn13Click);
    connect(bar->BitBtn12, &QPushButton::clicked, this, &Tmain::SaveButtonClick);
    connect(bar->BitBtn32, &QToolButton::clicked, this, &Tmain::BitBtn32Click);
    connect(bar->BitBtn33, &QToolButton::clicked, this, &Tmain::BitBtn33Click);
    connect(bar->BitBtn34, &QToolButton::clicked, this, &Tmain::BitBtn34Click);
    connect(bar->BitBtn35, &QToolButton::clicked, this, &Tmain::BitBtn35Click);
    bar->BitBtn14->setEnabled(true);
    connect(bar->BitBtn14, &QPushButton::clicked, this, &Tmain::N38Click);
    connect(bar->Edit4, &QLineEdit::returnPressed, this, &Tmain::Edit4KeyDown);
    // An index of −1 (an empty combo box or no selection) is clamped to 0, the first operator.
    connect(bar->ComboBox3, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_search->searchOperator = search::SearchOperator(std::max(index, 0)); });

    // A click opens the table clicked, also the one already open (leaving a query result);
    // the arrow keys open each table they move to.
    lbTables->viewport()->installEventFilter(this);
    // The event filter sets m_clickingTables on mouse press. The row change caused by a click is
    // then skipped, and the table is opened once from itemClicked. Without the flag, clicking a
    // new row would open it twice, while clicking the current row would never reopen it.
    connect(lbTables, &QListWidget::itemClicked, this, [this] {
        m_clickingTables = false;
        lbTablesClick();
    });
    // Keyboard moves change the row without a mouse press, so the flag is false and each row
    // reached opens its table.
    connect(lbTables, &QListWidget::currentRowChanged, this, [this] {
        if (!m_clickingTables)
            lbTablesClick();
    });

    // Status messages from the record page and search go to the message panel, and the record
    // position goes to the position panel.
    connect(m_records, &records::ui::RecordPage::statusMessage, this, &Tmain::showStatus);
    connect(m_records, &records::ui::RecordPage::positionChanged, this,
            [this](const QString &text) { StatusBar1->setPanelText(StatusPanels::position, text); });
    connect(m_records, &records::ui::RecordPage::tableOpened, this, &Tmain::tableOpened);
    connect(m_search, &search::SingleFieldSearch::statusMessage, this, &Tmain::showStatus);
    connect(m_search, &search::SingleFieldSearch::titleChanged, this, &QWidget::setWindowTitle);

    connect(m_designer, &templates::ui::DesignerPage::positionText, this,
            [this](const QString &text) { StatusBar1->setPanelText(StatusPanels::message, text); });
    // Both change the open template first; the check marks follow it.
    connect(m_designer, &templates::ui::DesignerPage::autoPrinterChanged, this, &Tmain::showTemplateChecks);
    connect(m_printing, &WaybillPrinting::autoPrinterChanged, this, &Tmain::showTemplateChecks);
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tmain::PageControl1Change);
    // The designer shows the current record while it is in view.
    connect(m_records, &records::ui::RecordPage::positionChanged, this, [this] {
        if (PageControl1->currentIndex() == 1)
            m_designer->fillFromRecord();
    });
}

void Tmain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    // The letter after & in each caption is the Alt mnemonic. Entries with no handler in
    // connectCommands stay greyed.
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
    // The Statistics menu has no entries and its menu action is hidden.
    addMenu(bar, u"StatisticsMenu"_s, u"统计[&T]"_s, {})->menuAction()->setVisible(false);
    QMenu *help = addMenu(bar, u"HelpMenu"_s, u"帮助[&H]"_s,
                          {{u"N33", u"导入集铺数据方法"}, {u"mailSupport", u"向技术支持发邮件"},
                           {u"visitSupportSite", u"访问技术支持网站"}});
    // About and Exit are added with their slots directly rather than through addMenu, so they are
    // enabled from the start. Exit sits on the menu bar itself, not inside a menu.
    QAction *about = help->addAction(u"关于软件"_s, this, &Tmain::About1Click);
    about->setObjectName(u"About1"_s);
    QAction *exit = bar->addAction(u"退出[&X]"_s, this, &Tmain::Exit1Click);
    exit->setObjectName(u"Exit1"_s);

    // The combined search item is hidden; the separate F2 shortcut in connectCommands still
    // reaches it.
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

    // hint becomes the tooltip. Entries with shown set to false still get created, named and
    // sized, but are hidden.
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
        // The tool button gets the same object name as its action. findChild<QAction *> matches
        // only actions, so lookups do not collide.
        QWidget *widget = ToolBar1->widgetForAction(action);
        widget->setObjectName(name);
        widget->setFixedSize(37, 39);
        action->setVisible(button.shown);
    }
    // The whole strip stays hidden until kh_windowsClick shows it.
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
    // The context menu items stay disabled; no slots are attached to them.
    for (const auto &[name, caption] : {std::pair{u"N10", u"刷新查询列表"}, std::pair{u"N11", u"删除查询节点"}}) {
        QAction *action = PopupMenu1->addAction(QString::fromUtf16(caption));
        action->setObjectName(QString::fromUtf16(name));
        action->setEnabled(false);
    }
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // customContextMenuRequested reports a position in viewport coordinates, so it is mapped from
    // the viewport to global screen coordinates for popup.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(left_Panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addLayout(buttons);
    // The table list and the search tree split the remaining height equally.
    layout->addWidget(lbTables, 1);
    layout->addWidget(bar);
    layout->addWidget(TreeView1, 1);
    return left_Panel;
}

QWidget *Tmain::buildRecordView()
{
    khzl_Panel = new QWidget;
    khzl_Panel->setObjectName(u"khzl_Panel"_s);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(u"PageControl1"_s);

    const QString captions[] = {u"订单数据"_s, u"快递单设置"_s, u"发件人数据"_s, u"行业代码"_s, u"邮编编码"_s};
    for (int page = 0; page < 5; ++page) {
        // Tab order is fixed, and other methods depend on it: 0 is the record page itself, 1 holds
        // the designer, and 2–4 are empty placeholders. SaveButtonClick, recordsShown,
        // Search_One_Field and the BitBtn handlers test these indexes. Object names run TabSheet1
        // to TabSheet5.
        QWidget *sheet = page == 0 ? m_records : new QWidget;
        sheet->setObjectName(u"TabSheet%1"_s.arg(page + 1));
        if (page == 1) {
            // A small window scrolls the designer instead of squeezing the panels beside it.
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(m_designer);
            auto *layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(scroll);
        }
        PageControl1->addTab(sheet, captions[page]);
    }

    auto *layout = new QVBoxLayout(khzl_Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The record page's top bar sits above the tabs, so it stays visible whichever page is
    // current.
    layout->addWidget(m_records->topBar());
    layout->addWidget(PageControl1, 1);
    // Hidden until kh_windowsClick shows the record view.
    khzl_Panel->hide();
    return khzl_Panel;
}

void Tmain::showLogin()
{
    // Runs modally; the result is read only after the dialog closes. Closing the dialog without
    // logging in leaves loginFailed set, which FormActivate treats as failure.
    Tkhdlw login(m_module, this);
    login.exec();
    m_loginFailed = login.loginFailed();
}

bool Tmain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the table list's viewport is watched. The press sets the flag that suppresses the
    // row-change handler.
    if (watched == lbTables->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_clickingTables = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(this, [this] { m_clickingTables = false; }, Qt::QueuedConnection);
    }
    // Events are never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void Tmain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange is sent both on gaining and on losing activation; isActiveWindow keeps only
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tmain::FormActivate()
{
    // Message windows hand the activation back when they close; that is no new start.
    if (m_started)
        return;
    // Set before anything else, so activations caused by message windows during start-up cannot
    // run it again.
    m_started = true;
    if (m_loginFailed) {
        // Closing still passes through closeEvent and its unsaved-records check.
        showMinimized();
        close();
        return;
    }
    runStartup();
}

void Tmain::runStartup()
{
    // The busy cursor is held for the whole sequence and released when the function returns.
    platform::BusyCursor busy;
    auto &session = m_module.session();
    // Order matters here. The table list is filled before anything opens a table. The default
    // template is opened before showTemplateChecks reads it. Menu rights are applied after login
    // has loaded the user's rights. kh_windowsClick shows the left panel again unless
    // session.WindowNo is already 1.
    m_module.Get_Date_Time();
    session.InputWindowOpen = false;
    StatusBar1->fitPanels();
    get_Data_Tables();
    openSenders();
    left_Panel->hide();
    m_designer->Load_TreeView_List();
    m_designer->Open_MoRen_Xinfeng_Name();
    showTemplateChecks();
    openfwjl();
    m_module.Get_Date_Time();
    setWindowTitle(WindowTitle::normal(session));
    applyMenuRights();
    kh_windowsClick();
    m_records->Createkhzl_Edit_Label();
}

void Tmain::get_Data_Tables()
{
    // Blocking signals keeps the selection of row 0 from emitting currentRowChanged and opening
    // that table. The blocker is released at the end of the function. With an empty table list, no
    // row is selected.
    const QSignalBlocker quiet(lbTables);
    lbTables->clear();
    lbTables->addItems(records::TableCatalogue::get_Data_Tables(m_module));
    if (lbTables->count() > 0)
        lbTables->setCurrentRow(0);
}

void Tmain::showCurrentTable()
{
    const QSignalBlocker quiet(lbTables);
    // Signals are blocked so that syncing the selection to CurrentTable does not call
    // lbTablesClick again. When no item matches exactly, the selection is left as it was.
    const auto found = lbTables->findItems(m_module.session().CurrentTable, Qt::MatchExactly);
    if (!found.isEmpty())
        lbTables->setCurrentItem(found.constFirst());
}

void Tmain::openfwjl()
{
    try {
        // "top 0" fetches the columns of the access-record table without any rows.
        m_module.openQuery(*m_module.fwjl, {u"Select top 0 * from 访问记录"_s});
    } catch (const std::exception &) {
        // Appending an access record opens the dataset again when it is first needed.
    }
}

void Tmain::openSenders()
{
    try {
        m_module.openQuery(*m_module.me, {u"Select * from 用户基本资料"_s});
    } catch (const std::exception &) {
        // The server's message was shown; waybills then print without a sender.
    }
}

void Tmain::showTemplateChecks()
{
    const templates::TemplateDocument &document = m_designer->document();
    // With no template open, both marks are cleared.
    findChild<QAction *>(u"N15"_s)->setChecked(document.isOpen() && document.record().autoPrinter());
    findChild<QAction *>(u"N01"_s)->setChecked(document.isOpen() && document.record().postBuLing());
}

void Tmain::applyMenuRights()
{
    // The map's keys are action object names; each value says whether the current user's rights
    // show that action.
    const auto shown = MenuRights::visibility([this](const QString &right) { return m_module.right(right); });
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        findChild<QAction *>(it.key())->setVisible(it.value());
}

void Tmain::kh_windowsClick()
{
    auto &session = m_module.session();
    // Returns early when the record view is already shown, so a second call does not reload the
    // grid.
    if (session.WindowNo == 1)
        return;
    left_Panel->show();
    session.WindowNo = 1;
    m_records->Load_DBGrid();
    khzl_Panel->hide();
    CoolBar1->show();
    khzl_Panel->show();
    // The left panel gets 157 pixels, and the record view takes the rest of the splitter's current
    // width.
    Splitter1->setSizes({157, Splitter1->width() - 157});
    // Customer data is opened only when its dataset is closed, so an open page is left as it is.
    if (!m_module.khzl->isOpen())
        m_records->Open_Khzl_Data();
}

void Tmain::showStatus(const QString &text)
{
    StatusBar1->setPanelText(StatusPanels::message, text);
    // Repainting at once shows the message even while a long operation keeps the event loop from
    // running.
    StatusBar1->repaint();
}

void Tmain::tableOpened()
{
    setWindowTitle(WindowTitle::normal(m_module.session()));
    // After a table opens, the title is refreshed and the quick search bar shows the field
    // remembered by the search.
    m_records->topBar()->showField(m_search->rememberedField(false));
}

// Index 0 is the record page and index 1 is the template page. Other pages, or −1 with no tab,
// give false.
bool Tmain::recordsShown() const { return PageControl1->currentIndex() <= 1; }

void Tmain::lbTablesClick()
{
    const QListWidgetItem *item = lbTables->currentItem();
    // A current item can exist without being selected; only a selected item opens a table.
    if (!item || !item->isSelected())
        return;
    m_records->chooseTable(item->text());
    showCurrentTable();
}

bool Tmain::askBeforeSearch()
{
    // With no unsent changes, the result is true without asking. Otherwise it is the user's answer
    // to the prompt.
    return !m_records->hasUnsentChanges() || m_module.Show_Tishi_windows2(u"执行查询会丢失未保存的数据,继续吗?"_s);
}

void Tmain::Search_One_Field(const QString &field, const QString &value)
{
    const platform::BusyCursor busy;
    const int page = PageControl1->currentIndex();
    // Tab index maps to the searched view: 0 records, 1 templates, 2 senders, anything else Other.
    const auto view = page == 0   ? search::SingleFieldSearch::View::Records
                      : page == 1 ? search::SingleFieldSearch::View::Templates
                      : page == 2 ? search::SingleFieldSearch::View::Senders
                                  : search::SingleFieldSearch::View::Other;
    // The grid is reloaded only when the search reports that it actually ran.
    if (m_search->Search_One_Field(view, field, value) == search::SingleFieldSearch::Outcome::Searched)
        m_records->Load_DBGrid();
}

void Tmain::Edit4KeyDown()
{
    if (!askBeforeSearch())
        return;
    const records::ui::RecordTopBar *bar = m_records->topBar();
    // The question about unsent changes comes before the check of the bar's search condition.
    if (!bar->searchConditionSet()) {
        m_module.ShowMessage_jd(u"查询条件未设置正确！"_s);
        return;
    }
    Search_One_Field(bar->ComboBox1->currentText(), bar->Edit4->text());
}

void Tmain::single_Field_SearchClick()
{
    if (!askBeforeSearch())
        return;
    // After confirmation, an open record view with unsent changes still refuses the search.
    const bool recordView = m_module.session().WindowNo == 1;
    if (recordView && m_records->hasUnsentChanges()) {
        m_module.ShowMessage_jd(u"查询数据前请先保存数据！"_s);
        return;
    }
    QStringList fields;
    const QComboBox *box = m_records->topBar()->ComboBox1;
    // The field list is filled only in the record view (WindowNo 1); otherwise the window gets an
    // empty list.
    for (int i = 0; recordView && i < box->count(); ++i)
        fields << box->itemText(i);
    // The window runs each search through Search_One_Field, so the current tab decides the view.
    Tsearch_one_Fieldw window(fields, *m_search, [this](const QString &field, const QString &value) {
        Search_One_Field(field, value);
    }, this);
    window.exec();
}

void Tmain::zonghe_SearchClick()
{
    // The multi-condition window comes with the combined search; until then only the
    // question about unsent changes belongs to this entry.
    askBeforeSearch();
}

void Tmain::showAllDataClick() { m_records->showAllData(); }

void Tmain::saveAllDataClick() { m_records->saveAll(); }

void Tmain::deleteCurrentRecordClick()
{
    // Nothing happens while the customer dataset is closed.
    if (m_module.khzl->isOpen())
        m_records->deleteCurrentRecord();
}

void Tmain::deleteSelectedRecordsClick() { m_records->deleteSelected(); }

void Tmain::deleteAllDataClick()
{
    const QListWidgetItem *item = lbTables->currentItem();
    // Passes whether a table in the list is currently selected.
    m_records->deleteAll(item && item->isSelected());
}

void Tmain::fitColumnWidthsClick() { m_records->fitColumnWidths(); }

void Tmain::resetColumnsClick() { m_records->resetColumns(); }

void Tmain::SaveButtonClick()
{
    // Index 0 saves records and index 1 saves the open template; other pages do nothing.
    if (PageControl1->currentIndex() == 0)
        m_records->save();
    else if (PageControl1->currentIndex() == 1)
        m_designer->saveTemplate();
}

void Tmain::refreshdataClick() { m_records->refresh(); }

void Tmain::alignColumn(Qt::Alignment alignment)
{
    // Only acts in the record view (WindowNo 1).
    if (m_module.session().WindowNo == 1)
        m_records->alignColumn(alignment);
}

void Tmain::left_qiClick() { alignColumn(Qt::AlignLeft); }

void Tmain::center_qiClick() { alignColumn(Qt::AlignHCenter); }

void Tmain::right_qiClick() { alignColumn(Qt::AlignRight); }

void Tmain::BitBtn10Click()
{
    // The add, delete and view-switch buttons act only on the record page (index 0). The paging
    // buttons below also accept the template page.
    if (PageControl1->currentIndex() == 0)
        m_records->add();
}

void Tmain::BitBtn11Click()
{
    if (PageControl1->currentIndex() == 0)
        m_records->deleteCurrent();
}

void Tmain::BitBtn13Click()
{
    if (PageControl1->currentIndex() == 0)
        m_records->switchView();
}

void Tmain::BitBtn32Click()
{
    if (recordsShown())
        m_records->firstPage();
}

void Tmain::BitBtn33Click()
{
    if (recordsShown())
        m_records->priorPage();
}

void Tmain::BitBtn34Click()
{
    if (recordsShown())
        m_records->nextPage();
}

void Tmain::BitBtn35Click()
{
    if (recordsShown())
        m_records->lastPage();
}

void Tmain::N38Click() { m_printing->printCurrent(); }

void Tmain::N42Click() { m_printing->printBatch(); }

void Tmain::DinDan_windowsClick() { m_printing->preview(); }

void Tmain::N15Click()
{
    templates::TemplateDocument &document = m_designer->document();
    // The action has already toggled its own check mark by the time this runs. The new state is
    // copied into the open template, and showTemplateChecks then resets the mark from the
    // template. With no template open, the mark goes back to unchecked.
    if (document.isOpen())
        document.record().setAutoPrinter(findChild<QAction *>(u"N15"_s)->isChecked());
    showTemplateChecks();
}

void Tmain::N01Click()
{
    templates::TemplateDocument &document = m_designer->document();
    if (document.isOpen())
        document.record().setPostBuLing(findChild<QAction *>(u"N01"_s)->isChecked());
    showTemplateChecks();
    // The designer is refilled so the changed zero-padding setting shows at once.
    m_designer->fillFromRecord();
}

void Tmain::N20Click()
{
    templates::TemplateDocument &document = m_designer->document();
    if (!document.isOpen())
        return;
    // The dialog edits the template record directly. It is given one callback that refills the
    // designer and one that saves the template.
    templates::ui::Tzhehangw dialog(
        document.record(), [this] { m_designer->fillFromRecord(); }, [this] { return m_designer->saveTemplate(); },
        this);
    dialog.exec();
}

void Tmain::N41Click()
{
    // Without the administrator right, the command silently does nothing.
    if (!m_module.right(u"管理员"_s))
        return;
    admin::ui::Tqxglw window(m_module, this);
    window.exec();
}

void Tmain::N56Click()
{
    if (!m_module.right(u"管理员"_s))
        return;
    {
        // The inner scope ends the window's lifetime before openfwjl reopens the access-record
        // dataset.
        search::ui::Tsearchfwjlw window(m_module, this);
        window.exec();
    }
    openfwjl();
}

void Tmain::PageControl1Change()
{
    m_designer->pageShown();
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // Typing still in progress is settled first, so it counts among the unsaved records. If they
    // are not settled, the close event is ignored and the window stays open.
    m_records->settleTyping();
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
