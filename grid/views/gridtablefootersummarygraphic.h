#pragma once

#include "gridtablesummarygraphicbase.h"

namespace Tavlon {

// The summary row of the view footer.
class GridTableFooterSummaryGraphic : public GridTableSummaryGraphicBase
{
public:
    GridTableFooterSummaryGraphic(GridGraphicPrimitive *footer, GridTableView *view);

    GridTableSummaryCellGraphic *createCell(GridTableColumnBase *column) override;
    int indentWidth() const override { return 0; }
};

} // namespace Tavlon
