/*
 * Copies the column, role and value into the condition as given.
 */
#include "gridfiltercondition.h"

namespace Tavlon {

GridFilterCondition::GridFilterCondition(int column, int role, const QVariant &value)
    : m_column(column)
    , m_role(role)
    , m_value(value)
{
}

} // namespace Tavlon
