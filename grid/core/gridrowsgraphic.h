#pragma once

#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridViewBase;

// The container of the row graphics; it never shows scroll bars of its own
// and paints nothing (the rows paint themselves).
class TVL_EXPORT GridRowsGraphic : public GridScrollableGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridRowsGraphic(GridViewBase *view);

    void paintEvent(QPainter *painter) override;
};

} // namespace Tavlon
