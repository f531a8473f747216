#pragma once

#include "griddragdropobject.h"
#include "gridviewbase.h"
#include "tvlexport.h"

#include <QPoint>

namespace Tavlon {

class GridColumnBase;
class GridTableView;

// The drag of a column's header section. It keeps the view's update open
// from its construction to its destruction, so that whatever the drop
// changes is laid out once, after the drag.
class TVL_EXPORT GridTableDragColumnObject : public GridDragDropObject
{
    Q_OBJECT

public:
    GridTableDragColumnObject(
        GridTableView *view, const QPoint &pressPoint, GridColumnBase *column, GridGraphicPrimitive *source);
    ~GridTableDragColumnObject() override;

    GridTableView *view() const { return m_view; }
    GridColumnBase *column() const { return m_column; }
    // Where the mouse was inside the source section when the drag began.
    QPoint pressPoint() const { return m_pressPoint; }

private:
    GridTableView *m_view; // not owned
    GridColumnBase *m_column; // not owned
    QPoint m_pressPoint;
    GridViewUpdateLocker m_update;
};

} // namespace Tavlon
