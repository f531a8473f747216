#include "gridbandedtableviewgraphic.h"

#include "gridbandedtableview.h"

namespace Tavlon {

GridBandedTableViewGraphic::GridBandedTableViewGraphic(GridBandedTableView *view)
    : GridTableViewGraphic(view)
    , m_view(view)
{
}

GridBandedTableViewGraphic::~GridBandedTableViewGraphic() = default;

void GridBandedTableViewGraphic::updateLayout()
{
    // The table graphic's steps in its order; the banded header's layout differs, not the root's.
    GridTableViewGraphic::updateLayout();
}

} // namespace Tavlon
