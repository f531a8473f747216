#include "registry.h"

namespace Tavlon {

Registry::~Registry() = default;

} // namespace Tavlon
