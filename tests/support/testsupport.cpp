#include "testsupport.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TVL_HAS_LSAN 1
#endif

namespace TavlonTest {

void beginPlatformSetup()
{
    // The tests need neither GL nor a session bus, and the xcb platform leaks
    // at exit in both.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
#ifdef TVL_HAS_LSAN
    __lsan_disable();
#endif
}

void endPlatformSetup()
{
#ifdef TVL_HAS_LSAN
    __lsan_enable();
#endif
}

void initApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
}

} // namespace TavlonTest
