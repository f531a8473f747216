/*
 * Hands version and type to QStyleOption; the added fields start default-constructed.
 */
#include "gridcellstyleoption.h"

namespace Tavlon {

GridCellStyleOption::GridCellStyleOption(int version, int type)
    : QStyleOption(version, type)
{
}

} // namespace Tavlon
