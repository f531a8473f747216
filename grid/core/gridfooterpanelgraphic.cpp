/*
 * Paints a footer's plain background; what the options change is left to subclasses through
 * applyOptions().
 */
#include "gridfooterpanelgraphic.h"

#include "gridviewbase.h"
#include "gridviewgraphic.h"

#include <QPainter>

namespace Tavlon {

// The view's graphic must already exist, since it supplies both site and parent.
GridFooterPanelGraphic::GridFooterPanelGraphic(GridViewBase *view, const QRect &rect)
    : GridGraphicPrimitive(view->viewGraphic()->site(), view->viewGraphic(), rect)
    , m_view(view)
{
    setBorder(0);
}

void GridFooterPanelGraphic::paintEvent(QPainter *painter)
{
    painter->fillRect(clientRect(), Qt::white);
}

} // namespace Tavlon
