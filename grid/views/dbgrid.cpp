/*
 * Switches the grid between view kinds. The plain kinds are left to the base class, while the
 * database views are created here and handed over with setView().
 */
#include "dbgrid.h"

#include "dbgridbandedtableview.h"
#include "dbgridtableview.h"
#include "gridtableview.h"

namespace Tavlon {

DBGrid::DBGrid(QWidget *parent)
    : Grid(parent)
{
}

DBGrid::~DBGrid() = default;

DBGrid::GridViewType DBGrid::viewType() const
{
    return GridViewType(int(Grid::viewType()));
}

void DBGrid::setViewType(int type)
{
    switch (type) {
    case TableView:
        Grid::setViewType(Grid::TableView);
        break;
    case BandedTableView:
        Grid::setViewType(Grid::BandedTableView);
        break;
    default:
        // The old view goes first, so that two views never share the site.
        setView(nullptr);
        if (type == DBBandedTableView)
            setView(DBGridBandedTableView::create(this));
        else
            setView(DBGridTableView::create(this));
        break;
    }
    // All branches end here, so the number passed in is stored even when it has no name.
    setStoredViewType(type);
}

} // namespace Tavlon
