/*
 * Drives a small table view through header clicks and property setters, then compares the view's
 * columns, the controller's sorting and grouping, and the header sections with each other. A test
 * builds its own fixture, so no state passes from one to the next. The sorting tests share
 * sortValues: the fixture's model shows those values, and expectedOrder computes the row order
 * from the same function without asking the controller. Expected widths and positions are written
 * out as numbers, so they depend on the default column width and minimum that the tests also
 * check.
 */
#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorchoice.h"
#include "grideditorrepositorybase.h"
#include "gridsortentry.h"
#include "gridtableview_p.h"

#include <algorithm>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Three columns that sort apart: row % 3, row % 2 and the row itself.
QVariant sortValues(int row, int column, int role)
{
    // Display and edit roles get the same value, so it does not matter which of the two the
    // controller sorts by. Other roles stay invalid.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case 0:
        // With 12 rows column 0 holds each of 0, 1 and 2 four times and column 1 holds 0 and 1 six
        // times, so sorting by either leaves ties. Column 2 has no ties.
        return row % 3;
    case 1:
        return row % 2;
    default:
        return row;
    }
}

using SortList = QList<QPair<int, int>>; // (model column, order)

// The list keeps the controller's entry order, which is the sort priority: the first pair decides
// and later ones break its ties. Comparing whole lists therefore checks column, direction and
// priority at once.
SortList sortList(GridModelController *controller)
{
    SortList list;
    for (int i = 0; i < controller->sortEntryCount(); ++i)
        list.append({controller->sortEntry(i)->column(), controller->sortEntry(i)->order()});
    return list;
}

// Model rows ordered as the controller must order them: order 1 from the
// greatest value down, 2 from the smallest up, ties by model row.
QVector<int> expectedOrder(int rows, const SortList &list)
{
    // Starting from 0, 1, 2 and so on matters: the stable sort keeps equal rows in their starting
    // order, and that order is the model row.
    QVector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // With 12 rows and the list {{0, 1}} the result is 2, 5, 8, 11, then 1, 4, 7, 10, then 0, 3,
    // 6, 9.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const auto &entry : list) {
            const int va = sortValues(a, entry.first, Qt::DisplayRole).toInt();
            const int vb = sortValues(b, entry.first, Qt::DisplayRole).toInt();
            // The first entry whose values differ settles the comparison. Equal values must fall
            // through to the next entry, or the later sort columns would have no effect.
            if (va != vb)
                return entry.second == 1 ? va > vb : va < vb;
        }
        // Rows equal in all entries must compare as not less, which the sort needs for a valid
        // ordering. An empty list ends here for every pair and so leaves the plain model order.
        return false;
    });
    return order;
}

// Reads the model row behind each sorted position, so it can be compared directly with the result
// of expectedOrder.
QVector<int> sortedRows(GridModelController *controller)
{
    QVector<int> rows;
    for (int i = 0; i < controller->sortedRowCount(); ++i)
        rows.append(controller->sortedRow(i));
    return rows;
}

// One header click of a test row. The column is a model column number, and the modifiers decide
// whether the click replaces, extends or removes sorting.
struct Click
{
    int column;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// Lets a QVariant carry the list through the test table. It has to stand outside the namespaces
// because it specialises a global template, and after Click because it needs the complete type.
Q_DECLARE_METATYPE(QList<Click>)

class tst_GridTableColumns : public QObject
{
    Q_OBJECT

private slots:
    void headerClicksSort_data();
    void headerClicksSort();
    void refusedClickChangesNothing_data();
    void refusedClickChangesNothing();
    void appearanceStyleOneClickGroupsByTheColumn();
    void groupIndexClampsAndFollowsTheController();
    void fixedKindsMoveTheColumn();
    void fixedKindsReadAsNames_data();
    void fixedKindsReadAsNames();
    void widthsAreClamped();
    void groupIndentRaisesTheMinimum();
    void autoWidthSharesTheAvailableWidth();
    void autoWidthKeepsTheMinimum();
    void showingAndHidingColumnsChangesEveryRow();
    void editorTypeDropsTheRepositoryAndEditors();
    void dropZones_data();
    void dropZones();
};

void tst_GridTableColumns::headerClicksSort_data()
{
    QTest::addColumn<QList<Click>>("clicks");
    QTest::addColumn<SortList>("expected");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("click") << QList<Click> {{0, none}} << SortList {{0, 1}};
    // A second plain click on the only sorted column turns its order from 1 to 2, and a third
    // turns it back to 1. There is no unsorted step in the cycle.
    QTest::newRow("click again") << QList<Click> {{0, none}, {0, none}} << SortList {{0, 2}};
    QTest::newRow("third click") << QList<Click> {{0, none}, {0, none}, {0, none}} << SortList {{0, 1}};
    // Shift adds the column behind the existing entry, so column 0 stays the first criterion.
    QTest::newRow("shift-click another") << QList<Click> {{0, none}, {1, Qt::ShiftModifier}}
                                         << SortList {{0, 1}, {1, 1}};
    // A plain click drops both earlier entries and starts again with the clicked column in order
    // 1.
    QTest::newRow("plain click a third") << QList<Click> {{0, none}, {1, Qt::ShiftModifier}, {2, none}}
                                         << SortList {{2, 1}};
    // Control removes the clicked column's entry. Here it was the only one left, so the rows must
    // return to model order.
    QTest::newRow("ctrl-click the sorted one")
        << QList<Click> {{0, none}, {1, Qt::ShiftModifier}, {2, none}, {2, Qt::ControlModifier}} << SortList {};
    QTest::newRow("ctrl-click keeps the others")
        << QList<Click> {{0, none}, {1, Qt::ShiftModifier}, {1, Qt::ControlModifier}} << SortList {{0, 1}};
    // Column 1 is not sorted when it is clicked. Were Shift to win, it would be added as a second
    // entry; the expected list shows that Control wins.
    QTest::newRow("shift and ctrl") << QList<Click> {{0, none}, {1, Qt::ShiftModifier | Qt::ControlModifier}}
                                    << SortList {{0, 1}};
}

void tst_GridTableColumns::headerClicksSort()
{
    QFETCH(QList<Click>, clicks);
    QFETCH(SortList, expected);
    TableFixture f(12, 3, sortValues);
    // The clicks go through the real section positions, one after another, because each result
    // depends on the sorting the previous click left.
    for (const Click &click : clicks)
        f.click(TableFixture::centerOf(f.column(click.column)->columnGraphic()), click.modifiers);
    QCOMPARE(sortList(f.controller()), expected);
    // The entries alone could be right while the rows are stale, so the row order is checked
    // separately.
    QCOMPARE(sortedRows(f.controller()), expectedOrder(12, expected));
    // The header shows the order as the sort arrow.
    for (int i = 0; i < 3; ++i) {
        QStyleOptionHeader option;
        f.column(i)->initStyleOption(&option);
        int order = 0;
        // Picks the order of column i out of the list, or leaves 0 if the column is not in it. The
        // number is compared directly with the style option's sort indicator, where 0 means no
        // arrow.
        for (const auto &entry : expected)
            order = entry.first == i ? entry.second : order;
        QCOMPARE(int(option.sortIndicator), order);
    }
}

void tst_GridTableColumns::refusedClickChangesNothing_data()
{
    QTest::addColumn<int>("refusal");
    QTest::newRow("grouping permission off") << 0;
    QTest::newRow("column's click sorting off") << 1;
}

void tst_GridTableColumns::refusedClickChangesNothing()
{
    QFETCH(int, refusal);
    TableFixture f(12, 3, sortValues);
    // Sorting by column 0 first gives the refused click something it could wrongly clear.
    f.click(TableFixture::centerOf(f.column(0)->columnGraphic()));
    QCOMPARE(sortList(f.controller()), (SortList {{0, 1}}));
    // Both refusals are set up only after the first click, so they act on column 1's click alone.
    if (refusal == 0)
        f.options()->setGroupingEnabled(false);
    else
        f.column(1)->setClickSortingEnabled(false);
    f.click(TableFixture::centerOf(f.column(1)->columnGraphic()));
    // The other column's sorting stays, and so do the rows.
    QCOMPARE(sortList(f.controller()), (SortList {{0, 1}}));
    QCOMPARE(sortedRows(f.controller()), expectedOrder(12, {{0, 1}}));
}

void tst_GridTableColumns::appearanceStyleOneClickGroupsByTheColumn()
{
    TableFixture f(12, 3, sortValues);
    f.options()->setAppearanceStyle(GridTableViewOptions::FlatAppearance);
    // Column 2 is grouped beforehand so that the click has a grouping to replace. If the click
    // only added a level, the count below would be 2.
    f.column(2)->setGroupIndex(0);
    QCOMPARE(f.view->groupColumnCount(), 1);
    f.click(TableFixture::centerOf(f.column(1)->columnGraphic()));
    QCOMPARE(f.view->groupColumnCount(), 1);
    // The view and the controller each keep their own account of the grouping, so both are asked.
    // In the controller the group column is also the first sort entry.
    QCOMPARE(f.view->groupColumn(0), f.column(1));
    QCOMPARE(f.controller()->groupColumnCount(), 1);
    QCOMPARE(f.controller()->sortEntry(0)->column(), 1);
    // Two groups (row % 2).
    QCOMPARE(f.controller()->groupCount(), 2);
    // With grouping on, the first row is a group header and not a data row.
    QVERIFY(f.controller()->row(0)->isGroupRow());

    // Refused in style 1: the grouping stays as it was.
    f.options()->setSortingEnabled(false);
    // Column 0 would become the group column if the click were accepted.
    f.click(TableFixture::centerOf(f.column(0)->columnGraphic()));
    QCOMPARE(f.view->groupColumn(0), f.column(1));
    QCOMPARE(f.view->groupColumnCount(), 1);
}

void tst_GridTableColumns::groupIndexClampsAndFollowsTheController()
{
    TableFixture f(12, 4, sortValues);
    f.column(0)->setGroupIndex(0);
    f.column(1)->setGroupIndex(1);
    // Two columns are grouped already, so 99 is cut to the next free position, 2.
    f.column(2)->setGroupIndex(99);
    QCOMPARE(f.column(2)->groupIndex(), 2);
    // Column 0 is grouped already, so this is a move: it leaves position 0, the others step up,
    // and it lands on 2, the last of three positions. The order becomes 1, 2, 0.
    f.column(0)->setGroupIndex(99);
    const QList<GridTableColumn *> expected {f.column(1), f.column(2), f.column(0)};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.view->groupColumn(i), expected.at(i));
        QCOMPARE(f.controller()->sortEntry(i)->column(), expected.at(i)->dataBinding()->column());
    }
    QCOMPARE(f.controller()->groupColumnCount(), 3);
    // One past the last group column gives null.
    QCOMPARE(f.view->groupColumn(3), nullptr);
    // A negative index takes the column out of the grouping. Columns 1 and 0 remain, which puts
    // column 0 at entry 1.
    f.column(2)->setGroupIndex(-1);
    QCOMPARE(f.view->groupColumnCount(), 2);
    QCOMPARE(f.controller()->groupColumnCount(), 2);
    QCOMPARE(f.controller()->sortEntry(1)->column(), 0);
    // Forbidding grouping on a grouped column also ungroups it.
    f.column(1)->setGroupingEnabled(false);
    QCOMPARE(f.view->groupColumnCount(), 1);
    QCOMPARE(f.view->groupColumn(0), f.column(0));
}

void tst_GridTableColumns::fixedKindsMoveTheColumn()
{
    TableFixture f(3, 4);
    // Lists the columns as they stand on screen by their fixed creation index, so a move shows as
    // a changed sequence.
    auto visual = [&] {
        QList<int> order;
        for (GridColumnBase *column : f.view->visualColumns())
            order.append(column->columnIndex());
        return order;
    };
    // A right-fixed column goes behind the unfixed ones.
    f.column(0)->setFixedKind(GridTableColumnBase::FixedRight);
    QCOMPARE(visual(), (QList<int> {1, 2, 3, 0}));
    f.column(3)->setFixedKind(GridTableColumnBase::FixedLeft);
    QCOMPARE(visual(), (QList<int> {3, 1, 2, 0}));
    // Column 2 joins the left-fixed block at its end, behind column 3, and does not go to the very
    // front.
    f.column(2)->setFixedKind(GridTableColumnBase::FixedLeft);
    QCOMPARE(visual(), (QList<int> {3, 2, 1, 0}));
    // Coming from the right block, column 0 lands directly behind the left block, ahead of the
    // unfixed column 1, and not at its old place at the end.
    f.column(0)->setFixedKind(GridTableColumnBase::NotFixed);
    QCOMPARE(visual(), (QList<int> {3, 2, 0, 1}));
    QCOMPARE(f.column(0)->fixedKind(), int(GridTableColumnBase::NotFixed));
    QCOMPARE(f.column(2)->fixedKind(), int(GridTableColumnBase::FixedLeft));

    // The header places them in that order; fixed sections do not scroll.
    int x = f.view->quickButtonWidth();
    for (GridColumnBase *column : f.view->visualColumns()) {
        // Each section must start where the previous one ended, so a gap, an overlap or a stale
        // position fails at the first section concerned.
        QCOMPARE(column->columnGraphic()->geometry().left(), x);
        x += column->columnGraphic()->width();
    }
    QVERIFY(f.column(3)->columnGraphic()->isFixedHorizontal());
    QVERIFY(!f.column(0)->columnGraphic()->isFixedHorizontal());
    QVERIFY(f.cell(0, 3)->isFixedHorizontal());
    QVERIFY(!f.cell(0, 1)->isFixedHorizontal());
    GridTableColumnBase *lastLeft = nullptr;
    GridTableColumnBase *firstRight = nullptr;
    // The bounds are the inner edges of the fixed blocks: the left block is 3, 2, so its last
    // column is 2. No column is fixed right any more, so that bound stays null.
    f.view->fixedColumnBounds(&lastLeft, &firstRight);
    QCOMPARE(lastLeft, f.column(2));
    QCOMPARE(firstRight, nullptr);
}

void tst_GridTableColumns::fixedKindsReadAsNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("not fixed") << int(GridTableColumnBase::NotFixed) << "NotFixed";
    QTest::newRow("left") << int(GridTableColumnBase::FixedLeft) << "FixedLeft";
    QTest::newRow("right") << int(GridTableColumnBase::FixedRight) << "FixedRight";
}

// Designer's property editor and QVariant show a fixed kind by its name.
void tst_GridTableColumns::fixedKindsReadAsNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    // The name appears only if the enum is registered with the meta-object system; without that
    // the conversion gives no name.
    QCOMPARE(QVariant::fromValue(GridTableColumnBase::FixedKind(kind)).toString(), name);
    const QMetaObject &meta = GridTableColumnBase::staticMetaObject;
    const QMetaEnum kinds = meta.enumerator(meta.indexOfEnumerator("FixedKind"));
    QCOMPARE(kinds.keyToValue(qPrintable(name)), kind);
}

void tst_GridTableColumns::widthsAreClamped()
{
    TableFixture f(3, 2);
    GridTableColumn *column = f.column(1);
    QCOMPARE(column->width(), 65);
    // The setter clamps into 20 to 10000, and the section must follow the clamped value, not the
    // one passed in.
    column->setWidth(5);
    QCOMPARE(column->width(), 20);
    QCOMPARE(column->columnGraphic()->width(), 20);
    column->setWidth(20000);
    QCOMPARE(column->width(), 10000);
    QCOMPARE(column->columnGraphic()->width(), 10000);
    f.view->setColumnWidth(column, 120);
    QCOMPARE(column->columnGraphic()->width(), 120);
    // The sizing end lays the header out again.
    QCOMPARE(f.header()->contentWidth(), 15 + 65 + 120);
    // Outside the limits the sizing end changes nothing.
    f.view->setColumnWidth(column, 10);
    QCOMPARE(column->columnGraphic()->width(), 120);
}

void tst_GridTableColumns::groupIndentRaisesTheMinimum()
{
    TableFixture f(12, 3, sortValues);
    QCOMPARE(f.column(0)->minWidth(), 20);
    // Each grouping level adds 20 to the minimum of the column that carries the indent: 20, then
    // 40, then 60. Column 0 is that column here, and column 2 keeps 20.
    f.column(1)->setGroupIndex(0);
    QVERIFY(f.view->columnHasGroupIndent(f.column(0)));
    QVERIFY(!f.view->columnHasGroupIndent(f.column(2)));
    QCOMPARE(f.column(0)->minWidth(), 40);
    QCOMPARE(f.column(2)->minWidth(), 20);
    f.column(2)->setGroupIndex(1);
    QCOMPARE(f.column(0)->minWidth(), 60);
    // The 30 asked for is remembered although the section shows 60, the minimum with two levels.
    f.column(0)->setWidth(30);
    QCOMPARE(f.column(0)->columnGraphic()->width(), 60);
    // Ungrouped, the column comes back to the width asked for.
    f.view->ungroupAll();
    QCOMPARE(f.column(0)->minWidth(), 20);
    QCOMPARE(f.column(0)->columnGraphic()->width(), 30);
}

void tst_GridTableColumns::autoWidthSharesTheAvailableWidth()
{
    TableFixture f(3, 3);
    f.column(0)->setWidth(50);
    f.column(1)->setWidth(60);
    f.column(2)->setWidth(70);
    const QList<GridTableColumnBase *> columns {f.column(0), f.column(1), f.column(2)};
    // The widths 50, 60 and 70 add up to 180 and grow in proportion to 200. The first gets 200 *
    // 50 / 180, rounded to 56; the second 144 * 60 / 130, rounded to 66; the last takes the
    // remaining 78, so rounding loses no pixel.
    QVERIFY(GridTableViewPrivate::get(f.view)->distributeColumnWidths(columns, -1, 200));
    QCOMPARE(f.column(0)->columnGraphic()->width(), 56);
    QCOMPARE(f.column(1)->columnGraphic()->width(), 66);
    QCOMPARE(f.column(2)->columnGraphic()->width(), 78);
    // The sections already fill 200, so the second call has nothing to change and reports that.
    QVERIFY(!GridTableViewPrivate::get(f.view)->distributeColumnWidths(columns, -1, 200));

    // With the option on the header fills the data area.
    f.options()->setColumnAutoWidth(true);
    int total = 0;
    for (GridTableColumnBase *column : columns)
        total += column->columnGraphic()->width();
    QCOMPARE(total, f.view->dataAreaWidth());
    // While auto width is on, the last column cannot be resized, but one with a column after it
    // can.
    QVERIFY(!f.view->isColumnResizable(f.column(2)));
    QVERIFY(f.view->isColumnResizable(f.column(1)));
}

void tst_GridTableColumns::autoWidthKeepsTheMinimum()
{
    TableFixture f(3, 3);
    f.column(0)->setWidth(20);
    f.column(1)->setWidth(200);
    f.column(2)->setWidth(200);
    const QList<GridTableColumnBase *> columns {f.column(0), f.column(1), f.column(2)};
    GridTableViewPrivate::get(f.view)->distributeColumnWidths(columns, -1, 100);
    // The first share (5) falls to the minimum; the others share the 80 left.
    QCOMPARE(f.column(0)->columnGraphic()->width(), 20);
    QCOMPARE(f.column(1)->columnGraphic()->width(), 40);
    QCOMPARE(f.column(2)->columnGraphic()->width(), 40);
    // Columns up to the changed one keep their widths.
    GridTableViewPrivate::get(f.view)->distributeColumnWidths(columns, 0, 140);
    QCOMPARE(f.column(0)->columnGraphic()->width(), 20);
    QCOMPARE(f.column(1)->columnGraphic()->width(), 60);
    QCOMPARE(f.column(2)->columnGraphic()->width(), 60);
}

void tst_GridTableColumns::showingAndHidingColumnsChangesEveryRow()
{
    TableFixture f(100, 3);
    GridVirtualTableEngine *engine = f.engine();
    // A width other than the default shows later that hiding did not reset it.
    f.column(1)->setWidth(90);
    f.column(1)->setVisible(false);
    QVERIFY(!f.column(1)->isVisible());
    QCOMPARE(f.column(1)->columnGraphic(), nullptr);
    for (int i = 0; i < engine->poolSize(); ++i) {
        QCOMPARE(engine->poolRow(i)->dataRow()->cells().size(), 2);
        // Cells are looked up by column, not by visible position, so the hidden column gives null
        // while column 2 keeps its own number.
        QCOMPARE(engine->poolRow(i)->cellGraphic(1), nullptr);
    }
    // The new row is held apart from the pool, so the loop above does not cover it.
    QCOMPARE(engine->newRow()->dataRow()->cells().size(), 2);
    QCOMPARE(f.header()->contentWidth(), 15 + 65 + 65);
    // The next column moved into its place.
    QCOMPARE(f.cell(0, 2)->geometry().left(), 65);

    f.column(1)->setVisible(true);
    // The section was gone while the column was hidden; when it comes back it must take the stored
    // width.
    QCOMPARE(f.column(1)->columnGraphic()->width(), 90);
    for (int i = 0; i < engine->poolSize(); ++i)
        QVERIFY(engine->poolRow(i)->cellGraphic(1));
    QCOMPARE(f.cell(0, 1)->geometry().width(), 90);
    QCOMPARE(f.cell(0, 2)->geometry().left(), 65 + 90);
}

void tst_GridTableColumns::editorTypeDropsTheRepositoryAndEditors()
{
    TableFixture f(10, 2);
    // Painting first makes sure that the cell has been drawn once before its editor is looked for.
    f.grid.grab();
    GridTableColumn *column = f.column(1);
    // The guarded pointer turns null when the object is destroyed, which is how the test sees that
    // the old repository is really deleted.
    QPointer<GridEditorRepositoryBase> repository = column->editorRepository();
    QVERIFY(repository);
    GridTableCellGraphic *cell = f.cell(0, 1);
    QVERIFY(cell->currentEditor());
    int destroyed = 0;
    connect(f.view, &GridViewBase::editorDestroying, this, [&] { ++destroyed; });
    // The old repository must be gone by the time this call returns, since no event loop runs
    // before the checks. The cell's editor belongs to that repository and has to go too.
    column->setEditorType(NumericEditorType);
    QVERIFY(!repository);
    QCOMPARE(cell->currentEditor(), nullptr);
    QVERIFY(destroyed > 0);
    // A new repository is already there on the next request.
    QVERIFY(column->editorRepository());
    QVERIFY(column->editorRepository() != nullptr);
}

void tst_GridTableColumns::dropZones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("zone");
    // A section of 100 x 25: fifths of 5 pixels.
    QTest::newRow("left half") << QPoint(10, 12) << false << int(GridTableColumn::DropBefore);
    // The half is inclusive on the left: 50 of 100 still counts as before and 51 as after. The
    // right edge itself, 100, still belongs to the section.
    QTest::newRow("middle") << QPoint(50, 12) << false << int(GridTableColumn::DropBefore);
    QTest::newRow("right half") << QPoint(51, 12) << false << int(GridTableColumn::DropAfter);
    QTest::newRow("right edge") << QPoint(100, 12) << false << int(GridTableColumn::DropAfter);
    QTest::newRow("outside") << QPoint(101, 12) << false << int(GridTableColumn::NoDropZone);
    // The flag opens the above and below zones. With fifths of 5 pixels, y = 2 lies in the top one
    // and y = 21 in the bottom one, which starts at 20.
    QTest::newRow("top fifth") << QPoint(10, 2) << true << int(GridTableColumn::DropAbove);
    QTest::newRow("bottom fifth") << QPoint(10, 21) << true << int(GridTableColumn::DropBelow);
    // Between the two outer fifths the halves decide again: 80 lies right of 50.
    QTest::newRow("middle, vertical") << QPoint(80, 12) << true << int(GridTableColumn::DropAfter);
}

void tst_GridTableColumns::dropZones()
{
    QFETCH(QPoint, point);
    QFETCH(bool, vertical);
    QFETCH(int, zone);
    TableFixture f(3, 2);
    GridTableColumn *column = f.column(0);
    column->setWidth(100);
    // The zones depend on the section's height, so it is brought to 25 and checked before the
    // points are tried.
    f.options()->setMinimumHeaderHeight(25);
    QCOMPARE(column->columnGraphic()->height(), 25);
    QCOMPARE(column->dropZone(point, vertical), zone);
}

TVL_TEST_MAIN(tst_GridTableColumns)
#include "tst_gridtablecolumns.moc"
