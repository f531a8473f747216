#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

// The 5-pixel line between the new-item row and the data rows, drawn as a header section.
class TVL_EXPORT GridNewRowDelimeterGraphic : public GridGraphicPrimitive
{
public:
    explicit GridNewRowDelimeterGraphic(GridGraphicPrimitive *parent);

    void paintEvent(QPainter *painter) override;
};

} // namespace Tavlon
