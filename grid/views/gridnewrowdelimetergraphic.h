#pragma once

#include "gridgraphicprimitive.h"

namespace Tavlon {

// The 5-pixel line between the new-item row and the data rows.
class GridNewRowDelimeterGraphic : public GridGraphicPrimitive
{
public:
    explicit GridNewRowDelimeterGraphic(GridGraphicPrimitive *parent);
};

} // namespace Tavlon
