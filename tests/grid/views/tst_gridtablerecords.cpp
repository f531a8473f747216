/*
 * Changes a model behind a table view and checks that focus, selection, an open editor and a row
 * being added stay with their record instead of their row number. The tests set up a state in the
 * view, change the model directly, then find records again by the number in column 0. One test
 * compares with a QTableView over the same model. Others check that outside changes leave the
 * scroll position alone, while the view's own write brings the focused row back.
 */
#include "../core/vectortablemodel.h"
#include "modalguard.h"
#include "tablefixture.h"
#include "grideditorrepository.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <numeric>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Column 0 is the record's own number, so a test can tell records apart
// whatever their row; column 2 is the one edited.
QVector<VectorTableModel::Row> records(int first, int count)
{
    // records(100, 2) gives records 100 and 101 with the texts "n100", "v100" and "n101", "v101".
    // Since column 2 can be worked out from the number, a test can tell whether a row still has
    // its own value.
    QVector<VectorTableModel::Row> rows;
    for (int id = first; id < first + count; ++id)
        rows.append({id, QStringLiteral("n%1").arg(id), QStringLiteral("v%1").arg(id)});
    return rows;
}

// The row must belong to the model passed in, so proxy rows need the proxy. A negative row gives
// -1. A row with no number reads as 0, the same as record 0, so blank rows have to be recognised
// by an invalid value instead.
int recordOf(const QAbstractItemModel *model, int row)
{
    return row < 0 ? -1 : model->index(row, 0).data().toInt();
}

// Goes through the controller's model row, not the row's place in the view, and gives -1 when no
// row has the focus.
int focusedRecord(TableFixture &f)
{
    GridModelRow *row = f.controller()->focusedRow();
    return row ? recordOf(f.controller()->model(), row->modelRow()) : -1;
}

// Walks the rows in view order and sorts the result, so two selections compare equal when they
// hold the same records, whatever order they are shown in.
QList<int> selectedRecords(TableFixture &f)
{
    QList<int> ids;
    GridModelController *controller = f.controller();
    for (int i = 0; i < controller->rowCount(); ++i) {
        if (controller->isRowSelected(controller->row(i)))
            ids.append(recordOf(controller->model(), controller->row(i)->modelRow()));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// selectedRows() returns rows selected in every column, in no promised order, hence the sort
// before comparing.
QList<int> selectedRecords(const QTableView &table)
{
    QList<int> ids;
    for (const QModelIndex &index : table.selectionModel()->selectedRows())
        ids.append(recordOf(table.model(), index.row()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The row numbers used for these changes are fixed, so they fit a model filled by records(0, n),
// where row 10 still holds record 10. ProxyResort also needs a sorted proxy on top of the model.
enum class Change { InsertAbove, RemoveAbove, RemoveIt, MoveIt, Reverse, Reset, MoveFirstFiveToEnd, ProxyResort };

// A failing QVERIFY returns from this helper only. The test that called it runs on, although the
// failure is recorded.
void apply(Change change, VectorTableModel &model)
{
    const int rows = model.rowCount();
    switch (change) {
    case Change::InsertAbove:
        // Numbers from 100 on cannot clash with the records already there. Record 10 moves from
        // row 10 to row 12.
        model.insertRowsWith(0, records(100, 2));
        break;
    case Change::RemoveAbove:
        // Record 10 moves up from row 10 to row 8.
        QVERIFY(model.removeRows(0, 2));
        break;
    case Change::RemoveIt:
        QVERIFY(model.removeRows(10, 1));
        break;
    case Change::MoveIt:
        QVERIFY(model.moveRowsTo(10, 1, 30));
        break;
    case Change::Reverse: {
        QVector<int> order(rows);
        // Filling from the back gives 3, 2, 1, 0 for four rows. A reversal is its own inverse, so
        // it makes no difference whether the list is read as old to new or new to old. Of 40 rows,
        // record 10 ends in row 29.
        std::iota(order.rbegin(), order.rend(), 0);
        model.permute(order);
        break;
    }
    case Change::Reset:
        // The contents come back the same, but a reset invalidates what was known about the rows,
        // so nothing can be followed across it.
        model.resetRows(records(0, rows));
        break;
    case Change::MoveFirstFiveToEnd:
        // The destination is the row count, the position past the last row. With 60 records the
        // order becomes 5 to 59, then 0 to 4.
        QVERIFY(model.moveRowsTo(0, 5, rows));
        break;
    // The change is made in the source model, and the proxy sorts again by itself only because its
    // dynamic sorting is on.
    case Change::ProxyResort:
        // Sorted by column 1 through the proxy, "n5" becomes the last.
        model.setData(model.index(5, 1), QStringLiteral("z"));
        break;
    }
}

// Model changes away from the rows in view.
enum ModelChange { UnrelatedRowChanged, RowsAppended, RowBelowRemoved };

} // namespace

// Lets the enum be stored in a QVariant, as test data columns need. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class tst_GridTableRecords : public QObject
{
    Q_OBJECT

private slots:
    void editLandsInItsRecord_data();
    void editLandsInItsRecord();
    void focusAndSelectionStayOnTheirRecords_data();
    void focusAndSelectionStayOnTheirRecords();
    void modelChangesKeepScrollAndSelection_data();
    void modelChangesKeepScrollAndSelection();
    void ownEditBringsTheFocusBack();
    void addedRowKeepsItsRecord_data();
    void addedRowKeepsItsRecord();
};

void tst_GridTableRecords::editLandsInItsRecord_data()
{
    QTest::addColumn<Change>("change");
    // Says whether the typed text should reach record 10. A removed record and a reset leave
    // nothing to write to, so the text must be dropped without landing elsewhere.
    QTest::addColumn<bool>("kept");
    QTest::newRow("rows inserted above") << Change::InsertAbove << true;
    QTest::newRow("rows removed above") << Change::RemoveAbove << true;
    QTest::newRow("the record removed") << Change::RemoveIt << false;
    QTest::newRow("the record moved") << Change::MoveIt << true;
    QTest::newRow("order reversed by a layout change") << Change::Reverse << true;
    QTest::newRow("model reset") << Change::Reset << false;
}

// The model changes while the editor holds text that is not committed yet. stopEditing() must then
// write to wherever record 10 is now, or to no row if it can no longer be followed.
void tst_GridTableRecords::editLandsInItsRecord()
{
    QFETCH(Change, change);
    QFETCH(bool, kept);
    ModalGuard guard;
    VectorTableModel model(3);
    model.appendRows(records(0, 40));
    // Checks the signals of the test model itself, so a mistake there is reported as such and not
    // taken for a fault of the view.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TableFixture f(&model);
    f.activate();

    f.view->setFocusedCell(10, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(lineEdit(f.view));
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("typed"));
    // Connected once the editor is open, so its first start is not counted. An editor that stays
    // put gives 0 starts and 1 stop, one that moves once gives 1 and 2.
    QSignalSpy started(f.view, &GridViewBase::editorEditingStarted);
    QSignalSpy stopping(f.view, &GridViewBase::editorEditingStoping);

    apply(change, model);
    // Ending the edit has to succeed without a message even when the record is gone.
    QVERIFY(f.view->stopEditing());

    QCOMPARE(guard.messageBoxCount(), 0);
    QVERIFY(!f.view->isEditing());
    QVERIFY(!f.view->editingCell());
    // The editor may move to the record's new cell; every start is matched, and the edit ended.
    QCOMPARE(stopping.count(), started.count() + 1);
    // Every row is checked, not just record 10: the others must still hold "v" and their own
    // number, which would reveal text written by a stale row number.
    int typedRows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const int id = model.value(row, 0).toInt();
        const QString text = model.value(row, 2).toString();
        if (kept && id == 10) {
            QCOMPARE(text, QStringLiteral("typed"));
            ++typedRows;
        } else {
            QCOMPARE(text, QStringLiteral("v%1").arg(id));
        }
    }
    QCOMPARE(typedRows, kept ? 1 : 0);
}

void tst_GridTableRecords::focusAndSelectionStayOnTheirRecords_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("focusInSelection");
    QTest::newRow("reversed, focus selected") << Change::Reverse << true;
    QTest::newRow("reversed, focus apart") << Change::Reverse << false;
    QTest::newRow("first five moved to the end, focus selected") << Change::MoveFirstFiveToEnd << true;
    QTest::newRow("first five moved to the end, focus apart") << Change::MoveFirstFiveToEnd << false;
    QTest::newRow("proxy re-sorts after a change, focus selected") << Change::ProxyResort << true;
    QTest::newRow("proxy re-sorts after a change, focus apart") << Change::ProxyResort << false;
}

// Qt's own table view over the same model is the oracle.
void tst_GridTableRecords::focusAndSelectionStayOnTheirRecords()
{
    QFETCH(Change, change);
    QFETCH(bool, focusInSelection);
    VectorTableModel source(3);
    source.appendRows(records(0, 60));
    QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.setDynamicSortFilter(true);
    QAbstractItemModel *shown = &source;
    if (change == Change::ProxyResort) {
        // Sorting as text gives n0, n1, n10, n11, so proxy rows 2 to 6 show records 10 to 14. Row
        // and record numbers differ from the start, which is why the comparisons use records.
        proxy.sort(1);
        shown = &proxy;
    }
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTableView table;
    table.setModel(shown);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    TableFixture f(shown);
    f.options()->setSelectionMode(GridTableViewOptions::MultiCellSelection);

    // Every cell of rows 2 to 6 selected; the focus on the last of them or on row 20.
    const int focusRow = focusInSelection ? 6 : 20;
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // Shift extends the selection from cell (2, 0) to (6, 2), which covers all three columns and
    // so matches the whole rows selected in the Qt table.
    f.view->setFocusedCell(6, 2, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // Control moves the focus away and keeps the range selected.
    if (!focusInSelection)
        f.view->setFocusedCell(focusRow, 0, Qt::ControlModifier, GridEditorRepository::NoTrigger);
    QItemSelection rows(shown->index(2, 0), shown->index(6, shown->columnCount() - 1));
    table.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index without touching the selection made on the line before.
    table.selectionModel()->setCurrentIndex(shown->index(focusRow, 0), QItemSelectionModel::NoUpdate);
    // Both views must agree before the change, otherwise agreeing afterwards would prove little.
    QCOMPARE(focusedRecord(f), recordOf(shown, table.currentIndex().row()));
    QCOMPARE(selectedRecords(f), selectedRecords(table));
    const int focusedBefore = focusedRecord(f);

    // Applied to the source, so with the proxy shown both views hear of the change only through
    // the proxy.
    apply(change, source);

    // Confirms that the Qt table itself kept its record before the grid is held to the same.
    QCOMPARE(recordOf(shown, table.currentIndex().row()), focusedBefore);
    QCOMPARE(focusedRecord(f), focusedBefore);
    QCOMPARE(selectedRecords(f), selectedRecords(table));
    // The selected records may now lie apart; each range still denotes rows.
    for (const GridSelectionRange &range : f.controller()->committedSelection() + f.controller()->pendingSelection())
        QVERIFY(range.isValid());
}

void tst_GridTableRecords::modelChangesKeepScrollAndSelection_data()
{
    // Carried as an int because this enum, unlike Change, is not declared as a meta type.
    QTest::addColumn<int>("kind");
    QTest::newRow("an unrelated row changes") << int(UnrelatedRowChanged);
    QTest::newRow("rows are appended") << int(RowsAppended);
    QTest::newRow("a row below the view is removed") << int(RowBelowRemoved);
}

// The selection and the focus are left in rows 2 to 6 while the view is scrolled to the middle of
// 2000 rows. A view that answered a model change by bringing the focus into view would jump to the
// top.
void tst_GridTableRecords::modelChangesKeepScrollAndSelection()
{
    QFETCH(int, kind);
    VectorTableModel model(3);
    model.appendRows(records(0, 2000));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TableFixture f(&model);
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(6, 0, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    GridGraphicPrimitiveScrollBar *bar = f.root()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Scrolling has to be flushed before the position is read, and again after the change, so that
    // a late scroll would be caught too.
    f.flushScroll();
    const int scrolled = bar->value();
    const int firstShown = f.firstRowIndex();
    // Makes sure the focused row 6 is far out of view, without which the test could pass for the
    // wrong reason.
    QVERIFY(firstShown > 900);

    switch (kind) {
    case UnrelatedRowChanged:
        model.setData(model.index(1500, 2), QStringLiteral("changed"));
        break;
    case RowsAppended:
        model.appendRows(records(5000, 3));
        break;
    case RowBelowRemoved:
        QVERIFY(model.removeRows(1990, 1));
        break;
    }
    f.flushScroll();

    // The value and the first row are both compared, since adding or removing rows may change the
    // bar's range.
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(f.firstRowIndex(), firstShown);
    QCOMPARE(selectedRecords(f), QList<int>({2, 3, 4, 5, 6}));
    QCOMPARE(focusedRecord(f), 6);
}

// The view's own write still brings the focused row back into view.
void tst_GridTableRecords::ownEditBringsTheFocusBack()
{
    ModalGuard guard;
    VectorTableModel model(3);
    model.appendRows(records(0, 2000));
    TableFixture f(&model);
    f.activate();
    f.view->setFocusedCell(3, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Return));
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("typed"));
    GridGraphicPrimitiveScrollBar *bar = f.root()->verticalScrollBar();
    // Scrolls away with the editor still open in row 3, so the commit below happens while its row
    // is out of view.
    bar->setValue(bar->maximum());
    f.flushScroll();
    QVERIFY(f.firstRowIndex() > 1000);

    QVERIFY(f.view->stopEditing());
    f.flushScroll();

    QCOMPARE(model.value(3, 2), QVariant(QStringLiteral("typed")));
    // Row 3 can be in view only if the first row shown is 3 or an earlier one.
    QVERIFY(f.firstRowIndex() <= 3);
    QCOMPARE(guard.messageBoxCount(), 0);
}

void tst_GridTableRecords::addedRowKeepsItsRecord_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("submit");
    // Runs the three changes with both endings, six cases in all, named by the printf-style
    // addRow().
    for (bool submit : {true, false}) {
        const char *end = submit ? ", submitted" : ", cancelled";
        QTest::addRow("order reversed by a layout change%s", end) << Change::Reverse << submit;
        QTest::addRow("rows inserted above%s", end) << Change::InsertAbove << submit;
        QTest::addRow("first five moved to the end%s", end) << Change::MoveFirstFiveToEnd << submit;
    }
}

// A row being added while the model reorders is still the one submitted or
// removed again.
void tst_GridTableRecords::addedRowKeepsItsRecord()
{
    // The typed text is still in the editor when the model changes. The blank row is the last of
    // 21, so a reversal brings it to row 0 and moving the first five to the end leaves it at row
    // 15.
    QFETCH(Change, change);
    QFETCH(bool, submit);
    ModalGuard guard;
    VectorTableModel model(3);
    model.appendRows(records(0, 20));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TableFixture f(&model);
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    f.view->setFocusedCell(19, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.view->addNewRow());
    QVERIFY(lineEdit(f.view));
    f.type(QStringLiteral("fresh"));

    apply(change, model);
    // Counted after the change and less the blank row, so rows inserted by the change are
    // included: 20 records give 20, or 22 with two inserted above.
    const int recordsBefore = model.rowCount() - 1;
    QVERIFY(f.view->isAddingNewRow());
    if (submit)
        QVERIFY(f.view->submitRow());
    else
        f.view->cancelNewRow();

    QCOMPARE(guard.messageBoxCount(), 0);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(model.rowCount(), recordsBefore + (submit ? 1 : 0));
    // The added row is the one with no number in column 0, as nothing filled that cell. Submitting
    // must leave exactly one such row, holding the typed text, and cancelling none.
    int added = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.value(row, 0).isValid())
            continue;
        ++added;
        QCOMPARE(model.value(row, 2), QVariant(QStringLiteral("fresh")));
    }
    QCOMPARE(added, submit ? 1 : 0);
    // The numbered records must keep their own text, which shows that neither the typed value nor
    // the removal hit a neighbour.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QVariant id = model.value(row, 0);
        if (id.isValid())
            QCOMPARE(model.value(row, 2).toString(), QStringLiteral("v%1").arg(id.toInt()));
    }
}

TVL_TEST_MAIN(tst_GridTableRecords)
#include "tst_gridtablerecords.moc"
