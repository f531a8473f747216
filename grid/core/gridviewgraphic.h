#pragma once

#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridViewBase;

// The root primitive of a view: it fills the background unless the options
// make it transparent; its children paint the rest.
class TVL_EXPORT GridViewGraphic : public GridScrollableGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridViewGraphic(GridViewBase *view);

    GridViewBase *view() const { return m_view; }

    void paintEvent(QPainter *painter) override;
    // Lays out header, rows and footer; invalidateHeight drops cached row heights.
    virtual void relayout(bool invalidateHeight) = 0;

private:
    GridViewBase *m_view; // not owned
};

} // namespace Tavlon
