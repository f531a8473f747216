/*
 * Turns two cells into an ordered rectangle and tests rows, cells and other ranges against it. The
 * constructor orders rows and columns apart from each other. The row indexes are asked of the
 * controller at each call rather than stored, so the tests go by where the rows stand now.
 */
#include "gridselectionrange.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"

namespace Tavlon {

GridSelectionRange::GridSelectionRange(GridModelController *controller, const GridRowCell &a, const GridRowCell &b)
    : m_start(controller)
    , m_end(controller)
{
    const bool aFirst = a.rowIndex() < b.rowIndex();
    m_start.setRow(aFirst ? a.row() : b.row());
    m_end.setRow(aFirst ? b.row() : a.row());
    // Cells (row 5, column 1) and (row 2, column 4) give rows 2 to 5 and columns 1 to 4, so the
    // start need not be either given cell.
    m_start.setColumn(qMin(a.column(), b.column()));
    m_end.setColumn(qMax(a.column(), b.column()));
}

int GridSelectionRange::startRowIndex() const
{
    return m_start.controller() ? m_start.controller()->rowIndexOf(&m_start) : -1;
}

int GridSelectionRange::endRowIndex() const
{
    return m_end.controller() ? m_end.controller()->rowIndexOf(&m_end) : -1;
}

bool GridSelectionRange::isValid() const
{
    const int first = startRowIndex();
    const int last = endRowIndex();
    // Both columns -1 is a range of whole rows, as the multiple-rows mode makes them.
    const bool wholeRows = m_start.column() == -1 && m_end.column() == -1;
    return first != -1 && last != -1 && first <= last
        && (wholeRows || (m_start.column() != -1 && m_start.column() <= m_end.column()));
}

bool GridSelectionRange::containsRow(const GridModelRow *row) const
{
    if (!row)
        return false;
    const int first = startRowIndex();
    const int last = endRowIndex();
    return first != -1 && last != -1 && first <= row->index() && row->index() <= last;
}

bool GridSelectionRange::containsCell(const GridRowCell &cell) const
{
    return containsRow(cell.row()) && m_start.column() <= cell.column() && cell.column() <= m_end.column();
}

bool GridSelectionRange::intersects(const GridSelectionRange &other) const
{
    if (!isValid() || !other.isValid())
        return false;
    // Two closed spans overlap when each starts no later than the other ends: rows 2 to 5 and 5 to
    // 8 share row 5.
    return startRowIndex() <= other.endRowIndex() && other.startRowIndex() <= endRowIndex()
        && m_start.column() <= other.m_end.column() && other.m_start.column() <= m_end.column();
}

} // namespace Tavlon
