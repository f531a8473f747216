/*
 * Carries the two pointers of a relation request to its handler; neither is deleted here.
 */
#include "relationeventargs.h"

namespace Tavlon {

RelationEventArgs::RelationEventArgs(GridModelController *controller, ModelDataBinding *binding)
    : m_controller(controller)
    , m_binding(binding)
{
}

RelationEventArgs::~RelationEventArgs() = default;

} // namespace Tavlon
