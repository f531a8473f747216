/*
 * Gives a long-text column its cell icon and makes its GridBlobEditor objects; the other settings
 * come from the memo repository it derives from.
 */
#include "gridblobeditorrepository.h"

#include "gridblobeditor.h"
#include "griddrawing.h"

namespace Tavlon {

GridBlobEditorRepository::GridBlobEditorRepository(GridViewBase *view)
    : GridMemoEditorRepository(view)
{
    setIcon(QIcon(makeMaskedPixmap(QStringLiteral(":res/cbtexticon.png"))));
}

GridBlobEditorRepository::~GridBlobEditorRepository() = default;

GridEditor *GridBlobEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridBlobEditor(this, site);
}

} // namespace Tavlon
