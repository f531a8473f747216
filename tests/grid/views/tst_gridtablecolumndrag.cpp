/*
 * Drives column drags through a table view with simulated pointer moves and checks where the
 * column ends up, what the two insertion arrows show, which cursor is set and when the view
 * scrolls by itself. A test builds a TableFixture, shows its grid, then either runs a gesture with
 * ColumnDrag (begin, moveTo, release) or creates the drag object directly and calls its
 * hit-testing methods. Moves change only feedback, such as the target, arrows, cursor, highlight
 * and timer; columns are moved, hidden or grouped on release, so several tests check the state on
 * both sides of it. The override cursor belongs to the whole application, so a drag has to leave
 * it as it found it.
 */
#include "columndrag.h"
#include "testsupport.h"

#include "gridcolumnchoosewidget.h"
#include "gridcolumnelementgraphic.h"
#include "gridfieldchooserwindow.h"
#include "gridtablegrouppanelgraphic.h"

#include <QTabWidget>
#include <QTimer>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Values repeat down a column so that grouping gives groups of several rows: column 2 yields row %
// 4, hence over 24 rows four distinct values with six rows each. Other roles get an invalid
// QVariant.
QVariant groupValues(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return row % (column + 2);
}

// Column indexes in the view's visual order.
QList<int> visualOrder(TableFixture &f)
{
    // Slots start at -1, so a visual index that is missing, doubled or out of range leaves a -1
    // behind and the comparison with an expected order fails.
    QList<int> order;
    for (int i = 0; i < f.view->columnCount(); ++i)
        order.append(-1);
    for (int i = 0; i < f.view->columnCount(); ++i) {
        const int at = f.view->columnVisualIndex(f.column(i));
        if (at >= 0 && at < order.size())
            order[at] = i;
    }
    return order;
}

// A null shown cursor, which is what Qt returns when no override is set, never matches.
bool sameCursor(const QCursor *shown, const QCursor &expected)
{
    if (!shown || shown->shape() != expected.shape())
        return false;
    // Any two pixmap cursors share the shape Qt::BitmapCursor, so only their images can tell the
    // remove and scroll cursors apart.
    return expected.shape() != Qt::BitmapCursor || shown->pixmap().toImage() == expected.pixmap().toImage();
}

// Waits for exposure because the tests map section positions to the screen right afterwards and
// need the window in place.
void showGrid(TableFixture &f)
{
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
}

// Gives null when the current tab is not a column page, so callers verify the result before they
// use it.
GridColumnChooseWidget *chooserPage(TableFixture &f)
{
    return qobject_cast<GridColumnChooseWidget *>(f.view->fieldChooserWindow()->tabWidget()->currentWidget());
}

// The point lies at mid-height and at the given fraction of the width. Tests use 0.25 for the half
// that inserts before a section and 0.75 for the half that inserts after it. The result is in site
// coordinates and still needs mapToGlobal for a pointer move.
QPoint sitePointAt(const GridGraphicPrimitive *section, double fraction)
{
    return section->mapPointToSite(QPoint(int(section->width() * fraction), section->height() / 2));
}

void invokeTick(GridTableDragColumnObject *object)
{
    // As the single-shot timer fires: it is no longer active inside its slot.
    object->scrollTimer()->stop();
    // The call goes by name, so scrollToCursor has to stay a slot or invokable method. Within one
    // thread it runs directly, so its effect on the bar and the timer can be checked on the next
    // line.
    QMetaObject::invokeMethod(object, "scrollToCursor");
}

} // namespace

// Qt Test runs a slot ending in _data first and then the slot of the same name once per row, so
// the two names must stay paired. Tests build their own fixtures, so no column order, visibility
// or grouping carries over from one to the next.
class tst_GridTableColumnDrag : public QObject
{
    Q_OBJECT

private slots:
    void headerDrop_data();
    void headerDrop();
    void scrollAreaLeavesOutTheFixedColumns();
    void removeOutsideTheGrid_data();
    void removeOutsideTheGrid();
    void fieldChooserHighlightAndDrop();
    void columnFromTheFieldChooserIsShownWhereDropped();
    void groupedColumnMovesWithinThePanel();
    void groupedColumnDroppedOnTheHeaderIsUngrouped();
    void dropOnTheEmptyPanelGroups_data();
    void dropOnTheEmptyPanelGroups();
    void groupPanelArrows_data();
    void groupPanelArrows();
    void autoScrollNearTheEdges();
    void autoScrollNeedsOptionAndBar();
    void tickOutsideTheEdgeZoneStops();
    void viewDeletedDuringADragEndsIt_data();
    void viewDeletedDuringADragEndsIt();
};

// Each row drops column dragged on the given part of column target. An order equal to the initial
// one also means that the drop must be refused while the pointer is still hovering.
void tst_GridTableColumnDrag::headerDrop_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<bool>("leftFixed");
    QTest::addColumn<QList<int>>("order");
    const QList<int> unchanged = {0, 1, 2, 3};
    // The left half of column 1 means the gap between 0 and 1, where column 0 already ends, so
    // there is nothing to move.
    QTest::newRow("its own gap before the next") << 0 << 1 << 0.25 << false << unchanged;
    QTest::newRow("its own gap after the previous") << 2 << 1 << 0.75 << false << unchanged;
    QTest::newRow("its own section") << 1 << 1 << 0.25 << false << unchanged;
    // Taking 0 out leaves 1, 2, 3, and inserting it after 2 gives 1, 2, 0, 3.
    QTest::newRow("right half of column 2") << 0 << 2 << 0.75 << false << QList<int> {1, 2, 0, 3};
    QTest::newRow("left half of the first") << 3 << 0 << 0.25 << false << QList<int> {3, 0, 1, 2};
    QTest::newRow("left half of column 1") << 3 << 1 << 0.25 << false << QList<int> {0, 3, 1, 2};
    // Same pointer position as the accepted drop of column 0 on column 2, so the fixed kind alone
    // makes the difference.
    QTest::newRow("left-fixed over a scrolling one") << 0 << 2 << 0.75 << true << unchanged;
}

// Checks the feedback while hovering first, then the order after the release. The left and right
// arrows must stay hidden in either case, as a header drop is marked from above and below.
void tst_GridTableColumnDrag::headerDrop()
{
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(double, fraction);
    QFETCH(bool, leftFixed);
    QFETCH(QList<int>, order);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    if (leftFixed) {
        f.column(0)->setFixedKind(GridTableColumnBase::FixedLeft);
        f.view->requestLayout();
    }
    showGrid(f);
    // The expected order doubles as the acceptance flag, so a data row cannot state a refusal and
    // a changed order at once.
    const bool accepted = order != QList<int>({0, 1, 2, 3});
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(dragged)->columnGraphic()));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    GridGraphicPrimitive *section = f.column(target)->columnGraphic();
    drag.moveTo(f.grid.mapToGlobal(sitePointAt(section, fraction)));
    QCOMPARE(object->target() != nullptr, accepted);
    QCOMPARE(object->downArrow()->isVisible(), accepted);
    QCOMPARE(object->upArrow()->isVisible(), accepted);
    QVERIFY(!object->leftArrow()->isVisible());
    QVERIFY(!object->rightArrow()->isVisible());
    if (accepted) {
        // The insertion edge is the right side of the target section for a fraction above 0.5,
        // otherwise its left side.
        const QPoint edge = section->mapToGlobal(QPoint(fraction > 0.5 ? section->width() : 0, 0));
        QPoint areaLeft;
        int areaWidth = 0;
        object->horizontalScrollArea(f.column(target), &areaLeft, &areaWidth);
        // The edge is clamped to the scrollable area, so an arrow does not point at a place
        // covered by a fixed column.
        const int g = qBound(areaLeft.x(), edge.x(), areaLeft.x() + areaWidth);
        QWidget *down = object->downArrow();
        QWidget *up = object->upArrow();
        // Both arrows are centred one pixel left of the edge. With g at 200 and an arrow 11 wide,
        // x is 200 - 1 - 5 = 194. The lower end of the down arrow meets the top of the header, and
        // the up arrow starts at its bottom.
        QCOMPARE(down->pos(), QPoint(g - 1 - down->width() / 2, edge.y() - down->height()));
        QCOMPARE(up->pos(), QPoint(g - 1 - up->width() / 2, edge.y() + section->height()));
    }
    // Nothing moves before the release.
    QCOMPARE(visualOrder(f), QList<int>({0, 1, 2, 3}));
    drag.release();
    // The release ends the drag and the site lets go of its object, so the pointer taken earlier
    // must not be used from here on.
    QCOMPARE(drag.object(), nullptr);
    QCOMPARE(visualOrder(f), order);
    // A drop on the header, accepted or refused, must not hide a column.
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.column(i)->isVisible());
}

// Eight columns in a 400 pixel grid overflow it, which gives a scroll bar and a scrolling column
// partly hidden under the right-fixed one. Both are needed further down.
void tst_GridTableColumnDrag::scrollAreaLeavesOutTheFixedColumns()
{
    TableFixture f(24, 8, groupValues, QSize(400, 300));
    f.column(0)->setFixedKind(GridTableColumnBase::FixedLeft);
    f.column(7)->setFixedKind(GridTableColumnBase::FixedRight);
    f.view->requestLayout();
    showGrid(f);
    GridGraphicPrimitive *left = f.column(0)->columnGraphic();
    GridGraphicPrimitive *right = f.column(7)->columnGraphic();
    // No gesture runs here, so no site owns the drag object and the test has to delete it itself
    // through the unique_ptr.
    std::unique_ptr<GridDragDropObject> owner(
        f.column(1)->createDragObject(QPoint(5, 5), f.column(1)->columnGraphic()));
    auto *object = qobject_cast<GridTableDragColumnObject *>(owner.get());
    QVERIFY(object);

    QPoint topLeft;
    int width = 0;
    object->horizontalScrollArea(f.column(3), &topLeft, &width);
    // The area for a scrolling column runs from the right side of the left-fixed section to the
    // left side of the right-fixed one.
    const int areaLeft = left->mapToGlobal(QPoint(left->width(), 0)).x();
    const int rightEdge = right->mapToGlobal(QPoint(0, 0)).x();
    QCOMPARE(topLeft, QPoint(areaLeft, f.grid.mapToGlobal(QPoint(0, 0)).y()));
    QCOMPARE(width, rightEdge - areaLeft);
    // A fixed column scrolls over the whole data area after the quick button.
    object->horizontalScrollArea(f.column(7), &topLeft, &width);
    QCOMPARE(topLeft, f.grid.mapToGlobal(QPoint(f.root()->borderLeft() + f.view->quickButtonWidth(), 0)));
    QCOMPARE(width, f.view->dataAreaWidth());

    // The scrolling column that runs under the right-fixed one: its right edge is clamped.
    GridTableColumn *cut = nullptr;
    // Looks for the section with rightEdge strictly inside it. One that merely touches the edge
    // would not need clamping and would prove nothing.
    for (int i = 1; i < 7 && !cut; ++i) {
        GridGraphicPrimitive *section = f.column(i)->columnGraphic();
        const int l = section->mapToGlobal(QPoint(0, 0)).x();
        if (l < rightEdge && rightEdge < l + section->width())
            cut = f.column(i);
    }
    QVERIFY(cut);
    // Three quarters across selects the right side of the section, which lies beyond rightEdge, so
    // the arrow has to stop at rightEdge itself.
    QVERIFY(object->dragOverColumn(QPoint(cut->columnGraphic()->width() * 3 / 4, 3), cut));
    QCOMPARE(object->downArrow()->x(), rightEdge - 1 - object->downArrow()->width() / 2);

    // Auto-scroll arms by the same area: 10 pixels into it, not 10 pixels before it.
    const int y = f.grid.mapToGlobal(TableFixture::centerOf(left)).y();
    QVERIFY(!f.root()->horizontalScrollBar()->isHidden());
    // Drops the target left by the direct dragOverColumn call before the pointer moves begin.
    object->setTarget(nullptr);
    // Stops the timer first so that an earlier arming cannot count as a new one. The interval of
    // 1000 is the delay before the first scroll step, in contrast to the 10 used between later
    // steps.
    const auto armsAt = [&](int x) {
        object->scrollTimer()->stop();
        QCursor::setPos(x, y);
        object->moveTo(f.grid.mapFromGlobal(QCursor::pos()));
        return object->scrollTimer()->isActive() && object->scrollTimer()->interval() == 1000;
    };
    QVERIFY(!armsAt(rightEdge + 10));
    QVERIFY(armsAt(rightEdge - 10));
    // Moves the bar off its minimum, since the left edge arms only when there is something to
    // scroll back to.
    f.root()->horizontalScrollBar()->setValue(20);
    QVERIFY(!armsAt(areaLeft - 10));
    QVERIFY(armsAt(areaLeft + 10));
    // Nothing to scroll towards the left at the bar's minimum.
    f.root()->horizontalScrollBar()->setValue(0);
    QVERIFY(!armsAt(areaLeft + 10));
}

void tst_GridTableColumnDrag::removeOutsideTheGrid_data()
{
    QTest::addColumn<bool>("removing");
    QTest::newRow("removing allowed") << true;
    QTest::newRow("removing disallowed") << false;
}

void tst_GridTableColumnDrag::removeOutsideTheGrid()
{
    QFETCH(bool, removing);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    f.options()->setColumnRemovingEnabled(removing);
    showGrid(f);
    // Puts a cursor of the application's own under the drag. Qt keeps override cursors on a stack,
    // so a drag that pops too many or too few shows up at the end.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(1)->columnGraphic()));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    const QPoint outside = f.grid.mapToGlobal(QPoint(f.grid.width() + 40, 20));
    drag.moveTo(outside);
    QCOMPARE(object->isRemoveMode(), removing);
    QVERIFY(
        sameCursor(QApplication::overrideCursor(), removing ? object->removeCursor() : QCursor(Qt::ForbiddenCursor)));
    // Back inside the remove mode ends; out again it returns.
    drag.moveTo(f.grid.mapToGlobal(QPoint(300, 200)));
    QVERIFY(!object->isRemoveMode());
    // This point inside the grid accepts no drop, so the forbidden cursor shows whether or not
    // removing is allowed.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    drag.moveTo(outside);
    QCOMPARE(object->isRemoveMode(), removing);
    QVERIFY(f.column(1)->isVisible());
    drag.release();
    QCOMPARE(f.column(1)->isVisible(), !removing);
    // Removing only hides the column. It keeps its visual index, so the order over all four
    // columns is unchanged.
    QCOMPARE(visualOrder(f), QList<int>({0, 1, 2, 3}));
    // The application's own override cursor is back.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    // Once the test has popped its own cursor the stack must be empty, otherwise the drag left one
    // behind.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_GridTableColumnDrag::fieldChooserHighlightAndDrop()
{
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    showGrid(f);
    f.view->showFieldChooser();
    GridFieldChooserWindow *chooser = f.view->fieldChooserWindow();
    QVERIFY(chooser->isVisible());
    GridColumnChooseWidget *page = chooserPage(f);
    QVERIFY(page);

    // Over the chooser and away again: the highlight follows, and ends with the drag.
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(2)->columnGraphic()));
    drag.moveTo(chooser->geometry().center());
    QVERIFY(page->dragHighlight());
    // The chooser lies outside the grid's drop places, so the highlight and the remove mode apply
    // together.
    QVERIFY(drag.object()->isRemoveMode());
    drag.moveTo(f.grid.mapToGlobal(TableFixture::centerOf(f.column(0)->columnGraphic())));
    QVERIFY(!page->dragHighlight());
    drag.moveTo(chooser->geometry().center());
    QVERIFY(page->dragHighlight());
    // Released over the grid body, where neither the chooser nor the remove mode applies, so
    // column 2 has to stay visible.
    drag.moveTo(f.grid.mapToGlobal(QPoint(300, 150)));
    drag.release();
    QVERIFY(!page->dragHighlight());
    QVERIFY(f.column(2)->isVisible());

    // A drop on the chooser hides the column.
    drag.begin(TableFixture::centerOf(f.column(1)->columnGraphic()));
    drag.moveTo(chooser->geometry().center());
    QVERIFY(page->dragHighlight());
    drag.release();
    QVERIFY(!page->dragHighlight());
    QVERIFY(!f.column(1)->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The page lists the hidden column.
    QCOMPARE(page->items().size(), 1);
    QCOMPARE(page->items().first()->column(), f.column(1));
}

void tst_GridTableColumnDrag::columnFromTheFieldChooserIsShownWhereDropped()
{
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    showGrid(f);
    f.column(1)->setVisible(false);
    f.view->showFieldChooser();
    GridColumnChooseWidget *page = chooserPage(f);
    QVERIFY(page);
    QCOMPARE(page->items().size(), 1);
    GridColumnElementGraphic *box = page->items().first();

    // The gesture starts in the chooser page, so the page and not the grid is the site that
    // receives the events and holds the drag object.
    ColumnDrag drag(page);
    drag.begin(TableFixture::centerOf(box));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    // Outside the grid a hidden column has nothing to remove.
    drag.moveTo(f.grid.mapToGlobal(QPoint(-60, 20)));
    QVERIFY(!object->isRemoveMode());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    // Between columns 2 and 3.
    drag.moveTo(f.grid.mapToGlobal(sitePointAt(f.column(3)->columnGraphic(), 0.25)));
    QVERIFY(object->target());
    QVERIFY(object->downArrow()->isVisible());
    // Hovering over a valid place must not show the column yet.
    QVERIFY(!f.column(1)->isVisible());
    drag.release();
    QVERIFY(f.column(1)->isVisible());
    // Walks visible columns only, so the column has to be both shown and placed. Moving 1 in front
    // of 3 turns 0, 1, 2, 3 into 0, 2, 1, 3.
    QList<int> shown;
    for (GridTableColumnBase *c = f.view->firstVisibleColumn(); c; c = f.view->nextVisibleColumn(c))
        shown.append(c->columnIndex());
    QCOMPARE(shown, QList<int>({0, 2, 1, 3}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Groups by columns 0, 1 and 2 and drags the first box behind the second. The drop must reorder
// the group levels without adding or losing one.
void tst_GridTableColumnDrag::groupedColumnMovesWithinThePanel()
{
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    f.options()->setHideGroupedColumns(false);
    f.column(0)->setGroupIndex(0);
    f.column(1)->setGroupIndex(1);
    f.column(2)->setGroupIndex(2);
    f.view->requestLayout();
    showGrid(f);
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    GridColumnElementGraphic *a = panel->columnGraphicAt(0);
    GridColumnElementGraphic *b = panel->columnGraphicAt(1);
    QVERIFY(a && b);
    QCOMPARE(a->column(), f.column(0));

    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(a));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    // On its own box, or just after it: no change.
    drag.moveTo(globalOf(a, QPoint(a->width() / 4, a->height() / 2)));
    QVERIFY(!object->target());
    QVERIFY(!object->downArrow()->isVisible());
    drag.moveTo(globalOf(a, QPoint(a->width() * 3 / 4, a->height() / 2)));
    QVERIFY(!object->target());
    // After B.
    drag.moveTo(globalOf(b, QPoint(b->width() * 3 / 4, b->height() / 2)));
    QVERIFY(object->target());
    // The insert index counts the boxes as they stand, with the dragged one included. The gap
    // after B is 2, and it becomes position 1 once A has left place 0.
    QCOMPARE(object->groupInsertIndex(), 2);
    QVERIFY(object->downArrow()->isVisible());
    // View and panel keep the old group order until the release.
    QCOMPARE(f.view->groupColumn(0), f.column(0));
    QCOMPARE(panel->columnGraphicAt(0), a);
    drag.release();
    // A leaves its old place first: [B, A, C].
    QCOMPARE(f.view->groupColumnCount(), 3);
    QCOMPARE(f.view->groupColumn(0), f.column(1));
    QCOMPARE(f.view->groupColumn(1), f.column(0));
    QCOMPARE(f.view->groupColumn(2), f.column(2));
    // The controller holds a group count of its own, which has to stay in step with the view's.
    QCOMPARE(f.controller()->groupColumnCount(), 3);
}

// One drop has two effects here: the column leaves the grouping and also takes the header position
// under the pointer.
void tst_GridTableColumnDrag::groupedColumnDroppedOnTheHeaderIsUngrouped()
{
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    f.options()->setHideGroupedColumns(false);
    f.column(0)->setGroupIndex(0);
    f.column(1)->setGroupIndex(1);
    f.view->requestLayout();
    showGrid(f);
    GridColumnElementGraphic *b = f.header()->groupPanel()->columnGraphicAt(1);
    QVERIFY(b);
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(b));
    drag.moveTo(f.grid.mapToGlobal(sitePointAt(f.column(3)->columnGraphic(), 0.25)));
    QVERIFY(drag.object()->target());
    QCOMPARE(f.column(1)->groupIndex(), 1);
    drag.release();
    // An index of -1 means not grouped. The remaining column 0 keeps level 0.
    QCOMPARE(f.column(1)->groupIndex(), -1);
    QCOMPARE(f.view->groupColumnCount(), 1);
    QCOMPARE(f.view->groupColumn(0), f.column(0));
    QCOMPARE(visualOrder(f), QList<int>({0, 2, 1, 3}));
    QVERIFY(f.column(1)->isVisible());
}

// A grouped column disappears from the header only if the view option and the column's own flag
// are both set; the rows switch off one of them at a time.
void tst_GridTableColumnDrag::dropOnTheEmptyPanelGroups_data()
{
    QTest::addColumn<bool>("hideGrouped");
    QTest::addColumn<bool>("hideWhenGrouped");
    QTest::addColumn<bool>("visible");
    QTest::newRow("hide-grouped with the flag") << true << true << false;
    QTest::newRow("hide-grouped without the flag") << true << false << true;
    QTest::newRow("the flag without hide-grouped") << false << true << true;
}

void tst_GridTableColumnDrag::dropOnTheEmptyPanelGroups()
{
    QFETCH(bool, hideGrouped);
    QFETCH(bool, hideWhenGrouped);
    QFETCH(bool, visible);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    f.options()->setHideGroupedColumns(hideGrouped);
    f.column(2)->setHideWhenGrouped(hideWhenGrouped);
    showGrid(f);
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(2)->columnGraphic()));
    drag.moveTo(globalCenterOf(panel));
    GridTableDragColumnObject *object = drag.object();
    // With no box to aim at, the panel itself is the target and the insert index is 0.
    QCOMPARE(object->target(), panel);
    QCOMPARE(object->groupInsertIndex(), 0);
    QWidget *down = object->downArrow();
    const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
    // In an empty panel the arrows mark its left edge and span its full height.
    QCOMPARE(down->pos(), QPoint(corner.x() - down->width() / 2 + 1, corner.y() - down->height()));
    QCOMPARE(object->upArrow()->pos().y(), corner.y() + panel->height());
    // Nothing is grouped or laid out before the release.
    QVERIFY(!f.controller()->isGrouped());
    QCOMPARE(panel->columnGraphics().size(), 0);
    QVERIFY(!f.engine()->findRow(f.controller()->row(0), GridTableVirtualRow::GroupRow));
    drag.release();
    QCOMPARE(f.view->groupColumnCount(), 1);
    QCOMPARE(f.view->groupColumn(0), f.column(2));
    QVERIFY(f.controller()->isGrouped());
    QCOMPARE(f.column(2)->isVisible(), visible);
    // Group rows appear once the drag is over.
    QCOMPARE(panel->columnGraphics().size(), 1);
    QVERIFY(f.engine()->findRow(f.controller()->row(0), GridTableVirtualRow::GroupRow));
}

// Column index is the expected insert position. The right part of box 0 and the left part of box 1
// name the same gap, so both expect 1.
void tst_GridTableColumnDrag::groupPanelArrows_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("box"); // the box the point lies in, -1 past the last
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("index");
    QTest::newRow("empty panel") << 0 << -1 << 0.0 << 0;
    QTest::newRow("left part of the first box") << 2 << 0 << 0.25 << 0;
    QTest::newRow("right part of the first box") << 2 << 0 << 0.75 << 1;
    QTest::newRow("left part of the second box") << 2 << 1 << 0.25 << 1;
    QTest::newRow("past the last box") << 2 << -1 << 0.0 << 2;
}

// Calls dragOverGroupPanel directly with a column that is not grouped, so no position counts as
// its own place and every row must be accepted.
void tst_GridTableColumnDrag::groupPanelArrows()
{
    QFETCH(int, groups);
    QFETCH(int, box);
    QFETCH(double, fraction);
    QFETCH(int, index);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    for (int i = 0; i < groups; ++i)
        f.column(i)->setGroupIndex(i);
    f.view->requestLayout();
    showGrid(f);
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    QCOMPARE(panel->columnGraphics().size(), groups);
    std::unique_ptr<GridDragDropObject> owner(
        f.column(3)->createDragObject(QPoint(5, 5), f.column(3)->columnGraphic()));
    auto *object = qobject_cast<GridTableDragColumnObject *>(owner.get());

    // By default the point is 10 pixels from the panel's right end, which is past the last box or
    // in an empty panel.
    QPoint point(panel->width() - 10, 10);
    if (box >= 0) {
        const QRect r = panel->columnGraphicAt(box)->geometry();
        // Box geometry and the point passed to dragOverGroupPanel are both in panel coordinates,
        // so no mapping is needed.
        point = QPoint(r.left() + int(r.width() * fraction), r.center().y());
    }
    QVERIFY(object->dragOverGroupPanel(point, panel));
    QCOMPARE(object->groupInsertIndex(), index);
    QPoint at;
    int below = 0;
    // Works out the expected mark in three cases. Before an existing box it lies 1 pixel left of
    // the first box or 3 pixels left of a later one, which puts it between two boxes. After the
    // last box it is that box's last pixel column, and without boxes it is the panel's corner.
    if (GridColumnElementGraphic *next = panel->columnGraphicAt(index)) {
        at = next->mapToGlobal(QPoint(0, 0)) - QPoint(index == 0 ? 1 : 3, 0);
        below = next->height();
    } else if (index > 0) {
        GridColumnElementGraphic *last = panel->columnGraphicAt(index - 1);
        at = last->mapToGlobal(QPoint(last->width() - 1, 0));
        below = last->height();
    } else {
        at = panel->mapToGlobal(QPoint(0, 0));
        below = panel->height();
    }
    QWidget *down = object->downArrow();
    QWidget *up = object->upArrow();
    QVERIFY(down->isVisible() && up->isVisible());
    QCOMPARE(down->pos(), QPoint(at.x() - down->width() / 2 + 1, at.y() - down->height()));
    QCOMPARE(up->pos(), QPoint(at.x() - up->width() / 2 + 1, at.y() + below));
}

// Fires the scroll ticks by hand instead of waiting for the timer, so the number of steps and the
// bar value after each are exact.
void tst_GridTableColumnDrag::autoScrollNearTheEdges()
{
    TableFixture f(24, 10, groupValues, QSize(300, 300));
    showGrid(f);
    GridGraphicPrimitiveScrollBar *bar = f.root()->horizontalScrollBar();
    QVERIFY(!bar->isHidden());
    // Leaves room for both starting values used below, 28 and seven short of the maximum.
    QVERIFY(bar->maximum() > 40);
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(2)->columnGraphic()));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    bar->setValue(28);
    QPoint areaLeft;
    int areaWidth = 0;
    object->horizontalScrollArea(f.column(2), &areaLeft, &areaWidth);
    const int y = f.grid.mapToGlobal(TableFixture::centerOf(f.column(0)->columnGraphic())).y();

    drag.moveTo(QPoint(areaLeft.x() + 10, y));
    QVERIFY(object->scrollTimer()->isActive());
    QCOMPARE(object->scrollTimer()->interval(), 1000);
    int ticks = 0;
    // The limit of 20 ends the loop if the bar fails to move.
    while (bar->value() > bar->minimum() && ticks < 20) {
        const int before = bar->value();
        // Clears the target so that the check at the end of the loop proves the tick found it
        // anew.
        object->setTarget(nullptr);
        invokeTick(object);
        ++ticks;
        // A tick scrolls by 5 and stops at the minimum. The timer is armed again even by the tick
        // that reaches it.
        QCOMPARE(bar->value(), qMax(before - 5, bar->minimum()));
        QVERIFY(object->scrollTimer()->isActive());
        QCOMPARE(object->scrollTimer()->interval(), 10);
        QVERIFY(sameCursor(QApplication::overrideCursor(), object->scrollLeftCursor()));
        // The tick's move found the section under the pointer again.
        QVERIFY(object->target());
    }
    // From 28 the bar goes 23, 18, 13, 8, 3, 0, which takes six ticks.
    QCOMPARE(ticks, 6);
    // Only a tick that finds the bar already at its end leaves the timer stopped.
    invokeTick(object);
    QCOMPARE(bar->value(), bar->minimum());
    QVERIFY(!object->scrollTimer()->isActive());

    // Towards the right, 7 short of the maximum becomes 2 short after one tick, and the next is
    // cut to the maximum.
    bar->setValue(bar->maximum() - 7);
    drag.moveTo(QPoint(areaLeft.x() + areaWidth - 10, y));
    QVERIFY(object->scrollTimer()->isActive());
    invokeTick(object);
    QCOMPARE(bar->value(), bar->maximum() - 2);
    QVERIFY(sameCursor(QApplication::overrideCursor(), object->scrollRightCursor()));
    invokeTick(object);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(object->scrollTimer()->isActive());
    invokeTick(object);
    QVERIFY(!object->scrollTimer()->isActive());
    drag.release();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Covers the two conditions separately: first a grid with a scroll bar but the option off, then
// one with the option untouched but no bar.
void tst_GridTableColumnDrag::autoScrollNeedsOptionAndBar()
{
    TableFixture f(24, 10, groupValues, QSize(300, 300));
    f.options()->setDragScrollEnabled(false);
    showGrid(f);
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(2)->columnGraphic()));
    QPoint areaLeft;
    int areaWidth = 0;
    drag.object()->horizontalScrollArea(f.column(2), &areaLeft, &areaWidth);
    const int y = f.grid.mapToGlobal(TableFixture::centerOf(f.column(0)->columnGraphic())).y();
    // Uses the right edge because a bar that has not been scrolled would not arm at the left edge
    // in any case.
    drag.moveTo(QPoint(areaLeft.x() + areaWidth - 10, y));
    QVERIFY(!drag.object()->scrollTimer()->isActive());
    drag.release();

    // Three columns fit into 600 pixels, so the bar is hidden and there is nothing to scroll.
    TableFixture wide(24, 3, groupValues, QSize(600, 300));
    showGrid(wide);
    QVERIFY(wide.root()->horizontalScrollBar()->isHidden());
    ColumnDrag wideDrag(&wide.grid);
    wideDrag.begin(TableFixture::centerOf(wide.column(1)->columnGraphic()));
    wideDrag.object()->horizontalScrollArea(wide.column(1), &areaLeft, &areaWidth);
    wideDrag.moveTo(QPoint(areaLeft.x() + 10, wide.grid.mapToGlobal(QPoint(0, 50)).y()));
    QVERIFY(!wideDrag.object()->scrollTimer()->isActive());
    wideDrag.release();
}

// Leaving the edge zone does not cancel a pending tick. The tick checks the pointer when it fires,
// and then neither scrolls nor arms the timer again.
void tst_GridTableColumnDrag::tickOutsideTheEdgeZoneStops()
{
    TableFixture f(24, 10, groupValues, QSize(300, 300));
    showGrid(f);
    GridGraphicPrimitiveScrollBar *bar = f.root()->horizontalScrollBar();
    ColumnDrag drag(&f.grid);
    drag.begin(TableFixture::centerOf(f.column(2)->columnGraphic()));
    GridTableDragColumnObject *object = drag.object();
    bar->setValue(30);
    QPoint areaLeft;
    int areaWidth = 0;
    object->horizontalScrollArea(f.column(2), &areaLeft, &areaWidth);
    const int y = f.grid.mapToGlobal(TableFixture::centerOf(f.column(0)->columnGraphic())).y();
    drag.moveTo(QPoint(areaLeft.x() + 10, y));
    invokeTick(object);
    // One tick inside the zone moves the bar from 30 to 25; the later tick must leave it there.
    QCOMPARE(bar->value(), 25);
    // The pointer leaves the zone; the running timer is left alone until it fires.
    drag.moveTo(QPoint(areaLeft.x() + areaWidth / 2, y));
    QVERIFY(object->scrollTimer()->isActive());
    invokeTick(object);
    QCOMPARE(bar->value(), 25);
    QVERIFY(!object->scrollTimer()->isActive());
    QCOMPARE(object->forbiddenCursor().shape(), Qt::ForbiddenCursor);
    QCOMPARE(object->acceptCursor().shape(), Qt::ArrowCursor);
    // The scroll cursor has to go together with the scrolling.
    QVERIFY(!sameCursor(QApplication::overrideCursor(), object->scrollLeftCursor()));
    drag.release();
}

void tst_GridTableColumnDrag::viewDeletedDuringADragEndsIt_data()
{
    QTest::addColumn<bool>("fromFieldChooser");
    QTest::newRow("from a header section") << false;
    QTest::newRow("from a field-chooser box") << true;
}

void tst_GridTableColumnDrag::viewDeletedDuringADragEndsIt()
{
    QFETCH(bool, fromFieldChooser);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    showGrid(f);
    QWidget *site = &f.grid;
    const GridGraphicPrimitive *start = f.column(1)->columnGraphic();
    if (fromFieldChooser) {
        // A column gets a box in the chooser once it is hidden, so it is hidden before the page is
        // read.
        f.column(1)->setVisible(false);
        f.view->showFieldChooser();
        GridColumnChooseWidget *page = chooserPage(f);
        QVERIFY(page);
        QCOMPARE(page->items().size(), 1);
        site = page;
        start = page->items().first();
    }
    ColumnDrag drag(site);
    drag.begin(TableFixture::centerOf(start));
    QVERIFY(drag.object());
    drag.moveTo(f.grid.mapToGlobal(sitePointAt(f.column(3)->columnGraphic(), 0.25)));
    // The drag holds the view and its column; it ends before they go, and a
    // field-chooser page goes with the view.
    const QPointer<QWidget> siteGuard(site);
    f.grid.setViewType(Grid::UndefinedView);
    if (fromFieldChooser) {
        QVERIFY(siteGuard.isNull());
    } else {
        // In this branch the site is the grid itself, which outlives its view, so its drag state
        // can still be read.
        auto *graphicSite = static_cast<GridGraphicSite *>(site);
        QCOMPARE(graphicSite->dragDropObject(), nullptr);
        QCOMPARE(graphicSite->dragState(), int(GridGraphicSite::NoDrag));
    }
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The grid takes the rest of the gesture without a view.
    if (!fromFieldChooser) {
        // Only the grid can get the remaining move and release; the page that began the other
        // gesture no longer exists.
        drag.moveTo(f.grid.mapToGlobal(QPoint(100, 100)));
        drag.release();
    }
}

// The test class with Q_OBJECT is declared in a source file, so its moc output has to be included
// below, after the class is complete.
TVL_TEST_MAIN(tst_GridTableColumnDrag)
#include "tst_gridtablecolumndrag.moc"
