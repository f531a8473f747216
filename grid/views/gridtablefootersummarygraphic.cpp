#include "gridtablefootersummarygraphic.h"

#include "gridtablecolumnbase.h"
#include "gridtablesummarycellgraphic.h"

namespace Tavlon {

namespace {

// A footer cell stays put while its row scrolls vertically.
class GridTableFooterSummaryCellGraphic : public GridTableSummaryCellGraphic
{
public:
    GridTableFooterSummaryCellGraphic(GridTableView *view, GridTableSummaryGraphicBase *row, ModelDataBinding *binding)
        : GridTableSummaryCellGraphic(view, row, binding)
    {
        setLayer(1000000);
        row->setFixedVertical(this, true);
    }
};

} // namespace

GridTableFooterSummaryGraphic::GridTableFooterSummaryGraphic(GridGraphicPrimitive *footer, GridTableView *view)
    : GridTableSummaryGraphicBase(view, footer)
{
    setLayer(115);
}

GridTableSummaryCellGraphic *GridTableFooterSummaryGraphic::createCell(GridTableColumnBase *column)
{
    return new GridTableFooterSummaryCellGraphic(view(), this, column->dataBinding());
}

} // namespace Tavlon
