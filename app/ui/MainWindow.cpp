/*
 * Assembles the main window and runs a session through it. The constructor resets the session
 * values, creates the pages and command objects, builds menus, tool bar, splitter and status bar,
 * then connects commands and status messages. Startup waits for the first activation after the
 * login: a failed login closes the window, a successful one loads the tables, senders, reference
 * codes and templates, applies the menu rights and shows the record view. Saving goes to whichever
 * tab is in front, and closing first settles unsaved records.
 */
#include "MainWindow.h"

#include "AboutWindow.h"
#include "AdminCommands.h"
#include "BusyCursor.h"
#include "CommandTable.h"
#include "DataModule.h"
#include "DesignerCommands.h"
#include "DesignerPage.h"
#include "ExchangeCommands.h"
#include "ExportingCommands.h"
#include "LoginWindow.h"
#include "MainMenus.h"
#include "MenuRights.h"
#include "ProgramDir.h"
#include "RecordCommands.h"
#include "RecordEntryCommands.h"
#include "RecordPage.h"
#include "RecordTopBar.h"
#include "ReferencePage.h"
#include "RegionFillCommand.h"
#include "SearchCommands.h"
#include "SenderPage.h"
#include "SingleFieldSearch.h"
#include "StatusPanelBar.h"
#include "StatusPanels.h"
#include "TableCatalogue.h"
#include "TableCommands.h"
#include "TablePanel.h"
#include "TopBarFollower.h"
#include "UnsavedRecords.h"
#include "WaybillPrinting.h"
#include "WindowTitle.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::app::ui {

namespace {

// Tab indices of the record view's pages, in the order buildRecordView adds them: records,
// designer, senders, industry codes, postal codes.
constexpr int recordsShown = 0;
constexpr int designerShown = 1;
constexpr int industryShown = 3;
constexpr int postalShown = 4;
constexpr int sendersShown = 2;

QFont songFont(int pixels)
{
    QFont font(u"宋体"_s);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

MainWindow::MainWindow(data::DataModule &module, QWidget *parent)
    : QMainWindow(parent)
    , m_module(module)
{
    setObjectName(u"Tmain"_s);
    setWindowTitle(WindowTitle::atStart());
    setFont(songFont(12));
    resize(1253, 855);

    // Session values start cleared here, before any page reads them; the program folder ends in a
    // slash for joining file names.
    auto &session = m_module.session();
    session.QueryMode = false;
    session.DataChanged = false;
    session.ProgramDir = settings::ProgramDir::root() + u'/';
    session.CurrentTable.clear();
    // Pages are 3000 rows.
    session.PageSize = 3000;
    session.TitlePrefix = u"笺捷1.1 "_s;

    m_records = new records::ui::RecordPage(m_module);
    m_designer = new templates::ui::DesignerPage(m_module);
    // The lambda reads m_pages, which buildRecordView creates later in this constructor, so it
    // must not be called before then.
    m_search = new search::ui::SearchCommands(m_module, *m_records, [this] { return shownPage(); }, this);
    m_senders = new senders::ui::SenderPage(m_module, m_search->search());
    m_topBarFollower = new records::ui::TopBarFollower(m_module, *m_records, m_search->search(), this);
    m_printing = new printing::ui::WaybillPrinting(m_module, *m_designer, *m_records, this);
    m_industryCodes = reference::ui::ReferencePage::industryCodes(m_module);
    m_postalCodes = reference::ui::ReferencePage::postalCodes(m_module);

    MainMenus::build(menuBar());
    m_toolBarPanel = new QWidget;
    m_toolBarPanel->setObjectName(u"CoolBar1"_s);
    auto *toolBar = new QToolBar(m_toolBarPanel);
    MainMenus::buildToolBar(toolBar);
    auto *toolBarLayout = new QHBoxLayout(m_toolBarPanel);
    toolBarLayout->setContentsMargins(2, 2, 2, 2);
    toolBarLayout->addWidget(toolBar);
    toolBarLayout->addStretch();
    // The tool bar stays hidden until showRecordView.
    m_toolBarPanel->hide();

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(u"Splitter1"_s);
    m_splitter->setChildrenCollapsible(false);
    m_tablePanel = new TablePanel;
    m_splitter->addWidget(m_tablePanel);
    m_splitter->addWidget(buildRecordView());
    // The table list keeps its width when the window grows; the record view takes all the change.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    m_statusBar = new StatusPanelBar;
    m_statusBar->setObjectName(u"StatusBar1"_s);
    // Panels 0, 2 and 4 hold fixed captions; panel 1 is the message and 3 and 5 are filled by
    // wireStatus.
    m_statusBar->setPanelText(0, u"提示"_s);
    m_statusBar->setPanelText(1, u"欢迎使用笺捷！"_s);
    m_statusBar->setPanelText(2, u"记录"_s);
    m_statusBar->setPanelText(4, u"时间"_s);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBarPanel);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_statusBar);
    setCentralWidget(central);

    // Wiring comes last, after every page, menu and panel it connects to exists.
    wireCommands();
    wireStatus();
}

void MainWindow::wireCommands()
{
    using platform::ui::wireCommands;
    wireCommands(this, records::ui::recordCommands(m_module, *m_records,
                                                   [this] { return m_tablePanel->tableSelected(); }));
    // The senders tab gets its own top bar actions; the other tabs use the record page's.
    records::ui::wireRecordTopBar(*m_records, [this] { return shownPage(); }, {{sendersShown, m_senders->topBarActions()}});
    connect(m_pages, &QTabWidget::currentChanged, m_topBarFollower, &records::ui::TopBarFollower::showPage);
    m_search->showQueryTreeIn(m_tablePanel->queryTree());
    wireCommands(this, m_search->commands());
    wireCommands(this, m_printing->commands());
    wireCommands(this, templates::ui::designerCommands(*m_designer, this));
    wireCommands(this, admin::ui::adminCommands(m_module, this));
    wireCommands(this, reference::ui::referenceCommands(m_module, *m_records, this));
    wireCommands(this, exchange::ui::exchangeCommands(m_module, this, [this] { m_records->openFirstPage(); }));
    // Shared by the table menu commands and the table panel's buttons, so both refresh the list
    // the same way.
    const auto showTables = [this](const QStringList &tables, const QString &current) {
        m_tablePanel->setTables(tables);
        m_tablePanel->showTable(current);
    };
    wireCommands(this, tables::ui::tableCommands(m_module, *m_records, this, showTables));
    tables::ui::wireTablePanelButtons(m_tablePanel, m_module, *m_records, this, showTables);
    wireCommands(this, exporting::ui::exportingCommands(m_module, *m_records, this, [this](const QString &text) { showStatus(text); }));
    wireCommands(this, entry::ui::recordEntryCommands(
                           m_module, [this] { return showRecordView(), m_pages->setCurrentIndex(recordsShown), m_module.khzl->isOpen(); },
                           {[this] { return m_records->browser().fieldNames(); }, [this] { return m_search->search().rememberedField(false); },
                            [this] { m_records->save(); }, [this](const QString &f, const QString &v) { m_search->searchOneField(f, v); },
                            [this] { m_records->firstPage(); }, [this] { m_records->lastPage(); },
                            [this] { return m_records->saver().multiTableResult; }},
                           this));
    wireCommands(this, {
                           {u"SaveButton"_s, [this] { saveShownPage(); }},
                           {u"About1"_s, [this] { AboutWindow(this).exec(); }},
                           {u"Exit1"_s, [this] { close(); }},
                       });
    connect(m_records->topBar()->saveButton, &QPushButton::clicked, this, &MainWindow::saveShownPage);
    connect(m_tablePanel, &TablePanel::tableChosen, this, [this](const QString &table) {
        m_records->chooseTable(table);
        // The panel marks the table the session holds after the choice, not necessarily the one
        // clicked.
        m_tablePanel->showTable(m_module.session().CurrentTable);
    });
    connect(m_search, &search::ui::SearchCommands::accessRecordsClosed, this, &MainWindow::emptyAccessRecords);
    // The check marks are refreshed each time the settings menu opens.
    connect(findChild<QMenu *>(u"SettingsMenu"_s), &QMenu::aboutToShow, this, &MainWindow::showTemplateChecks);
    // Both change the open template first; the check marks follow it.
    connect(m_designer, &templates::ui::DesignerPage::autoPrinterChanged, this, &MainWindow::showTemplateChecks);
    connect(m_printing, &printing::ui::WaybillPrinting::autoPrinterChanged, this, &MainWindow::showTemplateChecks);
    connect(m_pages, &QTabWidget::currentChanged, m_designer, &templates::ui::DesignerPage::pageShown);
    // The designer shows the current record while it is in view.
    connect(m_records, &records::ui::RecordPage::positionChanged, this, [this] {
        // Only while the designer tab is in front; the other tabs ignore position changes.
        if (shownPage() == designerShown)
            m_designer->fillFromRecord();
    });
}

// Connects pages and searches to the status panels and the title, and starts the clock panel.
void MainWindow::wireStatus()
{
    connect(m_records, &records::ui::RecordPage::statusMessage, this, &MainWindow::showStatus);
    // Rows waiting for 保存 stand out beside the position, so a deleted row is not taken as gone.
    connect(m_topBarFollower, &records::ui::TopBarFollower::counterChanged, this, [this](const QString &text, int unsentRows) {
        // The alert and tooltip follow the count, and both clear when it drops to zero.
        m_statusBar->setPanelText(StatusPanels::position, text);
        m_statusBar->setPanelAlert(StatusPanels::position, unsentRows > 0);
        m_statusBar->panel(StatusPanels::position)
            ->setToolTip(unsentRows > 0 ? u"%1 条记录的修改还没有保存到服务器，点“保存”写入。"_s.arg(unsentRows) : QString());
    });
    // The title goes back to the normal form whenever a table opens, replacing a query-mode title.
    connect(m_records, &records::ui::RecordPage::tableOpened, this,
            [this] { setWindowTitle(WindowTitle::normal(m_module.session())); });
    connect(&m_search->search(), &search::SingleFieldSearch::statusMessage, this, &MainWindow::showStatus);
    connect(&m_search->search(), &search::SingleFieldSearch::titleChanged, this, &QWidget::setWindowTitle);
    connect(m_search, &search::ui::SearchCommands::statusMessage, this, &MainWindow::showStatus);
    connect(m_search, &search::ui::SearchCommands::titleChanged, this, &QWidget::setWindowTitle);
    // The designer's positions belong to its page and leave with it.
    connect(m_designer, &templates::ui::DesignerPage::positionText, this, [this](const QString &text) {
        if (shownPage() == designerShown)
            m_statusBar->setOverlayText(StatusPanels::message, text);
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Leaving the designer tab clears its overlay from the message panel.
        if (page != designerShown)
            m_statusBar->clearOverlayText(StatusPanels::message);
    });
    // The server's clock, carried on locally between readings so the panel costs no calls.
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] {
        const QDateTime now = m_module.serverNow();
        // An invalid server time leaves the clock panel blank.
        m_statusBar->setPanelText(StatusPanels::clock, now.isValid() ? now.toString(u"yyyy-MM-dd HH:mm"_s) : QString());
    });
    // Every second, though the text shows minutes only.
    clock->start(1000);
}

// Builds the area right of the table list: the record top bar above five tabs.
QWidget *MainWindow::buildRecordView()
{
    m_recordView = new QWidget;
    m_recordView->setObjectName(u"khzl_Panel"_s);

    m_pages = new QTabWidget;
    m_pages->setObjectName(u"PageControl1"_s);

    const QString captions[] = {u"订单数据"_s, u"快递单设置"_s, u"发件人数据"_s, u"行业代码"_s, u"邮编编码"_s};
    for (int page = 0; page < 5; ++page) {
        // The records and reference pages are tabs themselves; the designer and senders tabs are
        // plain widgets that hold them.
        QWidget *sheet = page == recordsShown    ? m_records
                         : page == industryShown ? m_industryCodes
                         : page == postalShown   ? m_postalCodes
                                                 : new QWidget;
        sheet->setObjectName(u"TabSheet%1"_s.arg(page + 1));
        if (page == designerShown) {
            // A small window scrolls the designer instead of squeezing the panels beside it.
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(m_designer);
            auto *layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(scroll);
        }
        if (page == sendersShown) {
            auto *layout = new QVBoxLayout(sheet);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_senders);
        }
        m_pages->addTab(sheet, captions[page]);
    }

    auto *layout = new QVBoxLayout(m_recordView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_records->topBar());
    layout->addWidget(m_pages, 1);
    // Hidden until startup calls showRecordView.
    m_recordView->hide();
    return m_recordView;
}

void MainWindow::showLogin()
{
    // A modal dialog; only its failed flag is kept for firstActivation.
    LoginWindow login(m_module, this);
    login.exec();
    m_loginFailed = login.loginFailed();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Startup waits for the first time the window is active, so it runs once the window is on
    // screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        firstActivation();
}

void MainWindow::firstActivation()
{
    // Message windows hand the activation back when they close; that is no new start.
    if (m_started)
        return;
    // Set before anything else, so message boxes raised during startup cannot start it again.
    m_started = true;
    if (m_loginFailed) {
        showMinimized();
        // Closing goes through closeEvent; with the records dataset not open yet, settleBeforeExit
        // lets the program end.
        close();
        return;
    }
    runStartup();
}

// Loads everything the pages need after a successful login, under a busy cursor.
void MainWindow::runStartup()
{
    platform::BusyCursor busy;
    auto &session = m_module.session();
    m_module.refreshServerClock();
    session.InputWindowOpen = false;
    m_industryCodes->open();
    m_statusBar->fitPanels();
    m_tablePanel->setTables(records::TableCatalogue::recordTables(m_module));
    openSenders();
    m_postalCodes->open();
    // The table list is hidden here and shown again by showRecordView below.
    m_tablePanel->hide();
    m_designer->loadTemplateTree();
    m_designer->openDefaultTemplate();
    showTemplateChecks();
    emptyAccessRecords();
    m_module.refreshServerClock();
    setWindowTitle(WindowTitle::normal(session));
    // Rights are applied after the login opened the user's rights row, and before the record view
    // appears.
    applyMenuRights();
    showRecordView();
    m_records->buildFormView();
    exchange::ui::showImportGuideAtStart(m_module, this);
}

void MainWindow::emptyAccessRecords()
{
    try {
        // "top 0" gives the access records' columns without any rows.
        m_module.openQuery(*m_module.fwjl, {u"Select top 0 * from 访问记录"_s});
    } catch (const std::exception &) {
        // Appending an access record opens the dataset again when it is first needed.
    }
}

void MainWindow::openSenders()
{
    try {
        m_module.openQuery(*m_module.me, {u"Select * from 用户基本资料"_s});
    } catch (const std::exception &) {
        // The server's message was shown; waybills then print without a sender.
    }
}

void MainWindow::showTemplateChecks() { templates::ui::showTemplateChecks(*m_designer, this); }

void MainWindow::applyMenuRights()
{
    // Every item a rule names is created by MainMenus::build, so findChild below finds each one.
    const auto shown = MenuRights::visibility([this](const QString &right) { return m_module.right(right); });
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        findChild<QAction *>(it.key())->setVisible(it.value());
}

void MainWindow::showRecordView()
{
    auto &session = m_module.session();
    // WindowNo 1 means the record view is already up; the steps below then run only once.
    if (session.WindowNo == 1)
        return;
    m_tablePanel->show();
    session.WindowNo = 1;
    m_records->loadGridLayout();
    m_recordView->hide();
    m_toolBarPanel->show();
    m_recordView->show();
    // The table list gets 157 pixels; the record view takes the rest of the splitter.
    m_splitter->setSizes({157, m_splitter->width() - 157});
    // The first page opens only when no earlier command opened the records.
    if (!m_module.khzl->isOpen())
        m_records->openFirstPage();
}

void MainWindow::showStatus(const QString &text)
{
    m_statusBar->setPanelText(StatusPanels::message, text);
    // Repainted at once so the message shows even while a long task keeps the event loop busy.
    m_statusBar->repaint();
}

int MainWindow::shownPage() const { return m_pages->currentIndex(); }

// Saves whichever of the five tabs is in front; each page saves its own data.
void MainWindow::saveShownPage()
{
    if (shownPage() == recordsShown)
        m_records->save();
    else if (shownPage() == designerShown)
        m_designer->saveTemplate();
    else if (shownPage() == sendersShown)
        m_senders->save();
    else if (shownPage() == industryShown)
        m_industryCodes->save();
    else if (shownPage() == postalShown)
        m_postalCodes->save();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Typing still in progress is settled first, so it counts as a change in the check below.
    m_records->settleTyping();
    if (!UnsavedRecords::settleBeforeExit(m_module)) {
        // Ignoring the event keeps the window open after a failed save.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace jianjie::app::ui
