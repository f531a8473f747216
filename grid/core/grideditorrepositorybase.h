/*
 * Extends GridEditorRepository by a private class of its own but leaves createEditor() pure, so
 * only a subclass that implements it can be instantiated.
 */
#pragma once

#include "grideditorrepository.h"
#include "tvlexport.h"

namespace Tavlon {

class GridEditorRepositoryBasePrivate;

// The base of every concrete editor repository.
class TVL_EXPORT GridEditorRepositoryBase : public GridEditorRepository
{
public:
    explicit GridEditorRepositoryBase(GridViewBase *view);
    ~GridEditorRepositoryBase() override;

protected:
    GridEditorRepositoryBase(GridEditorRepositoryBasePrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridEditorRepositoryBase)
};

} // namespace Tavlon
