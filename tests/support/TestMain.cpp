#include "TestMain.h"

#include "ScriptedPrompter.h"

namespace jianjie::test {

namespace {

bool promptsAfterTests = false;

void failUnexpectedPrompt(const QString &what)
{
    // Outside a test function there is no test to fail; the program's exit code carries it.
    if (QTest::currentTestFunction()) {
        QTest::qFail(qUtf8Printable(what), __FILE__, __LINE__);
    } else {
        qCritical("%s", qUtf8Printable(what));
        promptsAfterTests = true;
    }
}

} // namespace

void prepareTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    platform::ScriptedPrompter::setUnexpectedCallHandler(failUnexpectedPrompt);
}

bool unexpectedPromptsAfterTests() { return promptsAfterTests; }

} // namespace jianjie::test
