#pragma once

#include "gridgraphicprimitive.h"

namespace Tavlon {

class GridViewBase;

// The footer of a view, below the rows: white, with the summary cells.
class GridFooterPanelGraphic : public GridGraphicPrimitive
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
