#pragma once

#include "gridcolumnelementgraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableGroupPanelGraphic;

// The box of a grouped column in the group-by panel.
class TVL_EXPORT GridTableGroupPanelColumnGraphic : public GridColumnElementGraphic
{
public:
    GridTableGroupPanelColumnGraphic(GridTableGroupPanelGraphic *panel, GridColumnBase *column);

    // A drop on a box counts as a drop on the panel at that place.
    bool acceptDrop(const QPoint &point, GridDragDropObject *dragObject) override;
};

} // namespace Tavlon
