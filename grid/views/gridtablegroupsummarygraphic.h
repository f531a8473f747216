#pragma once

#include "gridtablesummarygraphicbase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableVirtualRow;

// The footer of a group, shown after the group's last row.
class TVL_EXPORT GridTableGroupSummaryGraphic : public GridTableSummaryGraphicBase
{
public:
    GridTableGroupSummaryGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }

    GridTableSummaryCellGraphic *createCell(GridTableColumnBase *column) override;
    // The indent of the row the footer closes.
    int indentWidth() const override;

    void paintEvent(QPainter *painter) override;

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
};

} // namespace Tavlon
