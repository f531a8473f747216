/*
 * Shows a combo box's content widget above a row of buttons and a size grip. After construction
 * setupLayout() must run, as it fetches the content from the combo box. Ok, Cancel and Close all
 * end in close(), and hideEvent() then lets the combo box announce a modified value. While the
 * busy flag is set, the popup refuses to hide or close; after detach() it no longer calls the
 * combo box.
 */
#include "customcomboboxpopup.h"

#include "customcombobox.h"
#include "griddrawing.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>

namespace Tavlon {

namespace {

constexpr int PopupMargin = 3;
constexpr int PopupMaximumSide = 1000;

QToolButton *makeButton(CustomComboBoxPopup *popup, const QString &text, bool visible)
{
    auto *button = new QToolButton(popup);
    button->setText(text);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The popup is still hidden, so true only means that the button appears together with it, and
    // false keeps it hidden then.
    button->setVisible(visible);
    button->setAutoRaise(true);
    return button;
}

} // namespace

class CustomComboBoxPopupPrivate
{
public:
    QToolButton *okButton = nullptr; // child
    QToolButton *cancelButton = nullptr; // child
    QToolButton *closeButton = nullptr; // child
    bool busy = false;
    QWidget *contentWidget = nullptr; // child once laid out
    QSizeGrip *sizeGrip = nullptr; // child
    CustomComboBox *comboBox; // not owned; the popup's parent, null once it goes
};

// Qt::Popup makes this a window of its own although the combo box is its parent.
CustomComboBoxPopup::CustomComboBoxPopup(CustomComboBox *comboBox, bool showOk, bool showCancel, bool showClose)
    : QWidget(comboBox, Qt::Popup)
    , d_ptr(new CustomComboBoxPopupPrivate)
{
    Q_D(CustomComboBoxPopup);
    d->comboBox = comboBox;
    const QPixmap cancelPixmap = makeMaskedPixmap(QStringLiteral(":res/gridcancel.png"));
    const QPixmap crossPixmap = makeMaskedPixmap(QStringLiteral(":res/gridcross.png"));

    d->okButton = makeButton(this, tr("Ok"), showOk);
    // A new combo box is unmodified; updateOkButton() enables the button later.
    d->okButton->setEnabled(false);
    connect(d->okButton, &QToolButton::clicked, this, &CustomComboBoxPopup::ok);

    d->cancelButton = makeButton(this, tr("Cancel"), showCancel);
    d->cancelButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d->cancelButton->setIcon(QIcon(cancelPixmap));
    connect(d->cancelButton, &QToolButton::clicked, this, &CustomComboBoxPopup::cancel);

    d->closeButton = makeButton(this, tr("Close"), showClose);
    d->closeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d->closeButton->setIcon(QIcon(crossPixmap));
    connect(d->closeButton, &QToolButton::clicked, this, &CustomComboBoxPopup::doClose);

    d->sizeGrip = new QSizeGrip(this);
}

CustomComboBoxPopup::~CustomComboBoxPopup() = default;

// Call it once, when the combo box can already supply its content: a widget accepts only one
// layout. Without content, just the button row is laid out.
void CustomComboBoxPopup::setupLayout()
{
    Q_D(CustomComboBoxPopup);
    setMaximumSize(PopupMaximumSide, PopupMaximumSide);
    d->contentWidget = d->comboBox ? d->comboBox->popupContentWidget() : nullptr;
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(PopupMargin, PopupMargin, PopupMargin, PopupMargin);
    if (d->contentWidget) {
        // From here on the content is deleted together with the popup.
        d->contentWidget->setParent(this);
        // Spans columns 0 to 4, the whole button row: Close takes 0 and 1, Ok 2, Cancel 3 and the
        // grip 4.
        layout->addWidget(d->contentWidget, 0, 0, 1, 5);
    }
    layout->addWidget(d->closeButton, 1, 0, 1, 2);
    layout->addWidget(d->okButton, 1, 2);
    layout->addWidget(d->cancelButton, 1, 3);
    layout->addWidget(d->sizeGrip, 1, 4, Qt::AlignRight | Qt::AlignBottom);
    // Close keeps to the left, Ok and Cancel to the right beside the grip.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 0);
    layout->setColumnStretch(3, 0);
    layout->setColumnStretch(4, 0);
}

CustomComboBox *CustomComboBoxPopup::comboBox() const
{
    return d_func()->comboBox;
}

bool CustomComboBoxPopup::isBusy() const
{
    return d_func()->busy;
}

void CustomComboBoxPopup::setBusy(bool busy)
{
    d_func()->busy = busy;
}

QToolButton *CustomComboBoxPopup::okButton() const
{
    return d_func()->okButton;
}

QToolButton *CustomComboBoxPopup::cancelButton() const
{
    return d_func()->cancelButton;
}

QToolButton *CustomComboBoxPopup::closeButton() const
{
    return d_func()->closeButton;
}

QSizeGrip *CustomComboBoxPopup::sizeGrip() const
{
    return d_func()->sizeGrip;
}

QWidget *CustomComboBoxPopup::contentWidget() const
{
    return d_func()->contentWidget;
}

// hide() comes through here as well, so this one test keeps a busy popup on screen; showing is not
// refused.
void CustomComboBoxPopup::setVisible(bool visible)
{
    if (!visible && d_func()->busy)
        return;
    QWidget::setVisible(visible);
}

// Stores nothing itself: the edit stays in the content, and hideEvent() leads to its announcement.
void CustomComboBoxPopup::ok()
{
    close();
}

void CustomComboBoxPopup::cancel()
{
    Q_D(CustomComboBoxPopup);
    if (d->comboBox) {
        // The order matters, because setModified(false) stores the content. With 5 stored and 7
        // typed, loading first brings back 5 and stores 5; the other way round, 7 would be kept.
        // Both come before close(), so that hideEvent() finds nothing modified.
        d->comboBox->loadPopupFromValue();
        d->comboBox->setModified(false);
    }
    close();
}

// Keeps the edit just as ok() does; only cancel() drops it.
void CustomComboBoxPopup::doClose()
{
    close();
}

void CustomComboBoxPopup::detach()
{
    d_func()->comboBox = nullptr;
}

void CustomComboBoxPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A one-pixel outline reaches one pixel beyond the given size: for a width of 100, passing 99
    // covers columns 0 to 99.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void CustomComboBoxPopup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Runs however the popup was hidden, so a click outside it keeps the edit too. The pointer is
    // null after detach().
    if (CustomComboBox *comboBox = d_func()->comboBox)
        comboBox->emitDataChangedIfModified();
}

void CustomComboBoxPopup::closeEvent(QCloseEvent *event)
{
    // A modal dialog closes the active popups for as long as close() succeeds:
    // a busy popup must refuse, or Qt 5 keeps trying for ever.
    if (d_func()->busy) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace Tavlon
