/*
 * Paints a vertical strip just inside the inner edge of the last left-fixed column and of the
 * first right-fixed one, in the options' width and colour. No position is stored: each paint asks
 * the view for the two columns and takes the strips' places from their header sections.
 */
#include "gridtableviewfixeddecorgraphic.h"

#include "gridtablecolumnbase.h"
#include "gridtablecolumngraphic.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

#include <QPainter>

namespace Tavlon {

static QRect siteRect(const GridGraphicPrimitive *primitive)
{
    // Site coordinates are common to the header's sections and this primitive, so their places can
    // be compared.
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

GridTableViewFixedDecorGraphic::GridTableViewFixedDecorGraphic(GridTableView *view, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, parent->geometry())
    , m_view(view)
{
    setLayer(65);
    setTransparentForMouse(true);
}

void GridTableViewFixedDecorGraphic::paintEvent(QPainter *painter)
{
    GridTableColumnBase *lastLeft = nullptr;
    GridTableColumnBase *firstRight = nullptr;
    m_view->fixedColumnBounds(&lastLeft, &firstRight);
    const GridTableViewOptions *options = m_view->options();
    const int w = options->fixedSeparatorWidth();
    if (w <= 0)
        return;
    const QColor color = options->fixedSeparatorColor();
    const QPoint origin = mapPointToSite(QPoint(0, 0));
    // The strips lie where the fixed columns' sections are, from the sections' top down.
    int leftStripLeft = 0;
    bool hasLeftStrip = false;
    if (lastLeft && lastLeft->headerGraphic()) {
        const QRect section = siteRect(lastLeft->headerGraphic());
        const int right = section.right() - origin.x();
        // QRect's right is inclusive: with right 99 and w 2 the strip covers 96 and 97, two pixels
        // short of the section's end.
        leftStripLeft = right - w - 1;
        hasLeftStrip = true;
        const int top = section.top() - origin.y();
        painter->fillRect(QRect(leftStripLeft, top, w, height() - top), color);
    }
    if (firstRight && firstRight->headerGraphic()) {
        const QRect section = siteRect(firstRight->headerGraphic());
        const int left = section.left() - origin.x() + 1;
        // When the right-fixed section starts at or before the left strip, the left strip alone is
        // drawn.
        if (!hasLeftStrip || left > leftStripLeft) {
            const int top = section.top() - origin.y();
            painter->fillRect(QRect(left, top, w, height() - top), color);
        }
    }
}

} // namespace Tavlon
