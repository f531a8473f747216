#pragma once

#include "customcombobox.h"
#include "tvlexport.h"

namespace Tavlon {

class PictureComboBoxPrivate;
class PictureEditorWidget;

// A popup combo box that edits a picture in a PictureEditorWidget.
class TVL_EXPORT PictureComboBox : public CustomComboBox
{
    Q_OBJECT

public:
    explicit PictureComboBox(QWidget *parent = nullptr);
    ~PictureComboBox() override;

    PictureEditorWidget *pictureWidget() const;
    // The picture widget's picture; null until one was set.
    const QPixmap *pixmap() const;
    // Loads the picture and makes it the stored value (not modified).
    void setPixmap(const QPixmap &pixmap);
    // The value that Cancel returns to.
    QPixmap storedPixmap() const;

    void emitDataChangedIfModified() override;
    QWidget *popupContentWidget() override;
    // Back to the stored picture, at its natural size.
    void loadPopupFromValue() override;
    void storeValueFromPopup() override;
    QPixmap typeIcon() override;

protected slots:
    void pictureChanged();

private:
    QScopedPointer<PictureComboBoxPrivate> d_ptr;
    Q_DECLARE_PRIVATE(PictureComboBox)
};

} // namespace Tavlon
