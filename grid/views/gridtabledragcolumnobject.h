#pragma once

#include "griddragdropobject.h"
#include "gridviewbase.h"
#include "tvlexport.h"

#include <QCursor>
#include <QPoint>

class QTimer;

namespace Tavlon {

class ColumnArrowWidget;
class DragColumnWidget;
class GridColumnBase;
class GridGroupPanelGraphic;
class GridTableView;

// The drag of a column's header section (or of its group-panel or field-chooser
// box). Between two sections it moves the column, on the group-by panel it
// groups by it, a grouped column dropped on the header is ungrouped, and
// outside the view or on the field chooser the column is hidden. A floating
// image of the section follows the mouse and arrows mark the drop place.
//
// It keeps the view's update open from its construction to its destruction,
// so that whatever the drop changes is laid out once, after the drag.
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

    void start() override;
    void moveTo(const QPoint &point) override;
    void dropped() override;
    void stop() override;

    // Called by a section's acceptDrop: whether a drop at the point (in the
    // target's section) moves the column; shows the arrows when it does.
    virtual bool dragOverColumn(const QPoint &point, GridColumnBase *target);
    // Called by the group panel's acceptDrop with a point in the panel.
    virtual bool dragOverGroupPanel(const QPoint &point, GridGroupPanelGraphic *panel);
    virtual void resetTarget();
    // The global top-left and width of the part of the header the column
    // may scroll over: the data area less the fixed columns for a scrolling
    // column, the whole data area for a fixed one.
    virtual void horizontalScrollArea(GridColumnBase *column, QPoint *topLeft, int *width) const;

    // The visual index the column takes on a drop, -1 for none.
    int insertIndex() const { return m_headerInsertIndex; }
    void setInsertIndex(int index) { m_headerInsertIndex = index; }
    // The position among the grouped columns a drop groups at, -1 for none.
    int groupInsertIndex() const { return m_groupInsertIndex; }
    // A drop now hides the column.
    bool isRemoveMode() const { return m_removeMode; }
    void setRemoveMode(bool removeMode) { m_removeMode = removeMode; }
    // Whether the global point is over the shown field chooser, whose drag
    // highlight follows the answer.
    bool isOverFieldChooser(const QPoint &globalPoint) const;

    DragColumnWidget *dragWidget() const { return m_dragWidget; }
    ColumnArrowWidget *upArrow() const { return m_upArrow; }
    ColumnArrowWidget *downArrow() const { return m_downArrow; }
    ColumnArrowWidget *leftArrow() const { return m_leftArrow; }
    ColumnArrowWidget *rightArrow() const { return m_rightArrow; }
    QTimer *scrollTimer() const { return m_scrollTimer; }
    QCursor removeCursor() const { return m_removeCursor; }
    QCursor scrollLeftCursor() const { return m_scrollLeftCursor; }
    QCursor scrollRightCursor() const { return m_scrollRightCursor; }

    // Distance from the scrolling area's edges within which the view scrolls.
    static constexpr int ScrollEdge = 35;
    static constexpr int ScrollDelay = 1000; // milliseconds of rest before scrolling
    static constexpr int ScrollInterval = 10; // milliseconds between steps

protected:
    void hideArrows();
    // The scrolling area, as tall as the view graphic.
    QRect scrollAreaRect(GridColumnBase *column) const;
    // The up and down arrows at the target section's edge for a DropZone of 1 or 2.
    void showHeaderArrows(GridColumnBase *target, int zone);

private Q_SLOTS:
    void scrollToCursor();

private:

    GridTableView *m_view; // not owned
    GridColumnBase *m_column; // not owned
    QPoint m_pressPoint;
    DragColumnWidget *m_dragWidget; // owned
    QTimer *m_scrollTimer; // child of this object
    QCursor m_removeCursor;
    QCursor m_scrollLeftCursor;
    QCursor m_scrollRightCursor;
    int m_groupInsertIndex = -1;
    int m_headerInsertIndex = -1;
    bool m_removeMode = false;
    ColumnArrowWidget *m_upArrow; // owned
    ColumnArrowWidget *m_downArrow; // owned
    ColumnArrowWidget *m_leftArrow; // owned
    ColumnArrowWidget *m_rightArrow; // owned
    GridViewUpdateLocker m_update;
};

} // namespace Tavlon
