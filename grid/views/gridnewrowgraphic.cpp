#include "gridnewrowgraphic.h"

namespace Tavlon {

GridNewRowGraphic::GridNewRowGraphic(GridTableView *view, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_view(view)
{
    setLayer(90);
}

} // namespace Tavlon
