#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

// Settings of a column bound to a relation model and edited in a drop-down
// table: the table icon that a cell shows in place of the value.
class TVL_EXPORT GridTableEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridTableEditorRepository(GridViewBase *view);
    ~GridTableEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;
};

} // namespace Tavlon
