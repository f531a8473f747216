/*
 * Checks how GridModelController turns a table model into grouped view rows: group ranges,
 * expanding and collapsing, the notifier's veto, row lookup, row lifetime and focus. A test fills
 * a model, has groupBy() set the group columns and reset the controller, acts on groups or model
 * data, then compares the view with the list from viewRows(). In that list "G0 A+" is an expanded
 * level 0 group with value A, and "D 2" is the data row of model row 2. The tests share no state.
 * The last test drives long random sequences of changes and compares the controller with results
 * worked out in the test itself.
 */
#include "controllertesttools.h"
#include "gridsortentry.h"
#include "testsupport.h"

#include "gridsummary.h"

#include <QRandomGenerator>
#include <QSignalSpy>

using namespace Tavlon;
using TavlonTest::findGroup;
using TavlonTest::GroupNotifier;
using TavlonTest::makeTextModel;
using TavlonTest::VectorTableModel;
using TavlonTest::viewRows;

namespace {

// Grouped by column 0 (and by column 1 with two levels), ascending.
void groupBy(GridModelController &controller, QAbstractItemModel *model, int levels)
{
    // The model goes in first, then the group columns, and reset() comes last so that the rows are
    // sorted and grouped by the columns just set.
    controller.setModel(model);
    // The level number doubles as the column number: column 0 is added first and becomes level 0,
    // column 1 then becomes level 1. Tests that compare column() with level() rely on this.
    for (int level = 0; level < levels; ++level)
        controller.setGroupColumn(level, -1, GridSortEntry::Ascending);
    controller.reset();
}

} // namespace

class tst_GridGrouping : public QObject
{
    Q_OBJECT

private slots:
    void groupsOfEqualValues();
    void twoLevelsCollapsedShowTopGroups();
    void groupFieldsAtTwoLevels();
    void caseVariantsMakeOneGroup();
    void expansionKeyFollowsSortEquivalence();
    void refusedCollapseChangesNothing();
    void expandAndCollapseAnnounce();
    void expandAllWithOneRefusal();
    void collapseAllShowsTopGroups();
    void expansionSurvivesResort();
    void expansionKeyedByColumn();
    void dataChangesMoveRowsBetweenGroups();
    // Qt Test does not run a slot ending in _data as a test; it calls it to fill the table for the
    // slot of the same name, which then runs once per table row.
    void expandToModelRow_data();
    void expandToModelRow();
    void expandToModelRowRefused();
    void expandToModelRowOneLevelOpensOnlyItsGroup();
    void rowOfModelRowGivesHidingGroupRow();
    void rowIndexAtSearchesTops();
    void rowsOutOfRangeAreNull();
    void rowsAreMadeAgainAfterLayout();
    void transientRowsMatchKeptRows();
    void rowPointersLastUntilLayout();
    void setExpandedOnRow();
    void randomChangesKeepGroupsRowsAndFocus_data();
    void randomChangesKeepGroupsRowsAndFocus();
};

// The stable sort puts model rows 0, 2, 1 at positions 0, 1, 2, so A covers positions 0 to 1 and B
// position 2. Expanding A puts its two data rows between the headers and moves B from view row 1
// to 3.
void tst_GridGrouping::groupsOfEqualValues()
{
    VectorTableModel *model = makeTextModel({{"A", "1"}, {"B", "2"}, {"A", "3"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QCOMPARE(controller.groupCount(), 2);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B"}));

    // The spy is made after the grouping, so it counts only the signal of the expansion.
    QSignalSpy changed(&controller, &GridModelController::changed);
    QVERIFY(controller.expandGroup(findGroup(controller, "A")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "D 0", "D 2", "G0 B"}));
    QVERIFY(!controller.row(1)->isLastInGroup());
    QVERIFY(controller.row(2)->isLastInGroup());
    QCOMPARE(controller.row(2)->sortedPosition(), 1);
    // A group row answers with the first row of its group: B starts at sorted position 2, which
    // holds model row 1.
    QCOMPARE(controller.row(3)->sortedPosition(), 2);
    QCOMPARE(controller.row(3)->modelRow(), 1);
    QCOMPARE(controller.row(2)->group(), findGroup(controller, "A"));
    QCOMPARE(controller.row(2)->groupLevel(), 0);
    QCOMPARE(controller.row(2)->groupColumn(), 0);
}

// Three top groups and the five children A/x, A/y, B/x, B/z and C/x make eight groups, yet only
// three view rows, since hidden groups still count in groupCount().
void tst_GridGrouping::twoLevelsCollapsedShowTopGroups()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"A", "y"}, {"B", "x"}, {"B", "z"}, {"C", "x"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    QCOMPARE(controller.groupCount(), 8);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B", "G0 C"}));
    // The child groups share the header row of their collapsed parent.
    GridModelRow *first = controller.row(0);
    QVERIFY(first->isGroupRow());
    QCOMPARE(first->group(), controller.group(0));
    // Group 1 is A/x. Being hidden, it has no row of its own and reports row 0, the header of A.
    QCOMPARE(controller.group(1)->headerRow(), 0);
}

// The sorted order is model rows 0, 3, 1, 2. A therefore spans positions 0 to 2, with A/x at 0 to
// 1 and A/y at 2, and B with its only child B/x sits at position 3.
void tst_GridGrouping::groupFieldsAtTwoLevels()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"A", "y"}, {"B", "x"}, {"A", "x"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    // Pre-order: A, A/x, A/y, B, B/x.
    QCOMPARE(controller.groupCount(), 5);
    struct Expected
    {
        int level, parent, first, last;
        bool lastChild;
        const char *value;
    };
    // Parent is a group index, with -1 for a top group; first and last are inclusive sorted
    // positions. The top group A counts as a last child although B follows it, so isLastChild()
    // tells siblings apart only below level 0.
    const Expected expected[] = {{0, -1, 0, 2, true, "A"}, {1, 0, 0, 1, false, "x"}, {1, 0, 2, 2, true, "y"},
        {0, -1, 3, 3, true, "B"}, {1, 3, 3, 3, true, "x"}};
    for (int i = 0; i < 5; ++i) {
        const ModelGroup *group = controller.group(i);
        QCOMPARE(group->index(), i);
        QCOMPARE(group->level(), expected[i].level);
        QCOMPARE(group->column(), expected[i].level);
        QCOMPARE(group->parentIndex(), expected[i].parent);
        QCOMPARE(group->first(), expected[i].first);
        QCOMPARE(group->last(), expected[i].last);
        QCOMPARE(group->isLastChild(), expected[i].lastChild);
        QCOMPARE(group->value().toString(), QString(expected[i].value));
    }
    controller.expandAll();
    QCOMPARE(
        viewRows(controller), QStringList({"G0 A+", "G1 x+", "D 0", "D 3", "G1 y+", "D 1", "G0 B+", "G1 x+", "D 2"}));
    // View row 5 is "D 1" inside A/y. Its parent group row is that of A at row 0, not the header
    // of A/y at row 4: for a data row the lookup starts from the parent of its own group.
    QCOMPARE(controller.row(5)->parentGroupRow(), controller.row(0));
    QCOMPARE(controller.row(0)->parentGroupRow(), nullptr);
    // For a group row isLastInGroup() means the last child of its parent, as A/y is in A. For a
    // data row it means the last row of its group, as "D 3" is in A/x.
    QVERIFY(controller.row(4)->isLastInGroup());
    QVERIFY(!controller.row(1)->isLastInGroup());
    QVERIFY(controller.row(3)->isLastInGroup());
    QVERIFY(!controller.row(2)->isLastInGroup());
}

// Values that compare equal without regard to case land in one group, here positions 0 to 2. Tied
// rows keep their model order, and the header shows the spelling of the group's first row.
void tst_GridGrouping::caseVariantsMakeOneGroup()
{
    VectorTableModel *model = makeTextModel({{"abc", "1"}, {"ABC", "2"}, {"abc", "3"}, {"b", "4"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QCOMPARE(controller.groupCount(), 2);
    QCOMPARE(controller.group(0)->first(), 0);
    QCOMPARE(controller.group(0)->last(), 2);
    controller.expandAll();
    QCOMPARE(viewRows(controller), QStringList({"G0 abc+", "D 0", "D 1", "D 2", "G0 b+", "D 3"}));
}

// An expanded group is recognized by sort equality and not by exact text. Were the flag stored
// under the literal "abc", the edit to "Abc" would bring the group back collapsed.
void tst_GridGrouping::expansionKeyFollowsSortEquivalence()
{
    VectorTableModel *model = makeTextModel({{"abc", "1"}, {"ABC", "2"}, {"b", "3"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QVERIFY(controller.expandGroup(controller.group(0)));
    // The group's first row changes its spelling: still the same group.
    model->setData(model->index(0, 0), "Abc");
    QCOMPARE(viewRows(controller), QStringList({"G0 Abc+", "D 0", "D 1", "G0 b"}));
}

// A refusal has to leave the flag, the view rows and the changed signal as they were. The log
// holds "collapsing A" but no "collapsed A", because the second call reports a collapse that took
// place.
void tst_GridGrouping::refusedCollapseChangesNothing()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}}, 1, this);
    auto *notifier = new GroupNotifier;
    GridModelController controller(notifier);
    groupBy(controller, model, 1);
    controller.expandAll();
    // Drops the entries written by expandAll(), so that the log compared below holds the refused
    // collapse alone.
    notifier->calls.clear();
    notifier->allowCollapsing = [](ModelGroup *) { return false; };
    QSignalSpy changed(&controller, &GridModelController::changed);

    QVERIFY(!controller.collapseGroup(controller.group(0)));
    QCOMPARE(changed.count(), 0);
    QVERIFY(controller.group(0)->isExpanded());
    QCOMPARE(notifier->calls, QStringList({"collapsing A"}));
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "D 0", "G0 B+", "D 1"}));
}

// The notifier hears of real changes of state only. Asking for the state a group already has
// succeeds without a call to the notifier and without a signal.
void tst_GridGrouping::expandAndCollapseAnnounce()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}}, 1, this);
    auto *notifier = new GroupNotifier;
    GridModelController controller(notifier);
    groupBy(controller, model, 1);
    QSignalSpy changed(&controller, &GridModelController::changed);

    // With true as second argument the group is expanded and the notifier told, but the layout is
    // put off, so no changed signal comes.
    QVERIFY(controller.expandGroup(controller.group(1), true));
    QCOMPARE(changed.count(), 0);
    QVERIFY(controller.expandGroup(controller.group(1)));
    // A was never expanded, so this returns true and leaves the log as it is; true means that the
    // group is in the wanted state, not that it was changed.
    QVERIFY(controller.collapseGroup(controller.group(0)));
    QCOMPARE(notifier->calls, QStringList({"expanding B", "expanded B"}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(controller.collapseGroup(controller.group(1)));
    QCOMPARE(notifier->calls, QStringList({"expanding B", "expanded B", "collapsing B", "collapsed B"}));
    QCOMPARE(changed.count(), 1);
}

// One veto does not stop the run: B stays closed while C, asked after it, still opens. The three
// groups share one layout, hence a single changed signal.
void tst_GridGrouping::expandAllWithOneRefusal()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}, {"C"}}, 1, this);
    auto *notifier = new GroupNotifier;
    GridModelController controller(notifier);
    groupBy(controller, model, 1);
    notifier->allowExpanding = [](ModelGroup *group) { return group->value() != "B"; };
    QSignalSpy changed(&controller, &GridModelController::changed);

    controller.expandAll();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "D 0", "G0 B", "G0 C+", "D 2"}));
    QCOMPARE(notifier->calls, QStringList({"expanding A", "expanded A", "expanding B", "expanding C", "expanded C"}));
}

// Collapsing everything clears the inner flags too. If only the top groups were closed, expanding
// A afterwards would show "G1 x+" and its data row instead of a closed "G1 x".
void tst_GridGrouping::collapseAllShowsTopGroups()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"B", "y"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    controller.expandAll();
    // Two top groups, two inner groups and two data rows.
    QCOMPARE(controller.rowCount(), 6);
    QSignalSpy changed(&controller, &GridModelController::changed);
    controller.collapseAll();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B"}));
    // Expanding the outer group alone shows its collapsed children.
    QVERIFY(controller.expandGroup(controller.group(0)));
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "G1 x", "G0 B"}));
}

// The expanded state is carried over to the groups made by a new sort. B stays open while the
// groups turn round to C, B, A, and its rows swap to 3, 1 because "4" comes before "2" in
// descending order.
void tst_GridGrouping::expansionSurvivesResort()
{
    VectorTableModel *model = makeTextModel({{"A", "1"}, {"B", "2"}, {"C", "3"}, {"B", "4"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QVERIFY(controller.expandGroup(findGroup(controller, "B")));
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B+", "D 1", "D 3", "G0 C"}));

    controller.setGroupColumn(0, -1, GridSortEntry::Descending);
    controller.setSortColumn(1, -1, GridSortEntry::Descending);
    controller.reset();
    QCOMPARE(viewRows(controller), QStringList({"G0 C", "G0 B+", "D 3", "D 1", "G0 A"}));
}

// The stored key has to tell the grouping columns apart. With the value alone as key, opening the
// top groups x and y would also open the inner x and y when the flags are put back by reset().
void tst_GridGrouping::expansionKeyedByColumn()
{
    // "x" is a value of both grouping columns.
    VectorTableModel *model = makeTextModel({{"x", "x"}, {"x", "y"}, {"y", "x"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    QVERIFY(controller.expandGroup(findGroup(controller, "x", 0)));
    QVERIFY(controller.expandGroup(findGroup(controller, "y", 0)));
    QCOMPARE(viewRows(controller), QStringList({"G0 x+", "G1 x", "G1 y", "G0 y+", "G1 x"}));
    controller.reset();
    QCOMPARE(viewRows(controller), QStringList({"G0 x+", "G1 x", "G1 y", "G0 y+", "G1 x"}));
}

// An edit in a grouping column regroups at once, without a reset(). Row 0 moves from A to B and is
// placed before row 2, following model order among equal values.
void tst_GridGrouping::dataChangesMoveRowsBetweenGroups()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"A"}, {"B"}}, 1, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    controller.expandAll();
    QSignalSpy changed(&controller, &GridModelController::changed);
    model->setData(model->index(0, 0), "B");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "D 1", "G0 B+", "D 0", "D 2"}));
    // Row 1 was the last row of A, so the group disappears. C is a value without a stored expanded
    // state and starts collapsed, although all groups were open before.
    model->setData(model->index(1, 0), "C");
    QCOMPARE(viewRows(controller), QStringList({"G0 B+", "D 0", "D 2", "G0 C"}));
}

// The last column is the view row where the model row must appear, counting from 0. For model row
// 5 the rows before it are A, B, B/x, B/z and "D 3", which gives 5.
void tst_GridGrouping::expandToModelRow_data()
{
    QTest::addColumn<int>("modelRow");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("rowIndex");
    // Model rows sorted: A/x: 0, 4; A/y: 1; B/x: 2; B/z: 3, 5.
    QTest::newRow("first child of the first group")
        << 4 << QStringList({"G0 A+", "G1 x+", "D 0", "D 4", "G1 y", "G0 B"}) << 3;
    QTest::newRow("below the first child") << 1 << QStringList({"G0 A+", "G1 x", "G1 y+", "D 1", "G0 B"}) << 3;
    QTest::newRow("second top group, second child")
        << 5 << QStringList({"G0 A", "G0 B+", "G1 x", "G1 z+", "D 3", "D 5"}) << 5;
}

// Only the groups on the path to the model row are opened; their siblings stay closed.
void tst_GridGrouping::expandToModelRow()
{
    QFETCH(int, modelRow);
    QFETCH(QStringList, rows);
    QFETCH(int, rowIndex);
    VectorTableModel *model
        = makeTextModel({{"A", "x"}, {"A", "y"}, {"B", "x"}, {"B", "z"}, {"A", "x"}, {"B", "z"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    QCOMPARE(controller.expandToModelRow(modelRow), rowIndex);
    QCOMPARE(viewRows(controller), rows);
    QCOMPARE(controller.row(rowIndex)->modelRow(), modelRow);
    // With the path already open, a second call finds the same row again and returns the same
    // index.
    QCOMPARE(controller.expandToModelRow(modelRow), rowIndex);
    // The model has six rows, so 17 does not exist and the result is -1.
    QCOMPARE(controller.expandToModelRow(17), -1);
}

// Groups are opened from the outside in, and a refusal further down does not undo the outer step:
// A stays open although A/y refused, and -1 tells that the row is still hidden.
void tst_GridGrouping::expandToModelRowRefused()
{
    VectorTableModel *model = makeTextModel({{"A", "x"}, {"A", "y"}}, 2, this);
    auto *notifier = new GroupNotifier;
    GridModelController controller(notifier);
    groupBy(controller, model, 2);
    notifier->allowExpanding = [](ModelGroup *group) { return group->level() == 0; };
    QCOMPARE(controller.expandToModelRow(1), -1);
    QCOMPARE(viewRows(controller), QStringList({"G0 A+", "G1 x", "G1 y"}));
}

// The sorted order is model rows 0, 1, 3, 2. Opening B shows the headers of A and B, then "D 1",
// then model row 3 at view row 3.
void tst_GridGrouping::expandToModelRowOneLevelOpensOnlyItsGroup()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}, {"C"}, {"B"}}, 1, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QCOMPARE(controller.expandToModelRow(3), 3);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B+", "D 1", "D 3", "G0 C"}));

    // Without grouping there is nothing to open and the view row is simply the row's place in the
    // sorted order. Once position 1 is taken out of that order, model row 1 can't be found there
    // and gives -1.
    GridModelController plain(nullptr);
    plain.setModel(model);
    QCOMPARE(plain.expandToModelRow(3), 3);
    plain.removeSortedRow(1);
    QCOMPARE(plain.expandToModelRow(1), -1);
}

// A model row inside a collapsed group is answered with the header that hides it, so model row 2
// gives the row of A. When the group is open the data row itself is returned.
void tst_GridGrouping::rowOfModelRowGivesHidingGroupRow()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}, {"A"}}, 1, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    QCOMPARE(controller.rowOfModelRow(2), controller.row(0));
    QCOMPARE(controller.rowOfModelRow(1), controller.row(1));
    controller.expandAll();
    QCOMPARE(controller.rowOfModelRow(2)->index(), 2);
    QCOMPARE(controller.rowOfModelRow(0)->index(), 1);
    QCOMPARE(controller.rowOfModelRow(9), nullptr);
    // Sorted position 0 belongs to both the header of A at row 0 and its first data row at row 1.
    // While the group is open, the data row wins.
    QCOMPARE(controller.rowIndexOfSortedPosition(0), 1);
    QCOMPARE(controller.rowIndexOfSortedPosition(-1), -1);
}

// The tops are 10, 30, 50 and 70, and a row reaches down to the next top: 29 is still row 0 and 30
// is row 1. Above the first top the result is -1. The search knows no end for the last row, so
// 1000 gives row 3.
void tst_GridGrouping::rowIndexAtSearchesTops()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}, {"C"}, {"D"}}, 1, this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    for (int i = 0; i < controller.rowCount(); ++i)
        controller.row(i)->setTop(10 + 20 * i);
    QCOMPARE(controller.rowIndexAt(5), -1);
    QCOMPARE(controller.rowIndexAt(10), 0);
    QCOMPARE(controller.rowIndexAt(29), 0);
    QCOMPARE(controller.rowIndexAt(30), 1);
    QCOMPARE(controller.rowIndexAt(75), 3);
    QCOMPARE(controller.rowIndexAt(1000), 3);
}

// Covers the limits of row() and what a data row answers when there is no grouping.
void tst_GridGrouping::rowsOutOfRangeAreNull()
{
    VectorTableModel *model = makeTextModel({{"A"}}, 1, this);
    GridModelController controller(nullptr);
    QCOMPARE(controller.rowCount(), 0);
    QCOMPARE(controller.row(0), nullptr);
    controller.setModel(model);
    QCOMPARE(controller.rowCount(), 1);
    QCOMPARE(controller.row(-1), nullptr);
    QCOMPARE(controller.row(1), nullptr);
    GridModelRow *row = controller.row(0);
    QCOMPARE(row->controller(), &controller);
    QCOMPARE(row->group(), nullptr);
    QCOMPARE(row->groupLevel(), -1);
    // Without grouping the level is -1 but the column is 0, so only the level tells whether a row
    // belongs to a group.
    QCOMPARE(row->groupColumn(), 0);
    QVERIFY(!row->isLastInGroup());
    QVERIFY(!row->isExpanded());
    QCOMPARE(row->parentGroupRow(), nullptr);
    // Starts with a valid value to show that a failing groupValue() also clears its argument, and
    // does not merely leave it alone.
    QVariant value(1);
    QVERIFY(!row->groupValue(value));
    QVERIFY(!value.isValid());
}

// A row's top belongs to one layout only. A caller that places rows has to set the tops again
// after an expansion, and -1 marks a row that has not been placed.
void tst_GridGrouping::rowsAreMadeAgainAfterLayout()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}}, 1, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    controller.row(1)->setTop(40);
    QCOMPARE(controller.row(1)->top(), 40);
    QVERIFY(controller.expandGroup(controller.group(0)));
    // The layout unmade the rows: row 1 is now the data row of A, not yet placed.
    QCOMPARE(controller.row(1)->top(), -1);
    QVERIFY(!controller.row(1)->isGroupRow());
    QCOMPARE(controller.row(2)->group(), controller.group(1));
}

// transientRow() hands out a row by value, row() a pointer to the one the controller keeps. Both
// must describe the same row, and a top set on the copy must reach the kept row as well.
void tst_GridGrouping::transientRowsMatchKeptRows()
{
    VectorTableModel *model
        = makeTextModel({{"A", "x"}, {"A", "y"}, {"B", "x"}, {"B", "z"}, {"C", "x"}, {"A", "x"}, {"C", "y"}}, 2, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 2);
    // A open with A/x, B/x open inside a collapsed B, the rest collapsed.
    controller.expandGroup(controller.group(0), true);
    // Groups are numbered in pre-order, hidden ones included: 0 is A, 1 is A/x, 3 is B and 4 is
    // B/x. Layout is put off in these calls, so the numbers and the rows are settled by one
    // layoutRows() at the end.
    controller.expandGroup(controller.group(1), true);
    controller.expandGroup(controller.group(4), true);
    controller.layoutRows();
    // The view has seven rows: A, A/x, two data rows, A/y, B and C. B/x is open but adds none,
    // since B around it is closed.
    QVERIFY(controller.rowCount() > 5);
    for (int i = 0; i < controller.rowCount(); ++i) {
        GridModelRow copy = controller.transientRow(i);
        copy.setTop(7 * i + 3);
        const GridModelRow *kept = controller.row(i);
        QCOMPARE(copy.controller(), &controller);
        QCOMPARE(copy.index(), kept->index());
        QCOMPARE(copy.type(), kept->type());
        QCOMPARE(copy.group(), kept->group());
        QCOMPARE(copy.sortedPosition(), kept->sortedPosition());
        QCOMPARE(copy.modelRow(), kept->modelRow());
        QCOMPARE(copy.isLastInGroup(), kept->isLastInGroup());
        QCOMPARE(copy.parentGroupRow(), kept->parentGroupRow());
        QCOMPARE(kept->top(), 7 * i + 3);
    }
    // Row 2 got its top through the copy, 7 * 2 + 3 = 17, so the search by position works on tops
    // set that way. The next row starts at 24.
    QCOMPARE(controller.rowIndexAt(7 * 2 + 3), 2);
    // One past the end gives an empty row with no controller and no top, the by-value counterpart
    // of the null pointer from row().
    const GridModelRow outside = controller.transientRow(controller.rowCount());
    QCOMPARE(outside.controller(), nullptr);
    QCOMPARE(outside.top(), -1);
}

// Pointers from row() have to stay valid while further rows are made, up to the next layout.
// Storage that moved its rows while growing would break the earlier pointers.
void tst_GridGrouping::rowPointersLastUntilLayout()
{
    // More rows than the controller keeps across a layout.
    QList<QStringList> rows;
    for (int i = 0; i < 6000; ++i)
        rows.append({QString::number(i % 3)});
    VectorTableModel *model = makeTextModel(rows, 1, this);
    GridModelController controller(nullptr);
    groupBy(controller, model, 1);
    controller.expandAll();
    std::vector<GridModelRow *> pointers;
    for (int i = 0; i < controller.rowCount(); ++i) {
        pointers.push_back(controller.row(i));
        pointers.back()->setTop(i);
    }
    QCOMPARE(controller.row(5), pointers[5]);
    // A second pass, after the last of the 6003 rows was made, is what shows that the early
    // pointers still lead to their own rows.
    for (int i = 0; i < controller.rowCount(); ++i) {
        QCOMPARE(pointers[size_t(i)]->index(), i);
        QCOMPARE(pointers[size_t(i)]->top(), i);
    }
    // After a layout the rows are made afresh with the new meaning and no top.
    QVERIFY(controller.collapseGroup(controller.group(0)));
    // Closing the first group hides its 2000 data rows and leaves 4000 data rows and three
    // headers. The old pointers are not used from here on; rows are fetched again.
    QCOMPARE(controller.rowCount(), 6000 - 2000 + 3);
    QVERIFY(controller.row(1)->isGroupRow());
    QCOMPARE(controller.row(1)->group(), controller.group(1));
    QCOMPARE(controller.row(1)->top(), -1);
    // Group "1" holds the model rows 1, 4, 7 and so on, so its first two data rows are 1 and 4.
    QCOMPARE(controller.row(2)->modelRow(), 1);
    QCOMPARE(controller.row(3)->modelRow(), 4);
}

// Rows are fetched with row() before each call because the previous one may have laid them out
// anew. The second setExpanded(true) finds B open and adds nothing to the log.
void tst_GridGrouping::setExpandedOnRow()
{
    VectorTableModel *model = makeTextModel({{"A"}, {"B"}}, 1, this);
    auto *notifier = new GroupNotifier;
    GridModelController controller(notifier);
    groupBy(controller, model, 1);
    controller.row(1)->setExpanded(true);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B+", "D 1"}));
    controller.row(1)->setExpanded(true);
    // View row 2 is the data row "D 1". Collapsing through a data row closes the group it lies in.
    controller.row(2)->setExpanded(false);
    QCOMPARE(viewRows(controller), QStringList({"G0 A", "G0 B"}));
    QCOMPARE(notifier->calls, QStringList({"expanding B", "expanded B", "collapsing B", "collapsed B"}));
}

// The same random run is made with a unique sort key and with one full of ties and empty cells,
// where the order of equal rows matters.
void tst_GridGrouping::randomChangesKeepGroupsRowsAndFocus_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("sortOrder");
    QTest::newRow("sorted by id") << 2 << int(GridSortEntry::Ascending);
    QTest::newRow("sorted by tied values") << 3 << int(GridSortEntry::Descending);
}

// Groups at two levels (text without regard to case, then an int) with a
// unique id per row and a number with ties and empty cells. After every
// change the groups, the view rows, the focus and the footer and group
// summaries of every kind are checked against what the model and the
// expansion flags say, computed here without the controller's help.
void tst_GridGrouping::randomChangesKeepGroupsRowsAndFocus()
{
    QFETCH(int, sortColumn);
    QFETCH(int, sortOrder);
    // A fixed seed repeats the same run in the same build, so a step number in a failure message
    // can be reached again.
    QRandomGenerator random(77);
    // Ids count up and are never given twice, and the edits below leave column 2 alone. An id
    // therefore stands for one row however the rows are moved.
    int nextId = 0;
    // About one cell in six is empty, the others are 0 to 3.5 in steps of 0.5. Such halves are
    // exact in binary, so a sum does not depend on the order of adding.
    auto randomNumber = [&]() { return random.bounded(6) == 0 ? QVariant() : QVariant(random.bounded(8) * 0.5); };
    auto randomRows = [&](int count) {
        // Five spellings fall into three groups when case is ignored. With three ints there are at
        // most three top groups and nine inner ones, so groups often empty, merge and come back.
        static const char *const texts[] = {"a", "A", "b", "B", "c"};
        QVector<VectorTableModel::Row> rows;
        for (int i = 0; i < count; ++i)
            rows.append(
                {QString::fromLatin1(texts[random.bounded(5)]), int(random.bounded(3)), nextId++, randomNumber()});
        return rows;
    };
    // Declared before the controller, so that it is destroyed after it and the controller never
    // outlives its model.
    VectorTableModel model(4);
    model.appendRows(randomRows(40));
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.setGroupColumn(1, -1, GridSortEntry::Descending);
    controller.setSortColumn(sortColumn, -1, sortOrder);
    controller.reset();
    // Footer and group footers of every kind; the minimum and maximum of
    // the text column meet values that tie in different case.
    using TavlonTest::SummaryCheck;
    const QVector<SummaryCheck> footerChecks
        = {{0, GridSummary::Minimum}, {1, GridSummary::Average}, {2, GridSummary::Count}, {3, GridSummary::Sum}};
    const QVector<SummaryCheck> groupChecks
        = {{0, GridSummary::Maximum}, {1, GridSummary::Sum}, {2, GridSummary::Count}, {3, GridSummary::Average}};
    // The inner level has its own definition for the number column.
    QVector<SummaryCheck> innerChecks = groupChecks;
    // Must agree with the definition that setGroupSummary() gives level 1 for column 3 below, or
    // the check would expect the average there.
    innerChecks.last() = {3, GridSummary::Minimum};
    {
        // Gathers the summary definitions in one update. The block ends the locker before the
        // first check reads a summary.
        ControllerUpdateLocker update(&controller);
        for (const SummaryCheck &check : footerChecks)
            controller.summary()->setFooterSummary(check.column, Qt::DisplayRole, check.kind);
        for (const SummaryCheck &check : groupChecks)
            controller.summary()->setGroupSummaryAll(check.column, Qt::DisplayRole, check.kind);
        controller.summary()->setGroupSummary(1, 3, Qt::DisplayRole, GridSummary::Minimum);
    }
    // Indexed by group level: entry 0 for the outer groups, entry 1 for the inner ones.
    const QVector<QVector<SummaryCheck>> checksByLevel = {groupChecks, innerChecks};

    auto idAt = [&](int position) { return model.value(controller.sortedRow(position), 2).toInt(); };
    // A plain search over the sorted rows, so that the expected position does not rest on the
    // controller's own lookup.
    auto positionOfId = [&](int id) {
        for (int p = 0; p < controller.sortedRowCount(); ++p) {
            if (idAt(p) == id)
                return p;
        }
        return -1;
    };
    // The tracked focus: the id of its row (a group row's first row) and its
    // level, -1 for a data row.
    int focusId = -1;
    int focusLevel = -1;
    // Takes the present focus as the one to expect from now on. Through modelRow() a focused group
    // row is remembered by the id of its first row, with its level kept beside it; with no focus
    // both are -1.
    auto track = [&]() {
        GridModelRow *row = controller.focusedRow();
        focusId = row ? model.value(row->modelRow(), 2).toInt() : -1;
        focusLevel = row && row->isGroupRow() ? row->groupLevel() : -1;
    };
    controller.setFocusedRowIndex(0);
    track();

    // Counts the open beginUpdate() calls, at most two. Expansion and focus change only at depth
    // 0, while data may change at any depth.
    int depth = 0;
    // Removals inside an update count at its end.
    bool focusRemoved = false;
    for (int step = 0; step < 3000; ++step) {
        const int rowCount = model.rowCount();
        // Weights the kinds of change in percent. When a branch's extra condition fails, the
        // number falls through to a later one: a 20 with ten rows or fewer becomes an edit, and a
        // 60 inside an update becomes begin, or end at depth two. From 90 on at depth 0 nothing
        // changes, but the checks still run.
        const int kind = random.bounded(100);
        QByteArray what;
        // Set only in steps that collapse something, the one case where the focus may move to an
        // outer group.
        bool collapsed = false;
        if (kind < 15) {
            model.insertRowsWith(random.bounded(rowCount + 1), randomRows(1 + random.bounded(3)));
            what = "insert";
        } else if (kind < 27 && rowCount > 10) {
            // One to three rows out of more than ten, so at least eight remain. The bound for the
            // start keeps the whole range inside the model.
            const int count = 1 + random.bounded(3);
            const int at = random.bounded(rowCount - count + 1);
            // Has to look before the rows are removed, as afterwards the same row numbers mean
            // other rows. The flag adds up over several removals in an open update.
            for (int row = at; row < at + count; ++row)
                focusRemoved = focusRemoved || model.value(row, 2).toInt() == focusId;
            model.removeRows(at, count);
            what = "remove";
        } else if (kind < 45 && rowCount > 0) {
            // A grouping column, or the number (a sort column in one row).
            const int column = QVector<int>({0, 1, 3}).at(random.bounded(3));
            model.setData(model.index(random.bounded(rowCount), column), randomRows(1).first().at(column));
            what = "setData";
        } else if (kind < 50 && rowCount > 0) {
            // Many edits in one update, now and then with an insert.
            ControllerUpdateLocker burst(&controller);
            const int edits = 2 + random.bounded(8);
            for (int edit = 0; edit < edits; ++edit) {
                const int column = QVector<int>({0, 1, 3}).at(random.bounded(3));
                model.setData(model.index(random.bounded(rowCount), column), randomRows(1).first().at(column));
            }
            // Edits do not change the number of rows, so rowCount still holds here. Inserting
            // comes last because it would make that count stale.
            if (random.bounded(6) == 0)
                model.insertRowsWith(random.bounded(rowCount + 1), randomRows(1));
            what = "burst";
        } else if (kind < 55 && controller.groupCount() > 0) {
            // Every row of an inner group takes another int in one update:
            // the group empties, and another is made or grows.
            const ModelGroup *group = controller.group(random.bounded(controller.groupCount()));
            // The model rows are collected before the first edit, because changing column 1 can
            // regroup the rows and with that change what the group and the sorted positions refer
            // to. The pick covers both levels; for a top group its rows all end up in one inner
            // group.
            QVector<int> rows;
            for (int p = group->first(); p <= group->last(); ++p)
                rows.append(controller.sortedRow(p));
            const int value = int(random.bounded(3));
            ControllerUpdateLocker burst(&controller);
            for (int row : qAsConst(rows))
                model.setData(model.index(row, 1), value);
            what = "move group";
        } else if (kind < 68 && depth == 0 && controller.groupCount() > 0) {
            ModelGroup *group = controller.group(random.bounded(controller.groupCount()));
            if (group->isExpanded()) {
                controller.collapseGroup(group);
                collapsed = true;
            } else {
                controller.expandGroup(group);
            }
            what = "toggle";
        } else if (kind < 70 && depth == 0) {
            controller.collapseAll();
            collapsed = true;
            what = "collapse all";
        } else if (kind < 73 && depth == 0) {
            controller.expandAll();
            what = "expand all";
        } else if (kind < 80 && depth == 0 && controller.rowCount() > 0) {
            controller.setFocusedRowIndex(random.bounded(controller.rowCount()));
            track();
            what = "focus";
        } else if (kind < 90 && depth < 2) {
            controller.beginUpdate();
            ++depth;
            what = "begin";
        } else if (depth > 0) {
            controller.endUpdate();
            --depth;
            what = "end";
        }
        // In an open update the view may lag behind the model, so nothing is compared until the
        // outermost update has ended.
        if (depth > 0)
            continue;
        const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(QString::fromLatin1(what));

        // Groups: level 0 ends where the text differs without regard to
        // case, level 1 also where the int differs.
        const int sorted = controller.sortedRowCount();
        // Start positions by level, found by comparing neighbours in the sorted order. Texts a, A,
        // a, b with ints 2, 2, 1, 1 give 0, 3 for level 0 and 0, 2, 3 for level 1.
        QVector<QVector<int>> expectedFirsts(2);
        for (int p = 0; p < sorted; ++p) {
            const int row = controller.sortedRow(p), before = p > 0 ? controller.sortedRow(p - 1) : -1;
            const bool textDiffers = p == 0
                || QString::compare(
                       model.value(row, 0).toString(), model.value(before, 0).toString(), Qt::CaseInsensitive)
                    != 0;
            const bool intDiffers = p == 0 || model.value(row, 1).toInt() != model.value(before, 1).toInt();
            if (textDiffers)
                expectedFirsts[0].append(p);
            // A new text starts an inner group even when the int stays the same, as at position 3
            // of that example; otherwise the inner group would run across two outer ones.
            if (textDiffers || intDiffers)
                expectedFirsts[1].append(p);
        }
        QVector<QVector<int>> firsts(2);
        QStringList expectedRows;
        for (int i = 0; i < controller.groupCount(); ++i) {
            const ModelGroup *group = controller.group(i);
            // Groups come in pre-order, so the starts of one level are gathered in ascending order
            // and can be compared with the expected list directly.
            firsts[group->level()].append(group->first());
            QCOMPARE(group->index(), i);
            if (group->parentIndex() >= 0) {
                const ModelGroup *parent = controller.group(group->parentIndex());
                QVERIFY2(parent->first() <= group->first() && group->last() <= parent->last(), qPrintable(where));
            }
            // Shown when every ancestor is expanded.
            bool shown = true;
            // Walks up the parents to the top. An open group below a closed one still counts as
            // hidden.
            for (int up = group->parentIndex(); up >= 0; up = controller.group(up)->parentIndex())
                shown = shown && controller.group(up)->isExpanded();
            // Hidden groups add no expected rows and also skip the count check at the end of the
            // loop; their starts and nesting have been taken by then.
            if (!shown)
                continue;
            // Names a group by its first position and not by its value, since the same int can
            // occur under several texts. The list made from the view below uses the same form.
            expectedRows.append(QStringLiteral("G%1 %2").arg(group->level()).arg(group->first()));
            // Data rows stand only under the inner level. An open outer group shows its child
            // groups, which come next in the loop.
            if (group->isExpanded() && group->level() == 1) {
                for (int p = group->first(); p <= group->last(); ++p)
                    expectedRows.append(QStringLiteral("D %1").arg(controller.sortedRow(p)));
            }
            // Every group's count summary is its number of rows.
            QCOMPARE(controller.summary()->groupText(group, 2), QString::number(group->last() - group->first() + 1));
        }
        QVERIFY2(firsts == expectedFirsts, qPrintable(where));
        QStringList rows;
        for (int i = 0; i < controller.rowCount(); ++i) {
            GridModelRow *row = controller.row(i);
            rows.append(row->isGroupRow() ? QStringLiteral("G%1 %2").arg(row->groupLevel()).arg(row->sortedPosition())
                                          : QStringLiteral("D %1").arg(row->modelRow()));
        }
        QVERIFY2(rows == expectedRows, qPrintable(where));
        QCOMPARE(controller.summary()->footerText(2), QString::number(sorted));
        // Returns an empty text when the footer and group summaries agree with the model,
        // otherwise a description that goes into the failure message.
        const QString summaries = TavlonTest::summaryMismatch(controller, model, footerChecks, checksByLevel);
        QVERIFY2(summaries.isEmpty(), qPrintable(where + QStringLiteral(": ") + summaries));

        // The focus stays on its row, or on the outermost collapsed group
        // around it; with grouping it is never lost while rows are shown.
        if (sorted == 0)
            continue;
        GridModelRow *focused = controller.focusedRow();
        QVERIFY2(focused, qPrintable(where));
        // When the focused row was removed, or there was no focus before, no earlier row is left
        // to compare with. The test asks only that some row has the focus, and goes on from that
        // one.
        if (focusRemoved || focusId < 0) {
            focusRemoved = false;
            track();
            continue;
        }
        const int position = positionOfId(focusId);
        QVERIFY2(position >= 0, qPrintable(where));
        // A data row may hold the focus only if it held it before, and it must be the same row by
        // id, wherever the change has moved it.
        if (!focused->isGroupRow()) {
            QVERIFY2(focusLevel == -1 && idAt(focused->sortedPosition()) == focusId, qPrintable(where));
        } else {
            const ModelGroup *group = focused->group();
            QVERIFY2(group->first() <= position && position <= group->last(), qPrintable(where));
            // After a collapse the focus may climb to an enclosing group, so a lower level number
            // is accepted, and any level if it was on a data row. Without a collapse the level
            // must be unchanged, so a focused data row may not turn into a group row.
            if (collapsed)
                QVERIFY2(focusLevel == -1 || group->level() <= focusLevel, qPrintable(where));
            else
                QVERIFY2(group->level() == focusLevel, qPrintable(where));
            // From here on it follows the group's first row.
            track();
        }
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc generates for it has to be included below.
TVL_TEST_MAIN(tst_GridGrouping)
#include "tst_gridgrouping.moc"
