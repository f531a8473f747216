#pragma once

#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

// The header of a view: the group-by panel and the column sections.
class TVL_EXPORT GridHeaderPanelGraphic : public GridScrollableGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridHeaderPanelGraphic(GridGraphicPrimitive *parent);

    virtual bool isGroupPanelVisible() const = 0;
    virtual void setGroupPanelVisible(bool visible) = 0;
};

} // namespace Tavlon
