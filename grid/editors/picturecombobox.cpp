/*
 * Puts a picture editor into the popup of a combo box and keeps a stored picture apart from the
 * one being edited. loadPopupFromValue() shows the stored picture in the widget, and
 * storeValueFromPopup() copies the widget's picture back, so an edit reaches storedPixmap() only
 * through that second call. A change in the widget sets the modified flag, which
 * emitDataChangedIfModified() turns into dataChanged().
 */
#include "picturecombobox.h"

#include "griddrawing.h"
#include "pictureeditorpopup.h"
#include "pictureeditorwidget.h"

namespace Tavlon {

namespace {

constexpr int PopupMinimumWidth = 150;
constexpr int PopupMinimumHeight = 100;
const QRect PicturePopupGeometry(0, 0, 290, 170);

} // namespace

class PictureComboBoxPrivate
{
public:
    PictureEditorWidget *pictureWidget = nullptr; // the popup's child once laid out
    QPixmap storedPicture;
};

PictureComboBox::PictureComboBox(QWidget *parent)
    : CustomComboBox(parent)
    , d_ptr(new PictureComboBoxPrivate)
{
    Q_D(PictureComboBox);
    // The widget exists before the popup is laid out, so that popupContentWidget() has one to
    // return.
    d->pictureWidget = new PictureEditorWidget;
    connect(d->pictureWidget, &PictureEditorWidget::pictureChanged, this, &PictureComboBox::pictureChanged);
    auto *popup = new PictureEditorPopup(this);
    popup->setupLayout();
    popup->setMinimumWidth(PopupMinimumWidth);
    popup->setMinimumHeight(PopupMinimumHeight);
    popup->setGeometry(PicturePopupGeometry);
    setPopup(popup);
}

PictureComboBox::~PictureComboBox()
{
    Q_D(PictureComboBox);
    // Cut first, so that no signal from the widget reaches a box that is being destroyed.
    disconnect(d->pictureWidget, nullptr, this, nullptr);
    // A widget with a parent is deleted by that parent. The test has to come before
    // destroyPopup(), after which the pointer may no longer be valid.
    if (!d->pictureWidget->parent())
        delete d->pictureWidget;
    destroyPopup();
}

PictureEditorWidget *PictureComboBox::pictureWidget() const
{
    return d_func()->pictureWidget;
}

const QPixmap *PictureComboBox::pixmap() const
{
    return d_func()->pictureWidget->pixmap();
}

void PictureComboBox::setPixmap(const QPixmap &pixmap)
{
    d_func()->pictureWidget->loadPixmap(pixmap);
    // Cleared after the load, so a picture set from code does not count as an edit. The stored
    // picture is left as it was.
    setModified(false);
}

QPixmap PictureComboBox::storedPixmap() const
{
    return d_func()->storedPicture;
}

void PictureComboBox::emitDataChangedIfModified()
{
    if (isModified())
        emit dataChanged();
}

QWidget *PictureComboBox::popupContentWidget()
{
    return d_func()->pictureWidget;
}

void PictureComboBox::loadPopupFromValue()
{
    Q_D(PictureComboBox);
    d->pictureWidget->loadPixmap(d->storedPicture);
    d->pictureWidget->actualSize();
}

void PictureComboBox::storeValueFromPopup()
{
    Q_D(PictureComboBox);
    const QPixmap *pixmap = d->pictureWidget->pixmap();
    // copy() makes the stored picture independent of the widget's pixmap; a widget without one
    // stores a null picture.
    d->storedPicture = pixmap ? pixmap->copy() : QPixmap();
}

QPixmap PictureComboBox::typeIcon()
{
    return makeMaskedPixmap(QStringLiteral(":res/cbimageicon.png"));
}

void PictureComboBox::pictureChanged()
{
    setModified(true);
}

} // namespace Tavlon
