#include "gridtablegroupindentgraphic.h"

namespace Tavlon {

GridTableGroupIndentGraphic::GridTableGroupIndentGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
{
    setLayer(70);
}

} // namespace Tavlon
