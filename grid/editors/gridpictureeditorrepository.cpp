/*
 * Keeps how a picture is fitted into its cell and which text replaces a missing one, and works out
 * the height a picture needs at a given width. A setter stores its value first and notifies
 * second, because GridPictureEditor reads the settings back through the getters. heightHint()
 * depends on its arguments alone and takes no account of these settings.
 */
#include "gridpictureeditorrepository.h"
#include "gridpictureeditorrepository_p.h"

#include "gridpictureeditor.h"
#include "gridviewbase.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace Tavlon {

GridPictureEditorRepositoryPrivate::GridPictureEditorRepositoryPrivate() = default;

GridPictureEditorRepositoryPrivate::~GridPictureEditorRepositoryPrivate() = default;

GridPictureEditorRepository::GridPictureEditorRepository(GridViewBase *view)
    : GridEditorRepositoryBase(*new GridPictureEditorRepositoryPrivate, view)
{
    // GridPictureEditor::paint() uses this alignment for the picture and for the replacement text.
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

GridPictureEditorRepository::~GridPictureEditorRepository() = default;

int GridPictureEditorRepository::transformationMode() const
{
    return d_func()->transformationMode;
}

void GridPictureEditorRepository::setTransformationMode(int mode)
{
    Q_D(GridPictureEditorRepository);
    d->transformationMode = mode;
    d->notifyEditors();
}

int GridPictureEditorRepository::aspectRatioMode() const
{
    return d_func()->aspectRatioMode;
}

void GridPictureEditorRepository::setAspectRatioMode(int mode)
{
    Q_D(GridPictureEditorRepository);
    d->aspectRatioMode = mode;
    d->notifyEditors();
}

bool GridPictureEditorRepository::isScaled() const
{
    return d_func()->scaled;
}

void GridPictureEditorRepository::setScaled(bool scaled)
{
    Q_D(GridPictureEditorRepository);
    d->scaled = scaled;
    d->notifyEditors();
}

QString GridPictureEditorRepository::text() const
{
    return d_func()->text;
}

void GridPictureEditorRepository::setText(const QString &text)
{
    Q_D(GridPictureEditorRepository);
    d->text = text;
    d->notifyEditors();
}

GridEditor *GridPictureEditorRepository::createEditor(GridEditorSite *site)
{
    return new GridPictureEditor(this, site);
}

// Brings the value to a QImage and scales its height by width / image width: a 400 x 300 picture
// at width 200 gives 300 * 0.5 = 150. The cast drops the fraction, so 100 x 33 at width 50 gives
// 16.
int GridPictureEditorRepository::heightHint(int width, const QVariant &value) const
{
    QImage image;
    switch (value.userType()) {
    case QMetaType::QByteArray:
        // Bytes that cannot be decoded leave the image null, which ends in -1 like a value without
        // a picture.
        image.loadFromData(value.toByteArray());
        break;
    case QMetaType::QImage:
        image = value.value<QImage>();
        break;
    case QMetaType::QPixmap:
        image = value.value<QPixmap>().toImage();
        break;
    case QMetaType::QBitmap:
        image = value.value<QBitmap>().toImage();
        break;
    default:
        // An icon has no one picture: QVariant converts it to none.
        break;
    }
    // This test also protects the division below from a zero width.
    if (image.isNull() || image.width() <= 0)
        return -1;
    return int(image.height() * (double(width) / image.width()));
}

void GridPictureEditorRepository::hidePictureEditor()
{
    // There may be no view, and then there is no edit to end.
    if (GridViewBase *owner = view())
        owner->stopEditing();
}

} // namespace Tavlon
