#include "gridtablegrouppanelgraphic.h"

#include "gridcolumnelementgraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"

namespace Tavlon {

GridTableGroupPanelGraphic::GridTableGroupPanelGraphic(GridTableView *view, GridTableHeaderGraphic *header)
    : GridGroupPanelGraphic(view, header)
    , m_header(header)
{
    setLayer(55);
}

void GridTableGroupPanelGraphic::clearColumnGraphics()
{
    const QVector<GridColumnElementGraphic *> boxes = m_columnGraphics;
    m_columnGraphics.clear();
    qDeleteAll(boxes);
}

void GridTableGroupPanelGraphic::addColumnGraphic(GridColumnElementGraphic *box)
{
    m_columnGraphics.append(box);
}

} // namespace Tavlon
