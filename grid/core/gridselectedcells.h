#pragma once

#include "gridrowcell.h"
#include "tvlexport.h"

#include <QPair>
#include <QVector>

namespace Tavlon {

class GridModelController;

// The cells of the controller's committed and pending selection ranges, each
// once, in the order of view row, then column. Walked with a cursor and
// computed as it goes, so a selection of a million rows costs no more memory
// than one of ten.
class TVL_EXPORT GridSelectedCells
{
public:
    explicit GridSelectedCells(GridModelController *controller);
    virtual ~GridSelectedCells();

    GridSelectedCells(const GridSelectedCells &) = delete;
    GridSelectedCells &operator=(const GridSelectedCells &) = delete;

    // Takes the ranges as they are now and puts the cursor on the first cell.
    void update();
    bool atEnd() const { return m_atEnd; }
    // Advances the cursor; true when it has reached the end.
    bool next();

    GridModelRow *row() const;
    int rowIndex() const { return m_atEnd ? -1 : m_rowIndex; }
    int column() const { return m_atEnd ? -1 : m_column; }
    GridRowCell cell() const { return GridRowCell(row(), column()); }

private:
    struct Span
    {
        int firstRow;
        int lastRow;
        int firstColumn;
        int lastColumn;
    };

    bool enterRow(int rowIndex);
    void mergeColumns();

    GridModelController *m_controller; // not owned
    QVector<Span> m_spans; // by first row
    QVector<int> m_active; // spans covering the current rows
    QVector<QPair<int, int>> m_columns; // merged column runs of the current rows
    int m_nextSpan = 0;
    int m_segmentEnd = -1; // last row with the same active spans
    int m_rowIndex = -1;
    int m_run = 0;
    int m_column = -1;
    bool m_atEnd = true;
};

} // namespace Tavlon
