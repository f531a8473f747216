#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridColumnBase;

// A header-look box that stands for a column in the group-by panel and in
// the field chooser. A click on it is a click on the column's header; it can
// always be dragged.
class TVL_EXPORT GridColumnElementGraphic : public GridGraphicPrimitive
{
public:
    GridColumnElementGraphic(GridGraphicPrimitive *parent, GridColumnBase *column);

    GridColumnBase *column() const { return m_column; }

    void paintEvent(QPainter *painter) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    bool checkDragStart(const QPoint &point) override;
    bool acceptDrop(const QPoint &point, GridDragDropObject *dragObject) override;
    GridDragDropObject *createDragDropObject(const QPoint &point) override;

private:
    GridColumnBase *m_column; // not owned
};

} // namespace Tavlon
