/*
 * Tests where a print run sends its output: the PDF file name it proposes, opening a PDF target
 * through a scripted save dialog, and the remembered destination. init points HOME and
 * XDG_CONFIG_HOME at a temporary folder so lookups of the Documents folder and settings stay
 * inside it, and cleanup restores them. The remembered destination is process-wide, so tests that
 * set it clear it again with choose(QString()).
 */
#include "PrintDestination.h"

#include "ScriptedPrompter.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

using namespace jianjie;
using namespace Qt::StringLiterals;
using printing::ui::PrintDestination;

// The PDF file a print run first offers, in a home folder of the test's own.
class PrintDestinationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    // An empty value is taken as unset, so cleanup removes the variable rather than setting it
    // empty.
    QByteArray m_oldConfig;

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_home->path()));
        // Set as well so configuration lookups also stay inside the temporary home.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->filePath(u".config"_s)));
    }

    void cleanup()
    {
        qputenv("HOME", m_oldHome);
        if (m_oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        m_home.reset();
    }

    void proposedFile_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("documentsFolder");
        QTest::addColumn<QString>("file");

        // The name is the form, an underscore and the day as yyyy-MM-dd, with .pdf; it goes in
        // Documents when that folder exists, otherwise in the home folder.
        QTest::newRow("formAndDayInDocuments") << u"顺丰快递单"_s << true << u"Documents/顺丰快递单_2024-05-01.pdf"_s;
        QTest::newRow("noDocumentsFolderIsNotTheName") << u"顺丰快递单"_s << false << u"顺丰快递单_2024-05-01.pdf"_s;
        // An empty form name falls back to 快递单.
        QTest::newRow("noFormIsAWaybill") << QString() << true << u"Documents/快递单_2024-05-01.pdf"_s;
        // Each of /, : and * becomes _, so the trailing * plus the joining underscore gives the
        // double underscore.
        QTest::newRow("separatorsInTheNameReplaced") << u"EMS/国际:特快*"_s << true
                                                     << u"Documents/EMS_国际_特快__2024-05-01.pdf"_s;
    }

    void proposedFile()
    {
        QFETCH(QString, form);
        QFETCH(bool, documentsFolder);
        QFETCH(QString, file);
        // Documents is created only for rows that want it, since the proposal depends on whether
        // the folder exists.
        if (documentsFolder)
            QVERIFY(QDir(m_home->path()).mkdir(u"Documents"_s));
        QCOMPARE(PrintDestination::proposedPdfFile(form, QDate(2024, 5, 1)), m_home->filePath(file));
    }

    void pdfChoiceOffersTheProposedFile()
    {
        QVERIFY(QDir(m_home->path()).mkdir(u"Documents"_s));
        platform::ScriptedPrompter prompter;
        platform::Prompter::setInstance(&prompter);
        // An empty answer is a cancelled save dialog, so openFor returns no target.
        prompter.answerSaveFile(QString());
        QVERIFY(!PrintDestination::openFor(PrintDestination::pdfChoice, u"A4地址标签"_s));
        platform::Prompter::setInstance(nullptr);

        // Exactly one save prompt is shown; its second argument is the proposed file with today's
        // date.
        QCOMPARE(prompter.calls().size(), 1);
        const platform::ScriptedPrompter::Call call = prompter.calls().first();
        QCOMPARE(call.kind, platform::ScriptedPrompter::Kind::SaveFile);
        const QString day = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        QCOMPARE(call.args.value(1), m_home->filePath(u"Documents/A4地址标签_%1.pdf"_s.arg(day)));
    }

    void pdfSaysWhereItWasWritten_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("written");
        QTest::newRow("finishedFileNamedWithItsPath") << u"Documents"_s << true;
        QTest::newRow("folderThatIsNotThereSaysNothing") << u"没有的文件夹"_s << false;
    }

    void pdfSaysWhereItWasWritten()
    {
        QFETCH(QString, folder);
        QFETCH(bool, written);
        QVERIFY(QDir(m_home->path()).mkdir(u"Documents"_s));
        // In the second row the file lies in a folder that does not exist.
        const QString file = m_home->filePath(folder + u"/顺丰快递单_2024-05-01.pdf"_s);
        platform::ScriptedPrompter prompter;
        platform::Prompter::setInstance(&prompter);
        prompter.answerSaveFile(file);
        std::unique_ptr<printing::PrintTarget> target = PrintDestination::openFor(PrintDestination::pdfChoice, u"顺丰快递单"_s);
        QVERIFY(target);
        QVERIFY(target->isFile());
        QVERIFY(target->setUpPaper({QPageLayout::Portrait, 1000, 1500}));
        // beginDocument fails when the folder is missing.
        QCOMPARE(target->beginDocument(u"顺丰快递单"_s), written);
        if (written) {
            target->painter().drawLine(0, 0, 100, 100);
            // A run that ends the document again for another copy is told once.
            QVERIFY(target->endDocument());
            QVERIFY(target->beginDocument(u"顺丰快递单"_s));
            target->painter().drawLine(0, 0, 100, 100);
        }
        // The second end reports success again, yet the saved message below appears only once.
        QCOMPARE(target->endDocument(), written);
        target.reset();
        platform::Prompter::setInstance(nullptr);

        // The message is "PDF文件已保存：" and a carriage return before the full path.
        QCOMPARE(prompter.messages(), written ? QStringList{u"PDF文件已保存：\r"_s + file} : QStringList());
        QCOMPARE(QFileInfo::exists(file), written);
    }

    // The destination chosen in one print window is where 打印当前快递单 and the previews print
    // next, the PDF file too; a printer no longer installed is not kept.
    void chosenDestinationIsKept_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("systemDefault");
        QTest::addColumn<QString>("expected");
        const QStringList two{u"前台打印机"_s, u"仓库打印机"_s};
        const QString pdf = PrintDestination::pdfChoice;
        // Nothing chosen gives the system default; a chosen printer missing from the list is
        // dropped for the default; with no default the first printer wins; with no printers at all
        // the PDF file is used.
        QTest::newRow("nothingChosenIsTheSystemDefault") << QString() << two << u"仓库打印机"_s << u"仓库打印机"_s;
        QTest::newRow("pdfChosenOverThePrinter") << pdf << two << u"仓库打印机"_s << pdf;
        QTest::newRow("otherPrinterChosen") << u"前台打印机"_s << two << u"仓库打印机"_s << u"前台打印机"_s;
        QTest::newRow("chosenPrinterRemoved") << u"已卸载的打印机"_s << two << u"仓库打印机"_s << u"仓库打印机"_s;
        QTest::newRow("noDefaultIsTheFirstPrinter") << QString() << two << QString() << u"前台打印机"_s;
        QTest::newRow("noPrinterIsThePdfFile") << u"已卸载的打印机"_s << QStringList() << QString() << pdf;
    }

    void chosenDestinationIsKept()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, printers);
        QFETCH(QString, systemDefault);
        QFETCH(QString, expected);
        // The choice outlives the row, so it is cleared after the comparison.
        PrintDestination::choose(chosen);
        QCOMPARE(PrintDestination::choiceAmong(printers, systemDefault), expected);
        PrintDestination::choose(QString());
    }

    // Opening the PDF choice chooses it, even when the file's name is then not given.
    void openingChooses()
    {
        // Cleared first too, so an earlier choice cannot decide the result.
        PrintDestination::choose(QString());
        platform::ScriptedPrompter prompter;
        platform::Prompter::setInstance(&prompter);
        prompter.answerSaveFile(QString());
        QVERIFY(!PrintDestination::openFor(PrintDestination::pdfChoice, u"快递单"_s));
        platform::Prompter::setInstance(nullptr);
        // The PDF choice beats an installed default printer, although the save dialog was
        // cancelled.
        QCOMPARE(PrintDestination::choiceAmong({u"前台打印机"_s}, u"前台打印机"_s), PrintDestination::pdfChoice);
        PrintDestination::choose(QString());
    }
};

JIANJIE_TEST_MAIN(PrintDestinationTest)
#include "PrintDestinationTest.moc"
