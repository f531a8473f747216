/*
 * Drives a table view through adding a row in its new-item row, and through submitting, cancelling
 * or being refused, with keys, clicks and direct calls. The tests build their own fixture, so no
 * grid or model state passes from one to the next. The usual path is to focus a cell of the last
 * row, press Down or call addNewRow(), type, then leave the row. After that the model's row count
 * and submit count are compared with what the controller and view report. A blank row is already
 * in the model while it is being added, so ten rows become eleven before anything is submitted.
 */
#include "gridsortentry.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorrepositorybase.h"
#include "gridtableview_p.h"
#include "modalguard.h"
#include "modelgroup.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A table whose new-item row sits at place (1 top, 2 bottom), in the active window.
struct NewRowFixture : TableFixture
{
    // The base is constructed first, so its model already exists when table is set from it. The
    // cast holds because that model is the EditTableModel created on the line before. Place 0
    // gives a table without a new-item row.
    explicit NewRowFixture(int place, int rows = 10)
        : TableFixture(new EditTableModel(rows, 3))
        , table(static_cast<EditTableModel *>(model.get()))
    {
        // The place is set before the window is activated, so a test starts with the row laid out
        // and the keyboard ready.
        options()->setNewRowPlace(place);
        activate();
    }
    // Replaces the text of the open editor as the keyboard would.
    void retype(const QString &text)
    {
        // An editor must already be open, since the line edit is used unchecked. With all its text
        // selected, the typed text replaces the old value instead of being added to it.
        lineEdit(view)->selectAll();
        type(text);
    }
    EditTableModel *table; // the fixture's model
};

// Four top-level rows; the second has three children, which the grid shows.
struct TreeFixture
{
    // Members are destroyed in reverse order, so the model goes before the grid. The destructor
    // therefore switches the grid away from the table view first, while the model still exists.
    Grid grid;
    QStandardItemModel model;
    GridTableView *view = nullptr;

    // Fills the model before binding the view, because the root index exists only once the second
    // top-level row has been appended. Top level and root both have a row 3 after one row is
    // added, so an insert or removal that ignored the root would show up among the top-level rows.
    TreeFixture()
    {
        for (int i = 0; i < 4; ++i) {
            QList<QStandardItem *> row {new QStandardItem(QStringLiteral("top%1").arg(i)), new QStandardItem()};
            if (i == 1) {
                for (int c = 0; c < 3; ++c)
                    row.first()->appendRow(
                        {new QStandardItem(QStringLiteral("child%1").arg(c)), new QStandardItem(QStringLiteral("x"))});
            }
            // The model takes ownership of the items here, the children included, so nothing has
            // to be deleted by the tests.
            model.appendRow(row);
        }
        grid.resize(400, 300);
        grid.setViewType(Grid::TableView);
        view = grid.view<GridTableView>();
        // Bound to the second top-level row, the view counts only that row's children: 3 rows, not
        // 4.
        view->setModel(&model, parent());
        view->options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    }
    ~TreeFixture() { grid.setViewType(Grid::UndefinedView); }
    // Built anew on each call, so a test never compares against an index kept from before rows
    // were inserted or removed.
    QModelIndex parent() const { return model.index(1, 0); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name.
class tst_GridTableNewRow : public QObject
{
    Q_OBJECT

private slots:
    void downOnTheLastRowAddsARowWithItsEditor();
    void escapeRemovesTheRowAndReturnsTheFocus();
    void rowMovesSubmitOrCancel_data();
    void rowMovesSubmitOrCancel();
    void modifiersDoNotAddARow();
    void refusedSubmitKeepsTheRowFocused();
    void refusedInsertShowsTheMessage();
    void refusedEditKeepsTheLastRowAndAddsNothing();
    void pressOnTheAddedRowSubmitsItAndIsSwallowed();
    void pressOnAnotherRowSubmitsAndMovesThere();
    void pressOnAnotherRowOfASortedViewCancelsAndMovesThere();
    void treeBoundGridAddsUnderItsRoot_data();
    void treeBoundGridAddsUnderItsRoot();
    void refusedExpansionRemovesTheRowUnderTheRoot();
    void noNewRowPlaceAddsNothing();
};

void tst_GridTableNewRow::downOnTheLastRowAddsARowWithItsEditor()
{
    NewRowFixture f(2);
    // Connected before the first focus move, so that move is counted as well.
    QSignalSpy rows(f.view, &GridTableView::focusRowChanged);
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Down));
    QCOMPARE(f.table->rowCount(), 11);
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.controller()->newRow(), 10);
    QCOMPARE(f.controller()->focusedRow()->modelRow(), 10);
    QCOMPARE(f.view->focusedColumn(), 1);
    // One change comes from setFocusedCell() and one from adding the row. The second must report 9
    // as the old row and 10 as the new one.
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.last().at(1).toInt(), 9);
    QCOMPARE(rows.last().at(2).toInt(), 10);
    // The editor is open in the new-item row at the bottom, with the keyboard.
    QVERIFY(f.view->isEditing());
    QCOMPARE(f.view->editingRow(), 10);
    // Model row 10 is shown twice while it is added: among the data rows and in the new-item row.
    // The editor has to be in the latter.
    QCOMPARE(f.view->editingCell()->virtualRow(), f.engine()->newRow());
    QCOMPARE(f.engine()->newRow()->modelRowNumber(), 10);
    // Together with the next check this places the row strictly between the data rows and the
    // footer, with no overlap.
    QVERIFY(f.engine()->newRow()->rect().bottom() < GridTableViewPrivate::get(f.view)->footerRect().top());
    QVERIFY(f.engine()->newRow()->rect().top() > f.view->rowsGraphic()->geometry().bottom());
    QVERIFY(lineEdit(f.view));
    QCOMPARE(f.grid.savedFocusPrimitive(), f.view->editingCell());
    // Down while the row is added at the bottom does nothing.
    QVERIFY(f.key(Qt::Key_Down));
    QCOMPARE(f.table->rowCount(), 11);
    QVERIFY(f.view->isAddingNewRow());
}

void tst_GridTableNewRow::escapeRemovesTheRowAndReturnsTheFocus()
{
    NewRowFixture f(2);
    f.view->setFocusedCell(9, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    QVERIFY(f.view->isAddingNewRow());
    f.retype(QStringLiteral("typed"));
    // Committed into the row, which Escape then takes away again.
    QVERIFY(f.key(Qt::Key_Return));
    // Return writes the text into the row without submitting it, so the row is modified and still
    // being added.
    QVERIFY(f.view->isNewRowModified());
    QVERIFY(f.view->isAddingNewRow());
    // The key is reported as not handled even though it removes the row.
    QVERIFY(!f.key(Qt::Key_Escape));
    QVERIFY(!f.view->isAddingNewRow());
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.view->editingCell(), nullptr);
    QCOMPARE(f.table->rowCount(), 10);
    QCOMPARE(f.controller()->newRow(), -1);
    // The text committed by Return never reached a submit, so cancelling after a commit still
    // counts as no submission.
    QCOMPARE(f.table->submitCalls, 0);
    QCOMPARE(f.view->focusedRowIndex(), 9);
    QCOMPARE(f.view->focusedColumn(), 2);
    // The new-item row stays in the view but must let go of the removed model row, and no row may
    // remain the pulse row.
    QVERIFY(!f.engine()->newRow()->hasModelRow());
    QCOMPARE(f.engine()->pulseRow(), nullptr);
}

void tst_GridTableNewRow::rowMovesSubmitOrCancel_data()
{
    // The place travels as an int, 1 for top and 2 for bottom, which is what the test compares it
    // with.
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("typed");
    QTest::newRow("top, untouched") << int(GridTableViewOptions::NewRowOnTop) << false;
    QTest::newRow("top, typed") << int(GridTableViewOptions::NewRowOnTop) << true;
    QTest::newRow("bottom, untouched") << int(GridTableViewOptions::NewRowAtBottom) << false;
    QTest::newRow("bottom, typed") << int(GridTableViewOptions::NewRowAtBottom) << true;
}

// Leaving an untouched row cancels it: 10 rows, no submit, focus back where it started. Leaving a
// typed one submits it once: 11 rows. The typed text is still in the open editor when the key
// arrives, so leaving has to commit the editor before it submits.
void tst_GridTableNewRow::rowMovesSubmitOrCancel()
{
    QFETCH(int, place);
    QFETCH(bool, typed);
    NewRowFixture f(place);
    // Up on the first row adds at the top, Down on the last at the bottom; the opposite key leaves the row.
    const int leave = place == 1 ? Qt::Key_Down : Qt::Key_Up;
    f.view->setFocusedCell(place == 1 ? 0 : 9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(place == 1 ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.table->rowCount(), 11);
    if (typed)
        f.retype(QStringLiteral("added"));
    QVERIFY(f.key(leave));
    QVERIFY(!f.view->isAddingNewRow());
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.table->submitCalls, typed ? 1 : 0);
    QCOMPARE(f.table->rowCount(), typed ? 11 : 10);
    if (typed) {
        // The added row is model row 10 for both places: a new-item row at the top still appends
        // to the model.
        QCOMPARE(f.table->text(10, 1), QStringLiteral("added"));
        // After a submit the focus stays on the row just added instead of moving on to its
        // neighbour.
        QCOMPARE(f.controller()->focusedRow()->modelRow(), 10);
    } else {
        QCOMPARE(f.view->focusedRowIndex(), place == 1 ? 0 : 9);
    }
    // The key that left the row did nothing more.
    QCOMPARE(f.table->submitCalls, typed ? 1 : 0);
}

// Shift and Control with Down are selection and navigation keys. On the last row they have nowhere
// to go, so the focus has to stay on row 9 and the model at ten rows.
void tst_GridTableNewRow::modifiersDoNotAddARow()
{
    NewRowFixture f(2);
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down, Qt::ShiftModifier);
    f.key(Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->rowCount(), 10);
    QCOMPARE(f.view->focusedRowIndex(), 9);
}

void tst_GridTableNewRow::refusedSubmitKeepsTheRowFocused()
{
    // Declared before the fixture, so it outlives the grid and still covers the teardown.
    ModalGuard guard;
    NewRowFixture f(2);
    // The model counts a submit even when it refuses it. Three refusals and one success below
    // therefore add up to 4 calls, while the message boxes stop at 3.
    f.table->submitResult = false;
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    f.retype(QStringLiteral("held"));
    f.key(Qt::Key_Up);
    QCOMPARE(f.table->submitCalls, 1);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Data Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't submit row data to model."));
    QCOMPARE(guard.lastMessageBox().icon, QMessageBox::Critical);
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.controller()->focusedRow()->modelRow(), 10);
    QCOMPARE(f.table->rowCount(), 11);
    // The value was written to the model before the submit was refused, so the user's text is kept
    // while the row stays open.
    QCOMPARE(f.table->text(10, 1), QStringLiteral("held"));

    // A click on another row is refused the same way.
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(f.cell(2, 0)));
    QCOMPARE(guard.messageBoxCount(), 2);
    QCOMPARE(f.controller()->focusedRow()->modelRow(), 10);
    QVERIFY(f.view->isAddingNewRow());
    // So is a click on the added row among the others, which is swallowed: the column stays.
    f.click(TableFixture::centerOf(f.cell(10, 0)));
    QCOMPARE(guard.messageBoxCount(), 3);
    QCOMPARE(f.view->focusedColumn(), 1);
    QCOMPARE(f.controller()->focusedRow()->modelRow(), 10);

    // Once the model accepts, the same key that was refused at first leaves the row, and the row
    // stays in the model.
    f.table->submitResult = true;
    f.activate();
    f.key(Qt::Key_Up);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->submitCalls, 4);
    QCOMPARE(f.table->rowCount(), 11);
}

void tst_GridTableNewRow::refusedInsertShowsTheMessage()
{
    ModalGuard guard;
    NewRowFixture f(2);
    f.table->refuseInsert = true;
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // Connected after the focus is set, so a count of zero means the failed attempt never moved
    // the focus, not even briefly.
    QSignalSpy rows(f.view, &GridTableView::focusRowChanged);
    // Called directly instead of through a key, so the false result can be checked along with the
    // message.
    QVERIFY(!f.view->addNewRow());
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Data Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't add new row to the model."));
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.controller()->newRow(), -1);
    QCOMPARE(f.table->rowCount(), 10);
    QCOMPARE(f.view->focusedRowIndex(), 9);
    QCOMPARE(rows.count(), 0);
}

void tst_GridTableNewRow::refusedEditKeepsTheLastRowAndAddsNothing()
{
    ModalGuard guard;
    NewRowFixture f(2);
    // A non-zero error code refuses the value. Only column 1 is affected, which is the column
    // edited below.
    connect(f.column(1)->editorRepository(), &GridEditorRepository::validateValue, this,
        [](QVariant &, int &errorCode, QString &errorReason) {
            errorCode = 1;
            errorReason = QStringLiteral("No");
        });
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Return);
    f.retype(QStringLiteral("refused"));
    // The open editor of row 9 has to close before a row can be added. Its value is refused, so
    // Down stops there: one message, no new row, and the editor stays open with the refused text.
    f.key(Qt::Key_Down);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Validation Error"));
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->rowCount(), 10);
    QCOMPARE(f.view->focusedRowIndex(), 9);
    QVERIFY(f.view->isEditing());
    QCOMPARE(f.view->editingRow(), 9);
    QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("refused"));
}

void tst_GridTableNewRow::pressOnTheAddedRowSubmitsItAndIsSwallowed()
{
    NewRowFixture f(2);
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    f.retype(QStringLiteral("pressed"));
    // The added row shows among the others too; a press there hands it to the model.
    GridTableCellGraphic *copy = f.cell(10, 0);
    QVERIFY(copy);
    QVERIFY(copy->virtualRow() != f.engine()->newRow());
    // Connected after the row was added, so only the click can be counted.
    QSignalSpy columns(f.view, &GridTableView::focusColumnChanged);
    f.click(TableFixture::centerOf(copy));
    QCOMPARE(f.table->submitCalls, 1);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->text(10, 1), QStringLiteral("pressed"));
    // Neither the press nor its release moved the focus to the pressed cell.
    QCOMPARE(columns.count(), 0);
    QCOMPARE(f.view->focusedRowIndex(), 10);
    QCOMPARE(f.view->focusedColumn(), 1);
    // The next press is an ordinary one again.
    f.click(TableFixture::centerOf(f.cell(10, 0)));
    QCOMPARE(f.view->focusedColumn(), 0);
    // With no row being added any more, the second click moves the focus without another submit.
    QCOMPARE(f.table->submitCalls, 1);
}

void tst_GridTableNewRow::pressOnAnotherRowSubmitsAndMovesThere()
{
    NewRowFixture f(2);
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    f.retype(QStringLiteral("left"));
    // Unlike a press on the added row itself, this one goes on after the submit: the focus lands
    // on the pressed cell, column included.
    f.click(TableFixture::centerOf(f.cell(3, 2)));
    QCOMPARE(f.table->submitCalls, 1);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->text(10, 1), QStringLiteral("left"));
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QCOMPARE(f.view->focusedColumn(), 2);
}

void tst_GridTableNewRow::pressOnAnotherRowOfASortedViewCancelsAndMovesThere()
{
    NewRowFixture f(2);
    // The added row ("r10c1") sorts second: the rows below it move up when it goes.
    f.column(1)->setSortOrder(GridSortEntry::Ascending);
    f.view->setFocusedCell(9, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.controller()->focusedRow()->index(), 1);
    GridTableCellGraphic *target = f.cell(5, 2);
    // Noted before the click, because cancelling shifts the target's place in the view. Its model
    // row holds, since the row removed is model row 10, after the others.
    const int modelRow = target->virtualRow()->modelRowNumber();
    f.click(TableFixture::centerOf(target));
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.table->rowCount(), 10);
    // Nothing was typed, so the row is cancelled, and the click must still reach the record that
    // was under the mouse.
    QCOMPARE(f.table->submitCalls, 0);
    QCOMPARE(f.controller()->focusedRow()->modelRow(), modelRow);
    QCOMPARE(f.view->focusedColumn(), 2);
}

void tst_GridTableNewRow::treeBoundGridAddsUnderItsRoot_data()
{
    QTest::addColumn<bool>("submit");
    QTest::newRow("submitted") << true;
    QTest::newRow("cancelled") << false;
}

// Adding must grow the root's children from 3 to 4 and leave the top level at 4 rows.
// QStandardItemModel does not reimplement submit(), whose default returns true, so submitRow() can
// succeed here.
void tst_GridTableNewRow::treeBoundGridAddsUnderItsRoot()
{
    QFETCH(bool, submit);
    ModalGuard guard;
    TreeFixture f;
    QCOMPARE(f.view->rowCount(), 3);
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.view->addNewRow());
    QCOMPARE(f.model.rowCount(), 4);
    QCOMPARE(f.model.rowCount(f.parent()), 4);
    QCOMPARE(f.view->controller()->focusedRow()->modelRow(), 3);
    QVERIFY(f.view->isEditing());
    if (submit) {
        // The text is set directly since this fixture does not activate its window for typing.
        // submitRow() must still take it from the open editor into the model.
        lineEdit(f.view)->setText(QStringLiteral("child3"));
        QVERIFY(f.view->submitRow());
        QCOMPARE(f.model.rowCount(f.parent()), 4);
        QCOMPARE(f.model.index(3, 0, f.parent()).data().toString(), QStringLiteral("child3"));
    } else {
        f.view->cancelNewRow();
        QCOMPARE(f.model.rowCount(f.parent()), 3);
        QCOMPARE(f.model.index(2, 0, f.parent()).data().toString(), QStringLiteral("child2"));
    }
    // A removal at row 3 without the root index would have taken "top3" instead of the new child,
    // so both the count and the last text are checked.
    QCOMPARE(f.model.rowCount(), 4);
    QCOMPARE(f.model.index(3, 0).data().toString(), QStringLiteral("top3"));
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(guard.messageBoxCount(), 0);
}

void tst_GridTableNewRow::refusedExpansionRemovesTheRowUnderTheRoot()
{
    ModalGuard guard;
    TreeFixture f;
    // The children all hold "x" in column 1, so they form one group, and a row with nothing there
    // falls outside it.
    qobject_cast<GridTableColumn *>(f.view->column(1))->setGroupIndex(0);
    // The blank row starts a group of its own, which the application keeps closed.
    connect(f.view, &GridViewBase::groupExpanding, this, [](QObject *, ModelGroup *, bool &allow) { allow = false; });
    // The row is inserted before its group turns out to stay closed, so failing means taking it
    // out again. The user sees the same message as for a refused insert.
    QVERIFY(!f.view->addNewRow());
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't add new row to the model."));
    QCOMPARE(f.model.rowCount(f.parent()), 3);
    QCOMPARE(f.model.rowCount(), 4);
    QCOMPARE(f.model.index(3, 0).data().toString(), QStringLiteral("top3"));
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.view->controller()->newRow(), -1);
}

void tst_GridTableNewRow::noNewRowPlaceAddsNothing()
{
    NewRowFixture f(0);
    QVERIFY(!f.view->addNewRow());
    QCOMPARE(f.table->rowCount(), 10);
    // Without a row being added there is nothing to submit or cancel.
    QVERIFY(f.view->submitRow());
    f.view->cancelNewRow();
    QCOMPARE(f.table->rowCount(), 10);
    QCOMPARE(f.table->submitCalls, 0);
}

// The test class is declared in a source file, so the code moc generates for it has to be included
// after the declaration.
TVL_TEST_MAIN(tst_GridTableNewRow)
#include "tst_gridtablenewrow.moc"
