#pragma once

#include "griddragdropobject.h"
#include "tvlexport.h"

#include <QBasicTimer>
#include <QPoint>
#include <QPointer>

#include <memory>

namespace Tavlon {

class GridModelRow;
class GridPersistentRowIndex;
class GridTableColumnBase;
class GridTableSelectionRubberBand;
class GridTableView;

// A selection drag over the rows: the rows from the pressed one to the one
// under the pointer become the selection, for the columns the dragged
// rectangle crosses (whole rows when it crosses none). With the options'
// rubber band the rectangle is shown and the selection is made on the
// release; without it the selection follows the pointer. While the pointer
// is outside the rows area the view scrolls by single steps every 25 ms.
class TVL_EXPORT GridTableSelectionObject : public GridDragDropObject
{
public:
    // anchorRow: the pressed data or group row; anchorColumn: the pressed
    // column's index in creation order, -1 for a group row; pressPoint: in
    // the pressed cell's or group row's coordinates.
    GridTableSelectionObject(
        GridTableView *view, const GridModelRow *anchorRow, int anchorColumn, const QPoint &pressPoint);
    ~GridTableSelectionObject() override;

    static constexpr int ScrollInterval = 25; // milliseconds

    // Only the multiple selection modes drag a selection, and not while a
    // cell is edited or a new row is added.
    static bool canStart(GridTableView *view);

    // Null once the view is gone; a drag can outlive it when the grid drops its view.
    GridTableView *view() const { return m_view.data(); }
    GridTableSelectionRubberBand *rubberBand() const;
    // The pressed row now, null once it is gone.
    GridModelRow *anchorRow() const;
    int anchorColumn() const;
    // The view index of the row under the pointer at the last selection, -1 before it.
    int currentRowIndex() const { return m_currentRow; }
    QPoint pressPoint() const { return m_pressPoint; }
    // The pointer of the last move, in site coordinates.
    QPoint lastPoint() const { return m_lastPoint; }
    const QBasicTimer &scrollTimer() const { return m_scrollTimer; }
    // The columns a band over that rectangle of the rows graphic crosses, in visual order.
    QList<GridTableColumnBase *> crossedColumns(const QRect &band) const;

    void start() override;
    void moveTo(const QPoint &point) override;
    void stop() override;

protected:
    bool event(QEvent *event) override;

private:
    void autoScroll(const QPoint &rowsPoint);
    void updateBand(const QPoint &rowsPoint);
    QPoint anchorPoint() const;
    void applySelection(const QPoint &point);

    QPointer<GridTableView> m_view; // not owned
    // Owned; a child of the rows graphic, which deletes it first when the view goes during a drag.
    QPointer<GridTableSelectionRubberBand> m_rubberBand;
    std::unique_ptr<GridPersistentRowIndex> m_anchor; // carries the anchor column
    int m_currentRow = -1;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    QBasicTimer m_scrollTimer;
};

} // namespace Tavlon
