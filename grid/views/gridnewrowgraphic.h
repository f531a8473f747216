#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;

// The prompt of the new-item row.
class TVL_EXPORT GridNewRowGraphic : public GridGraphicPrimitive
{
public:
    GridNewRowGraphic(GridTableView *view, GridGraphicPrimitive *parent);

    GridTableView *view() const { return m_view; }

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
