/*
 * Carries out a selection drag from the pressed cell to the pointer. A move scrolls if the pointer
 * is outside, resizes the band from the anchor and, if the band isn't enabled, selects at once;
 * otherwise the selection waits for stop(). Rows come from the anchor and the row under the
 * pointer, columns from the band's width. The anchor is a persistent row index, asked anew at each
 * step because rows may scroll away meanwhile, and a timer repeats the last move while the bars
 * can still scroll.
 */
#include "gridtableselectionobject.h"

#include "gridgraphicprimitivescrollbar.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridpersistentrowindex.h"
#include "gridrowsgraphic.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumnbase.h"
#include "gridtablecolumngraphic.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtableselection_p.h"
#include "gridtableselectionrubberband.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QTimerEvent>

#include <algorithm>

namespace Tavlon {

namespace {

// Moves the bar by one single step; true when its value changed.
bool stepBar(QScrollBar *bar, int direction)
{
    if (!bar || bar->isHidden())
        return false;
    // The bar keeps its value within its range, so at either end nothing changes and the result is
    // false, which lets autoScroll stop the timer.
    const int old = bar->value();
    bar->setValue(old + direction * bar->singleStep());
    return bar->value() != old;
}

} // namespace

// pressPoint is in the coordinates of the pressed cell or group row; anchorPoint maps it from
// there at the current scroll position.
GridTableSelectionObject::GridTableSelectionObject(
    GridTableView *view, const GridModelRow *anchorRow, int anchorColumn, const QPoint &pressPoint)
    : GridDragDropObject(view->rowsGraphic())
    , m_view(view)
    , m_rubberBand(new GridTableSelectionRubberBand(view))
    , m_anchor(std::make_unique<GridPersistentRowIndex>(view->controller()))
    , m_pressPoint(pressPoint)
{
    m_anchor->setRow(anchorRow);
    m_anchor->setColumn(anchorColumn);
}

GridTableSelectionObject::~GridTableSelectionObject()
{
    m_scrollTimer.stop();
    delete m_rubberBand.data();
}

// An open edit or a row being added rules the drag out, because selectColumns commits neither, as
// setFocusedCell would.
bool GridTableSelectionObject::canStart(GridTableView *view)
{
    return view->options()->isMultiSelection() && !view->isEditing() && !view->isAddingNewRow();
}

GridTableSelectionRubberBand *GridTableSelectionObject::rubberBand() const
{
    return m_rubberBand.data();
}

GridModelRow *GridTableSelectionObject::anchorRow() const
{
    return m_anchor->row();
}

int GridTableSelectionObject::anchorColumn() const
{
    return m_anchor->column();
}

void GridTableSelectionObject::start()
{
    if (!m_view || !m_rubberBand)
        return;
    // A hidden band is still resized during the drag, since applySelection reads the crossed
    // columns from its geometry.
    m_rubberBand->setVisible(m_view->options()->isRubberBandEnabled());
    m_rubberBand->update();
}

void GridTableSelectionObject::moveTo(const QPoint &point)
{
    // Kept in site coordinates for the timer and for stop(), which have no point of their own.
    m_lastPoint = point;
    GridRowsGraphic *rows = m_view ? m_view->rowsGraphic() : nullptr;
    if (!rows)
        return;
    const QPoint rowsPoint = rows->mapPointFromSite(point);
    // Scrolling comes before the band, so that the anchor is mapped at the new position. The
    // selection comes last because it reads the band's geometry.
    autoScroll(rowsPoint);
    updateBand(rowsPoint);
    if (!m_view->options()->isRubberBandEnabled())
        applySelection(point);
}

void GridTableSelectionObject::stop()
{
    m_scrollTimer.stop();
    if (m_view)
        applySelection(m_lastPoint);
}

// Repeats the last move, so that scrolling goes on while the mouse rests outside the rows.
bool GridTableSelectionObject::event(QEvent *event)
{
    if (event->type() == QEvent::Timer && static_cast<QTimerEvent *>(event)->timerId() == m_scrollTimer.timerId()) {
        moveTo(m_lastPoint);
        event->accept();
        return true;
    }
    return GridDragDropObject::event(event);
}

void GridTableSelectionObject::autoScroll(const QPoint &rowsPoint)
{
    GridTableViewGraphic *viewGraphic = m_view->tableViewGraphic();
    GridRowsGraphic *rows = m_view->rowsGraphic();
    bool scrolled = false;
    // The two directions are independent, so a corner scrolls both ways. In a view 600 wide, x =
    // 599 is still inside and x = 600 scrolls.
    if (rowsPoint.x() < 0)
        scrolled |= stepBar(viewGraphic->horizontalScrollBar(), -1);
    else if (rowsPoint.x() >= viewGraphic->viewRect().width())
        scrolled |= stepBar(viewGraphic->horizontalScrollBar(), 1);
    if (rowsPoint.y() < 0)
        scrolled |= stepBar(viewGraphic->verticalScrollBar(), -1);
    else if (rowsPoint.y() >= rows->viewRect().height())
        scrolled |= stepBar(viewGraphic->verticalScrollBar(), 1);
    if (!scrolled)
        m_scrollTimer.stop();
    else if (!m_scrollTimer.isActive())
        m_scrollTimer.start(ScrollInterval, this);
}

// Gives the pressed point in the rows graphic's coordinates, from the best source still laid out.
// The pressed cell or group row gives both parts. If there is none, x comes from the column header
// and y from the row's slot, or from beyond an edge when the row has no slot.
QPoint GridTableSelectionObject::anchorPoint() const
{
    GridRowsGraphic *rows = m_view->rowsGraphic();
    GridVirtualTableEngine *engine = m_view->engine();
    GridModelRow *row = m_anchor->row();
    const bool groupRow = row && row->isGroupRow();
    GridTableVirtualRow *slot = nullptr;
    if (row && engine)
        slot = engine->findRow(row, groupRow ? GridTableVirtualRow::GroupRow : GridTableVirtualRow::DataRow);
    GridGraphicPrimitive *pressed = nullptr;
    if (slot)
        pressed = groupRow ? static_cast<GridGraphicPrimitive *>(slot->groupRow()) : slot->cellGraphic(anchorColumn());
    if (pressed)
        return rows->mapPointFromSite(pressed->mapPointToSite(m_pressPoint));

    int x = m_pressPoint.x();
    auto *column = static_cast<GridTableColumnBase *>(m_view->column(anchorColumn()));
    if (column && column->headerGraphic())
        x = rows->mapPointFromSite(column->headerGraphic()->mapPointToSite(m_pressPoint)).x();
    int y;
    if (slot) {
        GridGraphicPrimitive *graphic = groupRow ? static_cast<GridGraphicPrimitive *>(slot->groupRow())
                                                 : static_cast<GridGraphicPrimitive *>(slot->dataRow());
        y = rows->mapPointFromSite(graphic->mapPointToSite(m_pressPoint)).y();
    } else {
        // Scrolled out: the band runs from just beyond the edge the row left by.
        GridModelRow *first = engine ? engine->firstLaidOutRow() : nullptr;
        // With row 20 laid out first, an anchor on row 5 gives -1; an anchor further down, or one
        // whose row is gone, gives a point below the rows.
        const bool above = row && first && row->index() < first->index();
        y = above ? -1 : rows->height() + 1;
    }
    return QPoint(x, y);
}

void GridTableSelectionObject::updateBand(const QPoint &rowsPoint)
{
    if (!m_rubberBand)
        return;
    const QPoint a = anchorPoint();
    // QRect's corners lie inside it, hence the - 1: x values 10 and 30 give pixels 10 to 29, a
    // width of 20. Equal values give a width of 0.
    const QRect band(QPoint(std::min(rowsPoint.x(), a.x()), std::min(rowsPoint.y(), a.y())),
        QPoint(std::max(rowsPoint.x(), a.x()) - 1, std::max(rowsPoint.y(), a.y()) - 1));
    const QRect old = m_rubberBand->geometry();
    m_rubberBand->setGeometry(band);
    // Asked of the rows graphic: the band itself may be hidden.
    m_view->rowsGraphic()->update(old | band);
}

QList<GridTableColumnBase *> GridTableSelectionObject::crossedColumns(const QRect &band) const
{
    QList<GridTableColumnBase *> result;
    GridRowsGraphic *rows = m_view->rowsGraphic();
    // A drag straight down ends here, and the empty list makes selectColumns take whole rows.
    if (band.width() <= 0)
        return result;
    // Compared where both are drawn, so that fixed and scrolled sections count alike.
    const int left = rows->mapPointToSite(band.topLeft()).x();
    const int right = left + band.width() - 1;
    for (GridColumnBase *base : m_view->visualColumns()) {
        auto *column = qobject_cast<GridTableColumnBase *>(base);
        GridTableColumnGraphic *section = column ? column->headerGraphic() : nullptr;
        if (!section || !section->isVisible() || !column->isVisible())
            continue;
        const QRect rect = section->mapToSite(section->geometry());
        // A touch is enough: a band from 100 to 250 takes a section from 50 to 120, but not one
        // that starts at 251.
        if (rect.left() <= right && left <= rect.right())
            result.append(column);
    }
    return result;
}

// If the anchor's row is gone or the pointer is over no model row, the selection stays as the last
// move left it.
void GridTableSelectionObject::applySelection(const QPoint &point)
{
    GridRowsGraphic *rows = m_view->rowsGraphic();
    GridVirtualTableEngine *engine = m_view->engine();
    GridModelRow *anchor = m_anchor->row();
    if (!rows || !engine || !anchor)
        return;
    GridTableVirtualRow *slot = engine->rowAtY(rows->mapPointFromSite(point).y());
    if (!slot || !slot->hasModelRow())
        return;
    m_currentRow = slot->viewIndex();
    QList<int> columns;
    if (m_rubberBand) {
        for (GridTableColumnBase *column : crossedColumns(m_rubberBand->geometry()))
            columns.append(column->columnIndex());
    }
    // The anchor's index is read now, so it is right even if rows have moved since the press. It
    // may be above or below the current row, as selectColumns sorts the two.
    GridTableViewPrivate::get(m_view)->selection->selectColumns(anchor->index(), m_currentRow, columns);
    rows->update();
}

} // namespace Tavlon
