/*
 * Sends key presses to a table view and checks where the focus lands, what becomes selected,
 * whether an editor opens and how far the view scrolls. Each test builds its own TableFixture,
 * activates it and then presses keys through f.key(), whose answer tells whether the press was
 * accepted. Where a test needs a start position, it sets the focus with NoTrigger, so that what
 * follows can be put down to the key. Tests that scroll call flushScroll() before they read which
 * rows are visible.
 */
#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorrepositorybase.h"
#include "gridselectedcells.h"
#include "gridselectionrange.h"
#include "gridtableview_p.h"

#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Column 0 holds four rows per group value.
QVariant groupValues(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // The integer division makes the groups: rows 0 to 3 give g0, rows 4 to 7 give g1 and rows 8
    // to 11 give g2, so twelve rows form three groups.
    if (column == 0)
        return QStringLiteral("g%1").arg(row / 4);
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

// Counts by stepping the cells object to its end. The walk uses up its position, so each count
// asks the view for the cells again.
int selectedCellCount(GridTableView *view)
{
    GridSelectedCells *cells = view->selectedCells();
    int count = 0;
    for (; !cells->atEnd(); cells->next())
        ++count;
    return count;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row of it.
class tst_GridTableKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveTheFocus_data();
    void keysMoveTheFocus();
    void rowMovesStopAtTheEnds();
    void rowMoveTriggerStartsEditing_data();
    void rowMoveTriggerStartsEditing();
    void tabWrapsAndScrollsTheColumnIntoView();
    void rightAndLeftExpandAndCollapseAGroupRow();
    void pageDownGoesToTheLastVisibleRowThenAPage();
    void pageUpGoesToTheFirstRowThenAPage();
    void modelChangeScrollsTheFocusedRowIntoView();
    void shiftDownExtendsTheSelection();
    void controlASelectsAll();
    void controlAOverTheSelectionModes_data();
    void controlAOverTheSelectionModes();
};

// The expected cells are those reached by one press from row 4, column 1. The enum values are cast
// because the key column is declared as int, and Qt Test requires the streamed type to match the
// declared one.
void tst_GridTableKeys::keysMoveTheFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("up") << int(Qt::Key_Up) << 3 << 1 << true;
    QTest::newRow("down") << int(Qt::Key_Down) << 5 << 1 << true;
    QTest::newRow("left") << int(Qt::Key_Left) << 4 << 0 << true;
    QTest::newRow("right") << int(Qt::Key_Right) << 4 << 2 << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << 4 << 2 << true;
    // A key the view does not handle must leave the focus at (4, 1) and also report that it was
    // not accepted.
    QTest::newRow("backtab is not handled") << int(Qt::Key_Backtab) << 4 << 1 << false;
    QTest::newRow("other key") << int(Qt::Key_F5) << 4 << 1 << false;
}

void tst_GridTableKeys::keysMoveTheFocus()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, accepted);
    TableFixture f(10, 3);
    f.activate();
    // The start cell lies away from all edges of the 10 by 3 table, so no case is mixed up with
    // stopping at an end or wrapping.
    f.view->setFocusedCell(4, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(f.key(key), accepted);
    QCOMPARE(f.view->focusedRowIndex(), row);
    QCOMPARE(f.view->focusedColumn(), column);
}

void tst_GridTableKeys::rowMovesStopAtTheEnds()
{
    TableFixture f(3, 3);
    f.activate();
    f.key(Qt::Key_Up);
    QCOMPARE(f.view->focusedRowIndex(), 0);
    // With three rows the presses go from 0 to 1, from 1 to 2, and the third has no row to go to,
    // so the focus stays on 2.
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    QCOMPARE(f.view->focusedRowIndex(), 2);
    // Without a new-item row nothing is added.
    QCOMPARE(f.model->rowCount(), 3);
    // Left from the first column wraps to the last.
    f.key(Qt::Key_Left);
    QCOMPARE(f.view->focusedColumn(), 2);
}

// The keys that change the row are expected to open an editor, while those that change just the
// column are not.
void tst_GridTableKeys::rowMoveTriggerStartsEditing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("editing");
    QTest::newRow("up") << int(Qt::Key_Up) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << true;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << true;
    QTest::newRow("tab") << int(Qt::Key_Tab) << false;
    QTest::newRow("right") << int(Qt::Key_Right) << false;
    QTest::newRow("left") << int(Qt::Key_Left) << false;
}

void tst_GridTableKeys::rowMoveTriggerStartsEditing()
{
    QFETCH(int, key);
    QFETCH(bool, editing);
    TableFixture f(30, 3);
    f.activate();
    // The policy is set on all three columns because tab, right and left end in columns 2 and 0.
    // An editor that stays closed there is then due to the key and not to a column without the
    // policy.
    for (int i = 0; i < 3; ++i)
        f.column(i)->editorRepository()->setEditorActivationPolicy(GridEditorRepository::KeyboardRowMove);
    f.view->setFocusedCell(4, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // Guards the later check: had placing the focus opened an editor already, the result would say
    // nothing about the key.
    QVERIFY(!f.view->isEditing());
    f.key(key);
    QCOMPARE(f.view->isEditing(), editing);
    if (editing) {
        // The editing row is a model row, so it is compared with the model row of the focused row
        // and not with its index in the view.
        QCOMPARE(f.view->editingRow(), f.controller()->focusedRow()->modelRow());
        // The cast gives null for a missing widget as well as for one of another type, so this
        // checks both.
        QVERIFY(qobject_cast<QLineEdit *>(f.view->editingCell()->widget()));
    }
}

void tst_GridTableKeys::tabWrapsAndScrollsTheColumnIntoView()
{
    // The small size leaves little width for the columns, so moving the focus to the right can
    // require scrolling.
    TableFixture f(10, 6, QSize(220, 200));
    f.activate();
    f.column(2)->setVisible(false);
    QCOMPARE(f.root()->scrollX(), 0);
    QList<int> columns;
    for (int i = 0; i < 5; ++i) {
        QVERIFY(f.key(Qt::Key_Tab));
        // The columns are collected and compared after the loop, which checks the whole order at
        // once: starting from 0, five tabs visit 1, 3, 4, 5 and 0.
        columns << f.view->focusedColumn();
        // Wherever the focus goes, its column is wholly in view.
        QVERIFY2(GridTableViewPrivate::get(f.view)->ensureColumnVisible(f.column(f.view->focusedColumn())),
            qPrintable(QString::number(i)));
    }
    // The hidden column is skipped; after the last shown column comes the first again.
    QCOMPARE(columns, (QList<int> {1, 3, 4, 5, 0}));
    // The fifth tab is back in the first column, so the view must have scrolled back to the left
    // edge. The wrap stays in the same row.
    QCOMPARE(f.root()->scrollX(), 0);
    QCOMPARE(f.view->focusedRowIndex(), 0);
}

void tst_GridTableKeys::rightAndLeftExpandAndCollapseAGroupRow()
{
    TableFixture f(12, 3, groupValues);
    f.activate();
    f.column(0)->setGroupIndex(0);
    // Three groups; only the one holding the focus is expanded.
    QCOMPARE(f.controller()->rowCount(), 3 + 4);
    // Looks for the first collapsed group row. The loop has no bound of its own; it ends because
    // the count of 7 checked above means three group rows and just one open group.
    int index = 0;
    while (!f.controller()->row(index)->isGroupRow() || f.controller()->row(index)->isExpanded())
        ++index;
    f.view->setFocusedCell(index, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Right));
    QVERIFY(f.controller()->row(index)->isExpanded());
    // The index stays valid after expanding, since the new rows are placed below the group row.
    // The column stays at 1 because the key was spent on the expansion.
    QCOMPARE(f.view->focusedRowIndex(), index);
    QCOMPARE(f.view->focusedColumn(), 1);
    // The group that was open before stays open, so two groups now show four rows each.
    QCOMPARE(f.controller()->rowCount(), 3 + 8);
    QVERIFY(f.key(Qt::Key_Left));
    QVERIFY(!f.controller()->row(index)->isExpanded());
    QCOMPARE(f.controller()->rowCount(), 3 + 4);
    QCOMPARE(f.view->focusedColumn(), 1);
    // Tab moves the column on a group row as well.
    QVERIFY(f.key(Qt::Key_Tab));
    QCOMPARE(f.view->focusedColumn(), 2);
    QVERIFY(!f.controller()->row(index)->isExpanded());
}

void tst_GridTableKeys::pageDownGoesToTheLastVisibleRowThenAPage()
{
    TableFixture f(100, 3);
    f.activate();
    const int rowHeight = f.view->dataRowHeight();
    // The division drops a partly shown row. More than three rows per page are required so that a
    // page is clearly different from a single step.
    const int perPage = f.view->rowsGraphic()->height() / rowHeight;
    QVERIFY(perPage > 3);
    // Read before the key is pressed, because scrolling changes which row is the last visible one.
    // The first press moves the focus inside the shown rows, so nothing scrolls yet.
    const int last = f.engine()->lastVisibleRow()->index();
    QVERIFY(last > 0);
    QVERIFY(f.key(Qt::Key_PageDown));
    QCOMPARE(f.view->focusedRowIndex(), last);
    QCOMPARE(f.root()->scrollY(), 0);

    // A page on: the first row that no longer fits below the focused one.
    const int reached = last + perPage;
    f.key(Qt::Key_PageDown);
    f.flushScroll();
    QCOMPARE(f.view->focusedRowIndex(), reached);
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(reached)));
    QVERIFY(f.root()->scrollY() > 0);
    // Now the focused row is the last visible one: the next page goes on from it.
    QCOMPARE(f.engine()->lastVisibleRow()->index(), reached);
    f.key(Qt::Key_PageDown);
    QVERIFY(f.view->focusedRowIndex() > reached);
}

void tst_GridTableKeys::pageUpGoesToTheFirstRowThenAPage()
{
    TableFixture f(100, 3);
    f.activate();
    // Row 60 of 100 leaves enough rows above it for two page moves.
    f.view->setFocusedRow(60, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.flushScroll();
    const int first = f.firstRowIndex();
    // The view must have scrolled, and its first row must differ from the focused one, or the
    // first press could not show a move.
    QVERIFY(first > 0 && first < 60);
    QVERIFY(f.key(Qt::Key_PageUp));
    QCOMPARE(f.view->focusedRowIndex(), first);
    const int perPage = f.view->rowsGraphic()->height() / f.view->dataRowHeight();
    // If the first visible row were 53 with 8 rows per page, this would give 45. The check that it
    // is above 0 keeps the stop at the top out of this step.
    const int reached = first - perPage;
    QVERIFY(reached > 0);
    f.key(Qt::Key_PageUp);
    f.flushScroll();
    QCOMPARE(f.view->focusedRowIndex(), reached);
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(reached)));
    // At the top a page up stays on row 0.
    f.view->setFocusedRow(0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.flushScroll();
    f.key(Qt::Key_PageUp);
    QCOMPARE(f.view->focusedRowIndex(), 0);
}

void tst_GridTableKeys::modelChangeScrollsTheFocusedRowIntoView()
{
    TableFixture f(100, 3);
    f.activate();
    f.view->setFocusedRow(70, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.flushScroll();
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(70)));
    // Moves the scroll bar and not the focus, so row 70 keeps the focus while out of view. The
    // check below confirms that before the model changes.
    f.root()->verticalScrollBar()->setValue(0);
    f.flushScroll();
    QVERIFY(!f.engine()->isRowFullyVisible(f.controller()->row(70)));
    // Rows inserted above move the focused model row down; the view follows it.
    f.model->insertRows(0, 2);
    f.flushScroll();
    QCOMPARE(f.view->focusedRowIndex(), 72);
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(72)));
}

void tst_GridTableKeys::shiftDownExtendsTheSelection()
{
    TableFixture f(10, 3);
    f.activate();
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // This cell is the fixed corner of the selection. Two steps down and one to the right stretch
    // it to (4, 2), which makes rows 2 to 4 by columns 1 to 2, or 6 cells.
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.view->focusedRowIndex(), 4);
    QCOMPARE(f.view->focusedColumn(), 2);
    QCOMPARE(selectedCellCount(f.view), 6);
    for (int row = 2; row <= 4; ++row) {
        QVERIFY(!f.slotOf(row)->isCellSelected(0));
        QVERIFY(f.slotOf(row)->isCellSelected(1));
        QVERIFY(f.slotOf(row)->isCellSelected(2));
    }
}

void tst_GridTableKeys::controlASelectsAll()
{
    TableFixture f(20, 4);
    f.activate();
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // A hidden column takes no part in select-all, so the expected count is 20 rows by 3 shown
    // columns, and cell 1 of a row stays unselected.
    f.column(1)->setVisible(false);
    f.view->setFocusedCell(3, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // A alone is taken but selects nothing more.
    QVERIFY(f.key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCOMPARE(selectedCellCount(f.view), 1);
    QVERIFY(f.key(Qt::Key_A, Qt::ControlModifier));
    QCOMPARE(selectedCellCount(f.view), 20 * 3);
    QVERIFY(!f.slotOf(5)->isCellSelected(1));
    QVERIFY(f.slotOf(5)->isCellSelected(3));
    // Ctrl+Shift+A is not select-all.
    f.view->setFocusedCell(4, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // The plain focus move before this has cut the selection back to one cell, so a count of 1
    // shows that the key added nothing.
    f.key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(selectedCellCount(f.view), 1);
}

// The cells column depends on the unit of the mode: selecting twelve rows counts one entry per
// row, which gives 12, while selecting cells counts each of the three columns, which gives 36.
void tst_GridTableKeys::controlAOverTheSelectionModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("cells");
    QList<int> every;
    for (int row = 0; row < 12; ++row)
        every.append(row);
    QTest::newRow("single row") << int(GridTableViewOptions::SingleRowSelection) << QList<int>({5}) << 1;
    QTest::newRow("single cell") << int(GridTableViewOptions::SingleCellSelection) << QList<int>({5}) << 1;
    QTest::newRow("multiple rows") << int(GridTableViewOptions::MultiRowSelection) << every << 12;
    QTest::newRow("multiple cells") << int(GridTableViewOptions::MultiCellSelection) << every << 12 * 3;
}

// Where one row or cell is all a mode holds, Ctrl+A leaves the selection on the focus.
void tst_GridTableKeys::controlAOverTheSelectionModes()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, rows);
    QFETCH(int, cells);
    TableFixture f(12, 3);
    f.activate();
    f.options()->setSelectionMode(mode);
    f.view->setFocusedCell(5, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);

    QVERIFY(f.key(Qt::Key_A, Qt::ControlModifier));

    // A row is reported as selected even when just one of its cells is, which is why the single
    // cell mode also expects row 5 here.
    QList<int> selected;
    for (int row = 0; row < f.controller()->rowCount(); ++row) {
        if (f.controller()->isRowSelected(f.controller()->row(row)))
            selected.append(row);
    }
    QCOMPARE(selected, rows);
    QCOMPARE(selectedCellCount(f.view), cells);
    // Select-all must not move the focus, whatever the mode.
    QCOMPARE(f.view->focusedRowIndex(), 5);
    QCOMPARE(f.view->focusedColumn(), 1);
    if (mode == 1)
        QVERIFY(f.slotOf(5)->isCellSelected(1));
}

TVL_TEST_MAIN(tst_GridTableKeys)
#include "tst_gridtablekeys.moc"
