/*
 * Passes a drop on a grouped column's box to the panel that holds it, and returns the panel's
 * answer.
 */
#include "gridtablegrouppanelcolumngraphic.h"

#include "gridtablegrouppanelgraphic.h"

namespace Tavlon {

GridTableGroupPanelColumnGraphic::GridTableGroupPanelColumnGraphic(
    GridTableGroupPanelGraphic *panel, GridColumnBase *column)
    : GridColumnElementGraphic(panel, column)
{
}

bool GridTableGroupPanelColumnGraphic::acceptDrop(const QPoint &point, GridDragDropObject *dragObject)
{
    GridGraphicPrimitive *panel = parent();
    if (!panel)
        return false;
    // The point goes through site coordinates, since box and panel each have their own.
    return panel->acceptDrop(panel->contentPointFromSite(mapContentToSite(point)), dragObject);
}

} // namespace Tavlon
