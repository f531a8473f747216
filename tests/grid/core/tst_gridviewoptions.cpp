/*
 * Checks the view's options: first their starting values, then that a setter reaches the part of
 * the view it governs, be it the root graphic, the header, the controller or the relayout path.
 * The options are reached through the view, which has them ready as soon as it is created. Effects
 * are read from the view's log, from the graphics' own getters, from the controller's signal count
 * or from rendered pixels. Several tests also pin down what a setter must leave undone, such as
 * resorting at once.
 */
#include "recordingview.h"
#include "gridsortentry.h"

#include "countingtablemodel.h"
#include "gridmodelcontroller.h"
#include "imagetools.h"
#include "testsupport.h"

#include <QSignalSpy>

using namespace Tavlon;
using namespace TavlonTest;

class tst_GridViewOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void scrollBars_data();
    void scrollBars();
    void groupPanelVisibilityReachesTheHeader();
    void sortingOffEmptiesTheSortListWithoutResorting();
    void groupingOffEmptiesTheGroupList();
    void scrollRowModeRelayoutsOnlyOnChange();
    void borderSettersApplyToTheRoot();
    void opaqueBackgroundFillsTheRoot();
};

void tst_GridViewOptions::defaults()
{
    Grid grid;
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    // Set before the view is created, so the options can take it over from the grid. The font
    // check below would fail for options that used the application font.
    grid.setFont(font);
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    GridViewOptions *options = view->options();
    QCOMPARE(options->view(), view);
    // Modes are stored as plain ints, hence the casts: QCOMPARE wants both sides to have the same
    // type.
    QCOMPARE(options->scrollBars(), int(GridViewOptions::ScrollBarsAsNeeded));
    QCOMPARE(view->viewGraphic()->horizontalScrollBarPolicy(), int(GridScrollableGraphicPrimitive::AsNeeded));
    QCOMPARE(view->viewGraphic()->verticalScrollBarPolicy(), int(GridScrollableGraphicPrimitive::AsNeeded));
    QVERIFY(options->isGroupPanelVisible());
    QCOMPARE(options->scrollRowMode(), int(GridViewOptions::ScrollByRows));
    QVERIFY(options->isDragScrollEnabled());
    QCOMPARE(options->font(), grid.font());
    QCOMPARE(options->font().pointSize(), 13);
    QCOMPARE(options->pen().color(), QColor(Qt::black));
    QVERIFY(options->isSortingEnabled());
    QVERIFY(options->isGroupingEnabled());
    QVERIFY(options->isModelDecoration());
    QVERIFY(options->isRubberBandEnabled());
    QCOMPARE(options->borderWidth(), 1);
    QCOMPARE(options->borderColor(), QColor(Qt::black));
    QVERIFY(!options->groupPanelBackground().texture().isNull());
    QCOMPARE(options->groupPanelTextColor(), QColor(Qt::lightGray));
    QCOMPARE(options->groupPanelText(), QStringLiteral("Drag a column header here to group by that column"));
    // The colour comes from the grid's palette, but with the transparent background checked next
    // it is not painted.
    QCOMPARE(options->backgroundColor(), grid.palette().brush(grid.backgroundRole()).color());
    QVERIFY(options->isTransparentBackground());
}

void tst_GridViewOptions::scrollBars_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // Int copies of the policies, because the test columns are ints. Each row gives the mode, then
    // the horizontal and the vertical policy.
    const int never = GridScrollableGraphicPrimitive::Never;
    const int always = GridScrollableGraphicPrimitive::Always;
    const int asNeeded = GridScrollableGraphicPrimitive::AsNeeded;
    QTest::newRow("0 none") << int(GridViewOptions::NoScrollBars) << never << never;
    QTest::newRow("1 both always") << int(GridViewOptions::BothScrollBars) << always << always;
    QTest::newRow("2 vertical only") << int(GridViewOptions::VerticalScrollBarOnly) << never << always;
    QTest::newRow("3 horizontal only") << int(GridViewOptions::HorizontalScrollBarOnly) << always << never;
    QTest::newRow("4 both as needed") << int(GridViewOptions::ScrollBarsAsNeeded) << asNeeded << asNeeded;
    // 7 lies outside the modes 0 to 4. The getter still returns it, while both policies keep the
    // values of the mode set before: horizontal always, vertical never.
    QTest::newRow("7 stored, nothing changes") << 7 << always << never;
}

void tst_GridViewOptions::scrollBars()
{
    QFETCH(int, mode);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    view->options()->setScrollBars(GridViewOptions::HorizontalScrollBarOnly); // a known start for the out-of-range row
    view->options()->setScrollBars(mode);
    QCOMPARE(view->options()->scrollBars(), mode);
    QCOMPARE(view->viewGraphic()->horizontalScrollBarPolicy(), horizontal);
    QCOMPARE(view->viewGraphic()->verticalScrollBarPolicy(), vertical);
}

void tst_GridViewOptions::groupPanelVisibilityReachesTheHeader()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // Drops the entries from creation and setView, so the comparison sees only what the option
    // causes.
    view->log.clear();
    view->options()->setGroupPanelVisible(false);
    QVERIFY(!view->options()->isGroupPanelVisible());
    QCOMPARE(view->log, QStringList({"setGroupPanelVisible(false)"}));
    // The cast is unchecked and relies on RecordingView building its header as a RecordingHeader.
    QVERIFY(!static_cast<RecordingHeader *>(view->headerGraphic())->groupPanel);
}

void tst_GridViewOptions::sortingOffEmptiesTheSortListWithoutResorting()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // Rows 0 to 3 hold 10, 9, 8, 7, so the ascending order is the exact reverse of the model order
    // and easy to tell from an unsorted one.
    CountingTableModel model(4, 1, [](int row, int, int role) -> QVariant {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(10 - row) : QVariant();
    });
    view->setModel(&model, QModelIndex(), true);
    view->setColumnSortOrder(view->column(0), GridSortEntry::Ascending); // ascending: rows 3, 2, 1, 0
    QCOMPARE(view->controller()->sortedRow(0), 3);
    // Attached after the sort above, so a count of 0 later means that switching the option off
    // announced nothing.
    QSignalSpy changed(view->controller(), &GridModelController::changed);

    view->options()->setSortingEnabled(false);
    QVERIFY(!view->options()->isSortingEnabled());
    // The list is emptied at once, so the column reports NoSort although the rows still stand in
    // the old order.
    QCOMPARE(view->controller()->sortEntryCount(), 0);
    QCOMPARE(view->columnSortOrder(view->column(0)), int(GridSortEntry::NoSort));
    QCOMPARE(view->controller()->sortedRow(0), 3); // the order stays until the next rebuild
    QCOMPARE(changed.count(), 0);
    // An explicit reset rebuilds with the empty list, which brings model row 0 back to the first
    // place.
    view->controller()->reset();
    QCOMPARE(view->controller()->sortedRow(0), 0);
}

void tst_GridViewOptions::groupingOffEmptiesTheGroupList()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    CountingTableModel model(4, 2);
    view->setModel(&model, QModelIndex(), true);
    view->setColumnGroupIndex(view->column(1), 0, false, false);
    QCOMPARE(view->controller()->groupColumnCount(), 1);
    QSignalSpy changed(view->controller(), &GridModelController::changed);
    view->options()->setGroupingEnabled(false);
    QCOMPARE(view->controller()->groupColumnCount(), 0);
    // As with sorting, the list changes without a rebuild being announced, so whoever needs the
    // rows laid out again has to reset the controller.
    QCOMPARE(changed.count(), 0);
}

void tst_GridViewOptions::scrollRowModeRelayoutsOnlyOnChange()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    view->log.clear();
    // Rows is already the default mode, so setting it again must cause no work.
    view->options()->setScrollRowMode(GridViewOptions::ScrollByRows);
    QCOMPARE(view->log, QStringList());
    view->options()->setScrollRowMode(GridViewOptions::ScrollByPixels);
    // The change goes through controllerChanged, and no separate relayout entry appears beside it.
    QCOMPARE(view->log, QStringList({"controllerChanged"}));
    QCOMPARE(view->options()->scrollRowMode(), int(GridViewOptions::ScrollByPixels));
}

void tst_GridViewOptions::borderSettersApplyToTheRoot()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // One width serves all four sides, which the getters below confirm one by one.
    view->options()->setBorderWidth(3);
    view->options()->setBorderColor(Qt::red);
    GridViewGraphic *root = view->viewGraphic();
    QCOMPARE(root->borderLeft(), 3);
    QCOMPARE(root->borderRight(), 3);
    QCOMPARE(root->borderTop(), 3);
    QCOMPARE(root->borderBottom(), 3);
    QCOMPARE(root->color(), QColor(Qt::red));
    grid.resize(60, 40);
    const QImage image = renderWidget(&grid);
    // With a width of 3 the left border covers x 0 to 2, so these two points are its first and
    // last columns. Halfway down the 40 pixels, neither the top nor the bottom border can supply
    // the red.
    QCOMPARE(colorAt(image, QPoint(0, 20)), QColor(Qt::red));
    QCOMPARE(colorAt(image, QPoint(2, 20)), QColor(Qt::red));
}

void tst_GridViewOptions::opaqueBackgroundFillsTheRoot()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    grid.resize(80, 60);
    const QColor fill(10, 200, 30);
    view->options()->setBackgroundColor(fill);
    // Setting the colour alone changes nothing on screen while the background is transparent. The
    // area starts 5 pixels in, clear of the border.
    QVERIFY(!regionContainsColor(renderWidget(&grid), QRect(5, 5, 70, 50), fill));
    view->options()->setTransparentBackground(false);
    // The middle of the 80 by 60 grid shows the fill once the background is opaque, without the
    // colour being set again.
    QCOMPARE(colorAt(renderWidget(&grid), QPoint(40, 30)), fill);
}

TVL_TEST_MAIN(tst_GridViewOptions)
#include "tst_gridviewoptions.moc"
