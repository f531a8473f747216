#pragma once

#include "gridtablesummarygraphicbase.h"
#include "tvlexport.h"

namespace Tavlon {

// The summary row of the view footer.
class TVL_EXPORT GridTableFooterSummaryGraphic : public GridTableSummaryGraphicBase
{
public:
    GridTableFooterSummaryGraphic(GridGraphicPrimitive *footer, GridTableView *view);

    GridTableSummaryCellGraphic *createCell(GridTableColumnBase *column) override;
    int indentWidth() const override { return 0; }
};

} // namespace Tavlon
