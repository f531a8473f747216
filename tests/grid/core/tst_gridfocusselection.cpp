/*
 * Checks how GridModelController keeps focus, selection and a new row's values attached to their
 * data while rows are sorted, grouped, filtered, inserted or removed. Two row numbers are in play:
 * the view index, which changes with each rebuild, and the model row, which sorting and filtering
 * leave alone. Tests change sort, group or filter settings and then call reset() to rebuild the
 * view, whereas edits to the model reach the controller without it. Selection takes two steps:
 * ranges are set as pending, then commitSelection() moves the acceptable ones to the committed
 * list. New row values are likewise stored in the controller first and written to the model by
 * insertNewRow().
 */
#include "controllertesttools.h"
#include "gridsortentry.h"
#include "testsupport.h"

#include "gridmodelfilter.h"
#include "gridpersistentrowindex.h"
#include "gridrowindexlist.h"
#include "gridselectedcells.h"
#include "gridselectionrange.h"

#include <QSignalSpy>

using namespace Tavlon;
using TavlonTest::findGroup;
using TavlonTest::makeTextModel;
using TavlonTest::VectorTableModel;
using TavlonTest::viewRows;

namespace {

// Inserts empty rows and records every write; writes to one column can be refused.
class RecordingModel : public VectorTableModel
{
public:
    using VectorTableModel::VectorTableModel;

    // Accepts rows from 0 up to and including rowCount(), which appends. The inserted rows hold no
    // values, so a cell that is not written afterwards reads back as an invalid QVariant.
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (refuseInsert || parent.isValid() || row < 0 || row > rowCount())
            return false;
        insertRowsWith(row, QVector<Row>(count));
        return true;
    }
    // Logs before the refusal check, so a refused write shows up in the list as well. An entry
    // reads column:role=value: "0:2=x" is x written to column 0 with role 2, Qt::EditRole. The row
    // is not recorded.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        writes.append(QStringLiteral("%1:%2=%3").arg(index.column()).arg(role).arg(value.toString()));
        if (index.column() == refusedColumn)
            return false;
        return VectorTableModel::setData(index, value, role);
    }

    bool refuseInsert = false;
    // No column has number -1, so by default no write is refused.
    int refusedColumn = -1;
    QStringList writes;
};

// The position in the list is the view row and the value is the model row: {1, 2, 0} means that
// model row 1 is shown first.
QVector<int> modelRowsShown(GridModelController &controller)
{
    QVector<int> rows;
    for (int i = 0; i < controller.rowCount(); ++i)
        rows.append(controller.row(i)->modelRow());
    return rows;
}

// Moves the caller's cursor to its end. To read the cells again, ask the controller for
// selectedCells() once more.
QStringList cellsOf(GridSelectedCells *cells)
{
    QStringList list;
    for (; !cells->atEnd(); cells->next())
        list.append(QStringLiteral("%1,%2").arg(cells->rowIndex()).arg(cells->column()));
    return list;
}

// Rows 0..n-1 with the int key given, and a second column of text.
VectorTableModel *makeKeyModel(const QVector<int> &keys, QObject *parent)
{
    auto *model = new VectorTableModel(2, parent);
    QVector<VectorTableModel::Row> rows;
    // The text carries the row's original number, so a test can still recognise the row after
    // insertions or removals have shifted its model row.
    for (int i = 0; i < keys.size(); ++i)
        rows.append({keys.at(i), QStringLiteral("r%1").arg(i)});
    model->appendRows(rows);
    return model;
}

} // namespace

// A slot ending in _data supplies the table for the slot of the same name without the suffix,
// which then runs once per newRow(). The two names have to stay in step.
class tst_GridFocusSelection : public QObject
{
    Q_OBJECT

private slots:
    void focusFollowsModelRowThroughResort();
    void focusFollowsRowsInsertedBefore();
    void lostFocus_data();
    void lostFocus();
    void focusOnGroupRowStaysWhenExpanded();
    void collapsingMovesFocusAndRangeEnds();
    void collapsingOuterGroupMovesNestedGroupRowIndex();
    void focusedGroupRowIsNotReexpanded();
    void focusedDataRowOpensItsNewGroup();
    void focusedGroupRowFollowsItsGroup();
    void setFocusedRowAndColumn();

    void rangeOrdersEnds_data();
    void rangeOrdersEnds();
    void rangeValidityAndIntersection_data();
    void rangeValidityAndIntersection();
    void commitDropsInvalidAndOverlappingRanges();
    void nestedSelectionUpdatesSignalOnce();
    void rowAndCellSelection();
    void selectedCellsEachOnceInOrder_data();
    void selectedCellsEachOnceInOrder();
    void selectedCellsSkipLostRanges();
    void rangeCopyOutlivesController();
    void persistentIndexCopiesRegister();
    void rowIndexListIsEmpty();

    void newRowValueUnsetIsInvalid();
    void insertNewRowWritesValuesInColumnOrder();
    void insertNewRowSkipsFilter();
    void refusedInsertWritesNothing();
    void refusedWriteRemovesInsertedRow();
};

void tst_GridFocusSelection::focusFollowsModelRowThroughResort()
{
    VectorTableModel *model = makeKeyModel({3, 1, 2, 5, 4}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    // Keys 1, 2, 3, 4, 5 belong to model rows 1, 2, 0, 4, 3. View row 1 is therefore model row 2,
    // with key 2, and that is the row focused next.
    QCOMPARE(modelRowsShown(controller), QVector<int>({1, 2, 0, 4, 3}));
    controller.setFocusedRowIndex(1);
    controller.setFocusedColumn(1);
    QCOMPARE(controller.focusedRow()->modelRow(), 2);

    controller.setSortColumn(0, -1, GridSortEntry::Descending);
    controller.reset();
    QCOMPARE(modelRowsShown(controller), QVector<int>({3, 4, 0, 2, 1}));
    // Descending order puts key 2 second from the end. The view index goes from 1 to 3 while the
    // model row stays 2, and the focused column is untouched.
    QCOMPARE(controller.focusedRowIndex(), 3);
    QCOMPARE(controller.focusedRow()->modelRow(), 2);
    QCOMPARE(controller.focusedColumn(), 1);
    // A cell is focused only if both its row and its column match.
    QVERIFY(controller.isFocused(controller.row(3), 1));
    QVERIFY(!controller.isFocused(controller.row(3), 0));
    QVERIFY(!controller.isFocusedRow(controller.row(2)));
}

void tst_GridFocusSelection::focusFollowsRowsInsertedBefore()
{
    VectorTableModel *model = makeKeyModel({1, 2, 3}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setFocusedRowIndex(2);
    // No reset() here: the controller has to react to the model's own change. Two rows above the
    // focus move it from 2 to 4.
    model->insertRowsWith(0, {{9, "a"}, {8, "b"}});
    QCOMPARE(controller.focusedRowIndex(), 4);
    QCOMPARE(model->value(controller.focusedRow()->modelRow(), 1).toString(), QStringLiteral("r2"));
    // Removes "a", "b" and "r0". That leaves "r1" and "r2", so the focus moves from 4 to 1.
    model->removeRows(0, 3);
    QCOMPARE(controller.focusedRowIndex(), 1);
    QCOMPARE(model->value(controller.focusedRow()->modelRow(), 1).toString(), QStringLiteral("r2"));
}

void tst_GridFocusSelection::lostFocus_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("filtered"); // else the focused row is removed
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<int>("column");
    // A lost row does not imply a lost column: here the row index is -1 and the column is still 1.
    // Only the case without columns clears both.
    QTest::newRow("filtered out, without grouping it stays lost") << false << 2 << true << -1 << 1;
    QTest::newRow("filtered out, with grouping it moves to row 0") << true << 2 << true << 0 << 1;
    QTest::newRow("removed, without grouping it stays lost") << false << 2 << false << -1 << 1;
    QTest::newRow("removed, with grouping it moves to row 0") << true << 2 << false << 0 << 1;
    QTest::newRow("removed, with grouping and no columns it is cleared") << true << 0 << false << -1 << -1;
}

void tst_GridFocusSelection::lostFocus()
{
    QFETCH(bool, grouped);
    QFETCH(int, columns);
    QFETCH(bool, filtered);
    QFETCH(int, rowIndex);
    QFETCH(int, column);
    auto *model = new VectorTableModel(columns, this);
    model->appendRows({{"A", "keep"}, {"B", "keep"}, {"A", "keep"}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    if (grouped) {
        controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
        controller.reset();
        controller.expandAll();
    }
    // With two columns the last visible row is model row 2 when ungrouped, and model row 1, under
    // B, when grouped. The removal below runs from there to the end of the model: taking out row 1
    // alone would let row 2 move up to number 1, and the focus would find a row again.
    controller.setFocusedRowIndex(controller.rowCount() - 1);
    controller.setFocusedColumn(1);
    QVERIFY(controller.focusedRowIndex() >= 0);
    const int focused = controller.focusedRow()->modelRow();
    if (filtered) {
        // Only the focused row stops matching "keep" in column 1, so the other two stay visible
        // and give the focus somewhere to go.
        model->setValueSilently(focused, 1, "drop");
        controller.filter()->addCondition(1, Qt::DisplayRole, "keep");
        controller.reset();
        // Makes sure the row has really left the view before the focus is judged.
        QCOMPARE(controller.sortedPositionOf(focused), -1);
    } else {
        // The focus keeps the removed row's number, which no row has any more.
        QVERIFY(model->removeRows(focused, model->rowCount() - focused));
    }
    QCOMPARE(controller.focusedRowIndex(), rowIndex);
    QCOMPARE(controller.focusedColumn(), column);
}

void tst_GridFocusSelection::focusOnGroupRowStaysWhenExpanded()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}, {"B"}}, 1, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    // Both groups are still collapsed, so view row 1 is the group row of B.
    controller.setFocusedRowIndex(1);
    QVERIFY(controller.expandGroup(findGroup(controller, "B")));
    QCOMPARE(controller.focusedRowIndex(), 1);
    QVERIFY(controller.focusedRow()->isGroupRow());
    // View row 2 is B's first data row, model row 1, which is also the model row its group row
    // stands for. Comparing model rows alone would report both as focused.
    QVERIFY(!controller.isFocusedRow(controller.row(2)));
}

void tst_GridFocusSelection::collapsingMovesFocusAndRangeEnds()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"A"}, {"B"}, {"B"}}, 1, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.expandAll();
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "D 0", "D 1", "G0 B+", "D 2", "D 3"}));
    controller.setFocusedRowIndex(2);
    // The range runs from "D 1" in group A to "D 2" in group B, so collapsing A hides its start
    // but not its end.
    controller.setPendingSelection(
        {GridSelectionRange(&controller, controller.row(2)->cell(0), controller.row(4)->cell(0))});

    QVERIFY(controller.collapseGroup(findGroup(controller, "A")));
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B+", "D 2", "D 3"}));
    QCOMPARE(controller.focusedRowIndex(), 0);
    QVERIFY(controller.focusedRow()->isGroupRow());
    const GridSelectionRange &range = controller.pendingSelection().first();
    // The start climbs to the group row of A. The end keeps its data row, whose view index drops
    // from 4 to 2 because two rows above it vanished.
    QCOMPARE(range.startRowIndex(), 0);
    QCOMPARE(range.endRowIndex(), 2);
    // A group column of 0 marks a cell on a group row grouped by column 0; -1 marks one on a data
    // row.
    QCOMPARE(range.start().groupColumn(), 0);
    QCOMPARE(range.end().groupColumn(), -1);

    // Expanding again keeps both on the group row.
    QVERIFY(controller.expandGroup(findGroup(controller, "A")));
    QCOMPARE(controller.focusedRowIndex(), 0);
    QCOMPARE(range.startRowIndex(), 0);
}

void tst_GridFocusSelection::collapsingOuterGroupMovesNestedGroupRowIndex()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"A", "y"}, {"B", "x"}}, 2, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.setGroupColumn(1, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.expandAll();
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "G1 x+", "D 0", "G1 y+", "D 1", "G0 B+", "G1 x+", "D 2"}));
    // View row 3 is the nested group row "G1 y+".
    controller.setFocusedRowIndex(3);

    QVERIFY(controller.collapseGroup(findGroup(controller, "A")));
    // The nested group row is hidden along with the data rows, so the focus has to climb to the
    // row of A at level 0, not stay on an index that now belongs to something else.
    QCOMPARE(controller.focusedRowIndex(), 0);
    QCOMPARE(controller.focusedRow()->groupLevel(), 0);
}

void tst_GridFocusSelection::focusedGroupRowIsNotReexpanded()
{
    VectorTableModel *model = makeTextModel({{"A", "1"}, {"B", "2"}, {"A", "3"}}, 2, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.setFocusedRowIndex(0);
    QVERIFY(controller.focusedRow()->isGroupRow());
    // The edit leaves the grouping as it was. The focused row of A also stands for model row 0,
    // and restoring the focus as if it were that data row would open the group. This is checked
    // after the edit and again after an explicit reset().
    model->setData(model->index(1, 1), "changed");
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B"}));
    controller.reset();
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B"}));
    QCOMPARE(controller.focusedRowIndex(), 0);
}

void tst_GridFocusSelection::focusedDataRowOpensItsNewGroup()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"B", "y"}}, 2, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.setGroupColumn(1, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.expandAll();
    // The view is A, x, D 0, B, y, D 1 at this point, so index 2 is the data row of model row 0.
    controller.setFocusedRowIndex(2);
    QCOMPARE(controller.focusedRow()->modelRow(), 0);
    // Its values change: the groups that now hold it were never expanded.
    model->setData(model->index(0, 0), "C");
    model->setData(model->index(0, 1), "z");
    // Row 0 moves from A/x to C/x with the first edit and to C/z with the second. Both new levels
    // must be opened, or the focused data row would be hidden. C sorts after B, which takes the
    // focus from 2 to 5.
    QCOMPARE(viewRows(controller), QStringList({"G0 B+", "G1 y+", "D 1", "G0 C+", "G1 z+", "D 0"}));
    QCOMPARE(controller.focusedRowIndex(), 5);
}

void tst_GridFocusSelection::focusedGroupRowFollowsItsGroup()
{
    VectorTableModel *model = makeTextModel({{"A", "1"}, {"B", "2"}, {"B", "3"}}, 2, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.setSortColumn(1, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.setFocusedRowIndex(1);
    // A group row reports the model row of its first data row: B holds rows 1 and 2, and row 1
    // comes first in ascending order.
    QCOMPARE(controller.focusedRow()->modelRow(), 1);
    // Sorted the other way, row 2 now starts the group.
    controller.setSortColumn(1, -1, GridSortEntry::Descending);
    controller.reset();
    QCOMPARE(controller.focusedRowIndex(), 1);
    // The focus stays with the group B and not with model row 1, which is now second inside it.
    QCOMPARE(controller.focusedRow()->modelRow(), 2);
    QVERIFY(controller.focusedRow()->isGroupRow());
}

void tst_GridFocusSelection::setFocusedRowAndColumn()
{
    VectorTableModel *model = makeKeyModel({1, 2}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    QCOMPARE(controller.focusedRowIndex(), -1);
    QCOMPARE(controller.focusedRow(), nullptr);
    controller.setFocusedRowIndex(1);
    controller.setFocusedColumn(1);
    QCOMPARE(controller.focusedRowIndex(), 1);
    // Setting the same row again keeps the column.
    controller.setFocusedRow(controller.row(1));
    QCOMPARE(controller.focusedColumn(), 1);
    // The last row is 1. An index beyond it is not clamped: it clears the focus, and the column
    // goes with it.
    controller.setFocusedRowIndex(5);
    QCOMPARE(controller.focusedRowIndex(), -1);
    QCOMPARE(controller.focusedColumn(), -1);
    QVERIFY(!controller.isFocusedRow(nullptr));
}

void tst_GridFocusSelection::rangeOrdersEnds_data()
{
    QTest::addColumn<int>("rowA");
    QTest::addColumn<int>("columnA");
    QTest::addColumn<int>("rowB");
    QTest::addColumn<int>("columnB");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("endRow");
    QTest::addColumn<int>("endColumn");
    QTest::newRow("ordered") << 2 << 1 << 5 << 3 << 2 << 1 << 5 << 3;
    QTest::newRow("reversed") << 5 << 3 << 2 << 1 << 2 << 1 << 5 << 3;
    // Rows and columns are ordered independently. From (5,1) and (2,3) the rows swap and the
    // columns do not, giving (2,1) to (5,3).
    QTest::newRow("columns crossed") << 5 << 1 << 2 << 3 << 2 << 1 << 5 << 3;
    // Within one row only the columns need swapping: 3 and 0 become 0 and 3.
    QTest::newRow("one row") << 4 << 3 << 4 << 0 << 4 << 0 << 4 << 3;
}

void tst_GridFocusSelection::rangeOrdersEnds()
{
    QFETCH(int, rowA);
    QFETCH(int, columnA);
    QFETCH(int, rowB);
    QFETCH(int, columnB);
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(int, endRow);
    QFETCH(int, endColumn);
    VectorTableModel *model = makeKeyModel({0, 1, 2, 3, 4, 5, 6}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    // The table uses columns up to 3 although the model has two, and the range must still be
    // valid: column numbers are not checked against the model.
    const GridSelectionRange range(
        &controller, controller.row(rowA)->cell(columnA), controller.row(rowB)->cell(columnB));
    QCOMPARE(range.startRowIndex(), startRow);
    QCOMPARE(range.start().column(), startColumn);
    QCOMPARE(range.endRowIndex(), endRow);
    QCOMPARE(range.end().column(), endColumn);
    QVERIFY(range.isValid());
}

void tst_GridFocusSelection::rangeValidityAndIntersection_data()
{
    QTest::addColumn<QVector<int>>("first"); // start row, start column, end row, end column
    QTest::addColumn<QVector<int>>("second");
    QTest::addColumn<bool>("intersects");
    QTest::newRow("same top-left") << QVector<int>({1, 0, 2, 1}) << QVector<int>({1, 0, 1, 0}) << true;
    QTest::newRow("rows apart") << QVector<int>({0, 0, 1, 3}) << QVector<int>({2, 0, 3, 3}) << false;
    // Both ends are inclusive, so sharing the single cell (2,3) is enough to intersect.
    QTest::newRow("rows touch") << QVector<int>({0, 0, 2, 3}) << QVector<int>({2, 3, 3, 4}) << true;
    QTest::newRow("columns apart") << QVector<int>({0, 0, 3, 1}) << QVector<int>({0, 2, 3, 3}) << false;
    QTest::newRow("one inside the other") << QVector<int>({0, 0, 4, 4}) << QVector<int>({2, 2, 2, 2}) << true;
    // The rows and columns would overlap, but a range that is not valid intersects nothing.
    QTest::newRow("column -1 is invalid") << QVector<int>({0, -1, 3, 2}) << QVector<int>({0, 0, 3, 2}) << false;
    // Column -1 at both ends stands for whole rows, and then only the rows decide. These two share
    // row 2.
    QTest::newRow("whole rows overlapping") << QVector<int>({0, -1, 2, -1}) << QVector<int>({2, -1, 4, -1}) << true;
    QTest::newRow("whole rows apart") << QVector<int>({0, -1, 1, -1}) << QVector<int>({3, -1, 4, -1}) << false;
}

void tst_GridFocusSelection::rangeValidityAndIntersection()
{
    QFETCH(QVector<int>, first);
    QFETCH(QVector<int>, second);
    QFETCH(bool, intersects);
    VectorTableModel *model = makeKeyModel({0, 1, 2, 3, 4}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    auto make = [&](const QVector<int> &r) {
        return GridSelectionRange(&controller, controller.row(r[0])->cell(r[1]), controller.row(r[2])->cell(r[3]));
    };
    const GridSelectionRange a = make(first);
    const GridSelectionRange b = make(second);
    // Asked from both sides, since the answer must not depend on which range is the receiver.
    QCOMPARE(a.intersects(b), intersects);
    QCOMPARE(b.intersects(a), intersects);
    // A start column of -1 is allowed only together with an end column of -1: {0, -1, 2, -1} is
    // valid and {0, -1, 3, 2} is not.
    QCOMPARE(a.isValid(), first[1] != -1 || first[3] == -1);
}

void tst_GridFocusSelection::commitDropsInvalidAndOverlappingRanges()
{
    VectorTableModel *model = makeKeyModel({0, 1, 2, 3, 4, 5}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    auto cell = [&](int row, int column) { return controller.row(row)->cell(column); };
    controller.setPendingSelection({GridSelectionRange(&controller, cell(0, 0), cell(2, 1))});
    controller.commitSelection();
    QCOMPARE(controller.committedSelection().size(), 1);
    QVERIFY(controller.pendingSelection().isEmpty());

    // Order matters within one commit: the range from (4,0) to (5,1) comes before the single cell
    // (5,1), so the larger one is kept and the cell is dropped.
    controller.setPendingSelection({GridSelectionRange(&controller, cell(0, 0), cell(0, 0)),
        GridSelectionRange(&controller, cell(4, 0), cell(5, 1)),
        GridSelectionRange(&controller, cell(5, 1), cell(5, 1)),
        GridSelectionRange(&controller, GridRowCell(), cell(3, 0))});
    controller.commitSelection();
    // The same top-left cell, a range overlapping one committed just before,
    // and one without a start row are all dropped.
    QCOMPARE(controller.committedSelection().size(), 2);
    // Tells which of the four survived, which the size alone would not.
    QCOMPARE(controller.committedSelection().at(1).startRowIndex(), 4);

    controller.clearSelection();
    QVERIFY(controller.committedSelection().isEmpty());
}

void tst_GridFocusSelection::nestedSelectionUpdatesSignalOnce()
{
    VectorTableModel *model = makeKeyModel({0, 1, 2}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    // Created after setModel(), so signals sent while the model is attached are not counted.
    QSignalSpy selected(&controller, &GridModelController::selectChanged);
    const GridSelectionRange range(&controller, controller.row(0)->cell(0), controller.row(1)->cell(0));

    controller.beginSelectionUpdate();
    controller.setPendingSelection({range});
    // The same range twice: the commit below keeps one of them, as the size check at the end
    // shows.
    controller.setPendingSelection({range, range});
    controller.beginSelectionUpdate();
    controller.commitSelection();
    // Closes only the inner update. The outer one is still open, so the signal has to wait
    // although the selection has already changed.
    controller.endSelectionUpdate();
    QCOMPARE(selected.count(), 0);
    controller.endSelectionUpdate();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(controller.committedSelection().size(), 1);

    // Outside a begin/end pair a change is signalled by the call itself.
    controller.clearSelection();
    QCOMPARE(selected.count(), 2);
}

void tst_GridFocusSelection::rowAndCellSelection()
{
    VectorTableModel *model = makeKeyModel({0, 1, 2, 3, 4}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    auto cell = [&](int row, int column) { return controller.row(row)->cell(column); };
    controller.setPendingSelection({GridSelectionRange(&controller, cell(0, 0), cell(1, 1))});
    controller.commitSelection();
    // Left pending on purpose: the checks below expect committed and pending ranges to count
    // alike.
    controller.setPendingSelection({GridSelectionRange(&controller, cell(3, 1), cell(3, 1))});

    QVERIFY(controller.isRowSelected(controller.row(1)));
    QVERIFY(!controller.isRowSelected(controller.row(2)));
    // One selected cell is enough for its row to count as selected; in row 3 only column 1 is.
    QVERIFY(controller.isRowSelected(controller.row(3)));
    QVERIFY(!controller.isRowSelected(nullptr));
    QVERIFY(controller.isCellSelected(cell(1, 1)));
    QVERIFY(!controller.isCellSelected(cell(1, 2)));
    QVERIFY(controller.isCellSelected(cell(3, 1)));
    QVERIFY(!controller.isCellSelected(cell(3, 0)));
}

void tst_GridFocusSelection::selectedCellsEachOnceInOrder_data()
{
    QTest::addColumn<QVector<int>>("committed"); // quadruples: start row, start column, end row, end column
    QTest::addColumn<QVector<int>>("pending");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("nothing") << QVector<int>() << QVector<int>() << QStringList();
    QTest::newRow("one range") << QVector<int>({1, 1, 2, 2}) << QVector<int>()
                               << QStringList({"1,1", "1,2", "2,1", "2,2"});
    // Cell (1,1) lies in both ranges and is listed once. The result runs by row, then by column,
    // whichever range a cell came from.
    QTest::newRow("pending overlaps committed") << QVector<int>({0, 0, 1, 1}) << QVector<int>({1, 1, 2, 2})
                                                << QStringList({"0,0", "0,1", "1,0", "1,1", "1,2", "2,1", "2,2"});
    // Committed with column 3 first, yet column 0 is listed first, and columns 1 and 2 between the
    // two ranges are skipped.
    QTest::newRow("columns apart on one row")
        << QVector<int>({0, 3, 0, 3, 0, 0, 0, 0}) << QVector<int>() << QStringList({"0,0", "0,3"});
    QTest::newRow("rows with a gap") << QVector<int>({4, 0, 4, 1}) << QVector<int>({1, 2, 1, 2})
                                     << QStringList({"1,2", "4,0", "4,1"});
    // Cell (2,0) is covered by three ranges at once. Rows 1 to 3 gain column 1 from the widest
    // pending range, and rows 0 and 4 have column 0 alone.
    QTest::newRow("nested") << QVector<int>({0, 0, 4, 0}) << QVector<int>({2, 0, 2, 0, 1, 0, 3, 1})
                            << QStringList({"0,0", "1,0", "1,1", "2,0", "2,1", "3,0", "3,1", "4,0"});
}

void tst_GridFocusSelection::selectedCellsEachOnceInOrder()
{
    QFETCH(QVector<int>, committed);
    QFETCH(QVector<int>, pending);
    QFETCH(QStringList, cells);
    VectorTableModel *model = makeKeyModel({0, 1, 2, 3, 4, 5}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    auto ranges = [&](const QVector<int> &q) {
        QList<GridSelectionRange> list;
        // Takes four numbers per range. An empty list gives no ranges, and an incomplete group at
        // the end would be ignored.
        for (int i = 0; i + 3 < q.size(); i += 4)
            list.append(GridSelectionRange(
                &controller, controller.row(q[i])->cell(q[i + 1]), controller.row(q[i + 2])->cell(q[i + 3])));
        return list;
    };
    // Committed ranges may overlap when they come from separate commits.
    for (const GridSelectionRange &range : ranges(committed)) {
        controller.setPendingSelection({range});
        controller.commitSelection();
    }
    controller.setPendingSelection(ranges(pending));
    GridSelectedCells *selected = controller.selectedCells();
    // A new cursor already stands on its first cell, so it is at the end from the start only if
    // nothing is selected.
    QCOMPARE(selected->atEnd(), cells.isEmpty());
    QCOMPARE(cellsOf(selected), cells);
    QVERIFY(selected->atEnd());
    // Past the end next() returns true, and row() is then null.
    QVERIFY(selected->next());
    QCOMPARE(selected->row(), nullptr);

    selected = controller.selectedCells();
    if (!cells.isEmpty()) {
        // The expected text is split at the comma: "1,2" means view row 1 and column 2. This
        // checks that a new call starts again at the first cell and that row() and cell() agree
        // with the index and column used above.
        QCOMPARE(selected->row(), controller.row(cells.first().section(',', 0, 0).toInt()));
        QCOMPARE(selected->cell().column(), cells.first().section(',', 1).toInt());
    }
}

void tst_GridFocusSelection::selectedCellsSkipLostRanges()
{
    VectorTableModel *model = makeKeyModel({1, 2, 1, 2}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setPendingSelection(
        {GridSelectionRange(&controller, controller.row(0)->cell(0), controller.row(1)->cell(0)),
            GridSelectionRange(&controller, controller.row(2)->cell(1), controller.row(2)->cell(1))});
    // Keeps the rows with key 1, which are model rows 0 and 2.
    controller.filter()->addCondition(0, Qt::DisplayRole, 1);
    controller.reset();
    // Model row 1 is filtered out: the first range lost its end.
    QCOMPARE(modelRowsShown(controller), QVector<int>({0, 2}));
    // The first range is left out as a whole, even though its start row is still visible. The
    // second was set on view row 2 and follows its model row to view row 1.
    QCOMPARE(cellsOf(controller.selectedCells()), QStringList({"1,1"}));
}

void tst_GridFocusSelection::rangeCopyOutlivesController()
{
    VectorTableModel *model = makeKeyModel({0, 1, 2}, this);
    auto *controller = new GridModelController(nullptr);
    controller->setModel(model);
    GridSelectionRange range(controller, controller->row(0)->cell(0), controller->row(2)->cell(1));
    controller->setPendingSelection({range});
    // The index and the range are local and live on after the controller is deleted, so its
    // destructor has to detach them.
    GridPersistentRowIndex index(controller);
    index.setRow(controller->row(1));
    QVERIFY(range.isValid());
    delete controller;

    // Copying now must not touch the deleted controller; the null controller in the copy shows
    // that the original had been detached.
    GridSelectionRange copy = range;
    QCOMPARE(copy.start().controller(), nullptr);
    QVERIFY(!copy.isValid());
    QCOMPARE(copy.startRowIndex(), -1);
    // The start row is null here as well. Two nulls must not be taken for a match.
    QVERIFY(!copy.containsRow(nullptr));
    QCOMPARE(index.row(), nullptr);
    GridPersistentRowIndex other(nullptr);
    other = index;
    // The stored model row outlives the controller and is carried over by the assignment, even
    // though row() can no longer resolve it.
    QCOMPARE(other.modelRow(), 1);
}

void tst_GridFocusSelection::persistentIndexCopiesRegister()
{
    VectorTableModel *model = makeKeyModel({3, 2, 1}, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    GridPersistentRowIndex index(&controller);
    index.setRow(controller.row(0));
    index.setColumn(4);
    // Copies are made both by construction and by assigning to an index that had no controller.
    // One that failed to register would miss the rebuild below and keep its old view index 0.
    GridPersistentRowIndex copy(index);
    GridPersistentRowIndex assigned(nullptr);
    assigned = index;
    QCOMPARE(assigned.controller(), &controller);

    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    // Every copy was re-anchored to model row 0, now the last row.
    QCOMPARE(controller.rowIndexOf(&index), 2);
    QCOMPARE(controller.rowIndexOf(&copy), 2);
    QCOMPARE(controller.rowIndexOf(&assigned), 2);
    QCOMPARE(copy.column(), 4);
    QVERIFY(copy.isRow(controller.row(2)));
    QCOMPARE(copy.row(), controller.row(2));
    // Clears the column and the row of this copy, after which the controller finds no view row for
    // it.
    copy.reset();
    QCOMPARE(copy.column(), -1);
    QCOMPARE(controller.rowIndexOf(&copy), -1);
}

void tst_GridFocusSelection::rowIndexListIsEmpty()
{
    GridModelController controller(nullptr);
    // Without a model or a selection the list is empty, and asking for a position outside it gives
    // -1.
    QCOMPARE(controller.rowIndexList()->count(), 0);
    QCOMPARE(controller.rowIndexList()->rowIndex(0), -1);
}

void tst_GridFocusSelection::newRowValueUnsetIsInvalid()
{
    GridModelController controller(nullptr);
    // Values are kept by the controller itself, so no model is needed to store or read them.
    controller.setNewRowValue(2, QStringLiteral("x"));
    QVERIFY(!controller.newRowValue(1).isValid());
    QCOMPARE(controller.newRowValue(2), QVariant(QStringLiteral("x")));
}

void tst_GridFocusSelection::insertNewRowWritesValuesInColumnOrder()
{
    auto *model = new RecordingModel(3, this);
    model->appendRows({{"a", "b", "c"}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    // Set out of order and column 2 twice, to show that the later value replaces the earlier one
    // and that writing follows the column number.
    controller.setNewRowValue(2, QStringLiteral("z"));
    controller.setNewRowValue(0, QStringLiteral("x"));
    controller.setNewRowValue(2, QStringLiteral("zz"));
    controller.setNewRow(1);
    QVERIFY(controller.insertNewRow(1));
    // Column 1 was never given a value, so it is not written at all and its cell stays invalid.
    QCOMPARE(model->writes, QStringList({"0:2=x", "2:2=zz"}));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->value(1, 0), QVariant("x"));
    QVERIFY(!model->value(1, 1).isValid());
    QCOMPARE(controller.rowCount(), 2);
}

void tst_GridFocusSelection::insertNewRowSkipsFilter()
{
    auto *model = new RecordingModel(2, this);
    model->appendRows({{"keep", "1"}, {"drop", "2"}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.filter()->addCondition(0, Qt::DisplayRole, "keep");
    controller.reset();
    QCOMPARE(controller.rowCount(), 1);
    // Only column 1 gets a value. Column 0 of the new row stays empty and does not match "keep",
    // so an ordinary pass of the filter would hide the row.
    controller.setNewRowValue(1, QStringLiteral("3"));
    controller.setNewRow(2);
    QVERIFY(controller.insertNewRow(2));
    // The new model row 2 is shown despite the filter, while the "drop" row stays hidden.
    QCOMPARE(modelRowsShown(controller), QVector<int>({0, 2}));
}

void tst_GridFocusSelection::refusedInsertWritesNothing()
{
    auto *model = new RecordingModel(2, this);
    model->appendRows({{"a", "b"}});
    model->refuseInsert = true;
    GridModelController controller(nullptr);
    // With no model set the call has nothing to insert into and returns false.
    QVERIFY(!controller.insertNewRow(0));
    controller.setModel(model);
    controller.setNewRowValue(0, 1);
    QVERIFY(!controller.insertNewRow(1));
    // A value was waiting, but after a refused insertion no write may be tried: it would land in
    // an existing row or in none.
    QVERIFY(model->writes.isEmpty());
    QCOMPARE(model->rowCount(), 1);
}

void tst_GridFocusSelection::refusedWriteRemovesInsertedRow()
{
    auto *model = new RecordingModel(3, this);
    model->appendRows({{"a", "b", "c"}, {"d", "e", "f"}});
    // Column 1 lies between two writable columns, so the test sees one write succeed, one fail and
    // whether a third is tried.
    model->refusedColumn = 1;
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setNewRowValue(0, QStringLiteral("x"));
    controller.setNewRowValue(1, QStringLiteral("y"));
    controller.setNewRowValue(2, QStringLiteral("z"));
    controller.setNewRow(2);
    QVERIFY(!controller.insertNewRow(2));
    // Stopped at the refused write, and the half-written row is gone again.
    QCOMPARE(model->writes, QStringList({"0:2=x", "1:2=y"}));
    QCOMPARE(model->rowCount(), 2);
    // Row 1 still starts with "d", so it was the inserted row that got removed and not one of the
    // original two.
    QCOMPARE(model->value(1, 0), QVariant("d"));
    QCOMPARE(modelRowsShown(controller), QVector<int>({0, 1}));
    // A failed insertion also ends the new row state: the number set above goes back to -1.
    QCOMPARE(controller.newRow(), -1);
}

TVL_TEST_MAIN(tst_GridFocusSelection)
#include "tst_gridfocusselection.moc"
