#pragma once

#include "gridbufferedgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableVirtualRow;

// The row indicator left of a row, in the quick button's column.
class TVL_EXPORT GridTableQuickRowButtonGraphic : public GridBufferedGraphicPrimitive
{
public:
    GridTableQuickRowButtonGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }

    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;

protected:
    void paintBuffer(QPainter *painter) override;

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
};

} // namespace Tavlon
