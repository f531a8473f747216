#pragma once

// Not installed: the state of what a table view's header shows, which the view reads and writes.

#include "gridcolumnbase_p.h"
#include "gridtablecolumnbase.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridTableColumnBasePrivate : public GridColumnBasePrivate
{
    Q_DECLARE_PUBLIC(GridTableColumnBase)

public:
    GridTableColumnBasePrivate();
    ~GridTableColumnBasePrivate() override;

    static GridTableColumnBasePrivate *get(GridTableColumnBase *column) { return column->d_func(); }
    static const GridTableColumnBasePrivate *get(const GridTableColumnBase *column) { return column->d_func(); }

    // The view reads and writes it directly: fixedKind() asks the view.
    int fixedKind = GridTableColumnBase::NotFixed;
    int width = 65;
    bool removingEnabled = true;
    bool draggingEnabled = true;
    bool sizingEnabled = true;
    GridTableColumnEditor *headerEditor = nullptr; // not owned
};

} // namespace Tavlon
