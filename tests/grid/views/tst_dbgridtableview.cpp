/*
 * Drives DBGrid's two database views, plain and banded, against a temporary SQLite file and checks
 * both what a view shows and what reached the file. DatabaseFixture makes the file and registers
 * two connections: the view gets one, and rows() reads through the other, so an edit counts as
 * written once the second connection sees it. GridFixture holds a grid with the plain database
 * view and edits it through key events, while the banded tests build their own DBGrid. Tests using
 * both declare the database first, so that the grid and its model are gone before the connections
 * are removed.
 */
#include "dbgrid.h"
#include "dbgridbandedtableview.h"
#include "dbgridtableview.h"
#include "grideditorrepository.h"
#include "gridmodelcontroller.h"
#include "gridnumericeditorrepository.h"
#include "gridstringeditorrepository.h"
#include "gridtablecellgraphic.h"
#include "gridbandedtablecolumn.h"
#include "gridbandedtableview.h"
#include "gridtableband.h"
#include "gridtablecolumn.h"
#include "gridtableviewoptions.h"
#include "modalguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Qt keeps database connections in one registry for the whole process, and adding a name twice
// replaces the earlier connection. A fresh UUID, as 32 hex digits without braces or dashes, keeps
// the two connections of a fixture and those of successive tests apart.
QString uniqueConnection()
{
    return QStringLiteral("tst_dbgrid_") + QUuid::createUuid().toString(QUuid::Id128);
}

// A temporary SQLite file with t(id, name, price), three rows, a table secret the grid must never show, and
// u(a, b). The grid's connection and a second one, which checks what reached the file.
struct DatabaseFixture
{
    // Declared first and so destroyed last: the directory and the file in it are deleted after the
    // destructor's body has removed both connections.
    QTemporaryDir dir;
    QString fileName;
    QString gridConnection = uniqueConnection();
    QString checkConnection = uniqueConnection();

    DatabaseFixture()
    {
        fileName = dir.filePath("test.sqlite");
        // The grid's connection is registered but left closed, so that a test can see the view
        // open it. The check connection is opened at once because it creates the tables.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", gridConnection);
        db.setDatabaseName(fileName);
        QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", checkConnection);
        check.setDatabaseName(fileName);
        check.open();
        // The statements run in order, each table before its rows. The constraints on name are
        // what the refusal tests rely on: an empty name fails the check, a missing one fails not
        // null. As id is an integer primary key, SQLite numbers a row added without one itself,
        // here 4 after 1 to 3.
        for (const char *statement :
            {"create table t(id integer primary key, name text not null check (name <> ''), price real)",
                "insert into t values (1, 'apple', 1.5)", "insert into t values (2, 'pear', 2.25)",
                "insert into t values (3, 'plum', 3)", "create table secret(code text)",
                "insert into secret values ('s1')", "insert into secret values ('s2')",
                "create table u(a text, b integer)", "insert into u values ('x', 7)"}) {
            QSqlQuery query(check);
            if (!query.exec(QString::fromLatin1(statement)))
                qWarning() << query.lastError().text();
        }
    }
    // Qt wants no query or handle in use on a connection that is being removed. The handles of the
    // constructor ended with it, and the grid of a test, declared after this fixture, is destroyed
    // before this runs.
    ~DatabaseFixture()
    {
        QSqlDatabase::removeDatabase(gridConnection);
        QSqlDatabase::removeDatabase(checkConnection);
    }

    // The false keeps Qt from opening the connection on lookup, as it would by default. Thus
    // isOpen() on the result tells whether the view has opened it.
    QSqlDatabase database() const { return QSqlDatabase::database(gridConnection, false); }
    // The rows of a query through the second connection, one "a|b|c" line each.
    QStringList rows(const QString &sql) const
    {
        // Any statement can be passed, not just a select: an insert runs and gives an empty list,
        // since next() finds no row. A query that fails gives an empty list as well, so comparing
        // with expected lines also catches that.
        QStringList lines;
        QSqlQuery query(QSqlDatabase::database(checkConnection));
        query.exec(sql);
        while (query.next()) {
            QStringList values;
            // NULL is spelled out so that it differs from an empty text: a row with id 4, name
            // lime and no price reads "4|lime|NULL".
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            lines << values.join('|');
        }
        return lines;
    }
};

// Everything the grid's view shows, one line a row.
QStringList shownRows(GridViewBase *view)
{
    // The values come straight from the model in its own row and column order, so hidden or moved
    // columns make no difference here. A view without a model gives an empty list.
    QStringList lines;
    QAbstractItemModel *model = view->model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant value = model->data(model->index(row, column));
            values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        }
        lines << values.join('|');
    }
    return lines;
}

// Goes by column index, which stays the same when a column is moved on screen; the displayed order
// is in visualColumns().
QStringList captions(GridViewBase *view)
{
    QStringList list;
    for (int i = 0; i < view->columnCount(); ++i)
        list << view->column(i)->caption();
    return list;
}

// A DBGrid with the plain database view, plus the key presses a user would make. No database is
// set yet; open() does that.
struct GridFixture
{
    DBGrid grid;
    DBGridTableView *view = nullptr;

    GridFixture()
    {
        grid.resize(500, 300);
        grid.setViewType(DBGrid::DBTableView);
        view = qobject_cast<DBGridTableView *>(grid.view());
        // With the new row at the bottom, Down from the last row starts an addition. For the three
        // rows of t the row being added then has index 3.
        view->options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    }
    // Switches to the plain table view first, so the grid no longer holds the database view when
    // its own destructor runs.
    ~GridFixture() { grid.setViewType(DBGrid::TableView); }

    // The events go to the grid even while an editor is open. sendEvent() delivers them before it
    // returns, so a test can check the result on the next line.
    void key(int key, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&grid, &release);
    }
    // Null while no cell is being edited. lineEdit() is also null when the open editor is a spin
    // box, as in the number columns.
    QWidget *editor() const { return view->editingCell() ? view->editingCell()->widget() : nullptr; }
    QLineEdit *lineEdit() const { return qobject_cast<QLineEdit *>(editor()); }
    // Focuses the cell, opens its editor with Return and replaces its text by typing.
    bool retype(int row, int column, const QString &text)
    {
        // NoTrigger moves the focus without asking for an editor. One may be open all the same, as
        // in a row being added, and then Return is skipped because it would close that editor
        // instead of opening one.
        view->setFocusedCell(row, column, Qt::NoModifier, GridEditorRepository::NoTrigger);
        if (!editor()) {
            // A closed editor may have taken the keyboard focus with it.
            grid.setFocus();
            key(Qt::Key_Return);
        }
        // Selecting everything makes the first typed character replace the old text. Number cells
        // have a spin box, which is no QLineEdit and needs its own branch. With no editor, or one
        // of another kind, nothing is typed and the result is false.
        if (lineEdit())
            lineEdit()->selectAll();
        else if (auto *box = qobject_cast<QAbstractSpinBox *>(editor()))
            box->selectAll();
        else
            return false;
        // An empty text gives the loop below nothing to type, so Delete clears the selection
        // instead.
        if (text.isEmpty())
            key(Qt::Key_Delete);
        // Qt's key codes for letters equal the upper-case characters: for "q" the code is that of
        // "Q", which is Qt::Key_Q, while the event's text stays "q". The editor is left open with
        // the new text; the caller commits it with a further key.
        for (const QChar c : text)
            key(c.toUpper().unicode(), QString(c));
        return true;
    }
    // Typed keys need an active window with the focus in the grid. Tests call this again after a
    // message box, which takes the focus away.
    void activate()
    {
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }
    // Opens t of the database and shows the grid, active.
    bool open(const DatabaseFixture &db)
    {
        // The result is ignored because setDatabase() returns false as long as no table is named.
        // The table is opened by setTableName().
        view->setDatabase(db.database());
        if (!view->setTableName("t"))
            return false;
        activate();
        return true;
    }
    // Down from the last of t's three rows, in the column: a row is being added.
    bool addRowBelowTheLast(int column)
    {
        // Row 2 is the last of the three rows, counted from 0. The column decides where the new
        // row is entered: 1 is the name, 2 the price.
        view->setFocusedCell(2, column, Qt::NoModifier, GridEditorRepository::NoTrigger);
        key(Qt::Key_Down);
        return view->isAddingNewRow();
    }
};

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills a table for
// the slot of the same name, which then runs once for each row. Fixtures are local to the tests,
// so no state passes from one test to the next.
class tst_DBGridTableView : public QObject
{
    Q_OBJECT

private slots:
    void opensTheNamedTable();
    void refusesNames_data();
    void refusesNames();
    void refusesTheDefaultDatabase();
    void opensAClosedDatabase();
    void reopeningKeepsOneModelAndOneSetOfColumns();
    void anotherTableShowsItsOwnColumns();
    void committedEditReachesTheFile();
    void untouchedEmptyNumberWritesNothing();
    void refusedEditLeavesTheTableAndLaterEditsWork();
    void newRowIsWrittenWhenSubmitted();
    void newRowWithoutRequiredValueIsRefused_data();
    void newRowWithoutRequiredValueIsRefused();
    void columnFirstReachedInANewRowIsEditable();
    void otherRowsStayLockedWhileANewRowIsCached();
    void untouchedNewRowWritesNothing();
    void selectShowsRowsAddedElsewhere();
    void showsEveryRowOfALongTable();
    void viewTypes_data();
    void viewTypes();
    void bandedViewHasNoMetaObjectOfItsOwn();
    void bandedViewOpensTheTableIntoBand1();
    void bandedViewRefusesNames_data();
    void bandedViewRefusesNames();
    void bandedViewReopensWithOneModelAndOneSetOfColumns();
    void bandedViewOpensAClosedDatabase();
    void switchingTypesAndDeletingAreClean();
    void layoutSavesAndLoadsAsTheBase();
    void bandedLayoutSavesAndLoadsAsTheBase();
    void metaObject();
};

// Setting the database alone opens nothing and returns false; naming the table then brings the
// columns and rows.
void tst_DBGridTableView::opensTheNamedTable()
{
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.view);
    QVERIFY(!f.view->setDatabase(db.database()));
    QCOMPARE(f.view->columnCount(), 0);
    QVERIFY(f.view->setTableName("t"));
    QCOMPARE(f.view->tableName(), QStringLiteral("t"));
    QCOMPARE(captions(f.view), QStringList({"id", "name", "price"}));
    QCOMPARE(shownRows(f.view), QStringList({"1|apple|1.5", "2|pear|2.25", "3|plum|3"}));
    auto repository
        = [&](int column) { return qobject_cast<GridTableColumn *>(f.view->column(column))->editorRepository(); };
    // The editor follows the type of the database column: id and price get a numeric repository,
    // name a text one. The second check on name makes sure that it is not a numeric repository
    // that would also pass as a string one.
    QVERIFY(dynamic_cast<GridNumericEditorRepository *>(repository(0)));
    QVERIFY(dynamic_cast<GridStringEditorRepository *>(repository(1)));
    QVERIFY(!dynamic_cast<GridNumericEditorRepository *>(repository(1)));
    QVERIFY(dynamic_cast<GridNumericEditorRepository *>(repository(2)));
}

void tst_DBGridTableView::refusesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("missing table") << "nope";
    // SQLite itself matches table names without regard to case, so the refusal of "T" has to come
    // from the view.
    QTest::newRow("other case") << "T";
    // SQLite would let this table be read like any other, yet the view does not take it as a table
    // name.
    QTest::newRow("system table") << "sqlite_master";
    // This row and the two after it are SQL text that begins like the name t. They must be
    // compared as whole names and not run as part of a statement.
    QTest::newRow("statement") << "t; drop table secret";
    QTest::newRow("quoted union") << "\"t\" union select * from secret";
    QTest::newRow("bracketed union") << "[t] union select * from secret";
}

void tst_DBGridTableView::refusesNames()
{
    QFETCH(QString, name);
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    // Opening t first gives the refusal something to clear: afterwards neither the old model nor
    // its columns may remain, so the view does not go on showing t under a rejected name.
    QVERIFY(f.view->setTableName("t"));
    QVERIFY(!f.view->setTableName(name));
    QVERIFY(!f.view->model());
    QCOMPARE(f.view->columnCount(), 0);
    QCOMPARE(db.rows("select code from secret"), QStringList({"s1", "s2"}));
}

// Neither a name without a database nor an invalid QSqlDatabase opens anything, and no model or
// column is left behind.
void tst_DBGridTableView::refusesTheDefaultDatabase()
{
    GridFixture f;
    QVERIFY(!f.view->setTableName("t"));
    QVERIFY(!f.view->setDatabase(QSqlDatabase()));
    QVERIFY(!f.view->model());
    QCOMPARE(f.view->columnCount(), 0);
}

void tst_DBGridTableView::opensAClosedDatabase()
{
    DatabaseFixture db;
    GridFixture f;
    // The reverse order of the other tests. The name is refused for want of a database but
    // remembered, so setDatabase() alone then opens the connection and the table and returns true.
    QVERIFY(!f.view->setTableName("t"));
    QSqlDatabase closed = db.database();
    QVERIFY(!closed.isOpen());
    QVERIFY(f.view->setDatabase(closed));
    QVERIFY(db.database().isOpen());
    QCOMPARE(shownRows(f.view).size(), 3);
}

void tst_DBGridTableView::reopeningKeepsOneModelAndOneSetOfColumns()
{
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    QVERIFY(f.view->setTableName("t"));
    // The QPointer turns null when the model it watches is destroyed. It thus shows that
    // openTable() deleted the first model, and the three captions show that columns were replaced
    // rather than added to the old ones.
    QPointer<QAbstractItemModel> first = f.view->model();
    QVERIFY(f.view->openTable());
    QVERIFY(!first);
    QVERIFY(f.view->model());
    QCOMPARE(captions(f.view), QStringList({"id", "name", "price"}));
}

// Going from t with three columns to u with two leaves none of t's columns behind.
void tst_DBGridTableView::anotherTableShowsItsOwnColumns()
{
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    QVERIFY(f.view->setTableName("t"));
    QVERIFY(f.view->setTableName("u"));
    QCOMPARE(captions(f.view), QStringList({"a", "b"}));
    QCOMPARE(shownRows(f.view), QStringList({"x|7"}));
}

void tst_DBGridTableView::committedEditReachesTheFile()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    QVERIFY(f.retype(0, 1, "quince"));
    // retype() leaves the editor open with the text in it. Moving down to the next row commits it,
    // and the check connection then finds it in the file.
    f.key(Qt::Key_Down);
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select name from t where id = 1"), QStringList({"quince"}));
    // A new row works right after.
    QVERIFY(f.view->addNewRow());
    QVERIFY(f.view->isAddingNewRow());
}

// Return twice in an empty number cell, with nothing typed, leaves it empty: the box's 0 is not an edit.
void tst_DBGridTableView::untouchedEmptyNumberWritesNothing()
{
    ModalGuard guard;
    DatabaseFixture db;
    // Done before the grid opens the table, so that its model reads the NULL.
    QSqlQuery(QSqlDatabase::database(db.checkConnection)).exec("update t set price = null where id = 2");
    GridFixture f;
    QVERIFY(f.open(db));
    f.view->setFocusedCell(1, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // The first Return opens the spin box, which has to show a number although the cell is empty,
    // and the second closes it. Had the box's value been taken as an edit, the query would give
    // "0" instead of "NULL".
    f.key(Qt::Key_Return);
    QVERIFY(qobject_cast<QAbstractSpinBox *>(f.editor()));
    f.key(Qt::Key_Return);
    QVERIFY(!f.editor());
    f.key(Qt::Key_Down);
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select price from t where id = 2"), QStringList({"NULL"}));
}

void tst_DBGridTableView::refusedEditLeavesTheTableAndLaterEditsWork()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    // An empty name breaks the table's check constraint, so Down gets the refusal and one message
    // box.
    QVERIFY(f.retype(0, 1, QString()));
    f.key(Qt::Key_Down);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Data Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't set value to model."));
    QCOMPARE(db.rows("select name from t order by id"), QStringList({"apple", "pear", "plum"}));
    // Drops the refused text along with its editor, so that the next edit starts afresh.
    f.view->cancelEditing();
    // The message box took the keyboard focus.
    f.activate();
    QVERIFY(f.retype(1, 1, "fig"));
    f.key(Qt::Key_Up);
    // The count is still the 1 from the refusal: the later edits bring no further box.
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(db.rows("select name from t order by id"), QStringList({"apple", "fig", "plum"}));
    QVERIFY(f.view->addNewRow());
    f.lineEdit()->selectAll();
    f.view->setFocusedCell(f.view->focusedRowIndex(), 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // The index of the new row is asked of the view rather than assumed. Its id becomes 4, so
    // "kiwi" comes last in the check ordered by id.
    QVERIFY(f.retype(f.view->focusedRowIndex(), 1, "kiwi"));
    QVERIFY(f.view->submitRow());
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(db.rows("select name from t order by id"), QStringList({"apple", "fig", "plum", "kiwi"}));
}

// A new row stays out of the file until it is submitted, which happens here by leaving it with Up.
void tst_DBGridTableView::newRowIsWrittenWhenSubmitted()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    QVERIFY(f.addRowBelowTheLast(1));
    QVERIFY(f.retype(f.view->focusedRowIndex(), 1, "lime"));
    QCOMPARE(db.rows("select count(*) from t"), QStringList({"3"}));
    // At the bottom, Down stays in the row being added: it submits nothing and leaves the editor as it is.
    f.key(Qt::Key_Down);
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QVERIFY(f.lineEdit());
    QCOMPARE(f.lineEdit()->text(), QStringLiteral("lime"));
    QCOMPARE(db.rows("select count(*) from t"), QStringList({"3"}));
    f.key(Qt::Key_Up);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select name from t order by id"), QStringList({"apple", "pear", "plum", "lime"}));
    QCOMPARE(f.view->controller()->rowCount(), 4);
    // The id was given by SQLite and read back into the model after the insert; the price was not
    // entered and stays NULL.
    QCOMPARE(shownRows(f.view).last(), QStringLiteral("4|lime|NULL"));
}

// Both cases begin with the same refused row. One then fills in the missing name, the other gives
// the row up.
void tst_DBGridTableView::newRowWithoutRequiredValueIsRefused_data()
{
    QTest::addColumn<bool>("complete");
    QTest::newRow("completed") << true;
    QTest::newRow("dropped") << false;
}

void tst_DBGridTableView::newRowWithoutRequiredValueIsRefused()
{
    QFETCH(bool, complete);
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    // Only the price is entered, so the name is missing and SQLite refuses the insert because of
    // not null.
    QVERIFY(f.addRowBelowTheLast(2));
    QVERIFY(f.retype(f.view->focusedRowIndex(), 2, "4"));
    // The spin box keeps Up for itself: Return commits first.
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Up);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Data Error"));
    // This text differs from the one for a refused cell: here the value was taken into the new
    // row, and the refusal came when the whole row was submitted.
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Can't submit row data to model."));
    // After the refusal the row is still being added, the focus is back on its price cell, row 3
    // and column 2, and the file keeps its three rows.
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(f.view->focusedRowIndex(), 3);
    QCOMPARE(f.view->focusedColumn(), 2);
    QCOMPARE(db.rows("select count(*) from t"), QStringList({"3"}));

    if (!complete) {
        // The refused row can still be dropped.
        f.view->cancelNewRow();
        QVERIFY(!f.view->isAddingNewRow());
        QCOMPARE(db.rows("select count(*) from t"), QStringList({"3"}));
        return;
    }
    // The user fixes the row: back in the window the message box left, Left to the name, Return opens its
    // editor, the name is typed and Up submits.
    f.activate();
    f.key(Qt::Key_Left);
    QCOMPARE(f.view->focusedColumn(), 1);
    QVERIFY(!f.editor());
    f.key(Qt::Key_Return);
    QVERIFY(f.lineEdit());
    for (const QChar c : QStringLiteral("fig"))
        f.key(c.toUpper().unicode(), QString(c));
    f.key(Qt::Key_Up);
    QCOMPARE(guard.messageBoxCount(), 1);
    QVERIFY(!f.view->isAddingNewRow());
    // The price typed before the refusal was kept. The first 4 is the id given by SQLite, the last
    // one that price.
    QCOMPARE(db.rows("select id, name, price from t where id > 3"), QStringList({"4|fig|4"}));
    QCOMPARE(shownRows(f.view).last(), QStringLiteral("4|fig|4"));
}

void tst_DBGridTableView::columnFirstReachedInANewRowIsEditable()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    QVERIFY(f.view->setTableName("t"));
    // The price column is hidden while the grid is first laid out and painted, as a loaded layout may
    // leave it, and shown again while a new row is being added.
    GridColumnBase *price = f.view->column(2);
    price->setVisible(false);
    f.activate();
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    // grab() renders the widget at once, which forces the layout and painting with the price
    // column hidden. The second grab() does the same after the column is shown again.
    f.grid.grab();
    f.key(Qt::Key_Down);
    QVERIFY(f.view->isAddingNewRow());
    QVERIFY(f.lineEdit());
    for (const QChar c : QStringLiteral("fig"))
        f.key(c.toUpper().unicode(), QString(c));
    // Return commits the name and closes the editor, but the row goes on being added; it is
    // submitted later, by Up.
    f.key(Qt::Key_Return);
    QVERIFY(!f.editor());
    price->setVisible(true);
    f.grid.grab();
    f.key(Qt::Key_Right);
    QCOMPARE(f.view->focusedColumn(), 2);
    f.key(Qt::Key_Return);
    QVERIFY(qobject_cast<QAbstractSpinBox *>(f.editor()));
    qobject_cast<QAbstractSpinBox *>(f.editor())->selectAll();
    f.key(Qt::Key_4, QStringLiteral("4"));
    // The spin box keeps Up for itself: Return commits first.
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Up);
    QCOMPARE(guard.messageBoxCount(), 0);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(db.rows("select id, name, price from t where id > 3"), QStringList({"4|fig|4"}));
    // The column stays editable in the rows that were there.
    f.view->setFocusedCell(0, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Return);
    QVERIFY(qobject_cast<QAbstractSpinBox *>(f.editor()));
    qobject_cast<QAbstractSpinBox *>(f.editor())->selectAll();
    f.key(Qt::Key_7, QStringLiteral("7"));
    // In a row that exists Return alone brings the value to the file, with no move to another row,
    // unlike in a row being added.
    f.key(Qt::Key_Return);
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select price from t where id = 1"), QStringList({"7"}));
}

void tst_DBGridTableView::otherRowsStayLockedWhileANewRowIsCached()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    QVERIFY(f.addRowBelowTheLast(1));
    // The rows that are there tell the editability they have, but are not written while the new row waits.
    QAbstractItemModel *model = f.view->model();
    // The flags go on reporting the cell as editable while setData() refuses it. Reading the flags
    // is therefore not enough to know whether a write will be taken during an addition.
    QVERIFY(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("quince")));
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("apple"));
    QVERIFY(f.lineEdit());
    for (const QChar c : QStringLiteral("lime"))
        f.key(c.toUpper().unicode(), QString(c));
    f.key(Qt::Key_Up);
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select name from t order by id"), QStringList({"apple", "pear", "plum", "lime"}));
    // Once it is written, they are.
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("quince")));
    QCOMPARE(db.rows("select name from t where id = 1"), QStringList({"quince"}));
}

void tst_DBGridTableView::untouchedNewRowWritesNothing()
{
    ModalGuard guard;
    DatabaseFixture db;
    GridFixture f;
    QVERIFY(f.open(db));
    QVERIFY(f.addRowBelowTheLast(1));
    // Leaving a new row in which nothing was entered drops it. Submitting it would have failed for
    // the missing name and shown a message box.
    f.key(Qt::Key_Up);
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.key(Qt::Key_Down);
    QVERIFY(f.retype(f.view->focusedRowIndex(), 1, "gone"));
    // The first Escape comes while the editor is open with "gone" in it. After the second the row
    // is no longer being added, and neither the text nor the row remains.
    f.key(Qt::Key_Escape);
    f.key(Qt::Key_Escape);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(db.rows("select count(*) from t"), QStringList({"3"}));
    QCOMPARE(shownRows(f.view).size(), 3);
}

void tst_DBGridTableView::selectShowsRowsAddedElsewhere()
{
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    QVERIFY(f.view->setTableName("t"));
    // rows() serves here to run an insert through the check connection, behind the back of the
    // grid's model. Its empty result is not needed.
    db.rows("insert into t values (9, 'nut', 9)");
    // Reading the table again through the model is enough for the view's controller to follow; the
    // table is not reopened.
    QVERIFY(qobject_cast<QSqlTableModel *>(f.view->model())->select());
    QCOMPARE(f.view->controller()->rowCount(), 4);
    QCOMPARE(shownRows(f.view).last(), QStringLiteral("9|nut|9"));
}

void tst_DBGridTableView::showsEveryRowOfALongTable()
{
    DatabaseFixture db;
    {
        QSqlDatabase check = QSqlDatabase::database(db.checkConnection);
        // One transaction around the 1000 inserts saves a write to disk for each of them. The
        // block ends the query and the handle before the grid opens the table.
        check.transaction();
        QSqlQuery insert(check);
        insert.prepare("insert into u values (?, ?)");
        for (int i = 0; i < 1000; ++i) {
            insert.addBindValue(QStringLiteral("v%1").arg(i));
            insert.addBindValue(i);
            insert.exec();
        }
        check.commit();
    }
    GridFixture f;
    f.view->setDatabase(db.database());
    // SQLite reports no size: the model reads in batches, and the grid sorts and sums over all of them.
    QVERIFY(f.view->setTableName("u"));
    // The 1000 rows added here and the one from the fixture. The count is checked again after
    // select(), because a fresh read could otherwise stop at the first batch.
    QCOMPARE(f.view->controller()->rowCount(), 1001);
    QVERIFY(qobject_cast<QSqlTableModel *>(f.view->model())->select());
    QCOMPARE(f.view->controller()->rowCount(), 1001);
}

namespace {

// What a grid shows, told apart by the classes a caller can find.
enum ViewKind { PlainTable, PlainBanded, DatabaseTable, DatabaseBanded };

// The order matters. The banded database view has no meta object of its own, so it takes a
// dynamic_cast to find it, and it has to be tested before GridBandedTableView, whose qobject_cast
// accepts it too. Whatever matches none of the three counts as a plain table.
ViewKind viewKind(GridViewBase *view)
{
    if (dynamic_cast<DBGridBandedTableView *>(view))
        return DatabaseBanded;
    if (qobject_cast<DBGridTableView *>(view))
        return DatabaseTable;
    if (qobject_cast<GridBandedTableView *>(view))
        return PlainBanded;
    return PlainTable;
}

// The database view of either kind: set the database, then name the table.
bool openTable(GridViewBase *view, const QSqlDatabase &database, const QString &name)
{
    // As in GridFixture::open(), the result of setDatabase() is ignored, since a view without a
    // table name returns false there. A view of a plain kind gives false and is left alone.
    if (auto *banded = dynamic_cast<DBGridBandedTableView *>(view)) {
        banded->setDatabase(database);
        return banded->setTableName(name);
    }
    if (auto *table = qobject_cast<DBGridTableView *>(view)) {
        table->setDatabase(database);
        return table->setTableName(name);
    }
    return false;
}

} // namespace

void tst_DBGridTableView::viewTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::newRow("table") << int(DBGrid::TableView) << int(PlainTable);
    QTest::newRow("banded") << int(DBGrid::BandedTableView) << int(PlainBanded);
    QTest::newRow("database table") << int(DBGrid::DBTableView) << int(DatabaseTable);
    QTest::newRow("database banded") << int(DBGrid::DBBandedTableView) << int(DatabaseBanded);
    // The enum runs from 0 to 3. Numbers outside it, here 5 and -1, give the plain database view,
    // while viewType() goes on returning the number that was set.
    QTest::newRow("5") << 5 << int(DatabaseTable);
    QTest::newRow("-1") << -1 << int(DatabaseTable);
}

void tst_DBGridTableView::viewTypes()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBTableView);
    grid.view<DBGridTableView>()->setDatabase(db.database());
    // The grid starts with t open, so that the new view can be seen not to inherit its three
    // columns.
    QVERIFY(grid.view<DBGridTableView>()->setTableName("t"));
    grid.setViewType(type);
    QCOMPARE(int(grid.viewType()), type);
    QVERIFY(grid.view<GridTableView>());
    QCOMPARE(int(viewKind(grid.view())), kind);
    // This also holds for the row "database table", which sets the type the grid already has: even
    // then the view is replaced by an empty one.
    QCOMPARE(grid.view()->columnCount(), 0);
    QCOMPARE(grid.property("viewType").toInt(), type);
}

void tst_DBGridTableView::bandedViewHasNoMetaObjectOfItsOwn()
{
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    QVERIFY(dynamic_cast<DBGridBandedTableView *>(grid.view()));
    // The same address means that Qt's casts and class names cannot tell this view from its base.
    // That is why the tests find it with dynamic_cast.
    QCOMPARE(grid.view()->metaObject(), &GridBandedTableView::staticMetaObject);
    QVERIFY(!qobject_cast<DBGridTableView *>(grid.view()));
}

void tst_DBGridTableView::bandedViewOpensTheTableIntoBand1()
{
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    auto *view = dynamic_cast<DBGridBandedTableView *>(grid.view());
    QVERIFY(view);
    QVERIFY(!view->setDatabase(db.database()));
    // A new banded view has no band. Opening the table makes the first one, which takes in all the
    // columns.
    QCOMPARE(view->bandCount(), 0);
    QVERIFY(view->setTableName("t"));
    QCOMPARE(view->database().connectionName(), db.gridConnection);
    QCOMPARE(view->tableName(), QStringLiteral("t"));
    QCOMPARE(captions(view), QStringList({"id", "name", "price"}));
    QCOMPARE(shownRows(view), QStringList({"1|apple|1.5", "2|pear|2.25", "3|plum|3"}));
    QCOMPARE(view->bandCount(), 1);
    QCOMPARE(view->band(0)->caption(), QStringLiteral("Band 1"));
    QCOMPARE(view->band(0)->columns().size(), 3);
    for (int i = 0; i < 3; ++i) {
        auto *column = qobject_cast<GridBandedTableColumn *>(view->column(i));
        // The columns lie side by side in one line of the band, in the table's order: id at 0,
        // name at 1, price at 2.
        QCOMPARE(column->bandIndex(), 0);
        QCOMPARE(column->rowIndex(), 0);
        QCOMPARE(column->visualIndex(), i);
    }
    // Another table goes into the band that is there: no second band.
    QVERIFY(view->setTableName("u"));
    QCOMPARE(captions(view), QStringList({"a", "b"}));
    QCOMPARE(view->bandCount(), 1);
    QCOMPARE(view->band(0)->columns().size(), 2);
}

void tst_DBGridTableView::bandedViewRefusesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << QStringLiteral("nope");
    QTest::newRow("other case") << QStringLiteral("T");
    QTest::newRow("system table") << QStringLiteral("sqlite_master");
    QTest::newRow("statement") << QStringLiteral("t; drop table secret");
    QTest::newRow("quoted union") << QStringLiteral("\"t\" union select * from secret");
}

void tst_DBGridTableView::bandedViewRefusesNames()
{
    QFETCH(QString, name);
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    auto *view = dynamic_cast<DBGridBandedTableView *>(grid.view());
    QVERIFY(openTable(view, db.database(), "t"));
    QPointer<QAbstractItemModel> model = view->model();
    QVERIFY(!view->setTableName(name));
    // The model itself has been destroyed, not merely detached from the view.
    QVERIFY(!model);
    QVERIFY(!view->model());
    QCOMPARE(view->columnCount(), 0);
    // The band outlives the refusal, so band(0) is still there to be asked, but it holds no
    // columns.
    QCOMPARE(view->band(0)->columns().size(), 0);
    QCOMPARE(db.rows("select code from secret"), QStringList({"s1", "s2"}));
}

void tst_DBGridTableView::bandedViewReopensWithOneModelAndOneSetOfColumns()
{
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    auto *view = dynamic_cast<DBGridBandedTableView *>(grid.view());
    QVERIFY(openTable(view, db.database(), "t"));
    QPointer<QAbstractItemModel> first = view->model();
    QVERIFY(view->openTable());
    QVERIFY(!first);
    QVERIFY(view->model());
    QCOMPARE(captions(view), QStringList({"id", "name", "price"}));
    QCOMPARE(view->band(0)->columns().size(), 3);
    // An invalid database closes the table that is open: the call returns false, and the model and
    // columns go.
    QVERIFY(!view->setDatabase(QSqlDatabase()));
    QVERIFY(!view->model());
    QCOMPARE(view->columnCount(), 0);
}

void tst_DBGridTableView::bandedViewOpensAClosedDatabase()
{
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    auto *view = dynamic_cast<DBGridBandedTableView *>(grid.view());
    // As in the plain view, the name is kept although it cannot be opened yet, and setting the
    // database then opens the table.
    QVERIFY(!view->setTableName("t"));
    QSqlDatabase closed = db.database();
    QVERIFY(!closed.isOpen());
    QVERIFY(view->setDatabase(closed));
    QVERIFY(db.database().isOpen());
    QCOMPARE(shownRows(view).size(), 3);
}

void tst_DBGridTableView::switchingTypesAndDeletingAreClean()
{
    DatabaseFixture db;
    auto *grid = new DBGrid;
    // By the enum's values the grid goes through database table, table, database banded, banded,
    // and both database kinds again. The -1 gives a database table, and the final 3 leaves a
    // banded view to be deleted.
    for (int type : {2, 0, 3, 1, 2, 3, -1, 3}) {
        grid->setViewType(type);
        // Relies on the order in ViewKind, where the two database kinds come last. Each database
        // view gets an open table, so that it is replaced or deleted while it has a live model.
        if (viewKind(grid->view()) >= DatabaseTable)
            QVERIFY(openTable(grid->view(), db.database(), "t"));
    }
    QVERIFY(dynamic_cast<DBGridBandedTableView *>(grid->view()));
    QPointer<QAbstractItemModel> model = grid->view()->model();
    QVERIFY(model);
    // The grid is deleted with its database view in place, without the switch to a plain view that
    // GridFixture makes first. The model has to go with it.
    delete grid;
    QVERIFY(!model);
}

void tst_DBGridTableView::layoutSavesAndLoadsAsTheBase()
{
    DatabaseFixture db;
    GridFixture f;
    f.view->setDatabase(db.database());
    QVERIFY(f.view->setTableName("t"));
    // Moves price from third to first place on screen. Its column index stays 2, so the loaded
    // layout is right when the first visual column is column(2).
    qobject_cast<GridTableColumn *>(f.view->column(2))->setVisualIndex(0);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(f.grid.saveLayoutToDevice(&buffer));
    GridFixture other;
    other.view->setDatabase(db.database());
    // The second grid opens the same table before loading, so it has the same three columns, still
    // in their default order.
    QVERIFY(other.view->setTableName("t"));
    QBuffer in;
    in.setData(buffer.data());
    in.open(QIODevice::ReadOnly);
    QVERIFY(other.grid.loadLayoutFromDevice(&in));
    QCOMPARE(other.view->visualColumns().first(), other.view->column(2));
}

void tst_DBGridTableView::bandedLayoutSavesAndLoadsAsTheBase()
{
    DatabaseFixture db;
    DBGrid grid;
    grid.setViewType(DBGrid::DBBandedTableView);
    auto *view = dynamic_cast<DBGridBandedTableView *>(grid.view());
    QVERIFY(openTable(view, db.database(), "t"));
    view->addBand("Band 2");
    // Puts price into the second band and name onto the second line of its own band, so the saved
    // layout has a band and a row that differ from the defaults.
    qobject_cast<GridBandedTableColumn *>(view->column(2))->setBandIndex(1);
    qobject_cast<GridBandedTableColumn *>(view->column(1))->setRowIndex(1);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(grid.saveLayoutToDevice(&buffer));
    QVERIFY(buffer.data().contains("<Tavlon:Bands>"));

    DBGrid other;
    other.setViewType(DBGrid::DBBandedTableView);
    auto *otherView = dynamic_cast<DBGridBandedTableView *>(other.view());
    QVERIFY(openTable(otherView, db.database(), "t"));
    otherView->addBand("Band 2");
    QBuffer in;
    in.setData(buffer.data());
    in.open(QIODevice::ReadOnly);
    QVERIFY(other.loadLayoutFromDevice(&in));
    QCOMPARE(qobject_cast<GridBandedTableColumn *>(otherView->column(2))->bandIndex(), 1);
    QCOMPARE(qobject_cast<GridBandedTableColumn *>(otherView->column(1))->rowIndex(), 1);
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    QVERIFY(other.saveLayoutToDevice(&again));
    // Saving the loaded layout gives the same bytes again, which covers whatever else is saved
    // besides the two values checked above.
    QCOMPARE(again.data(), buffer.data());
}

void tst_DBGridTableView::metaObject()
{
    const QMetaObject *meta = &DBGrid::staticMetaObject;
    const int info = meta->indexOfClassInfo("Version");
    // indexOfClassInfo() also searches the base classes. An index at or past the offset means that
    // DBGrid itself declares the entry; a missing one gives -1 and fails too.
    QVERIFY(info >= meta->classInfoOffset());
    QCOMPARE(meta->classInfo(info).value(), "1.1");
    const QMetaEnum types = meta->enumerator(meta->indexOfEnumerator("GridViewType"));
    // Makes sure that the enum found is DBGrid's own and not one inherited from a base class.
    QCOMPARE(types.enclosingMetaObject(), meta);
    QCOMPARE(types.keyCount(), 4);
    QCOMPARE(types.isFlag(), false);
    const char *keys[] = {"TableView", "BandedTableView", "DBTableView", "DBBandedTableView"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(types.key(i), keys[i]);
        // The values are 0 to 3 in this order. switchingTypesAndDeletingAreClean() passes them as
        // plain numbers and depends on it.
        QCOMPARE(types.value(i), i);
    }
    const QMetaProperty viewType = meta->property(meta->indexOfProperty("viewType"));
    // The property, too, is declared by DBGrid itself, so its enumerator is the one with the
    // database views.
    QVERIFY(viewType.enclosingMetaObject() == meta);
    QVERIFY(viewType.isReadable() && viewType.isWritable() && viewType.isEnumType());
    QCOMPARE(viewType.enumerator().enclosingMetaObject(), meta);
    QCOMPARE(viewType.enumerator().name(), "GridViewType");
    QVERIFY(viewType.isDesignable() && viewType.isScriptable() && viewType.isStored());
}

// Provides main() with a QApplication, which the widgets need. The .moc file is included because
// the test class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_DBGridTableView)
#include "tst_dbgridtableview.moc"
