/*
 * Draws the rectangle of a selection drag through the widget style, as a primitive on the rows
 * graphic that is created hidden and lets the mouse through.
 */
#include "gridtableselectionrubberband.h"

#include "gridgraphicsite.h"
#include "gridrowsgraphic.h"
#include "gridtableview.h"

#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QStyleOptionRubberBand>

namespace Tavlon {

GridTableSelectionRubberBand::GridTableSelectionRubberBand(GridTableView *view)
    : GridGraphicPrimitive(view->rowsGraphic(), QRect())
{
    setTransparentForMouse(true);
    setLayer(Layer);
    // Being fixed horizontally, the band keeps its place when the rows graphic scrolls sideways.
    view->rowsGraphic()->setFixedHorizontal(this, true);
    setVisible(false);
}

void GridTableSelectionRubberBand::paintEvent(QPainter *painter)
{
    QStyleOptionRubberBand option;
    option.initFrom(site());
    option.rect = clientRect();
    option.shape = QRubberBand::Rectangle;
    option.opaque = true;
    site()->style()->drawControl(QStyle::CE_RubberBand, &option, painter, site());
}

} // namespace Tavlon
