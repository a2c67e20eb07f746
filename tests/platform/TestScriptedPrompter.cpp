/*
 * Tests ScriptedPrompter, the Prompter that answers from queued scripts instead of windows. It
 * checks that answers are kept in one queue per kind and consumed in order, that every call is
 * recorded with its arguments, and that unscripted questions and unread messages are reported
 * through the unexpected-call handler. It also checks how BusyCursor scopes and the
 * installed-instance slot behave across two prompters. init installs a handler that collects
 * reports into reported, and cleanup restores the previous handler, so each test starts with an
 * empty list.
 */
#include "TestMain.h"

#include "BusyCursor.h"
#include "ScriptedPrompter.h"

#include <memory>

using namespace Qt::StringLiterals;
using namespace jianjie::platform;
using Kind = ScriptedPrompter::Kind;
using Call = ScriptedPrompter::Call;

namespace {

// Nothing leaves the queue empty, Answer queues the given answer, and Cancel queues the cancel for
// that kind.
enum class Script { Nothing, Answer, Cancel };

// Font questions start from this choice, so a cancelled or unscripted font must report its colour,
// #000000.
const FontChoice initialFont{QFont(u"宋体"_s, 12), QColor(Qt::black)};

void script(ScriptedPrompter &prompter, Kind kind, Script how, const QString &answer)
{
    if (how == Script::Nothing)
        return;
    const bool cancel = how == Script::Cancel;
    switch (kind) {
    // Confirm has no cancel of its own: Cancel, and any answer other than 是, both queue a no.
    case Kind::Confirm: prompter.answerConfirm(!cancel && answer == u"是"); break;
    case Kind::Input: cancel ? prompter.cancelInput() : prompter.answerInput(answer); break;
    // Open and save answers have no separate cancel; an empty path stands for it.
    case Kind::OpenFile: prompter.answerOpenFile(cancel ? QString() : answer); break;
    case Kind::SaveFile: prompter.answerSaveFile(cancel ? QString() : answer); break;
    case Kind::Font:
        cancel ? prompter.cancelFont()
               : prompter.answerFont({initialFont.font, QColor::fromString(answer)});
        break;
    case Kind::Printer: cancel ? prompter.cancelPrinter() : prompter.answerPrinter(answer); break;
    // Messages take no answer, so nothing is queued.
    case Kind::Message: break;
    }
}

// Asks one question of `kind` as a window would; the result as text and whether it was given.
std::pair<QString, bool> ask(Prompter &prompter, Kind kind)
{
    bool ok = false;
    switch (kind) {
    case Kind::Confirm: {
        const bool yes = prompter.confirm(u"删除当前客户数据记录?"_s);
        // For confirm, the given flag is the yes itself, so a no and an unanswered question look
        // the same here.
        return {yes ? u"是"_s : u"否"_s, yes};
    }
    case Kind::Input: {
        const QString text = prompter.inputText(u"输入新纸张名称"_s, u"纸张名称"_s, QString(), &ok);
        return {text, ok};
    }
    case Kind::OpenFile: {
        const QString file = prompter.openFileName(u"请选择一个数据库文件"_s, u"/tmp"_s,
                                                   u"集铺数据文件(*.csv)|*.csv"_s);
        // File questions report success only through a non-empty path.
        return {file, !file.isEmpty()};
    }
    case Kind::SaveFile: {
        const QString file = prompter.saveFileName(u"请输入新生成的Excel文件名称"_s, u"/tmp"_s,
                                                   u"Microsoft文件(*.xls)|*.xls"_s, u"*.xls"_s);
        return {file, !file.isEmpty()};
    }
    case Kind::Font: {
        const FontChoice choice = prompter.chooseFont(initialFont, &ok);
        // The font result is reduced to the colour's #rrggbb name, which is what the table rows
        // compare.
        return {choice.color.name(), ok};
    }
    case Kind::Printer: {
        const QString printer = prompter.choosePrinter(u"办公室"_s, &ok);
        return {printer, ok};
    }
    // Messages are not asked through this helper, and it returns an empty pair for them.
    case Kind::Message: break;
    }
    return {};
}

// What the prompters under test reported as unexpected, in place of failing this test.
QStringList reported;

// Appends each report to reported, which init clears before every test.
void capture(const QString &what) { reported << what; }

} // namespace

class TestScriptedPrompter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void answersQueuePerKind();
    void recordsCallsWithArguments();
    void busyScopesNest();
    void destroyedPrompterUninstallsItself();
    void uncheckedMessagesAreReported_data();
    void uncheckedMessagesAreReported();

private:
    // The handler that was installed before the current test, put back in cleanup.
    ScriptedPrompter::UnexpectedCallHandler m_testHandler = nullptr;
};

void TestScriptedPrompter::init()
{
    reported.clear();
    // setUnexpectedCallHandler returns the handler it replaces, which is kept for cleanup.
    m_testHandler = ScriptedPrompter::setUnexpectedCallHandler(capture);
}

void TestScriptedPrompter::cleanup()
{
    ScriptedPrompter::setUnexpectedCallHandler(m_testHandler);
}

void TestScriptedPrompter::answers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Script>("how");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("expectedOk");
    QTest::addColumn<bool>("reportedUnasked");

    // An unscripted question still returns what a closed window would (no, cancel, or the initial
    // font) and files one report starting with the fixed phrase checked below.
    QTest::newRow("confirmUnansweredIsClosedWindow")
        << Kind::Confirm << Script::Nothing << QString() << u"否"_s << false << true;
    QTest::newRow("confirmYes") << Kind::Confirm << Script::Answer << u"是"_s << u"是"_s << true << false;
    QTest::newRow("confirmNo") << Kind::Confirm << Script::Answer << u"否"_s << u"否"_s << false << false;
    QTest::newRow("inputUnansweredIsCancel")
        << Kind::Input << Script::Nothing << QString() << QString() << false << true;
    QTest::newRow("inputCancelled") << Kind::Input << Script::Cancel << QString() << QString() << false << false;
    // Confirming an empty text still gives ok true, unlike a cancel.
    QTest::newRow("inputEmptyButConfirmed")
        << Kind::Input << Script::Answer << QString() << QString() << true << false;
    QTest::newRow("inputTyped") << Kind::Input << Script::Answer << u"A4纸"_s << u"A4纸"_s << true << false;
    QTest::newRow("openUnansweredIsCancel")
        << Kind::OpenFile << Script::Nothing << QString() << QString() << false << true;
    QTest::newRow("openChosen")
        << Kind::OpenFile << Script::Answer << u"/tmp/订单.csv"_s << u"/tmp/订单.csv"_s << true << false;
    // A scripted save path goes through the default-suffix rule, so /tmp/导出 comes back as
    // /tmp/导出.xls.
    QTest::newRow("saveGetsDefaultSuffix")
        << Kind::SaveFile << Script::Answer << u"/tmp/导出"_s << u"/tmp/导出.xls"_s << true << false;
    QTest::newRow("saveKeepsTypedSuffix")
        << Kind::SaveFile << Script::Answer << u"/tmp/导出.xlsx"_s << u"/tmp/导出.xlsx"_s << true << false;
    QTest::newRow("saveCancelled") << Kind::SaveFile << Script::Cancel << QString() << QString() << false << false;
    QTest::newRow("fontUnansweredKeepsInitial")
        << Kind::Font << Script::Nothing << QString() << u"#000000"_s << false << true;
    QTest::newRow("fontCancelledKeepsInitial")
        << Kind::Font << Script::Cancel << QString() << u"#000000"_s << false << false;
    QTest::newRow("fontChosen") << Kind::Font << Script::Answer << u"#ff0000"_s << u"#ff0000"_s << true << false;
    QTest::newRow("printerUnansweredIsCancel")
        << Kind::Printer << Script::Nothing << QString() << QString() << false << true;
    QTest::newRow("printerChosen")
        << Kind::Printer << Script::Answer << u"仓库"_s << u"仓库"_s << true << false;
}

void TestScriptedPrompter::answers()
{
    QFETCH(Kind, kind);
    QFETCH(Script, how);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(bool, expectedOk);
    QFETCH(bool, reportedUnasked);

    ScriptedPrompter prompter;
    script(prompter, kind, how, answer);
    const auto [result, ok] = ask(prompter, kind);
    QCOMPARE(result, expected);
    QCOMPARE(ok, expectedOk);
    QCOMPARE(reported.size(), reportedUnasked ? 1 : 0);
    if (reportedUnasked)
        QVERIFY2(reported.first().startsWith(u"question nobody scripted an answer for"_s), qPrintable(reported.first()));
    // Whatever the script, the queue ends empty and exactly one call of the asked kind is
    // recorded.
    QCOMPARE(prompter.pendingAnswers(), 0);
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.calls().first().kind, kind);
}

void TestScriptedPrompter::answersQueuePerKind()
{
    ScriptedPrompter prompter;
    // The input answer queued first does not hold up the confirms, which come out yes, no, yes in
    // the order they were queued.
    prompter.answerInput(u"新纸张"_s);
    prompter.answerConfirm(true);
    prompter.answerConfirm(false);
    prompter.answerConfirm(true);

    QVERIFY(prompter.confirm(u"一"_s));
    QVERIFY(!prompter.confirm(u"二"_s));
    bool ok = false;
    QCOMPARE(prompter.inputText(u"输入新纸张名称"_s, u"纸张名称"_s, QString(), &ok), u"新纸张"_s);
    QVERIFY(ok);
    // At this point only the third confirm answer is left.
    QCOMPARE(prompter.pendingAnswers(), 1);
    QVERIFY(prompter.confirm(u"三"_s));
    QVERIFY(reported.isEmpty());
    // The fourth confirm has no answer left, so it returns no and files exactly one report.
    QVERIFY(!prompter.confirm(u"四"_s));
    QCOMPARE(reported.size(), 1);
    QCOMPARE(prompter.pendingAnswers(), 0);
    // questions() lists every confirm text, answered or not, and nothing from other kinds.
    QCOMPARE(prompter.questions(), (QStringList{u"一"_s, u"二"_s, u"三"_s, u"四"_s}));
}

void TestScriptedPrompter::recordsCallsWithArguments()
{
    ScriptedPrompter prompter;
    prompter.answerConfirm(false);
    prompter.answerInput(u"B5"_s);
    prompter.answerSaveFile(QString());
    prompter.cancelFont();
    prompter.showMessage(u"无权删除数据！"_s);
    prompter.confirm(u"删除当前客户数据记录?"_s);
    // ok is left out here; the call is still recorded with its three arguments.
    prompter.inputText(u"输入新纸张名称"_s, u"纸张名称"_s, u"A4"_s);
    prompter.showMessage(u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s);
    prompter.saveFileName(u"请输入新生成的Excel文件名称"_s, u"/home"_s,
                          u"Microsoft文件(*.xls)|*.xls"_s, u"*.xls"_s);
    prompter.chooseFont({QFont(u"宋体"_s, 9), QColor(Qt::blue)});

    // Each Call holds the kind and its arguments as strings, in call order; a font is stored as
    // QFont::toString() followed by the colour name.
    const QList<Call> expected{
        {Kind::Message, {u"无权删除数据！"_s}},
        {Kind::Confirm, {u"删除当前客户数据记录?"_s}},
        {Kind::Input, {u"输入新纸张名称"_s, u"纸张名称"_s, u"A4"_s}},
        {Kind::Message, {u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s}},
        {Kind::SaveFile,
         {u"请输入新生成的Excel文件名称"_s, u"/home"_s, u"Microsoft文件(*.xls)|*.xls"_s, u"*.xls"_s}},
        {Kind::Font, {QFont(u"宋体"_s, 9).toString(), u"#0000ff"_s}},
    };
    QCOMPARE(prompter.calls(), expected);
    QCOMPARE(prompter.messages(),
             (QStringList{u"无权删除数据！"_s, u"您要保存的数据已被他人修改！\r请刷新数据后再修改！"_s}));
    QCOMPARE(prompter.questions(), QStringList{u"删除当前客户数据记录?"_s});

    prompter.clearCalls();
    QVERIFY(prompter.calls().isEmpty());
    // No report was filed, because every question had a scripted answer.
    QVERIFY(reported.isEmpty());
}

void TestScriptedPrompter::uncheckedMessagesAreReported_data()
{
    QTest::addColumn<int>("messagesShown");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<int>("expectedReports");

    QTest::newRow("messageNobodyCheckedFails") << 1 << false << 1;
    QTest::newRow("eachUncheckedMessageNamed") << 2 << false << 2;
    QTest::newRow("checkedMessagePasses") << 2 << true << 0;
}

// Messages never read through messages() are reported when the prompter is destroyed, one report
// per message; reading them once is enough to avoid any report.
void TestScriptedPrompter::uncheckedMessagesAreReported()
{
    QFETCH(int, messagesShown);
    QFETCH(bool, readBack);
    QFETCH(int, expectedReports);

    {
        ScriptedPrompter prompter;
        for (int i = 0; i < messagesShown; ++i)
            prompter.showMessage(u"数据保存失败!"_s);
        if (readBack)
            QCOMPARE(prompter.messages().size(), messagesShown);
        // Nothing is reported while the prompter lives; any reports come from its destruction at
        // the end of this block.
        QVERIFY(reported.isEmpty());
    }
    QCOMPARE(reported.size(), expectedReports);
    if (expectedReports > 0)
        QVERIFY(reported.first().contains(u"数据保存失败!"_s));
}

void TestScriptedPrompter::busyScopesNest()
{
    ScriptedPrompter first;
    ScriptedPrompter second;
    Prompter::setInstance(&first);
    {
        // Built without a prompter, the scope binds to the one installed at that moment, first.
        BusyCursor outer;
        QCOMPARE(first.busyDepth(), 1);
        // A scope ends on the prompter it began on, even when another one is installed meanwhile.
        Prompter::setInstance(&second);
        {
            BusyCursor inner(first);
            QCOMPARE(first.busyDepth(), 2);
        }
        QCOMPARE(first.busyDepth(), 1);
    }
    QCOMPARE(first.busyDepth(), 0);
    // Both scopes began and ended on first, two in total; second never saw a scope, although it
    // was installed while the inner scope ran.
    QCOMPARE(first.busyCount(), 2);
    QCOMPARE(second.busyCount(), 0);
    // Uninstalls, so no installed prompter is left pointing at these local objects once they are
    // destroyed.
    Prompter::setInstance(nullptr);
}

void TestScriptedPrompter::destroyedPrompterUninstallsItself()
{
    ScriptedPrompter outer;
    Prompter::setInstance(&outer);
    {
        auto inner = std::make_unique<ScriptedPrompter>();
        // setInstance returns the prompter it replaced.
        QCOMPARE(Prompter::setInstance(inner.get()), &outer);
        QCOMPARE(&Prompter::instance(), inner.get());
        inner.reset();
        // Destroying the installed prompter empties the slot instead of bringing back the previous
        // one, so outer has to be installed again below.
        QVERIFY(!Prompter::hasInstance());
    }
    Prompter::setInstance(&outer);
    QCOMPARE(&Prompter::instance(), &outer);
    Prompter::setInstance(nullptr);
}

JIANJIE_TEST_MAIN(TestScriptedPrompter)

#include "TestScriptedPrompter.moc"
