/*
 * Puts a layer without behaviour of its own between GridEditorRepository and its subclasses:
 * either constructor hands a private object up to the base, which owns and deletes it.
 */
#include "grideditorrepositorybase.h"
#include "grideditorrepositorybase_p.h"

namespace Tavlon {

GridEditorRepositoryBasePrivate::GridEditorRepositoryBasePrivate() = default;

GridEditorRepositoryBasePrivate::~GridEditorRepositoryBasePrivate() = default;

GridEditorRepositoryBase::GridEditorRepositoryBase(GridViewBase *view)
    : GridEditorRepositoryBase(*new GridEditorRepositoryBasePrivate, view)
{
}

GridEditorRepositoryBase::GridEditorRepositoryBase(GridEditorRepositoryBasePrivate &dd, GridViewBase *view)
    : GridEditorRepository(dd, view)
{
}

GridEditorRepositoryBase::~GridEditorRepositoryBase() = default;

} // namespace Tavlon
