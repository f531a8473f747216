/*
 * Makes a column's section as a child of the view's header, which must already exist; it starts 65
 * wide.
 */
#include "gridcolumngraphic.h"

#include "gridcolumnbase.h"
#include "gridheaderpanelgraphic.h"
#include "gridviewbase.h"

namespace Tavlon {

GridColumnGraphic::GridColumnGraphic(GridColumnBase *column)
    : GridGraphicPrimitive(column->view()->headerGraphic()->site(), column->view()->headerGraphic(),
        QRect(0, 0, 65, column->view()->columnRowHeight(column)))
    , m_column(column)
{
}

} // namespace Tavlon
