#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;

// The rectangle a selection drag sweeps, drawn by the style as a rubber
// band over the rows. It lies on the view's rows graphic, above the rows,
// ignores the mouse and stays hidden until the drag starts.
class TVL_EXPORT GridTableSelectionRubberBand : public GridGraphicPrimitive
{
public:
    explicit GridTableSelectionRubberBand(GridTableView *view);

    static constexpr int Layer = 1000;

    void paintEvent(QPainter *painter) override;
};

} // namespace Tavlon
