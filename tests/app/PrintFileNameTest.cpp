/*
 * Checks the file name that the save dialog first offers when a form is printed into a PDF file:
 * HOME's Documents folder, then the template's name and the current day. One window is logged in
 * during initTestCase, with HOME pointed at a temporary folder that holds Documents, and it serves
 * every data row. The case is skipped when the default print destination is not the PDF choice.
 * cleanupTestCase tears the objects down in reverse order and puts HOME back.
 */
#include "AppTestSupport.h"
#include "ScriptedPrompter.h"
#include "ServerFixture.h"
#include "DataModule.h"
#include "TestMain.h"
#include "DesignerPage.h"
#include "MainWindow.h"
#include "PrintDestination.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace jianjie;
using app::ui::MainWindow;

// What the save dialog first offers when a form is printed into a PDF file.
class PrintFileNameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pdfOfferedUnderTheTemplatesName_data();
    void pdfOfferedUnderTheTemplatesName();

private:
    // The temporary home lives as long as the test object, so the offered path stays valid across
    // data rows.
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    std::unique_ptr<test::ServerFixture> m_server;
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    std::unique_ptr<MainWindow> m_window;
};

void PrintFileNameTest::initTestCase()
{
    // Skipping in initTestCase skips every test function in the case.
    if (printing::ui::PrintDestination::defaultChoice() != printing::ui::PrintDestination::pdfChoice)
        QSKIP("this machine has a printer, so forms do not go into a PDF file by default");
    QVERIFY(m_home.isValid());
    QVERIFY(QDir(m_home.path()).mkdir(u"Documents"_s));
    // The old value is kept so cleanupTestCase can restore it after the window is gone.
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.path()));

    m_server = std::make_unique<test::ServerFixture>();
    m_folder = std::make_unique<test::ProgramFolder>(QStringList{m_server->host(), m_server->host()});
    m_folder->copyInstalled();
    m_prompter = std::make_unique<platform::ScriptedPrompter>();
    platform::Prompter::setInstance(m_prompter.get());
    m_module = std::make_unique<data::DataModule>();
    m_window = std::make_unique<MainWindow>(*m_module);
    // The default password is offered a replacement; the test keeps it.
    m_prompter->cancelInput();
    test::ModalStep login([](QWidget *window) {
        QTest::mouseClick(window->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    m_window->showLogin();
    QVERIFY(login.ran());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void PrintFileNameTest::cleanupTestCase()
{
    m_window.reset();
    m_module.reset();
    platform::Prompter::setInstance(nullptr);
    m_prompter.reset();
    m_folder.reset();
    m_server.reset();
    qputenv("HOME", m_oldHome);
}

void PrintFileNameTest::pdfOfferedUnderTheTemplatesName_data()
{
    // Not the default template, whose name is the word a file is offered under without one.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("command");
    QTest::newRow("printCurrentWaybill") << u"信封"_s << u"N38"_s;
    QTest::newRow("recordPagePrintButton") << u"汇款单"_s << u"BitBtn14"_s;
}

void PrintFileNameTest::pdfOfferedUnderTheTemplatesName()
{
    QFETCH(QString, form);
    QFETCH(QString, command);
    // Shows the designer page so the template tree can be clicked.
    m_window->findChild<QTabWidget *>(u"PageControl1"_s)->setCurrentIndex(1);
    auto *tree = m_window->findChild<QTreeWidget *>(u"TreeView3"_s);
    const auto nodes = tree->findItems(form, Qt::MatchExactly);
    QCOMPARE(nodes.size(), 1);
    // A real mouse click at the item's centre selects the template, as a user would, and the next
    // check proves it opened.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(nodes.first()).center());
    QCOMPARE(m_window->designerPage()->document().name(), form);
    m_prompter->clearCalls();
    // Earlier calls are cleared so only this print's save dialog is collected; the queued answer
    // is an empty file name.
    m_prompter->answerSaveFile(QString());
    // The command is tried as an action first, then as a push button.
    if (auto *action = m_window->findChild<QAction *>(command))
        action->trigger();
    else
        m_window->findChild<QPushButton *>(command)->click();

    QStringList offered;
    // Collects the second argument of every save-file call, which holds the offered path; exactly
    // one call is expected.
    for (const platform::ScriptedPrompter::Call &call : m_prompter->calls()) {
        if (call.kind == platform::ScriptedPrompter::Kind::SaveFile)
            offered << call.args.value(1);
    }
    const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    QCOMPARE(offered, QStringList{QDir(m_home.path()).filePath(u"Documents/%1_%2.pdf"_s.arg(form, day))});
}

JIANJIE_TEST_MAIN(PrintFileNameTest)
#include "PrintFileNameTest.moc"
