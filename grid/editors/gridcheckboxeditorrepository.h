#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridCheckBoxEditorRepositoryPrivate;

// Settings of a Boolean or check-state column. Its check boxes stay in their
// cells and are active whenever the cell has the focus, so one click or the
// space key toggles them; they are centred unless the column says otherwise.
class TVL_EXPORT GridCheckBoxEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridCheckBoxEditorRepository(GridViewBase *view);
    ~GridCheckBoxEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    // On, the value is a check state (0, 1, 2); off, a bool. Notifies the
    // editors on every call, changed or not.
    bool isTristate() const;
    void setTristate(bool tristate);

protected:
    GridCheckBoxEditorRepository(GridCheckBoxEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridCheckBoxEditorRepository)
};

} // namespace Tavlon
