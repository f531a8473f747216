#pragma once

#include "gridmemoeditorrepository.h"
#include "tvlexport.h"

namespace Tavlon {

// Settings of a long-text column edited in a popup: the memo settings, and
// the text icon that a cell shows in place of the text.
class TVL_EXPORT GridBlobEditorRepository : public GridMemoEditorRepository
{
    Q_OBJECT

public:
    explicit GridBlobEditorRepository(GridViewBase *view);
    ~GridBlobEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;
};

} // namespace Tavlon
