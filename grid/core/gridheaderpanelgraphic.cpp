/*
 * Builds the header on its parent's site with an empty rectangle.
 */
#include "gridheaderpanelgraphic.h"

namespace Tavlon {

GridHeaderPanelGraphic::GridHeaderPanelGraphic(GridGraphicPrimitive *parent)
    : GridScrollableGraphicPrimitive(parent->site(), parent, QRect())
{
}

} // namespace Tavlon
