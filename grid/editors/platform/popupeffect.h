#pragma once

// Stands in for Qt 4's private qScrollEffect, which Qt 5 no longer offers.

class QWidget;

namespace Tavlon {

// Shows the popup at once, so that it is visible when this returns. Where the
// platform animates combo boxes it fades in over duration milliseconds.
void showPopupWithEffect(QWidget *popup, int duration);

} // namespace Tavlon
