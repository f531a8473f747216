#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableVirtualRow;

// The band at the left of a grouped row, one 20-pixel strip per level.
class TVL_EXPORT GridTableGroupIndentGraphic : public GridGraphicPrimitive
{
public:
    GridTableGroupIndentGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
};

} // namespace Tavlon
