/*
 * Adds a database table to the private data of the banded view, so both live in one d object that
 * the view reaches through Q_D.
 */
#pragma once

// Not installed: the banded database view's table.

#include "dbgridbandedtableview.h"
#include "gridbandedtableview_p.h"
#include "griddatabasetable_p.h"

namespace Tavlon {

class TVL_EXPORT DBGridBandedTableViewPrivate : public GridBandedTableViewPrivate
{
    Q_DECLARE_PUBLIC(DBGridBandedTableView)

public:
    explicit DBGridBandedTableViewPrivate(DBGridBandedTableView *view)
        : table(view)
    {
    }

    static DBGridBandedTableViewPrivate *get(DBGridBandedTableView *view) { return view->d_func(); }

    GridDatabaseTable table;
};

} // namespace Tavlon
