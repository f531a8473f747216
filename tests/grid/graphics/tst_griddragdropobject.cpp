/*
 * Checks the drag object's defaults and how it drives the application's override cursor. start
 * pushes one cursor on Qt's override stack, moveTo swaps that entry for the accept or the
 * forbidden cursor by whether a target is set, and stop pops it again.
 */
#include "griddragdropobject.h"

#include "gridgraphicprimitive.h"
#include "gridgraphicsite.h"
#include "testsupport.h"

#include <QApplication>

using namespace Tavlon;

class tst_GridDragDropObject : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void cursorsChangeInPlaceBetweenStartAndStop();
    void resetRestoresTheStandardCursors();
};

void tst_GridDragDropObject::defaults()
{
    // Declared before the primitives, so it outlives them: locals are destroyed in reverse order.
    GridGraphicSite site;
    GridGraphicPrimitive source(&site, nullptr, QRect(0, 0, 10, 10));
    GridDragDropObject drag(&source);
    QCOMPARE(drag.source(), &source);
    QCOMPARE(drag.target(), nullptr);
    QVERIFY(!drag.startOnPress());
    QCOMPARE(drag.forbiddenCursor().shape(), Qt::ForbiddenCursor);
    QCOMPARE(drag.acceptCursor().shape(), Qt::ArrowCursor);
    // The primitive's own factory makes a plain drag object with itself as source.
    GridDragDropObject *made = source.createDragDropObject(QPoint(1, 1));
    QCOMPARE(made->source(), &source);
    // The factory leaves ownership with the caller.
    delete made;
}

void tst_GridDragDropObject::cursorsChangeInPlaceBetweenStartAndStop()
{
    GridGraphicSite site;
    GridGraphicPrimitive source(&site, nullptr, QRect(0, 0, 10, 10));
    GridGraphicPrimitive target(&site, nullptr, QRect(0, 0, 10, 10));
    GridDragDropObject drag(&source);
    drag.setAcceptCursor(Qt::PointingHandCursor);
    drag.setForbiddenCursor(Qt::WaitCursor);

    // A cursor of the test's own lies below the drag's, so a missing or surplus pop in stop would
    // show in the shape found afterwards.
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    drag.start();
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    drag.setTarget(&target);
    drag.moveTo(QPoint(3, 3));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    drag.setTarget(nullptr);
    drag.moveTo(QPoint(4, 4));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    drag.stop();
    // Exactly one entry was pushed and popped: the cursor below is back.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Pops the test's own cursor; the null below shows that the stack is empty.
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_GridDragDropObject::resetRestoresTheStandardCursors()
{
    GridGraphicSite site;
    GridGraphicPrimitive source(&site, nullptr, QRect(0, 0, 10, 10));
    GridDragDropObject drag(&source);
    drag.setAcceptCursor(Qt::PointingHandCursor);
    drag.setForbiddenCursor(Qt::WaitCursor);
    // Both cursors were changed first, so the defaults found below come from the resets.
    drag.resetAcceptCursor();
    drag.resetForbiddenCursor();
    QCOMPARE(drag.acceptCursor().shape(), Qt::ArrowCursor);
    QCOMPARE(drag.forbiddenCursor().shape(), Qt::ForbiddenCursor);
}

TVL_TEST_MAIN(tst_GridDragDropObject)
#include "tst_griddragdropobject.moc"
