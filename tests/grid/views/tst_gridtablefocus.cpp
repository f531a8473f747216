/*
 * Checks how a table view moves its focused cell and what follows from a move: the row and column
 * signals, the selection held by the controller, and the opening and closing of the cell editor.
 * Apart from the view-type test, which uses a bare Grid, each test builds its own TableFixture, so
 * nothing carries over between them. A test sets the selection mode or editor policy first, then
 * moves the focus through the view or by clicks, and then reads the result. The selection is read
 * in two parts: the pending ranges, redrawn from an anchor as the focus moves, and the committed
 * ranges, which Ctrl has set aside. Selection ranges are converted to a plain struct so that whole
 * lists can be compared and printed.
 */
#include "gridsortentry.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorrepositorybase.h"
#include "gridfieldchooserprovider.h"
#include "gridfieldchooserwindow.h"
#include "gridselectionrange.h"
#include "modalguard.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A selection range reduced to four numbers, with both ends included. A column pair of -1 and -1
// stands for whole rows.
struct Range
{
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
    // QCOMPARE on two lists goes through this operator element by element, so the order of the
    // ranges matters as well as their values.
    bool operator==(const Range &other) const
    {
        return firstRow == other.firstRow && lastRow == other.lastRow && firstColumn == other.firstColumn
            && lastColumn == other.lastColumn;
    }
};

// Found by QtTest's comparisons through argument-dependent lookup.
char *toString(const Range &r)
{
    // QtTest frees the returned text with delete[], so it has to be a copy made by qstrdup; the
    // Latin-1 bytes themselves die at the end of this statement. Rows 2 to 4 of column 1 print as
    // "(2-4, 1-1)".
    return qstrdup(QStringLiteral("(%1-%2, %3-%4)")
                       .arg(r.firstRow)
                       .arg(r.lastRow)
                       .arg(r.firstColumn)
                       .arg(r.lastColumn)
                       .toLatin1()
                       .constData());
}

// Keeps the order in which the controller lists its ranges, because the tests compare that order
// too.
QList<Range> ranges(const QList<GridSelectionRange> &list)
{
    QList<Range> result;
    for (const GridSelectionRange &range : list)
        result.append({range.startRowIndex(), range.endRowIndex(), range.start().column(), range.end().column()});
    return result;
}

} // namespace

// Lets a list of ranges pass through addColumn and QFETCH in the data-driven test below. The macro
// specialises a Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Range>)

class tst_GridTableFocus : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order they are declared here. A slot whose name ends in _data
    // is not a test but fills the table for the slot of the same name without the suffix.
    void setViewTypeMakesATableView();
    void focusSignalsCarryOldAndNew();
    void sameCellSendsNoSignal();
    void failedEditStartKeepsTheOldColumn();
    void singleModesSelectTheFocusedCell();
    void multipleCellsSelectFromTheAnchor();
    void multipleRowsSelectWholeRows();
    void controlCommitsTheSelection();
    void controlKeepsSelectedRows();
    void controllerChangeSelectsTheFocusedCellAgain();
    void clicksSelectCellRanges();
    void singleModesKeepNoAnchor_data();
    void singleModesKeepNoAnchor();
    void selectRowsTakesTheFirstColumnOrWholeRows_data();
    void selectRowsTakesTheFirstColumnOrWholeRows();
    void readOnlyColumnTakesTheFocusWithoutEditor();
    void activeEditorFollowsTheFocus();
    void hidingTheEditingColumnCommitsOrCancels_data();
    void hidingTheEditingColumnCommitsOrCancels();
};

void tst_GridTableFocus::setViewTypeMakesATableView()
{
    Grid grid;
    grid.resize(300, 200);
    grid.setViewType(Grid::TableView);
    auto *view = grid.view<GridTableView>();
    QVERIFY(view);
    QCOMPARE(grid.rootPrimitive(), view->viewGraphic());
    // The policy accessors are compared with an int because QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(view->viewGraphic()->horizontalScrollBarPolicy(), int(GridScrollableGraphicPrimitive::AsNeeded));
    QCOMPARE(view->viewGraphic()->verticalScrollBarPolicy(), int(GridScrollableGraphicPrimitive::AsNeeded));
    QCOMPARE(view->fieldChooserWindow()->providers().size(), 1);
    QCOMPARE(view->fieldChooserWindow()->providers().first()->caption(), QStringLiteral("Columns"));
    // Going back to the undefined view removes both the view and its root primitive, so the view
    // pointer taken above must not be used from here on.
    grid.setViewType(Grid::UndefinedView);
    QCOMPARE(grid.view(), nullptr);
    QCOMPARE(grid.rootPrimitive(), nullptr);
}

void tst_GridTableFocus::focusSignalsCarryOldAndNew()
{
    TableFixture f(10, 3);
    // The fixture starts with the focus on cell (0, 0); the old values expected in the log depend
    // on it.
    QCOMPARE(f.view->focusedRowIndex(), 0);
    QCOMPARE(f.view->focusedColumn(), 0);
    // Both signals write to one log, so the comparison also fixes their order: the row change is
    // announced before the column change.
    QStringList log;
    connect(f.view, &GridTableView::focusRowChanged, this, [&](QObject *sender, int oldRow, int row) {
        // A failing QCOMPARE in a lambda leaves only the lambda; the failure is still recorded,
        // and the test goes on.
        QCOMPARE(sender, f.view);
        log << QStringLiteral("row %1 %2").arg(oldRow).arg(row);
    });
    connect(f.view, &GridTableView::focusColumnChanged, this, [&](QObject *sender, int oldColumn, int column) {
        QCOMPARE(sender, f.view);
        log << QStringLiteral("column %1 %2").arg(oldColumn).arg(column);
    });
    QVERIFY(f.view->setFocusedCell(4, 2, Qt::NoModifier, GridEditorRepository::NoTrigger));
    QCOMPARE(log, (QStringList {"row 0 4", "column 0 2"}));
    log.clear();
    // Moving by row alone keeps column 2, so a single row signal follows and no column signal.
    QVERIFY(f.view->setFocusedRow(6, Qt::NoModifier, GridEditorRepository::NoTrigger));
    QCOMPARE(log, (QStringList {"row 4 6"}));
    QCOMPARE(f.view->focusedColumn(), 2);
}

// Setting the focus to the cell that already has it counts as success, yet announces nothing. The
// target is (0, 0) because the fixture starts there.
void tst_GridTableFocus::sameCellSendsNoSignal()
{
    TableFixture f(10, 3);
    QSignalSpy rows(f.view, &GridTableView::focusRowChanged);
    QSignalSpy columns(f.view, &GridTableView::focusColumnChanged);
    QVERIFY(f.view->setFocusedCell(0, 0, Qt::NoModifier, GridEditorRepository::NoTrigger));
    QCOMPARE(rows.count(), 0);
    QCOMPARE(columns.count(), 0);
}

void tst_GridTableFocus::failedEditStartKeepsTheOldColumn()
{
    TableFixture f(10, 3);
    // This move comes before the spies are made, so its own signals are not counted.
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // A press that starts editing on a column whose value cannot be read.
    f.column(1)->editorRepository()->setEditorActivationPolicy(GridEditorRepository::PressUnfocused);
    // The fixture has three columns, so binding column 99 leaves the cell without a value to edit.
    f.column(1)->dataBinding()->setColumn(99);
    QSignalSpy rows(f.view, &GridTableView::focusRowChanged);
    QSignalSpy columns(f.view, &GridTableView::focusColumnChanged);
    // The call reports failure, but the row has already moved from 2 to 5 by then. Only the column
    // falls back to its old value 0, and neither signal is sent for the half-finished move.
    QVERIFY(!f.view->setFocusedCell(5, 1, Qt::NoModifier, GridEditorRepository::PressUnfocused));
    QCOMPARE(f.view->focusedRowIndex(), 5);
    QCOMPARE(f.view->focusedColumn(), 0);
    QVERIFY(!f.view->isEditing());
    QCOMPARE(rows.count(), 0);
    QCOMPARE(columns.count(), 0);
}

// In both modes Shift has no effect: the second move replaces the selection with cell (6, 2)
// instead of extending it from (3, 1). The pending range names one cell in either mode, and
// nothing is ever committed.
void tst_GridTableFocus::singleModesSelectTheFocusedCell()
{
    for (int mode : {0, 1}) {
        TableFixture f(10, 3);
        f.options()->setSelectionMode(mode);
        f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
        f.view->setFocusedCell(6, 2, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
        QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{6, 6, 2, 2}}));
        QVERIFY(f.controller()->committedSelection().isEmpty());
        QVERIFY(f.slotOf(6)->isSelected());
        QVERIFY(!f.slotOf(3)->isSelected());
        QVERIFY(f.slotOf(6)->isCellSelected(2));
        QVERIFY(!f.slotOf(6)->isCellSelected(1));
    }
}

void tst_GridTableFocus::multipleCellsSelectFromTheAnchor()
{
    TableFixture f(10, 4);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // A move without modifiers selects the one cell and makes it the anchor for the Shift moves
    // that follow.
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{2, 2, 1, 1}}));
    f.view->setFocusedCell(4, 3, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // One range per shown column between the two corners.
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{2, 4, 1, 1}, {2, 4, 2, 2}, {2, 4, 3, 3}}));
    // The anchor stays with Shift: extending again starts from it.
    f.view->setFocusedCell(0, 0, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // The corners are now (0, 0) and the anchor (2, 1), giving rows 0 to 2 in columns 0 and 1. Had
    // the anchor moved along to (4, 3), the rows would run from 0 to 4.
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{0, 2, 0, 0}, {0, 2, 1, 1}}));
    // Columns are ordered by their sections, not by their indexes.
    f.column(3)->setVisualIndex(0);
    // With column 3 placed first the shown order is 3, 0, 1, 2. From column 3 to column 1 the
    // selection therefore takes 3, 0 and 1, in that order, and leaves out column 2.
    f.view->setFocusedCell(5, 3, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(5, 1, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{5, 5, 3, 3}, {5, 5, 0, 0}, {5, 5, 1, 1}}));
}

void tst_GridTableFocus::multipleRowsSelectWholeRows()
{
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.view->setFocusedCell(1, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(3, 2, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // The columns 1 and 2 used for the moves leave no trace; the three rows form one range with -1
    // for both columns.
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{1, 3, -1, -1}}));
    for (int row = 1; row <= 3; ++row)
        QVERIFY(f.slotOf(row)->isSelected());
    QVERIFY(!f.slotOf(4)->isSelected());
}

// Ctrl keeps whole-row ranges as it keeps cell ranges.
void tst_GridTableFocus::controlKeepsSelectedRows()
{
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.view->setFocusedCell(1, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(3, 1, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // Ctrl moves rows 1 to 3 to the committed ranges and makes row 6 the new anchor, which is why
    // the Shift move to row 7 draws 6 to 7 and not 1 to 7.
    f.view->setFocusedCell(6, 1, Qt::ControlModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->committedSelection()), (QList<Range> {{1, 3, -1, -1}}));
    f.view->setFocusedCell(7, 1, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{6, 7, -1, -1}}));
    // A row shows as selected when it lies in the committed or in the pending ranges. Row 5 lies
    // between the two and belongs to neither.
    for (int row : {1, 2, 3, 6, 7})
        QVERIFY(f.slotOf(row)->isSelected());
    QVERIFY(!f.slotOf(5)->isSelected());
}

void tst_GridTableFocus::controlCommitsTheSelection()
{
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    f.view->setFocusedCell(1, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(2, 0, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(6, 2, Qt::ControlModifier, GridEditorRepository::NoTrigger);
    // Ctrl keeps what was drawn and moves the anchor.
    QCOMPARE(ranges(f.controller()->committedSelection()), (QList<Range> {{1, 2, 0, 0}}));
    // Extending after Ctrl redraws only the pending part: it runs from the new anchor (6, 2) to
    // (7, 2) while the committed range stays as it was.
    f.view->setFocusedCell(7, 2, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->committedSelection()), (QList<Range> {{1, 2, 0, 0}}));
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{6, 7, 2, 2}}));
    QVERIFY(f.slotOf(1)->isCellSelected(0));
    QVERIFY(f.slotOf(7)->isCellSelected(2));
    QVERIFY(!f.slotOf(4)->isCellSelected(0));
}

void tst_GridTableFocus::controllerChangeSelectsTheFocusedCellAgain()
{
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(5, 2, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // Rows 2 to 5 over columns 0, 1 and 2 make three ranges, one per column. The sort below has to
    // reduce them to the focused cell alone.
    QCOMPARE(f.controller()->pendingSelection().size(), 3);
    // Sorting moves the focused model row; the focus and the selection follow it.
    const int modelRow = f.controller()->focusedRow()->modelRow();
    f.column(0)->setSortOrder(GridSortEntry::Descending);
    QCOMPARE(f.controller()->focusedRow()->modelRow(), modelRow);
    // The index is read after the sort because the same model row now stands at another place in
    // the view. Column 2 keeps the focus, so the one range left is that cell.
    const int index = f.view->focusedRowIndex();
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{index, index, 2, 2}}));
    // The view also scrolls so that the moved row is in sight.
    QVERIFY(f.engine()->isRowFullyVisible(f.controller()->row(index)));
}

void tst_GridTableFocus::clicksSelectCellRanges()
{
    TableFixture f(10, 4);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // The same rules as for setFocusedCell, this time through mouse clicks on the cells' centres.
    f.click(TableFixture::centerOf(f.cell(2, 1)));
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{2, 2, 1, 1}}));
    // Shift: from the anchor to the clicked cell, one range per column.
    f.click(TableFixture::centerOf(f.cell(4, 3)), Qt::ShiftModifier);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{2, 4, 1, 1}, {2, 4, 2, 2}, {2, 4, 3, 3}}));
    QVERIFY(f.controller()->committedSelection().isEmpty());
    // Ctrl keeps what was drawn and moves the anchor to the clicked cell.
    f.click(TableFixture::centerOf(f.cell(6, 0)), Qt::ControlModifier);
    QCOMPARE(ranges(f.controller()->committedSelection()), (QList<Range> {{2, 4, 1, 1}, {2, 4, 2, 2}, {2, 4, 3, 3}}));
    // Right after the Ctrl click nothing is pending: cell (6, 0) is the new anchor but is not
    // selected until a Shift click draws from it.
    QVERIFY(f.controller()->pendingSelection().isEmpty());
    f.click(TableFixture::centerOf(f.cell(7, 2)), Qt::ShiftModifier);
    QCOMPARE(ranges(f.controller()->committedSelection()), (QList<Range> {{2, 4, 1, 1}, {2, 4, 2, 2}, {2, 4, 3, 3}}));
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{6, 7, 0, 0}, {6, 7, 1, 1}, {6, 7, 2, 2}}));
    QCOMPARE(f.view->focusedRowIndex(), 7);
    QCOMPARE(f.view->focusedColumn(), 2);
    // Row 3 is selected through the committed ranges, which cover columns 1 to 3 but not column 0;
    // row 6 through the pending ones. Row 5 lies in neither.
    QVERIFY(f.slotOf(3)->isCellSelected(3));
    QVERIFY(!f.slotOf(3)->isCellSelected(0));
    QVERIFY(!f.slotOf(5)->isCellSelected(1));
    QVERIFY(f.slotOf(6)->isCellSelected(0));
    // A plain click starts over at the clicked cell.
    f.click(TableFixture::centerOf(f.cell(1, 1)));
    QVERIFY(f.controller()->committedSelection().isEmpty());
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{1, 1, 1, 1}}));
}

void tst_GridTableFocus::singleModesKeepNoAnchor_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("single row") << int(GridTableViewOptions::SingleRowSelection);
    QTest::newRow("single cell") << int(GridTableViewOptions::SingleCellSelection);
    // A mode value of 4 is held to the same results as the single modes.
    QTest::newRow("out of range") << 4;
}

void tst_GridTableFocus::singleModesKeepNoAnchor()
{
    QFETCH(int, mode);
    TableFixture f(10, 3);
    f.options()->setSelectionMode(mode);
    f.click(TableFixture::centerOf(f.cell(2, 1)));
    f.click(TableFixture::centerOf(f.cell(5, 2)), Qt::ShiftModifier);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{5, 5, 2, 2}}));
    // No anchor is left over: in a multiple mode Shift extends from the focused cell only.
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);
    // An anchor left at (5, 2) would give rows 5 to 7 over three columns here. Expecting just cell
    // (7, 0) shows that the single mode left none behind.
    f.view->setFocusedCell(7, 0, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(ranges(f.controller()->pendingSelection()), (QList<Range> {{7, 7, 0, 0}}));
}

void tst_GridTableFocus::selectRowsTakesTheFirstColumnOrWholeRows_data()
{
    QTest::addColumn<int>("mode");
    // The first list is what selectRows(4, 2) must leave pending, the second what selectRow(6)
    // must leave after it.
    QTest::addColumn<QList<Range>>("rows");
    QTest::addColumn<QList<Range>>("row");
    QTest::newRow("single row") << int(GridTableViewOptions::SingleRowSelection) << QList<Range> {{2, 2, 0, 0}}
                                << QList<Range> {{6, 6, 0, 0}};
    QTest::newRow("multiple rows") << int(GridTableViewOptions::MultiRowSelection) << QList<Range> {{2, 4, -1, -1}}
                                   << QList<Range> {{6, 6, -1, -1}};
    QTest::newRow("multiple cells") << int(GridTableViewOptions::MultiCellSelection) << QList<Range> {{2, 4, 0, 0}}
                                    << QList<Range> {{6, 6, 0, 0}};
}

void tst_GridTableFocus::selectRowsTakesTheFirstColumnOrWholeRows()
{
    QFETCH(int, mode);
    QFETCH(QList<Range>, rows);
    QFETCH(QList<Range>, row);
    TableFixture f(10, 3);
    f.options()->setSelectionMode(mode);
    // The rows are given from high to low on purpose. The multiple modes put them in order as 2 to
    // 4, while the single mode keeps only row 2, the last one named.
    f.view->selectRows(4, 2, Qt::NoModifier);
    QCOMPARE(ranges(f.controller()->pendingSelection()), rows);
    // Without modifiers the new row replaces the earlier ones, so nothing may be found among the
    // committed ranges afterwards.
    f.view->selectRow(6, Qt::NoModifier);
    QCOMPARE(ranges(f.controller()->pendingSelection()), row);
    QVERIFY(f.controller()->committedSelection().isEmpty());
}

void tst_GridTableFocus::readOnlyColumnTakesTheFocusWithoutEditor()
{
    TableFixture f(10, 3);
    f.column(1)->editorRepository()->setEditable(false);
    f.column(1)->editorRepository()->setEditorActivationPolicy(GridEditorRepository::PressUnfocused);
    // Starts as true so that the check below proves that startCellEditing wrote the flag.
    bool started = true;
    // The return value and the flag say different things: a read-only cell returns true, so the
    // focus may go there, and clears the flag because no editor was opened. That is why the focus
    // move below succeeds, unlike one whose edit start fails.
    QVERIFY(f.view->startCellEditing(3, 1, &started));
    QVERIFY(!started);
    QVERIFY(f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::PressUnfocused));
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.view->focusedColumn(), 1);
    // A group row is never edited.
    f.column(2)->setGroupIndex(0);
    QVERIFY(f.controller()->row(0)->isGroupRow());
    QVERIFY(!f.view->startCellEditing(0, 0, &started));
}

void tst_GridTableFocus::activeEditorFollowsTheFocus()
{
    TableFixture f(10, 3);
    // Always active: the editor is active whenever its cell has the focus.
    f.column(1)->editorRepository()->setEditorActivationPolicy(GridEditorRepository::AlwaysActive);
    // NoTrigger would not open an editor under the other policies used here; the always-active
    // policy opens it from the focus move alone.
    f.view->setFocusedCell(4, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.view->isEditing());
    QCOMPARE(f.view->editingRow(), 4);
    QCOMPARE(f.view->editingCell(), f.cell(4, 1));
    QVERIFY(f.cell(4, 1)->widget());
    // While a cell is edited the grid's saved focus is that cell; when the editor closes it goes
    // back to the view's own graphic.
    QCOMPARE(f.grid.savedFocusPrimitive(), f.cell(4, 1));
    f.view->setFocusedCell(4, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.view->editingCell(), nullptr);
    QCOMPARE(f.cell(4, 1)->widget(), nullptr);
    QCOMPARE(f.grid.savedFocusPrimitive(), f.view->viewGraphic());
}

void tst_GridTableFocus::hidingTheEditingColumnCommitsOrCancels_data()
{
    // The first column says whether validation refuses the typed text, the second what the model
    // must hold in the end. A refused value leaves the model's earlier text "r3c1" in place.
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("stored");
    QTest::newRow("value taken") << false << "typed";
    QTest::newRow("value refused") << true << "r3c1";
}

void tst_GridTableFocus::hidingTheEditingColumnCommitsOrCancels()
{
    QFETCH(bool, refuse);
    QFETCH(QString, stored);
    // Declared before the fixture, so it is destroyed after it and still counts message boxes
    // while the fixture is torn down.
    ModalGuard guard;
    TableFixture f(10, 3);
    if (refuse) {
        // Setting an error code in the handler is what refuses the value.
        connect(f.column(1)->editorRepository(), &GridEditorRepository::validateValue, this,
            [](QVariant &, int &errorCode, QString &) { errorCode = 2; });
    }
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    // setText changes the editor's text only; the model gets it when the column is hidden and the
    // editor has to close.
    qobject_cast<QLineEdit *>(f.view->editingCell()->widget())->setText(QStringLiteral("typed"));
    f.column(1)->setVisible(false);
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.view->editingCell(), nullptr);
    // Editing ends either way. A refusal costs exactly one message box and drops the typed text
    // instead of keeping the editor open on a hidden column.
    QCOMPARE(guard.messageBoxCount(), refuse ? 1 : 0);
    QCOMPARE(f.model->data(f.model->index(3, 1)).toString(), stored);
}

// The Q_OBJECT class is declared in this source file, so its moc output has to be included here as
// well.
TVL_TEST_MAIN(tst_GridTableFocus)
#include "tst_gridtablefocus.moc"
