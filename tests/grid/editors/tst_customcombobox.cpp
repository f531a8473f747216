/*
 * Drives the popup combo box base class through LineComboBox, a small subclass whose line edit
 * sits in the popup. Opening the popup keeps a copy of the text, typing sets the modified flag, Ok
 * or a click outside emits dataChanged, and cancel loads the copy back. The tests send key, mouse
 * and hover events to the box and read the outcome from its style option, the popup's visibility
 * or the painted pixels. The text and table combo boxes appear just for the sizes and creation of
 * their popups.
 */
#include "customcombobox.h"
#include "customcomboboxpopup.h"
#include "modalguard.h"
#include "tablecombobox.h"
#include "testsupport.h"
#include "textcombobox.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// The smallest popup combo box: a line edit edits a stored string.
class LineComboBox : public CustomComboBox
{
public:
    // The edit is made in the initializer list, so popupContentWidget() already has a widget to
    // give when the popup is built. It starts without a parent and ends up as the popup's child.
    explicit LineComboBox(QWidget *parent = nullptr)
        : CustomComboBox(parent)
        , edit(new QLineEdit)
    {
        // textEdited reports the user's typing but not setText(), so loading a value does not mark
        // the box as modified.
        connect(edit, &QLineEdit::textEdited, this, [this] { setModified(true); });
        auto *popup = new CustomComboBoxPopup(this, true, true, true);
        popup->setupLayout();
        popup->setMinimumSize(150, 100);
        popup->setGeometry(0, 0, 290, 170);
        setPopup(popup);
    }
    // The popup goes while this class's overrides can still be called; once the base destructor
    // runs, virtual calls no longer reach them.
    ~LineComboBox() override { destroyPopup(); }

    // Puts the text in the edit alone. The stored copy stays as it was until storeValueFromPopup()
    // runs.
    void setValue(const QString &value)
    {
        edit->setText(value);
        setModified(false);
    }

    // The flag stays set after the signal, so a later closing announces the same change again;
    // several tests below count on that.
    void emitDataChangedIfModified() override
    {
        if (isModified())
            emit dataChanged();
    }
    QWidget *popupContentWidget() override { return edit; }
    // setText() replaces whatever was typed and leaves the modified flag to the caller.
    void loadPopupFromValue() override { edit->setText(stored); }
    void storeValueFromPopup() override { stored = edit->text(); }
    // Counts its calls, which lets a test see whether the box keeps the icon or asks at every
    // paint.
    QPixmap typeIcon() override
    {
        ++typeIconCalls;
        return icon;
    }

    QStyleOptionComboBox styleOption() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return option;
    }
    // Asks the current style for the rectangle, so the tests hold no pixel positions that would
    // differ between styles.
    QRect subControl(QStyle::SubControl control) const
    {
        const QStyleOptionComboBox option = styleOption();
        return style()->subControlRect(QStyle::CC_ComboBox, &option, control, this);
    }
    using CustomComboBox::pressedControl;

    QLineEdit *edit; // the popup's child
    QString stored;
    QPixmap icon;
    int typeIconCalls = 0;
};

// Records the keys its children pass on.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    // Does not ignore the event, so a key that climbs up from a child ends here.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// Each pixel is opaque, which gives the icon comparison clear colours to check.
QPixmap solidPixmap(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return pixmap;
}

// Delivers the event straight to the widget, even while an open popup would receive real mouse
// input. A release names the left button as its cause but no longer lists it among the buttons
// held down.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class tst_CustomComboBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keys_data();
    void keys();
    void arrowPressOpensAndShowsSunken();
    void editFieldPressOpensNothing();
    void hoverTracksTheSubControl();
    void typeIconIsAskedOnce();
    void disabledBoxPaintsDisabledIcon();
    void okFollowsModified();
    void cancelRestoresStoredValue();
    void cancelDropsChangeKeptByEarlierOk();
    void clickOutsideAnnouncesChange();
    void busyPopupStaysOpen();
    void busyPopupSurvivesModalDialog();
    void opensUnderPositionKeepingItsSize();
    void sizeLimitsAndFirstGeometries();
    void buttonsAndLayout();
};

void tst_CustomComboBox::cleanup()
{
    // Closing one popup can make another the active one, so this repeats until none is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void tst_CustomComboBox::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("accepted");

    // A row with opens false and accepted true is a key the box swallows without acting on it:
    // plain Down, or F4 and Space with a modifier. The last row's key must travel on to the
    // parent.
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false << true;
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true << true;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true << true;
    QTest::newRow("Shift+F4") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << false << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true << true;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << false << true;
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << false << false;
}

void tst_CustomComboBox::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    QFETCH(bool, accepted);

    KeyRecorder parent;
    // The parent owns the box and is also the next receiver for a key the box ignores.
    auto *box = new LineComboBox(&parent);
    parent.show();
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(box, &event);
    QCOMPARE(box->popup()->isVisible(), opens);
    // The parent's record decides whether the box took the key. The event's own flag could not
    // tell, since the parent accepts a key that the box passed on.
    QCOMPARE(parent.keys.contains(key), !accepted);
    if (accepted)
        QVERIFY(event.isAccepted());
}

void tst_CustomComboBox::arrowPressOpensAndShowsSunken()
{
    LineComboBox box;
    box.resize(120, 24);
    box.show();
    const QPoint arrow = box.subControl(QStyle::SC_ComboBoxArrow).center();
    QVERIFY(!(box.styleOption().state & QStyle::State_Sunken));

    // The press alone opens the popup, and the arrow is drawn sunken until the release resets the
    // pressed control.
    sendMouse(&box, QEvent::MouseButtonPress, arrow);
    QVERIFY(box.popup()->isVisible());
    QCOMPARE(box.pressedControl(), QStyle::SC_ComboBoxArrow);
    QVERIFY(box.styleOption().state & QStyle::State_Sunken);
    QCOMPARE(box.styleOption().activeSubControls, QStyle::SubControls(QStyle::SC_ComboBoxArrow));

    // The popup is open by now, so the release has to be sent to the box directly to reach it.
    sendMouse(&box, QEvent::MouseButtonRelease, arrow);
    QCOMPARE(box.pressedControl(), QStyle::SC_None);
    QVERIFY(!(box.styleOption().state & QStyle::State_Sunken));
}

void tst_CustomComboBox::editFieldPressOpensNothing()
{
    LineComboBox box;
    box.resize(120, 24);
    box.show();
    // A press on the field is neither remembered as pressed nor does it open the popup; the arrow
    // is the part that does.
    sendMouse(&box, QEvent::MouseButtonPress, box.subControl(QStyle::SC_ComboBoxEditField).center());
    QVERIFY(!box.popup()->isVisible());
    QCOMPARE(box.pressedControl(), QStyle::SC_None);
}

void tst_CustomComboBox::hoverTracksTheSubControl()
{
    LineComboBox box;
    box.resize(120, 24);
    box.show();
    // Sends hover events by hand, so the test does not depend on where the real cursor is.
    auto hover = [&](QEvent::Type type, const QPoint &pos) {
        QHoverEvent event(type, pos, QPoint(-1, -1));
        QApplication::sendEvent(&box, &event);
    };
    hover(QEvent::HoverEnter, box.subControl(QStyle::SC_ComboBoxArrow).center());
    QCOMPARE(box.styleOption().activeSubControls, QStyle::SubControls(QStyle::SC_ComboBoxArrow));
    hover(QEvent::HoverMove, box.subControl(QStyle::SC_ComboBoxEditField).center());
    QCOMPARE(box.styleOption().activeSubControls, QStyle::SubControls(QStyle::SC_ComboBoxEditField));
    // Leaving has to clear the part under the mouse, or the box would stay highlighted.
    hover(QEvent::HoverLeave, QPoint(-10, -10));
    QCOMPARE(box.styleOption().activeSubControls, QStyle::SubControls(QStyle::SC_None));
}

void tst_CustomComboBox::typeIconIsAskedOnce()
{
    LineComboBox box;
    // The icon must be set before the first paint, since the box asks for it once and then keeps
    // it.
    box.icon = solidPixmap(Qt::red);
    box.resize(120, 24);
    box.grab();
    box.grab();
    // The change to disabled also has to be painted from the kept icon, without another call.
    box.setEnabled(false);
    box.grab();
    QCOMPARE(box.typeIconCalls, 1);
}

void tst_CustomComboBox::disabledBoxPaintsDisabledIcon()
{
    LineComboBox box;
    box.icon = solidPixmap(QColor(220, 0, 0));
    box.resize(120, 24);
    const QIcon icon(box.icon);

    // The opaque pixels of the icon's pixmap in a mode, as they land in the field.
    auto iconPixelsMatch = [&](QIcon::Mode mode) {
        const QImage image = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect field = box.subControl(QStyle::SC_ComboBoxEditField);
        // The pixmap may be smaller than the field, so the expected place is worked out by
        // centring it, in the same way for both modes.
        const QPixmap expected = icon.pixmap(field.size(), mode, QIcon::Off);
        const QRect target = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, expected.size(), field);
        const QImage want = expected.toImage().convertToFormat(QImage::Format_ARGB32);
        int compared = 0;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x) {
                // Pixels that are not fully opaque mix with the background and cannot be compared
                // exactly.
                if (qAlpha(want.pixel(x, y)) != 255)
                    continue;
                ++compared;
                if (image.pixel(target.topLeft() + QPoint(x, y)) != want.pixel(x, y))
                    return false;
            }
        }
        // Without this an icon with no opaque pixels would match anything.
        return compared > 0;
    };
    QVERIFY(iconPixelsMatch(QIcon::Normal));
    // Checking the other mode too proves that the two differ, so a match means something.
    QVERIFY(!iconPixelsMatch(QIcon::Disabled));
    box.setEnabled(false);
    QVERIFY(iconPixelsMatch(QIcon::Disabled));
    QVERIFY(!iconPixelsMatch(QIcon::Normal));
}

void tst_CustomComboBox::okFollowsModified()
{
    LineComboBox box;
    box.setValue(QStringLiteral("a"));
    box.showPopup();
    QToolButton *ok = box.popup()->okButton();
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(box.edit, QStringLiteral("b"));
    QVERIFY(ok->isEnabled());
    // A change of an earlier opening still pending enables it on the next.
    box.popup()->hide();
    // Switched off by hand, so that only the next opening can have enabled it again. The flag
    // itself is still set, because announcing a change does not clear it.
    ok->setEnabled(false);
    box.showPopup();
    QVERIFY(ok->isEnabled());
}

void tst_CustomComboBox::cancelRestoresStoredValue()
{
    LineComboBox box;
    box.setValue(QStringLiteral("a"));
    QSignalSpy changed(&box, &CustomComboBox::dataChanged);
    box.showPopup();
    // setText() raises no textEdited, so it is the typing after it that sets the flag.
    box.edit->setText(QString());
    QTest::keyClicks(box.edit, QStringLiteral("xyz"));
    QVERIFY(box.isModified());
    box.popup()->cancel();
    // stored was empty at first and is written in storeValueFromPopup() alone, so getting "a" back
    // shows that the copy was taken before the edits.
    QCOMPARE(box.edit->text(), QStringLiteral("a"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!box.popup()->okButton()->isEnabled());
    QVERIFY(!box.popup()->isVisible());
    QVERIFY(!box.isModified());
}

void tst_CustomComboBox::cancelDropsChangeKeptByEarlierOk()
{
    LineComboBox box;
    box.setValue(QStringLiteral("a"));
    QSignalSpy changed(&box, &CustomComboBox::dataChanged);
    box.showPopup();
    QTest::keyClicks(box.edit, QStringLiteral("b"));
    box.popup()->ok();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(box.edit->text(), QStringLiteral("ab"));

    // The change is still pending at this second opening, so the copy is not renewed: stored
    // remains "a" although the edit shows "ab". Cancel therefore goes back past the earlier Ok,
    // and no further signal is sent.
    box.showPopup();
    box.popup()->cancel();
    QCOMPARE(box.edit->text(), QStringLiteral("a"));
    QCOMPARE(changed.count(), 1);
}

void tst_CustomComboBox::clickOutsideAnnouncesChange()
{
    LineComboBox box;
    box.setValue(QStringLiteral("a"));
    QSignalSpy changed(&box, &CustomComboBox::dataChanged);
    box.showPopup();
    QTest::keyClicks(box.edit, QStringLiteral("b"));
    // A popup gets every press; one outside its rectangle closes it.
    QTest::mouseClick(box.popup(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QVERIFY(!box.popup()->isVisible());
    QCOMPARE(changed.count(), 1);

    // Nothing is typed this time. The flag from the first round is still set, so closing announces
    // the change a second time.
    box.showPopup();
    QTest::mouseClick(box.popup(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QVERIFY(!box.popup()->isVisible());
    QCOMPARE(changed.count(), 2);
}

void tst_CustomComboBox::busyPopupStaysOpen()
{
    LineComboBox box;
    box.showPopup();
    CustomComboBoxPopup *popup = box.popup();
    popup->setBusy(true);
    QVERIFY(popup->isBusy());
    // A busy popup refuses both ways out: close() returns false, and hide() leaves it visible.
    QVERIFY(!popup->close());
    popup->hide();
    QVERIFY(popup->isVisible());
    popup->setBusy(false);
    // Ending the busy state does not itself close the popup; it just lets the next close() work.
    QVERIFY(popup->isVisible());
    QVERIFY(popup->close());
    QVERIFY(!popup->isVisible());
}

void tst_CustomComboBox::busyPopupSurvivesModalDialog()
{
    ModalGuard guard;
    LineComboBox box;
    box.showPopup();
    CustomComboBoxPopup *popup = box.popup();
    QCOMPARE(QApplication::activePopupWidget(), popup);
    popup->setBusy(true);

    bool returned = false;
    bool visibleDuring = false;
    // exec() blocks inside this callback, so the inner timer is started first and fires in the
    // dialog's own event loop, while the dialog is up. The lambdas capture locals by reference,
    // which is why the test waits for returned before going on.
    QTimer::singleShot(0, popup, [&] {
        QDialog dialog(popup);
        QTimer::singleShot(0, &dialog, [&] { visibleDuring = popup->isVisible(); });
        dialog.exec();
        returned = true;
    });
    QTRY_VERIFY(returned);
    QCOMPARE(guard.dialogCount(), 1);
    QVERIFY(visibleDuring);
    QVERIFY(popup->isVisible());
    // The popup has to be the active one again after the dialog, not merely visible.
    QCOMPARE(QApplication::activePopupWidget(), popup);
    popup->setBusy(false);
}

void tst_CustomComboBox::opensUnderPositionKeepingItsSize()
{
    LineComboBox box;
    box.resize(120, 22);
    // The position is the top left corner of the box, not of the popup. With a box 22 high, (100,
    // 200) puts the popup at (100, 222).
    box.setPopupPosition(QPoint(100, 200));
    box.showPopup();
    QVERIFY(box.popup()->isVisible());
    // Where the platform frames windows (offscreen does), the frame goes there.
    const QMargins frame = box.popup()->windowHandle()->frameMargins();
    QCOMPARE(box.popup()->geometry().topLeft() - QPoint(frame.left(), frame.top()), QPoint(100, 200 + box.height()));

    // The user's size has to outlive a closing: the popup must not fall back to its first 290 by
    // 170.
    box.popup()->resize(300, 200);
    box.popup()->close();
    box.showPopup();
    QCOMPARE(box.popup()->size(), QSize(300, 200));
}

void tst_CustomComboBox::sizeLimitsAndFirstGeometries()
{
    TextComboBox text;
    QCOMPARE(text.popup()->minimumSize(), QSize(150, 100));
    QCOMPARE(text.popup()->maximumSize(), QSize(1000, 1000));
    QCOMPARE(text.popup()->geometry(), QRect(0, 0, 290, 170));
    CustomComboBoxPopup *first = text.popup();
    // A second call keeps the existing popup, so pointers to it and its content stay valid.
    text.createPopup();
    QCOMPARE(text.popup(), first);
    QCOMPARE(text.popupContent(), static_cast<QWidget *>(text.textEdit()));
    // Each side is limited on its own: 2000 is cut to the maximum of 1000, and 50 is raised to the
    // minimum of 100.
    text.popup()->resize(2000, 50);
    QCOMPARE(text.popup()->size(), QSize(1000, 100));

    TableComboBox table;
    QCOMPARE(table.popup()->minimumSize(), QSize(150, 100));
    QCOMPARE(table.popup()->maximumSize(), QSize(1000, 1000));
    QCOMPARE(table.popup()->geometry(), QRect(0, 0, 400, 320));
}

void tst_CustomComboBox::buttonsAndLayout()
{
    LineComboBox box;
    CustomComboBoxPopup *popup = box.popup();
    QCOMPARE(popup->okButton()->text(), QStringLiteral("Ok"));
    QCOMPARE(popup->cancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(popup->closeButton()->text(), QStringLiteral("Close"));
    QVERIFY(popup->okButton()->icon().isNull());
    QVERIFY(!popup->okButton()->isEnabled());
    QVERIFY(!popup->cancelButton()->icon().isNull());
    QVERIFY(!popup->closeButton()->icon().isNull());
    QCOMPARE(popup->cancelButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(popup->closeButton()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(popup->contentWidget(), box.edit);
    QCOMPARE(box.edit->parentWidget(), popup);

    auto *layout = qobject_cast<QGridLayout *>(popup->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(3, 3, 3, 3));
    struct Place
    {
        QWidget *widget;
        int row, column, rowSpan, columnSpan;
    };
    // The edit spans all five columns of row 0. Row 1 fills the same five: two for Close, then one
    // each for Ok, Cancel and the size grip.
    const Place places[] = {{box.edit, 0, 0, 1, 5}, {popup->closeButton(), 1, 0, 1, 2}, {popup->okButton(), 1, 2, 1, 1},
        {popup->cancelButton(), 1, 3, 1, 1}, {popup->sizeGrip(), 1, 4, 1, 1}};
    for (const Place &place : places) {
        int row, column, rowSpan, columnSpan;
        layout->getItemPosition(layout->indexOf(place.widget), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, place.row);
        QCOMPARE(column, place.column);
        QCOMPARE(rowSpan, place.rowSpan);
        QCOMPARE(columnSpan, place.columnSpan);
    }
    QCOMPARE(layout->itemAt(layout->indexOf(popup->sizeGrip()))->alignment(), Qt::AlignRight | Qt::AlignBottom);

    // Visible only while the popup is shown; hidden ones stay hidden.
    box.setCloseVisible(false);
    // isOkVisible() is false here because the popup is closed, although the Ok button was not
    // switched off.
    QVERIFY(!box.isOkVisible());
    box.showPopup();
    QVERIFY(box.isOkVisible());
    QVERIFY(box.isCancelVisible());
    QVERIFY(!box.isCloseVisible());
}

TVL_TEST_MAIN(tst_CustomComboBox)
#include "tst_customcombobox.moc"
