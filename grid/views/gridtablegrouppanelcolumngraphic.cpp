#include "gridtablegrouppanelcolumngraphic.h"

#include "gridtablegrouppanelgraphic.h"

namespace Tavlon {

GridTableGroupPanelColumnGraphic::GridTableGroupPanelColumnGraphic(
    GridTableGroupPanelGraphic *panel, GridColumnBase *column)
    : GridColumnElementGraphic(panel, column)
{
}

} // namespace Tavlon
