#pragma once

#include "gridcolumnelementgraphic.h"

namespace Tavlon {

class GridTableGroupPanelGraphic;

// The box of a grouped column in the group-by panel.
class GridTableGroupPanelColumnGraphic : public GridColumnElementGraphic
{
public:
    GridTableGroupPanelColumnGraphic(GridTableGroupPanelGraphic *panel, GridColumnBase *column);
};

} // namespace Tavlon
