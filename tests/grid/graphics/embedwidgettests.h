/*
 * Drives a graphic that holds a live QWidget inside a painted site and checks what passes between
 * the two: pictures, clicks, keys, wheel, hover, cursor, focus and actions. Each test builds its
 * own EmbedScene, attaches a widget to a cell, usually shows the window, then sends input to the
 * site or the native window and compares Qt's view of the focus with the site's. The helper
 * primitives count the keys that reach them, and the two event filters record paints, so a test
 * can tell which route an event took. Key tests need the window shown and active first, as Qt
 * gives keys to the focus widget of the active window.
 */
#pragma once

// The embedded-widget tests, run by two executables: offscreen and under a
// real X server.

#include "scenesupport.h"

#include "gridembedwidgetgraphic.h"
#include "imagetools.h"
#include "platform/embedplatform.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>

namespace TavlonTest {

// Takes the focus on a press, as a grid cell does, and counts the keys it sees.
class TestCell : public Tavlon::GridEmbedWidgetGraphic
{
public:
    using GridEmbedWidgetGraphic::GridEmbedWidgetGraphic;

    int keyPresses = 0;
    int keyReleases = 0;

    // The cell becomes the focus primitive before the base class handles the press. Tests that
    // click rely on this: after one click they expect both the cell and its embedded widget to
    // have the focus.
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override
    {
        site()->setFocusPrimitive(this, Qt::MouseFocusReason);
        GridEmbedWidgetGraphic::mousePressEvent(point, event);
    }
    // Counts before passing the key on, so a key that runs through the graphic twice shows up as 2
    // even if the widget's text changed once.
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keyPresses;
        GridEmbedWidgetGraphic::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        ++keyReleases;
        GridEmbedWidgetGraphic::keyReleaseEvent(event);
    }
};

// A neighbour with no widget that can take the focus. It counts a key and passes it no further, so
// a test can tell whether a key went here or to the cell.
class KeyPrimitive : public FillPrimitive
{
public:
    using FillPrimitive::FillPrimitive;
    int keyPresses = 0;
    void keyPressEvent(QKeyEvent *) override { ++keyPresses; }
};

// Counts the paints a widget gets: its own, and those while the site renders it.
class PaintCounter : public QObject
{
public:
    // Qt asks the filter installed last first. Whether a counter is made before or after the
    // widget is attached therefore decides if it sees the paints the graphic's own filter stops.
    PaintCounter(QWidget *watched, QWidget *site)
        : m_site(site)
    {
        watched->installEventFilter(this);
    }
    int ownPaints = 0;
    int renderPaints = 0;
    void reset() { ownPaints = renderPaints = 0; }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt sets this attribute on the site while the site handles its paint event. A paint that
        // reaches the widget in that time comes from the site drawing it; at other times the
        // widget was asked to paint by itself.
        if (event->type() == QEvent::Paint)
            ++(m_site->testAttribute(Qt::WA_WState_InPaintEvent) ? renderPaints : ownPaints);
        // False lets the event go on, so counting does not change what is painted.
        return false;
    }

private:
    // Not owned; the site must outlive the counter's last event.
    QWidget *m_site;
};

// Every region a widget is asked to paint.
class PaintRegions : public QObject
{
public:
    explicit PaintRegions(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    // The union of the regions so far. Painting the same pixels twice leaves it unchanged, so it
    // tells where paints fell, not how many there were.
    QRegion painted;
};

// A window with the site and a line edit outside it; in the site a cell at
// (40, 30) 120x24 that embeds widgets and a plain primitive below it.
struct EmbedScene
{
    // The site and the outside line edit are children of this window and are destroyed with it.
    QWidget window;
    TestSite *site;
    QLineEdit *outside;
    FillPrimitive *root;
    TestCell *cell;
    KeyPrimitive *other;

    EmbedScene()
    {
        window.resize(300, 260);
        site = new TestSite;
        site->setParent(&window);
        // The site starts at the window's corner, so site coordinates are also window coordinates.
        // Tests use this when they look up a cell's rectangle in a picture of the whole window.
        site->setGeometry(0, 0, 300, 200);
        outside = new QLineEdit(&window);
        outside->setGeometry(0, 220, 300, 24);
        root = new FillPrimitive(site, nullptr, QRect(0, 0, 300, 200));
        site->setRootPrimitive(root);
        // The cell covers y 30 to 53 and the other primitive y 80 to 103, so a point in one can't
        // hit the other.
        cell = new TestCell(site, root, QRect(40, 30, 120, 24));
        other = new KeyPrimitive(site, root, QRect(40, 80, 120, 24));
    }

    // Returns false if the window is not exposed or not activated in time; callers wrap it in
    // QVERIFY. Waiting for activation matters because hasFocus() is false for widgets in an
    // inactive window.
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QLineEdit *embedLineEdit(const QString &text)
    {
        auto *edit = new QLineEdit;
        edit->setText(text);
        // setText() leaves the cursor at the end. Starting at 0 makes a later position, such as 3
        // after a click, proof that the click arrived.
        edit->setCursorPosition(0);
        // From here the cell deletes the edit if it is still the current widget when the cell
        // goes. Setting another widget only detaches it.
        cell->setWidget(edit);
        return edit;
    }

    // A real click on the site at a point of the cell.
    void clickCell(const QPoint &point) { QTest::mouseClick(site, Qt::LeftButton, {}, QPoint(40, 30) + point); }
    // Sent to the native window, not to a chosen widget, so Qt's focus decides who gets it. One
    // call makes a press and a release.
    void typeKey(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

    QImage screen()
    {
        // Lets waiting paints reach the window before the screen is read.
        QCoreApplication::processEvents();
        return window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
    }
};

// Qt Test runs the private slots as tests. One whose name ends in _data fills the table of rows
// for the test of the same name.
class EmbedWidgetTests : public QObject
{
    Q_OBJECT

private slots:
    void attachedWidgetIsShownButNeverOnScreen();
    void grabShowsWidgetAtGraphicPlace();
    void typingReachesScreenThroughSwallowedPaints();
    void clickOnThirdCharacterGivesFocusWithCursorThere();
    void keySentToWindowRunsGraphicKeyHandlingOnce();
    void keyGoesToNewFocusAfterEditorIsDeleted();
    void focusLeavingGridComesBackToGraphic();
    void graphicFocusOutGivesSiteQtFocus();
    void disabledWidgetGetsNoInput();
    void releaseGoesToWidgetThatGotThePress();
    void wheelAcceptedByWidgetStaysThere_data();
    void wheelAcceptedByWidgetStaysThere();
    void cursorFollowsHoveredChild();
    void childrenCreatedLaterAreRegistered();
    void actionsOfEmbeddedWidgetsWorkOnTheSite();
    void clippedTranslucentGraphicIsBlended_data();
    void clippedTranslucentGraphicIsBlended();
    void comboDropDownOpensAtGraphic();
    void replacedWidgetIsDetachedAndCurrentOneDeleted();
    void widgetAttachedToFocusedGraphicTakesFocus();
    void widgetAttachedUnderTheMouseIsHoveredAtOnce();
    void eventHookInstalledExactlyWhileGraphicsExist();
    void focusedEditorGoingKeepsKeysInGrid_data();
    void focusedEditorGoingKeepsKeysInGrid();
    void widgetPaintedWithTheSiteAsksForNoRepaintLater();
};

// Pins down the double state of an embedded widget: visible as far as QWidget is concerned, while
// its native window exists but is not shown.
inline void EmbedWidgetTests::attachedWidgetIsShownButNeverOnScreen()
{
    EmbedScene s;
    QVERIFY(s.show());
    QLineEdit *edit = s.embedLineEdit(QStringLiteral("text"));

    QVERIFY(edit->isVisible());
    QVERIFY(edit->windowHandle());
    QVERIFY(!edit->windowHandle()->isVisible());
    QVERIFY(!edit->windowHandle()->isExposed());
    QVERIFY(edit->testAttribute(Qt::WA_DontShowOnScreen));
    QVERIFY(!edit->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(edit->windowType(), Qt::Popup);
    // Never in Qt's popup mode, which would take the mouse away from the grid.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Qt counts a visible popup as active, so the widget reports an active window without having
    // been activated.
    QVERIFY(edit->isActiveWindow());
    // The widget is a top-level window, so its geometry is in screen coordinates: the cell's
    // corner (40, 30) mapped through the site.
    QCOMPARE(edit->geometry(), QRect(s.site->mapToGlobal(QPoint(40, 30)), QSize(120, 24)));
    QVERIFY(s.cell->isRegistered(edit));
    QCOMPARE(Tavlon::GridEmbedWidgetGraphic::graphicForWidget(edit), s.cell);

    // The widget follows the graphic's size and place.
    s.cell->setGeometry(QRect(50, 35, 100, 22));
    QCOMPARE(edit->geometry(), QRect(s.site->mapToGlobal(QPoint(50, 35)), QSize(100, 22)));
}

inline void EmbedWidgetTests::grabShowsWidgetAtGraphicPlace()
{
    EmbedScene s;
    s.embedLineEdit(QStringLiteral("MMMM"));
    // The embedded one paints only into the grid; a twin shows what it looks like.
    QLineEdit twin(QStringLiteral("MMMM"));
    // Size and cursor position must match the embedded edit, or the two pictures would differ for
    // reasons unrelated to embedding.
    twin.resize(120, 24);
    twin.setCursorPosition(0);
    // Both pictures are brought to one format without alpha, so the comparison is about colours
    // alone.
    const QImage expected = twin.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QImage image = s.site->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QCOMPARE(image.copy(40, 30, 120, 24), expected);
    // Two blank pictures would also be equal; more than 20 dark pixels show that text was really
    // drawn.
    QVERIFY(countColor(expected, expected.rect(), Qt::black, 80) > 20);
}

inline void EmbedWidgetTests::typingReachesScreenThroughSwallowedPaints()
{
    EmbedScene s;
    auto *edit = new QLineEdit;
    // Installed before the graphic's filter, so it sees only the paints that get through.
    PaintCounter delivered(edit, s.site);
    s.cell->setWidget(edit);
    // Installed after it, so it sees every paint the widget is sent.
    PaintCounter sent(edit, s.site);
    QVERIFY(s.show());
    s.clickCell(QPoint(10, 12));
    QVERIFY(edit->hasFocus());
    // The cell shrunk by 4 on each side, giving (44, 34) 112x16, which leaves the edit's frame out
    // of the count.
    const QRect text = QRect(40, 30, 120, 24).adjusted(4, 4, -4, -4);
    const int darkBefore = countColor(s.screen(), text, Qt::black, 100);
    // Showing the window and clicking have caused paints already; only those caused by typing
    // should count.
    delivered.reset();
    sent.reset();

    for (Qt::Key key : {Qt::Key_M, Qt::Key_M, Qt::Key_M})
        s.typeKey(key);
    QCOMPARE(edit->text(), QStringLiteral("mmm"));

    QTRY_VERIFY(countColor(s.screen(), text, Qt::black, 100) > darkBefore + 10);
    // The three counts together describe the route: the widget was sent paints of its own, none of
    // them got past the graphic's filter, and the new text was drawn while the site painted.
    QVERIFY(sent.ownPaints > 0);
    QCOMPARE(delivered.ownPaints, 0);
    QVERIFY(delivered.renderPaints > 0);
}

// The x coordinates, in the line edit, just inside the stretch where a click
// puts the cursor at a position: from the middle of the character before it
// to the middle of the character after it.
inline QPair<int, int> stretchOfCursorPosition(QLineEdit *edit, int position)
{
    // Scans along the middle line: first stops at the first x whose position is at least the
    // wanted one, last at the end of the run that has exactly that position. If the text is too
    // short for the position, first runs to the edit's width and the result is no usable stretch.
    const int y = edit->height() / 2;
    int first = 0;
    while (first < edit->width() && edit->cursorPositionAt(QPoint(first, y)) < position)
        ++first;
    int last = first;
    while (last + 1 < edit->width() && edit->cursorPositionAt(QPoint(last + 1, y)) == position)
        ++last;
    // One pixel in from both ends keeps a click off the boundary. A run from x 20 to 26 gives (21,
    // 25).
    return qMakePair(first + 1, last - 1);
}

inline int insideThirdCharacter(QLineEdit *edit)
{
    // Position 3 lies behind the third character, and its stretch begins at that character's
    // middle, so the left end of the stretch is still inside the character.
    return stretchOfCursorPosition(edit, 3).first;
}

inline void EmbedWidgetTests::clickOnThirdCharacterGivesFocusWithCursorThere()
{
    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QStringLiteral("abcdef"));
    QVERIFY(s.show());
    QVERIFY(!edit->hasFocus());

    // The edit fills the cell from its corner, so an x measured in the edit can be used as a point
    // of the cell; 12 is half the height of 24.
    s.clickCell(QPoint(insideThirdCharacter(edit), 12));

    QVERIFY(edit->hasFocus());
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->cursorPosition(), 3);
    QCOMPARE(s.site->focusPrimitive(), s.cell);
    QCOMPARE(s.cell->focusedChild(), edit);
    QCOMPARE(s.site->focusProxy(), edit);
    QCOMPARE(s.site->keyboardRedirect(), edit);
    // hasFocus() follows the focus proxy, so the site reports the focus although the edit is the
    // one that holds it.
    QVERIFY(s.site->hasFocus());
    QVERIFY(s.cell->hasFocus());

    // The far end of the same stretch: the click lands where it is aimed.
    edit->setCursorPosition(0);
    s.clickCell(QPoint(stretchOfCursorPosition(edit, 3).second, 12));
    QCOMPARE(edit->cursorPosition(), 3);
}

inline void EmbedWidgetTests::keySentToWindowRunsGraphicKeyHandlingOnce()
{
    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QStringLiteral("abcdef"));
    QVERIFY(s.show());
    s.clickCell(QPoint(insideThirdCharacter(edit), 12));
    QVERIFY(edit->hasFocus());

    s.typeKey(Qt::Key_X);

    // The key goes from the window to the focused edit, yet the graphic's handling must run too. A
    // count of 2 would mean the key was sent round again, and 0 that the graphic was passed by.
    QCOMPARE(s.cell->keyPresses, 1);
    QCOMPARE(s.cell->keyReleases, 1);
    // The click left the cursor at 3, so x lands between c and d; the y sent below then follows
    // it.
    QCOMPARE(edit->text(), QStringLiteral("abcxdef"));
    QCOMPARE(s.other->keyPresses, 0);

    // Keys the site gets from its focus primitive reach the widget once too.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    // Calls the cell directly, the way in for keys that start at the site's focus primitive
    // instead of the widget.
    s.cell->keyPressEvent(&key);
    QCOMPARE(s.cell->keyPresses, 2);
    QCOMPARE(edit->text(), QStringLiteral("abcxydef"));
    QVERIFY(key.isAccepted());
}

inline void EmbedWidgetTests::keyGoesToNewFocusAfterEditorIsDeleted()
{
    EmbedScene s;
    // The guarded pointer becomes null when the edit is deleted below.
    QPointer<QLineEdit> edit = s.embedLineEdit(QString());
    QVERIFY(s.show());
    s.clickCell(QPoint(10, 12));
    s.typeKey(Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("a"));

    // The focus moves on before the edit is deleted. The case where the edit still has the focus
    // when it goes is tested by focusedEditorGoingKeepsKeysInGrid().
    s.site->setFocusPrimitive(s.other, Qt::OtherFocusReason);
    delete edit; // the editor stops editing
    QCOMPARE(s.cell->widget(), nullptr);
    QVERIFY(!s.cell->isRegistered(edit));
    s.typeKey(Qt::Key_B);

    QCOMPARE(s.other->keyPresses, 1);
    // Still 1 from the A typed earlier: B went to the new focus primitive alone.
    QCOMPARE(s.cell->keyPresses, 1);
    QCOMPARE(s.site->keyboardRedirect(), nullptr);
    QCOMPARE(QApplication::focusWidget(), s.site);
}

inline void EmbedWidgetTests::focusLeavingGridComesBackToGraphic()
{
    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QString());
    QVERIFY(s.show());
    s.clickCell(QPoint(10, 12));
    QVERIFY(edit->hasFocus());

    s.outside->setFocus(Qt::TabFocusReason);

    QVERIFY(s.outside->hasFocus());
    // When the focus leaves the site there is no focus primitive any more, but the cell is
    // remembered as the saved one. The proxy and the key redirect are dropped with it.
    QCOMPARE(s.site->focusPrimitive(), nullptr);
    QCOMPARE(s.site->savedFocusPrimitive(), s.cell);
    QCOMPARE(s.site->focusProxy(), nullptr);
    QCOMPARE(s.site->keyboardRedirect(), nullptr);
    QCOMPARE(s.cell->focusedChild(), nullptr);

    // Only the site is given the focus; it restores the saved cell, which in turn focuses its edit
    // and makes it the proxy again.
    s.site->setFocus(Qt::BacktabFocusReason);

    QVERIFY(edit->hasFocus());
    QCOMPARE(s.site->focusPrimitive(), s.cell);
    QCOMPARE(s.site->focusProxy(), edit);
    s.typeKey(Qt::Key_Z);
    QCOMPARE(edit->text(), QStringLiteral("z"));
}

inline void EmbedWidgetTests::graphicFocusOutGivesSiteQtFocus()
{
    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QString());
    QVERIFY(s.show());
    s.clickCell(QPoint(10, 12));
    QVERIFY(edit->hasFocus());

    // The focus moves between two primitives of one site. The edit has to give up Qt's focus to
    // the site itself, or the Q typed below would end up in the edit.
    s.site->setFocusPrimitive(s.other, Qt::TabFocusReason);

    QCOMPARE(QApplication::focusWidget(), s.site);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(s.site->focusPrimitive(), s.other);
    QCOMPARE(s.site->focusProxy(), nullptr);
    QCOMPARE(s.site->keyboardRedirect(), nullptr);
    s.typeKey(Qt::Key_Q);
    QCOMPARE(s.other->keyPresses, 1);
    QCOMPARE(edit->text(), QString());
}

inline void EmbedWidgetTests::disabledWidgetGetsNoInput()
{
    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QStringLiteral("abcdef"));
    edit->setEnabled(false);
    QVERIFY(s.show());

    s.clickCell(QPoint(insideThirdCharacter(edit), 12));
    s.typeKey(Qt::Key_X);
    // Handed straight to the cell: one notch down, which the disabled edit must not take.
    QWheelEvent wheel(
        QPointF(10, 12), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    s.cell->wheelEvent(QPoint(10, 12), &wheel);

    QVERIFY(!edit->hasFocus());
    // Still the position set when the edit was made; a click that got through would have moved it
    // to 3.
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(edit->text(), QStringLiteral("abcdef"));
    QCOMPARE(s.cell->mouseGrabber(), nullptr);
    QVERIFY(!wheel.isAccepted());
    // The site keeps the focus and its primitive the keys.
    QCOMPARE(QApplication::focusWidget(), s.site);
    QCOMPARE(s.site->focusPrimitive(), s.cell);
}

// Two buttons side by side, each 60x24.
inline QWidget *twoButtons(QPushButton **left, QPushButton **right)
{
    // Has no parent, so the caller must hand it to a cell, which then deletes it. The buttons are
    // its children, and their 60 + 60 pixels fill the cell's width of 120.
    auto *widget = new QWidget;
    *left = new QPushButton(QStringLiteral("L"), widget);
    (*left)->setGeometry(0, 0, 60, 24);
    *right = new QPushButton(QStringLiteral("R"), widget);
    (*right)->setGeometry(60, 0, 60, 24);
    return widget;
}

inline void EmbedWidgetTests::releaseGoesToWidgetThatGotThePress()
{
    EmbedScene s;
    QPushButton *left;
    QPushButton *right;
    s.cell->setWidget(twoButtons(&left, &right));
    QSignalSpy leftClicks(left, &QPushButton::clicked);
    QSignalSpy rightClicks(right, &QPushButton::clicked);
    QVERIFY(s.show());

    // The cell's corner plus a point in the widget: x 30 is the middle of the left button, x 90
    // that of the right one.
    QTest::mousePress(s.site, Qt::LeftButton, {}, QPoint(40 + 30, 30 + 12));
    QVERIFY(left->isDown());
    // The pressed button keeps the mouse until the release, so the move and release over the right
    // button still go to the left one. Released outside itself, it comes up without a click, and
    // the right button never saw a press.
    QCOMPARE(s.cell->mouseGrabber(), left);
    QTest::mouseMove(s.site, QPoint(40 + 90, 30 + 12));
    QTest::mouseRelease(s.site, Qt::LeftButton, {}, QPoint(40 + 90, 30 + 12));

    QVERIFY(!left->isDown());
    QCOMPARE(leftClicks.count(), 0);
    QCOMPARE(rightClicks.count(), 0);
    QCOMPARE(s.cell->mouseGrabber(), nullptr);

    // With the grab over, a fresh press goes to the button under the mouse.
    QTest::mouseClick(s.site, Qt::LeftButton, {}, QPoint(40 + 90, 30 + 12));
    QCOMPARE(rightClicks.count(), 1);
}

inline void EmbedWidgetTests::wheelAcceptedByWidgetStaysThere_data()
{
    QTest::addColumn<bool>("spinBox");
    QTest::newRow("spin box takes it") << true;
    QTest::newRow("line edit leaves it") << false;
}

inline void EmbedWidgetTests::wheelAcceptedByWidgetStaysThere()
{
    QFETCH(bool, spinBox);

    EmbedScene s;
    QSpinBox *spin = nullptr;
    if (spinBox) {
        spin = new QSpinBox;
        spin->setRange(0, 10);
        s.cell->setWidget(spin);
    } else {
        s.embedLineEdit(QStringLiteral("text"));
    }
    QVERIFY(s.show());

    const bool accepted = sendWheel(s.site, QPoint(40 + 20, 30 + 12), 120);

    // The wheel has one taker. The spin box uses it and the root sees nothing; the line edit
    // leaves it, and it reaches the root exactly once. One notch up takes the spin box from 0 to
    // 1.
    QCOMPARE(accepted, spinBox);
    QCOMPARE(s.root->wheels, spinBox ? 0 : 1);
    if (spin)
        QCOMPARE(spin->value(), 1);
}

inline void EmbedWidgetTests::cursorFollowsHoveredChild()
{
    EmbedScene s;
    QPushButton *left;
    QPushButton *right;
    QWidget *widget = twoButtons(&left, &right);
    // The left button sets no cursor of its own and inherits this one, while the right button
    // overrides it. The site must show the cursor of the child under the mouse in both cases.
    widget->setCursor(Qt::IBeamCursor);
    right->setCursor(Qt::PointingHandCursor);
    s.cell->setWidget(widget);
    QVERIFY(s.show());

    sendMouse(s.site, QEvent::MouseMove, QPoint(40 + 90, 30 + 12));
    QCOMPARE(s.cell->hoveredChild(), right);
    QCOMPARE(s.site->cursor().shape(), Qt::PointingHandCursor);

    sendMouse(s.site, QEvent::MouseMove, QPoint(40 + 30, 30 + 12));
    QCOMPARE(s.cell->hoveredChild(), left);
    QCOMPARE(s.site->cursor().shape(), Qt::IBeamCursor);

    // A point outside the cell and its neighbour, so the hover falls back to the root and the
    // child is let go.
    sendMouse(s.site, QEvent::MouseMove, QPoint(250, 150));
    QCOMPARE(s.cell->hoveredChild(), nullptr);
    QCOMPARE(s.site->hoveredPrimitive(), s.root);
}

inline void EmbedWidgetTests::childrenCreatedLaterAreRegistered()
{
    EmbedScene s;
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    s.cell->setWidget(combo);
    QVERIFY(s.show());
    QVERIFY(s.cell->isRegistered(combo));

    // Makes the combo box create a line edit after it was attached, so registration must also
    // cover children that appear later.
    combo->setEditable(true);
    QLineEdit *first = combo->lineEdit();
    QVERIFY(s.cell->isRegistered(first));
    QCOMPARE(Tavlon::GridEmbedWidgetGraphic::graphicForWidget(first), s.cell);

    combo->setEditable(false);
    // The combo box drops its line edit by a deferred delete, which would wait for the event loop.
    // Sending those events now makes it gone before the lookups.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Tavlon::GridEmbedWidgetGraphic::graphicForWidget(first), nullptr);
    QVERIFY(!s.cell->isRegistered(first));

    combo->setEditable(true);
    QVERIFY(s.cell->isRegistered(combo->lineEdit()));
    // The drop-down is a window of its own and stays out.
    QWidget *popup = combo->view()->window();
    QVERIFY(popup != combo);
    QVERIFY(!s.cell->isRegistered(popup));
    QVERIFY(!s.cell->isRegistered(combo->view()));

    // A click on the editable part focuses the combo box, which passes keys to its line edit.
    s.clickCell(QPoint(10, 12));
    QCOMPARE(QApplication::focusWidget(), combo);
    QCOMPARE(s.cell->focusedChild(), combo);
    const QString before = combo->currentText();
    s.typeKey(Qt::Key_W);
    // Where the click put the cursor depends on the font, so the test checks for one more
    // character and a w somewhere, not for an exact text.
    QCOMPARE(combo->currentText().size(), before.size() + 1);
    QVERIFY(combo->currentText().contains(QLatin1Char('w')));
    QCOMPARE(s.cell->keyPresses, 1);
}

inline void EmbedWidgetTests::actionsOfEmbeddedWidgetsWorkOnTheSite()
{
    EmbedScene s;
    auto *widget = new QWidget;
    auto *child = new QWidget(widget);
    auto *action = new QAction(child);
    child->addAction(action);
    s.cell->setWidget(widget);
    // The action belongs to a nested child, so the whole widget tree must be searched, not just
    // the widget that was attached.
    QVERIFY(s.site->actions().contains(action));

    s.cell->setWidget(nullptr);
    QVERIFY(!s.site->actions().contains(action));
    // Detached widgets are no longer the cell's to delete, so the test does it.
    delete widget;
}

inline void EmbedWidgetTests::clippedTranslucentGraphicIsBlended_data()
{
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("clipped, grab") << true << false;
    QTest::newRow("clipped, screen") << true << true;
    QTest::newRow("whole, grab") << false << false;
    QTest::newRow("whole, screen") << false << true;
}

inline void EmbedWidgetTests::clippedTranslucentGraphicIsBlended()
{
    QFETCH(bool, clipped);
    QFETCH(bool, onScreen);

    EmbedScene s;
    auto *black = new FillPrimitive(s.site, s.root, QRect(0, 0, 300, 200), Qt::black);
    Q_UNUSED(black);
    // The panel spans x 100 to 199 of the site. In the clipped rows the graphic starts at 50
    // inside it and spans 150 to 249, so its right half is cut off; in the others it starts at 0
    // and fits exactly.
    auto *panel = new FillPrimitive(s.site, s.root, QRect(100, 100, 100, 50));
    panel->setLayer(1);
    // Half outside the panel, so the site clips it.
    auto *graphic = new Tavlon::GridEmbedWidgetGraphic(s.site, panel, QRect(clipped ? 50 : 0, 10, 100, 30));
    graphic->setOpacity(0.5);
    graphic->setLayer(1);
    auto *white = new QWidget;
    // A plain QWidget paints no background by itself; with this and a white palette it becomes a
    // solid block whose blended colour can be worked out.
    white->setAutoFillBackground(true);
    QPalette palette = white->palette();
    palette.setColor(QPalette::Window, Qt::white);
    white->setPalette(palette);
    graphic->setWidget(white);
    QVERIFY(s.show());

    const QImage image = onScreen ? s.screen() : s.site->grab().toImage();

    // Covered by the graphic in all four rows. White at half opacity over black gives about 127,
    // and all 50 x 30 = 1500 pixels must have it.
    const QRect visible(150, 110, 50, 30);
    QCOMPARE(countColor(image, visible, QColor(127, 127, 127), 3), visible.width() * visible.height());
    // Just right of the panel, where the clipped graphic would reach if it were not cut; all 600
    // pixels must stay black.
    QCOMPARE(countColor(image, QRect(200, 110, 20, 30), Qt::black), 20 * 30);
}

inline void EmbedWidgetTests::comboDropDownOpensAtGraphic()
{
    EmbedScene s;
    // Away from the screen's corner, so a drop-down placed without regard to the window's position
    // would be found in the wrong place.
    s.window.move(120, 90);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    s.cell->setWidget(combo);
    QVERIFY(s.show());

    s.clickCell(QPoint(60, 12));
    QWidget *popup = combo->view()->window();
    QTRY_VERIFY(popup->isVisible());

    // In screen coordinates, like the geometry of the drop-down, which is a window of its own.
    const QRect cell(s.site->mapToGlobal(QPoint(40, 30)), QSize(120, 24));
    const QRect dropDown = popup->geometry();
    QVERIFY2(qAbs(dropDown.left() - cell.left()) <= 2,
        qPrintable(QStringLiteral("%1 %2").arg(dropDown.left()).arg(cell.left())));
    // Below the cell, or over it with the current item on the cell.
    QVERIFY2(dropDown.top() <= cell.bottom() + 2 && dropDown.bottom() >= cell.top(),
        qPrintable(QStringLiteral("%1..%2 %3..%4")
                       .arg(dropDown.top())
                       .arg(dropDown.bottom())
                       .arg(cell.top())
                       .arg(cell.bottom())));
    combo->hidePopup();
    QTRY_VERIFY(!popup->isVisible());
}

inline void EmbedWidgetTests::replacedWidgetIsDetachedAndCurrentOneDeleted()
{
    EmbedScene s;
    QPointer<QLineEdit> first = s.embedLineEdit(QStringLiteral("one"));
    auto *second = new QLineEdit;
    QPointer<QLineEdit> secondGuard = second;
    s.cell->setWidget(second);

    // Replacing a widget must not delete it; the first edit is now the test's to free.
    QVERIFY(first);
    QVERIFY(!s.cell->isRegistered(first));
    QCOMPARE(Tavlon::GridEmbedWidgetGraphic::graphicForWidget(first), nullptr);
    QVERIFY(s.cell->isRegistered(second));

    // Takes its current widget along. Nothing below may use s.cell.
    delete s.cell;
    QVERIFY(secondGuard.isNull());
    QVERIFY(first);
    delete first;
}

inline void EmbedWidgetTests::widgetAttachedToFocusedGraphicTakesFocus()
{
    EmbedScene s;
    QVERIFY(s.show());
    s.site->setFocus(Qt::TabFocusReason);
    // The cell has the focus while it holds no widget yet, so no click or later focus change can
    // help the edit get it.
    s.site->setFocusPrimitive(s.cell, Qt::TabFocusReason);
    QCOMPARE(s.site->focusPrimitive(), s.cell);

    // An editor made when its cell already has the focus.
    QLineEdit *edit = s.embedLineEdit(QString());

    QVERIFY(edit->hasFocus());
    QCOMPARE(s.site->focusProxy(), edit);
    s.typeKey(Qt::Key_K);
    QCOMPARE(edit->text(), QStringLiteral("k"));
}

inline void EmbedWidgetTests::focusedEditorGoingKeepsKeysInGrid_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deleted") << true;
    QTest::newRow("focus cleared") << false;
}

inline void EmbedWidgetTests::focusedEditorGoingKeepsKeysInGrid()
{
    QFETCH(bool, deleted);

    EmbedScene s;
    QLineEdit *edit = s.embedLineEdit(QString());
    QVERIFY(s.show());
    s.clickCell(QPoint(10, 12));
    QVERIFY(edit->hasFocus());

    // Editing stops while the editor has the focus.
    if (deleted)
        delete edit;
    else
        edit->clearFocus();

    // Whether the edit is deleted or just loses the focus, Qt's focus must fall back to the site
    // and the cell must stay its focus primitive; otherwise the K below would reach nobody in the
    // grid.
    QCOMPARE(QApplication::focusWidget(), s.site);
    QCOMPARE(s.site->focusPrimitive(), s.cell);
    QCOMPARE(s.site->focusProxy(), nullptr);
    QCOMPARE(s.site->keyboardRedirect(), nullptr);
    s.typeKey(Qt::Key_K);
    QCOMPARE(s.cell->keyPresses, 1);
}

// Does nothing but occupy the hook slot, to find out whether it is free.
inline bool otherHook(QObject *, QEvent *)
{
    return false;
}

inline void EmbedWidgetTests::eventHookInstalledExactlyWhileGraphicsExist()
{
    // The one hook slot is free while no graphic exists, taken while one does.
    QVERIFY(Tavlon::installEventNotifyHook(&otherHook));
    // The slot must be free again before the scene is built, since its cell needs it.
    Tavlon::removeEventNotifyHook(&otherHook);
    {
        EmbedScene s;
        auto *second = new Tavlon::GridEmbedWidgetGraphic(s.site, s.root, QRect(0, 0, 10, 10));
        QVERIFY(!Tavlon::installEventNotifyHook(&otherHook));
        // The scene's own cell still exists, so deleting this one must not release the slot. Only
        // the end of the scene does.
        delete second;
        QVERIFY(!Tavlon::installEventNotifyHook(&otherHook));
    }
    QVERIFY(Tavlon::installEventNotifyHook(&otherHook));
    // Leaves the slot free for tests that run after this one.
    Tavlon::removeEventNotifyHook(&otherHook);
}

inline void EmbedWidgetTests::widgetAttachedUnderTheMouseIsHoveredAtOnce()
{
    EmbedScene s;
    QVERIFY(s.show());
    // The pointer itself and the move event agree on one point, the middle of the right button
    // that is attached further down. The cell is still empty here.
    QCursor::setPos(s.site->mapToGlobal(QPoint(40 + 90, 30 + 12)));
    sendMouse(s.site, QEvent::MouseMove, QPoint(40 + 90, 30 + 12));
    QCOMPARE(s.site->hoveredPrimitive(), s.cell);

    QPushButton *left;
    QPushButton *right;
    QWidget *widget = twoButtons(&left, &right);
    right->setCursor(Qt::PointingHandCursor);
    s.cell->setWidget(widget);

    // No mouse event was sent after attaching, so hover and cursor must have been worked out by
    // setWidget() itself.
    QCOMPARE(s.cell->hoveredChild(), right);
    QCOMPARE(s.cell->cursor().shape(), Qt::PointingHandCursor);
}

// A widget attached and changed just before the site paints is in that
// picture: what it queued for itself (its first show, the new value) must not
// paint the site again. A change it makes on its own later repaints its own
// pixels, not the rest of the graphic.
inline void EmbedWidgetTests::widgetPaintedWithTheSiteAsksForNoRepaintLater()
{
    EmbedScene s;
    QVERIFY(s.show());
    auto *holder = new QWidget;
    auto *box = new QCheckBox(holder);
    box->setGeometry(4, 4, 16, 16);
    s.cell->setWidget(holder);
    box->setChecked(true);
    // Paints at once instead of queueing, so the checked box is already in the picture before
    // recording starts.
    s.site->repaint();

    PaintRegions site(s.site);
    QCoreApplication::processEvents();
    // A second round catches a repaint that was only queued while the first one ran.
    QCoreApplication::processEvents();
    QCOMPARE(site.painted, QRegion());

    box->setChecked(false);
    QTRY_VERIFY(!site.painted.isEmpty());
    QCoreApplication::processEvents();
    // The box at (4, 4) in a cell at (40, 30) gives (44, 34) 16x16. Repainting the whole 120x24
    // cell would fail here.
    QCOMPARE(site.painted, QRegion(QRect(QPoint(40, 30) + box->pos(), box->size())));
}

} // namespace TavlonTest
