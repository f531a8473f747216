#include "gridnewrowdelimetergraphic.h"

namespace Tavlon {

GridNewRowDelimeterGraphic::GridNewRowDelimeterGraphic(GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
{
    setLayer(90);
}

} // namespace Tavlon
