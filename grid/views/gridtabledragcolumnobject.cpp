/*
 * Carries a column through a drag, from the floating image shown by start() to the clean-up in
 * stop(). The drop targets call dragOverColumn() or dragOverGroupPanel(), which store a header or
 * group index and place the arrows; dropped() later applies those two indexes. moveTo() also
 * switches the remove mode, which stop() turns into hiding the column, and starts a one-shot timer
 * near the edges of the scrolling area. scrollToCursor() then scrolls in steps, rearms the timer
 * and replays a mouse move so that the target is worked out again.
 */
#include "gridtabledragcolumnobject.h"

#include "columnarrowwidget.h"
#include "dragcolumnwidget.h"
#include "grid.h"
#include "gridcolumnelementgraphic.h"
#include "griddrawing.h"
#include "gridfieldchooserwindow.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridgraphicsite.h"
#include "gridgrouppanelgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace Tavlon {

namespace {

QCursor maskedCursor(const QString &fileName)
{
    // Negative hot spot coordinates make Qt put the hot spot at the pixmap's centre.
    return QCursor(makeMaskedPixmap(fileName), -1, -1);
}

} // namespace

// The update lock is the last member, so it is taken after the widgets exist and released only
// when the destructor body has deleted them.
GridTableDragColumnObject::GridTableDragColumnObject(
    GridTableView *view, const QPoint &pressPoint, GridColumnBase *column, GridGraphicPrimitive *source)
    : GridDragDropObject(source)
    , m_view(view)
    , m_column(column)
    , m_pressPoint(pressPoint)
    , m_dragWidget(new DragColumnWidget(column, source))
    , m_scrollTimer(new QTimer(this))
    , m_removeCursor(maskedCursor(QStringLiteral(":res/removecursor.png")))
    , m_scrollLeftCursor(maskedCursor(QStringLiteral(":res/scrollleftcursor.png")))
    , m_scrollRightCursor(maskedCursor(QStringLiteral(":res/scrollrightcursor.png")))
    , m_upArrow(new ColumnArrowWidget(ColumnArrowWidget::PointsUp))
    , m_downArrow(new ColumnArrowWidget(ColumnArrowWidget::PointsDown))
    , m_leftArrow(new ColumnArrowWidget(ColumnArrowWidget::PointsLeft))
    , m_rightArrow(new ColumnArrowWidget(ColumnArrowWidget::PointsRight))
    , m_update(view)
{
    m_scrollTimer->setSingleShot(true);
    connect(m_scrollTimer, &QTimer::timeout, this, &GridTableDragColumnObject::scrollToCursor);
}

GridTableDragColumnObject::~GridTableDragColumnObject()
{
    delete m_dragWidget;
    delete m_upArrow;
    delete m_downArrow;
    delete m_leftArrow;
    delete m_rightArrow;
}

void GridTableDragColumnObject::start()
{
    GridDragDropObject::start();
    // Keeps the pressed spot of the image under the mouse: with the cursor at (300, 200) and a
    // press point of (12, 8) the image goes to (288, 192).
    m_dragWidget->move(cursorPos() - m_pressPoint);
    m_dragWidget->show();
}

void GridTableDragColumnObject::hideArrows()
{
    m_upArrow->hide();
    m_downArrow->hide();
    m_leftArrow->hide();
    m_rightArrow->hide();
}

void GridTableDragColumnObject::moveTo(const QPoint &point)
{
    const QPoint p = cursorPos();
    // Asked once per move, since the call also switches the chooser's highlight.
    const bool overChooser = isOverFieldChooser(p);
    m_dragWidget->update();
    m_dragWidget->move(p - m_pressPoint);
    if (!target()) {
        resetTarget();
        hideArrows();
    }

    GridTableViewGraphic *viewGraphic = m_view->tableViewGraphic();
    const QRect viewRect(viewGraphic->mapToGlobal(QPoint(0, 0)), viewGraphic->geometry().size());
    // A chooser lying over the view counts as outside, while a column that may not be removed
    // counts as inside everywhere and so never enters the remove mode here.
    const bool inside = (viewRect.contains(p) && !overChooser) || !m_view->isColumnRemovingAllowed(m_column);
    // A hidden column (dragged from the field chooser) has nothing to remove.
    if (m_column->isVisible()) {
        if (inside && m_removeMode) {
            m_removeMode = false;
            resetForbiddenCursor();
        } else if (!inside && !m_removeMode) {
            setForbiddenCursor(m_removeCursor);
            m_removeMode = true;
        }
    }
    // After the mode, so that the cursor shows the mode of this move.
    GridDragDropObject::moveTo(point);

    // A running timer is left alone, so further moves do not put off the pending step;
    // scrollToCursor() checks the position again when it fires.
    if (!m_view->options()->isDragScrollEnabled() || m_scrollTimer->isActive())
        return;
    GridGraphicPrimitiveScrollBar *bar = viewGraphic->horizontalScrollBar();
    if (!bar || bar->isHidden())
        return;
    // With an area starting at 100 and 400 wide, x from 100 to 134 asks for a scroll to the left
    // and x from 466 to 499 for one to the right.
    const QRect area = scrollAreaRect(m_column);
    if (!area.contains(p))
        return;
    // Only towards an end the bar has not reached, so that a pointer resting
    // at a scrolled-out edge leaves no timer running.
    const bool towardsLeft = p.x() - area.left() < ScrollEdge && bar->value() > bar->minimum();
    const bool towardsRight = area.left() + area.width() - p.x() < ScrollEdge && bar->value() < bar->maximum();
    if (towardsLeft || towardsRight)
        m_scrollTimer->start(ScrollDelay);
    else
        m_scrollTimer->stop();
}

bool GridTableDragColumnObject::dragOverColumn(const QPoint &point, GridColumnBase *target)
{
    // Clears both indexes first, so a refusal below leaves no drop place and an earlier group
    // position cannot survive.
    resetTarget();
    auto *dragged = qobject_cast<GridTableColumn *>(m_column);
    auto *over = qobject_cast<GridTableColumn *>(target);
    if (!dragged || !over)
        return false;
    // Columns never move between the left-fixed, scrolling and right-fixed groups.
    if (dragged->fixedKind() != over->fixedKind())
        return false;
    const int zone = over->dropZone(point, false);
    if ((zone != GridTableColumn::DropBefore && zone != GridTableColumn::DropAfter) || over == dragged)
        return false;
    const int draggedIndex = dragged->visualIndex();
    const int targetIndex = over->visualIndex();
    // Column 1 dropped after column 4 gives 5, then 4 once its own place is taken out; dropped
    // before column 2 it gives 2, then 1, which is where it already is.
    int index = targetIndex + (zone == GridTableColumn::DropAfter ? 1 : 0);
    // The dragged column leaves its old place first.
    if (draggedIndex < targetIndex)
        --index;
    // An unchanged index still counts as a drop when the visibility differs, because dropped()
    // then shows the hidden column.
    if (index == draggedIndex && dragged->isVisible() == over->isVisible())
        return false;
    m_headerInsertIndex = index;
    showHeaderArrows(over, zone);
    return true;
}

void GridTableDragColumnObject::showHeaderArrows(GridColumnBase *target, int zone)
{
    GridGraphicPrimitive *section = target->columnGraphic();
    if (!section)
        return;
    const QPoint edge = section->mapToGlobal(QPoint(zone == GridTableColumn::DropAfter ? section->width() : 0, 0));
    QPoint areaLeft;
    int areaWidth = 0;
    horizontalScrollArea(target, &areaLeft, &areaWidth);
    // The edge of a partly scrolled-out section may lie under the fixed columns; the bound keeps
    // the arrows within the area the column can scroll over.
    const int g = qBound(areaLeft.x(), edge.x(), areaLeft.x() + areaWidth);
    m_downArrow->move(g - 1 - m_downArrow->width() / 2, edge.y() - m_downArrow->height());
    m_upArrow->move(g - 1 - m_upArrow->width() / 2, edge.y() + section->height());
    m_downArrow->show();
    m_upArrow->show();
    m_leftArrow->hide();
    m_rightArrow->hide();
}

bool GridTableDragColumnObject::dragOverGroupPanel(const QPoint &point, GridGroupPanelGraphic *panel)
{
    resetTarget();
    // With no boxes in the panel this 0 stands, so the first grouping goes to position 0.
    m_groupInsertIndex = 0;
    const QVector<GridColumnElementGraphic *> &boxes = panel->columnGraphics();
    // Boxes are 5 pixels apart, the first starting at 5. With widths 80 and 60 and group indexes 0
    // and 1, x = 30 gives 0, x = 60 is past the first middle at 45 and gives 1, and x = 130 is
    // past the second middle at 120 and gives 2.
    int a = 5;
    for (GridColumnElementGraphic *box : boxes) {
        const int groupIndex = m_view->groupIndex(box->column());
        if (point.x() >= a - 5)
            m_groupInsertIndex = groupIndex;
        if (a + box->width() / 2 < point.x())
            m_groupInsertIndex = groupIndex + 1;
        a += 5 + box->width();
    }
    const int index = m_groupInsertIndex;
    const int current = m_view->groupIndex(m_column);
    // Both sides of the column's own box leave the order as it is: a column grouped at 1 is not
    // moved by a drop at 1 or 2.
    if (index == -1 || (current != -1 && (index == current || index == current + 1))) {
        m_groupInsertIndex = -1;
        return false;
    }

    QPoint at;
    int below = 0;
    if (GridColumnElementGraphic *box = panel->columnGraphicAt(index)) {
        // In the middle of the gap before the box.
        at = box->mapToGlobal(QPoint(index != 0 ? -3 : -1, 0));
        below = box->height();
    } else if (GridColumnElementGraphic *before = index > 0 ? panel->columnGraphicAt(index - 1) : nullptr) {
        at = before->mapToGlobal(QPoint(before->width() - 1, 0));
        below = before->height();
    } else {
        at = panel->mapToGlobal(QPoint(0, 0));
        below = panel->height();
    }
    m_downArrow->move(at.x() - m_downArrow->width() / 2 + 1, at.y() - m_downArrow->height());
    m_upArrow->move(at.x() - m_upArrow->width() / 2 + 1, at.y() + below);
    m_downArrow->show();
    m_upArrow->show();
    m_leftArrow->hide();
    m_rightArrow->hide();
    return true;
}

void GridTableDragColumnObject::resetTarget()
{
    m_groupInsertIndex = -1;
    m_headerInsertIndex = -1;
}

void GridTableDragColumnObject::horizontalScrollArea(GridColumnBase *column, QPoint *topLeft, int *width) const
{
    GridTableViewGraphic *viewGraphic = m_view->tableViewGraphic();
    QPoint left = viewGraphic->mapToGlobal(QPoint(viewGraphic->borderLeft() + m_view->quickButtonWidth(), 0));
    int w = m_view->dataAreaWidth();
    auto *tableColumn = qobject_cast<GridTableColumnBase *>(column);
    // With a data area starting at 100 and 600 wide, left-fixed columns ending at 180 move the
    // start to 180 and leave 520; right-fixed ones starting at 620 cut the width to 440. The left
    // side has to be settled first, as the right side measures from it.
    if (tableColumn && tableColumn->fixedKind() == GridTableColumnBase::NotFixed) {
        GridTableColumnBase *lastLeft = nullptr;
        GridTableColumnBase *firstRight = nullptr;
        m_view->fixedColumnBounds(&lastLeft, &firstRight);
        if (GridGraphicPrimitive *section = lastLeft ? lastLeft->columnGraphic() : nullptr) {
            const int after = section->mapToGlobal(QPoint(section->width(), 0)).x();
            w -= after - left.x();
            left.setX(after);
        }
        if (GridGraphicPrimitive *section = firstRight ? firstRight->columnGraphic() : nullptr)
            w = section->mapToGlobal(QPoint(0, 0)).x() - left.x();
    }
    *topLeft = left;
    *width = w;
}

QRect GridTableDragColumnObject::scrollAreaRect(GridColumnBase *column) const
{
    QPoint topLeft;
    int width = 0;
    horizontalScrollArea(column, &topLeft, &width);
    return QRect(topLeft, QSize(width, m_view->tableViewGraphic()->height()));
}

void GridTableDragColumnObject::scrollToCursor()
{
    if (!m_column->columnGraphic())
        return;
    const QPoint p = cursorPos();
    const QRect area = scrollAreaRect(m_column);
    // Returning here does not rearm the timer, so scrolling ends when the mouse has left the area;
    // a later moveTo() near an edge can start it again.
    if (!area.contains(p))
        return;
    resetForbiddenCursor();
    resetAcceptCursor();
    GridGraphicPrimitiveScrollBar *bar = m_view->tableViewGraphic()->horizontalScrollBar();
    int delta = 0;
    QCursor cursor;
    const int d = p.x() - area.left();
    const int e = area.left() + area.width() - p.x();
    if (d < ScrollEdge && bar->value() > bar->minimum()) {
        // The nearer the edge, the bigger the step: d = 0 gives -6 and d = 34 gives -1. The
        // divisor goes with ScrollEdge, as a distance of 36 would give 0 and end the scrolling.
        delta = d / 6 - 6;
        cursor = m_scrollLeftCursor;
    } else if (e < ScrollEdge && bar->value() < bar->maximum()) {
        delta = 6 - e / 6;
        cursor = m_scrollRightCursor;
    }
    if (delta) {
        bar->setValue(bar->value() + delta);
        // Started before the mouse move is sent below, so a moveTo() that results from it finds
        // the timer active and does not start the longer ScrollDelay.
        m_scrollTimer->start(ScrollInterval);
        setForbiddenCursor(cursor);
        setAcceptCursor(cursor);
    }
    // The targets and arrows follow the content that moved under the mouse.
    QWidget *site = source() ? static_cast<QWidget *>(source()->site()) : m_view->grid();
    const QPoint local = site->mapFromGlobal(p);
    QMouseEvent move(QEvent::MouseMove, local, local, p, Qt::NoButton, Qt::MouseButtonMask, Qt::KeyboardModifierMask);
    QApplication::sendEvent(site, &move);
}

bool GridTableDragColumnObject::isOverFieldChooser(const QPoint &globalPoint) const
{
    GridFieldChooserWindow *chooser = m_view->fieldChooserWindow();
    if (!chooser || !chooser->isVisible())
        return false;
    if (chooser->geometry().contains(globalPoint)) {
        chooser->showDragHighlight();
        return true;
    }
    chooser->hideDragHighlight();
    return false;
}

void GridTableDragColumnObject::dropped()
{
    auto *tableColumn = qobject_cast<GridTableColumnBase *>(m_column);
    if (m_headerInsertIndex != -1 && tableColumn) {
        tableColumn->setVisualIndex(m_headerInsertIndex);
        m_column->setVisible(true);
    }
    auto *column = qobject_cast<GridTableColumn *>(m_column);
    if (m_groupInsertIndex == -1) {
        // A drop with no group position ungroups a grouped column; any other column is just made
        // visible.
        if (!column || column->groupIndex() == -1)
            m_column->setVisible(true);
        else
            column->setGroupIndex(-1);
        return;
    }
    if (!column)
        return;
    if (m_view->options()->isHideGroupedColumns() && column->isHideWhenGrouped())
        column->setVisible(false);
    int index = m_groupInsertIndex;
    // The column leaves its old group place first: grouped at 0 and dropped at 2, it ends at 1.
    const int current = column->groupIndex();
    if (current != -1 && current < index)
        --index;
    column->setGroupIndex(index);
}

void GridTableDragColumnObject::stop()
{
    m_scrollTimer->stop();
    GridFieldChooserWindow *chooser = m_view->fieldChooserWindow();
    if (chooser && chooser->isVisible())
        chooser->hideDragHighlight();
    GridDragDropObject::stop();
    m_dragWidget->hide();
    hideArrows();
    // The removal happens here and not in dropped(). The update lock is still held, so the layout
    // follows when this object is destroyed.
    if (m_removeMode)
        m_column->setVisible(false);
}

} // namespace Tavlon
