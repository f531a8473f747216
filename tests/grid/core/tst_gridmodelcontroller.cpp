/*
 * Checks which rows a GridModelController shows, and what it reads and announces, while the model
 * under it is edited, reset, filtered, cached, re-rooted or deleted. A typical test builds a small
 * model, binds a controller with setModel, puts a QSignalSpy on changed, edits the model and
 * compares the sorted rows with a literal list. The heavier tests have no literal result: a second
 * controller rebuilt from the same model supplies the expected rows, groups and summaries. There
 * the order of calls matters, because the reference is held inside an update while the other
 * controller follows the edits. Each test builds its own model and controller, so tests share no
 * state.
 */
#include "controllertesttools.h"
#include "countingtablemodel.h"
#include "gridsortentry.h"
#include "testsupport.h"
#include "vectortablemodel.h"

#include "gridfiltercondition.h"
#include "gridmodelcontroller.h"
#include "gridmodelfilter.h"
#include "gridmodelvaluecache.h"
#include "gridselectionrange.h"
#include "gridsummary.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace Tavlon;
using TavlonTest::CountingTableModel;
using TavlonTest::VectorTableModel;

namespace {

// The index in the result is the sorted position and the value is the model row. Keys {30, 10, 20}
// sorted ascending give {1, 2, 0}.
QVector<int> sortedRows(const GridModelController &controller)
{
    QVector<int> rows;
    for (int i = 0; i < controller.sortedRowCount(); ++i)
        rows.append(controller.sortedRow(i));
    return rows;
}

// Both ends are included, and a last below first gives an empty list, so range(0, rowCount - 1)
// also fits a model without rows.
QVector<int> range(int first, int last)
{
    QVector<int> rows;
    for (int i = first; i <= last; ++i)
        rows.append(i);
    return rows;
}

// Rows of (int, text); the int column is what tests sort on.
VectorTableModel *makeModel(const QVector<int> &keys, QObject *parent = nullptr)
{
    auto *model = new VectorTableModel(2, parent);
    QVector<VectorTableModel::Row> rows;
    // The text records the row's number at creation. It travels with the row, so it still tells
    // which row is meant after inserts, removals or moves have renumbered the model.
    for (int i = 0; i < keys.size(); ++i)
        rows.append({keys.at(i), QStringLiteral("row%1").arg(i)});
    model->appendRows(rows);
    return model;
}

// Lists the text column in sorted order, read through the value cache as a view would. Where
// sortedRows only gives numbers, this shows that each number still leads to the right data.
QStringList shownTexts(const GridModelController &controller)
{
    QStringList texts;
    for (int i = 0; i < controller.sortedRowCount(); ++i) {
        QVariant value;
        // The cache takes the column first and then the row, the reverse of
        // QAbstractItemModel::index. A value left unset turns into an empty text and so fails the
        // comparison.
        controller.valueCache()->value(1, controller.sortedRow(i), &value, Qt::DisplayRole);
        texts.append(value.toString());
    }
    return texts;
}

// A tree: two top-level items, the second holding three children.
QStandardItemModel *makeTree(QObject *parent = nullptr)
{
    // Without a parent the caller owns the model and has to delete it; items appended to the model
    // belong to it.
    auto *model = new QStandardItemModel(parent);
    model->appendRow(new QStandardItem(QStringLiteral("top0")));
    // This item ends up at index(1, 0), which the tests use as the root, so its children are the
    // rows a controller should show.
    auto *holder = new QStandardItem(QStringLiteral("top1"));
    for (int i = 0; i < 3; ++i)
        holder->appendRow(new QStandardItem(QStringLiteral("child%1").arg(i)));
    model->appendRow(holder);
    return model;
}

// A counting model bound to a controller whose value cache is in the given mode.
struct CachedController
{
    // Declared before the controller, so the controller is destroyed first and can still submit to
    // a living model.
    CountingTableModel model;
    GridModelController controller {nullptr};

    CachedController(int rows, int columns, int mode)
        : model(rows, columns)
    {
        // The mode is set before the model, so that the very first load already runs in it. With
        // preloading, the cells are read during that load.
        controller.setCacheMode(mode);
        controller.setModel(&model);
    }
    GridModelValueCache *cache() const { return controller.valueCache(); }
};

// The model changes that make the controller reload its rows.
enum StructuralChange { ModelReset, RowsMoved, ColumnInserted, LayoutChanged };

} // namespace


// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the
// table for the test of the same name.
class tst_GridModelController : public QObject
{
    Q_OBJECT

private slots:
    void liveEditsLeaveWhatARebuildLeaves_data();
    void liveEditsLeaveWhatARebuildLeaves();
    void burstShareDecidesRebuild_data();
    void burstShareDecidesRebuild();
    void insertOrRemoveShareDecidesRebuild_data();
    void insertOrRemoveShareDecidesRebuild();
    void showsRowsUnderRootOnly();
    void rootFollowsRowsInsertedBeforeIt();
    void lostRootShowsNoRowsAndIgnoresModel();
    void structuralSignalsReload_data();
    void structuralSignalsReload();
    void setModelNullDetachesAndKeepsRows();
    void modelDeletedBeforeController();
    void destructorSubmitsLiveModel();

    void setDataInsideUpdateResortsOnceAtEnd();
    void dataChangedWithoutSortKeepsPlaces();
    void dataChangedInsideUpdateWithoutSortIsAnnouncedAtTheEnd();
    void insertedRowsKeepOwnData();
    void removalInsideUpdateRebuildsAtEnd();
    void resetInsideUpdateInsertsOnce();
    void insertWithoutSortFollowsModelOrder();
    void newRowSkipsFilter();

    void filterKeepsRowsMeetingAllConditions_data();
    void filterKeepsRowsMeetingAllConditions();
    void filterConditionList();
    void filterReadsThroughCache_data();
    void filterReadsThroughCache();

    void cacheFillsOnDemand();
    void cachePreloadsOnRebuild();
    void cacheKeepsDisplayRoleOnly();
    void cacheSetValueClearsThenWrites();
    void cacheForgetsChangedCells();
    void cacheShiftsWithInsertedAndRemovedRows();
    void cacheRejectsColumnsOutOfRange_data();
    void cacheRejectsColumnsOutOfRange();
    void cacheSwitchedOnLateMatchesModel();
};

// With the second top-level item as root, only its three children are rows. Changes under other
// parents must pass unnoticed, even where their row and column numbers match a shown cell.
void tst_GridModelController::showsRowsUnderRootOnly()
{
    QStandardItemModel *model = makeTree(this);
    GridModelController controller(nullptr);
    const QModelIndex root = model->index(1, 0);
    controller.setModel(model, root);
    QCOMPARE(sortedRows(controller), range(0, 2));
    QVariant value;
    // Column 0, row 2: the controller, too, takes the column before the row.
    QVERIFY(controller.modelData(0, 2, Qt::DisplayRole, value));
    QCOMPARE(value.toString(), QStringLiteral("child2"));

    QSignalSpy changed(&controller, &GridModelController::changed);
    // Each of these four edits uses row 0, which is also a shown row under the root. A controller
    // that looked at row numbers without comparing the parent would react to them. The root itself
    // moves to row 2 and back to row 1.
    model->insertRow(0, new QStandardItem(QStringLiteral("other")));
    model->item(0)->appendRow(new QStandardItem(QStringLiteral("grandchild")));
    model->setData(model->index(0, 0), QStringLiteral("renamed"));
    model->removeRow(0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(sortedRows(controller), range(0, 2));
}

// The root has to be tracked while its siblings shift, since a plain QModelIndex kept from
// setModel would go stale with the first insert above it.
void tst_GridModelController::rootFollowsRowsInsertedBeforeIt()
{
    QStandardItemModel *model = makeTree(this);
    GridModelController controller(nullptr);
    controller.setModel(model, model->index(1, 0));

    model->insertRow(0, new QStandardItem(QStringLiteral("before")));
    QCOMPARE(controller.rootIndex(), model->index(2, 0));
    // The root is now top-level item 2. Adding a child there shows that signals are matched
    // against the moved root and not against the position given to setModel.
    model->item(2)->appendRow(new QStandardItem(QStringLiteral("child3")));
    QCOMPARE(sortedRows(controller), range(0, 3));
    QVariant value;
    QVERIFY(controller.modelData(0, 3, Qt::DisplayRole, value));
    QCOMPARE(value.toString(), QStringLiteral("child3"));
}

// Losing the root is a different state from having an invalid root: the first shows nothing, the
// second shows the top level. Both look like an invalid QModelIndex, so the controller has to tell
// them apart.
void tst_GridModelController::lostRootShowsNoRowsAndIgnoresModel()
{
    QStandardItemModel *model = makeTree(this);
    GridModelController controller(nullptr);
    controller.setModel(model, model->index(1, 0));
    QSignalSpy changed(&controller, &GridModelController::changed);

    // This takes away the root with its three children, which is announced once.
    model->removeRow(1);
    QCOMPARE(controller.sortedRowCount(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(controller.columnCount(), 0);

    // The top level now has the parent an invalid root would have: it must not be adopted.
    model->appendRow(new QStandardItem(QStringLiteral("new top")));
    // The append, this rename and the reset together add one signal, from 1 to 2. The reset
    // accounts for it, so the other two went unheard.
    model->setData(model->index(0, 0), QStringLiteral("renamed"));
    controller.reset();
    QCOMPARE(controller.sortedRowCount(), 0);
    QCOMPARE(changed.count(), 2);

    // Passing an invalid root on purpose selects the top level again, with its two items: the
    // renamed one and the appended one.
    controller.setModel(model, QModelIndex());
    QCOMPARE(controller.sortedRowCount(), 2);
}

void tst_GridModelController::structuralSignalsReload_data()
{
    // The enum travels as an int, so no metatype has to be declared for it.
    QTest::addColumn<int>("change");
    QTest::newRow("model reset") << int(ModelReset);
    QTest::newRow("rows moved") << int(RowsMoved);
    QTest::newRow("column inserted") << int(ColumnInserted);
    QTest::newRow("layout changed") << int(LayoutChanged);
}

// Runs one structural change on a sorted controller and requires a single announcement, with rows
// and columns that match the changed model.
void tst_GridModelController::structuralSignalsReload()
{
    QFETCH(int, change);
    VectorTableModel *model = makeModel({5, 1, 4, 2, 3}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    // Loads the rows in sorted order before the spy exists, so the spy counts only what the change
    // itself causes. Keys {5, 1, 4, 2, 3} give the model rows 1, 3, 4, 2, 0.
    controller.reset();
    QCOMPARE(shownTexts(controller), QStringList({"row1", "row3", "row4", "row2", "row0"}));
    QSignalSpy changed(&controller, &GridModelController::changed);

    switch (change) {
    case ModelReset:
        // Fewer rows than before: row numbers 2 to 4 must vanish, and keys 7 and 6 give the order
        // {1, 0}.
        model->resetRows({{7, "a"}, {6, "b"}});
        break;
    case RowsMoved:
        QVERIFY(model->moveRowsTo(0, 2, 5));
        break;
    case ColumnInserted:
        model->insertColumnAtEnd();
        break;
    case LayoutChanged:
        // A reversal is its own inverse, so the case does not depend on which way the list is
        // read. The keys become {3, 2, 4, 1, 5}, which sort to the rows {3, 1, 0, 2, 4}.
        model->permute({4, 3, 2, 1, 0});
        break;
    }
    QCOMPARE(changed.count(), 1);
    // Whatever the change, the rows must name the model's rows as they are now.
    QVector<int> expected = range(0, model->rowCount() - 1);
    // The keys are distinct in every case, so std::sort, which is not stable, can give only one
    // order.
    std::sort(expected.begin(), expected.end(),
        [&](int a, int b) { return model->value(a, 0).toInt() < model->value(b, 0).toInt(); });
    QCOMPARE(sortedRows(controller), expected);
    QCOMPARE(controller.columnCount(), model->columnCount());
}

// Detaching submits the old model once and cuts the connection, but leaves the row list standing.
// Columns and values need the model and are gone at once.
void tst_GridModelController::setModelNullDetachesAndKeepsRows()
{
    VectorTableModel *model = makeModel({3, 2, 1}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    QSignalSpy changed(&controller, &GridModelController::changed);

    controller.setModel(nullptr);
    QCOMPARE(model->submitCount(), 1);
    QCOMPARE(controller.model(), nullptr);
    QCOMPARE(sortedRows(controller), range(0, 2));
    QCOMPARE(controller.columnCount(), 0);
    QVariant value;
    // Without a model a read reports failure, although row 0 is still listed.
    QVERIFY(!controller.valueCache()->value(0, 0, &value, Qt::DisplayRole));

    // The old model lives on under the test object. An insert, an edit and a reset there must
    // neither be announced nor touch the three kept rows.
    model->appendRows({{9, "x"}});
    model->setData(model->index(0, 0), 8);
    model->resetRows({});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(sortedRows(controller), range(0, 2));
}

void tst_GridModelController::modelDeletedBeforeController()
{
    // On the heap, so that the test can choose when the controller dies relative to its models.
    auto *controller = new GridModelController(nullptr);
    auto *tree = makeTree();
    controller->setModel(tree, tree->index(1, 0));
    // The controller still holds both the model and a root inside it at this point, and has to let
    // go of both.
    delete tree;
    QCOMPARE(controller->model(), nullptr);
    QCOMPARE(controller->columnCount(), 0);
    // A reset after the loss runs with model() null, and must not reach back to the deleted tree.
    controller->reset();

    // A controller that lost its model must accept a new one as if it were fresh.
    VectorTableModel *model = makeModel({1, 2}, this);
    controller->setModel(model);
    QCOMPARE(controller->sortedRowCount(), 2);
    // The destructor submits a model that is alive, so it has to notice that this one is not.
    delete model;
    delete controller;
}

void tst_GridModelController::destructorSubmitsLiveModel()
{
    VectorTableModel *model = makeModel({1}, this);
    {
        // The inner scope ends the controller while the model goes on living, so its submit count
        // can be read afterwards. The 0 before that shows that binding alone does not submit.
        GridModelController controller(nullptr);
        controller.setModel(model);
        QCOMPARE(model->submitCount(), 0);
    }
    QCOMPARE(model->submitCount(), 1);
}

// Updates nest: the inner endUpdate only lowers the depth, and the sort and its announcement wait
// for the outermost one.
void tst_GridModelController::setDataInsideUpdateResortsOnceAtEnd()
{
    VectorTableModel *model = makeModel({10, 20, 30, 40}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    QSignalSpy changed(&controller, &GridModelController::changed);

    controller.beginUpdate();
    controller.beginUpdate();
    // The keys go from {10, 20, 30, 40} to {45, 20, 30, 5} here and then to {45, 35, 30, 5}.
    // Ascending, that is rows 3, 2, 1, 0.
    QVERIFY(controller.valueCache()->setValue(0, 0, 45, Qt::EditRole));
    QVERIFY(controller.valueCache()->setValue(0, 3, 5, Qt::EditRole));
    controller.endUpdate();
    QVERIFY(controller.valueCache()->setValue(0, 1, 35, Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    // The edits are already in the model, but the row order stays the old one until the update
    // ends.
    QCOMPARE(sortedRows(controller), QVector<int>({0, 1, 2, 3}));
    controller.endUpdate();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(sortedRows(controller), QVector<int>({3, 2, 1, 0}));
    QVERIFY(!controller.isUpdating());
}

void tst_GridModelController::dataChangedWithoutSortKeepsPlaces()
{
    VectorTableModel *model = makeModel({3, 2, 1}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    QSignalSpy changed(&controller, &GridModelController::changed);
    // Without a sort the new key cannot move the row. The change is still announced, since the
    // shown value differs.
    model->setData(model->index(0, 0), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(sortedRows(controller), range(0, 2));
}

void tst_GridModelController::dataChangedInsideUpdateWithoutSortIsAnnouncedAtTheEnd()
{
    VectorTableModel *model = makeModel({3, 2, 1}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    QSignalSpy changed(&controller, &GridModelController::changed);
    controller.beginUpdate();
    // Two edits to different rows inside one update must be folded into a single announcement.
    model->setData(model->index(0, 0), 7);
    model->setData(model->index(2, 0), 8);
    QCOMPARE(changed.count(), 0);
    controller.endUpdate();
    // Nothing moved, but the view must hear of the new values once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(sortedRows(controller), range(0, 2));
    // An update in which nothing happened stays silent.
    controller.beginUpdate();
    // The count stays at 1, so closing an update is not enough by itself to emit the signal.
    controller.endUpdate();
    QCOMPARE(changed.count(), 1);
}

// Inserting in the middle renumbers the rows behind, so known row numbers must shift before keys
// are read, or a row would be sorted by another row's key.
void tst_GridModelController::insertedRowsKeepOwnData()
{
    VectorTableModel *model = makeModel({30, 10, 20}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    QCOMPARE(shownTexts(controller), QStringList({"row1", "row2", "row0"}));

    QSignalSpy changed(&controller, &GridModelController::changed);
    // Three rows go in before row 1, so the old rows 1 and 2 become 4 and 5. The keys are then
    // {30, 15, 25, 5, 10, 20}, and the sorted texts mix old and new rows.
    model->insertRowsWith(1, {{15, "new1"}, {25, "new2"}, {5, "new3"}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shownTexts(controller), QStringList({"new3", "row1", "new1", "row2", "new2", "row0"}));
}

void tst_GridModelController::removalInsideUpdateRebuildsAtEnd()
{
    VectorTableModel *model = makeModel({4, 3, 2, 1, 0}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    QSignalSpy changed(&controller, &GridModelController::changed);

    controller.beginUpdate();
    // Rows 1 and 2, with keys 3 and 2, go. The old rows 3 and 4 become 1 and 2, so the remaining
    // order 4, 3, 0 has to be read as 2, 1, 0.
    model->removeRows(1, 2);
    // Removed rows leave at once, so nothing names them even inside the update.
    QCOMPARE(sortedRows(controller), QVector<int>({2, 1, 0}));
    QCOMPARE(changed.count(), 0);
    controller.endUpdate();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shownTexts(controller), QStringList({"row4", "row3", "row0"}));
}

// Rows inserted during an update are pending when the reset loads the whole model. If both took
// effect, rows 2 and 3 would be listed twice.
void tst_GridModelController::resetInsideUpdateInsertsOnce()
{
    VectorTableModel *model = makeModel({1, 2}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();

    controller.beginUpdate();
    model->appendRows({{0, "a"}, {3, "b"}});
    // The keys are now {9, 2, 0, 3}, which sort to the rows 2, 1, 3, 0.
    model->setData(model->index(0, 0), 9);
    controller.reset();
    controller.endUpdate();
    QCOMPARE(sortedRows(controller), QVector<int>({2, 1, 3, 0}));
}

// All keys are equal and no sort is set, so the model row number alone decides the place.
void tst_GridModelController::insertWithoutSortFollowsModelOrder()
{
    VectorTableModel *model = makeModel({0, 0, 0, 0, 0, 0}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.removeSortedRow(3);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 1, 2, 4, 5}));
    // Row 3 must go back between 2 and 4 and not to the end of the list.
    controller.insertSortedRow(3);
    QCOMPARE(sortedRows(controller), range(0, 5));
    // There is no row 7: removing it changes nothing, and looking it up gives -1.
    controller.removeSortedRow(7);
    QCOMPARE(controller.sortedPositionOf(4), 4);
    QCOMPARE(controller.sortedPositionOf(7), -1);
}

// A row marked as new is shown even when it fails the filter, for as long as the mark stays on it.
void tst_GridModelController::newRowSkipsFilter()
{
    VectorTableModel *model = makeModel({1, 2, 1}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.filter()->addCondition(0, Qt::DisplayRole, 1);
    controller.reset();
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2}));

    // The row being added is marked before the model inserts it at the end.
    controller.setNewRow(3);
    // The value 7 fails the condition for 1, yet row 3 is shown because of the mark.
    model->appendRows({{7, "added"}});
    QCOMPARE(controller.newRow(), 3);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2, 3}));

    // Rows inserted and removed before it move the mark with the row.
    model->insertRowsWith(0, {{1, "a"}, {5, "b"}});
    // Two rows went in front, so the mark moves from 3 to 5. The inserted key 5 is filtered out as
    // usual and row 1 stays hidden.
    QCOMPARE(controller.newRow(), 5);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2, 4, 5}));
    model->removeRows(0, 2);
    QCOMPARE(controller.newRow(), 3);
    // This removes the marked row itself, so the mark is cleared to -1 and does not pass to
    // another row.
    model->removeRows(3, 1);
    QCOMPARE(controller.newRow(), -1);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2}));
}

void tst_GridModelController::filterKeepsRowsMeetingAllConditions_data()
{
    QTest::addColumn<QVariantList>("conditions"); // column, value pairs
    QTest::addColumn<QVector<int>>("expected");
    QTest::addColumn<QVector<int>>("afterInsert");
    // The second list holds the rows after two more, (1, "b") and (9, "z"), are inserted at the
    // front. With no condition all six rows are shown, then all eight.
    QTest::newRow("none") << QVariantList() << range(0, 5) << range(0, 7);
    QTest::newRow("one") << QVariantList({0, 1}) << QVector<int>({0, 2, 4}) << QVector<int>({0, 2, 4, 6});
    // Both conditions have to hold, which only row 2 does. After the insert it is row 4, and the
    // new row 0 matches as well.
    QTest::newRow("both") << QVariantList({0, 1, 1, "b"}) << QVector<int>({2}) << QVector<int>({0, 4});
    // The model has two columns. A condition on a column that does not exist is left out, where
    // treating it as failed would hide every row.
    QTest::newRow("missing column skipped") << QVariantList({5, "x"}) << range(0, 5) << range(0, 7);
    QTest::newRow("missing column and one")
        << QVariantList({7, "x", 1, "a"}) << QVector<int>({0, 1}) << QVector<int>({2, 3});
}

void tst_GridModelController::filterKeepsRowsMeetingAllConditions()
{
    QFETCH(QVariantList, conditions);
    QFETCH(QVector<int>, expected);
    QFETCH(QVector<int>, afterInsert);
    auto *model = new VectorTableModel(2, this);
    model->appendRows({{1, "a"}, {2, "a"}, {1, "b"}, {2, "b"}, {1, "c"}, {2, "c"}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    // The list is flat, so the loop takes two entries at a time, and an empty list adds no
    // condition.
    for (int i = 0; i + 1 < conditions.size(); i += 2)
        controller.filter()->addCondition(conditions.at(i).toInt(), Qt::DisplayRole, conditions.at(i + 1));
    controller.reset();
    QCOMPARE(sortedRows(controller), expected);

    // Inserted rows meet the same filter.
    model->insertRowsWith(0, {{1, "b"}, {9, "z"}});
    // The same filter must hold along the insert path, which is separate from the reset checked
    // above. The old matches shift by two.
    QCOMPARE(sortedRows(controller), afterInsert);
}

// The condition list works without a model. Lookup by column returns the earliest match, and
// removal goes by the condition object and not by its column.
void tst_GridModelController::filterConditionList()
{
    GridModelController controller(nullptr);
    GridModelFilter *filter = controller.filter();
    GridFilterCondition *first = filter->addCondition(3, Qt::EditRole, 5);
    GridFilterCondition *second = filter->addCondition(1, Qt::DisplayRole, "x");
    // A second condition on column 3, so that lookup by column has two candidates.
    GridFilterCondition *third = filter->addCondition(3, Qt::DisplayRole, 6);
    QCOMPARE(filter->conditionCount(), 3);
    QCOMPARE(filter->condition(1), second);
    // One past the last index gives null.
    QCOMPARE(filter->condition(3), nullptr);
    QCOMPARE(filter->findCondition(3), first);
    // With the first condition gone, the later one on the same column has to come up. The pointer
    // first is not used after this.
    filter->removeCondition(first);
    QCOMPARE(filter->findCondition(3), third);
    // This condition lives on the stack and was never added. The filter must leave it and its own
    // list alone, so the count stays at 2.
    GridFilterCondition foreign(3, 0, 1);
    filter->removeCondition(&foreign);
    QCOMPARE(filter->conditionCount(), 2);
    filter->clear();
    QCOMPARE(filter->conditionCount(), 0);
    QCOMPARE(filter->findCondition(1), nullptr);
}

void tst_GridModelController::filterReadsThroughCache_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("on demand") << int(GridModelController::CacheOnDemand);
    QTest::newRow("preload") << int(GridModelController::PreloadCache);
}

// The filter decides which rows exist while the cache is filled along with the rows, so neither
// may wait for the other.
void tst_GridModelController::filterReadsThroughCache()
{
    QFETCH(int, mode);
    auto *model = new VectorTableModel(2, this);
    model->appendRows({{1, "a"}, {2, "b"}, {1, "c"}});
    GridModelController controller(nullptr);
    controller.setCacheMode(mode);
    // Mode and condition are set before the model, which makes the first load do filtering and
    // caching together.
    controller.filter()->addCondition(0, Qt::DisplayRole, 1);
    // The first load has no cells yet: the filter must still see every row's value.
    controller.setModel(model);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2}));
    // Row 3 with key 2 is turned away and row 4 with key 1 joins.
    model->appendRows({{2, "d"}, {1, "e"}});
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2, 4}));
    // The rebuild must arrive at the same rows as the append did.
    controller.reset();
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2, 4}));
}

// In this mode the model is asked for a cell on its first read only; later reads are answered from
// the cache until a reload empties it.
void tst_GridModelController::cacheFillsOnDemand()
{
    CachedController f(4, 3, GridModelController::CacheOnDemand);
    // Neither a sort nor a filter is set, so loading the rows needs no cell values.
    QCOMPARE(f.model.totalDataCalls(), 0);

    QVariant value;
    // Column 2, row 1 gives "r1c2": the default text names the row first, the call the column
    // first.
    QVERIFY(f.cache()->value(2, 1, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("r1c2"));
    QVERIFY(f.cache()->value(2, 1, &value, Qt::DisplayRole));
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 1);

    // A reload starts from an empty cache.
    f.controller.reset();
    QVERIFY(f.cache()->value(2, 1, &value, Qt::DisplayRole));
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 2);
}

void tst_GridModelController::cachePreloadsOnRebuild()
{
    CountingTableModel model(4, 3);
    GridModelController controller(nullptr);
    controller.setCacheMode(GridModelController::PreloadCache);
    // The counts are cleared just before the binding, so the 12 reads below, 4 rows by 3 columns,
    // belong to the load alone.
    model.resetCounts();
    controller.setModel(&model);
    QCOMPARE(model.dataCalls(Qt::DisplayRole), 12);
    QVariant value;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            QVERIFY(controller.valueCache()->value(column, row, &value, Qt::DisplayRole));
            QCOMPARE(value, CountingTableModel::defaultValue(row, column, Qt::DisplayRole));
        }
    }
    // Still 12 after reading every cell once, so all of these reads were answered from the cache.
    QCOMPARE(model.dataCalls(Qt::DisplayRole), 12);
}

void tst_GridModelController::cacheKeepsDisplayRoleOnly()
{
    CachedController f(2, 2, GridModelController::CacheOnDemand);
    QVariant value;
    // Each of the three edit-role reads goes to the model. They are not stored, and they do not
    // fill the display cell either, hence the 0 below.
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.cache()->value(1, 1, &value, Qt::EditRole));
    QCOMPARE(f.model.dataCalls(Qt::EditRole), 3);
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 0);
}

void tst_GridModelController::cacheSetValueClearsThenWrites()
{
    CachedController f(2, 2, GridModelController::CacheOnDemand);
    GridModelValueCache *cache = f.cache();
    QVariant value;
    // Fills the display cell first; otherwise the read after the write would reach the model
    // anyway and prove nothing.
    QVERIFY(cache->value(0, 1, &value, Qt::DisplayRole));

    // Written with the edit role, the cached display cell is still forgotten.
    QVERIFY(cache->setValue(0, 1, QStringLiteral("edited"), Qt::EditRole));
    QVERIFY(cache->value(0, 1, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("edited"));

    // A refused write returns false, and the next display read still gives the value the model
    // kept.
    f.model.setReadOnly(true);
    QVERIFY(!cache->setValue(0, 1, QStringLiteral("refused"), Qt::EditRole));
    QVERIFY(cache->value(0, 1, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("edited"));
}

void tst_GridModelController::cacheForgetsChangedCells()
{
    CachedController f(3, 2, GridModelController::CacheOnDemand);
    QVariant value;
    // Two cells of the same row are cached, so that dropping one can be told from dropping the
    // whole row.
    QVERIFY(f.cache()->value(1, 2, &value, Qt::DisplayRole));
    QVERIFY(f.cache()->value(0, 2, &value, Qt::DisplayRole));
    f.model.resetCounts();

    f.model.setData(f.model.index(2, 1), QStringLiteral("changed"));
    QVERIFY(f.cache()->value(1, 2, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("changed"));
    QVERIFY(f.cache()->value(0, 2, &value, Qt::DisplayRole));
    // One read for two cells: only the changed one was fetched again, and its neighbour in column
    // 0 stayed cached.
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 1);
}

// Cached cells have to move along with their rows. Forgetting them would cost reads, and leaving
// them in place would show another row's value.
void tst_GridModelController::cacheShiftsWithInsertedAndRemovedRows()
{
    CachedController f(3, 2, GridModelController::CacheOnDemand);
    GridModelValueCache *cache = f.cache();
    QVariant value;
    for (int row = 0; row < 3; ++row)
        QVERIFY(cache->value(0, row, &value, Qt::DisplayRole));
    f.model.resetCounts();

    // Two rows go in before row 1, so the cells of rows 1 and 2 are expected at 3 and 4. Their
    // texts still name the old rows, and no read reaches the model.
    f.model.insertRows(1, 2);
    QVERIFY(cache->value(0, 3, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("r1c0"));
    QVERIFY(cache->value(0, 4, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("r2c0"));
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 0);
    // An inserted row has no cached cell yet, so this read does go to the model.
    QVERIFY(cache->value(0, 1, &value, Qt::DisplayRole));
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 1);

    // Rows 0 and 1 leave and the cell at row 3 moves down to 1, again without a read.
    f.model.removeRows(0, 2);
    f.model.resetCounts();
    QVERIFY(cache->value(0, 1, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("r1c0"));
    QCOMPARE(f.model.dataCalls(Qt::DisplayRole), 0);
}

void tst_GridModelController::cacheRejectsColumnsOutOfRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("column");
    QTest::newRow("off, -1") << int(GridModelController::NoCache) << -1;
    // With two columns the valid ones are 0 and 1, so 2 is the first one past the end.
    QTest::newRow("off, count") << int(GridModelController::NoCache) << 2;
    QTest::newRow("on demand, -1") << int(GridModelController::CacheOnDemand) << -1;
    QTest::newRow("on demand, count") << int(GridModelController::CacheOnDemand) << 2;
    QTest::newRow("preload, count") << int(GridModelController::PreloadCache) << 2;
}

void tst_GridModelController::cacheRejectsColumnsOutOfRange()
{
    QFETCH(int, mode);
    QFETCH(int, column);
    CachedController f(2, 2, mode);
    // The preset text shows that a failed read leaves the caller's value as it was, in addition to
    // returning false.
    QVariant value(QStringLiteral("untouched"));
    QVERIFY(!f.cache()->value(column, 0, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("untouched"));
    QVERIFY(!f.cache()->setValue(column, 0, 1, Qt::EditRole));
    // Here the column is valid and the row is one past the end; the controller's own read has to
    // refuse it too.
    QVERIFY(!f.controller.modelData(0, 2, Qt::DisplayRole, value));
    QCOMPARE(value.toString(), QStringLiteral("untouched"));
}

void tst_GridModelController::cacheSwitchedOnLateMatchesModel()
{
    CachedController f(3, 1, GridModelController::CacheOnDemand);
    QVariant value;
    // Leaves a cached cell for row 2, which would become stale while the cache is off.
    QVERIFY(f.cache()->value(0, 2, &value, Qt::DisplayRole));

    // Rows that change while the cache is off must not meet stale cells later.
    f.controller.setCacheMode(GridModelController::NoCache);
    // The old row 2 becomes row 3 and is then changed, so a kept cell would be wrong in both place
    // and content.
    f.model.insertRows(0, 1);
    f.model.setData(f.model.index(3, 0), QStringLiteral("late"));
    f.controller.setCacheMode(GridModelController::CacheOnDemand);
    QVERIFY(f.cache()->value(0, 3, &value, Qt::DisplayRole));
    QCOMPARE(value.toString(), QStringLiteral("late"));
    // Row 0 was inserted while the cache was off, so the model itself is the yardstick for it.
    QVERIFY(f.cache()->value(0, 0, &value, Qt::DisplayRole));
    QCOMPARE(value, f.model.data(f.model.index(0, 0)));
}

void tst_GridModelController::liveEditsLeaveWhatARebuildLeaves_data()
{
    QTest::addColumn<QVector<int>>("groupColumns");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("values"); // of column 1
    // Sort column 2 holds keys with ties and column 3 numbers with empty cells. Three values in
    // column 1 make few large groups; 40 values over 60 rows leave about one or two rows in each.
    QTest::newRow("sorted") << QVector<int>() << 2 << 3;
    QTest::newRow("grouped and sorted") << QVector<int>({0}) << 2 << 3;
    QTest::newRow("two levels, sorted by the number") << QVector<int>({0, 1}) << 3 << 3;
    // Groups of a few rows: single edits make and empty groups.
    QTest::newRow("small groups") << QVector<int>({1}) << 2 << 40;
    QTest::newRow("two levels, small inner groups") << QVector<int>({0, 1}) << 3 << 40;
    QTest::newRow("two levels, small outer groups") << QVector<int>({1, 0}) << 2 << 40;
}

// Three controllers on one model: one hears each edit outside an update,
// one inside an update of its own (a committed cell edit, or many edits in
// one update), and one is reset inside an update around the same edits.
// Expansion, focus and selection are changed alike on all; after every step
// the view rows, groups, focus, selection and summaries must be the same.
void tst_GridModelController::liveEditsLeaveWhatARebuildLeaves()
{
    QFETCH(QVector<int>, groupColumns);
    QFETCH(int, sortColumn);
    QFETCH(int, values);
    // A fixed seed repeats the same steps on each run of a data row, so the step number in a
    // failure message can be reached again.
    QRandomGenerator random(31);
    // Columns: text in mixed case, an int of some values, a key with ties,
    // a whole number with empty cells (so that sums and averages are exact).
    auto randomValue = [&](int column) -> QVariant {
        switch (column) {
        case 0:
            return QString(QLatin1Char("aAbBc"[random.bounded(5)]));
        case 1:
            return int(random.bounded(values));
        case 2:
            return int(random.bounded(12));
        default:
            // About one number in five is left empty, so the sums and averages meet missing values
            // too.
            return random.bounded(5) == 0 ? QVariant() : QVariant(int(random.bounded(100)));
        }
    };
    // Declared before the controllers, so it outlives all three.
    VectorTableModel model(4);
    QVector<VectorTableModel::Row> rows;
    // A braced list is evaluated from left to right, which keeps the order of the random draws
    // fixed within a row.
    for (int row = 0; row < 60; ++row)
        rows.append({randomValue(0), randomValue(1), randomValue(2), randomValue(3)});
    model.appendRows(rows);

    GridModelController live(nullptr);
    GridModelController committed(nullptr);
    GridModelController rebuilt(nullptr);
    const std::initializer_list<GridModelController *> controllers = {&live, &committed, &rebuilt};
    // Footer and groups use different kinds on the same columns, so that together they cover
    // minimum, maximum, count, sum and average, over text as well as numbers.
    const QVector<TavlonTest::SummaryCheck> footer
        = {{0, GridSummary::Minimum}, {1, GridSummary::Count}, {2, GridSummary::Maximum}, {3, GridSummary::Sum}};
    const QVector<TavlonTest::SummaryCheck> groups
        = {{0, GridSummary::Maximum}, {1, GridSummary::Sum}, {2, GridSummary::Minimum}, {3, GridSummary::Average}};
    for (GridModelController *controller : controllers) {
        controller->setModel(&model);
        // Grouping, sorting and summaries are set inside one update, so the controller builds its
        // rows once, with all of them in place.
        ControllerUpdateLocker update(controller);
        for (int column : qAsConst(groupColumns))
            controller->setGroupColumn(column, -1, GridSortEntry::Ascending);
        controller->setSortColumn(sortColumn, -1, GridSortEntry::Descending);
        for (const TavlonTest::SummaryCheck &check : footer)
            controller->summary()->setFooterSummary(check.column, Qt::DisplayRole, check.kind);
        for (const TavlonTest::SummaryCheck &check : groups)
            controller->summary()->setGroupSummaryAll(check.column, Qt::DisplayRole, check.kind);
        controller->reset();
    }

    // Flattens all that is compared into lines of text. Two controllers then compare with one ==,
    // and a difference can be reported by its line.
    auto state = [](GridModelController &controller) {
        QStringList lines = TavlonTest::viewRows(controller);
        lines.append(QStringLiteral("focus %1 %2").arg(controller.focusedRowIndex()).arg(controller.focusedColumn()));
        for (const GridSelectionRange &range : controller.committedSelection())
            lines.append(QStringLiteral("selected %1 to %2").arg(range.startRowIndex()).arg(range.endRowIndex()));
        for (int column = 0; column < 4; ++column)
            lines.append(controller.summary()->footerText(column));
        for (const ModelGroup &group : controller.groups()) {
            lines.append(QStringLiteral("group %1 %2-%3 %4 %5")
                             .arg(group.level())
                             .arg(group.first())
                             .arg(group.last())
                             .arg(group.isExpanded())
                             .arg(group.isLastChild()));
            for (int column = 0; column < 4; ++column)
                lines.append(controller.summary()->groupText(&group, column));
        }
        return lines;
    };

    for (int step = 0; step < 1500; ++step) {
        // The number picks the action by bands, for example 10 to 59 for cell edits. Where a
        // band's extra condition fails the step falls through to the next one: without groups, 60
        // to 74 moves the focus instead of toggling.
        const int kind = random.bounded(100);
        QByteArray what;
        if (kind < 5) {
            // Rows that join existing groups, or make new ones.
            QVector<VectorTableModel::Row> inserted;
            for (int count = 1 + random.bounded(4); count > 0; --count)
                inserted.append({randomValue(0), randomValue(1), randomValue(2), randomValue(3)});
            {
                // Only the reference is inside an update here; the other two hear the insert
                // directly. The scope closes that update before the states are compared.
                ControllerUpdateLocker rebuild(&rebuilt);
                // The bound is one more than the row count, so a row can also be appended at the
                // end.
                model.insertRowsWith(random.bounded(model.rowCount() + 1), inserted);
                rebuilt.reset();
            }
            what = "insert";
        } else if (kind < 10 && model.rowCount() > 40) {
            // Rows that leave their groups, or empty them; the focus or a
            // selected row may be among them.
            const int count = 1 + random.bounded(4);
            {
                ControllerUpdateLocker rebuild(&rebuilt);
                // The start is at most rowCount - count, so the range never runs past the end.
                // Removing up to 4 rows only from more than 40 keeps at least 37 in the model.
                model.removeRows(random.bounded(model.rowCount() - count + 1), count);
                rebuilt.reset();
            }
            what = "remove";
        } else if (kind < 60) {
            // One edit, or a burst on either side of the share of rows that
            // moves in place. Edits heard one by one may carry a group row's
            // focus along another way than one rebuild: a burst is heard in
            // an update by the live controller too.
            const int edits = random.bounded(2) ? 1 : 2 + random.bounded(10);
            // The reference's update encloses the others. Half of the time there is one edit,
            // otherwise 2 to 11; with 60 rows an eighth is 7, so bursts fall on both sides of that
            // share.
            ControllerUpdateLocker rebuild(&rebuilt);
            {
                // This scope ends before the reference is reset, so the committed controller
                // handles its edits on its own.
                ControllerUpdateLocker commit(&committed);
                // A single edit reaches the live controller outside any update, which is the path
                // this controller is there to test.
                if (edits > 1)
                    live.beginUpdate();
                for (int edit = 0; edit < edits; ++edit) {
                    const int column = random.bounded(4);
                    model.setData(model.index(random.bounded(model.rowCount()), column), randomValue(column));
                }
                if (edits > 1)
                    live.endUpdate();
            }
            rebuilt.reset();
            what = edits == 1 ? "setData" : "burst";
        } else if (kind < 75 && live.groupCount() > 0) {
            // The index is drawn from the live controller and used on all three. That holds
            // because the previous step ended with equal groups.
            const int group = random.bounded(live.groupCount());
            // Read once before the loop: the live controller is toggled first, and asking again
            // for the others could give a mixed answer.
            const bool expand = !live.group(group)->isExpanded();
            for (GridModelController *controller : controllers) {
                if (expand)
                    controller->expandGroup(controller->group(group));
                else
                    controller->collapseGroup(controller->group(group));
            }
            what = "toggle";
        } else if (kind < 85 && live.rowCount() > 0) {
            const int row = random.bounded(live.rowCount());
            const int column = random.bounded(4);
            for (GridModelController *controller : controllers) {
                controller->setFocusedRowIndex(row);
                controller->setFocusedColumn(column);
            }
            what = "focus";
        } else if (kind < 97 && live.rowCount() > 1) {
            // The two rows are drawn independently, so the range may run backwards or cover a
            // single row.
            const int first = random.bounded(live.rowCount());
            const int last = random.bounded(live.rowCount());
            for (GridModelController *controller : controllers) {
                controller->setPendingSelection(
                    {GridSelectionRange(controller, controller->row(first)->cell(0), controller->row(last)->cell(2))});
                // The comparison reads the committed selection, so the pending one has to be
                // committed on each controller first.
                controller->commitSelection();
            }
            what = "select";
        } else {
            for (GridModelController *controller : controllers)
                controller->clearSelection();
            what = "clear selection";
        }
        // Taken after all updates have closed, since rows and summaries may lag behind the model
        // inside one.
        const QStringList expected = state(rebuilt);
        for (GridModelController *controller : {&live, &committed}) {
            const QStringList actual = state(*controller);
            if (actual == expected)
                continue;
            // Finds the first differing line. The lists may differ in length, so the search stops
            // at the shorter one, and value() below gives an empty text past the end.
            int line = 0;
            while (line < qMin(actual.size(), expected.size()) && actual.at(line) == expected.at(line))
                ++line;
            // QFAIL leaves the test at the first difference; later steps would only build on a
            // state that is already wrong.
            QFAIL(qPrintable(QStringLiteral("step %1 (%2), %3 controller, line %4: \"%5\", expected \"%6\"")
                                 .arg(step)
                                 .arg(QString::fromLatin1(what))
                                 .arg(controller == &live ? QStringLiteral("live") : QStringLiteral("committed"))
                                 .arg(line)
                                 .arg(actual.value(line), expected.value(line))));
        }
    }
}

void tst_GridModelController::burstShareDecidesRebuild_data()
{
    QTest::addColumn<int>("edits");
    QTest::addColumn<bool>("inPlace");
    // An eighth of 96 rows is 12, the last count handled in place; 13 is the first that causes a
    // rebuild.
    QTest::newRow("an eighth of the rows") << 12 << true;
    QTest::newRow("one more") << 13 << false;
    QTest::newRow("one row twice, eleven others") << 12 << true;
}

// A burst of edits in one update moves the rows in place while they are at
// most an eighth of the rows: only the edited rows' numbers are read again
// for the sums. Past that one rebuild reads every row. Both end as a reset.
void tst_GridModelController::burstShareDecidesRebuild()
{
    QFETCH(int, edits);
    QFETCH(bool, inPlace);
    const int rowCount = 96;
    int numberReads = 0;
    // Supplies the cells and counts display reads of column 2, the summed one. Column 0 makes four
    // groups of 24 rows. Column 1 gives each key from 0 to 95 once, since 37 and 96 share no
    // factor, so the sort has no ties.
    auto value = [&](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (column == 2 && role == Qt::DisplayRole)
            ++numberReads;
        return column == 0 ? row % 4 : column == 1 ? (row * 37) % rowCount : row;
    };
    CountingTableModel model(rowCount, 3, value);
    GridModelController controller(nullptr);
    GridModelController fresh(nullptr);
    for (GridModelController *each : {&controller, &fresh}) {
        each->setModel(&model);
        ControllerUpdateLocker update(each);
        each->setGroupColumn(0, -1, GridSortEntry::Ascending);
        each->setSortColumn(1, -1, GridSortEntry::Descending);
        each->summary()->setFooterSummary(2, Qt::DisplayRole, GridSummary::Sum);
        each->summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Maximum);
        each->summary()->setGroupSummaryAll(2, Qt::DisplayRole, GridSummary::Sum);
        each->reset();
    }
    // The groups are opened before the spies start, so that row moves inside open groups show in
    // the view rows without adding to the counts.
    controller.expandAll();
    QSignalSpy changed(&controller, &GridModelController::changed);
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    // The tag of the data row selects the variant in which one row is edited twice.
    const bool twice = QByteArray(QTest::currentDataTag()).contains("twice");

    // The reference shares the model and its read counter. Held in an update it does not rebuild
    // during the burst, so the counter shows the work of the measured controller.
    fresh.beginUpdate();
    numberReads = 0;
    {
        ControllerUpdateLocker update(&controller);
        for (int edit = 0; edit < edits; ++edit) {
            // Steps of 7 give distinct rows up to 84, all below 96. In the twice variant the
            // second edit returns to row 0, so 12 edits touch 11 rows.
            const int row = twice && edit == 1 ? 0 : edit * 7;
            // New keys, a group change every third row.
            model.setData(model.index(row, 1), rowCount + edit * 5);
            // Adding one modulo 4 always differs from the present group, so the row really changes
            // groups besides getting a new key.
            if (edit % 3 == 0)
                model.setData(model.index(row, 0), (row + 1) % 4);
        }
    }
    // A row edited twice must be read once, so the expected reads follow the distinct rows and not
    // the edits.
    const int distinct = twice ? edits - 1 : edits;
    if (inPlace)
        QCOMPARE(numberReads, distinct);
    else
        QVERIFY2(numberReads >= rowCount, qPrintable(QString::number(numberReads)));
    // Whichever way was taken, listeners see one change and one calculation for the whole burst.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(calculated.count(), 1);
    // Only now does the reference catch up. The reset gives the expected result from scratch, and
    // its groups are opened to match the measured controller.
    fresh.endUpdate();
    fresh.reset();
    fresh.expandAll();
    QCOMPARE(sortedRows(controller), sortedRows(fresh));
    QCOMPARE(TavlonTest::viewRows(controller), TavlonTest::viewRows(fresh));
    QCOMPARE(controller.summary()->footerText(2), fresh.summary()->footerText(2));
    QCOMPARE(controller.summary()->footerText(1), fresh.summary()->footerText(1));
    // Groups are paired by index, which relies on the equal view rows checked just above.
    for (int i = 0; i < fresh.groupCount(); ++i)
        QCOMPARE(
            controller.summary()->groupText(controller.group(i), 2), fresh.summary()->groupText(fresh.group(i), 2));
}

void tst_GridModelController::insertOrRemoveShareDecidesRebuild_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("inPlace");
    // The same limit as for bursts: 12 of 96 rows are handled in place, 13 are not.
    QTest::newRow("insert an eighth") << false << 12 << true;
    QTest::newRow("insert one more") << false << 13 << false;
    QTest::newRow("remove an eighth") << true << 12 << true;
    QTest::newRow("remove one more") << true << 13 << false;
}

// Rows inserted or removed outside an update join or leave the groups in
// place while they are at most an eighth of the rows: the sums read only
// the inserted rows' numbers, or none. Past that one rebuild reads every
// row. Both end as a reset, focus included.
void tst_GridModelController::insertOrRemoveShareDecidesRebuild()
{
    QFETCH(bool, remove);
    QFETCH(int, count);
    QFETCH(bool, inPlace);
    const int rowCount = 96;
    int numberReads = 0;
    auto value = [&](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        if (column == 2 && role == Qt::DisplayRole)
            ++numberReads;
        // 101 is prime, so the keys of the initial 96 rows are all distinct and the sort order has
        // no ties.
        return column == 0 ? row % 4 : column == 1 ? (row * 37) % 101 : row;
    };
    CountingTableModel model(rowCount, 3, value);
    GridModelController controller(nullptr);
    GridModelController fresh(nullptr);
    for (GridModelController *each : {&controller, &fresh}) {
        each->setModel(&model);
        ControllerUpdateLocker update(each);
        each->setGroupColumn(0, -1, GridSortEntry::Ascending);
        each->setSortColumn(1, -1, GridSortEntry::Ascending);
        each->summary()->setFooterSummary(2, Qt::DisplayRole, GridSummary::Sum);
        each->summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Minimum);
        each->summary()->setGroupSummaryAll(2, Qt::DisplayRole, GridSummary::Average);
        each->reset();
    }
    controller.expandAll();
    // On a row that the removal takes away.
    controller.setFocusedRowIndex(controller.rowIndexOfSortedPosition(controller.sortedPositionOf(30)));
    // The spies start once grouping, expansion and focus are set, so only the insert or removal is
    // counted.
    QSignalSpy changed(&controller, &GridModelController::changed);
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);

    // Held back so that its reads stay out of the counter, as the edit below is heard by both
    // controllers.
    fresh.beginUpdate();
    numberReads = 0;
    // Removing from row 25 takes row 30, the focused one, with it. Inserting at row 25 only pushes
    // it down by count.
    if (remove)
        model.removeRows(25, count);
    else
        model.insertRows(25, count);
    // A removal in place may not read a single number, so the new sums have to come from what the
    // controller already holds. The bound for a rebuild is the row count after a removal, 83 for
    // 13 rows, which an insert exceeds as well.
    if (inPlace)
        QCOMPARE(numberReads, remove ? 0 : count);
    else
        QVERIFY2(numberReads >= rowCount - count, qPrintable(QString::number(numberReads)));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(calculated.count(), 1);
    fresh.endUpdate();
    fresh.reset();
    fresh.expandAll();
    QCOMPARE(sortedRows(controller), sortedRows(fresh));
    QCOMPARE(TavlonTest::viewRows(controller), TavlonTest::viewRows(fresh));
    // A removed focused row hands the focus to the row that takes its number.
    const int focused = remove ? 30 : 30 + count;
    // The focus is an index among the view rows, group rows included, so the model row is
    // translated through its sorted position in the reference. With 12 rows removed, row 30 is the
    // former row 42.
    QCOMPARE(controller.focusedRowIndex(), fresh.rowIndexOfSortedPosition(fresh.sortedPositionOf(focused)));
    QCOMPARE(controller.summary()->footerText(2), fresh.summary()->footerText(2));
    QCOMPARE(controller.summary()->footerText(1), fresh.summary()->footerText(1));
    // The average depends on both sum and count, so a group that kept an old count would show here
    // even if its sum were right.
    for (int i = 0; i < fresh.groupCount(); ++i)
        QCOMPARE(
            controller.summary()->groupText(controller.group(i), 2), fresh.summary()->groupText(fresh.group(i), 2));
}

// A class with Q_OBJECT defined in a .cpp file needs its moc output included below it, or the
// meta-object code is missing when linking.
TVL_TEST_MAIN(tst_GridModelController)
#include "tst_gridmodelcontroller.moc"
