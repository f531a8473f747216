/*
 * Sends synthetic mouse, wheel, key and window events to a GridGraphicSite and checks which
 * primitive hears what, in which order and at which local point. Scene builds a small tree of
 * primitives that write their calls to one shared list, and its helpers send the events that fill
 * it. WindowScene puts that scene between two line edits for the focus and key tests. A drag goes
 * from pending at the press to dragging after enough travel, then is dropped or just stopped, and
 * deleted. After each test cleanup() checks that the override cursor and the keyboard grab were
 * given back.
 */
#include "recordingprimitive.h"

#include "imagetools.h"
#include "testsupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Root R (0,0)-(299,199); A and B side by side; A has a child A1.
QStringList *g_log = nullptr;
// All four primitives write to one list, so a test can check the order of calls across primitives
// and not only within one. Child rectangles are relative to the parent: A1 at (50,50) in A at
// (10,10) covers (60,60)-(79,79) on the site.
struct Scene
{
    // Declared before the site and so destroyed after it, since the primitives are given a pointer
    // to this list.
    QStringList log;
    GridGraphicSite site;
    RecordingPrimitive *root;
    RecordingPrimitive *a;
    RecordingPrimitive *a1;
    RecordingPrimitive *b;

    Scene()
    {
        site.resize(300, 200);
        root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 300, 200), "R", &log);
        a = new RecordingPrimitive(root, QRect(10, 10, 100, 100), "A", &log);
        a1 = new RecordingPrimitive(a, QRect(50, 50, 20, 20), "A1", &log);
        b = new RecordingPrimitive(root, QRect(150, 10, 100, 100), "B", &log);
        site.setRootPrimitive(root);
        g_log = &log;
    }
    ~Scene()
    {
        // Setting another root deletes the old one. Doing it here removes the tree while the log
        // still exists, and before a failed test prints it.
        site.setRootPrimitive(nullptr);
        if (QTest::currentTestFailed())
            qDebug() << log;
        g_log = nullptr;
    }

    // Sends one event straight to the site. A press carries its button in both fields, a release
    // no longer counts it as held, and a move names no button but holds the left one while pressed
    // is set.
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
            ? Qt::MouseButtons(type == QEvent::MouseMove && pressed ? Qt::LeftButton : Qt::NoButton)
            : Qt::MouseButtons(button);
        if (type == QEvent::MouseButtonPress)
            pressed = true;
        if (type == QEvent::MouseButtonRelease)
            pressed = false;
        QCursor::setPos(site.mapToGlobal(pos)); // the site replays the cursor position after a drag
        QMouseEvent event(
            type, pos, site.mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(&site, &event);
    }
    // A can be dragged with a logging drag object; B takes drops when asked to.
    void makeADraggable(bool bAccepts)
    {
        a->draggable = true;
        a->logMoves = false;
        b->acceptsDrops = bAccepts;
        // The lambda reads a through this when the drag is created, so the scene must stay where
        // it is. The site deletes the new object, which shows up in the log as "drag:delete".
        a->makeDrag = [this] { return new RecordingDragObject(a, &log); };
    }
    void press(const QPoint &pos) { mouse(QEvent::MouseButtonPress, pos); }
    void move(const QPoint &pos) { mouse(QEvent::MouseMove, pos); }
    void release(const QPoint &pos) { mouse(QEvent::MouseButtonRelease, pos); }

    bool pressed = false;
};

// Keeps the order of the other entries. Several drag tests use it because paint entries may fall
// between the steps they compare.
QStringList withoutPaints(const QStringList &log)
{
    QStringList result;
    for (const QString &line : log)
        if (!line.endsWith(QLatin1String(":paint")))
            result << line;
    return result;
}

// The scene's site in a shown window between two line edits.
struct WindowScene
{
    // Must come before the scene. The layout makes the site a child of this window, and members
    // are destroyed in reverse order, so the site dies first and leaves its parent before the
    // window deletes its children.
    QWidget window;
    QLineEdit *before;
    Scene s;
    QLineEdit *after;

    WindowScene()
    {
        auto *layout = new QHBoxLayout(&window);
        before = new QLineEdit;
        // Adding the widgets in this order also sets their tab order, so a backtab from the site
        // lands on before. The line edits become children of the window and are deleted with it.
        layout->addWidget(before);
        layout->addWidget(&s.site);
        after = new QLineEdit;
        layout->addWidget(after);
        window.show();
    }
    // Without an active window the site gets no real focus, and setFocusPrimitive() then only
    // saves its argument.
    bool activate() { return QTest::qWaitForWindowActive(&window); }
};

} // namespace

class tst_GridGraphicSite : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void siteWithoutRootShowsTheNotConfiguredText();
    void siteWithoutRootIgnoresInput();
    void setRootPrimitiveDeletesTheOldRootAndSizesTheNew();
    void hoverFollowsTheMouse();
    void pressMoveReleaseGoToThePressedPrimitive();
    void geometryChangeOfHoveredSubtreeResetsHover();
    void doubleClickMarksThePrimitive();
    void shortDragIsDeletedWithoutStarting();
    void fullDragRunsInOrder();
    void dragCursorFollowsAcceptingTargets();
    void startOnPressShowsForbiddenCursorAtOnce();
    void releaseWhereNothingAcceptsDropsNothing();
    void deletingDuringAGestureCrashesNothing_data();
    void deletingDuringAGestureCrashesNothing();
    void deletedDropTargetGetsNoDrop();
    void pressWhileADragRunsEndsTheOldDrag();
    void windowBlockedEndsTheDrag();
    void contextMenuGoesUpFromThePrimitiveUnderThePointer();
    void contextMenuWithNothingUnderThePointerDoesNothing();
    void wheelBubblesWithEachPrimitivesContentPoint();
    void wheelWithNothingUnderThePointerGoesToTheFocusPrimitive();
    void tabGoesToTheFocusPrimitiveAndBacktabMovesFocus();
    void focusReturnsToTheSavedPrimitive();
    void keysGoToTheRedirectTargetUntilItLosesFocus();
};

void tst_GridGraphicSite::cleanup()
{
    if (QTest::currentTestFailed() && g_log)
        qDebug() << *g_log;
    // Every drag must leave the cursor stack as it found it.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The site holds the keyboard while a drag runs; a grab left behind would take the keys of
    // later tests.
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
}

void tst_GridGraphicSite::siteWithoutRootShowsTheNotConfiguredText()
{
    GridGraphicSite site;
    site.resize(320, 120);
    const QImage image = renderWidget(&site);

    QImage reference(site.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
        QPainter painter(&reference);
        painter.fillRect(reference.rect(), site.palette().window());
        painter.setPen(Qt::gray);
        painter.setFont(QFont(QStringLiteral("Arial")));
        // One less than the 320 by 120 site each way. A one pixel outline is drawn at x + width
        // and y + height, so its right edge falls on column 319 and its bottom edge on row 119,
        // the last ones of the image.
        const QRect frame(0, 0, 319, 119);
        painter.drawText(
            frame, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("The grid is not configured to show data."));
        painter.drawRects(&frame, 1);
    }
    QCOMPARE(image, reference);
    // The text is really there: grey pixels in the middle band, none near the top.
    QVERIFY(regionContainsColor(image, QRect(20, 50, 280, 20), Qt::gray));
    QVERIFY(!regionContainsColor(image, QRect(20, 5, 280, 30), Qt::gray));
    QCOMPARE(colorAt(image, QPoint(0, 60)), QColor(Qt::gray));
    QCOMPARE(colorAt(image, QPoint(319, 60)), QColor(Qt::gray));
}

void tst_GridGraphicSite::siteWithoutRootIgnoresInput()
{
    GridGraphicSite site;
    site.resize(100, 100);
    QTest::mouseClick(&site, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseDClick(&site, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), site.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&site, &menu);
    QWheelEvent wheel(QPointF(50, 50), site.mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&site, &wheel);
    QCOMPARE(site.primitiveAt(QPoint(50, 50)), nullptr);
    QCOMPARE(site.pressedPrimitive(), nullptr);
    QCOMPARE(site.dragState(), int(GridGraphicSite::NoDrag));
}

void tst_GridGraphicSite::setRootPrimitiveDeletesTheOldRootAndSizesTheNew()
{
    QStringList log;
    GridGraphicSite site;
    site.resize(120, 80);
    auto *first = new RecordingPrimitive(&site, nullptr, QRect(5, 5, 10, 10), "First", &log);
    QPointer<GridGraphicPrimitive> guard(first);
    site.setRootPrimitive(first);
    // The root's own rectangle (5,5,10,10) is replaced: the site spreads a root over the whole
    // widget as soon as it is set.
    QCOMPARE(first->geometry(), QRect(0, 0, 120, 80));
    auto *second = new RecordingPrimitive(&site, nullptr, QRect(), "Second", &log);
    site.setRootPrimitive(second);
    QVERIFY(guard.isNull());
    QCOMPARE(site.rootPrimitive(), second);
    // A hidden widget gets its resize event only when it is shown, so without this the new size
    // would not reach the root before the check.
    site.show();
    site.resize(200, 90);
    QCOMPARE(second->geometry(), QRect(0, 0, 200, 90));
    site.setRootPrimitive(nullptr);
    QCOMPARE(site.rootPrimitive(), nullptr);
}

void tst_GridGraphicSite::hoverFollowsTheMouse()
{
    Scene s;
    s.move(QPoint(20, 20));
    QCOMPARE(s.site.hoveredPrimitive(), s.a);
    QVERIFY(s.a->isHovered());
    s.move(QPoint(160, 20));
    QVERIFY(!s.a->isHovered());
    QVERIFY(s.b->isHovered());
    s.move(QPoint(280, 150));
    // Points are relative to the primitive that gets them: (160,20) less B's corner (150,10) is
    // (10,10). The old primitive hears out before the new one hears over. The last point lies
    // outside A and B, which leaves the root.
    QCOMPARE(s.log,
        QStringList({"A:over(10,10)", "A:move(10,10)", "A:out", "B:over(10,10)", "B:move(10,10)", "B:out",
            "R:over(280,150)", "R:move(280,150)"}));
}

void tst_GridGraphicSite::pressMoveReleaseGoToThePressedPrimitive()
{
    Scene s;
    s.move(QPoint(20, 20));
    s.log.clear();
    s.press(QPoint(20, 20));
    QVERIFY(s.a->isPressed());
    // The pressed primitive keeps the mouse beyond its bounds, in its own coordinates: (160,30) is
    // (150,20) for A, and the release at (170,40) is (160,30).
    s.move(QPoint(160, 30)); // over B while A is pressed
    s.release(QPoint(170, 40));
    QVERIFY(!s.a->isPressed());
    // The hover moves to B, but without over and out calls while A is pressed.
    QCOMPARE(s.log, QStringList({"A:press(10,10)", "A:move(150,20)", "A:release(160,30)"}));
    QCOMPARE(s.site.hoveredPrimitive(), s.b);
    QCOMPARE(s.site.pressedPrimitive(), nullptr);
}

void tst_GridGraphicSite::geometryChangeOfHoveredSubtreeResetsHover()
{
    Scene s;
    s.move(QPoint(65, 65)); // A1
    QCOMPARE(s.site.hoveredPrimitive(), s.a1);
    s.log.clear();
    s.b->setGeometry(QRect(150, 10, 50, 50)); // another subtree: hover stays
    QCOMPARE(s.site.hoveredPrimitive(), s.a1);
    // A keeps its corner and only grows, so A1 still lies under (65,65). The hover is dropped all
    // the same, without waiting for a mouse move.
    s.a->setGeometry(QRect(10, 10, 120, 120)); // A1's parent
    QCOMPARE(s.site.hoveredPrimitive(), nullptr);
    QVERIFY(!s.a1->isHovered());
    QCOMPARE(s.log, QStringList({"A1:out"}));
}

void tst_GridGraphicSite::doubleClickMarksThePrimitive()
{
    Scene s;
    // A real double click arrives as press, release, double click, release. The third event stands
    // for the second press, so it sets both marks, and the last release clears both.
    s.press(QPoint(160, 20));
    s.release(QPoint(160, 20));
    s.mouse(QEvent::MouseButtonDblClick, QPoint(160, 20));
    QVERIFY(s.b->isPressed());
    QVERIFY(s.b->isDoubleClicked());
    s.release(QPoint(160, 20));
    QVERIFY(!s.b->isPressed());
    QVERIFY(!s.b->isDoubleClicked());
    QVERIFY(s.log.contains("B:doubleClick(10,10)"));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::NoDrag));
}

void tst_GridGraphicSite::shortDragIsDeletedWithoutStarting()
{
    Scene s;
    s.makeADraggable(true);
    s.press(QPoint(20, 20));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::DragPending));
    // One pixel short of the start distance. The full distance is enough, as fullDragRunsInOrder()
    // shows.
    s.move(QPoint(20 + QApplication::startDragDistance() - 1, 20));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::DragPending));
    s.release(QPoint(20, 20));
    // Once the drag is gone the hover catches up with the mouse.
    QCOMPARE(s.log, QStringList({"A:press(10,10)", "A:release(10,10)", "drag:delete", "A:over(10,10)"}));
    QCOMPARE(s.site.dragDropObject(), nullptr);
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::NoDrag));
}

void tst_GridGraphicSite::fullDragRunsInOrder()
{
    Scene s;
    s.makeADraggable(true);
    s.press(QPoint(20, 20));
    // Exactly the start distance. The point is still over A, which has not been told to take
    // drops, so the first moveTo names no target.
    const QPoint started(20 + QApplication::startDragDistance(), 20);
    s.move(started);
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::Dragging));
    QVERIFY(s.a->isDragging());
    s.move(QPoint(160, 20));
    // This release makes two entries: A hears it at (155,15), counted from its corner (10,10),
    // then B gets the drop at (15,15), counted from (150,10). Only then is the drag stopped and
    // deleted.
    s.release(QPoint(165, 25));
    const QStringList expected = {"A:press(10,10)", "A:startDragDrop", "drag:start",
        "drag:moveTo" + pointText(started) + " none", "drag:moveTo(160,20) B", "A:release(155,15)", "B:drop(15,15)",
        "drag:dropped", "A:stopDragDrop", "drag:stop", "drag:delete"};
    // Compares just the front of the log, since the hover may add entries once the drag is gone.
    QCOMPARE(withoutPaints(s.log).mid(0, expected.size()), expected);
    QCOMPARE(s.site.dragDropObject(), nullptr);
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::NoDrag));
    QVERIFY(!s.a->isDragging());
    // After the drag the hover follows the mouse again.
    s.move(QPoint(20, 20));
    QCOMPARE(s.site.hoveredPrimitive(), s.a);
}

void tst_GridGraphicSite::dragCursorFollowsAcceptingTargets()
{
    Scene s;
    QApplication::setOverrideCursor(Qt::IBeamCursor); // someone else's cursor, kept across the drag
    s.a->draggable = true;
    s.b->acceptsDrops = true;
    s.press(QPoint(20, 20));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Travels 20 pixels, which must be no less than the start distance. Until then the drag is
    // pending and the cursor is left alone.
    s.move(QPoint(40, 20));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QCOMPARE(QWidget::keyboardGrabber(), &s.site);
    s.move(QPoint(160, 20));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    s.move(QPoint(280, 150));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    s.release(QPoint(280, 150));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // This cursor belongs to the test; left on the stack it would fail the check in cleanup().
    QApplication::restoreOverrideCursor();
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
}

void tst_GridGraphicSite::startOnPressShowsForbiddenCursorAtOnce()
{
    Scene s;
    s.a->draggable = true;
    s.a->makeDrag = [&s] {
        auto *drag = new RecordingDragObject(s.a, &s.log);
        // Has to be set before the object is returned, because the site decides at the press
        // whether the drag starts.
        drag->setStartOnPress(true);
        return drag;
    };
    s.press(QPoint(20, 20));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::Dragging));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    QCOMPARE(s.log, QStringList({"A:press(10,10)", "A:startDragDrop", "drag:start"}));
    s.release(QPoint(20, 20));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_GridGraphicSite::releaseWhereNothingAcceptsDropsNothing()
{
    Scene s;
    s.makeADraggable(false);
    s.press(QPoint(20, 20));
    s.move(QPoint(160, 20)); // B does not accept
    s.release(QPoint(160, 20));
    const QStringList log = withoutPaints(s.log);
    QVERIFY(!log.contains("drag:dropped"));
    QVERIFY(!log.join(' ').contains(":drop("));
    QVERIFY(log.contains("drag:stop"));
}

void tst_GridGraphicSite::deletingDuringAGestureCrashesNothing_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QString>("when");
    for (const char *victim : {"hovered", "pressed", "focused", "source", "target"})
        for (const char *when : {"afterPress", "duringDrag"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(victim, when))) << victim << when;
}

void tst_GridGraphicSite::deletingDuringAGestureCrashesNothing()
{
    QFETCH(QString, victim);
    QFETCH(QString, when);
    Scene s;
    s.site.show();
    s.site.setFocus();
    s.a->draggable = true;
    s.b->acceptsDrops = true;
    // A1 becomes the focus primitive or only the saved one, depending on whether the site has real
    // focus by now; both getters are checked below.
    s.site.setFocusPrimitive(s.a1, Qt::OtherFocusReason);
    s.move(QPoint(65, 65)); // hovers A1
    s.press(QPoint(20, 20)); // presses A, the drag source
    if (when == QLatin1String("duringDrag")) {
        s.move(QPoint(40, 20));
        s.move(QPoint(160, 20)); // B is the target
        QCOMPARE(s.site.dragDropObject()->target(), s.b);
    }
    // The names stand for roles: hovered and focused are both A1, pressed and source are both A.
    GridGraphicPrimitive *doomed = victim == "hovered" ? s.a1
        : victim == "focused"                          ? s.a1
        : victim == "target"                           ? s.b
                                                       : s.a;
    QPointer<GridGraphicPrimitive> guard(doomed);
    delete doomed;
    QVERIFY(guard.isNull());
    // The deletion may have ended the drag; if one is left it must have let go of the victim. From
    // here on doomed is compared as an address and not followed.
    if (GridDragDropObject *drag = s.site.dragDropObject()) {
        QVERIFY(drag->source() != doomed);
        QVERIFY(drag->target() != doomed);
    }
    QVERIFY(s.site.hoveredPrimitive() != doomed);
    QVERIFY(s.site.pressedPrimitive() != doomed);
    QVERIFY(s.site.focusPrimitive() != doomed);
    QVERIFY(s.site.savedFocusPrimitive() != doomed);

    // The rest of the gesture, a wheel step, a key and a paint go through the site, where a
    // pointer kept to the deleted primitive would now be followed.
    s.move(QPoint(170, 30));
    QWheelEvent wheel(QPointF(20, 20), s.site.mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&s.site, &wheel);
    QTest::keyClick(&s.site, Qt::Key_A);
    s.release(QPoint(170, 30));
    QCOMPARE(s.site.dragDropObject(), nullptr);
    renderWidget(&s.site);
}

void tst_GridGraphicSite::deletedDropTargetGetsNoDrop()
{
    Scene s;
    s.makeADraggable(true);
    s.press(QPoint(20, 20));
    s.move(QPoint(40, 20));
    s.move(QPoint(160, 20));
    // B is the target at this moment. The release comes at the same point, so a target that was
    // not cleared would get the drop after its end.
    delete s.b;
    s.release(QPoint(160, 20));
    const QStringList log = withoutPaints(s.log);
    QVERIFY(!log.contains("drag:dropped"));
    const int stop = log.indexOf("A:stopDragDrop");
    QCOMPARE(log.mid(stop - 1, 4), QStringList({"A:release(150,10)", "A:stopDragDrop", "drag:stop", "drag:delete"}));
}

void tst_GridGraphicSite::pressWhileADragRunsEndsTheOldDrag()
{
    Scene s;
    s.makeADraggable(false);
    s.press(QPoint(20, 20));
    s.move(QPoint(40, 20));
    QVERIFY(QApplication::overrideCursor());
    // The release went to a popup: the next press arrives without it.
    s.log.clear();
    s.press(QPoint(160, 20));
    // The old drag is wound up completely before B hears the press, so the two gestures do not
    // mix. A hears no release.
    QCOMPARE(withoutPaints(s.log), QStringList({"A:stopDragDrop", "drag:stop", "drag:delete", "B:press(10,10)"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(QWidget::keyboardGrabber(), nullptr);
    QVERIFY(!s.a->isPressed());
    QVERIFY(s.b->isPressed());
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::NoDrag));
    s.release(QPoint(160, 20));
}

void tst_GridGraphicSite::windowBlockedEndsTheDrag()
{
    Scene s;
    s.makeADraggable(false);
    s.press(QPoint(20, 20));
    s.move(QPoint(40, 20));
    // Qt sends this when a modal window blocks the widget's own window. The release may then not
    // arrive, so the drag has to end here, and the source is told of the block last.
    QEvent blocked(QEvent::WindowBlocked);
    QApplication::sendEvent(&s.site, &blocked);
    const QStringList log = withoutPaints(s.log);
    QVERIFY(log.contains("drag:stop"));
    QCOMPARE(log.last(), QStringLiteral("A:windowBlocked"));
    QCOMPARE(s.site.dragDropObject(), nullptr);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    s.release(QPoint(40, 20));
}

void tst_GridGraphicSite::contextMenuGoesUpFromThePrimitiveUnderThePointer()
{
    Scene s;
    // In A1, whose corner is at (60,60) on the site, this point is (5,5). No primitive stops the
    // event, so it climbs from A1 through A to the root.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(65, 65), s.site.mapToGlobal(QPoint(65, 65)));
    QApplication::sendEvent(&s.site, &menu);
    // The same point travels up unchanged.
    QCOMPARE(s.log, QStringList({"A1:contextMenu(5,5)", "A:contextMenu(5,5)", "R:contextMenu(5,5)"}));
}

void tst_GridGraphicSite::contextMenuWithNothingUnderThePointerDoesNothing()
{
    Scene s;
    s.root->setTransparentForMouse(true);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(65, 65), s.site.mapToGlobal(QPoint(65, 65)));
    QApplication::sendEvent(&s.site, &menu);
    QCOMPARE(s.log, QStringList());
}

void tst_GridGraphicSite::wheelBubblesWithEachPrimitivesContentPoint()
{
    Scene s;
    s.a->scrollable = true;
    s.a->offset = QPoint(0, 30);
    s.a1->setGeometry(QRect(50, 80, 20, 20)); // on the site at (60, 60) with A scrolled by 30
    s.root->acceptWheel = true;
    // For A the scroll offset is added back: 65 - 10 = 55 across and 65 - 10 + 30 = 85 down. A1
    // sees (5,5) from its place at (60,60), and the root, at the origin and not scrolled, sees the
    // site's own point.
    QWheelEvent wheel(QPointF(65, 65), s.site.mapToGlobal(QPoint(65, 65)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&s.site, &wheel);
    QCOMPARE(s.log, QStringList({"A1:wheel(5,5)", "A:wheel(55,85)", "R:wheel(65,65)"}));

    // The first one that accepts ends the walk.
    s.log.clear();
    s.a->acceptWheel = true;
    QApplication::sendEvent(&s.site, &wheel);
    QCOMPARE(s.log, QStringList({"A1:wheel(5,5)", "A:wheel(55,85)"}));
}

void tst_GridGraphicSite::wheelWithNothingUnderThePointerGoesToTheFocusPrimitive()
{
    Scene s;
    s.site.show();
    s.site.setFocus();
    // Real focus is needed here, or B would only be saved and not be the focus primitive.
    QVERIFY(QTest::qWaitForWindowActive(&s.site));
    s.site.setFocusPrimitive(s.b, Qt::OtherFocusReason);
    s.root->setTransparentForMouse(true);
    s.log.clear();
    QWheelEvent wheel(QPointF(65, 65), s.site.mapToGlobal(QPoint(65, 65)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&s.site, &wheel);
    // B gets the point in its own coordinates even though it lies outside: 65 - 150 = -85 and 65 -
    // 10 = 55. B does not accept, so the walk goes on to its parent.
    QCOMPARE(s.log, QStringList({"B:wheel(-85,55)", "R:wheel(65,65)"}));
}

void tst_GridGraphicSite::tabGoesToTheFocusPrimitiveAndBacktabMovesFocus()
{
    WindowScene w;
    Scene &s = w.s;
    QVERIFY(w.activate());
    s.site.setFocus();
    QCOMPARE(QApplication::focusWidget(), &s.site);
    s.site.setFocusPrimitive(s.b, Qt::OtherFocusReason);
    s.log.clear();

    QTest::keyClick(&s.site, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &s.site);
    QCOMPARE(s.log, QStringList({QStringLiteral("B:key%1").arg(int(Qt::Key_Tab))}));

    // Backtab keeps its usual meaning, unlike Tab, so the focus can still leave the site backwards
    // by keyboard.
    QTest::keyClick(&s.site, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), w.before);
}

void tst_GridGraphicSite::focusReturnsToTheSavedPrimitive()
{
    WindowScene w;
    Scene &s = w.s;
    QLineEdit *other = w.after;
    QVERIFY(w.activate());
    other->setFocus();
    s.log.clear();
    s.site.setFocusPrimitive(s.a1, Qt::OtherFocusReason); // no Qt focus: only saved
    QCOMPARE(s.site.focusPrimitive(), nullptr);
    QCOMPARE(s.site.savedFocusPrimitive(), s.a1);

    s.site.setFocus(Qt::TabFocusReason);
    QCOMPARE(s.site.focusPrimitive(), s.a1);
    other->setFocus();
    QCOMPARE(s.site.focusPrimitive(), nullptr);
    QCOMPARE(s.site.savedFocusPrimitive(), s.a1);
    s.site.setFocus(Qt::TabFocusReason);
    QCOMPARE(s.site.focusPrimitive(), s.a1);
    QCOMPARE(s.log, QStringList({"A1:focusIn", "A1:focusOut", "A1:focusIn"}));

    // Moving the focus among primitives.
    s.site.setFocusPrimitive(s.b, Qt::OtherFocusReason);
    QCOMPARE(s.log.mid(3), QStringList({"A1:focusOut", "B:focusIn"}));

    // Without a saved primitive the root takes the focus.
    other->setFocus();
    // B is only saved at this point, as the focus sits in the other edit. Deleting it must clear
    // the saved pointer, and the root is then the fallback.
    delete s.b;
    QCOMPARE(s.site.savedFocusPrimitive(), nullptr);
    s.site.setFocus(Qt::TabFocusReason);
    QCOMPARE(s.site.focusPrimitive(), s.root);
}

void tst_GridGraphicSite::keysGoToTheRedirectTargetUntilItLosesFocus()
{
    WindowScene w;
    Scene &s = w.s;
    QWidget &window = w.window;
    QLineEdit *editor = w.after;
    QVERIFY(w.activate());
    s.site.setFocus();
    s.site.setFocusPrimitive(s.b, Qt::OtherFocusReason);

    // An embedded editor holds the focus in its own right; the site passes keys on.
    auto *embedded = new QLineEdit;
    embedded->setFocusPolicy(Qt::StrongFocus);
    s.site.setKeyboardRedirect(embedded);
    s.log.clear();
    // The keys are sent to the site, so text in the editor can only have come through the
    // redirect. The empty log shows that B saw none of it.
    QTest::keyClicks(&s.site, QStringLiteral("ab"));
    QCOMPARE(embedded->text(), QStringLiteral("ab"));
    QCOMPARE(s.log, QStringList());

    // Losing focus ends the redirect.
    embedded->show();
    // As a window of its own the editor gains real focus, then loses it when the first window is
    // made active again. That loss ends the redirect.
    QVERIFY(QTest::qWaitForWindowActive(embedded));
    embedded->setFocus();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    s.site.setFocus();
    QCOMPARE(s.site.keyboardRedirect(), nullptr);
    s.log.clear();
    QTest::keyClick(&s.site, Qt::Key_C);
    QCOMPARE(embedded->text(), QStringLiteral("ab"));
    QCOMPARE(s.log, QStringList({QStringLiteral("B:key%1").arg(int(Qt::Key_C))}));

    // A destroyed target is forgotten.
    s.site.setKeyboardRedirect(editor);
    // Deleting a child takes it out of its parent, so the window does not delete the edit again.
    // The member w.after must not be used from here on.
    delete editor;
    QCOMPARE(s.site.keyboardRedirect(), nullptr);
    s.log.clear();
    QTest::keyClick(&s.site, Qt::Key_D);
    QCOMPARE(s.log, QStringList({QStringLiteral("B:key%1").arg(int(Qt::Key_D))}));
    delete embedded;
}

TVL_TEST_MAIN(tst_GridGraphicSite)
#include "tst_gridgraphicsite.moc"
