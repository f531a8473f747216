/*
 * Stores the four given values unchanged; the order is not checked.
 */
#include "gridsortentry.h"

namespace Tavlon {

GridSortEntry::GridSortEntry(int column, int order, bool flagA, bool flagB)
    : m_column(column)
    , m_order(order)
    , m_flagA(flagA)
    , m_flagB(flagB)
{
}

} // namespace Tavlon
