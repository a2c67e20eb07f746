/*
 * Logs in once through the real login dialog, then resizes the main window to common desk screen
 * sizes and checks that the controls on its second tab lie wholly inside the window. initTestCase
 * builds the window on a DataModule whose program folder points both server entries at a test
 * server. A ModalStep clicks the login dialog's button during showLogin. The window, module and
 * prompter live until cleanupTestCase and are shared by every data row. shownPart finds the
 * visible part of a control by clipping its rectangle with each ancestor up to the window, so a
 * control cut off at a scroll area's edge shows up as smaller.
 */
#include "AppTestSupport.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "DataModule.h"
#include "TestMain.h"
#include "MainWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::MainWindow;

namespace {

// Where `widget` can be seen in `window`: its own area less what its parents cut off.
QRect shownPart(const QWidget *widget, const QWidget *window)
{
    // Starts from the widget's full rectangle in window coordinates and intersects it with each
    // parent's rectangle in turn; a 100-wide button at x 950 inside a viewport that ends at x 1000
    // leaves 50 visible.
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    // The window's own rectangle clips last, catching parts beyond its right or bottom edge.
    return shown & window->rect();
}

} // namespace

// The main window on the screens shop desks have: everything a clerk needs stays in the window.
class MainWindowSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void designerFitsTheScreen_data();
    void designerFitsTheScreen();

private:
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    std::unique_ptr<MainWindow> m_window;
};

void MainWindowSizeTest::initTestCase()
{
    m_server = std::make_unique<test::ServerFixture>();
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{m_server->host(), m_server->host()});
    // copyInstalled adds the installed files to the scratch folder before the window is built.
    m_folder->copyInstalled();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);

    // The default password is offered a replacement; the test keeps it.
    m_prompter->cancelInput();
    // The step clicks the login button of the window it is handed; the ModalStep is set up before
    // showLogin, and ran() afterwards proves the click happened.
    test::ModalStep login([](QWidget *window) {
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    // The main window is shown only after the login and must be active before any size is
    // measured.
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void MainWindowSizeTest::cleanupTestCase()
{
    // Teardown runs in reverse: the window before the module it was built on, and the global
    // prompter cleared before it is destroyed.
    m_window.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
}

void MainWindowSizeTest::designerFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    // Whether the groups below the paper fit side by side, or scroll sideways.
    QTest::addColumn<bool>("groupsSideBySide");
    // At 1366x768 the groups fit side by side; at 1024x700 they need the sideways scroll bar.
    QTest::newRow("laptop1366x768") << QSize(1366, 768) << true;
    QTest::newRow("small1024x700") << QSize(1024, 700) << false;
}

void MainWindowSizeTest::designerFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, groupsSideBySide);
    m_window->resize(screen);
    auto *pages = m_window->findChild<QTabWidget *>(u"PageControl1"_s);
    QVERIFY(pages);
    pages->setCurrentIndex(1);
    // QTRY_COMPARE waits until the resize has taken effect; the minimum size hint must not force
    // the window wider than the screen.
    QTRY_COMPARE(m_window->size(), screen);
    QVERIFY(m_window->minimumSizeHint().width() <= screen.width());
    // A short wait lets the layouts settle before any geometry is read.
    QTest::qWait(100);

    const QStringList controls{u"TreeView3"_s, u"Edit11"_s, u"BitBtn9"_s};
    for (const QString &name : controls) {
        auto *control = m_window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY2(control->isVisible(), qPrintable(name));
        const QRect whole(control->mapTo(m_window.get(), QPoint(0, 0)), control->size());
        // Each control must be shown whole, not clipped by any ancestor; on failure the message
        // gives its position and size.
        QVERIFY2(shownPart(control, m_window.get()) == whole,
                 qPrintable(u"%1 at %2,%3 %4x%5"_s.arg(name).arg(whole.x()).arg(whole.y()).arg(whole.width())
                                .arg(whole.height())));
    }
    auto *find = m_window->findChild<QPushButton *>(u"BitBtn9"_s);
    // The find button must be at least as wide as its caption text.
    QVERIFY(find->width() >= find->fontMetrics().horizontalAdvance(find->text()));
    auto *tree = m_window->findChild<QTreeWidget *>(u"TreeView3"_s);
    QVERIFY(tree->topLevelItemCount() > 0);
    QVERIFY(tree->height() >= 100);

    // The groups below the paper show their whole height; what is off to the side scrolls in.
    auto *groups = m_window->findChild<QScrollArea *>(u"ScrollBox_CanShu"_s);
    QVERIFY(groups);
    QScrollBar *sideways = groups->horizontalScrollBar();
    QCOMPARE(sideways->isVisible(), !groupsSideBySide);
    for (const QString &name : {u"GroupBox_CanShu"_s, u"GroupBox_Sxr"_s, u"GroupBox_Fxr"_s}) {
        auto *group = m_window->findChild<QWidget *>(name);
        QVERIFY2(group, qPrintable(name));
        // Every group must show its full height; its full width is required only when the groups
        // sit side by side.
        QCOMPARE(shownPart(group, m_window.get()).height(), group->height());
        if (groupsSideBySide)
            QCOMPARE(shownPart(group, m_window.get()).width(), group->width());
    }
    const QString picture = u"Tmain-designer-%1x%2.png"_s.arg(screen.width()).arg(screen.height());
    QVERIFY(m_window->grab().save(picture));

    // Scrolled fully right, the Button1 inside the scroll area must show whole; the bar then goes
    // back to 0 so the next row starts from the left.
    sideways->setValue(sideways->maximum());
    auto *senderFields = groups->findChild<QPushButton *>(u"Button1"_s);
    QVERIFY(senderFields);
    QCOMPARE(shownPart(senderFields, m_window.get()).size(), senderFields->size());
    sideways->setValue(0);
}

JIANJIE_TEST_MAIN(MainWindowSizeTest)
#include "MainWindowSizeTest.moc"
