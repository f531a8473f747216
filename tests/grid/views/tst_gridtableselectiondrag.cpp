// Selecting by dragging over the rows: the rubber band, the ranges of the
// crossed columns, auto-scrolling outside the rows area and the modes and
// states that start no selection drag.

#include "tablefixture.h"

#include "grideditorrepository.h"
#include "gridgraphicsite.h"
#include "gridselectionrange.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtableselection_p.h"
#include "gridtableselectionobject.h"
#include "gridtableselectionrubberband.h"
#include "gridtableview_p.h"

#include <QScrollBar>
#include <QTimerEvent>
#include <QtTest/QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Column 3 holds row / 4, so rows 0 to 3 share the value 0 and rows 4 to 7 the value 1. Grouping
// 20 rows by it gives five groups of four, while the other columns hold a different text in each
// cell.
QVariant groupValues(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return column == 3 ? QVariant(row / 4) : QVariant(QStringLiteral("r%1c%2").arg(row).arg(column));
}

// What a selection holds, range by range: first row, last row, column.
struct Range
{
    // In the expected values of the tests a column of -1 stands for whole rows. Rows are inclusive
    // at both ends, so {2, 5, 0} is four cells of column 0.
    int first;
    int last;
    int column;
    bool operator==(const Range &other) const
    {
        return first == other.first && last == other.last && column == other.column;
    }
};

// Flattens the ranges in the order they come, so comparing two results also checks the order of
// the ranges. A range whose ends differ in column becomes {-2, -2, -2}, which equals no expected
// value and makes the comparison fail visibly.
QList<Range> ranges(const QList<GridSelectionRange> &list)
{
    QList<Range> result;
    for (const GridSelectionRange &range : list) {
        // One column per range, the same at both ends.
        if (range.start().column() != range.end().column())
            result.append({-2, -2, -2});
        else
            result.append({range.startRowIndex(), range.endRowIndex(), range.start().column()});
    }
    return result;
}

// Writes rows first and column last, so {2, 5, 0} and {2, 5, 1} read "2-5:0, 2-5:1". The text is a
// qstrdup copy because Qt Test frees what toString returns with delete[].
char *describe(const QList<Range> &list)
{
    QStringList parts;
    for (const Range &range : list)
        parts << QStringLiteral("%1-%2:%3").arg(range.first).arg(range.last).arg(range.column);
    return qstrdup(qPrintable(parts.join(QStringLiteral(", "))));
}

} // namespace

namespace QTest {
// QCOMPARE on two lists prints the first differing element through this specialization. It has to
// be declared before the first comparison of ranges that uses it.
template <> char *toString(const Range &range)
{
    return describe({range});
}
} // namespace QTest

namespace {

// A table view whose tests can mark a new row as being added.
class AddingTableView : public GridTableView
{
public:
    // The constructor is protected, so tests come through here and cannot get a view on which
    // createGraphics() has not run.
    static AddingTableView *create(Grid *grid)
    {
        auto *view = new AddingTableView(grid);
        view->createGraphics();
        return view;
    }
    using GridTableView::setAddingNewRow;

protected:
    explicit AddingTableView(Grid *grid)
        : GridTableView(grid)
    {
    }
};

// Null both when no drag object exists and when the one that exists is of another class. A plain
// QVERIFY on the result therefore checks the kind of drag as well as its presence.
GridTableSelectionObject *selection(TableFixture &f)
{
    return dynamic_cast<GridTableSelectionObject *>(f.grid.dragDropObject());
}

QList<Range> pending(TableFixture &f)
{
    return ranges(f.controller()->pendingSelection());
}

// Presses at the point and moves past the start distance, so that the drag runs.
void pressAndStart(TableFixture &f, const QPoint &from)
{
    f.mouse(QEvent::MouseButtonPress, from);
    // One pixel more than the start distance, straight down. The x of the press is kept, so
    // starting the drag adds no sideways movement of its own.
    f.mouse(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 1));
}

// Sends the timer event directly with the id of the scroll timer, so a test advances
// auto-scrolling one step at a time without waiting for the interval. sendEvent is synchronous and
// takes no ownership, which is why the event can live on the stack.
void tick(GridTableSelectionObject *object)
{
    QTimerEvent event(object->scrollTimer().timerId());
    QApplication::sendEvent(object, &event);
}

// The rows area in site coordinates.
QRect rowsArea(TableFixture &f)
{
    // The width comes from the view rectangle and the height from the rows graphic. QRect::right()
    // and bottom() name the last pixel inside, so the offsets the tests add to them land outside
    // the area.
    GridRowsGraphic *rows = f.view->rowsGraphic();
    return QRect(rows->mapPointToSite(QPoint(0, 0)), QSize(f.root()->viewRect().width(), rows->height()));
}

} // namespace

// Each test builds its own TableFixture, so no selection, scroll position or running drag carries
// over from one to the next.
class tst_GridTableSelectionDrag : public QObject
{
    Q_OBJECT

private slots:
    void bandShownSelectionOnRelease();
    void withoutBandSelectionFollowsThePointer();
    void onlyTheCrossedColumnsAreSelected();
    void belowTheRowsScrollsDownToTheEnd();
    void besideTheRowsScrollsSideways_data();
    void besideTheRowsScrollsSideways();
    void groupRowDragSelectsWholeRows();
    void releasePastTheLastRowTakesTheNearestRow();
    void bandContinuesFromAboveWhenTheAnchorScrollsOut();
    void noSelectionDrag_data();
    void noSelectionDrag();
    void noSelectionDragWhileAdding();
    void viewDroppedDuringTheDrag();
    void pressThatScrollsKeepsThePressedRow();
};

// With the band enabled, moving the pointer only changes the band. The selection stays at the
// pressed cell until the release, which then takes the rows and columns between the press and the
// pointer.
void tst_GridTableSelectionDrag::bandShownSelectionOnRelease()
{
    TableFixture f(20, 4);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    pressAndStart(f, TableFixture::centerOf(f.cell(2, 0)));
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
    QCOMPARE(object->anchorColumn(), 0);
    QCOMPARE(object->anchorRow()->index(), 2);
    // Kept to compare with after the next move, where an unchanged value proves that the band grew
    // without selecting anything.
    const QList<Range> afterPress = pending(f);
    QCOMPARE(afterPress, (QList<Range> {{2, 2, 0}}));

    const QPoint to = TableFixture::centerOf(f.cell(5, 1));
    f.mouse(QEvent::MouseMove, to);
    GridTableSelectionRubberBand *band = object->rubberBand();
    QVERIFY(band->isVisible());
    QCOMPARE(band->layer(), int(GridTableSelectionRubberBand::Layer));
    QVERIFY(band->isTransparentForMouse());
    // From the press to the pointer, the pointer's pixel outside.
    const QPoint from = TableFixture::centerOf(f.cell(2, 0));
    // The QRect constructor from two points includes both, hence the subtraction. A press at x 40
    // and a pointer at x 120 give a band from 40 to 119, 80 pixels wide.
    QCOMPARE(band->mapToSite(band->geometry()), QRect(from, to - QPoint(1, 1)));
    QCOMPARE(pending(f), afterPress);
    // The old and the new band are repainted together.
    const QRect before = band->mapToSite(band->geometry());
    const QPoint further = to + QPoint(7, 9);
    f.grid.beginCollectingUpdates();
    f.mouse(QEvent::MouseMove, further);
    const QVector<GridGraphicSite::UpdateRequest> requests = f.grid.endCollectingUpdates();
    const QRect after = band->mapToSite(band->geometry());
    QCOMPARE(after, QRect(from, further - QPoint(1, 1)));
    bool together = false;
    // One request has to equal the united rectangle of the old and new band. Two requests that
    // cover the same area between them would not pass.
    for (const GridGraphicSite::UpdateRequest &request : requests)
        together |= request.rect == (before | after);
    QVERIFY(together);
    // Back to the cell in row 5, column 1, so that the release below is expected to give rows 2 to
    // 5.
    f.mouse(QEvent::MouseMove, to);
    // The style draws the band over the rows.
    const QPoint inside = band->mapToSite(band->geometry()).center();
    // The same pixel is grabbed with the band shown and then hidden, with nothing else changed in
    // between, so a difference in colour can only come from the band. It is shown again before the
    // release to leave the drag as it was.
    const QColor shown = f.grid.grab().toImage().pixelColor(inside);
    band->setVisible(false);
    const QColor hidden = f.grid.grab().toImage().pixelColor(inside);
    band->setVisible(true);
    QVERIFY(shown != hidden);

    f.mouse(QEvent::MouseButtonRelease, to);
    QVERIFY(!f.grid.dragDropObject());
    QCOMPARE(pending(f), (QList<Range> {{2, 5, 0}, {2, 5, 1}}));
    // The release of a drag is no click: the focus stays where the press put it.
    QCOMPARE(f.view->focusedRowIndex(), 2);
}

// Without the band each move replaces the selection with what lies between the anchor and the
// pointer. Nothing accumulates: after reaching row 6, moving to row 0 leaves just rows 0 to 2.
void tst_GridTableSelectionDrag::withoutBandSelectionFollowsThePointer()
{
    TableFixture f(20, 4);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    f.options()->setRubberBandEnabled(false);
    pressAndStart(f, TableFixture::centerOf(f.cell(2, 0)));
    QVERIFY(selection(f));
    QVERIFY(!selection(f)->rubberBand()->isVisible());
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(4, 1)));
    QCOMPARE(pending(f), (QList<Range> {{2, 4, 0}, {2, 4, 1}}));
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(6, 2)));
    QCOMPARE(pending(f), (QList<Range> {{2, 6, 0}, {2, 6, 1}, {2, 6, 2}}));
    // Back above the anchor: the rows are ordered.
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(0, 1)));
    QCOMPARE(pending(f), (QList<Range> {{0, 2, 0}, {0, 2, 1}}));
    // Straight above the press the band crosses no column: whole rows.
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(0, 0)));
    // The press and the pointer are both at the centre of column 0, so their x is equal and no
    // width lies between them. An empty set of columns selects whole rows, shown as column -1.
    QCOMPARE(pending(f), (QList<Range> {{0, 2, -1}}));
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(f.cell(0, 0)));
    QCOMPARE(pending(f), (QList<Range> {{0, 2, -1}}));
}

void tst_GridTableSelectionDrag::onlyTheCrossedColumnsAreSelected()
{
    // A band's columns need not be neighbours in a column walk (bands of
    // several rows); the helper makes a range for each one it is given and
    // for no other, where a walk from the first to the last adds column 1.
    TableFixture f(20, 4);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // The helper is reached through the private class and called directly, without a mouse. This
    // local hides the selection() function of the file, which is why the drag object is cast by
    // hand further down.
    GridTableSelection *selection = GridTableViewPrivate::get(f.view)->selection.get();
    // The rows are given in reverse, 5 before 3, and still come out as 3 to 5.
    selection->selectColumns(5, 3, {0, 2});
    QCOMPARE(pending(f), (QList<Range> {{3, 5, 0}, {3, 5, 2}}));
    f.view->selectRange(3, 5, 0, 2, Qt::NoModifier);
    QCOMPARE(pending(f).size(), 3);
    selection->selectColumns(3, 5, {});
    QCOMPARE(pending(f), (QList<Range> {{3, 5, -1}}));
    // Whole rows in the multiple row mode, whatever the columns.
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    selection->selectColumns(3, 5, {0, 2});
    QCOMPARE(pending(f), (QList<Range> {{3, 5, -1}}));

    // The object asks for exactly the columns whose sections the band overlaps.
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    pressAndStart(f, TableFixture::centerOf(f.cell(2, 1)));
    GridTableSelectionObject *object = dynamic_cast<GridTableSelectionObject *>(f.grid.dragDropObject());
    QVERIFY(object);
    GridRowsGraphic *rows = f.view->rowsGraphic();
    // crossedColumns() takes a rectangle in the coordinates of the rows graphic, while a header
    // has its own. The left edge of the header is therefore mapped to the site first and from
    // there into the rows.
    const auto sectionLeft = [&](int column) {
        return rows->mapPointFromSite(f.column(column)->headerGraphic()->mapPointToSite(QPoint(0, 0))).x();
    };
    // A width of 65 covers the offsets 0 to 64 from the left edge of column 1 and must stay within
    // that column. The next rectangle covers offsets 64 and 65, the last pixel of column 1 and the
    // first of column 2, so both are reported. A width of 0 overlaps nothing.
    const QList<GridTableColumnBase *> one = object->crossedColumns(QRect(sectionLeft(1), 0, 65, 10));
    QCOMPARE(one, (QList<GridTableColumnBase *> {f.column(1)}));
    const QList<GridTableColumnBase *> two = object->crossedColumns(QRect(sectionLeft(1) + 64, 0, 2, 10));
    QCOMPARE(two, (QList<GridTableColumnBase *> {f.column(1), f.column(2)}));
    QVERIFY(object->crossedColumns(QRect(sectionLeft(1), 0, 0, 10)).isEmpty());
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(f.cell(2, 1)));
}

// The drag is held below the rows and the timer is driven by hand until the scroll bar reaches its
// end, where the timer has to stop by itself.
void tst_GridTableSelectionDrag::belowTheRowsScrollsDownToTheEnd()
{
    TableFixture f(40, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    QScrollBar *bar = f.root()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    pressAndStart(f, TableFixture::centerOf(f.cell(1, 0)));
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    QVERIFY(!object->scrollTimer().isActive());
    const QRect area = rowsArea(f);
    f.mouse(QEvent::MouseMove, QPoint(area.center().x(), area.bottom() + 10));
    QVERIFY(object->scrollTimer().isActive());
    // The move outside scrolls one step at once, before any timer event. The bar started at 0, so
    // its value is now exactly one step.
    QCOMPARE(bar->value(), bar->singleStep());
    int ticks = 0;
    // The limit of 1000 ticks turns a scroll bar that stops moving into a failed check instead of
    // an endless loop.
    while (bar->value() < bar->maximum() && ticks < 1000) {
        const int before = bar->value();
        tick(object);
        f.flushScroll();
        ++ticks;
        // The last step may be shorter than the others. With a step of 20 and a maximum of 110,
        // the value goes from 100 to 110.
        QCOMPARE(bar->value(), std::min(before + bar->singleStep(), bar->maximum()));
        QVERIFY(object->scrollTimer().isActive());
    }
    QCOMPARE(bar->value(), bar->maximum());
    // Reaching the maximum leaves the timer running. Only the next tick finds nothing left to
    // scroll and stops it, so this extra one is needed before checking.
    tick(object);
    QVERIFY(!object->scrollTimer().isActive());
    QCOMPARE(bar->value(), bar->maximum());
    f.mouse(QEvent::MouseButtonRelease, QPoint(area.center().x(), area.bottom() + 10));
    // Up to the last row: the nearest one to the pointer.
    QVERIFY(!pending(f).isEmpty());
    // The list was checked for being empty just before, since this loop would pass without
    // comparing anything. The first row is still the pressed row 1, although it has long been
    // scrolled away.
    for (const Range &range : pending(f)) {
        QCOMPARE(range.first, 1);
        QCOMPARE(range.last, 39);
    }
}

void tst_GridTableSelectionDrag::besideTheRowsScrollsSideways_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("left of the rows") << true;
    QTest::newRow("right of the view") << false;
}

void tst_GridTableSelectionDrag::besideTheRowsScrollsSideways()
{
    QFETCH(bool, left);
    TableFixture f(20, 12);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    QScrollBar *bar = f.root()->horizontalScrollBar();
    // isVisible() is also false when a parent window is not shown, whereas isHidden() tells
    // whether the bar itself was hidden. The condition accepts a bar that would appear with its
    // window.
    QVERIFY(bar->isVisible() || !bar->isHidden());
    // The test starts at two steps and scrolls two more in either direction, ending at 0 on the
    // left or at four steps on the right. The range must exceed four steps so that neither end
    // cuts a step short.
    QVERIFY(bar->maximum() > 4 * bar->singleStep());
    const int start = 2 * bar->singleStep();
    bar->setValue(start);
    GridTableCellGraphic *cell = f.cell(2, 4);
    QVERIFY(cell);
    pressAndStart(f, TableFixture::centerOf(cell));
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    const QRect area = rowsArea(f);
    // Three pixels beyond the side, but 30 below the top of the area, so that the pointer is
    // outside in the horizontal direction only.
    const QPoint outside(left ? area.left() - 3 : area.right() + 3, area.top() + 30);
    f.mouse(QEvent::MouseMove, outside);
    const int step = left ? -bar->singleStep() : bar->singleStep();
    QCOMPARE(bar->value(), start + step);
    QVERIFY(object->scrollTimer().isActive());
    tick(object);
    QCOMPARE(bar->value(), start + 2 * step);
    // Back inside the area the timer stops, and the move itself must not scroll either.
    f.mouse(QEvent::MouseMove, area.center());
    QCOMPARE(bar->value(), start + 2 * step);
    QVERIFY(!object->scrollTimer().isActive());
    f.mouse(QEvent::MouseButtonRelease, area.center());
}

// The group row is view row 0 and its four data rows are view rows 1 to 4. A drag that begins on a
// group row has no anchor column.
void tst_GridTableSelectionDrag::groupRowDragSelectsWholeRows()
{
    TableFixture f(20, 4, groupValues);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    f.column(3)->setGroupIndex(0);
    f.view->expandAll();
    // The grouping moved the focused record down and brought it into view;
    // scrolled back to the top, a press on the first group row stays there.
    QVERIFY(f.controller()->focusedRowIndex() > 0);
    f.root()->verticalScrollBar()->setValue(0);
    f.flushScroll();
    QCOMPARE(f.firstRowIndex(), 0);
    GridModelRow *groupRow = f.controller()->row(0);
    QVERIFY(groupRow->isGroupRow());
    GridTableVirtualRow *slot = f.engine()->findRow(groupRow, GridTableVirtualRow::GroupRow);
    QVERIFY(slot);
    const QPoint from = slot->groupRow()->mapPointToSite(QPoint(40, slot->groupRow()->height() / 2));
    // The middle of view row 3, the third data row below the group row.
    const int rowHeight = f.view->dataRowHeight();
    // Starts at the bottom edge of the group row, skips two data rows and goes half a row further.
    // With a row height of 20 that is 50 pixels below the edge, inside view row 3.
    const int y
        = slot->groupRow()->mapPointToSite(QPoint(0, slot->groupRow()->height())).y() + 2 * rowHeight + rowHeight / 2;
    pressAndStart(f, from);
    // The press must not scroll, because the target point was computed from the layout before it.
    QCOMPARE(f.firstRowIndex(), 0);
    QCOMPARE(f.controller()->focusedRowIndex(), 0);
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    QCOMPARE(object->anchorColumn(), -1);
    QVERIFY(object->anchorRow()->isGroupRow());
    QCOMPARE(object->anchorRow()->index(), 0);
    // Straight down, so that the band crosses no column.
    const QPoint to(from.x(), y);
    f.mouse(QEvent::MouseMove, to);
    f.mouse(QEvent::MouseButtonRelease, to);
    QCOMPARE(pending(f), (QList<Range> {{0, 3, -1}}));
}

void tst_GridTableSelectionDrag::releasePastTheLastRowTakesTheNearestRow()
{
    TableFixture f(5, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    const QRect area = rowsArea(f);
    const QPoint last = TableFixture::centerOf(f.cell(4, 1));
    // Ensures that the release point, 40 pixels below the centre of the last row, is still inside
    // the rows area. It then lies on the empty space under the five rows, where no auto-scrolling
    // may start.
    QVERIFY(last.y() + 40 < area.bottom());
    pressAndStart(f, TableFixture::centerOf(f.cell(1, 1)));
    QVERIFY(selection(f));
    f.mouse(QEvent::MouseMove, last + QPoint(10, 40));
    QVERIFY(!selection(f)->scrollTimer().isActive());
    f.mouse(QEvent::MouseButtonRelease, last + QPoint(10, 40));
    // The pointer is 10 pixels to the right of the press, both in column 1, so the band has a
    // width and crosses that column alone.
    QCOMPARE(pending(f), (QList<Range> {{1, 4, 1}}));
}

void tst_GridTableSelectionDrag::bandContinuesFromAboveWhenTheAnchorScrollsOut()
{
    TableFixture f(100, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    pressAndStart(f, TableFixture::centerOf(f.cell(1, 0)));
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    const QRect area = rowsArea(f);
    const QPoint below(area.center().x(), area.bottom() + 10);
    f.mouse(QEvent::MouseMove, below);
    // Runs until row 1, the anchor, has left the top of the view. The bound of 200 ticks ends the
    // loop if scrolling stalls, and the check after it then fails.
    for (int i = 0; i < 200 && f.firstRowIndex() <= 1; ++i) {
        tick(object);
        f.flushScroll();
    }
    QVERIFY(f.firstRowIndex() > 1);
    // One more move, a pixel lower, so that the band is checked after a mouse move made with the
    // anchor out of view.
    f.mouse(QEvent::MouseMove, below + QPoint(0, 1));
    GridRowsGraphic *rows = f.view->rowsGraphic();
    const QRect band = object->rubberBand()->geometry();
    // With the anchor above the view the band begins one pixel above the rows area, at -1, so its
    // top edge lies outside. The bottom still leaves out the pixel of the pointer.
    QCOMPARE(band.top(), -1);
    QCOMPARE(band.bottom(), rows->mapPointFromSite(below + QPoint(0, 1)).y() - 1);
    f.mouse(QEvent::MouseButtonRelease, below + QPoint(0, 1));
    // Only the band is cut at the top. The selection still begins at the anchor row.
    QCOMPARE(pending(f).first().first, 1);
}

// The last column is the expected outcome: both multiple modes start a drag, both single modes do
// not, and an open editor prevents it even with multiple cells.
void tst_GridTableSelectionDrag::noSelectionDrag_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("dragged");
    QTest::newRow("single rows") << int(GridTableViewOptions::SingleRowSelection) << false << false;
    QTest::newRow("single cells") << int(GridTableViewOptions::SingleCellSelection) << false << false;
    QTest::newRow("multiple rows") << int(GridTableViewOptions::MultiRowSelection) << false << true;
    QTest::newRow("multiple cells") << int(GridTableViewOptions::MultiCellSelection) << false << true;
    QTest::newRow("multiple cells, editing") << int(GridTableViewOptions::MultiCellSelection) << true << false;
}

void tst_GridTableSelectionDrag::noSelectionDrag()
{
    QFETCH(int, mode);
    QFETCH(bool, editing);
    QFETCH(bool, dragged);
    TableFixture f(20, 3);
    f.options()->setSelectionMode(mode);
    if (editing) {
        QVERIFY(f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger));
        QVERIFY(f.view->startCellEditing(2, 1));
        f.view->requestLayout();
        QVERIFY(f.view->isEditing());
    }
    pressAndStart(f, TableFixture::centerOf(f.cell(2, 1)));
    // The drag object and the state of the site are checked separately, so that neither can claim
    // a drag without the other.
    QCOMPARE(selection(f) != nullptr, dragged);
    QCOMPARE(f.grid.dragState() == GridGraphicSite::Dragging, dragged);
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(f.cell(2, 1)));
    QVERIFY(!f.grid.dragDropObject());
}

void tst_GridTableSelectionDrag::noSelectionDragWhileAdding()
{
    TableFixture f(20, 4, groupValues);
    auto *view = AddingTableView::create(&f.grid);
    f.grid.setView(view);
    // The fixture's pointer has to follow the exchange, because the calls through f.view below are
    // meant for the new view. The model stays with the fixture and is only lent to it.
    f.view = view;
    view->setModel(f.model.get());
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    f.column(3)->setGroupIndex(0);
    f.view->expandAll();
    QVERIFY(f.view->setFocusedRow(0, Qt::NoModifier, GridEditorRepository::NoTrigger));
    f.root()->verticalScrollBar()->setValue(0);
    f.flushScroll();
    QCOMPARE(f.firstRowIndex(), 0);
    GridTableVirtualRow *slot = f.engine()->findRow(f.controller()->row(0), GridTableVirtualRow::GroupRow);
    QVERIFY(slot);
    GridTableGroupRowGraphic *groupRow = slot->groupRow();
    GridTableCellGraphic *cell = f.cell(1, 1);
    QVERIFY(cell);
    // Both drag from their last press.
    f.mouse(QEvent::MouseButtonPress, groupRow->mapPointToSite(QPoint(30, 5)));
    // The drag object exists from the press on, before any movement. This shows that both graphics
    // can start a drag here, so the refusals further down are due to the adding state.
    QVERIFY(selection(f));
    f.mouse(QEvent::MouseButtonRelease, groupRow->mapPointToSite(QPoint(30, 5)));
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(cell));
    QVERIFY(selection(f));
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(cell));
    QVERIFY(!f.grid.dragDropObject());

    // A press leaves a new row being added (it submits or cancels it), so the
    // state is set between the press and the site's question, where it counts.
    f.mouse(QEvent::MouseButtonPress, groupRow->mapPointToSite(QPoint(30, 5)));
    // The same question is asked with the state set and then cleared. The second answer proves
    // that nothing but this state caused the refusal.
    view->setAddingNewRow(true);
    QVERIFY(!groupRow->checkDragStart(QPoint(30, 5)));
    view->setAddingNewRow(false);
    QVERIFY(groupRow->checkDragStart(QPoint(30, 5)));
    f.mouse(QEvent::MouseButtonRelease, groupRow->mapPointToSite(QPoint(30, 5)));
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(cell));
    view->setAddingNewRow(true);
    QVERIFY(!cell->checkDragStart(QPoint(5, 5)));
    view->setAddingNewRow(false);
    QVERIFY(cell->checkDragStart(QPoint(5, 5)));
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(cell));
}

void tst_GridTableSelectionDrag::viewDroppedDuringTheDrag()
{
    TableFixture f(20, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    pressAndStart(f, TableFixture::centerOf(f.cell(2, 0)));
    // A QPointer becomes null when its object is destroyed, so the check after the view is dropped
    // proves deletion and not merely that the site let go of it.
    QPointer<GridDragDropObject> object = selection(f);
    QVERIFY(object);
    // The view ends the drag as it goes; the release that follows finds none.
    f.grid.setViewType(Grid::UndefinedView);
    QVERIFY(!object);
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::NoDrag));
    f.mouse(QEvent::MouseButtonRelease, QPoint(50, 100));
    QCOMPARE(f.grid.dragDropObject(), nullptr);
}

// Pressing a partly visible row focuses it and scrolls it into view under the pointer. The anchor
// must remain the row that was pressed, not whatever row lies at that point afterwards.
void tst_GridTableSelectionDrag::pressThatScrollsKeepsThePressedRow()
{
    TableFixture f(100, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // A height at which the last row on the screen is cut.
    f.grid.show();
    // Finds the row that crosses the lower edge, or null when the edge falls between rows.
    // QRect::bottom() is the last pixel inside, so with a height of 200 a row from 190 to 209 is
    // cut and one from 180 to 199 is not. Rows without a slot are skipped, and a negative first
    // index is raised to 0.
    const auto cutRow = [&f]() -> GridModelRow * {
        const int height = f.view->rowsGraphic()->height();
        for (int i = std::max(f.firstRowIndex(), 0); i < f.view->rowCount(); ++i) {
            GridTableVirtualRow *slot = f.slotOf(i);
            if (slot && slot->rect().top() < height && slot->rect().bottom() >= height)
                return f.controller()->row(i);
        }
        return nullptr;
    };
    // Grows the window pixel by pixel over two row heights until a row is cut, so the test relies
    // on no particular row height. Events are processed after each resize so that cutRow() sees
    // the new layout.
    for (int height = 300; height < 300 + 2 * f.view->dataRowHeight() && !cutRow(); ++height) {
        f.grid.resize(400, height);
        QApplication::processEvents();
    }
    GridModelRow *last = cutRow();
    QVERIFY(last);
    QVERIFY(!f.engine()->isRowFullyVisible(last));
    // Read before the press, because the scrolling it causes can give the slots other rows.
    const int pressed = last->index();
    GridTableCellGraphic *cell = f.cell(pressed, 1);
    QVERIFY(cell);
    // Two pixels below the top of the cell, since its lower part is outside the visible area.
    const QPoint point = cell->mapPointToSite(QPoint(5, 2));
    f.mouse(QEvent::MouseButtonPress, point);
    // The focus scrolled the row into view, which may bind its slot anew.
    QVERIFY(f.firstRowIndex() > 0);
    GridTableSelectionObject *object = selection(f);
    QVERIFY(object);
    QCOMPARE(object->anchorRow()->index(), pressed);
    QCOMPARE(object->anchorColumn(), 1);
    f.mouse(QEvent::MouseButtonRelease, point);
}

QTEST_MAIN(tst_GridTableSelectionDrag)
#include "tst_gridtableselectiondrag.moc"
