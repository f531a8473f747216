#pragma once

#include "tvlexport.h"

#include <QPixmap>
#include <QScopedPointer>
#include <QStyle>
#include <QWidget>

class QStyleOptionComboBox;

namespace Tavlon {

class CustomComboBoxPopup;
class CustomComboBoxPrivate;

// A box drawn as an editable combo box whose edit field shows a type icon.
// The arrow, Alt+Down, F4 or Space open a popup under popupPosition() that
// edits a copy of the stored value; hiding the popup keeps the edit and
// announces it with dataChanged() when it changed; Cancel returns to the
// stored value. A subclass makes the popup in its constructor and supplies
// the content widget, the icon and the two transfers.
class TVL_EXPORT CustomComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit CustomComboBox(QWidget *parent = nullptr);
    ~CustomComboBox() override;

    // The content was changed since the value was last stored. Clearing it
    // stores the content as the value.
    bool isModified() const;
    void setModified(bool modified);
    // Ok is enabled exactly while the content is modified.
    void updateOkButton();

    // The global point whose left edge the popup opens at, lowered by the
    // box's height (the cell's top-left for a grid editor).
    QPoint popupPosition() const;
    void setPopupPosition(const QPoint &position);

    // The popup's buttons. Visible only while the popup is shown.
    bool isOkVisible() const;
    void setOkVisible(bool visible);
    bool isCancelVisible() const;
    void setCancelVisible(bool visible);
    bool isCloseVisible() const;
    void setCloseVisible(bool visible);

    CustomComboBoxPopup *popup() const;

    virtual void showPopup();
    // Emits dataChanged() when the content is modified; the popup calls it when it hides.
    virtual void emitDataChangedIfModified() = 0;
    // The widget the popup holds above its buttons.
    virtual QWidget *popupContentWidget() = 0;
    // Copies the stored value into the content widget.
    virtual void loadPopupFromValue() = 0;
    // Copies the content into the stored value.
    virtual void storeValueFromPopup();
    // The icon drawn in the edit field; asked once, at the first paint.
    virtual QPixmap typeIcon() = 0;

signals:
    void dataChanged();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    void initStyleOption(QStyleOptionComboBox *option) const;
    // The sub-control under the point, remembered as the hovered one.
    QStyle::SubControl subControlAt(const QPoint &pos);
    bool updateHoverControl(const QPoint &pos);
    void setPressedControl(QStyle::SubControl control);
    QStyle::SubControl pressedControl() const;

    // Takes the popup (owned). A subclass calls it from its constructor.
    void setPopup(CustomComboBoxPopup *popup);
    // Deletes the popup without announcing anything: a subclass calls it from
    // its destructor, while its content and transfers still exist.
    void destroyPopup();

private:
    QScopedPointer<CustomComboBoxPrivate> d_ptr;
    Q_DECLARE_PRIVATE(CustomComboBox)
};

} // namespace Tavlon
