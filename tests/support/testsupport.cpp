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
