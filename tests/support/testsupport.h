#pragma once

#include <QtTest/QtTest>

namespace TavlonTest {

// Makes the application the tests expect: Fusion style and DejaVu Sans at a
// fixed size, so pixels and metrics do not depend on the desktop.
void initApplication();

// Brackets the QApplication constructor: the platform plug-ins (offscreen,
// xcb) keep a few objects of their set-up until exit, which the leak checker
// must not count. Nothing of the project's own runs in between.
void beginPlatformSetup();
void endPlatformSetup();

} // namespace TavlonTest

// Like QTEST_MAIN, with the project's application set-up.
#define TVL_TEST_MAIN(TestObject)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TavlonTest::beginPlatformSetup();                                                                              \
        QApplication app(argc, argv);                                                                                  \
        TavlonTest::endPlatformSetup();                                                                                \
        TavlonTest::initApplication();                                                                                 \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
