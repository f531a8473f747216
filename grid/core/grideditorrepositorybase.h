#pragma once

#include "grideditorrepository.h"
#include "tvlexport.h"

namespace Tavlon {

// The base of every concrete editor repository.
class TVL_EXPORT GridEditorRepositoryBase : public GridEditorRepository
{
public:
    explicit GridEditorRepositoryBase(GridViewBase *view);
    ~GridEditorRepositoryBase() override;
};

} // namespace Tavlon
