#include "gridtablegroupsummarygraphic.h"

#include "gridtablecolumnbase.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview.h"
#include "gridtablevirtualrow.h"

namespace Tavlon {

namespace {

// A group footer cell stays put while its row scrolls vertically.
class GridTableGroupSummaryCellGraphic : public GridTableSummaryCellGraphic
{
public:
    GridTableGroupSummaryCellGraphic(GridTableSummaryGraphicBase *summary, ModelDataBinding *binding)
        : GridTableSummaryCellGraphic(summary->view(), summary, binding)
    {
        setLayer(summary->layer() + 1);
        summary->setFixedVertical(this, true);
    }
};

} // namespace

GridTableGroupSummaryGraphic::GridTableGroupSummaryGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridTableSummaryGraphicBase(row->view(), parent)
    , m_row(row)
{
    setLayer(5);
}

GridTableSummaryCellGraphic *GridTableGroupSummaryGraphic::createCell(GridTableColumnBase *column)
{
    return new GridTableGroupSummaryCellGraphic(this, column->dataBinding());
}

int GridTableGroupSummaryGraphic::indentWidth() const
{
    const GridModelRow *row = m_row->modelRow();
    return row ? view()->rowIndentWidth(row) : 0;
}

} // namespace Tavlon
