#include "gridtablesummarycellgraphic.h"

namespace Tavlon {

GridTableSummaryCellGraphic::GridTableSummaryCellGraphic(
    GridTableView *view, GridGraphicPrimitive *parent, ModelDataBinding *binding)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_view(view)
    , m_binding(binding)
{
}

GridTableSummaryCellGraphic::~GridTableSummaryCellGraphic() = default;

} // namespace Tavlon
