/*
 * Tests the paper window against a program folder of its own. init points the program root at a
 * temporary directory, writes a paper list of A4 and 标签卷, stores an A4 size of 2100×2970 and
 * installs a scripted prompter so messages and input answers are captured. Each test builds a
 * window through window(), works its controls by object name, then reads back the size and list
 * files, the prompter's messages, the template record or the printers handed to the
 * default-printer callback. cleanup undoes init in reverse order.
 */
#include "PaperWindow.h"

#include "PaperSizes.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "DataModule.h"

#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace jianjie;
using namespace jianjie::templates;
using namespace Qt::StringLiterals;
using printing::ui::PrinterChoice;
using printing::ui::PaperWindow;

// The paper window on a program folder of its own whose paper list holds A4 and a label roll.
class PaperWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed as the process-wide Prompter in init and uninstalled in cleanup before it is
    // destroyed.
    std::unique_ptr<platform::ScriptedPrompter> m_prompter;
    std::unique_ptr<data::DataModule> m_module;
    TemplateRecord m_record;
    // Printer names the window asked to make the default, in call order.
    QStringList m_defaults;

    std::unique_ptr<PaperWindow> window()
    {
        // Two printers with 甲 current; the callback records each printer it is handed and reports
        // success, leaving the QString* argument untouched.
        PrinterChoice printers{{u"甲"_s, u"乙"_s}, u"甲"_s, [this](const QString &printer, QString *) {
                                   m_defaults << printer;
                                   return true;
                               }};
        // The window gets a pointer to m_record, so settings such as the feed direction land
        // there; showPapers fills the controls before any test reads them.
        auto shown = std::make_unique<PaperWindow>(*m_module, &m_record, printers);
        shown->showPapers();
        return shown;
    }

    template<typename Widget>
    static Widget *control(QWidget &window, const QString &name)
    {
        // A missing control stops the run with its name rather than crashing later on a null
        // pointer.
        auto *widget = window.findChild<Widget *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }

    static void choosePaper(QWidget &window, const QString &paper)
    {
        auto *papers = control<QComboBox>(window, u"ComboBox2"_s);
        // An unknown paper gives findText -1, which clears the selection.
        papers->setCurrentIndex(papers->findText(paper));
        // setCurrentIndex does not emit activated, so it is emitted by hand to run the window's
        // reaction to a user's choice.
        emit papers->activated(papers->currentIndex());
    }

    // A missing or unreadable file reads as an empty list, so the comparison fails instead of
    // throwing.
    static QStringList lines(const QString &path) { return settings::ListFile::read(path).value_or(QStringList()); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The program folder is moved before anything writes a paper file.
        settings::ProgramDir::setRoot(m_dir->path());
        QVERIFY(QDir(m_dir->path()).mkpath(u"set"_s));
        QVERIFY(settings::ListFile::write(PaperSizes::listPath(), {u"A4"_s, u"标签卷"_s}));
        // Only A4 gets a stored size; 标签卷 has none, which paperWithoutSizeBecomesTheDefault relies
        // on.
        QVERIFY(PaperSizes::save(u"A4"_s, QSize(2100, 2970)));
        m_prompter = std::make_unique<platform::ScriptedPrompter>();
        platform::Prompter::setInstance(m_prompter.get());
        m_module = std::make_unique<data::DataModule>();
        // A fresh record keeps a feed direction set by one test out of the next.
        m_record = TemplateRecord();
        m_defaults.clear();
    }

    void cleanup()
    {
        // The module goes first, the prompter is unregistered before it is freed, and the root is
        // cleared before the temporary folder is removed.
        m_module.reset();
        platform::Prompter::setInstance(nullptr);
        m_prompter.reset();
        settings::ProgramDir::setRoot({});
        m_dir.reset();
    }

    void opensOnTheDefaultPaper()
    {
        // 2000×2800 differs from the 2100×2970 of init, proving the boxes come from the stored
        // file.
        QVERIFY(PaperSizes::save(u"A4"_s, QSize(2000, 2800)));
        auto shown = window();
        QCOMPARE(control<QComboBox>(*shown, u"ComboBox2"_s)->currentText(), u"A4"_s);
        QCOMPARE(control<QSpinBox>(*shown, u"UpDown1"_s)->value(), 2000);
        QCOMPARE(control<QSpinBox>(*shown, u"UpDown2"_s)->value(), 2800);
        QCOMPARE(control<QComboBox>(*shown, u"ComboBox1"_s)->currentText(), u"甲"_s);
    }

    void paperWithoutSizeBecomesTheDefault()
    {
        auto shown = window();
        // Choosing the paper without a size writes one of 2101×2970 and makes it the default
        // paper.
        choosePaper(*shown, u"标签卷"_s);
        QCOMPARE(lines(PaperSizes::sizePath(u"标签卷"_s)), (QStringList{u"2101"_s, u"2970"_s}));
        QCOMPARE(PaperSizes::defaultName(), std::optional<QString>(u"标签卷"_s));
        QCOMPARE(control<QSpinBox>(*shown, u"UpDown1"_s)->value(), 2101);
    }

    void cancelWritesNothingOkWritesTheBoxes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("stored");
        // Button2 leaves the stored 2100×2970; Button3 and Button4 both write the boxes' 1000×500.
        QTest::newRow("cancel") << u"Button2"_s << QStringList{u"2100"_s, u"2970"_s};
        QTest::newRow("ok") << u"Button3"_s << QStringList{u"1000"_s, u"500"_s};
        QTest::newRow("save") << u"Button4"_s << QStringList{u"1000"_s, u"500"_s};
    }

    void cancelWritesNothingOkWritesTheBoxes()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, stored);
        auto shown = window();
        control<QSpinBox>(*shown, u"UpDown1"_s)->setValue(1000);
        control<QSpinBox>(*shown, u"UpDown2"_s)->setValue(500);
        control<QPushButton>(*shown, button)->click();
        QCOMPARE(lines(PaperSizes::sizePath(u"A4"_s)), stored);
        QVERIFY(m_prompter->messages().isEmpty());
    }

    void addingPapers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("message");
        QTest::newRow("new") << u"快递卷"_s << QStringList{u"A4"_s, u"标签卷"_s, u"快递卷"_s} << u"新纸张添加成功！"_s;
        QTest::newRow("exists") << u"标签卷"_s << QStringList{u"A4"_s, u"标签卷"_s}
                                << u"纸张名称 标签卷 已经存在！请重新输入添加纸张！"_s;
    }

    void addingPapers()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, list);
        QFETCH(QString, message);
        auto shown = window();
        // The name the input prompt returns must be queued before Button1 opens it.
        m_prompter->answerInput(name);
        control<QPushButton>(*shown, u"Button1"_s)->click();
        QCOMPARE(m_prompter->messages(), QStringList{message});
        QCOMPARE(lines(PaperSizes::listPath()), list);
        // The size file is checked only after a success message; a new paper gets 2100×2970.
        if (list.contains(name) && message.startsWith(u"新"_s))
            QCOMPARE(lines(PaperSizes::sizePath(name)), (QStringList{u"2100"_s, u"2970"_s}));
        // The new paper is listed but not chosen.
        QCOMPARE(control<QComboBox>(*shown, u"ComboBox2"_s)->currentText(), u"A4"_s);
    }

    void withoutPaperListSaysNot()
    {
        // Without the list file the window says "Not" and offers only the built-in papers.
        QVERIFY(QFile::remove(PaperSizes::listPath()));
        auto shown = window();
        QCOMPARE(m_prompter->messages(), QStringList{u"Not"_s});
        QCOMPARE(control<QComboBox>(*shown, u"ComboBox2"_s)->count(), PaperSizes::builtInNames().size());
    }

    void directionAndPrinter()
    {
        auto shown = window();
        // RadioButton6 starts checked; clicking RadioButton5 sets the record's feed direction to
        // Vertical.
        QVERIFY(control<QRadioButton>(*shown, u"RadioButton6"_s)->isChecked());
        control<QRadioButton>(*shown, u"RadioButton5"_s)->click();
        QCOMPARE(m_record.jinZhiFangXiang(), TemplateRecord::FeedDirection::Vertical);
        auto *printers = control<QComboBox>(*shown, u"ComboBox1"_s);
        printers->setCurrentIndex(1);
        // Emitted by hand for the same reason as in choosePaper; choosing 乙 calls the callback
        // once with 乙.
        emit printers->activated(1);
        QCOMPARE(m_defaults, QStringList{u"乙"_s});
    }
};

JIANJIE_TEST_MAIN(PaperWindowTest)
#include "PaperWindowTest.moc"
