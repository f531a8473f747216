/*
 * Draws an editable combo box with an icon in its field and runs the popup that edits its value.
 * Mouse and key handlers lead to showPopup(); when the popup hides, it calls back
 * emitDataChangedIfModified(), which a subclass supplies. The modified flag links the two: it
 * decides whether Ok is enabled, and clearing it stores the popup's content. The hovered and
 * pressed parts go into one style option, so painting and hit testing work from the same state.
 */
#include "customcombobox.h"

#include "customcomboboxpopup.h"
#include "platform/popupeffect.h"

#include <QEvent>
#include <QHoverEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QToolButton>

namespace Tavlon {

namespace {

constexpr int PopupEffectDuration = 150;

} // namespace

class CustomComboBoxPrivate
{
public:
    // The arrow from a left press on it until a mouse button is released.
    QStyle::SubControl pressedControl = QStyle::SC_None;
    QStyle::SubControl hoverControl = QStyle::SC_None;
    // Area of hoverControl at the last hit test, kept so that it can be repainted once the mouse
    // moves on.
    QRect hoverRect;
    CustomComboBoxPopup *popup = nullptr; // owned
    QIcon typeIcon; // made at the first paint
    QPoint popupPosition;
    bool modified = false;
};

CustomComboBox::CustomComboBox(QWidget *parent)
    : QWidget(parent)
    , d_ptr(new CustomComboBoxPrivate)
{
    // Makes Qt send the hover events that event() handles; updateHoverControl() tests it too.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);
}

CustomComboBox::~CustomComboBox()
{
    // Finds nothing to do when the subclass's destructor has already deleted the popup.
    destroyPopup();
}

bool CustomComboBox::isModified() const
{
    return d_func()->modified;
}

void CustomComboBox::setModified(bool modified)
{
    Q_D(CustomComboBox);
    d->modified = modified;
    // Stores whatever the popup holds at this moment, so a caller that wants to drop an edit must
    // reload the content first, as the popup's cancel() does.
    if (!modified)
        storeValueFromPopup();
    updateOkButton();
}

void CustomComboBox::updateOkButton()
{
    Q_D(CustomComboBox);
    if (d->popup)
        d->popup->okButton()->setEnabled(d->modified);
}

QPoint CustomComboBox::popupPosition() const
{
    return d_func()->popupPosition;
}

void CustomComboBox::setPopupPosition(const QPoint &position)
{
    d_func()->popupPosition = position;
}

bool CustomComboBox::isOkVisible() const
{
    return d_func()->popup && d_func()->popup->okButton()->isVisible();
}

// Without a popup the call has no effect and is not remembered for a later one.
void CustomComboBox::setOkVisible(bool visible)
{
    if (CustomComboBoxPopup *popup = d_func()->popup)
        popup->okButton()->setVisible(visible);
}

bool CustomComboBox::isCancelVisible() const
{
    return d_func()->popup && d_func()->popup->cancelButton()->isVisible();
}

void CustomComboBox::setCancelVisible(bool visible)
{
    if (CustomComboBoxPopup *popup = d_func()->popup)
        popup->cancelButton()->setVisible(visible);
}

bool CustomComboBox::isCloseVisible() const
{
    return d_func()->popup && d_func()->popup->closeButton()->isVisible();
}

void CustomComboBox::setCloseVisible(bool visible)
{
    if (CustomComboBoxPopup *popup = d_func()->popup)
        popup->closeButton()->setVisible(visible);
}

CustomComboBoxPopup *CustomComboBox::popup() const
{
    return d_func()->popup;
}

void CustomComboBox::setPopup(CustomComboBoxPopup *popup)
{
    Q_D(CustomComboBox);
    // Passing the present popup again must not delete it.
    if (d->popup == popup)
        return;
    destroyPopup();
    d->popup = popup;
}

void CustomComboBox::destroyPopup()
{
    Q_D(CustomComboBox);
    CustomComboBoxPopup *popup = d->popup;
    if (!popup)
        return;
    // The pointer is cleared and the popup detached before the delete, so a hide on the way out
    // cannot call emitDataChangedIfModified().
    d->popup = nullptr;
    popup->detach();
    delete popup;
}

// With popupPosition() at (100, 200) and a box 20 high, the popup opens at (100, 220). The stored
// value is not loaded here: the content shows what it last held.
void CustomComboBox::showPopup()
{
    Q_D(CustomComboBox);
    if (!d->popup)
        return;
    updateOkButton();
    // Under the cell with the size the user last gave it; like Qt 4, not fitted to the screen.
    d->popup->move(d->popupPosition.x(), d->popupPosition.y() + height());
    showPopupWithEffect(d->popup, PopupEffectDuration);
}

// By default nothing is stored, and setModified(false) just clears the flag and disables Ok.
void CustomComboBox::storeValueFromPopup() { }

bool CustomComboBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        updateHoverControl(static_cast<QHoverEvent *>(event)->pos());
        break;
    default:
        break;
    }
    // Hover events go on to QWidget as well, so its own handling is kept.
    return QWidget::event(event);
}

void CustomComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    Q_D(const CustomComboBox);
    if (!option)
        return;
    option->initFrom(this);
    option->editable = true;
    option->subControls = QStyle::SC_All;
    // A pressed arrow wins over the hovered part and is drawn sunken, even when the mouse has
    // moved off it.
    if (d->pressedControl == QStyle::SC_ComboBoxArrow) {
        option->activeSubControls = QStyle::SC_ComboBoxArrow;
        option->state |= QStyle::State_Sunken;
    } else {
        option->activeSubControls = d->hoverControl;
    }
}

// Overwrites hoverControl and hoverRect, so a caller that needs the old ones must copy them first.
QStyle::SubControl CustomComboBox::subControlAt(const QPoint &pos)
{
    Q_D(CustomComboBox);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    d->hoverControl = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, pos, this);
    d->hoverRect = d->hoverControl == QStyle::SC_None
        ? QRect()
        : style()->subControlRect(QStyle::CC_ComboBox, &option, d->hoverControl, this);
    return d->hoverControl;
}

// With hovering on, returns whether the part under the mouse changed; with it off, returns true.
bool CustomComboBox::updateHoverControl(const QPoint &pos)
{
    Q_D(CustomComboBox);
    const QRect lastRect = d->hoverRect;
    const QStyle::SubControl lastControl = d->hoverControl;
    const bool hover = testAttribute(Qt::WA_Hover);
    // subControlAt() stands left of the && so that the new hover is recorded even when WA_Hover is
    // off.
    if (lastControl != subControlAt(pos) && hover) {
        // Both areas need painting: the part left loses its highlight and the part entered gains
        // it.
        update(lastRect);
        update(d->hoverRect);
        return true;
    }
    return !hover;
}

void CustomComboBox::setPressedControl(QStyle::SubControl control)
{
    Q_D(CustomComboBox);
    if (d->pressedControl == control)
        return;
    d->pressedControl = control;
    // The arrow's area is enough, since initStyleOption() draws no other control as pressed.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    update(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this));
}

QStyle::SubControl CustomComboBox::pressedControl() const
{
    return d_func()->pressedControl;
}

void CustomComboBox::mousePressEvent(QMouseEvent *event)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QStyle::SubControl control = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, event->pos(), this);
    if (event->button() == Qt::LeftButton && control == QStyle::SC_ComboBoxArrow) {
        setPressedControl(QStyle::SC_ComboBoxArrow);
        showPopup();
        return;
    }
    // QWidget ignores the press, which lets the parent widget act on it.
    QWidget::mousePressEvent(event);
}

void CustomComboBox::mouseReleaseEvent(QMouseEvent *)
{
    setPressedControl(QStyle::SC_None);
}

void CustomComboBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        // Alt may come with other modifiers, so Alt+Shift+Down opens too, while F4 and Space open
        // only with none.
        if (event->modifiers() & Qt::AltModifier)
            showPopup();
        break;
    case Qt::Key_F4:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier)
            showPopup();
        break;
    default:
        // An ignored key travels on to the parent widget.
        event->ignore();
        return;
    }
    // Taken whether it opened the popup or not, so the cell does not act on it.
    event->accept();
}

void CustomComboBox::paintEvent(QPaintEvent *)
{
    Q_D(CustomComboBox);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    // Asked for here because the virtual typeIcon() cannot reach the subclass from this class's
    // constructor. A null pixmap leaves the icon null, so the next paint asks again.
    if (d->typeIcon.isNull())
        d->typeIcon = QIcon(typeIcon());
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    d->typeIcon.paint(&painter, field, Qt::AlignHCenter | Qt::AlignVCenter, mode, QIcon::Off);
}

} // namespace Tavlon
