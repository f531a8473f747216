/*
 * Walks the union of the selection ranges cell by cell without listing the cells. update() copies
 * the ranges into spans sorted by first row, and the cursor then moves through segments, runs of
 * rows covered by the same spans. enterRow() opens a segment and merges its columns once, and
 * next() steps through columns, runs and rows until the segment is used up. Later selection
 * changes are not seen until update() runs again.
 */
#include "gridselectedcells.h"

#include "gridmodelcontroller.h"

#include <algorithm>
#include <climits>

namespace Tavlon {

GridSelectedCells::GridSelectedCells(GridModelController *controller)
    : m_controller(controller)
{
}

GridSelectedCells::~GridSelectedCells() = default;

void GridSelectedCells::update()
{
    m_spans.clear();
    m_active.clear();
    m_columns.clear();
    auto take = [this](const QList<GridSelectionRange> &ranges) {
        for (const GridSelectionRange &range : ranges) {
            const int first = range.startRowIndex();
            const int last = range.endRowIndex();
            // Ranges with a lost end or with reversed rows or columns are left out, so each span
            // covers at least one cell.
            if (first == -1 || last == -1 || first > last || range.start().column() > range.end().column())
                continue;
            m_spans.append({first, last, range.start().column(), range.end().column()});
        }
    };
    take(m_controller->committedSelection());
    take(m_controller->pendingSelection());
    std::stable_sort(
        m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) { return a.firstRow < b.firstRow; });
    m_nextSpan = 0;
    m_segmentEnd = -1;
    m_atEnd = m_spans.isEmpty();
    if (!m_atEnd)
        enterRow(m_spans.first().firstRow);
}

// Moves to the first row at or below rowIndex that some span covers, and
// works out the columns of the rows up to the next change of spans.
bool GridSelectedCells::enterRow(int rowIndex)
{
    // Drops spans that ended above the row and adds those that have begun. If none covers the row,
    // it jumps to the next span's first row: after rows 0 to 1, with the next span at 5, row 2
    // becomes row 5.
    for (;;) {
        const auto ended = [rowIndex, this](int span) { return m_spans.at(span).lastRow < rowIndex; };
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(), ended), m_active.end());
        while (m_nextSpan < m_spans.size() && m_spans.at(m_nextSpan).firstRow <= rowIndex)
            m_active.append(m_nextSpan++);
        if (!m_active.isEmpty())
            break;
        if (m_nextSpan >= m_spans.size()) {
            m_atEnd = true;
            return false;
        }
        rowIndex = m_spans.at(m_nextSpan).firstRow;
    }
    // The segment ends before the next span begins or where an active one ends, whichever is
    // first. Rows 0 to 5 and rows 3 to 8 give the segments 0 to 2, 3 to 5 and 6 to 8.
    m_segmentEnd = m_nextSpan < m_spans.size() ? m_spans.at(m_nextSpan).firstRow - 1 : INT_MAX;
    for (int span : qAsConst(m_active))
        m_segmentEnd = qMin(m_segmentEnd, m_spans.at(span).lastRow);
    mergeColumns();
    m_rowIndex = rowIndex;
    m_run = 0;
    m_column = m_columns.first().first;
    return true;
}

// Needs at least one active span, which enterRow() ensures, and so leaves at least one run.
void GridSelectedCells::mergeColumns()
{
    m_columns.clear();
    for (int span : qAsConst(m_active))
        m_columns.append(qMakePair(m_spans.at(span).firstColumn, m_spans.at(span).lastColumn));
    std::sort(m_columns.begin(), m_columns.end());
    int kept = 0;
    for (int i = 1; i < m_columns.size(); ++i) {
        // Overlapping and touching runs are joined, so no cell comes up twice: 1 to 2 and 3 to 4
        // become 1 to 4, while 1 to 2 and 4 to 5 stay apart.
        if (m_columns.at(i).first <= m_columns.at(kept).second + 1)
            m_columns[kept].second = qMax(m_columns.at(kept).second, m_columns.at(i).second);
        else
            m_columns[++kept] = m_columns.at(i);
    }
    m_columns.resize(kept + 1);
}

bool GridSelectedCells::next()
{
    if (m_atEnd)
        return true;
    if (m_column < m_columns.at(m_run).second) {
        ++m_column;
    } else if (m_run + 1 < m_columns.size()) {
        m_column = m_columns.at(++m_run).first;
    } else if (m_rowIndex < m_segmentEnd) {
        ++m_rowIndex;
        m_run = 0;
        m_column = m_columns.first().first;
    } else {
        // The segment is finished, so the active spans must be worked out again; this is also
        // where the end is detected.
        enterRow(m_rowIndex + 1);
    }
    return m_atEnd;
}

GridModelRow *GridSelectedCells::row() const
{
    return m_atEnd ? nullptr : m_controller->row(m_rowIndex);
}

} // namespace Tavlon
