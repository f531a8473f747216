#pragma once

#include "gridpersistentrowindex.h"
#include "gridrowcell.h"
#include "tvlexport.h"

namespace Tavlon {

// A rectangle of the selection: from a start row and column to an end row
// and column, held by persistent indexes so that it follows its rows.
class TVL_EXPORT GridSelectionRange
{
public:
    // The cell on the lower view row starts the range (the second on equal
    // rows); the columns are ordered on their own.
    GridSelectionRange(GridModelController *controller, const GridRowCell &a, const GridRowCell &b);

    const GridPersistentRowIndex &start() const { return m_start; }
    const GridPersistentRowIndex &end() const { return m_end; }
    // View indexes of the two ends; -1 when an end denotes no row.
    int startRowIndex() const;
    int endRowIndex() const;

    bool isValid() const;
    bool containsRow(const GridModelRow *row) const;
    bool containsCell(const GridRowCell &cell) const;
    bool intersects(const GridSelectionRange &other) const;

private:
    // Destroyed end first, then start.
    GridPersistentRowIndex m_start;
    GridPersistentRowIndex m_end;
};

} // namespace Tavlon
