/*
 * Builds a parentless window, which stays hidden until its owner shows it.
 */
#include "gridfloattoolwidget.h"

namespace Tavlon {

GridFloatToolWidget::GridFloatToolWidget()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
}

} // namespace Tavlon
