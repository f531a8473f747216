#pragma once

#include "tvlexport.h"

#include <QScrollBar>

namespace Tavlon {

class GridScrollableGraphicPrimitive;

// A scroll bar of a scrollable primitive, a child widget of the site laid over
// the primitive's client area. It refuses presses while its owner disables
// scrolling in its direction and passes mouse moves on to the site, so that
// hovering and drags go on over it.
class TVL_EXPORT GridGraphicPrimitiveScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    GridGraphicPrimitiveScrollBar(Qt::Orientation orientation, GridScrollableGraphicPrimitive *owner);

    GridScrollableGraphicPrimitive *owner() const { return m_owner; }

    // Scrolls by the wheel event as the bar's own wheel handling does; the
    // event is accepted only when the value changed.
    void forwardWheelEvent(QWheelEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    GridScrollableGraphicPrimitive *m_owner; // not owned; owns this bar
};

} // namespace Tavlon
