#pragma once

#include <QApplication>
#include <QtTest>

namespace jianjie::test {
// Headless platform and a fixed DPI, so every run measures the same; a prompt the test did
// not script, or a message it never checked, fails the test.
void prepareTestEnvironment();
// Such prompts met after the last test function (a prompter destroyed with the test object);
// they fail the program.
bool unexpectedPromptsAfterTests();
}

#define JIANJIE_TEST_MAIN_WITH(Application, TestClass)                                       \
    int main(int argc, char **argv)                                                          \
    {                                                                                        \
        jianjie::test::prepareTestEnvironment();                                             \
        Application app(argc, argv);                                                         \
        int failed = 0;                                                                      \
        {                                                                                    \
            TestClass tc;                                                                    \
            QTEST_SET_MAIN_SOURCE_PATH                                                       \
            failed = QTest::qExec(&tc, argc, argv);                                          \
        }                                                                                    \
        return failed != 0 ? failed : int(jianjie::test::unexpectedPromptsAfterTests());     \
    }

// The one main of every test program.
#define JIANJIE_TEST_MAIN(TestClass) JIANJIE_TEST_MAIN_WITH(QApplication, TestClass)
// For tests without widgets.
#define JIANJIE_TEST_MAIN_CORE(TestClass) JIANJIE_TEST_MAIN_WITH(QCoreApplication, TestClass)
