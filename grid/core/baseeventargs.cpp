/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "baseeventargs.h"

namespace Tavlon {

BaseEventArgs::BaseEventArgs() = default;

BaseEventArgs::~BaseEventArgs() = default;

} // namespace Tavlon
