#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridComboBoxEditorRepositoryPrivate;

// Settings of a column edited in a QComboBox: a column of string lists,
// variant lists or maps, whose entries the box lists, or a lookup column in
// relation mode 1, whose box lists the relation model. The base settings
// apply; editable makes the box editable.
class TVL_EXPORT GridComboBoxEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridComboBoxEditorRepository(GridViewBase *view);
    ~GridComboBoxEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

protected:
    GridComboBoxEditorRepository(GridComboBoxEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridComboBoxEditorRepository)
};

} // namespace Tavlon
