#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;

// The separators drawn beside the fixed columns, over the header and the
// rows; it lies over the whole view and lets the mouse through.
class TVL_EXPORT GridTableViewFixedDecorGraphic : public GridGraphicPrimitive
{
public:
    GridTableViewFixedDecorGraphic(GridTableView *view, GridGraphicPrimitive *parent);

    GridTableView *view() const { return m_view; }

    void paintEvent(QPainter *painter) override;

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
