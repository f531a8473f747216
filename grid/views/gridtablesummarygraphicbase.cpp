/*
 * Keeps one summary cell per column in a hash and places the cells under the columns' header
 * sections. Cells of scrolling columns are put into a viewport, while those of fixed columns are
 * taken out of it. The subclass makes the cells through createCell, and layoutCells has to run
 * again once sections have moved or changed size.
 */
#include "gridtablesummarygraphicbase.h"

#include "gridtablecolumnbase.h"
#include "gridtablecolumngraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"

namespace Tavlon {

GridTableSummaryGraphicBase::GridTableSummaryGraphicBase(GridTableView *view, GridGraphicPrimitive *parent)
    : GridScrollableGraphicPrimitive(parent->site(), parent, QRect())
    , m_view(view)
{
    setScrollBarsPolicy(Never);
}

GridTableSummaryGraphicBase::~GridTableSummaryGraphicBase()
{
    // The hash is emptied before the cells are deleted, so a lookup made during their destruction
    // finds no dangling pointer.
    const auto cells = m_cells;
    m_cells.clear();
    qDeleteAll(cells);
}

void GridTableSummaryGraphicBase::addCell(GridTableColumnBase *column)
{
    delete m_cells.take(column);
    GridTableSummaryCellGraphic *cell = createCell(column);
    m_cells.insert(column, cell);
    columnChanged(column);
}

void GridTableSummaryGraphicBase::removeCell(GridTableColumnBase *column)
{
    delete m_cells.take(column);
}

void GridTableSummaryGraphicBase::columnChanged(GridTableColumnBase *column)
{
    GridTableSummaryCellGraphic *cell = m_cells.value(column);
    if (!cell)
        return;
    const bool fixed = column->fixedKind() != GridTableColumnBase::NotFixed;
    setFixedHorizontal(cell, fixed);
    if (fixed)
        viewport()->remove(cell);
    else
        viewport()->add(cell);
}

void GridTableSummaryGraphicBase::markTextsDirty()
{
    for (GridTableSummaryCellGraphic *cell : qAsConst(m_cells))
        cell->markTextDirty();
}

void GridTableSummaryGraphicBase::setViewportRect(const QRect &rect)
{
    m_viewportRect = rect;
    viewport()->setRect(rect);
}

void GridTableSummaryGraphicBase::setViewportShift(int x)
{
    // Starts from the stored rectangle, so repeated shifts do not add up: with left 100 and x 30
    // the left edge becomes 70 and the right edge stays.
    QRect rect = m_viewportRect;
    rect.setLeft(rect.left() - x);
    viewport()->setRect(rect);
}

void GridTableSummaryGraphicBase::layoutCells()
{
    GridTableHeaderGraphic *header = m_view->tableHeaderGraphic();
    const int shiftX = m_view->quickButtonWidth();
    const int shiftY = header ? header->columnAreaTop() : 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        GridTableColumnBase *column = it.key();
        GridTableColumnGraphic *section = column->headerGraphic();
        if (!section)
            continue;
        // A column kept with its section under a hidden band shows no summary either.
        const bool shown = m_view->isColumnShown(column);
        it.value()->setVisible(shown);
        if (!shown)
            continue;
        QRect rect = section->geometry().translated(-shiftX, -shiftY);
        if (m_view->columnHasGroupIndent(column))
            rect.setLeft(rect.left() + indentWidth());
        const int line = GridTableViewPrivate::columnLine(column);
        rect.setTop(rect.top() + Padding * line);
        rect.setBottom(rect.bottom() + Padding * (line + m_view->columnRowSpan(column)));
        it.value()->setDataBinding(column->dataBinding());
        it.value()->setGeometry(rect);
    }
}

} // namespace Tavlon
