#pragma once

#include <QtTest/QtTest>

namespace TavlonTest {

// Makes the application the tests expect: Fusion style and DejaVu Sans at a
// fixed size, so pixels and metrics do not depend on the desktop.
void initApplication();

} // namespace TavlonTest

// Like QTEST_MAIN, with the project's application set-up.
#define TVL_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TavlonTest::initApplication();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
