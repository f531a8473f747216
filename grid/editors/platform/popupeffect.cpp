#include "popupeffect.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QWidget>

namespace Tavlon {

void showPopupWithEffect(QWidget *popup, int duration)
{
    if (!popup)
        return;
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateCombo) && duration > 0;
    if (animate)
        popup->setWindowOpacity(0.0);
    popup->raise();
    popup->show();
    if (!animate)
        return;
    // A fade rather than a scroll: sliding would fight the size the user gave the popup.
    auto *animation = new QPropertyAnimation(popup, "windowOpacity", popup);
    animation->setDuration(duration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace Tavlon
