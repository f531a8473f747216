#pragma once

#include "tvlexport.h"

namespace Tavlon {

class GridModelRow;

// A cell of the view rows: a view row and a column number, in the numbering
// of the focus and selection columns.
class TVL_EXPORT GridRowCell
{
public:
    GridRowCell() = default;
    GridRowCell(GridModelRow *row, int column)
        : m_row(row)
        , m_column(column)
    {
    }

    GridModelRow *row() const { return m_row; }
    // -1 without a row.
    int rowIndex() const;
    int column() const { return m_column; }

private:
    GridModelRow *m_row = nullptr; // not owned
    int m_column = -1;
};

} // namespace Tavlon
