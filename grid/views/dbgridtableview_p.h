/*
 * Adds a database table to the table view's private data.
 */
#pragma once

// Not installed: the database view's table.

#include "dbgridtableview.h"
#include "griddatabasetable_p.h"
#include "gridtableview_p.h"

namespace Tavlon {

class TVL_EXPORT DBGridTableViewPrivate : public GridTableViewPrivate
{
    Q_DECLARE_PUBLIC(DBGridTableView)

public:
    // The view is not yet constructed here: its base constructor takes this object as an argument.
    explicit DBGridTableViewPrivate(DBGridTableView *view)
        : table(view)
    {
    }

    static DBGridTableViewPrivate *get(DBGridTableView *view) { return view->d_func(); }

    GridDatabaseTable table;
};

} // namespace Tavlon
