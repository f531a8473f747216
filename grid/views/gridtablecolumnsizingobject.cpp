/*
 * Follows the mouse from the position recorded at construction, turns the distance into a width or
 * row-span change, and hands the result to the view when the drag stops. Until then the column
 * stays untouched: moveTo() updates the change and requests a repaint, and paint() draws the line
 * and remembers where. The column can disappear during the drag, so the drag steps check it before
 * using the size helpers, which don't check it themselves.
 */
#include "gridtablecolumnsizingobject.h"

#include "griddrawing.h"
#include "gridgraphicsite.h"
#include "gridtablecolumnbase.h"
#include "gridtablecolumngraphic.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"

#include <QPainter>

#include <algorithm>

namespace Tavlon {

GridTableColumnSizingObject::GridTableColumnSizingObject(GridTableColumnBase *column, int kind)
    : GridDragDropObject(column->headerGraphic())
    , m_column(column)
    , m_kind(kind)
{
    setStartOnPress(true);
    if (GridTableColumnGraphic *section = column->headerGraphic())
        m_origin = section->mapPointToSite(QPoint(section->width() - 1, 0));
    m_startCursor = cursorPos();
}

GridTableColumnBase *GridTableColumnSizingObject::column() const
{
    return m_column.data();
}

int GridTableColumnSizingObject::sectionWidth() const
{
    GridTableColumnGraphic *section = m_column->headerGraphic();
    return section ? section->width() : m_column->width();
}

int GridTableColumnSizingObject::sectionHeight() const
{
    GridTableColumnGraphic *section = m_column->headerGraphic();
    return section ? section->height() : 0;
}

int GridTableColumnSizingObject::rowSpan() const
{
    return m_column->tableView()->columnRowSpan(m_column);
}

void GridTableColumnSizingObject::start()
{
    // No override cursor: the section's split cursor stays for the whole drag.
    if (GridTableColumnGraphic *section = m_column ? m_column->headerGraphic() : nullptr)
        section->site()->update();
}

void GridTableColumnSizingObject::moveTo(const QPoint &)
{
    // The base would change the override cursor, which here can only be the application's own.
    if (!m_column)
        return;
    const QPoint cursor = cursorPos();
    const int oldDx = m_dx;
    const int oldDy = m_dy;
    if (m_kind == GridTableColumnGraphic::WidthSizing) {
        const int w = sectionWidth();
        // Measured from the start of the drag, so overshoot beyond a limit doesn't add up. With a
        // width of 100 and the mouse 30 to the left, 70 is asked for; if the clamp gives 80, the
        // change is -20.
        m_dx = m_column->clampWidth(w + cursor.x() - m_startCursor.x()) - w;
    } else if (m_kind == GridTableColumnGraphic::RowSpanSizing) {
        m_dy = cursor.y() - m_startCursor.y();
    }
    if (m_dx == oldDx && m_dy == oldDy)
        return;
    GridTableViewGraphic *viewGraphic = m_column->tableView()->tableViewGraphic();
    if (!viewGraphic)
        return;
    // Covers the line painted last as well as the new one, or the old line would stay on screen.
    const QRect dirty = currentLineRect() | m_lineRect;
    viewGraphic->update(QRect(viewGraphic->mapPointFromSite(dirty.topLeft()), dirty.size()));
}

QRect GridTableColumnSizingObject::currentLineRect() const
{
    if (!m_column)
        return QRect();
    GridTableViewGraphic *viewGraphic = m_column->tableView()->tableViewGraphic();
    if (!viewGraphic)
        return QRect();
    const QPoint v = viewGraphic->mapPointToSite(QPoint(0, 0));
    if (m_kind == GridTableColumnGraphic::WidthSizing)
        return QRect(m_origin.x() + m_dx, v.y(), 1, viewGraphic->height());
    const int span = rowSpan();
    const int bandRow = span > 0 ? sectionHeight() / span : 0;
    // The section's hit test offers no row-span zone for these; nothing to draw.
    if (span < 1 || bandRow < 1)
        return QRect();
    const int y = m_origin.y() + bandRow * std::max(span + m_dy / bandRow, 1);
    return QRect(v.x(), y, viewGraphic->boundedRect().width(), 1);
}

void GridTableColumnSizingObject::paint(QPainter *painter)
{
    // Stored even when empty, because moveTo() repaints this area to erase the line.
    m_lineRect = currentLineRect();
    if (!m_lineRect.isEmpty())
        painter->fillRect(m_lineRect, QBrush(Qt::black, Qt::Dense4Pattern));
}

void GridTableColumnSizingObject::stop()
{
    if (!m_column)
        return;
    GridTableView *view = m_column->tableView();
    if (m_kind == GridTableColumnGraphic::RowSpanSizing) {
        const int span = rowSpan();
        const int bandRow = span > 0 ? sectionHeight() / span : 0;
        if (span < 1 || bandRow < 1)
            return;
        // The same formula as in currentLineRect(), so the edge lands where the line was shown.
        const int newSpan = std::max(span + m_dy / bandRow, 1);
        if (newSpan != span)
            view->setColumnRowSpan(m_column, newSpan);
    } else if (m_kind == GridTableColumnGraphic::WidthSizing && m_dx != 0) {
        // m_dx already went through clampWidth() in moveTo(), so this is the width the line stood
        // for.
        view->setColumnWidth(m_column, sectionWidth() + m_dx);
    }
}

} // namespace Tavlon
