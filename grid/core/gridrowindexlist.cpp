/*
 * Translates stored persistent indexes into current view row numbers through the controller, at
 * the time of the call.
 */
#include "gridrowindexlist.h"

#include "gridmodelcontroller.h"

namespace Tavlon {

GridRowIndexList::GridRowIndexList(GridModelController *controller)
    : m_controller(controller)
{
}

GridRowIndexList::~GridRowIndexList() = default;

int GridRowIndexList::rowIndex(int n) const
{
    // A position outside the list gives -1, the same answer as an index without a row.
    if (n < 0 || n >= m_indexes.size())
        return -1;
    return m_controller->rowIndexOf(m_indexes.at(n));
}

} // namespace Tavlon
