// Sizing a column by the edge of its header section: the dotted line, the
// width within the column's limits, the row span of a section, and the
// cursors left as they were.

#include "tablefixture.h"

#include "gridgraphicsite.h"
#include "gridtablecolumnsizingobject.h"

#include <QCursor>
#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A table view whose sections span band rows, as a banded view's do: the
// span is kept and row sizing is allowed.
class SpanTableView : public GridTableView
{
public:
    // The graphics are made in a second step because virtual calls during the base constructor
    // would not reach the overrides of this class. The constructor is protected so that code
    // outside the class has to come through here.
    static SpanTableView *create(Grid *grid)
    {
        auto *view = new SpanTableView(grid);
        view->createGraphics();
        return view;
    }
    bool isColumnRowResizable(GridColumnBase *) const override { return true; }
    int columnRowSpan(GridColumnBase *) const override { return span; }
    void setColumnRowSpan(GridColumnBase *, int value) override
    {
        // The count tells a span set to its old value from a span that was never set.
        span = value;
        ++spanSets;
    }
    int span = 2;
    int spanSets = 0;

protected:
    explicit SpanTableView(Grid *grid)
        : GridTableView(grid)
    {
    }
};

// The pointer, real and as an event: the sizing reads the global cursor.
void pointer(TableFixture &f, QEvent::Type type, const QPoint &sitePoint)
{
    // The cursor has to be moved before the event is sent; otherwise the sizing would work with
    // the position of the previous step.
    QCursor::setPos(f.grid.mapToGlobal(sitePoint));
    f.mouse(type, sitePoint);
}

GridTableColumnSizingObject *sizing(TableFixture &f)
{
    // Gives null when no drag is running and also when the running drag is of another kind, so a
    // check on it covers both.
    return dynamic_cast<GridTableColumnSizingObject *>(f.grid.dragDropObject());
}

} // namespace

class tst_GridTableColumnSizing : public QObject
{
    Q_OBJECT

private slots:
    void widthStopsAtTheMinimum();
    void pressAndReleaseChangeNothing();
    void leftEdgeSizesTheLeftNeighbour();
    void autoWidthLimitsTheReleasedWidth();
    void oldAndNewLineRepaintedTogether();
    void applicationOverrideCursorSurvives();
    void rowSpanByWholeBandRows_data();
    void rowSpanByWholeBandRows();
    void noRowSpanZoneBelowOneRow_data();
    void noRowSpanZoneBelowOneRow();
};

void tst_GridTableColumnSizing::widthStopsAtTheMinimum()
{
    TableFixture f(6, 3);
    f.grid.show();
    GridTableColumnGraphic *section = f.column(0)->headerGraphic();
    QCOMPARE(section->width(), 65);
    // Two pixels inside the right edge of a 65-pixel section, within the zone that sizes the
    // width.
    const QPoint edge = section->mapPointToSite(QPoint(63, 5));
    pointer(f, QEvent::MouseButtonPress, edge);
    QVERIFY(sizing(f));
    pointer(f, QEvent::MouseMove, edge - QPoint(100, 0));
    // Moving 100 to the left would give -35. The change stops at the minimum of 20, which makes it
    // -45.
    QCOMPARE(sizing(f)->widthChange(), 20 - 65);

    // The line is painted by the grab, and its rectangle is read only afterwards.
    const QImage image = f.grid.grab().toImage();
    const QRect line = sizing(f)->lineRect();
    // The last pixel of a 20-pixel column.
    QCOMPARE(line.left(), section->mapPointToSite(QPoint(19, 0)).x());
    QCOMPARE(line.width(), 1);
    QCOMPARE(line.top(), f.root()->mapPointToSite(QPoint(0, 0)).y());
    // The line runs over the full height of the root graphic, not only through the header.
    QCOMPARE(line.height(), f.root()->height());
    // Dotted: of two pixels one above the other, one is black and one is not.
    const int y = line.top() + 40;
    const bool first = image.pixelColor(line.left(), y) == Qt::black;
    const bool second = image.pixelColor(line.left(), y + 1) == Qt::black;
    QVERIFY(first != second);

    // The release ends the drag, so the drag object must be gone, and only then is the width taken
    // over by the column.
    pointer(f, QEvent::MouseButtonRelease, edge - QPoint(100, 0));
    QVERIFY(!f.grid.dragDropObject());
    QCOMPARE(f.column(0)->width(), 20);
    QCOMPARE(f.column(0)->headerGraphic()->width(), 20);
}

void tst_GridTableColumnSizing::pressAndReleaseChangeNothing()
{
    TableFixture f(6, 3);
    // Counts the layouts of the columns, so an unneeded one shows even when no width has changed.
    QSignalSpy laidOut(f.view, &GridViewBase::columnsUpdated);
    const QPoint edge = f.column(1)->headerGraphic()->mapPointToSite(QPoint(63, 5));
    pointer(f, QEvent::MouseButtonPress, edge);
    QVERIFY(sizing(f));
    pointer(f, QEvent::MouseButtonRelease, edge);
    QCOMPARE(f.column(1)->width(), 65);
    QCOMPARE(laidOut.count(), 0);

    // The same press with a move does lay the columns out.
    pointer(f, QEvent::MouseButtonPress, edge);
    // 65 + 10 gives 75. The single signal also shows that the move and the release together lay
    // the columns out once.
    pointer(f, QEvent::MouseMove, edge + QPoint(10, 0));
    pointer(f, QEvent::MouseButtonRelease, edge + QPoint(10, 0));
    QCOMPARE(f.column(1)->width(), 75);
    QCOMPARE(laidOut.count(), 1);
}

void tst_GridTableColumnSizing::leftEdgeSizesTheLeftNeighbour()
{
    TableFixture f(6, 3);
    GridTableColumnGraphic *section = f.column(2)->headerGraphic();
    // One pixel inside the left edge of column 2 is still the border it shares with column 1, so
    // the drag acts on column 1.
    const QPoint edge = section->mapPointToSite(QPoint(1, 5));
    pointer(f, QEvent::MouseButtonPress, edge);
    QVERIFY(sizing(f));
    QCOMPARE(sizing(f)->column(), f.column(1));
    pointer(f, QEvent::MouseMove, edge + QPoint(30, 0));
    pointer(f, QEvent::MouseButtonRelease, edge + QPoint(30, 0));
    // 65 + 30 gives 95 for the left neighbour; the pressed column only shifts and keeps its width.
    QCOMPARE(f.column(1)->width(), 95);
    QCOMPARE(f.column(2)->width(), 65);
    QCOMPARE(f.column(0)->width(), 65);
}

void tst_GridTableColumnSizing::autoWidthLimitsTheReleasedWidth()
{
    TableFixture f(6, 3);
    f.options()->setColumnAutoWidth(true);
    // The limit depends on the widths auto width hands out, so the layout is brought up to date
    // before it is read.
    f.view->requestLayout();
    const int limit = f.view->columnMaxWidth(f.column(0));
    // The drag below goes 1000 to the right, so the limit must lie under that for the drag to
    // reach it.
    QVERIFY(limit < 1000);
    GridTableColumnGraphic *section = f.column(0)->headerGraphic();
    // Auto width has changed the section from its default 65, so the edge is taken from the actual
    // width.
    const QPoint edge = section->mapPointToSite(QPoint(section->width() - 2, 5));
    const int before = section->width();
    pointer(f, QEvent::MouseButtonPress, edge);
    pointer(f, QEvent::MouseMove, edge + QPoint(1000, 0));
    QCOMPARE(sizing(f)->widthChange(), limit - before);
    pointer(f, QEvent::MouseButtonRelease, edge + QPoint(1000, 0));
    QCOMPARE(f.column(0)->headerGraphic()->width(), limit);
}

void tst_GridTableColumnSizing::oldAndNewLineRepaintedTogether()
{
    TableFixture f(6, 3);
    f.grid.show();
    const QPoint edge = f.column(0)->headerGraphic()->mapPointToSite(QPoint(63, 5));
    pointer(f, QEvent::MouseButtonPress, edge);
    pointer(f, QEvent::MouseMove, edge + QPoint(10, 0));
    // The painted line is the one that has to be erased later, so it is brought on screen before
    // its rectangle is noted.
    f.grid.grab();
    const QRect old = sizing(f)->lineRect();
    QVERIFY(!old.isEmpty());

    f.grid.beginCollectingUpdates();
    pointer(f, QEvent::MouseMove, edge + QPoint(25, 0));
    const QVector<GridGraphicSite::UpdateRequest> requests = f.grid.endCollectingUpdates();
    // Nothing has been painted since the move, so this asks for the line as it should now be, not
    // as last painted.
    const QRect now = sizing(f)->currentLineRect();
    QCOMPARE(now.left(), old.left() + 15);
    bool together = false;
    // One request has to cover both rectangles. With two separate ones the old line and the new
    // line could be repainted at different times.
    for (const GridGraphicSite::UpdateRequest &request : requests)
        together |= request.rect == (old | now);
    QVERIFY(together);

    // A move that changes nothing asks for nothing.
    f.grid.grab();
    f.grid.beginCollectingUpdates();
    // Only y changes, from 0 to 7, and a width drag does not depend on it.
    pointer(f, QEvent::MouseMove, edge + QPoint(25, 7));
    QVERIFY(f.grid.endCollectingUpdates().isEmpty());
    pointer(f, QEvent::MouseButtonRelease, edge + QPoint(25, 7));
}

void tst_GridTableColumnSizing::applicationOverrideCursorSurvives()
{
    TableFixture f(6, 3);
    // Override cursors form a stack. A drag that pushed or popped one of its own in the wrong
    // place would disturb the wait cursor of the application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPoint edge = f.column(0)->headerGraphic()->mapPointToSite(QPoint(63, 5));
    pointer(f, QEvent::MouseButtonPress, edge);
    pointer(f, QEvent::MouseMove, edge + QPoint(10, 0));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    pointer(f, QEvent::MouseButtonRelease, edge + QPoint(10, 0));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // One restore must empty the stack; a cursor left behind by the drag would still be there.
    QVERIFY(!QApplication::overrideCursor());
    // The section's split cursor is what the drag showed.
    QCOMPARE(f.column(0)->headerGraphic()->cursor().shape(), Qt::SplitHCursor);
}

void tst_GridTableColumnSizing::rowSpanByWholeBandRows_data()
{
    QTest::addColumn<int>("rowsMoved"); // in band rows
    QTest::addColumn<int>("pixelsMoved"); // added to that
    QTest::addColumn<int>("span");
    // The section starts with a span of 2. Two band rows down make 4; one row less a pixel is not
    // a whole row and leaves 2; going up past the section stops at 1.
    QTest::newRow("down by two band rows") << 2 << 0 << 4;
    QTest::newRow("down by less than one band row") << 1 << -1 << 2;
    QTest::newRow("up by more than the section") << -2 << -5 << 1;
    QTest::newRow("up by one band row") << -1 << 0 << 1;
}

void tst_GridTableColumnSizing::rowSpanByWholeBandRows()
{
    QFETCH(int, rowsMoved);
    QFETCH(int, pixelsMoved);
    QFETCH(int, span);
    TableFixture f(6, 3);
    auto *view = SpanTableView::create(&f.grid);
    f.grid.setView(view);
    // The fixture's own view pointer has to follow, because its column and root helpers are used
    // on the new view from here on.
    f.view = view;
    view->setModel(f.model.get());
    f.grid.show();
    GridTableColumnGraphic *section = f.column(1)->headerGraphic();
    const int h = section->height();
    // The section covers two band rows, the initial span, so half its height is one row.
    const int bandRow = h / 2;
    QVERIFY(bandRow >= 1);
    // Two pixels above the bottom edge and well away from both sides, so only the row zone can
    // answer.
    const QPoint bottom = section->mapPointToSite(QPoint(20, h - 2));
    pointer(f, QEvent::MouseButtonPress, bottom);
    QVERIFY(sizing(f));
    QCOMPARE(sizing(f)->kind(), int(GridTableColumnGraphic::RowSpanSizing));
    QCOMPARE(sizing(f)->column(), f.column(1));

    const QPoint to = bottom + QPoint(0, rowsMoved * bandRow + pixelsMoved);
    pointer(f, QEvent::MouseMove, to);
    f.grid.grab();
    const QRect line = sizing(f)->lineRect();
    QCOMPARE(line.height(), 1);
    // A span line lies across the full width of the root, one pixel high, where a width line is
    // upright.
    QCOMPARE(line.width(), f.root()->boundedRect().width());
    // The line sits on the band row border that the new span would reach, not under the pointer.
    // For the row one pixel short it therefore stays at two band rows.
    QCOMPARE(line.top(), section->mapPointToSite(QPoint(0, 0)).y() + bandRow * span);
    pointer(f, QEvent::MouseButtonRelease, to);
    QCOMPARE(view->span, span);
    // A span drag must leave the width alone.
    QCOMPARE(f.column(1)->width(), 65);
}

void tst_GridTableColumnSizing::noRowSpanZoneBelowOneRow_data()
{
    QTest::addColumn<int>("span");
    QTest::addColumn<bool>("rowZone");
    QTest::newRow("span 1") << 1 << true;
    QTest::newRow("span 0") << 0 << false;
    QTest::newRow("span -3") << -3 << false;
    // A section shorter than 1000 pixels divided by 1000 gives a band row of 0 in whole numbers,
    // so there is no step to size by.
    QTest::newRow("band rows under a pixel") << 1000 << false;
}

void tst_GridTableColumnSizing::noRowSpanZoneBelowOneRow()
{
    QFETCH(int, span);
    QFETCH(bool, rowZone);
    TableFixture f(6, 3);
    auto *view = SpanTableView::create(&f.grid);
    f.grid.setView(view);
    f.view = view;
    view->setModel(f.model.get());
    view->span = span;
    GridTableColumnGraphic *section = f.column(1)->headerGraphic();
    const int h = section->height();
    GridTableColumnBase *column = nullptr;
    int kind = GridTableColumnGraphic::NoSizing;
    // Inside the bottom zone and the right width zone at once.
    section->sizingHitTest(QPoint(63, h - 2), &column, &kind);
    QCOMPARE(kind, int(rowZone ? GridTableColumnGraphic::RowSpanSizing : GridTableColumnGraphic::WidthSizing));
    QCOMPARE(column, f.column(1));
    // At x = 20 no width zone is near, so without the row zone the answer is no sizing at all.
    section->sizingHitTest(QPoint(20, h - 2), &column, &kind);
    QCOMPARE(kind, int(rowZone ? GridTableColumnGraphic::RowSpanSizing : GridTableColumnGraphic::NoSizing));

    // A press there sizes no span, and a drag from it never divides by the span.
    const QPoint bottom = section->mapPointToSite(QPoint(20, h - 2));
    pointer(f, QEvent::MouseButtonPress, bottom);
    // With span 1 a band row is the full height h, so a drag of 2 * h is large enough to change
    // the span. The other spans must not lead to a single call of the setter.
    pointer(f, QEvent::MouseMove, bottom + QPoint(0, 2 * h));
    pointer(f, QEvent::MouseButtonRelease, bottom + QPoint(0, 2 * h));
    QCOMPARE(view->spanSets, rowZone ? 1 : 0);
}

QTEST_MAIN(tst_GridTableColumnSizing)
#include "tst_gridtablecolumnsizing.moc"
