/*
 * Sets up the rows' container on layer 0 under the view's graphic, starting with an empty
 * rectangle.
 */
#include "gridrowsgraphic.h"

#include "grid.h"
#include "gridviewbase.h"
#include "gridviewgraphic.h"

namespace Tavlon {

// The view is dereferenced while the base is built, so it must not be null.
GridRowsGraphic::GridRowsGraphic(GridViewBase *view)
    : GridScrollableGraphicPrimitive(view->grid(), view->viewGraphic(), QRect())
{
    setScrollBarsPolicy(Never);
    setLayer(0);
}

void GridRowsGraphic::paintEvent(QPainter *) { }

} // namespace Tavlon
