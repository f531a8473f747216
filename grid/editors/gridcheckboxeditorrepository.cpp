/*
 * Keeps a check-box column's tristate flag and sets the defaults that hold its boxes in their
 * cells. The editors made by createEditor() read the flag through isTristate(), and setTristate()
 * notifies them after a call.
 */
#include "gridcheckboxeditorrepository.h"
#include "gridcheckboxeditorrepository_p.h"

#include "gridcheckboxeditor.h"

namespace Tavlon {

GridCheckBoxEditorRepositoryPrivate::GridCheckBoxEditorRepositoryPrivate() = default;

GridCheckBoxEditorRepositoryPrivate::~GridCheckBoxEditorRepositoryPrivate() = default;

GridCheckBoxEditorRepository::GridCheckBoxEditorRepository(GridViewBase *view)
    : GridCheckBoxEditorRepository(*new GridCheckBoxEditorRepositoryPrivate, view)
{
}

GridCheckBoxEditorRepository::GridCheckBoxEditorRepository(GridCheckBoxEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
    // These calls run after the base constructor and so replace whatever it set.
    setPermanentEditor(true);
    setEditorActivationPolicy(AlwaysActive);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

GridCheckBoxEditorRepository::~GridCheckBoxEditorRepository() = default;

GridEditor *GridCheckBoxEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridCheckBoxEditor(this, site);
}

bool GridCheckBoxEditorRepository::isTristate() const
{
    Q_D(const GridCheckBoxEditorRepository);
    return d->tristate;
}

void GridCheckBoxEditorRepository::setTristate(bool tristate)
{
    Q_D(GridCheckBoxEditorRepository);
    // Stored before the notification, so an editor that asks isTristate() in response gets the new
    // value.
    d->tristate = tristate;
    d->notifyEditors();
}

} // namespace Tavlon
