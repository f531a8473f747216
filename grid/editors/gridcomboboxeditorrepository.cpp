/*
 * Makes the GridComboBoxEditor objects of a column, with the settings left to the base repository.
 */
#include "gridcomboboxeditorrepository.h"
#include "gridcomboboxeditorrepository_p.h"

#include "gridcomboboxeditor.h"

namespace Tavlon {

GridComboBoxEditorRepositoryPrivate::GridComboBoxEditorRepositoryPrivate() = default;

GridComboBoxEditorRepositoryPrivate::~GridComboBoxEditorRepositoryPrivate() = default;

// The private object made here goes through the protected constructor to the base; a derived
// repository can pass its own extended one the same way.
GridComboBoxEditorRepository::GridComboBoxEditorRepository(GridViewBase *view)
    : GridComboBoxEditorRepository(*new GridComboBoxEditorRepositoryPrivate, view)
{
}

GridComboBoxEditorRepository::GridComboBoxEditorRepository(GridComboBoxEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
}

GridComboBoxEditorRepository::~GridComboBoxEditorRepository() = default;

GridEditor *GridComboBoxEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridComboBoxEditor(this, site);
}

} // namespace Tavlon
