/*
 * Adds the tristate flag to the settings of the base private class.
 */
#pragma once

// Not installed: the check-box repository's settings.

#include "gridcheckboxeditorrepository.h"
#include "grideditorrepositorybase_p.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridCheckBoxEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridCheckBoxEditorRepository)

public:
    GridCheckBoxEditorRepositoryPrivate();
    ~GridCheckBoxEditorRepositoryPrivate() override;

    // Off at first, so a new column edits plain true and false.
    bool tristate = false;
};

} // namespace Tavlon
