#include "grideditorrepositorybase.h"

namespace Tavlon {

GridEditorRepositoryBase::GridEditorRepositoryBase(GridViewBase *view)
    : GridEditorRepository(view)
{
}

GridEditorRepositoryBase::~GridEditorRepositoryBase() = default;

} // namespace Tavlon
