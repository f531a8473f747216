#pragma once

#include "tvlexport.h"

namespace Tavlon {

class GridModelController;
class GridModelRow;

// A reference to a view row that survives rebuilds: the controller re-anchors
// every live index to its model row's new sorted position, and collapsing a
// group moves the indexes inside it onto the group row. It also carries a
// column number (the focused column, a selection range's end column). Once
// its controller is gone the index is inert.
class TVL_EXPORT GridPersistentRowIndex
{
public:
    explicit GridPersistentRowIndex(GridModelController *controller);
    GridPersistentRowIndex(const GridPersistentRowIndex &other);
    GridPersistentRowIndex &operator=(const GridPersistentRowIndex &other);
    virtual ~GridPersistentRowIndex();

    GridModelController *controller() const { return m_controller; }
    // -1 for a data row, else the grouping model column of the group row.
    int groupColumn() const { return m_groupColumn; }
    // -1 when the row is lost.
    int sortedPosition() const { return m_sortedPosition; }
    int modelRow() const { return m_modelRow; }
    int column() const { return m_column; }
    void setColumn(int column) { m_column = column; }

    // Forgets the row and the column.
    void reset();
    // Points at the row, keeping the column; null forgets both.
    void setRow(const GridModelRow *row);
    // The view row denoted now, null when none.
    GridModelRow *row() const;
    bool isRow(const GridModelRow *row) const;

private:
    friend class GridModelController;

    void attach(GridModelController *controller);
    void detach();

    int m_groupColumn = -1;
    int m_sortedPosition = -1;
    int m_modelRow = -1;
    GridModelController *m_controller; // not owned; null once it is gone
    int m_column = -1;
};

} // namespace Tavlon
