#include "gridgraphicprimitivescrollbar.h"

#include "gridgraphicsite.h"
#include "gridscrollablegraphicprimitive.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace Tavlon {

GridGraphicPrimitiveScrollBar::GridGraphicPrimitiveScrollBar(
    Qt::Orientation orientation, GridScrollableGraphicPrimitive *owner)
    : QScrollBar(orientation, owner->site())
    , m_owner(owner)
{
    setAttribute(Qt::WA_MouseTracking);
    // Opaque, so that a moved slider does not make the site paint under the bar.
    setAutoFillBackground(true);
    // A new scroll bar is 100x30 until placed; the first layout needs its real extent.
    resize(sizeHint());
    // Shown only once the owner decides it is needed.
    hide();
}

void GridGraphicPrimitiveScrollBar::forwardWheelEvent(QWheelEvent *event)
{
    wheelEvent(event);
}

void GridGraphicPrimitiveScrollBar::mousePressEvent(QMouseEvent *event)
{
    const bool enabled
        = orientation() == Qt::Horizontal ? m_owner->isHorizontalScrollEnabled() : m_owner->isVerticalScrollEnabled();
    if (!enabled) {
        // Swallowed, so that it does not reach the site under the bar either.
        event->accept();
        return;
    }
    QScrollBar::mousePressEvent(event);
}

void GridGraphicPrimitiveScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    QScrollBar::mouseMoveEvent(event);
    // The site works from the global position; the local one is given in its own coordinates.
    GridGraphicSite *site = m_owner->site();
    const QPointF local = site->mapFromGlobal(event->globalPos());
    const QPointF windowPos = site->window()->mapFromGlobal(event->globalPos());
    QMouseEvent move(QEvent::MouseMove, local, windowPos, event->screenPos(), event->button(), event->buttons(),
        event->modifiers(), event->source());
    QCoreApplication::sendEvent(site, &move);
}

} // namespace Tavlon
