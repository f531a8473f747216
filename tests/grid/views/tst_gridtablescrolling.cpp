/*
 * Scrolls table grids by their bars, by moving the focus and by changing rows from code, then
 * checks where the rows and columns ended up and which pixels reached the screen. The layout tests
 * mostly use a fixture with 20-pixel rows and a known area height, so the expected scroll values
 * can be worked out by hand. Scrolling by rows leaves the layout to a single-shot timer, which a
 * test has to flush or wait for before it reads rows or pictures; immediate and pixel scrolling
 * lay out at once. The picture tests compare what is on the screen with a fresh paint of the same
 * state, and some also record the painted region, to show that a scroll moves old pixels and
 * paints just what is new.
 */
#include "grideditorrepository.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtableview_p.h"
#include "placedgrid.h"
#include "tablefixture.h"
#include "testsupport.h"

#include <QPainter>
#include <QScreen>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Paints its widget magenta before the widget's own paint (which paints nothing).
class MagentaPainter : public QObject
{
public:
    explicit MagentaPainter(QWidget *widget)
    {
        // The filter has to be in place before the update, so that the repaint asked for here
        // already goes through it.
        widget->installEventFilter(this);
        widget->update();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // The painter ends with this block, before the widget's own paint event is let
            // through, so two painters are never active on the widget at once.
            QPainter painter(static_cast<QWidget *>(watched));
            painter.fillRect(static_cast<QPaintEvent *>(event)->rect(), QColor(255, 0, 255));
        }
        // False passes the event on. True would swallow it, along with everything else sent to the
        // widget.
        return false;
    }
};

// A view whose data rows are 20 pixels high (a 19-pixel header row and the
// grid line) and whose rows area, with room kept for the horizontal bar,
// is the height asked for.
struct ScrollFixture : TableFixture
{
    explicit ScrollFixture(int rows, int areaHeight = 200, int columns = 3)
        : TableFixture(rows, columns, QSize(400, 400))
    {
        // A font sized in pixels, and small, keeps the text from deciding the row height: the
        // minimum of 19 set below does.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(8);
        options()->setFont(font);
        options()->setMinimumHeaderHeight(19);
        // Shown, so that a resize reaches the view at once.
        grid.show();
        // Comes last because the font and the minimum height change the header's height, which is
        // part of the sum. The bar's height is counted even while the bar is hidden.
        grid.resize(400, 2 + root()->horizontalScrollBar()->height() + header()->height() + areaHeight);
    }
    GridGraphicPrimitiveScrollBar *vertical() const { return root()->verticalScrollBar(); }
    GridGraphicPrimitiveScrollBar *horizontal() const { return root()->horizontalScrollBar(); }
};

} // namespace

class tst_GridTableScrolling : public QObject
{
    Q_OBJECT

private slots:
    void rowModeRange();
    void rowModeDefersTheRelayout();
    void immediateScrollLaysOutAtOnce();
    void pixelModeScrollsByPixels();
    void focusingARowBelowMakesItTheLastVisible();
    void focusingARowAboveMakesItTheFirst();
    void firstLayoutFocusesTheFirstCell();
    void exactFitShowsNoHorizontalBar();
    void horizontalScrollMovesHeaderAndCellsButNotFixedColumns();
    void focusingACutColumnScrollsItIntoView();
    void tallAreaGrowsThePool();
    // Qt Test runs the slot ending in _data first, to fill the table for the slot of the same
    // name, so the two names of a pair must be changed together.
    void scrolledPixelsMatchAFreshPaint_data();
    void scrolledPixelsMatchAFreshPaint();
    void scrolledPixelsMatchAFreshPaintWherePlaced_data() { addPlacedScrollRows(); }
    void scrolledPixelsMatchAFreshPaintWherePlaced() { checkScrolledPixels(); }
    void scrollPaintsOnlyTheUncoveredStripAndTheRowsBoundAnew_data();
    void scrollPaintsOnlyTheUncoveredStripAndTheRowsBoundAnew();
    void horizontallyScrolledPixelsMatchAFreshPaint_data() { addPlacedHorizontalScrollRows(); }
    void horizontallyScrolledPixelsMatchAFreshPaint() { checkHorizontallyScrolledPixels(); }
    void horizontalScrollPaintsOnlyTheUncoveredColumns_data();
    void horizontalScrollPaintsOnlyTheUncoveredColumns();
    void siteIsOpaqueWherePlaced_data();
    void siteIsOpaqueWherePlaced();
    void primitivesPaintEveryPixel_data();
    void primitivesPaintEveryPixel();
    void groupChangesMadeByCodeReachTheScreen_data();
    void groupChangesMadeByCodeReachTheScreen();
    void promptFollowsTheVisiblePartWhenTheBarGoes();
};

void tst_GridTableScrolling::rowModeRange()
{
    ScrollFixture f(100);
    QCOMPARE(f.view->dataRowHeight(), 20);
    // This rectangle leaves room for the horizontal bar even though the bar is hidden, hence
    // exactly 200.
    QCOMPARE(GridTableViewPrivate::get(f.view)->rowsAreaRect(f.root()->availableSize()).height(), 200);
    QVERIFY(f.vertical()->isVisible());
    QVERIFY(!f.horizontal()->isVisible());
    // 100 rows of 20 pixels make 2000, less the 200 of the area. The range does not count the
    // extra height gained while the horizontal bar is hidden.
    QCOMPARE(f.vertical()->maximum(), 1800);
    QCOMPARE(f.vertical()->singleStep(), 20);
    QCOMPARE(f.horizontal()->singleStep(), 24);
    // Without the horizontal bar the rows area is taller than 200 by the bar's extent.
    QCOMPARE(f.view->rowsGraphic()->height(), 200 + f.horizontal()->height());
}

void tst_GridTableScrolling::rowModeDefersTheRelayout()
{
    ScrollFixture f(100);
    QCOMPARE(f.firstRowIndex(), 0);
    f.vertical()->setValue(400);
    // The scroll position follows the bar at once; the rows do not until the timer has run.
    QCOMPARE(f.root()->scrollY(), 400);
    QTimer *timer = f.root()->relayoutTimer();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 25);
    // Until the timer runs the rows stay where they were.
    QCOMPARE(f.firstRowIndex(), 0);
    // A second move while the timer is pending. The flush then lays out for the latest value, 420
    // / 20 = row 21, and not for row 20 of the first move.
    f.vertical()->setValue(420);
    QVERIFY(timer->isActive());
    f.flushScroll();
    QCOMPARE(f.firstRowIndex(), 21);
    QCOMPARE(f.slotOf(21)->rect().top(), 0);
}

void tst_GridTableScrolling::immediateScrollLaysOutAtOnce()
{
    ScrollFixture f(100);
    // With this option the same move to 400 leaves the timer idle, and row 20 can be read without
    // a flush.
    f.options()->setImmediateScroll(true);
    f.vertical()->setValue(400);
    QVERIFY(!f.root()->relayoutTimer()->isActive());
    QCOMPARE(f.firstRowIndex(), 20);
}

void tst_GridTableScrolling::pixelModeScrollsByPixels()
{
    ScrollFixture f(100);
    f.options()->setScrollRowMode(GridViewOptions::ScrollByPixels);
    // The range has to be computed again for the new mode before the bar is used.
    f.view->requestLayout();
    QCOMPARE(GridTableViewPrivate::get(f.view)->contentHeight(), 2000);
    QCOMPARE(f.controller()->row(37)->top(), 740);
    // Here the range is taken from the real height of the rows graphic, so it ends earlier than
    // the 1800 of row mode by the hidden bar's height.
    QCOMPARE(f.vertical()->maximum(), 2000 - 200 - f.horizontal()->height());
    QCOMPARE(f.vertical()->singleStep(), 24);
    f.vertical()->setValue(400);
    QVERIFY(!f.root()->relayoutTimer()->isActive());
    QCOMPARE(f.firstRowIndex(), 20);
    QCOMPARE(f.slotOf(20)->rect().top(), 0);
    // Row 20 covers pixels 400 to 419, so at 410 it is still the first row, with its upper half
    // cut off: its top lies at -10 and row 21 follows at 10.
    f.vertical()->setValue(410);
    QCOMPARE(f.firstRowIndex(), 20);
    QCOMPARE(f.slotOf(20)->rect().top(), -10);
    QCOMPARE(f.slotOf(21)->rect().top(), 10);
}

void tst_GridTableScrolling::focusingARowBelowMakesItTheLastVisible()
{
    ScrollFixture f(100);
    QVERIFY(f.view->setFocusedCell(30, 0, Qt::NoModifier, GridEditorRepository::NoTrigger));
    // Row 30 ends at 31 * 20 = 620, and 620 - 200 = 420 puts that end at the bottom of the area.
    // Rows 21 to 30 then fill it.
    QCOMPARE(f.vertical()->value(), 420);
    QCOMPARE(f.firstRowIndex(), 21);
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(30)));
    QVERIFY(!f.engine()->isRowFullyVisible(f.controller()->row(31)));

    // The same in pixel mode.
    f.view->setFocusedCell(0, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.options()->setScrollRowMode(GridViewOptions::ScrollByPixels);
    f.view->requestLayout();
    f.view->setFocusedCell(30, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(30)));
    QVERIFY(!f.engine()->isRowFullyVisible(f.controller()->row(31)));
    const QRect rect = f.slotOf(30)->rect();
    // In pixel mode the focused row ends flush with the rows graphic, whatever its height.
    // QRect::bottom() is the last pixel inside, hence the + 1.
    QCOMPARE(rect.bottom() + 1, f.view->rowsGraphic()->height());
}

void tst_GridTableScrolling::focusingARowAboveMakesItTheFirst()
{
    ScrollFixture f(100);
    // Puts row 50 first, well away from the top, so that row 40 has to be scrolled to from below.
    f.vertical()->setValue(1000);
    f.flushScroll();
    // Row 55 is among the ten rows from 50 on, so the focus starts out inside the visible part
    // before it goes to row 40, which lies above it. The bar then ends at 40 * 20 = 800.
    f.view->setFocusedCell(55, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(40, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(f.vertical()->value(), 800);
    QCOMPARE(f.firstRowIndex(), 40);
}

void tst_GridTableScrolling::firstLayoutFocusesTheFirstCell()
{
    ScrollFixture f(10);
    QCOMPARE(f.controller()->focusedRowIndex(), 0);
    QCOMPARE(f.controller()->focusedColumn(), 0);
    // With the first column moved behind, the first shown one takes the focus.
    TableFixture g(10, 3);
    // Clears the focus that the fixture may already have, so the layout below has to choose one
    // again.
    g.controller()->setFocusedRowIndex(-1);
    g.column(2)->setVisualIndex(0);
    GridTableViewPrivate::get(g.view)->updateLayout(true);
    QCOMPARE(g.controller()->focusedRowIndex(), 0);
    // The controller answers with the column's own index, 2, although the column now stands first
    // on the screen.
    QCOMPARE(g.controller()->focusedColumn(), 2);
}

void tst_GridTableScrolling::exactFitShowsNoHorizontalBar()
{
    ScrollFixture f(3, 200, 2);
    // The second column gets what 15 and the first column's 65 leave over. A client width of 398
    // would make it 318, and 15 + 65 + 318 is 398 again.
    const int client = f.root()->clientRect().width();
    const int barWidth = f.vertical()->width();
    // Content exactly as wide as the available width plus the vertical bar.
    f.column(1)->setWidth(client - 15 - 65);
    f.view->requestLayout();
    // The available width already has the vertical bar taken off, so by this measure the content
    // is too wide by exactly one bar. With three rows no vertical bar is needed, so there must be
    // no horizontal one either.
    QCOMPARE(f.root()->contentSize().width(), f.root()->availableSize().width() + barWidth);
    QVERIFY(!f.vertical()->isVisible());
    QVERIFY(!f.horizontal()->isVisible());
    QCOMPARE(f.horizontal()->maximum(), 0);

    // Once rows need the vertical bar, the same content needs the horizontal one.
    ScrollFixture g(100, 200, 2);
    g.column(1)->setWidth(g.root()->clientRect().width() - 15 - 65);
    g.view->requestLayout();
    QVERIFY(g.vertical()->isVisible());
    QVERIFY(g.horizontal()->isVisible());
    // The vertical bar now takes its width from the view, and the content overhangs by just that
    // much.
    QCOMPARE(g.horizontal()->maximum(), barWidth);
}

void tst_GridTableScrolling::horizontalScrollMovesHeaderAndCellsButNotFixedColumns()
{
    // Eight columns of 65 pixels make 520 in a grid 300 wide, which gives the bar more than the 50
    // used below.
    TableFixture f(10, 8, QSize(300, 300));
    f.grid.show();
    f.column(0)->setFixedKind(GridTableColumnBase::FixedLeft);
    f.view->requestLayout();
    // Positions before the scroll. The cell and the section of column 3 must both move by 50, or
    // header and rows would come apart.
    const QPoint fixedCell = f.cell(0, 0)->mapPointToSite(QPoint(0, 0));
    const QPoint cell = f.cell(0, 3)->mapPointToSite(QPoint(0, 0));
    const QPoint section = f.column(3)->columnGraphic()->mapPointToSite(QPoint(0, 0));
    QVERIFY(f.root()->horizontalScrollBar()->isVisible());
    f.root()->horizontalScrollBar()->setValue(50);
    QCOMPARE(f.cell(0, 3)->mapPointToSite(QPoint(0, 0)), cell - QPoint(50, 0));
    QCOMPARE(f.column(3)->columnGraphic()->mapPointToSite(QPoint(0, 0)), section - QPoint(50, 0));
    QCOMPARE(f.cell(0, 0)->mapPointToSite(QPoint(0, 0)), fixedCell);
    // Scrolled cells are clipped to the band right of the fixed column.
    QCOMPARE(f.slotOf(0)->dataRow()->viewport()->rect().left(), 65);
    QVERIFY(f.slotOf(0)->dataRow()->viewport()->contains(f.cell(0, 3)));
    QVERIFY(!f.slotOf(0)->dataRow()->viewport()->contains(f.cell(0, 0)));
}

void tst_GridTableScrolling::focusingACutColumnScrollsItIntoView()
{
    TableFixture f(10, 8, QSize(300, 300));
    f.view->setFocusedCell(0, 6, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(GridTableViewPrivate::get(f.view)->ensureColumnVisible(f.column(6)));
    const QRect section = f.column(6)->columnGraphic()->geometry();
    // The section's geometry does not include the scroll offset, so scrollX is taken off to get
    // its place in the view. Its right edge meets the view's edge exactly: the scroll goes no
    // further than it has to.
    QCOMPARE(section.right() - f.root()->scrollX() + 1, f.root()->viewRect().width());
    f.view->setFocusedCell(0, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(GridTableViewPrivate::get(f.view)->ensureColumnVisible(f.column(1)));
    // Going back, the column stops 15 pixels from the left edge of the view and not at 0.
    QCOMPARE(f.root()->scrollX(), f.column(1)->columnGraphic()->geometry().left() - 15);
}

void tst_GridTableScrolling::tallAreaGrowsThePool()
{
    ScrollFixture f(200, 1500);
    // 1500 / 20 makes 75 whole rows. The height of the hidden bar adds more, rounded up to count a
    // partly visible row: a bar of 16 pixels gives (16 + 19) / 20 = 1, so 76 rows in the check
    // below.
    QVERIFY(f.engine()->poolSize() > 75);
    // Every row that fits is on the screen.
    QCOMPARE(f.engine()->itemCount(), 1500 / 20 + (f.horizontal()->height() + 19) / 20);
    for (int i = 0; i < f.engine()->itemCount(); ++i)
        QVERIFY(f.engine()->itemRow(i)->dataRow()->isVisible());
    // And the last rows can be reached.
    f.vertical()->setValue(f.vertical()->maximum());
    // The scroll is by rows, so row 199 gets its slot only after the deferred layout has run.
    f.flushScroll();
    QVERIFY(f.slotOf(199));
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(199)));
    // Cells of columns shown later reach the new slots too.
    f.column(1)->setVisible(false);
    f.column(1)->setVisible(true);
    // Goes through the whole pool and not just the rows on the screen, as a slot that is bound
    // later needs its cell as well.
    for (int i = 0; i < f.engine()->poolSize(); ++i)
        QVERIFY(f.engine()->poolRow(i)->cellGraphic(1));
}

void tst_GridTableScrolling::scrolledPixelsMatchAFreshPaint_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<bool>("child");
    // Held as int because the test table is strict about types: a value must have exactly the type
    // its column was declared with.
    const int byRows = GridViewOptions::ScrollByRows;
    const int byPixels = GridViewOptions::ScrollByPixels;
    QTest::newRow("one row down") << byRows << QList<int> {20} << false;
    QTest::newRow("rows down and up") << byRows << QList<int> {20, 40, 100, 80, 60} << false;
    // The jump from 20 to 600 passes far more than the 200-pixel area, so no old row stays in
    // view; the step to 580 then goes back by a single row.
    QTest::newRow("more than a page") << byRows << QList<int> {20, 600, 580} << false;
    // Goes both ways in steps that are no whole rows, and past the row boundary at 20.
    QTest::newRow("pixels") << byPixels << QList<int> {7, 30, 29, 3} << false;
    QTest::newRow("child grid") << byRows << QList<int> {20, 60, 40, 47} << true;
}

void tst_GridTableScrolling::scrolledPixelsMatchAFreshPaint()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, values);
    QFETCH(bool, child);
    QWidget frame;
    frame.resize(500, 400);
    frame.show();
    // A grid placed in another widget is made in it, as its native window cannot move.
    std::unique_ptr<ScrollFixture> owned;
    Grid *grid = nullptr;
    GridTableView *view = nullptr;
    CountingTableModel model(100, 3);
    if (child) {
        // The frame owns this grid as its child, while the fixture in the other branch owns its
        // own.
        grid = new Grid(&frame);
        grid->setGeometry(20, 30, 400, 300);
        grid->setViewType(Grid::TableView);
        view = grid->view<GridTableView>();
        view->setModel(&model);
        grid->show();
    } else {
        owned = std::make_unique<ScrollFixture>(100);
        grid = &owned->grid;
        view = owned->view;
    }
    view->options()->setScrollRowMode(mode);
    view->requestLayout();
    // Row 3 is in view at the start, so its focus marking is among the pixels that get moved.
    view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QWidget *window = grid->window();
    QApplication::processEvents();
    for (int value : values) {
        view->tableViewGraphic()->verticalScrollBar()->setValue(value);
        QTimer *timer = view->tableViewGraphic()->relayoutTimer();
        if (timer->isActive()) {
            // Does the work of the timer right away. The slot is called by name, so a rename would
            // show up at run time and not when compiling.
            timer->stop();
            QMetaObject::invokeMethod(view->tableViewGraphic(), "updateYScrollByTimeout");
        }
        // Lets the pending paint events reach the screen before it is grabbed.
        QApplication::processEvents();
        const QRect area(view->rowsGraphic()->mapPointToSite(QPoint(0, 0)),
            QSize(view->tableViewGraphic()->viewRect().width(), view->rowsGraphic()->height()));
        // The screen picture covers the whole window, the fresh one just the grid. For the child
        // the offset is its position, (20, 30); for a top-level grid it is (0, 0).
        const QPoint offset = grid->mapTo(window, QPoint(0, 0));
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32)
                                 .copy(area.translated(offset));
        const QImage fresh = grid->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
        QCOMPARE(shown, fresh);
    }
    // The model is declared after the frame and so is destroyed before it. The child grid has to
    // give up its table view while the model still exists.
    if (child)
        grid->setViewType(Grid::UndefinedView);
}

void tst_GridTableScrolling::scrollPaintsOnlyTheUncoveredStripAndTheRowsBoundAnew_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("dy");
    const int byRows = GridViewOptions::ScrollByRows;
    const int byPixels = GridViewOptions::ScrollByPixels;
    // The last value is the movement of the content, the opposite of the scroll value: scrolling
    // down by 20 moves the rows up, -20.
    QTest::newRow("top level, one row") << int(PlacedGrid::TopLevel) << byRows << 20 << -20;
    QTest::newRow("child, one row") << int(PlacedGrid::ChildAtOffset) << byRows << 20 << -20;
    QTest::newRow("scroll area, one row") << int(PlacedGrid::InScrollArea) << byRows << 20 << -20;
    QTest::newRow("child, 7 pixels") << int(PlacedGrid::ChildAtOffset) << byPixels << 7 << -7;
    QTest::newRow("scroll area, 7 pixels") << int(PlacedGrid::InScrollArea) << byPixels << 7 << -7;
}

void tst_GridTableScrolling::scrollPaintsOnlyTheUncoveredStripAndTheRowsBoundAnew()
{
    QFETCH(int, placement);
    QFETCH(int, mode);
    QFETCH(int, value);
    QFETCH(int, dy);
    PlacedGrid g(placement);
    g.view->options()->setScrollRowMode(mode);
    g.view->requestLayout();
    // Paints left over from the setup have to be done before the recorder starts, or they would be
    // counted as part of the scroll.
    QApplication::processEvents();
    const QRect viewport = g.root()->viewRect().translated(g.root()->mapPointToSite(QPoint(0, 0)));
    const QRect rows
        = QRect(g.view->rowsGraphic()->mapPointToSite(QPoint(0, 0)), g.view->rowsGraphic()->geometry().size())
        & viewport;

    PaintRecorder recorder(g.grid);
    g.scrollTo(value);
    // The strip uncovered at the bottom. With dy = -20 it starts 20 pixels above the end of the
    // rows and is 20 high.
    QRegion expected(QRect(rows.left(), rows.bottom() + 1 + dy, rows.width(), -dy));
    int rebound = 0;
    for (int i = 0; i < g.view->engine()->itemCount(); ++i) {
        const GridTableVirtualRow *slot = g.view->engine()->itemRow(i);
        // A slot that kept its row was moved along with its pixels and needs no paint. One that
        // got another row is expected to be painted in full, even where it overlaps the strip; the
        // region counts shared pixels once.
        if (!slot->isRebound())
            continue;
        ++rebound;
        expected += QRect(g.view->rowsGraphic()->mapPointToSite(QPoint(0, slot->rect().top())),
                        QSize(rows.width(), slot->rect().height()))
            & rows;
    }
    // With no slot bound anew, the expected region would be the strip alone and half of the test
    // would prove nothing.
    QVERIFY(rebound > 0);
    QCOMPARE(recorder.painted, expected);
    QCOMPARE(g.shown(), g.fresh());
}

void tst_GridTableScrolling::horizontalScrollPaintsOnlyTheUncoveredColumns_data()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("fixedKind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("dx");
    const int column = 65; // the default column width
    QTest::newRow("top level, one column right") << int(PlacedGrid::TopLevel) << int(GridTableColumnBase::NotFixed)
                                                 << column << -column;
    QTest::newRow("child, one column right") << int(PlacedGrid::ChildAtOffset) << int(GridTableColumnBase::NotFixed)
                                             << column << -column;
    QTest::newRow("scroll area, one column right")
        << int(PlacedGrid::InScrollArea) << int(GridTableColumnBase::NotFixed) << column << -column;
    QTest::newRow("child, left-fixed, one column right")
        << int(PlacedGrid::ChildAtOffset) << int(GridTableColumnBase::FixedLeft) << column << -column;
    QTest::newRow("scroll area, right-fixed, one column right")
        << int(PlacedGrid::InScrollArea) << int(GridTableColumnBase::FixedRight) << column << -column;
}

// Only the strip of the columns that come into view is painted: the rest of
// the band between the fixed columns is moved, and nothing outside it (the
// fixed columns, the row indicators, the group panel) changes at all.
void tst_GridTableScrolling::horizontalScrollPaintsOnlyTheUncoveredColumns()
{
    QFETCH(int, placement);
    QFETCH(int, fixedKind);
    QFETCH(int, value);
    QFETCH(int, dx);
    PlacedGrid g(placement, 12);
    setUpHorizontalScrolling(g, fixedKind, false);
    // Starts one column in, so that a step back is possible too.
    g.scrollXTo(value);
    // The header's viewport gives the band between the fixed columns. It is shifted by the
    // header's borders to reach site coordinates, then cut to what is in view.
    GridTableHeaderGraphic *header = g.view->tableHeaderGraphic();
    const QRect viewport = g.root()->viewRect().translated(g.root()->mapPointToSite(QPoint(0, 0)));
    QRect band = header->viewport()->rect().translated(
                     header->mapPointToSite(QPoint(header->borderLeft(), header->borderTop())))
        & viewport;
    band.setTop(header->mapPointToSite(QPoint(0, header->borderTop() + header->columnAreaTop())).y());
    // The grid line a right-fixed cell draws at its left, under the scrolled
    // cells, is painted again at every step.
    QRect moved = band;
    if (fixedKind == GridTableColumnBase::FixedRight)
        moved.setRight(band.right() - g.view->options()->verticalLineWidth());
    // Leaves room for the uncovered strip and for pixels that are really moved; in a band narrower
    // than that a full repaint could pass as well.
    QVERIFY(moved.width() > 2 * std::abs(dx));

    // One column on and then one back. With dx = -65 the bar goes from 65 to 130 and returns to
    // 65, and the strip appears first at the right end and then at the left.
    for (int step : {dx, -dx}) {
        const QImage before = g.shownGrid();
        // Made anew for each step, so the paint of the first does not count in the second.
        PaintRecorder recorder(g.grid);
        g.scrollXTo(g.root()->horizontalScrollBar()->value() - step);
        QRegion expected(step < 0 ? QRect(moved.right() + 1 + step, moved.top(), -step, moved.height())
                                  : QRect(moved.left(), moved.top(), step, moved.height()));
        // Adds the line beside a right-fixed column. In the other cases band and moved are equal
        // and this adds nothing.
        expected += QRegion(band) - moved;
        QCOMPARE(recorder.painted, expected);
        const QImage shown = g.shownGrid();
        // Without this check a scroll that did nothing would pass the comparison with a fresh
        // paint.
        QVERIFY2(shown != before, "the scroll left the picture as it was");
        QVERIFY2(shown == g.freshGrid(), "the moved columns differ from a fresh paint");
    }
}

void tst_GridTableScrolling::siteIsOpaqueWherePlaced_data()
{
    QTest::addColumn<int>("placement");
    QTest::newRow("child") << int(PlacedGrid::ChildAtOffset);
    QTest::newRow("scroll area") << int(PlacedGrid::InScrollArea);
}

void tst_GridTableScrolling::siteIsOpaqueWherePlaced()
{
    QFETCH(int, placement);
    PlacedGrid g(placement);
    // A parent painted in a colour no part of the grid uses must not show through
    // anywhere, not even with a view that leaves its background unpainted.
    MagentaPainter painter(g.grid->parentWidget());
    g.view->options()->setTransparentBackground(true);
    g.view->requestLayout();
    QApplication::processEvents();
    QWidget *top = g.grid->window();
    // Read from the screen and not by grabbing the grid, because what the parent painted
    // underneath appears only in the finished window.
    const QImage shown = top->screen()
                             ->grabWindow(top->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32)
                             .copy(QRect(g.grid->mapTo(top, QPoint(0, 0)), g.grid->size()));
    QCOMPARE(shown.size(), g.grid->size());
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(shown.pixel(x, y) != magenta, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }
}

void tst_GridTableScrolling::primitivesPaintEveryPixel_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("fixedKind");
    QTest::addColumn<int>("newRowPlace");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<int>("scrollX");
    const int none = GridTableColumnBase::NotFixed;
    const int noNewRow = GridTableViewOptions::NoNewRow;
    // Few rows and narrow columns leave the area below the last row and the
    // header's part right of the last section to the view.
    QTest::newRow("few rows, narrow columns") << 3 << 2 << none << noNewRow << false << 0;
    QTest::newRow("rows and columns beyond the view") << 100 << 12 << none << noNewRow << false << 0;
    // Far beyond the range on purpose: the bar limits the value to its maximum.
    QTest::newRow("scrolled to the end") << 100 << 12 << none << noNewRow << false << 10000;
    // At 30 the scroll cuts a 65-pixel column part way, so a partly hidden cell lies next to the
    // fixed one.
    QTest::newRow("left-fixed column, scrolled")
        << 100 << 12 << int(GridTableColumnBase::FixedLeft) << noNewRow << false << 30;
    QTest::newRow("right-fixed column, scrolled")
        << 100 << 12 << int(GridTableColumnBase::FixedRight) << noNewRow << false << 30;
    QTest::newRow("new row on top, footer") << 3 << 2 << none << int(GridTableViewOptions::NewRowOnTop) << true << 0;
    QTest::newRow("new row at the bottom, footer, fixed")
        << 100 << 12 << int(GridTableColumnBase::FixedLeft) << int(GridTableViewOptions::NewRowAtBottom) << true << 30;
}

// Nothing shows what was on the screen before: with Qt's background fill
// turned off, a picture drawn over magenta keeps no magenta pixel. (A view
// with a transparent background shows the site's own fill instead, which
// siteIsOpaqueWherePlaced checks.)
void tst_GridTableScrolling::primitivesPaintEveryPixel()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, fixedKind);
    QFETCH(int, newRowPlace);
    QFETCH(bool, footer);
    QFETCH(int, scrollX);
    TableFixture f(rows, columns, QSize(400, 300));
    f.grid.show();
    // A right-fixed column has to be the last one. For the rows without a fixed column this picks
    // column 0 and sets it to NotFixed.
    const int fixed = fixedKind == GridTableColumnBase::FixedRight ? columns - 1 : 0;
    f.column(fixed)->setFixedKind(fixedKind);
    f.options()->setNewRowPlace(newRowPlace);
    f.options()->setFooterVisible(footer);
    f.options()->setTransparentBackground(false);
    f.view->requestLayout();
    // Comes after the layout, which gives the bar the range it needs to accept the value.
    f.root()->horizontalScrollBar()->setValue(scrollX);
    QApplication::processEvents();

    // Keeps Qt from filling the widget before its paint event. The render flags below leave out
    // the window background for the same reason, so any pixel the grid skips stays magenta.
    f.grid.setAttribute(Qt::WA_OpaquePaintEvent);
    QImage image(f.grid.size(), QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    image.fill(magenta);
    f.grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) != magenta, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }
}

TVL_TEST_MAIN(tst_GridTableScrolling)
enum GroupChange { ExpandAll, CollapseAll, CollapseFirstGroup, ExpandFirstGroup };

void tst_GridTableScrolling::groupChangesMadeByCodeReachTheScreen_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("expand all") << int(ExpandAll);
    QTest::newRow("collapse all") << int(CollapseAll);
    QTest::newRow("collapse the first group") << int(CollapseFirstGroup);
    QTest::newRow("expand the first group") << int(ExpandFirstGroup);
}

// An application that expands or collapses groups outside any view update
// sees the new rows on the screen, not the old pixels.
void tst_GridTableScrolling::groupChangesMadeByCodeReachTheScreen()
{
    QFETCH(int, change);
    PlacedGrid g(PlacedGrid::ChildAtOffset);
    g.column(1)->setGroupIndex(0);
    // The collapse cases need open groups to start from; the two expand cases start with the
    // groups as grouping left them.
    if (change == CollapseAll || change == CollapseFirstGroup)
        g.view->expandAll();
    QApplication::processEvents();
    // The picture has to be right before the change, or a mismatch at the end could come from the
    // setup.
    QVERIFY(g.shownGrid() == g.freshGrid());
    const QImage before = g.shownGrid();
    Tavlon::GridModelController *controller = g.view->controller();
    QVERIFY(controller->row(0)->isGroupRow());
    switch (change) {
    case ExpandAll:
        g.view->expandAll();
        break;
    case CollapseAll:
        g.view->collapseAll();
        break;
    case CollapseFirstGroup:
        controller->row(0)->setExpanded(false);
        break;
    case ExpandFirstGroup:
        controller->row(0)->setExpanded(true);
        break;
    }
    // Bringing the focused row into view may scroll, which lays the rows out on the next timer tick.
    QTRY_VERIFY(!g.root()->relayoutTimer()->isActive());
    QApplication::processEvents();
    const QImage after = g.shownGrid();
    // A picture that did not change could still match a fresh paint if the change itself had no
    // effect, so both checks are needed.
    QVERIFY2(after != before, "the change shows nothing");
    QVERIFY(after == g.freshGrid());
}

// The model loses most rows outside any view update: the vertical bar goes,
// and the new-row prompt, centred in the visible part, is painted at its new place.
void tst_GridTableScrolling::promptFollowsTheVisiblePartWhenTheBarGoes()
{
    // Wider than the grid, so that the prompt centres in the visible part.
    PlacedGrid g(PlacedGrid::ChildAtOffset, 12);
    g.view->options()->setNewRowPlace(Tavlon::GridTableViewOptions::NewRowAtBottom);
    QApplication::processEvents();
    // Both bars must be there at first, as the test is about the vertical one going away.
    QVERIFY(g.root()->verticalScrollBar()->isVisible());
    QVERIFY(g.root()->horizontalScrollBar()->isVisible());
    QVERIFY(g.shownGrid() == g.freshGrid());
    // Keeps rows 0 to 2, few enough to fit without a vertical bar.
    QVERIFY(g.model.removeRows(3, g.model.rowCount() - 3));
    // Waits with the event loop running, so a pending layout timer can fire before the pictures
    // are compared.
    QTRY_VERIFY(!g.root()->relayoutTimer()->isActive());
    QApplication::processEvents();
    QVERIFY(!g.root()->verticalScrollBar()->isVisible());
    // A prompt left at its old centre, or old pixels where the bar was, would differ from the
    // fresh paint.
    QVERIFY(g.shownGrid() == g.freshGrid());
}

#include "tst_gridtablescrolling.moc"
