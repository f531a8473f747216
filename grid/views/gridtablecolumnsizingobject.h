#pragma once

#include "griddragdropobject.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableColumnBase;

// The drag of a header section's edge: kind 1 sizes the column's width,
// kind 2 the number of band rows its section spans. It starts on the press.
class TVL_EXPORT GridTableColumnSizingObject : public GridDragDropObject
{
public:
    GridTableColumnSizingObject(GridTableColumnBase *column, int kind);

    GridTableColumnBase *column() const { return m_column; }
    int kind() const { return m_kind; }

private:
    GridTableColumnBase *m_column; // not owned
    int m_kind;
};

} // namespace Tavlon
