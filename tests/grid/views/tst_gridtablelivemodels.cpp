/*
 * Binds a table view to models that change while it shows them and checks that its rows and
 * columns keep up. One group of tests reads 10000 SQLite records through Qt's SQL models, which
 * hand over their rows in chunks, and holds scrolling, sorting, filtering and summaries against
 * the database's own answers. The other group inserts, removes, moves and resets columns of small
 * in-memory models and holds the view against their header texts. LiveFixture ties a model to the
 * view and delivers queued events by hand, because the view posts its request for more rows
 * instead of fetching during layout. The SQL helpers look up one named connection, which
 * initTestCase must have opened and filled before they are used.
 */
#include "tablefixture.h"
#include "testsupport.h"

#include "gridfiltercondition.h"
#include "gridmodelfilter.h"
#include "gridsortentry.h"
#include "gridsummary.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Far more than one chunk, so a result worked out from the first 256 rows alone differs from the
// right one.
constexpr int RecordCount = 10000;
// What QSqlQueryModel reads of a SQLite query at a time.
constexpr int FirstChunk = 256;

// The values are model column numbers, so their order must match both the CREATE TABLE statement
// and the SELECT list in makeItemsModel().
enum ItemColumn { Id, Name, Shelf, Price };

const char *const connectionName = "livemodels";

// Looks the connection up anew for each use instead of keeping a handle, since removeDatabase()
// wants no handle left in use when the tests end.
QSqlDatabase database()
{
    return QSqlDatabase::database(QLatin1String(connectionName));
}

// Gives the first column of the first row. A failed or empty query gives an invalid QVariant,
// which toInt() turns into 0.
QVariant queryValue(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// Gives an empty list when the query fails, so a caller must check the size before it reads by
// index.
QVector<int> queryIds(const QString &sql)
{
    QVector<int> ids;
    QSqlQuery query(database());
    // The result is read once from front to back, so the driver needn't keep earlier rows for
    // going back.
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

enum class ModelKind { Table, Query };

// The items table through Qt's own models; both read 256 rows at a time.
std::unique_ptr<QSqlQueryModel> makeItemsModel(ModelKind kind)
{
    // A QSqlTableModel has no rows until select() is called, while setQuery() runs the query at
    // once. Either way the caller gets a model with its first chunk read and more to fetch.
    if (kind == ModelKind::Table) {
        auto model = std::make_unique<QSqlTableModel>(nullptr, database());
        model->setTable(QStringLiteral("items"));
        model->select();
        return model;
    }
    auto model = std::make_unique<QSqlQueryModel>();
    model->setQuery(QStringLiteral("SELECT id, name, shelf, price FROM items"), database());
    return model;
}

// The table fixture bound to another model; its own counting model has no
// rows or columns.
struct LiveFixture : TableFixture
{
    // The model isn't taken over: the tests declare it before the fixture so that it outlives the
    // view. With createColumns the view makes one column per model column; without it the view
    // starts with none and the test adds its own.
    explicit LiveFixture(QAbstractItemModel *source, bool createColumns = true)
        : TableFixture(0, 0, QSize(400, 300))
    {
        grid.show();
        view->setModel(source, QModelIndex(), createColumns);
    }
    GridGraphicPrimitiveScrollBar *vertical() const { return root()->verticalScrollBar(); }
    // Runs what the last layout passes queued, the request for the next chunk among it.
    void runQueued() { QCoreApplication::sendPostedEvents(engine(), QEvent::MetaCall); }
    // The order matters: the new value leads to a layout pass, flushScroll() carries that out, and
    // only then is there a request for the next chunk in the queue to deliver.
    void scrollTo(int value)
    {
        vertical()->setValue(value);
        flushScroll();
        runQueued();
    }
    // Scrolls to the end again as long as that brings more rows, as a user
    // holding the scroll bar at the bottom would; false if it never ends.
    bool scrollToEnd()
    {
        // The 10000 records need about 40 rounds, so running through all 1000 means the row count
        // never settles. The maximum is read anew in each round because the rows just fetched have
        // raised it.
        for (int round = 0; round < 1000; ++round) {
            const int rows = controller()->rowCount();
            scrollTo(vertical()->maximum());
            if (controller()->rowCount() == rows)
                return true;
        }
        return false;
    }
    // Goes from the view row through the controller's row to the model row, so the value is the
    // one shown after sorting and filtering. With only "item 9999" let through, view row 0 gives
    // id 9999. A missing row or value gives an invalid QVariant.
    QVariant modelValue(int viewRow, int column) const
    {
        GridModelRow *row = controller()->row(viewRow);
        QVariant value;
        if (!row || !controller()->modelData(column, row->modelRow(), Qt::DisplayRole, value))
            return QVariant();
        return value;
    }
    QStringList visualCaptions() const
    {
        QStringList captions;
        for (GridColumnBase *column : view->visualColumns())
            captions << column->caption();
        return captions;
    }
    // Captions by column index, where visualCaptions() has them in visual order. Tests compare
    // both, since a column could be added to one order correctly and to the other wrongly.
    QStringList creationCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < view->columnCount(); ++i)
            captions << view->column(i)->caption();
        return captions;
    }
};

// Checks a chunked model once the grid is done with it. The tester fetches
// by itself on the model's signals, rowsAboutToBeInserted among them, and
// watching while another fetches it fails QSqlQueryModel's insertions.
void checkModel(QAbstractItemModel *model)
{
    // The tester runs its checks as it is constructed and goes away at the closing brace, so it
    // never watches a later fetch.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// A table whose columns are named by their header texts and hold
// "<header>:<row>"; inserts, removes, moves and resets columns.
class ColumnTableModel : public QAbstractTableModel
{
public:
    // The row count is fixed for the model's life; only the columns change.
    explicit ColumnTableModel(const QStringList &headers, int rows = 30)
        : m_headers(headers)
        , m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_headers.size();
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return QVariant();
        // The text names its own column, as in "B:4", so a cell bound to the wrong model column
        // shows it.
        return QStringLiteral("%1:%2").arg(m_headers.at(index.column())).arg(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers, other roles and sections out of range get the base class's answer,
        // which for the display role is the section number counted from one.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_headers.at(section);
    }
    void insertNamed(int at, const QStringList &names)
    {
        // The announced range includes its last column: two names at 4 announce 4 to 5. An empty
        // list would put the last column before the first, so names must hold at least one.
        beginInsertColumns(QModelIndex(), at, at + names.size() - 1);
        for (int i = 0; i < names.size(); ++i)
            m_headers.insert(at + i, names.at(i));
        endInsertColumns();
    }
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override
    {
        beginRemoveColumns(parent, column, column + count - 1);
        // erase() leaves out its end while beginRemoveColumns() includes its last column. Column 1
        // with count 2 announces 1 to 2 and leaves A and D of A, B, C, D. The range must lie
        // within the headers.
        m_headers.erase(m_headers.begin() + column, m_headers.begin() + column + count);
        endRemoveColumns();
        return true;
    }
    bool moveColumns(const QModelIndex &source, int column, int count, const QModelIndex &destination,
        int destinationColumn) override
    {
        // Qt refuses a destination inside the moved block or right at its edge. Nothing has been
        // changed at that point, so returning false leaves the model as it was.
        if (!beginMoveColumns(source, column, column + count - 1, destination, destinationColumn))
            return false;
        const QStringList block = m_headers.mid(column, count);
        m_headers.erase(m_headers.begin() + column, m_headers.begin() + column + count);
        // The destination counts positions before the move, but the block has already been taken
        // out. Moving A from 0 to 4 inserts at 4 - 1 = 3 and gives B, C, D, A; moving C and D to 0
        // needs no correction and gives C, D, A, B.
        const int at = destinationColumn > column ? destinationColumn - count : destinationColumn;
        for (int i = 0; i < count; ++i)
            m_headers.insert(at + i, block.at(i));
        endMoveColumns();
        return true;
    }
    // Changes the number and the names of the columns under a single reset, with no word on which
    // old column became which new one.
    void resetHeaders(const QStringList &headers)
    {
        beginResetModel();
        m_headers = headers;
        endResetModel();
    }
    QStringList headers() const { return m_headers; }

private:
    QStringList m_headers;
    int m_rows;
};

// Each value stands for one call in apply() and one row in addColumnChangeRows(); the three must
// be kept in step.
enum class ColumnChange {
    InsertInside,
    InsertAtEnd,
    RemoveInside,
    RemoveFirst,
    MoveFirstToEnd,
    MoveLastTwoToFront,
    MoveInside
};

// Expects a model with the four columns A to D, so position 4 is the end. A failed QVERIFY in here
// leaves only this function, not the test that called it.
void apply(ColumnChange change, ColumnTableModel &model)
{
    switch (change) {
    case ColumnChange::InsertInside:
        model.insertNamed(1, {QStringLiteral("X")});
        break;
    case ColumnChange::InsertAtEnd:
        model.insertNamed(4, {QStringLiteral("X"), QStringLiteral("Y")});
        break;
    case ColumnChange::RemoveInside:
        model.removeColumns(1, 2);
        break;
    case ColumnChange::RemoveFirst:
        model.removeColumns(0, 1);
        break;
    case ColumnChange::MoveFirstToEnd:
        QVERIFY(model.moveColumns(QModelIndex(), 0, 1, QModelIndex(), 4));
        break;
    case ColumnChange::MoveLastTwoToFront:
        QVERIFY(model.moveColumns(QModelIndex(), 2, 2, QModelIndex(), 0));
        break;
    case ColumnChange::MoveInside:
        // The destination 3 is the gap before D: B leaves position 1 and goes in at 3 - 1 = 2,
        // which gives A, C, B, D.
        QVERIFY(model.moveColumns(QModelIndex(), 1, 1, QModelIndex(), 3));
        break;
    }
}

void addColumnChangeRows()
{
    QTest::addColumn<ColumnChange>("change");
    // The complete header list after the change. Tests also search it for a header to learn which
    // model column its data is in now; a removed one gives -1.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("insert inside") << ColumnChange::InsertInside << QStringList({"A", "X", "B", "C", "D"});
    QTest::newRow("insert at the end") << ColumnChange::InsertAtEnd << QStringList({"A", "B", "C", "D", "X", "Y"});
    QTest::newRow("remove inside") << ColumnChange::RemoveInside << QStringList({"A", "D"});
    QTest::newRow("remove the first") << ColumnChange::RemoveFirst << QStringList({"B", "C", "D"});
    QTest::newRow("move the first to the end") << ColumnChange::MoveFirstToEnd << QStringList({"B", "C", "D", "A"});
    QTest::newRow("move the last two to the front")
        << ColumnChange::MoveLastTwoToFront << QStringList({"C", "D", "A", "B"});
    QTest::newRow("move one inside") << ColumnChange::MoveInside << QStringList({"A", "C", "B", "D"});
}

} // namespace

Q_DECLARE_METATYPE(ModelKind)
Q_DECLARE_METATYPE(ColumnChange)

class tst_GridTableLiveModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void setQueryAnnouncesOnlyAReset();
    void fetchesOnlyWhenTheLastRowComesIntoView_data();
    void fetchesOnlyWhenTheLastRowComesIntoView();
    void scrolledToTheEndShowsTheLastRecord_data();
    void scrolledToTheEndShowsTheLastRecord();
    void everyRecordIsReadWhenAllCount_data();
    void everyRecordIsReadWhenAllCount();
    void sortCoversEveryRecord_data();
    void sortCoversEveryRecord();
    void footerSummaryCoversEveryRecord_data();
    void footerSummaryCoversEveryRecord();
    void fetchingEveryRecordAnnouncesOneChange();
    void replacedQueryBringsItsColumns_data();
    void replacedQueryBringsItsColumns();

    void columnsAppearWhenAnEmptyModelGetsThem_data();
    void columnsAppearWhenAnEmptyModelGetsThem();
    void automaticColumnsFollowTheModel_data();
    void automaticColumnsFollowTheModel();
    void ownColumnsStayAndKeepTheirData_data();
    void ownColumnsStayAndKeepTheirData();
    void resetKeepsTheColumnsThatStayTheSame_data();
    void resetKeepsTheColumnsThatStayTheSame();

private:
    // Holds the database file. As a member it lasts through all the tests, and the directory is
    // deleted with the test object, after cleanupTestCase() has closed the file.
    QTemporaryDir m_dir;
};

void tst_GridTableLiveModels::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(connectionName));
    db.setDatabaseName(m_dir.filePath(QStringLiteral("items.sqlite")));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    QSqlQuery query(db);
    QVERIFY(query.exec(
        QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, shelf INTEGER, price INTEGER)")));
    // One transaction for all the inserts; otherwise SQLite would commit each of the 10000 rows by
    // itself, which is far slower.
    QVERIFY(db.transaction());
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO items VALUES (?, ?, ?, ?)")));
    // The bound values follow the column order of the table. Shelves 0 to 4 get 2000 records each.
    // 10007 is a prime above RecordCount, so no price repeats: id 1 costs 7919 and id 2 costs
    // 15838 - 10007 = 5831.
    for (int id = 1; id <= RecordCount; ++id) {
        query.addBindValue(id);
        query.addBindValue(QStringLiteral("item %1").arg(id));
        query.addBindValue(id % 5);
        // Distinct prices whose largest lies nowhere near either end.
        query.addBindValue((id * 7919) % 10007);
        QVERIFY(query.exec());
    }
    QVERIFY(db.commit());
    // Makes sure of the property the tests rest on: the dearest record lies beyond the first
    // chunk, so a descending sort or a maximum over 256 rows alone would come out wrong.
    const int maxId = queryValue(QStringLiteral("SELECT id FROM items ORDER BY price DESC LIMIT 1")).toInt();
    QVERIFY(maxId > FirstChunk && maxId < RecordCount);
}

void tst_GridTableLiveModels::cleanupTestCase()
{
    // The handle is a temporary that is gone at the end of this statement, so removeDatabase() on
    // the next line finds none in use.
    database().close();
    QSqlDatabase::removeDatabase(QLatin1String(connectionName));
}

// Why the columns must follow a reset: a replaced query says nothing else.
void tst_GridTableLiveModels::setQueryAnnouncesOnlyAReset()
{
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT id, name, shelf, price FROM items"), database());
    // The spies start after the first query, so they count only what the replacement announces.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy rows(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy columnsIn(&model, &QAbstractItemModel::columnsInserted);
    QSignalSpy columnsOut(&model, &QAbstractItemModel::columnsRemoved);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    model.setQuery(QStringLiteral("SELECT name, price FROM items"), database());
    QCOMPARE(resets.count(), 1);
    QCOMPARE(rows.count(), 0);
    QCOMPARE(columnsIn.count(), 0);
    QCOMPARE(columnsOut.count(), 0);
    QCOMPARE(headers.count(), 0);
    QCOMPARE(model.columnCount(), 2);
    // The new query's first chunk was read as part of the reset, which is why no rowsInserted came
    // for it.
    QCOMPARE(model.rowCount(), FirstChunk);
    QVERIFY(model.canFetchMore());
}

void tst_GridTableLiveModels::fetchesOnlyWhenTheLastRowComesIntoView_data()
{
    QTest::addColumn<ModelKind>("kind");
    QTest::addColumn<int>("scrollRowMode");
    QTest::newRow("table, by rows") << ModelKind::Table << int(GridViewOptions::ScrollByRows);
    QTest::newRow("table, by pixels") << ModelKind::Table << int(GridViewOptions::ScrollByPixels);
    QTest::newRow("query, by rows") << ModelKind::Query << int(GridViewOptions::ScrollByRows);
    QTest::newRow("query, by pixels") << ModelKind::Query << int(GridViewOptions::ScrollByPixels);
}

void tst_GridTableLiveModels::fetchesOnlyWhenTheLastRowComesIntoView()
{
    QFETCH(ModelKind, kind);
    QFETCH(int, scrollRowMode);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(kind);
    LiveFixture f(model.get());
    f.options()->setScrollRowMode(scrollRowMode);
    // Lets the changed scroll mode take effect and delivers what that queues. The first chunk
    // fills the view many times over, so this must not fetch.
    f.view->requestLayout();
    f.runQueued();
    QCOMPARE(model->rowCount(), FirstChunk);
    QCOMPARE(f.controller()->rowCount(), FirstChunk);

    // Well short of the end nothing is fetched.
    f.scrollTo(f.vertical()->maximum() / 2);
    QVERIFY(f.firstRowIndex() > 0);
    QCOMPARE(model->rowCount(), FirstChunk);

    const int range = f.vertical()->maximum();
    // Takes the steps of scrollTo() apart: the queue isn't run yet, so the state between the
    // layout pass and its request for rows can be checked.
    f.vertical()->setValue(range);
    f.flushScroll();
    QCOMPARE(f.engine()->lastVisibleRow()->index(), FirstChunk - 1);
    const int first = f.firstRowIndex();
    // Asked once the pass is over, not from inside it.
    QCOMPARE(model->rowCount(), FirstChunk);
    f.runQueued();
    const int fetched = model->rowCount();
    // Only growth is checked, not the size of the next chunk, which is up to Qt.
    QVERIFY(fetched > FirstChunk);
    QCOMPARE(f.controller()->rowCount(), fetched);
    // More rows make the range longer while the value stays, so the scroll bar no longer stands at
    // its end.
    QVERIFY(f.vertical()->maximum() > range);
    // The view stays where it was scrolled to.
    QCOMPARE(f.vertical()->value(), range);
    QCOMPARE(f.firstRowIndex(), first);
    // The rows that came in leave the end out of view again: no second chunk.
    f.runQueued();
    QCOMPARE(model->rowCount(), fetched);
    checkModel(model.get());
}

void tst_GridTableLiveModels::scrolledToTheEndShowsTheLastRecord_data()
{
    QTest::addColumn<ModelKind>("kind");
    QTest::newRow("table") << ModelKind::Table;
    QTest::newRow("query") << ModelKind::Query;
}

void tst_GridTableLiveModels::scrolledToTheEndShowsTheLastRecord()
{
    QFETCH(ModelKind, kind);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(kind);
    LiveFixture f(model.get());
    // Each round can bring one more chunk; the test goes on only if the row count settled.
    QVERIFY(f.scrollToEnd());
    QVERIFY(!model->canFetchMore());
    QCOMPARE(f.controller()->rowCount(), RecordCount);
    GridModelRow *last = f.engine()->lastVisibleRow();
    QVERIFY(last);
    QCOMPARE(last->index(), RecordCount - 1);
    // The query has no ORDER BY; SQLite walks this table by its integer primary key, so the last
    // row holds the highest id.
    QCOMPARE(f.modelValue(last->index(), Id).toInt(), RecordCount);
    QVERIFY(f.slotOf(RecordCount - 1));
    checkModel(model.get());
}

void tst_GridTableLiveModels::everyRecordIsReadWhenAllCount_data()
{
    QTest::addColumn<QString>("mode");
    // The number of rows left after filtering, not the number read: the filtered case expects 1
    // although all 10000 records must be read to find it.
    QTest::addColumn<int>("rows");
    QTest::newRow("nothing needs every row") << "plain" << FirstChunk;
    QTest::newRow("sorted") << "sorted" << RecordCount;
    QTest::newRow("grouped") << "grouped" << RecordCount;
    QTest::newRow("filtered") << "filtered" << 1;
    QTest::newRow("footer summary") << "footer summary" << RecordCount;
    QTest::newRow("group summary") << "group summary" << RecordCount;
}

// Sets one feature per mode and checks whether that alone made the controller read the model to
// its end. The plain mode is the counter-check: nothing needs every row, so the first chunk must
// do.
void tst_GridTableLiveModels::everyRecordIsReadWhenAllCount()
{
    QFETCH(QString, mode);
    QFETCH(int, rows);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(ModelKind::Table);
    LiveFixture f(model.get());
    GridModelController *controller = f.controller();
    if (mode == "sorted") {
        f.column(Price)->setSortOrder(GridSortEntry::Descending);
    } else if (mode == "grouped") {
        f.column(Shelf)->setGroupIndex(0);
    } else if (mode == "filtered") {
        // The one record it lets through is far beyond the first chunk.
        controller->filter()->addCondition(Name, Qt::DisplayRole, QStringLiteral("item 9999"));
        controller->reset();
    } else if (mode == "footer summary") {
        controller->summary()->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Sum);
    } else if (mode == "group summary") {
        // No column is grouped here; asking for a group summary is enough to have every record
        // read.
        controller->summary()->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Sum);
    }
    f.runQueued();
    QCOMPARE(model->canFetchMore(), mode == "plain");
    QCOMPARE(model->rowCount(), mode == "plain" ? FirstChunk : RecordCount);
    QCOMPARE(controller->sortedRowCount(), rows);
    if (mode == "filtered")
        QCOMPARE(f.modelValue(0, Id).toInt(), 9999);
    if (mode == "grouped") {
        QCOMPARE(controller->groupCount(), 5);
        int grouped = 0;
        // first and last both belong to the group, hence the + 1: a shelf of 2000 records may run
        // from 0 to 1999. The sizes must add up to all the records, so none is left out of the
        // groups.
        for (const ModelGroup &group : controller->groups())
            grouped += group.last() - group.first() + 1;
        QCOMPARE(grouped, RecordCount);
    }

    // A reselect brings the first chunk back; the reset that follows reads the rest.
    QVERIFY(qobject_cast<QSqlTableModel *>(model.get())->select());
    QCOMPARE(model->canFetchMore(), mode == "plain");
    QCOMPARE(controller->sortedRowCount(), rows);
    checkModel(model.get());
}

void tst_GridTableLiveModels::sortCoversEveryRecord_data()
{
    QTest::addColumn<ModelKind>("kind");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("oracle");
    // Prices are distinct, so the id in the ORDER BY never decides; it only keeps the expected
    // order defined should prices ever repeat.
    const QString descending = QStringLiteral("SELECT id FROM items ORDER BY price DESC, id");
    const QString ascending = QStringLiteral("SELECT id FROM items ORDER BY price, id");
    QTest::newRow("table, descending") << ModelKind::Table << int(GridSortEntry::Descending) << descending;
    QTest::newRow("table, ascending") << ModelKind::Table << int(GridSortEntry::Ascending) << ascending;
    QTest::newRow("query, descending") << ModelKind::Query << int(GridSortEntry::Descending) << descending;
    QTest::newRow("query, ascending") << ModelKind::Query << int(GridSortEntry::Ascending) << ascending;
}

// The database's own ORDER BY is the oracle.
void tst_GridTableLiveModels::sortCoversEveryRecord()
{
    QFETCH(ModelKind, kind);
    QFETCH(int, order);
    QFETCH(QString, oracle);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(kind);
    LiveFixture f(model.get());
    f.column(Price)->setSortOrder(order);
    QCOMPARE(f.column(Price)->sortOrder(), order);

    const QVector<int> expected = queryIds(oracle);
    // A failed query gives an empty list, so this must hold before the loop below reads expected
    // by index.
    QCOMPARE(expected.size(), RecordCount);
    QCOMPARE(f.controller()->rowCount(), RecordCount);
    const QString extreme = order == GridSortEntry::Descending ? QStringLiteral("MAX") : QStringLiteral("MIN");
    QCOMPARE(f.modelValue(0, Price), queryValue(QStringLiteral("SELECT %1(price) FROM items").arg(extreme)));
    // Walks all the view rows rather than the visible ones, since an order that goes wrong at a
    // chunk's edge would show only further down. The failure names the row and both ids.
    for (int i = 0; i < RecordCount; ++i) {
        const int id = f.modelValue(i, Id).toInt();
        if (id != expected.at(i))
            QFAIL(qPrintable(QStringLiteral("view row %1 shows record %2, not %3").arg(i).arg(id).arg(expected.at(i))));
    }
    // Sorting read thousands of rows more, yet the view must still start at its first row.
    QCOMPARE(f.firstRowIndex(), 0);
    checkModel(model.get());
}

void tst_GridTableLiveModels::footerSummaryCoversEveryRecord_data()
{
    QTest::addColumn<ModelKind>("kind");
    QTest::addColumn<int>("summaryKind");
    QTest::addColumn<QString>("oracle");
    const struct
    {
        const char *name;
        int kind;
        const char *sql;
    } kinds[] = {
        {"sum", GridSummary::Sum, "SELECT SUM(price) FROM items"},
        {"count", GridSummary::Count, "SELECT COUNT(price) FROM items"},
        {"maximum", GridSummary::Maximum, "SELECT MAX(price) FROM items"},
        {"minimum", GridSummary::Minimum, "SELECT MIN(price) FROM items"},
    };
    for (const auto &k : kinds) {
        QTest::addRow("table, %s", k.name) << ModelKind::Table << k.kind << QString::fromLatin1(k.sql);
        QTest::addRow("query, %s", k.name) << ModelKind::Query << k.kind << QString::fromLatin1(k.sql);
    }
}

void tst_GridTableLiveModels::footerSummaryCoversEveryRecord()
{
    QFETCH(ModelKind, kind);
    QFETCH(int, summaryKind);
    QFETCH(QString, oracle);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(kind);
    LiveFixture f(model.get());
    GridSummary *summary = f.controller()->summary();
    // Created before the summary is set, to show that all the chunks read for it lead to one
    // calculation and not to one each.
    QSignalSpy calculated(summary, &GridSummary::calculated);
    summary->setFooterSummary(Price, Qt::DisplayRole, summaryKind);
    QCOMPARE(calculated.count(), 1);
    const GridSummaryValue *value = summary->footerValue(Price);
    QCOMPARE(value->kind(), summaryKind);
    QCOMPARE(value->count(), RecordCount);
    // The summary and the driver may use different number types, so both are compared as doubles.
    // The sum stays below 10000 * 10007, about 100 million, which a double holds exactly.
    QCOMPARE(value->value().toDouble(), queryValue(oracle).toDouble());
    QCOMPARE(f.controller()->rowCount(), RecordCount);
    checkModel(model.get());
}

// Each chunk reports its rows while the controller reloads; they are read by
// that one reload, not inserted and announced one chunk at a time.
void tst_GridTableLiveModels::fetchingEveryRecordAnnouncesOneChange()
{
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(ModelKind::Table);
    LiveFixture f(model.get());
    // The first chunk came with the binding and isn't counted here. The 9744 records left arrive
    // in some 38 chunks or more, which the check for more than 30 allows for with room to spare.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(f.controller(), &GridModelController::changed);
    f.column(Price)->setSortOrder(GridSortEntry::Descending);
    QVERIFY(inserted.count() > 30);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.controller()->rowCount(), RecordCount);
    QCOMPARE(f.controller()->sortedRowCount(), RecordCount);
    // As many different model rows as there are records means that none was read twice and none
    // lost while the chunks came in.
    QSet<int> rows;
    for (int i = 0; i < RecordCount; ++i)
        rows.insert(f.controller()->sortedRow(i));
    QCOMPARE(rows.size(), RecordCount);
    checkModel(model.get());
}

void tst_GridTableLiveModels::replacedQueryBringsItsColumns_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::newRow("unsorted") << false;
    QTest::newRow("sorted") << true;
}

void tst_GridTableLiveModels::replacedQueryBringsItsColumns()
{
    QFETCH(bool, sorted);
    std::unique_ptr<QSqlQueryModel> model = makeItemsModel(ModelKind::Query);
    LiveFixture f(model.get());
    QCOMPARE(f.creationCaptions(), QStringList({"id", "name", "shelf", "price"}));
    if (sorted)
        f.column(0)->setSortOrder(GridSortEntry::Descending);

    // The new query has fewer columns, other names and another order: model column 0 was the id
    // and is now the price. Old captions or bindings left behind would show at once.
    model->setQuery(QStringLiteral("SELECT price AS cost, name AS title FROM items WHERE shelf = 2"), database());
    QCOMPARE(f.view->columnCount(), 2);
    QCOMPARE(f.creationCaptions(), QStringList({"cost", "title"}));
    QCOMPARE(f.visualCaptions(), QStringList({"cost", "title"}));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(f.column(i)->dataBinding()->column(), i);
        QVERIFY(f.column(i)->headerGraphic());
    }
    // Shelf 2 holds the ids 2, 7, 12 and so on up to 9997, which is 2000 records and again more
    // than one chunk.
    const int shelfRecords = queryValue(QStringLiteral("SELECT COUNT(*) FROM items WHERE shelf = 2")).toInt();
    if (sorted) {
        // The sort stays on the first model column and reads the whole new query.
        QCOMPARE(f.controller()->rowCount(), shelfRecords);
        // The sort was set while column 0 was the id. It goes by position, so the view now starts
        // with the highest price on the shelf.
        QCOMPARE(f.modelValue(0, 0), queryValue(QStringLiteral("SELECT MAX(price) FROM items WHERE shelf = 2")));
    } else {
        QCOMPARE(f.controller()->rowCount(), FirstChunk);
        QVERIFY(f.scrollToEnd());
        QCOMPARE(f.controller()->rowCount(), shelfRecords);
    }
    // After scrolling to the end the first row laid out is no longer row 0, so its index is asked
    // for. The prefix shows that column 1 reads the names and not a column of the old query.
    QCOMPARE(f.modelValue(f.engine()->firstLaidOutRow()->index(), 1).toString().left(5), QStringLiteral("item "));
    checkModel(model.get());
}

void tst_GridTableLiveModels::columnsAppearWhenAnEmptyModelGetsThem_data()
{
    QTest::addColumn<bool>("labels");
    QTest::newRow("column count") << false;
    QTest::newRow("header labels") << true;
}

void tst_GridTableLiveModels::columnsAppearWhenAnEmptyModelGetsThem()
{
    QFETCH(bool, labels);
    QStandardItemModel model(5, 0);
    // This model holds all its rows from the start, so unlike with the SQL models the tester can
    // watch the whole test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LiveFixture f(&model);
    QCOMPARE(f.view->columnCount(), 0);
    // setHorizontalHeaderLabels() adds the missing columns as well as naming them, so both ways
    // start from a model with five rows and no columns.
    if (labels)
        model.setHorizontalHeaderLabels({"a", "b", "c"});
    else
        model.setColumnCount(3);
    // A model without labels names its columns by their number counted from one.
    const QStringList expected = labels ? QStringList({"a", "b", "c"}) : QStringList({"1", "2", "3"});
    QCOMPARE(f.view->columnCount(), 3);
    QCOMPARE(f.creationCaptions(), expected);
    QCOMPARE(f.visualCaptions(), expected);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.column(i)->dataBinding()->column(), i);
        QVERIFY(f.column(i)->headerGraphic());
        // Row 4 is the last of the five, so the new columns have cells all the way down.
        QVERIFY(f.cell(4, i));
    }
}

// The model's own header texts are the oracle: every automatic column shows
// the model column at its position, and a column that stays is the same
// object, with its width.
void tst_GridTableLiveModels::automaticColumnsFollowTheModel_data()
{
    addColumnChangeRows();
}

void tst_GridTableLiveModels::automaticColumnsFollowTheModel()
{
    QFETCH(ColumnChange, change);
    QFETCH(QStringList, expected);
    ColumnTableModel model({"A", "B", "C", "D"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LiveFixture f(&model);
    // Guarded pointers, keyed by caption: a column the view has deleted reads as null instead of
    // pointing at freed memory.
    QHash<QString, QPointer<GridColumnBase>> before;
    for (int i = 0; i < f.view->columnCount(); ++i)
        before.insert(f.view->column(i)->caption(), f.view->column(i));
    // Column 2 is C. Its width is checked below to show that the column kept its settings,
    // wherever it has moved to.
    f.column(2)->setWidth(123);
    // One column of the application's own, on B's data.
    QPointer<GridTableColumn> extra = f.view->addColumn(1, QStringLiteral("extra"));

    apply(change, model);
    // Checks the model first, so that a wrong change in the model isn't taken for a fault of the
    // view.
    QCOMPARE(model.headers(), expected);
    // The application's column must live on even in the case that removes B, the model column it
    // shows.
    QVERIFY(extra);
    // The visual order is checked without the extra column, whose place among the automatic ones
    // isn't what this test is about.
    QStringList automatic;
    for (GridColumnBase *column : f.view->visualColumns()) {
        if (column != extra)
            automatic << column->caption();
    }
    QCOMPARE(automatic, expected);
    for (int i = 0; i < f.view->columnCount(); ++i) {
        GridColumnBase *column = f.view->column(i);
        if (column == extra)
            continue;
        // The binding must follow the header to its new place. After X is inserted at 1, for
        // example, the column with caption C is bound to model column 3 instead of 2.
        QCOMPARE(column->dataBinding()->column(), expected.indexOf(column->caption()));
        QVERIFY(column->columnGraphic());
        // Inserted columns such as X weren't there before and have no earlier object to compare
        // with.
        if (before.contains(column->caption()))
            QCOMPARE(column, before.value(column->caption()).data());
        if (column->caption() == QLatin1String("C"))
            QCOMPARE(f.column(i)->width(), 123);
    }
    QCOMPARE(extra->caption(), QStringLiteral("extra"));
    // Inserting X moves B's data from 1 to 2; removing B makes indexOf() give -1, and the binding
    // must be -1 as well.
    QCOMPARE(extra->dataBinding()->column(), expected.indexOf(QStringLiteral("B")));
    QCOMPARE(f.view->columnCount(), expected.size() + 1);
}

void tst_GridTableLiveModels::ownColumnsStayAndKeepTheirData_data()
{
    addColumnChangeRows();
}

void tst_GridTableLiveModels::ownColumnsStayAndKeepTheirData()
{
    QFETCH(ColumnChange, change);
    QFETCH(QStringList, expected);
    ColumnTableModel model({"A", "B", "C", "D"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With createColumns off, the columns a model change brings must not appear in the view
    // either.
    LiveFixture f(&model, false);
    QCOMPARE(f.view->columnCount(), 0);
    // Added in the opposite order to the model's, so a column's position in the view can't be
    // mistaken for the model column it shows.
    f.view->addColumn(2, QStringLiteral("mine C"));
    f.view->addColumn(0, QStringLiteral("mine A"));

    apply(change, model);
    QCOMPARE(f.creationCaptions(), QStringList({"mine C", "mine A"}));
    QCOMPARE(f.visualCaptions(), QStringList({"mine C", "mine A"}));
    // A column whose model column went shows nothing rather than a neighbour's data.
    QCOMPARE(f.column(0)->dataBinding()->column(), expected.indexOf(QStringLiteral("C")));
    QCOMPARE(f.column(1)->dataBinding()->column(), expected.indexOf(QStringLiteral("A")));

    // A reset maps nothing; the application's columns keep their bindings.
    const int bound = f.column(0)->dataBinding()->column();
    // The binding must stay as it was even where the new model has no such column: after the
    // insertion C is at 3, and only columns 0 and 1 are left.
    model.resetHeaders({"P", "Q"});
    QCOMPARE(f.creationCaptions(), QStringList({"mine C", "mine A"}));
    QCOMPARE(f.column(0)->dataBinding()->column(), bound);
}

void tst_GridTableLiveModels::resetKeepsTheColumnsThatStayTheSame_data()
{
    QTest::addColumn<QStringList>("headers");
    // With equal headers each column object must survive the reset, and with an empty list none
    // may remain.
    QTest::newRow("the same") << QStringList({"A", "B", "C", "D"});
    QTest::newRow("fewer") << QStringList({"A", "B"});
    QTest::newRow("one other") << QStringList({"A", "Q", "C", "D"});
    QTest::newRow("more") << QStringList({"A", "B", "C", "D", "E", "F"});
    QTest::newRow("other ones") << QStringList({"P", "Q", "R"});
    QTest::newRow("none") << QStringList();
}

void tst_GridTableLiveModels::resetKeepsTheColumnsThatStayTheSame()
{
    QFETCH(QStringList, headers);
    const QStringList old({"A", "B", "C", "D"});
    ColumnTableModel model(old);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LiveFixture f(&model);
    // Kept by position, since position and header text together decide whether a column counts as
    // the same after a reset.
    QList<QPointer<GridColumnBase>> before;
    for (int i = 0; i < f.view->columnCount(); ++i)
        before << f.view->column(i);

    model.resetHeaders(headers);
    QCOMPARE(f.creationCaptions(), headers);
    QCOMPARE(f.visualCaptions(), headers);
    for (int i = 0; i < headers.size(); ++i) {
        QCOMPARE(f.column(i)->dataBinding()->column(), i);
        QVERIFY(f.column(i)->headerGraphic());
        // For A, Q, C, D the columns at 0, 2 and 3 stay and the one at 1 is new. Past the old end
        // value() gives a null pointer, which no column equals, so E and F must be new ones.
        const bool same = i < old.size() && old.at(i) == headers.at(i);
        QCOMPARE(f.view->column(i) == before.value(i).data(), same);
    }
}

TVL_TEST_MAIN(tst_GridTableLiveModels)
#include "tst_gridtablelivemodels.moc"
