#pragma once

#include "gridgrouppanelgraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridColumnElementGraphic;
class GridTableHeaderGraphic;
class GridTableView;

// The group-by panel of a table view's header. The header rebuilds its boxes
// on every layout pass and places them as a staircase.
class TVL_EXPORT GridTableGroupPanelGraphic : public GridGroupPanelGraphic
{
public:
    GridTableGroupPanelGraphic(GridTableView *view, GridTableHeaderGraphic *header);

    GridTableHeaderGraphic *header() const { return m_header; }

    // Deletes every box and empties the list.
    void clearColumnGraphics();
    // Appends a box made with this panel as parent.
    void addColumnGraphic(GridColumnElementGraphic *box);

    // The base panel, then the connector lines between the boxes.
    void paintEvent(QPainter *painter) override;
    // Only a column drag of a column the view lets group; the drag object
    // finds the place and shows the arrows.
    bool acceptDrop(const QPoint &point, GridDragDropObject *dragObject) override;

private:
    GridTableHeaderGraphic *m_header; // not owned; the parent
};

} // namespace Tavlon
