#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridViewBase;

// The footer of a view, below the rows: white, with the summary cells.
class TVL_EXPORT GridFooterPanelGraphic : public GridGraphicPrimitive
{
public:
    GridFooterPanelGraphic(GridViewBase *view, const QRect &rect);

    GridViewBase *view() const { return m_view; }

    void paintEvent(QPainter *painter) override;
    virtual void applyOptions() = 0;

private:
    GridViewBase *m_view; // not owned
};

} // namespace Tavlon
