#include "gridtabledragcolumnobject.h"

#include "gridtableview.h"

namespace Tavlon {

GridTableDragColumnObject::GridTableDragColumnObject(
    GridTableView *view, const QPoint &pressPoint, GridColumnBase *column, GridGraphicPrimitive *source)
    : GridDragDropObject(source)
    , m_view(view)
    , m_column(column)
    , m_pressPoint(pressPoint)
    , m_update(view)
{
}

GridTableDragColumnObject::~GridTableDragColumnObject() = default;

} // namespace Tavlon
