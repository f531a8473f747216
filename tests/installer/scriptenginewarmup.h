#pragma once

// QtScript makes a few process-wide allocations the first time an engine is
// built and collects, and never frees them. Tests run that once up front with
// the leak checker looking away, so that it keeps watching everything the
// project allocates through QtScript later.

#include <QObject>
#include <QScriptEngine>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace TavlonTest {

inline void warmUpScriptEngine()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
    QScriptEngine engine;
    engine.evaluate(QStringLiteral("var o = {a: [1, 2]}; o.a.length"));
    engine.globalObject().setProperty(
        QStringLiteral("q"), engine.newQObject(new QObject, QScriptEngine::ScriptOwnership));
    engine.evaluate(QStringLiteral("q = null"));
    engine.collectGarbage();
}

} // namespace TavlonTest
