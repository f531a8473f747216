/*
 * Gives a table-edited column its icon and creates its editors; it adds no settings, so the base
 * class is constructed without a private object of its own.
 */
#include "gridtableeditorrepository.h"

#include "griddrawing.h"
#include "gridtableeditor.h"

namespace Tavlon {

GridTableEditorRepository::GridTableEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(view)
{
    setIcon(QIcon(makeMaskedPixmap(QStringLiteral(":res/cbtable.png"))));
}

GridTableEditorRepository::~GridTableEditorRepository() = default;

GridEditor *GridTableEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridTableEditor(this, site);
}

} // namespace Tavlon
