/*
 * Paints the bottom layer of a view; the options are read again at each paint, so no colour is
 * kept here, and without options nothing is filled.
 */
#include "gridviewgraphic.h"

#include "grid.h"
#include "gridviewbase.h"
#include "gridviewoptions.h"

#include <QPainter>

namespace Tavlon {

GridViewGraphic::GridViewGraphic(GridViewBase *view)
    : GridScrollableGraphicPrimitive(view->grid(), nullptr, QRect())
    , m_view(view)
{
}

void GridViewGraphic::paintEvent(QPainter *painter)
{
    const GridViewOptions *options = m_view->options();
    if (options && !options->isTransparentBackground())
        painter->fillRect(QRect(0, 0, width(), height()), options->backgroundColor());
}

} // namespace Tavlon
