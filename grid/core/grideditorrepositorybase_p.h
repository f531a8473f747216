#pragma once

// Not installed: what every concrete repository's private class shares.

#include "grideditorrepository_p.h"
#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridEditorRepositoryBasePrivate : public GridEditorRepositoryPrivate
{
    Q_DECLARE_PUBLIC(GridEditorRepositoryBase)

public:
    GridEditorRepositoryBasePrivate();
    ~GridEditorRepositoryBasePrivate() override;
};

} // namespace Tavlon
