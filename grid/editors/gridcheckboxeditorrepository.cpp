#include "gridcheckboxeditorrepository.h"

#include "gridcheckboxeditor.h"

namespace Tavlon {

GridCheckBoxEditorRepository::GridCheckBoxEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(view)
{
    setPermanentEditor(true);
    setEditorActivationPolicy(AlwaysActive);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

GridCheckBoxEditorRepository::~GridCheckBoxEditorRepository() = default;

GridEditor *GridCheckBoxEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridCheckBoxEditor(this, site);
}

void GridCheckBoxEditorRepository::setTristate(bool tristate)
{
    m_tristate = tristate;
    notifyEditors();
}

} // namespace Tavlon
