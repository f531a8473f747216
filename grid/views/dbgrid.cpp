#include "dbgrid.h"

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
    // The banded views are not there yet: their types show the table views meanwhile.
    switch (type) {
    case TableView:
    case BandedTableView:
        Grid::setViewType(Grid::TableView);
        break;
    default:
        // The old view goes first, so that two views never share the site.
        setView(nullptr);
        setView(DBGridTableView::create(this));
        break;
    }
    setStoredViewType(type);
}

} // namespace Tavlon
