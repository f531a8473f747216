#pragma once

#include "gridtableviewgraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBandedTableView;

// The root primitive of a banded table view.
class TVL_EXPORT GridBandedTableViewGraphic : public GridTableViewGraphic
{
public:
    explicit GridBandedTableViewGraphic(GridBandedTableView *view);
    ~GridBandedTableViewGraphic() override;

    GridBandedTableView *bandedView() const { return m_view; }

    void updateLayout() override;

private:
    GridBandedTableView *m_view; // not owned
};

} // namespace Tavlon
