#pragma once

#include "gridscrollablegraphicprimitive.h"

namespace Tavlon {

// The header of a view: the group-by panel and the column sections.
class GridHeaderPanelGraphic : public GridScrollableGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridHeaderPanelGraphic(GridGraphicPrimitive *parent);

    virtual bool isGroupPanelVisible() const = 0;
    virtual void setGroupPanelVisible(bool visible) = 0;
};

} // namespace Tavlon
