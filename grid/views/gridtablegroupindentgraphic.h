#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableVirtualRow;

// The band at the left of a grouped row, one 20-pixel strip per level, each
// in its level's group colour. The level count is read when the slot is laid
// out and at every paint, and kept while the slot's binding is stale.
class TVL_EXPORT GridTableGroupIndentGraphic : public GridGraphicPrimitive
{
public:
    GridTableGroupIndentGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }
    // The strips the indent shows.
    int levelCount() const { return m_levels; }
    void readRow();

    void paintEvent(QPainter *painter) override;

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
    int m_levels = 0;
};

} // namespace Tavlon
