/*
 * Keeps the boxes of the grouped columns, joins neighbours with lines and hands column drags over
 * the panel to the drag object.
 */
#include "gridtablegrouppanelgraphic.h"

#include "gridcolumnelementgraphic.h"
#include "gridtablecolumn.h"
#include "gridtabledragcolumnobject.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"

#include <QPainter>

namespace Tavlon {

GridTableGroupPanelGraphic::GridTableGroupPanelGraphic(GridTableView *view, GridTableHeaderGraphic *header)
    : GridGroupPanelGraphic(view, header)
    , m_header(header)
{
    setLayer(55);
}

void GridTableGroupPanelGraphic::clearColumnGraphics()
{
    // The list is emptied before the boxes are deleted, so nothing that runs during the deletion
    // can reach a dead box through it.
    const QVector<GridColumnElementGraphic *> boxes = m_columnGraphics;
    m_columnGraphics.clear();
    qDeleteAll(boxes);
}

void GridTableGroupPanelGraphic::addColumnGraphic(GridColumnElementGraphic *box)
{
    // From here on clearColumnGraphics() deletes the box.
    m_columnGraphics.append(box);
}

void GridTableGroupPanelGraphic::paintEvent(QPainter *painter)
{
    GridGroupPanelGraphic::paintEvent(painter);
    if (m_columnGraphics.size() < 2)
        return;
    painter->setPen(Qt::black);
    for (int i = 0; i + 1 < m_columnGraphics.size(); ++i) {
        const QRect box = m_columnGraphics.at(i)->geometry();
        // For a box with right 84 and bottom 24 the line drops from y = 25 to 28 at x = 80, then
        // runs to x = 90, where the next box starts after a gap of 5.
        const int x = box.right() - 4;
        const int y = box.bottom();
        painter->drawLine(x, y + 1, x, y + 4);
        painter->drawLine(x, y + 4, box.right() + 6, y + 4);
    }
}

bool GridTableGroupPanelGraphic::acceptDrop(const QPoint &point, GridDragDropObject *dragObject)
{
    auto *drag = qobject_cast<GridTableDragColumnObject *>(dragObject);
    if (!drag)
        return false;
    auto *column = qobject_cast<GridTableColumn *>(drag->column());
    // The cast holds because the constructor takes only a GridTableView.
    if (!column || !static_cast<GridTableView *>(view())->isColumnGroupingAllowed(column))
        return false;
    return drag->dragOverGroupPanel(point, this);
}

} // namespace Tavlon
