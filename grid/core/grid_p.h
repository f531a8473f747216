#pragma once

// Not installed: the grid's view and view type.

#include "grid.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridPrivate
{
    Q_DECLARE_PUBLIC(Grid)

public:
    GridPrivate();
    virtual ~GridPrivate();

    static GridPrivate *get(Grid *grid) { return grid->d_func(); }
    static const GridPrivate *get(const Grid *grid) { return grid->d_func(); }

    Grid *q_ptr = nullptr;
    GridViewBase *view = nullptr; // owned
    int viewType = Grid::UndefinedView;
};

} // namespace Tavlon
