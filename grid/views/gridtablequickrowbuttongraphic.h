#pragma once

#include "gridbufferedgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableVirtualRow;

// The row indicator left of a row, in the quick button's column: a header
// section with the focused row's state over it, or the new-item row's mark.
class TVL_EXPORT GridTableQuickRowButtonGraphic : public GridBufferedGraphicPrimitive
{
public:
    enum Indicator { NoIndicator = 0, SelectIndicator, EditIndicator, ModifyIndicator, NewRowIndicator };

    GridTableQuickRowButtonGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }
    // What the indicator shows now; while the slot's binding is stale, what it showed last.
    Indicator indicator() const;
    // The compiled-in image of an indicator; empty for NoIndicator.
    static QString imageName(Indicator indicator);

    void paintEvent(QPainter *painter) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;

protected:
    void paintBuffer(QPainter *painter) override;

private:
    Indicator readIndicator() const;

    GridTableVirtualRow *m_row; // not owned; owns this graphic
    Indicator m_indicator = NoIndicator; // shown at the last paint
};

} // namespace Tavlon
