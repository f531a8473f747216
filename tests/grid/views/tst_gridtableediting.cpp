/*
 * Takes cells of a table view through editing: focus a cell, open its editor, change the text or
 * check box, then leave by key, mouse press or direct call. The checks follow the value on its way
 * from the editor through validation into the model, and look at what stays open when a step
 * refuses it. EditTableModel counts the write attempts, so a test can tell a value that was never
 * sent from one that was refused. Where an error message is expected, a ModalGuard stands in first
 * and records it.
 */
#include "tablefixture.h"
#include "testsupport.h"

#include "gridcheckboxeditorrepository.h"
#include "grideditor.h"
#include "grideditorrepositorybase.h"
#include "modalguard.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

class tst_GridTableEditing : public QObject
{
    Q_OBJECT

private slots:
    void onlyAModifiedValueOfAnEnabledRepositoryIsWritten_data();
    void onlyAModifiedValueOfAnEnabledRepositoryIsWritten();
    void refusedValueKeepsTheFocusAndTheEditor();
    void validationMayChangeTheValue();
    void refusedSetDataKeepsEditing();
    void returnAndEscapeWithTheDefaultActivation();
    void returnAndEscapeKeepAnActiveEditor_data();
    void returnAndEscapeKeepAnActiveEditor();
    void cellModifiedFollowsTheEditor();
};

void tst_GridTableEditing::onlyAModifiedValueOfAnEnabledRepositoryIsWritten_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("writes");
    // An editor that was opened but not changed must not write, even though the value would be the
    // same.
    QTest::newRow("untouched") << false << true << 0;
    QTest::newRow("typed") << true << true << 1;
    // The focus still moves in this case; the typed text is dropped without a write.
    QTest::newRow("typed, repository disabled") << true << false << 0;
}

void tst_GridTableEditing::onlyAModifiedValueOfAnEnabledRepositoryIsWritten()
{
    QFETCH(bool, typed);
    QFETCH(bool, enabled);
    QFETCH(int, writes);
    // The raw pointer is kept beside the fixture because the write counter and text() belong to
    // this model class.
    auto *model = new EditTableModel(10, 3);
    TableFixture f(model);
    f.activate();
    // NoTrigger moves the focus without opening the editor, so the Return below is what starts the
    // editing.
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(f.view->isEditing());
    QVERIFY(lineEdit(f.view));
    if (typed) {
        // Without selecting everything first the typed text would be added to the old value.
        lineEdit(f.view)->selectAll();
        f.type(QStringLiteral("new"));
        QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("new"));
    }
    // Disabled only after typing, so that it is the commit that is stopped and not the opening of
    // the editor.
    f.column(1)->editorRepository()->setEnabled(enabled);
    // Down leaves the cell, and leaving it closes the editor and commits.
    QVERIFY(f.key(Qt::Key_Down));
    QCOMPARE(f.view->focusedRowIndex(), 4);
    QVERIFY(!f.view->isEditing());
    QCOMPARE(model->setDataCalls, writes);
    QCOMPARE(model->text(3, 1), writes ? QStringLiteral("new") : QStringLiteral("r3c1"));
}

void tst_GridTableEditing::refusedValueKeepsTheFocusAndTheEditor()
{
    // Declared before anything can fail to commit, because a real message box would block the
    // test.
    ModalGuard guard;
    auto *model = new EditTableModel(10, 3);
    TableFixture f(model);
    f.activate();
    bool refuse = true;
    QVariant validated;
    // A non-zero error code refuses the value and the reason becomes the message text. The flag is
    // captured by reference, so the same handler can accept the value later.
    connect(f.column(1)->editorRepository(), &GridEditorRepository::validateValue, this,
        [&](QVariant &value, int &errorCode, QString &errorReason) {
            validated = value;
            if (refuse) {
                errorCode = 3;
                errorReason = QStringLiteral("Too short");
            }
        });
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Return);
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("ab"));
    // Created after the focus was set, so it counts only changes caused by the refused move.
    QSignalSpy rows(f.view, &GridTableView::focusRowChanged);

    QVERIFY(f.key(Qt::Key_Down));
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Validation Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Too short"));
    QCOMPARE(guard.lastMessageBox().icon, QMessageBox::Critical);
    QCOMPARE(guard.lastMessageBox().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The handler sees the typed text and not the model's value.
    QCOMPARE(validated, QVariant(QStringLiteral("ab")));
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QCOMPARE(rows.count(), 0);
    QVERIFY(f.view->isEditing());
    QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("ab"));
    // Validation comes before the write, so the model has not even been asked.
    QCOMPARE(model->setDataCalls, 0);
    QCOMPARE(model->text(3, 1), QStringLiteral("r3c1"));

    // A press elsewhere is refused the same way; the typed text is still there.
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(f.cell(6, 2)));
    QCOMPARE(guard.messageBoxCount(), 2);
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QCOMPARE(f.view->focusedColumn(), 1);
    QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("ab"));

    // The window comes back from the message box (the offscreen platform does not do it).
    f.activate();
    refuse = false;
    // Nothing is selected here. The letter goes behind the kept "ab" and makes "abc", which shows
    // that the editor survived with its text and cursor position.
    f.type(QStringLiteral("c"));
    QVERIFY(f.key(Qt::Key_Down));
    QCOMPARE(guard.messageBoxCount(), 2);
    QCOMPARE(f.view->focusedRowIndex(), 4);
    QCOMPARE(model->text(3, 1), QStringLiteral("abc"));
}

void tst_GridTableEditing::validationMayChangeTheValue()
{
    TableFixture f(10, 3);
    // The value comes by reference, and what the handler leaves in it is what gets written:
    // "shout" is stored as "SHOUT".
    connect(f.column(1)->editorRepository(), &GridEditorRepository::validateValue, this,
        [](QVariant &value, int &, QString &) { value = value.toString().toUpper(); });
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    lineEdit(f.view)->setText(QStringLiteral("shout"));
    QVERIFY(f.view->stopEditing());
    QCOMPARE(f.model->data(f.model->index(3, 1)).toString(), QStringLiteral("SHOUT"));
    // Without validation on commit the handler is not asked.
    f.column(1)->editorRepository()->setValidateOnPost(false);
    f.view->startEditing();
    lineEdit(f.view)->setText(QStringLiteral("quiet"));
    QVERIFY(f.view->stopEditing());
    QCOMPARE(f.model->data(f.model->index(3, 1)).toString(), QStringLiteral("quiet"));
}

void tst_GridTableEditing::refusedSetDataKeepsEditing()
{
    ModalGuard guard;
    auto *model = new EditTableModel(10, 3);
    TableFixture f(model);
    f.activate();
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Return);
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("kept"));
    // Switched only now, so the editor opens on a writable model and the refusal comes from
    // setData itself.
    model->setReadOnly(true);

    // Tab would go on to column 2. The refused write is counted as a call and holds the focus in
    // column 1.
    f.key(Qt::Key_Tab);
    QCOMPARE(model->setDataCalls, 1);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Data Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't set value to model."));
    QCOMPARE(guard.lastMessageBox().icon, QMessageBox::Critical);
    QCOMPARE(f.view->focusedColumn(), 1);
    QVERIFY(f.view->isEditing());
    QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("kept"));

    // Return commits the same way; once the model takes it, the value is stored.
    f.activate();
    // The second box shows that the value is tried again on each commit, not given up after the
    // first failure.
    f.key(Qt::Key_Return);
    QCOMPARE(guard.messageBoxCount(), 2);
    QVERIFY(f.view->isEditing());
    model->setReadOnly(false);
    f.activate();
    f.key(Qt::Key_Return);
    QVERIFY(!f.view->isEditing());
    QCOMPARE(model->text(3, 1), QStringLiteral("kept"));
    QCOMPARE(guard.messageBoxCount(), 2);
}

void tst_GridTableEditing::returnAndEscapeWithTheDefaultActivation()
{
    auto *model = new EditTableModel(10, 3);
    TableFixture f(model);
    f.activate();
    QCOMPARE(f.column(1)->editorRepository()->editorActivationPolicy(), int(GridEditorRepository::DefaultActivation));
    // With the default policy the focus alone does not start editing; compare the check box test,
    // where it does.
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(!f.view->isEditing());

    // Return opens the editor, Escape closes it without writing; Escape is left to the window.
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(f.view->isEditing());
    // While the editor is open the saved focus belongs to the cell; after closing it goes back to
    // the view's graphic, as the last check here shows.
    QCOMPARE(f.grid.savedFocusPrimitive(), f.cell(3, 1));
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("dropped"));
    // False means that the key was not used up, although it closed the editor, so a dialog around
    // the grid can still react to it.
    QVERIFY(!f.key(Qt::Key_Escape));
    QVERIFY(!f.view->isEditing());
    QCOMPARE(f.cell(3, 1)->widget(), nullptr);
    QCOMPARE(model->setDataCalls, 0);
    QCOMPARE(model->text(3, 1), QStringLiteral("r3c1"));

    // Return again opens it with the model's value; Return then writes what was typed.
    QVERIFY(f.key(Qt::Key_Return));
    // The text dropped by Escape must not come back from a reused editor.
    QCOMPARE(lineEdit(f.view)->text(), QStringLiteral("r3c1"));
    lineEdit(f.view)->selectAll();
    f.type(QStringLiteral("taken"));
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(!f.view->isEditing());
    // Return commits in place, unlike Down, which also goes to the next row.
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QCOMPARE(model->setDataCalls, 1);
    QCOMPARE(model->text(3, 1), QStringLiteral("taken"));
    QCOMPARE(f.grid.savedFocusPrimitive(), f.view->viewGraphic());
}

void tst_GridTableEditing::returnAndEscapeKeepAnActiveEditor_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
    QTest::newRow("escape") << int(Qt::Key_Escape);
}

void tst_GridTableEditing::returnAndEscapeKeepAnActiveEditor()
{
    QFETCH(int, key);
    // This model's column 0 gets a check box repository, which the cast below relies on; the cast
    // gives null for another kind.
    auto *model = new EditTableModel(10, 3, flagsAndText);
    TableFixture f(model);
    f.activate();
    auto *repository = dynamic_cast<GridCheckBoxEditorRepository *>(f.column(0)->editorRepository());
    QVERIFY(repository);
    QCOMPARE(repository->editorActivationPolicy(), int(GridEditorRepository::AlwaysActive));
    // Focus goes to the neighbour first, so that entering column 0 is a real change of column
    // within the same row.
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(2, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // The check box is active as soon as its cell has the focus.
    QVERIFY(f.view->isEditing());
    auto *checkBox = f.view->editingCell()->widget()->findChild<QCheckBox *>();
    QVERIFY(checkBox);
    QVERIFY(checkBox->isChecked());
    // Row 2 starts checked, so one toggle gives false, a value that differs from the model's and
    // has to be written on leaving.
    f.key(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QVERIFY(!checkBox->isChecked());

    f.key(key);
    QVERIFY(f.view->isEditing());
    // The same pointer shows that the editor was kept and not closed and opened again, which could
    // also have lost the toggled state.
    QCOMPARE(f.view->editingCell()->widget()->findChild<QCheckBox *>(), checkBox);
    QVERIFY(!checkBox->isChecked());
    // Return does not commit here and Escape does not undo: the change waits in the editor.
    QCOMPARE(model->setDataCalls, 0);
    // Leaving the cell writes the toggled value.
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(!f.view->isEditing());
    // Exactly one write, so neither the toggle nor the key pressed before has sent the value
    // already.
    QCOMPARE(model->setDataCalls, 1);
    QCOMPARE(model->data(model->index(2, 0)), QVariant(false));
}

void tst_GridTableEditing::cellModifiedFollowsTheEditor()
{
    TableFixture f(10, 3);
    QVERIFY(!f.view->isCellModified());
    f.view->setFocusedCell(1, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    QVERIFY(f.view->isEditing());
    // Opening the editor loads the model's value, and that must not count as a change.
    QVERIFY(!f.view->isCellModified());
    // Changing the text by code marks the cell modified just as typing does; the validation test
    // depends on this too.
    lineEdit(f.view)->setText(QStringLiteral("x"));
    QVERIFY(f.view->isCellModified());
    // Cancelling clears the modified state along with the editor, and the "x" never reaches the
    // model.
    f.view->cancelEditing();
    QVERIFY(!f.view->isEditing());
    QVERIFY(!f.view->isCellModified());
    QCOMPARE(f.view->editingCell(), nullptr);
    QCOMPARE(f.model->data(f.model->index(1, 2)).toString(), QStringLiteral("r1c2"));
}

TVL_TEST_MAIN(tst_GridTableEditing)
#include "tst_gridtableediting.moc"
