#pragma once

#include "tvlexport.h"

#include <QVector>

namespace Tavlon {

class GridModelController;
class GridPersistentRowIndex;

// Row indexes the table view returns the focus to when it cancels a new row.
// Nothing in the grid adds to it yet, so it is empty.
class TVL_EXPORT GridRowIndexList
{
public:
    explicit GridRowIndexList(GridModelController *controller);
    virtual ~GridRowIndexList();

    GridRowIndexList(const GridRowIndexList &) = delete;
    GridRowIndexList &operator=(const GridRowIndexList &) = delete;

    int count() const { return m_indexes.size(); }
    // The view index of the n-th index, -1 when it denotes no row.
    int rowIndex(int n) const;

private:
    GridModelController *m_controller; // not owned
    QVector<GridPersistentRowIndex *> m_indexes; // not owned
};

} // namespace Tavlon
