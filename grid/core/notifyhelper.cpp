#include "notifyhelper.h"

namespace Tavlon {

NotifyHelper::~NotifyHelper() = default;

} // namespace Tavlon
