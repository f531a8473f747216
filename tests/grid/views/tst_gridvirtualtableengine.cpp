/*
 * Tests how a table view's rows are laid out, reused and repainted by the engine that keeps them
 * in a pool of slots. Some tests drive a TableFixture; others build a Grid with a derived view,
 * because they need a protected setter or a repository that records its measurements. A test
 * typically changes an option, the scroll position or the model, lets a layout run, and compares
 * slots, rectangles or the number of data() calls. Those counts depend on order: they are reset
 * right before the step being measured.
 */
#include "tablefixture.h"
#include "grideditorrepository.h"
#include "gridsortentry.h"
#include "testsupport.h"

#include "grideditor.h"
#include "gridstringeditorrepository.h"
#include "gridtableview_p.h"
#include "modelgroup.h"

#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A table view whose tests can mark a new row as being added.
class AddingTableView : public GridTableView
{
public:
    // createGraphics() runs after the constructor has finished, so virtual calls made from it
    // reach the derived class. The protected constructor makes callers outside the class go
    // through here.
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

// Row heights that follow the value: a repository asking 20 + 10 x (row % 3) pixels.
class TallRepository : public GridStringEditorRepository
{
public:
    using GridStringEditorRepository::GridStringEditorRepository;
    int heightHint(int, const QVariant &value) const override
    {
        // Each call is noted, repeats included, so that a test can tell a cached height from one
        // measured again.
        measured.append(value.toString());
        // The number after the first letter decides: "r5" gives 5 % 3 = 2 and so 40 pixels, "r3"
        // gives 20. Text with more than a number there, such as "r5c1", converts to 0 and also
        // asks for 20.
        return 20 + 10 * (value.toString().mid(1).toInt() % 3);
    }
    // Mutable because heightHint() is const and still has to add to the list.
    mutable QStringList measured;
};

class TallTableView : public GridTableView
{
public:
    static TallTableView *create(Grid *grid)
    {
        auto *view = new TallTableView(grid);
        view->createGraphics();
        return view;
    }
    GridEditorRepositoryBase *createEditorRepository(GridTableColumn *column) override
    {
        // Only column 0 holds values like "r5" that the height rule can read, so the other columns
        // keep the base class's repositories.
        if (column->columnIndex() != 0)
            return GridTableView::createEditorRepository(column);
        tall = new TallRepository(this);
        return tall;
    }
    // Null until a repository has been created for column 0. Creating another one would replace
    // the pointer, and the list seen through it would start empty.
    TallRepository *tall = nullptr;

protected:
    explicit TallTableView(Grid *grid)
        : GridTableView(grid)
    {
    }
};

// Row 7 gives "r7" in column 0 and "r7c1" in column 1. The short form in column 0 is what
// TallRepository parses.
QVariant rowNumbers(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return column == 0 ? QStringLiteral("r%1").arg(row) : QStringLiteral("r%1c%2").arg(row).arg(column);
}

// A view of the size asked for with 20-pixel rows and no horizontal bar.
void makeRowsTwentyHigh(TableFixture &f, int areaHeight)
{
    // The font and the minimum header height are set before the header's height is read for the
    // resize, so the sum uses the final value. An area of 200 then holds ten rows and one of 100
    // holds five; the 2 extra pixels are used up outside header and rows.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    f.options()->setFont(font);
    f.options()->setMinimumHeaderHeight(19);
    f.grid.show();
    f.grid.resize(300, 2 + f.header()->height() + areaHeight);
}

} // namespace

class tst_GridVirtualTableEngine : public QObject
{
    Q_OBJECT

private slots:
    void poolHasFiftyRowsAndANewRow();
    void oneRowScrollKeepsThePoolRows();
    void groupFootersAfterNestedGroups_data();
    void groupFootersAfterNestedGroups();
    void lastVisibleRow_data();
    void lastVisibleRow();
    void newRowOpacityPulses();
    void fixedNewRowOpacityStays();
    void autoRowHeightMeasuresEachRowOnce();
    void autoRowHeightCacheFollowsTheModel();
    void typedValueSurvivesScrollAndControllerChange();
    void nestedLayoutPassRunsAfterwards();
    void rowsLaidOutDuringAPressRebindOnRelease();
};

void tst_GridVirtualTableEngine::poolHasFiftyRowsAndANewRow()
{
    TableFixture f(200, 2, QSize(300, 200));
    // Fifty slots serve 200 model rows, since a slot is bound to another row when needed and not
    // made for one row.
    QCOMPARE(f.engine()->poolSize(), 50);
    QVERIFY(f.engine()->newRow()->isNewItemRow());
    QCOMPARE(f.engine()->newRow()->type(), int(GridTableVirtualRow::Free));
    // A short area lays out only the rows that fit, the last one cut by the bottom edge.
    const int fitting = (f.view->rowsGraphic()->height() + f.view->dataRowHeight() - 1) / f.view->dataRowHeight();
    // The count is rounded up to include the cut row: an area of 150 with rows of 20 gives (150 +
    // 19) / 20 = 8, where plain division would give 7.
    QCOMPARE(f.engine()->itemCount(), fitting);
    // The loop covers the whole pool, not just the laid-out items, because a slot that holds no
    // data row must not leave its data row graphic showing.
    for (int i = 0; i < f.engine()->poolSize(); ++i) {
        GridTableVirtualRow *slot = f.engine()->poolRow(i);
        QCOMPARE(slot->dataRow()->isVisible(), slot->type() == GridTableVirtualRow::DataRow);
    }
}

void tst_GridVirtualTableEngine::oneRowScrollKeepsThePoolRows()
{
    TableFixture f(200, 3);
    makeRowsTwentyHigh(f, 200);
    // The first paint has to be over before counting starts, so that reads for the rows already on
    // screen do not mix with those caused by the scroll.
    f.grid.grab();
    const int items = f.engine()->itemCount();
    QCOMPARE(items, 10);
    QList<GridTableVirtualRow *> before;
    for (int i = 0; i < items; ++i)
        before.append(f.slotOf(i));
    GridTableVirtualRow *leaving = before.first();

    f.model->resetCounts();
    // The bar counts pixels, so 20 is one row. The scroll is flushed before the slots are looked
    // at, as immediate scrolling is off by default.
    f.root()->verticalScrollBar()->setValue(20);
    f.flushScroll();
    f.grid.grab();
    QCOMPARE(f.firstRowIndex(), 1);
    // slotOf() takes a row's index in the view, so rows 1 to 9 must be found in the very slots
    // they had before the scroll.
    for (int i = 1; i < items; ++i)
        QCOMPARE(f.slotOf(i), before.at(i));
    // The row scrolled in took the slot of the row scrolled out.
    QCOMPARE(f.slotOf(items), leaving);
    // Values are read for the new row's cells only; looks at every paint.
    QCOMPARE(f.model->dataCalls(Qt::DisplayRole) + f.model->dataCalls(Qt::EditRole), 3);
    // Ten rows of three columns make 30 calls a paint, against 3 value reads for the single row
    // scrolled in.
    QCOMPARE(f.model->dataCalls(Qt::DecorationRole), items * 3);
    QCOMPARE(f.model->dataCalls(Qt::FontRole), items * 3);

    f.model->resetCounts();
    f.grid.grab();
    QCOMPARE(f.model->dataCalls(Qt::DisplayRole) + f.model->dataCalls(Qt::EditRole), 0);
    QCOMPARE(f.model->dataCalls(Qt::DecorationRole), items * 3);
}

void tst_GridVirtualTableEngine::groupFootersAfterNestedGroups_data()
{
    QTest::addColumn<int>("modelRow");
    QTest::addColumn<int>("footers");
    // The number of footers depends on how many nested groups end with the row, from the innermost
    // group alone up to all three levels.
    QTest::newRow("row ending the innermost group only") << 0 << 1;
    QTest::newRow("row ending two groups") << 1 << 2;
    QTest::newRow("row ending three groups") << 3 << 3;
}

void tst_GridVirtualTableEngine::groupFootersAfterNestedGroups()
{
    QFETCH(int, modelRow);
    QFETCH(int, footers);
    // The 3000-pixel height gives the expanded rows and their footers room, so that the search
    // below does not depend on scrolling.
    TableFixture f(8, 4, nestedGroups, QSize(500, 3000));
    for (int i = 0; i < 3; ++i) {
        f.column(i)->setSortOrder(GridSortEntry::Ascending);
        f.column(i)->setGroupIndex(i);
    }
    f.controller()->expandAll();
    f.options()->setGroupFootersVisible(true);
    f.view->requestLayout();

    GridVirtualTableEngine *engine = f.engine();
    int item = 0;
    // Items include footers as well as data rows, so the row is searched for by its model row
    // number and not by position. The bound ends the loop if the row was not laid out, and the
    // check after it reports that.
    while (item < engine->itemCount()
        && !(engine->itemRow(item)->type() == GridTableVirtualRow::DataRow
            && engine->itemRow(item)->modelRowNumber() == modelRow))
        ++item;
    QVERIFY(item < engine->itemCount());
    // The footers follow the row, innermost group first, each bound to the row of its level.
    int expectedLevel = 2;
    for (int i = 1; i <= footers; ++i) {
        GridTableVirtualRow *footer = engine->itemRow(item + i);
        QVERIFY(engine->isItemFooter(item + i));
        QCOMPARE(footer->type(), int(GridTableVirtualRow::GroupFooter));
        QVERIFY(footer->groupFooter()->isVisible());
        // For a row closing three groups the levels run 2, 1, 0. QCOMPARE evaluates its arguments
        // once, so the decrement inside it goes down one level per footer.
        QCOMPARE(footer->modelRow()->group()->level(), expectedLevel--);
        QCOMPARE(engine->itemRect(item + i).height(), f.view->summaryRowHeight());
    }
    // Either the items end here or the next one is something else; without this check a surplus
    // footer would go unnoticed.
    QVERIFY(item + footers + 1 >= engine->itemCount() || !engine->isItemFooter(item + footers + 1));
    // The row is fetched by its view index and not by its item number, because footers take up
    // item numbers but are not rows of the controller.
    const int height = GridTableViewPrivate::get(f.view)->rowHeightWithFooters(f.controller()->row(engine->itemRow(item)->viewIndex()));
    QCOMPARE(height, f.view->dataRowHeight() + footers * f.view->summaryRowHeight());
}

void tst_GridVirtualTableEngine::lastVisibleRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("last");
    QTest::newRow("whole rows") << int(GridViewOptions::ScrollByRows) << 3;
    QTest::newRow("pixels") << int(GridViewOptions::ScrollByPixels) << 4;
}

void tst_GridVirtualTableEngine::lastVisibleRow()
{
    QFETCH(int, mode);
    QFETCH(int, last);
    TableFixture f(30, 2);
    makeRowsTwentyHigh(f, 100);
    f.options()->setScrollRowMode(mode);
    f.view->requestLayout();
    QCOMPARE(f.view->rowsGraphic()->height(), 100);
    // Five rows of 20 fill the 100 pixels exactly and five items are laid out in both modes. Only
    // the row reported as last differs: index 3 when scrolling by rows, 4 by pixels.
    QCOMPARE(f.engine()->lastVisibleRow()->index(), last);
    QCOMPARE(f.engine()->itemCount(), 5);
}

void tst_GridVirtualTableEngine::newRowOpacityPulses()
{
    Grid grid;
    grid.resize(300, 200);
    auto *view = AddingTableView::create(&grid);
    grid.setView(view);
    // The model is declared after the grid and so destroyed before it. That is why the test ends
    // by switching the grid away from this view while the model still exists.
    CountingTableModel model(10, 2);
    view->setModel(&model);
    GridVirtualTableEngine *engine = view->engine();
    view->setAddingNewRow(true);
    GridTableViewPrivate::get(view)->updateLayout(false);
    GridTableVirtualRow *pulse = engine->pulseRow();
    QVERIFY(pulse);
    QCOMPARE(pulse->viewIndex(), 0);
    // The layout has already made the first step down: 1.0 - 0.07 = 0.93.
    QCOMPARE(pulse->opacity(), 0.93);
    QCOMPARE(pulse->dataRow()->opacity(), 0.93);
    QVERIFY(engine->opacityTimer()->isActive());
    QVERIFY(engine->opacityTimer()->isSingleShot());
    QCOMPARE(engine->opacityTimer()->interval(), 70);

    QList<double> values {pulse->opacity()};
    for (int i = 0; i < 30; ++i) {
        // Stepping by hand saves waiting 70 ms a step. The timer is stopped first, so finding it
        // active afterwards proves that the step started it again. The slot is called by name, so
        // renaming it breaks the test at run time and not when compiling.
        engine->opacityTimer()->stop();
        QMetaObject::invokeMethod(engine, "updateNewRowOpacity");
        QVERIFY(engine->opacityTimer()->isActive());
        values.append(pulse->opacity());
    }
    // Down by 0.07 to about the option's 0.3, up again to about 0.8, then down.
    int turn = 1;
    while (values.at(turn) < values.at(turn - 1))
        ++turn;
    // Nine steps of 0.07 lead from 0.93 to 0.30. The tolerance is half a step, which leaves room
    // for rounding but not for turning a whole step early or late.
    QVERIFY(qAbs(values.at(turn - 1) - 0.3) < 0.035);
    for (int i = 1; i < turn; ++i)
        QVERIFY(qAbs(values.at(i - 1) - values.at(i) - 0.07) < 1e-9);
    int peak = turn;
    while (values.at(peak + 1) > values.at(peak))
        ++peak;
    // On the way up 0.79 is still below 0.8, so one more step leads to 0.86, hence the bound of
    // 0.87. Thirty steps are enough for nine down, eight up and the next one down.
    QVERIFY(values.at(peak) >= 0.8 - 1e-9);
    QVERIFY(values.at(peak) < 0.87);
    QVERIFY(values.at(peak + 1) < values.at(peak));

    // A relayout carries the opacity on.
    const double current = pulse->opacity();
    GridTableViewPrivate::get(view)->updateLayout(false);
    QVERIFY(engine->pulseRow());
    // The layout may take a step of its own, so a difference of up to 0.07 is accepted. A value of
    // 0.9 or more would mean that the pulse had begun again at 0.93.
    QVERIFY(qAbs(engine->pulseRow()->opacity() - current) - 0.07 < 1e-9);
    QVERIFY(engine->pulseRow()->opacity() < 0.9);

    view->setAddingNewRow(false);
    GridTableViewPrivate::get(view)->updateLayout(false);
    QCOMPARE(engine->pulseRow(), nullptr);
    // The slot stays in the pool, so it must not carry a faded opacity over to the next row bound
    // to it.
    QCOMPARE(pulse->opacity(), 1.0);
    grid.setViewType(Grid::UndefinedView);
}

void tst_GridVirtualTableEngine::fixedNewRowOpacityStays()
{
    Grid grid;
    grid.resize(300, 200);
    auto *view = AddingTableView::create(&grid);
    grid.setView(view);
    CountingTableModel model(10, 2);
    view->setModel(&model);
    view->options()->setNewRowOpacityFixed(1);
    view->setAddingNewRow(true);
    GridTableViewPrivate::get(view)->updateLayout(false);
    GridTableVirtualRow *pulse = view->engine()->pulseRow();
    QVERIFY(pulse);
    // With the opacity fixed, the row goes straight to the option's default of 0.3, without the
    // steps down from 0.93.
    QCOMPARE(pulse->opacity(), 0.3);
    QVERIFY(!view->engine()->opacityTimer()->isActive());
    // Even a direct call of the step must neither change the value nor start the timer.
    QMetaObject::invokeMethod(view->engine(), "updateNewRowOpacity");
    QCOMPARE(pulse->opacity(), 0.3);
    QVERIFY(!view->engine()->opacityTimer()->isActive());
    grid.setViewType(Grid::UndefinedView);
}

void tst_GridVirtualTableEngine::autoRowHeightMeasuresEachRowOnce()
{
    Grid grid;
    grid.resize(300, 400);
    auto *view = TallTableView::create(&grid);
    grid.setView(view);
    CountingTableModel model(40, 2, rowNumbers);
    view->setModel(&model);
    view->options()->setRowAutoHeight(true);
    GridTableViewPrivate::get(view)->resetRowHeightCache();
    GridTableViewPrivate::get(view)->updateLayout(true);
    GridVirtualTableEngine *engine = view->engine();
    QCOMPARE(engine->lineCount(), 1);
    const int header = view->column(1)->columnGraphic()->height();
    // Rows 0, 1, 2 ask for 20, 30 and 40 pixels; below the header height the header wins.
    for (int i = 0; i < 3; ++i) {
        GridTableVirtualRow *slot = engine->findRow(view->controller()->row(i), GridTableVirtualRow::DataRow);
        // Row 2 comes to max(40, header) + 1, where the 1 is the grid line under the row.
        QCOMPARE(slot->rect().height(), qMax(20 + 10 * i, header) + 1);
    }
    // Each row once, also those the scroll range is worked out from.
    view->tableViewGraphic()->updateScrollBars();
    QStringList &measured = view->tall->measured;
    // More rows than the laid-out ones may have been measured, because the scroll range can need
    // heights of rows outside the area.
    QVERIFY(measured.size() >= engine->itemCount());
    // removeDuplicates() returns how many entries it dropped. A 0 means that no row was measured
    // twice, and also that the list is still whole for the count taken next.
    QCOMPARE(measured.removeDuplicates(), 0);
    const int count = measured.size();

    model.resetCounts();
    // This second round has to live off the cache: no new measurement and not one display value
    // read.
    GridTableViewPrivate::get(view)->updateLayout(true);
    view->tableViewGraphic()->updateScrollBars();
    QCOMPARE(measured.size(), count);
    QCOMPARE(model.dataCalls(Qt::DisplayRole), 0);

    GridTableViewPrivate::get(view)->resetRowHeightCache();
    GridTableViewPrivate::get(view)->updateLayout(false);
    // After a reset just the laid-out rows are measured again, so the growth is exactly the item
    // count. The scroll bars are not updated explicitly here, as they were above.
    QCOMPARE(measured.size(), count + engine->itemCount());
    grid.setViewType(Grid::UndefinedView);
}

void tst_GridVirtualTableEngine::autoRowHeightCacheFollowsTheModel()
{
    TableFixture f(5, 2);
    f.options()->setRowAutoHeight(true);
    GridTableViewPrivate::get(f.view)->resetRowHeightCache();
    QCOMPARE(f.engine()->lineHeightRows(), 5);
    // Rows added later are measured too; the cache grows with the model.
    f.model->insertRows(5, 20);
    GridTableViewPrivate::get(f.view)->updateLayout(false);
    // Five rows and twenty more make 25 cached lines, so 24 is the last valid row and 25 has to
    // give null.
    QCOMPARE(f.engine()->lineHeightRows(), 25);
    QVERIFY(f.engine()->lineHeights(24));
    QCOMPARE(f.engine()->lineHeights(25), nullptr);
    f.model->removeRows(0, 20);
    GridTableViewPrivate::get(f.view)->updateLayout(false);
    // Removing rows from the front shrinks the cache as well: 25 - 20 leaves 5, and the layout
    // shows just those.
    QCOMPARE(f.engine()->lineHeightRows(), 5);
    QCOMPARE(f.engine()->itemCount(), 5);
}

void tst_GridVirtualTableEngine::typedValueSurvivesScrollAndControllerChange()
{
    TableFixture f(100, 3);
    makeRowsTwentyHigh(f, 200);
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    QVERIFY(f.view->isEditing());
    GridTableCellGraphic *cell = f.cell(2, 1);
    QCOMPARE(f.view->editingCell(), cell);
    auto *edit = qobject_cast<QLineEdit *>(cell->widget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("r2c1"));
    // QLineEdit::setText() emits textChanged but not textEdited, so noticing the change cannot
    // depend on the latter.
    edit->setText(QStringLiteral("typed"));

    // Scrolled out of view, the value stays with the view.
    f.root()->verticalScrollBar()->setValue(20 * 40);
    f.flushScroll();
    // 800 pixels at 20 a row put row 40 on top, so row 2 has no cell left that could hold the
    // editor.
    QCOMPARE(f.view->editingCell(), nullptr);
    QCOMPARE(f.view->editValue(), QVariant(QStringLiteral("typed")));
    QVERIFY(f.view->isEditValueModified());
    f.root()->verticalScrollBar()->setValue(0);
    f.flushScroll();
    // Cell and widget are looked up again after each scroll or rebind, because row 2 may sit in
    // another slot by then and the old pointers may belong to a different row.
    cell = f.cell(2, 1);
    QCOMPARE(f.view->editingCell(), cell);
    edit = qobject_cast<QLineEdit *>(cell->widget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("typed"));
    f.grid.grab();

    // Another row's value changes: the rows rebind, the typed text stays.
    f.model->setData(f.model->index(7, 0), QStringLiteral("other"));
    f.grid.grab();
    cell = f.cell(2, 1);
    edit = qobject_cast<QLineEdit *>(cell->widget());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("typed"));
    QVERIFY(f.view->isCellModified());

    // Leaving the cell writes it.
    QVERIFY(f.view->setFocusedCell(5, 1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    // The focus change reported success, so the typed text must have reached the model by now, and
    // editing must be over.
    QCOMPARE(f.model->data(f.model->index(2, 1)), QVariant(QStringLiteral("typed")));
    QVERIFY(!f.view->isEditing());
}

void tst_GridVirtualTableEngine::nestedLayoutPassRunsAfterwards()
{
    TableFixture f(100, 3);
    makeRowsTwentyHigh(f, 200);
    // With immediate scrolling, setValue() moves the rows inside the signal handler itself and
    // does not leave that to a later flush.
    f.options()->setImmediateScroll(true);
    // Counts the signals and lets just the first one scroll. The check for 1 below also shows that
    // the extra layout did not start editing a second time.
    int handled = 0;
    connect(f.view, &GridViewBase::editorEditingStarted, this, [&] {
        // An application's handler scrolls while the editor is handed over.
        if (handled++ == 0)
            f.root()->verticalScrollBar()->setValue(200);
    });
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    QCOMPARE(handled, 1);
    // 200 pixels are ten rows of 20, so row 10 has to be on top at y 0, although the scroll
    // arrived while the editor for row 2 was being handed over.
    QCOMPARE(f.firstRowIndex(), 10);
    QCOMPARE(f.slotOf(10)->rect().top(), 0);
}

void tst_GridVirtualTableEngine::rowsLaidOutDuringAPressRebindOnRelease()
{
    TableFixture f(100, 2);
    f.grid.show();
    f.grid.grab();
    GridTableCellGraphic *cell = f.cell(3, 0);
    const QPoint point = TableFixture::centerOf(cell);
    f.mouse(QEvent::MouseButtonPress, point);
    // The press opens an update on the cell and leaves the view updating until the release, which
    // is what holds back the rebinding below.
    QCOMPARE(cell->openUpdates(), 1);
    QVERIFY(f.view->isUpdating());

    // The controller lays out a much longer list of rows while the press holds the view.
    f.model->insertRows(0, 5000);
    emit f.model->layoutChanged();
    // The controller already counts the 100 old and 5000 new rows, while the cells are still bound
    // as they were before.
    QCOMPARE(f.controller()->rowCount(), 5100);
    f.model->resetCounts();
    f.grid.grab();
    // A paint between press and release has to manage with the values already held: no display
    // reads, and the first cell keeps its old text.
    QCOMPARE(f.model->dataCalls(Qt::DisplayRole), 0);
    QCOMPARE(f.cell(0, 0)->currentEditor()->value(), QVariant(QStringLiteral("r0c0")));

    f.mouse(QEvent::MouseButtonRelease, point);
    // An update left open here would go on holding back the rebinding after the button is up.
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    // The rows were numbered 0 to 99, so the first inserted one carries 100 although it now stands
    // at index 0. The former row 0 has moved down to index 5000.
    f.grid.grab();
    // Row 0 is now the first inserted row.
    QCOMPARE(f.cell(0, 0)->currentEditor()->value(), QVariant(QStringLiteral("r100c0")));
}

TVL_TEST_MAIN(tst_GridVirtualTableEngine)
#include "tst_gridvirtualtableengine.moc"
