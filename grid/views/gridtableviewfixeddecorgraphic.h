#pragma once

#include "gridgraphicprimitive.h"

namespace Tavlon {

class GridTableView;

// The separators drawn beside the fixed columns, over the header and the
// rows; it lies over the whole view and lets the mouse through.
class GridTableViewFixedDecorGraphic : public GridGraphicPrimitive
{
public:
    GridTableViewFixedDecorGraphic(GridTableView *view, GridGraphicPrimitive *parent);

    GridTableView *view() const { return m_view; }

    void paintEvent(QPainter *painter) override;

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
