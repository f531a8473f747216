#pragma once

#include "gridgraphicprimitive.h"

namespace Tavlon {

class GridTableView;

// The prompt of the new-item row.
class GridNewRowGraphic : public GridGraphicPrimitive
{
public:
    GridNewRowGraphic(GridTableView *view, GridGraphicPrimitive *parent);

    GridTableView *view() const { return m_view; }

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
