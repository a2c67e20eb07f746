#pragma once

#include <QApplication>
#include <QtTest>

namespace jianjie::test {
// Headless platform and a fixed DPI, so every run measures the same.
void prepareTestEnvironment();
}

// The one main of every test program.
#define JIANJIE_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char **argv)                                                          \
    {                                                                                        \
        jianjie::test::prepareTestEnvironment();                                             \
        QApplication app(argc, argv);                                                        \
        TestClass tc;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                           \
        return QTest::qExec(&tc, argc, argv);                                                \
    }

// For tests without widgets.
#define JIANJIE_TEST_MAIN_CORE(TestClass)                                                    \
    int main(int argc, char **argv)                                                          \
    {                                                                                        \
        jianjie::test::prepareTestEnvironment();                                             \
        QCoreApplication app(argc, argv);                                                    \
        TestClass tc;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                           \
        return QTest::qExec(&tc, argc, argv);                                                \
    }
