/*
 * Stores the two picture modes of a popup-edited column and tells the editors when one changes. A
 * setter writes the private object before it calls notifyEditors(), so an editor that reads the
 * mode back through the getter sees the new value. createEditor() passes this repository to the
 * new editor together with its site.
 */
#include "gridpicturecomboboxeditorrepository.h"
#include "gridpicturecomboboxeditorrepository_p.h"

#include "griddrawing.h"
#include "gridpicturecomboboxeditor.h"
#include "gridviewbase.h"

namespace Tavlon {

GridPictureComboBoxEditorRepositoryPrivate::GridPictureComboBoxEditorRepositoryPrivate() = default;

GridPictureComboBoxEditorRepositoryPrivate::~GridPictureComboBoxEditorRepositoryPrivate() = default;

// The private object of this class goes to the base constructor, so that d_func() can cast the
// base's pointer to the derived type.
GridPictureComboBoxEditorRepository::GridPictureComboBoxEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(*new GridPictureComboBoxEditorRepositoryPrivate, view)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setIcon(QIcon(makeMaskedPixmap(QStringLiteral(":res/cbimageicon.png"))));
}

GridPictureComboBoxEditorRepository::~GridPictureComboBoxEditorRepository() = default;

int GridPictureComboBoxEditorRepository::transformationMode() const
{
    return d_func()->transformationMode;
}

void GridPictureComboBoxEditorRepository::setTransformationMode(int mode)
{
    Q_D(GridPictureComboBoxEditorRepository);
    d->transformationMode = mode;
    d->notifyEditors();
}

int GridPictureComboBoxEditorRepository::aspectRatioMode() const
{
    return d_func()->aspectRatioMode;
}

void GridPictureComboBoxEditorRepository::setAspectRatioMode(int mode)
{
    Q_D(GridPictureComboBoxEditorRepository);
    d->aspectRatioMode = mode;
    d->notifyEditors();
}

GridEditor *GridPictureComboBoxEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridPictureComboBoxEditor(this, site);
}

void GridPictureComboBoxEditorRepository::hidePictureEditor()
{
    // A repository without a view has no edit to end, so the call then does nothing.
    if (GridViewBase *owner = view())
        owner->stopEditing();
}

} // namespace Tavlon
