#pragma once

// Not installed: the combo-box repository's private class, which adds
// nothing to the base's settings.

#include "gridcomboboxeditorrepository.h"
#include "grideditorrepositorybase_p.h"
#include "tvlexport.h"

namespace Tavlon {

class TVL_EXPORT GridComboBoxEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridComboBoxEditorRepository)

public:
    GridComboBoxEditorRepositoryPrivate();
    ~GridComboBoxEditorRepositoryPrivate() override;
};

} // namespace Tavlon
