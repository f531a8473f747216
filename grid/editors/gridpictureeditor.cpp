/*
 * Paints a picture cell straight from a pixmap and, during an edit, mirrors the pixmap of an
 * embedded widget. Both setValue() and loadValue() turn the cell's value into m_picture, but only
 * loadValue() records the value's type and fills the widget. A change in the widget runs
 * pictureChanged(), which takes over its pixmap and marks the edit as modified. editValue() then
 * converts m_picture back to the recorded type, so it relies on an earlier loadValue().
 */
#include "gridpictureeditor.h"

#include "grid.h"
#include "gridcellstyleoption.h"
#include "griddrawing.h"
#include "gridpictureeditorrepository.h"
#include "gridviewbase.h"
#include "pictureeditorwidget.h"

#include <QBitmap>
#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

namespace Tavlon {

GridPictureEditor::GridPictureEditor(GridPictureEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

GridPictureEditor::~GridPictureEditor() = default;

PictureEditorWidget *GridPictureEditor::pictureWidget() const
{
    return static_cast<PictureEditorWidget *>(widget());
}

QPixmap GridPictureEditor::picture() const
{
    return m_picture;
}

QWidget *GridPictureEditor::viewWidget() const
{
    return nullptr;
}

void GridPictureEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    // The cast holds because the constructor takes no other kind of repository. The pointer can
    // still be null, hence the fallbacks below.
    auto *settings = static_cast<GridPictureEditorRepository *>(repository());
    const Qt::Alignment alignment = settings ? settings->alignment() : Qt::AlignHCenter | Qt::AlignVCenter;
    if (!m_picture.isNull() && m_picture.width() > 0 && m_picture.height() > 0) {
        const QRect cell = geometry();
        QPixmap pm = m_picture;
        // Without a repository the picture is scaled too. With Qt::KeepAspectRatio a 200 x 100
        // picture in a 100 x 100 cell becomes 100 x 50, and centring then places it 25 pixels
        // below the cell's top.
        if (!settings || settings->isScaled()) {
            const Qt::AspectRatioMode aspect
                = settings ? Qt::AspectRatioMode(settings->aspectRatioMode()) : Qt::KeepAspectRatio;
            const Qt::TransformationMode transformation
                = settings ? Qt::TransformationMode(settings->transformationMode()) : Qt::FastTransformation;
            pm = m_picture.scaled(cell.size(), aspect, transformation);
        }
        GridViewBase *view = settings ? settings->view() : nullptr;
        // alignedRect() swaps left and right in a right-to-left layout, so the grid's own
        // direction goes before the application's.
        const Qt::LayoutDirection direction
            = view && view->grid() ? view->grid()->layoutDirection() : QGuiApplication::layoutDirection();
        const QRect target = QStyle::alignedRect(direction, alignment, pm.size(), cell);
        painter->drawPixmap(QRectF(target), pm, QRectF(pm.rect()));
        return;
    }
    if (!settings || settings->text().isEmpty())
        return;
    // The painter is shared with whatever is drawn next, so the pen and font are put back
    // afterwards.
    painter->save();
    painter->setPen(textColor(option));
    painter->setFont(option.font);
    gridDrawText(painter, settings->text(), option.rect, int(alignment), true);
    painter->restore();
}

void GridPictureEditor::setValue(const QVariant &value)
{
    variantToPixmap(value, m_picture);
}

QVariant GridPictureEditor::editValue() const
{
    // Without a widget there is no edit to read, even if m_picture holds a painted picture.
    if (!widget())
        return QVariant();
    return pixmapToValue(m_valueType, m_picture);
}

QVariant GridPictureEditor::pixmapToValue(int type, const QPixmap &pixmap)
{
    switch (type) {
    case QMetaType::QPixmap:
        return pixmap;
    case QMetaType::QIcon:
        return QIcon(pixmap);
    case QMetaType::QImage:
        return pixmap.toImage();
    case QMetaType::QBitmap:
        return QBitmap(pixmap);
    case QMetaType::QByteArray:
    case QMetaType::UnknownType: {
        // A cell that was empty and stays empty gives an invalid value, not an empty byte array.
        if (type == QMetaType::UnknownType && pixmap.isNull())
            return QVariant();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // PNG is lossless and keeps transparency, so the bytes are written as PNG whatever image
        // format was loaded.
        pixmap.save(&buffer, "PNG");
        return bytes;
    }
    default: {
        QVariant value(pixmap);
        if (!value.convert(type))
            return QVariant();
        return value;
    }
    }
}

QWidget *GridPictureEditor::createWidget()
{
    auto *widget = new PictureEditorWidget;
    connect(widget, &PictureEditorWidget::pictureChanged, this, &GridPictureEditor::pictureChanged);
    return widget;
}

void GridPictureEditor::loadValue(const QVariant &value, bool)
{
    m_valueType = variantToPixmap(value, m_picture);
    pictureWidget()->loadPixmap(m_picture);
}

void GridPictureEditor::pictureChanged()
{
    PictureEditorWidget *widget = pictureWidget();
    if (!widget)
        return;
    // A null pointer from the widget means no picture and is kept as a null pixmap.
    m_picture = widget->pixmap() ? *widget->pixmap() : QPixmap();
    markModified();
}

void GridPictureEditor::applyRepository()
{
    // Scaling, modes, alignment and text are read from the repository at each paint, so only the
    // background and the enabled state are applied here.
    applyTransparentBackground();
    applyEnabled();
}

} // namespace Tavlon
