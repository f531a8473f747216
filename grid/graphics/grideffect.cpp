#include "grideffect.h"

namespace Tavlon {

GridEffect::GridEffect() = default;

} // namespace Tavlon
