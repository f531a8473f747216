#include "gridtablecolumnsizingobject.h"

#include "gridtablecolumnbase.h"
#include "gridtablecolumngraphic.h"

namespace Tavlon {

GridTableColumnSizingObject::GridTableColumnSizingObject(GridTableColumnBase *column, int kind)
    : GridDragDropObject(column->headerGraphic())
    , m_column(column)
    , m_kind(kind)
{
    setStartOnPress(true);
}

} // namespace Tavlon
