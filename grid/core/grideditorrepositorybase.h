#pragma once

#include "grideditorrepository.h"

namespace Tavlon {

// The base of every concrete editor repository.
class GridEditorRepositoryBase : public GridEditorRepository
{
public:
    explicit GridEditorRepositoryBase(GridViewBase *view);
    ~GridEditorRepositoryBase() override;
};

} // namespace Tavlon
