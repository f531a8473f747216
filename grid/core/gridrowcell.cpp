/*
 * Asks the row for its index on each call instead of storing one.
 */
#include "gridrowcell.h"

#include "gridmodelrow.h"

namespace Tavlon {

int GridRowCell::rowIndex() const
{
    return m_row ? m_row->index() : -1;
}

} // namespace Tavlon
