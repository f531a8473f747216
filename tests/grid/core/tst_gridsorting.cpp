/*
 * Checks the row order a grid controller keeps over a model, from comparing two values up to
 * keeping thousands of random changes sorted. Most tests fill a VectorTableModel, give the
 * controller sort or group entries, call reset() and read the positions back as model rows. The
 * expected order comes from hand-written lists, from QSortFilterProxyModel or from freshOrder,
 * which sorts again from the model with compareValues and so relies on the value comparison tested
 * first. Ties stay in model order whichever way a column is sorted, so every expected order is
 * unique. Random data uses fixed seeds, which makes a failure repeatable.
 */
#include "controllertesttools.h"
#include "testsupport.h"
#include "vectortablemodel.h"

#include "gridfiltercondition.h"
#include "gridmodelcontroller.h"
#include "gridmodelfilter.h"
#include "gridsortentry.h"
#include "gridsummary.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace Tavlon;
using TavlonTest::VectorTableModel;

namespace {

// Element i is the model row shown at position i, so {1, 0, 2} means that model row 1 comes first.
QVector<int> sortedRows(const GridModelController &controller)
{
    QVector<int> rows;
    for (int i = 0; i < controller.sortedRowCount(); ++i)
        rows.append(controller.sortedRow(i));
    return rows;
}

// One sort criterion for freshOrder. In a list of them, an earlier entry outranks the later ones,
// so grouping entries have to be appended first.
struct Entry
{
    int column;
    int order;
};

// The order computed afresh from the model: filtered rows, compared value by
// value with grouping entries first, ties in model order.
QVector<int> freshOrder(const VectorTableModel &model, const QVector<Entry> &entries,
    const QVariant &filterValue = QVariant(), int filterColumn = -1)
{
    // Rows are collected in ascending model order, which the stable sort below then keeps among
    // equal rows. A negative filter column lets all rows through.
    QVector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (filterColumn < 0 || model.value(row, filterColumn) == filterValue)
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const Entry &entry : entries) {
            const int result
                = GridModelController::compareValues(model.value(a, entry.column), model.value(b, entry.column));
            // Descending negates the result instead of reversing the finished list, because a
            // reversal would also turn ties around. With values 5, 7, 5 the descending order is
            // rows 1, 0, 2, not 1, 2, 0.
            if (result != 0)
                return (entry.order == GridSortEntry::Ascending ? result : -result) < 0;
        }
        // Equal in every entry means not less in either direction, as a strict weak ordering
        // demands; the stable sort then leaves both rows in model order.
        return false;
    });
    return rows;
}

// Letters whose case folding goes beyond ASCII: accents, a sharp s, the
// micro sign (folds to Greek mu), y with diaeresis (upper case outside
// Latin-1), Greek sigmas and a character outside the BMP.
QString randomWideText(QRandomGenerator &random, int length)
{
    static const QString letters = QStringLiteral("aAeE\u00e9\u00c9\u00df\u00b5\u03bc\u00ff\u0178\u03c3\u03a3zZ")
        + QString::fromUcs4(U"\U0001F600");
    QString text;
    for (int i = 0; i < length; ++i) {
        // Picks a UTF-16 unit, not a character. A high surrogate brings its low half along, so the
        // text can become longer than length, while a low surrogate picked by itself stays
        // unpaired and gives the sort malformed text as well.
        const int at = int(random.bounded(letters.size()));
        text.append(letters.at(at));
        if (letters.at(at).isHighSurrogate() && at + 1 < letters.size())
            text.append(letters.at(at + 1));
    }
    return text;
}

QString randomText(QRandomGenerator &random, int length)
{
    // Four letters in both cases give many texts that differ only in case. The bound of 8 keeps
    // the terminating NUL of the array out of the texts.
    static const char letters[] = "aAbBcCdD";
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(letters[random.bounded(8)]));
    return text;
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same name
// once for each row of it. The tests build their own controllers, so no sort state passes from one
// to the next.
class tst_GridSorting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void compareValuesByType_data();
    void compareValuesByType();
    void ordersListValues_data();
    void ordersListValues();
    void mixedCaseTiesKeepModelOrder();
    void sortingEmptyOrSingleRowsChangesNothing();

    void sortListPositionsAndOrders();
    void groupingEntryFollowsSortOrder();

    void matchesProxyModel_data();
    void matchesProxyModel();
    void matchesStableSortOfKeys_data();
    void matchesStableSortOfKeys();
    void quickSortStackStaysShallow();
    void keysOfEveryKindMatchValueComparison_data();
    void keysOfEveryKindMatchValueComparison();

    void randomChangesKeepFreshOrder_data();
    void randomChangesKeepFreshOrder();

private:
    // Built once in initTestCase because filling it is costly, and owned through its QObject
    // parent. The tests that share it only read it; one that changed it would alter the data of
    // those after it.
    VectorTableModel *m_large = nullptr;
};

void tst_GridSorting::initTestCase()
{
    // Columns: int with many ties, double with ties, mixed-case text, and a
    // double column with empty cells.
    QRandomGenerator random(4711);
    // With 100000 rows each int occurs about 50 times. The texts have 4 * 4 * 4 = 64 values when
    // case is ignored, so about 1500 rows tie on each, and a sort that is not stable would show.
    m_large = new VectorTableModel(4, this);
    QVector<VectorTableModel::Row> rows;
    for (int i = 0; i < 100000; ++i) {
        // About one cell in ten is empty; the others take one of 50 values in quarter steps.
        const QVariant sparse = random.bounded(10) == 0 ? QVariant() : QVariant(random.bounded(50) / 4.0);
        rows.append({int(random.bounded(2000)) - 1000, random.bounded(4000) / 8.0, randomText(random, 3), sparse});
    }
    m_large->appendRows(rows);
}

// The expected number is only the sign of the comparison: -1 when the first value sorts before the
// second, 0 for a tie, 1 when it sorts after.
void tst_GridSorting::compareValuesByType_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<int>("expected");

    const QDateTime noon(QDate(2020, 5, 1), QTime(12, 0, 0, 0));
    // An invalid value ties with another invalid one and sorts below any valid value here, even a
    // negative number or an empty text.
    QTest::newRow("invalid, invalid") << QVariant() << QVariant() << 0;
    QTest::newRow("invalid, int") << QVariant() << QVariant(-5) << -1;
    QTest::newRow("int, invalid") << QVariant(-5) << QVariant() << 1;
    QTest::newRow("text, invalid") << QVariant("") << QVariant() << 1;
    // The type of the first value decides how the two are compared, so the text is converted to a
    // number; "abc" yields 0 and ties with 0.
    QTest::newRow("int, text converts to 0") << QVariant(0) << QVariant("abc") << 0;
    // As numbers 9 is below 10, while as texts "9" would come after "10".
    QTest::newRow("int, numeric text") << QVariant(9) << QVariant("10") << -1;
    QTest::newRow("int above text") << QVariant(1) << QVariant("abc") << 1;
    QTest::newRow("bool") << QVariant(false) << QVariant(true) << -1;
    // Read as a signed 32-bit number, 4000000000 would be negative and land below 5.
    QTest::newRow("uint at full width") << QVariant(4000000000u) << QVariant(5u) << 1;
    // The low 32 bits of 4294967296 are all zero, so a comparison cut down to int would report a
    // tie with 0.
    QTest::newRow("longlong beyond 32 bits") << QVariant(qlonglong(4294967296LL)) << QVariant(qlonglong(0)) << 1;
    QTest::newRow("longlong negative") << QVariant(qlonglong(-4294967296LL)) << QVariant(qlonglong(1)) << -1;
    // The top bit alone would be the lowest value of a signed 64-bit type, so this pair needs an
    // unsigned comparison.
    QTest::newRow("ulonglong top bit") << QVariant(qulonglong(1ULL << 63)) << QVariant(qulonglong(1)) << 1;
    QTest::newRow("double") << QVariant(0.5) << QVariant(0.25) << 1;
    // NaN is neither less than nor greater than any number, which would break a sort, so it gets a
    // fixed place below the numbers.
    QTest::newRow("double, nan first") << QVariant(std::nan("")) << QVariant(-1e300) << -1;
    // From here to the unsigned char row, the less common number types must be compared by value.
    // The pair 10 and 9 tells this from a text comparison, where "10" comes before "9".
    QTest::newRow("float as number") << QVariant(10.0f) << QVariant(9.0f) << 1;
    QTest::newRow("short as number") << QVariant::fromValue(short(10)) << QVariant::fromValue(short(9)) << 1;
    QTest::newRow("short negative") << QVariant::fromValue(short(-10)) << QVariant::fromValue(short(9)) << -1;
    QTest::newRow("ushort as number") << QVariant::fromValue(ushort(10)) << QVariant::fromValue(ushort(9)) << 1;
    QTest::newRow("long as number") << QVariant::fromValue(long(10)) << QVariant::fromValue(long(9)) << 1;
    QTest::newRow("ulong as number") << QVariant::fromValue(ulong(10)) << QVariant::fromValue(ulong(9)) << 1;
    QTest::newRow("char as number") << QVariant::fromValue(char(10)) << QVariant::fromValue(char(9)) << 1;
    QTest::newRow("schar as number") << QVariant::fromValue((signed char)(-10)) << QVariant::fromValue((signed char)(9))
                                     << -1;
    // Read as a signed char, 200 would be -56 and sort below 9.
    QTest::newRow("uchar as number") << QVariant::fromValue((unsigned char)(200))
                                     << QVariant::fromValue((unsigned char)(9)) << 1;
    // Single characters compare by code, 'a' being 97 and 'B' 66, whereas texts ignore case and
    // put "a" before "B" as the rows below show.
    QTest::newRow("qchar by code point") << QVariant(QChar('a')) << QVariant(QChar('B')) << 1;
    QTest::newRow("text ignores case") << QVariant("abc") << QVariant("ABC") << 0;
    QTest::newRow("text a before B") << QVariant("a") << QVariant("B") << -1;
    QTest::newRow("byte array as text") << QVariant(QByteArray("b")) << QVariant(QByteArray("A")) << 1;
    QTest::newRow("date") << QVariant(QDate(2020, 1, 2)) << QVariant(QDate(2020, 1, 1)) << 1;
    // The times differ by one millisecond only, so rounding to seconds would make them a tie.
    QTest::newRow("time to the millisecond") << QVariant(QTime(10, 0, 0, 1)) << QVariant(QTime(10, 0, 0, 0)) << 1;
    QTest::newRow("time half seconds") << QVariant(QTime(9, 0, 0, 500)) << QVariant(QTime(10, 0, 0, 0)) << -1;
    QTest::newRow("datetime 1 ms earlier") << QVariant(noon) << QVariant(noon.addMSecs(1)) << -1;
    QTest::newRow("datetime 1 ms later") << QVariant(noon.addMSecs(1)) << QVariant(noon) << 1;
    QTest::newRow("datetime equal") << QVariant(noon) << QVariant(QDateTime(noon)) << 0;
    // A QVariant holding an invalid QDateTime is itself valid, yet the date inside still has to
    // sort below a real one.
    QTest::newRow("datetime, invalid datetime") << QVariant(noon) << QVariant(QDateTime()) << 1;
}

void tst_GridSorting::compareValuesByType()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(int, expected);
    const int result = GridModelController::compareValues(first, second);
    // Only the sign counts, so any negative or positive result is reduced to -1 or 1 before the
    // comparison.
    QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), expected);
}

// The expected lists name model rows by position. For 0.5, 0.25, 0.75 ascending that is {1, 0, 2},
// since row 1 holds the smallest value.
void tst_GridSorting::ordersListValues_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("order");
    QTest::addColumn<QVector<int>>("expected");
    const int descending = GridSortEntry::Descending;
    const int ascending = GridSortEntry::Ascending;
    // The values lie less than 1 apart, so a difference truncated to int would make them all
    // equal.
    const QVariantList doubles {0.5, 0.25, 0.75};
    // 4294967296 and 0 share their low 32 bits, so this order only comes out right at full width.
    const QVariantList wide {qlonglong(4294967296LL), qlonglong(0), qlonglong(-1)};
    // Two of the times lie one millisecond apart within the same second.
    const QVariantList times {QTime(10, 0), QTime(9, 0, 0, 500), QTime(9, 0, 0, 499)};
    QTest::newRow("doubles smallest up") << doubles << ascending << QVector<int>({1, 0, 2});
    QTest::newRow("doubles greatest down") << doubles << descending << QVector<int>({2, 0, 1});
    QTest::newRow("64-bit smallest up") << wide << ascending << QVector<int>({2, 1, 0});
    QTest::newRow("times smallest up") << times << ascending << QVector<int>({2, 1, 0});
    QTest::newRow("times greatest down") << times << descending << QVector<int>({0, 1, 2});
    // The empty cell counts as the lowest value, so it comes first ascending, {1, 2, 0}, and last
    // descending, {0, 2, 1}.
    const QVariantList withInvalid {3, QVariant(), 1};
    QTest::newRow("invalid first either way") << withInvalid << ascending << QVector<int>({1, 2, 0});
    QTest::newRow("invalid last descending") << withInvalid << descending << QVector<int>({0, 2, 1});
    // Ordered as texts, 10 and 100 would both come before 9 and give {0, 2, 1}.
    QTest::newRow("numbers in numeric order") << QVariantList(
        {QVariant::fromValue(ushort(10)), QVariant::fromValue(ushort(9)), QVariant::fromValue(ushort(100))})
                                              << ascending << QVector<int>({1, 0, 2});
}

void tst_GridSorting::ordersListValues()
{
    QFETCH(QVariantList, values);
    QFETCH(int, order);
    QFETCH(QVector<int>, expected);
    VectorTableModel model(1);
    for (const QVariant &value : values)
        model.appendRows({{value}});
    GridModelController controller(nullptr);
    // Setting a sort column does not reorder rows by itself; the reset afterwards applies it.
    controller.setModel(&model);
    controller.setSortColumn(0, -1, order);
    controller.reset();
    QCOMPARE(sortedRows(controller), expected);
    // A single row placed by bisection lands where the full sort put it.
    controller.removeSortedRow(expected.at(1));
    // The row taken out is the middle one of the three, so the search has to find a place with a
    // neighbour on each side. Both calls take the model row, not its position.
    controller.insertSortedRow(expected.at(1));
    QCOMPARE(sortedRows(controller), expected);
}

void tst_GridSorting::mixedCaseTiesKeepModelOrder()
{
    VectorTableModel model(1);
    model.appendRows({{"abc"}, {"ABC"}, {"abc"}, {"a"}, {"B"}});
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    // Rows 0, 1 and 2 are equal without case and keep their model order between "a" and "B".
    QCOMPARE(sortedRows(controller), QVector<int>({3, 0, 1, 2, 4}));
    controller.setSortColumn(0, -1, GridSortEntry::Descending);
    controller.reset();
    // Descending swaps the outer rows 3 and 4, but the three equal texts still read 0, 1, 2 and
    // not 2, 1, 0.
    QCOMPARE(sortedRows(controller), QVector<int>({4, 0, 1, 2, 3}));
    // Equal values are decided by the model row, and the descending order active here does not
    // reverse that: row 0 comes before row 1, and row 2 after it.
    QCOMPARE(controller.compareRows(0, 1), -1);
    QCOMPARE(controller.compareRows(2, 1), 1);
}

void tst_GridSorting::sortingEmptyOrSingleRowsChangesNothing()
{
    VectorTableModel model(1);
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.setSortColumn(0, -1, GridSortEntry::Descending);
    // A last position before the first is an empty range, here on a list without rows.
    controller.sortRows(0, -1);
    controller.reset();
    QCOMPARE(controller.sortedRowCount(), 0);

    model.appendRows({{1}, {3}, {2}});
    // Dropping the sort and resetting returns the rows to model order, so whatever moves below is
    // the work of sortRows alone.
    controller.clearSortColumns();
    controller.reset();
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    // One position, then a reversed range: neither has anything to sort, so the order must stay 0,
    // 1, 2 although the values 1, 3, 2 are not ascending.
    controller.sortRows(1, 1);
    controller.sortRows(2, 1);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 1, 2}));
    // Both ends are included. Positions 1 and 2 hold the values 3 and 2, so they change places
    // while position 0 stays untouched.
    controller.sortRows(1, 2);
    QCOMPARE(sortedRows(controller), QVector<int>({0, 2, 1}));
}

// Follows one entry list through additions, moves and removals. No model is needed, since only the
// columns and their order are looked at.
void tst_GridSorting::sortListPositionsAndOrders()
{
    GridModelController controller(nullptr);
    // The two last arguments end up in flagA and flagB; the later call for column 5 swaps them,
    // and both must follow.
    controller.setSortColumn(5, -1, GridSortEntry::Descending, true, false);
    controller.setSortColumn(3, -1, GridSortEntry::Ascending);
    // Position 9 lies past the end of a list of two, so the entry is appended just as with -1.
    controller.setSortColumn(7, 9, GridSortEntry::Ascending);
    // Reads the list anew on each call, so it shows the state after the latest change.
    auto columns = [&] {
        QVector<int> result;
        for (int i = 0; i < controller.sortEntryCount(); ++i)
            result.append(controller.sortEntry(i)->column());
        return result;
    };
    QCOMPARE(columns(), QVector<int>({5, 3, 7}));

    // A changed order keeps the place unless a position is given.
    controller.setSortColumn(5, -1, GridSortEntry::Ascending, false, true);
    QCOMPARE(columns(), QVector<int>({5, 3, 7}));
    QCOMPARE(controller.columnSortOrder(5), int(GridSortEntry::Ascending));
    QVERIFY(!controller.findSortEntry(5)->flagA());
    QVERIFY(controller.findSortEntry(5)->flagB());
    // An explicit position moves an existing entry instead of adding a second one: {5, 3, 7}
    // becomes {7, 5, 3}.
    controller.setSortColumn(7, 0, GridSortEntry::Descending);
    QCOMPARE(columns(), QVector<int>({7, 5, 3}));
    // NoSort takes the entry out. Afterwards the column reports NoSort as its order and has no
    // entry to find.
    controller.setSortColumn(5, -1, GridSortEntry::NoSort);
    QCOMPARE(columns(), QVector<int>({7, 3}));
    QCOMPARE(controller.columnSortOrder(5), int(GridSortEntry::NoSort));
    QCOMPARE(controller.findSortEntry(5), nullptr);

    // The grouping entry goes ahead of the sort entries although it was added last, because rows
    // must be ordered by group before they are ordered within one.
    controller.setGroupColumn(9, -1, GridSortEntry::Ascending);
    QCOMPARE(columns(), QVector<int>({9, 7, 3}));
    QVERIFY(controller.isGrouped());
    QCOMPARE(controller.groupColumnCount(), 1);
    // The three entries have indexes 0 to 2, so 3 is the first one past the end. Indexes out of
    // range give a null pointer, as the negative one does below.
    QCOMPARE(controller.sortEntry(3), nullptr);
    QCOMPARE(controller.sortEntry(-1), nullptr);
    // Clearing the sort columns spares the grouping entry, which has a call of its own to remove
    // it.
    controller.clearSortColumns();
    QCOMPARE(columns(), QVector<int>({9}));
    controller.clearGroupColumns();
    QVERIFY(!controller.isGrouped());
    QCOMPARE(controller.sortEntryCount(), 0);
}

// One column can be grouped and sorted at once, and both must then report the same direction, or
// the groups would run against the rows.
void tst_GridSorting::groupingEntryFollowsSortOrder()
{
    GridModelController controller(nullptr);
    controller.setGroupColumn(2, -1, GridSortEntry::Ascending);
    controller.setSortColumn(2, -1, GridSortEntry::Ascending);
    // Regrouping with a new order also turns the sort order of the column, which was ascending
    // until now.
    controller.setGroupColumn(2, -1, GridSortEntry::Descending);
    QCOMPARE(controller.columnSortOrder(2), int(GridSortEntry::Descending));
    QCOMPARE(controller.columnGroupSortOrder(2), int(GridSortEntry::Descending));
    // The column is found at index 0, the place where grouping entries stand.
    QCOMPARE(controller.findSortEntry(2), controller.sortEntry(0));

    // The other direction: a new sort order shows up as the order of the grouping too.
    controller.setSortColumn(2, -1, GridSortEntry::Ascending);
    QCOMPARE(controller.columnGroupSortOrder(2), int(GridSortEntry::Ascending));
    // Removing the sort does not end the grouping. The group goes back to the descending order
    // last given to setGroupColumn, and the sort order reported for the column is now that of the
    // group.
    controller.setSortColumn(2, -1, GridSortEntry::NoSort);
    QCOMPARE(controller.columnGroupSortOrder(2), int(GridSortEntry::Descending));
    QCOMPARE(controller.columnSortOrder(2), int(GridSortEntry::Descending));
    QCOMPARE(controller.sortEntryCount(), 1);
    // Column 4 is neither grouped nor sorted, so there is no order to report.
    QCOMPARE(controller.columnGroupSortOrder(4), int(GridSortEntry::NoSort));
}

// Column 3 with its empty cells is not compared here: the proxy puts invalid values last when
// ascending, compareValues puts them first.
void tst_GridSorting::matchesProxyModel_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    const char *names[] = {"int", "double", "text"};
    for (int column = 0; column < 3; ++column) {
        for (int order : {GridSortEntry::Descending, GridSortEntry::Ascending})
            QTest::newRow(qPrintable(QStringLiteral("%1, order %2").arg(names[column]).arg(order))) << column << order;
    }
}

void tst_GridSorting::matchesProxyModel()
{
    QFETCH(int, column);
    QFETCH(int, order);
    GridModelController controller(nullptr);
    controller.setModel(m_large);
    controller.setSortColumn(column, -1, order);
    controller.reset();

    QSortFilterProxyModel proxy;
    // The proxy is case-sensitive by default, while compareValues treats "abc" and "ABC" as equal.
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(m_large);
    proxy.sort(column, order == GridSortEntry::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

    // Equal counts come first, since the loop below uses the positions of the proxy to read the
    // controller.
    QCOMPARE(controller.sortedRowCount(), proxy.rowCount());
    for (int i = 0; i < proxy.rowCount(); ++i) {
        // The proxy also sorts stably in both directions, so each position has exactly one right
        // source row, ties included.
        const int expected = proxy.mapToSource(proxy.index(i, 0)).row();
        // A plain comparison per position lets the failure name the place and both rows.
        if (controller.sortedRow(i) != expected)
            QFAIL(qPrintable(
                QStringLiteral("position %1: %2, expected %3").arg(i).arg(controller.sortedRow(i)).arg(expected)));
    }
}

void tst_GridSorting::matchesStableSortOfKeys_data()
{
    QTest::addColumn<int>("groupColumn"); // -1 none
    QTest::addColumn<int>("groupOrder");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("firstOrder");
    QTest::addColumn<int>("secondColumn"); // -1 none
    QTest::addColumn<int>("secondOrder");
    const int descending = GridSortEntry::Descending;
    const int ascending = GridSortEntry::Ascending;
    const int noSort = GridSortEntry::NoSort;
    // Each row combines columns with many ties, so the later entries decide a large share of the
    // order.
    QTest::newRow("two sort entries") << -1 << noSort << 0 << descending << 2 << ascending;
    QTest::newRow("text, then empty cells") << -1 << noSort << 2 << ascending << 3 << descending;
    QTest::newRow("grouping before sorting") << 2 << ascending << 3 << descending << -1 << noSort;
    // Tests three entries in one sort. The first column has only about 50 different values plus
    // empty cells, which leaves large groups to the other two.
    QTest::newRow("grouping by empty cells") << 3 << descending << 0 << ascending << 1 << descending;
}

void tst_GridSorting::matchesStableSortOfKeys()
{
    QFETCH(int, groupColumn);
    QFETCH(int, groupOrder);
    QFETCH(int, firstColumn);
    QFETCH(int, firstOrder);
    QFETCH(int, secondColumn);
    QFETCH(int, secondOrder);

    GridModelController controller(nullptr);
    controller.setModel(m_large);
    // Mirrors the entries of the controller in order of rank, so freshOrder applies the same
    // criteria.
    QVector<Entry> entries;
    if (groupColumn >= 0) {
        controller.setGroupColumn(groupColumn, -1, groupOrder);
        entries.append({groupColumn, groupOrder});
    }
    // Added in an order that differs from the grouping-first one.
    controller.setSortColumn(firstColumn, -1, firstOrder);
    entries.append({firstColumn, firstOrder});
    if (secondColumn >= 0) {
        controller.setSortColumn(secondColumn, -1, secondOrder);
        entries.append({secondColumn, secondOrder});
    }
    controller.reset();
    const QVector<int> expected = freshOrder(*m_large, entries);
    QCOMPARE(sortedRows(controller), expected);
    // Neighbours must compare strictly below zero: rows equal in every entry are still told apart
    // by their model row, so compareRows must not call two different rows equal. The first 999
    // pairs are enough to cover many ties.
    for (int i = 1; i < 1000; ++i)
        QVERIFY(controller.compareRows(controller.sortedRow(i - 1), controller.sortedRow(i)) < 0);
}

void tst_GridSorting::quickSortStackStaysShallow()
{
    // Every partition of a middle-pivot quicksort meets the greatest value of
    // its range in the middle here, which leaves one part with all but one
    // row. Recursing into that part would need a frame per row.
    const int count = 10000;
    // Follows the rows while the quicksort would swap them: slot[i] is the original row that
    // stands at position i at that moment.
    QVector<int> slot(count);
    std::iota(slot.begin(), slot.end(), 0);
    QVector<int> keys(count);
    // Plays the partitions forward. In each range the row standing in the middle gets the greatest
    // key left, then moves to the end, where the partition would put it, and the range shrinks by
    // one.
    for (int size = count; size >= 2; --size) {
        const int middle = (size - 1) / 2;
        keys[slot[middle]] = size;
        std::swap(slot[middle], slot[size - 1]);
    }
    // The last row left gets the smallest key. With four rows the loop gives the keys 2, 4, 1, 3:
    // the middle one is 4, after its swap to the end the range 2, 3, 1 has 3 in the middle, and
    // then 2, 1 starts with 2.
    keys[slot[0]] = 1;

    VectorTableModel model(1);
    QVector<VectorTableModel::Row> rows;
    for (int key : keys)
        rows.append(VectorTableModel::Row {key});
    model.appendRows(rows);
    GridModelController controller(nullptr);
    controller.setModel(&model);
    // There is no reset after this, so the rows are still in model order and sortRows meets the
    // keys just as they were built.
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);

    // Runs in a thread of its own because its stack size can be chosen. The lambda uses the
    // controller by reference, so nothing else may touch it before the wait is over.
    QThread *thread = QThread::create([&] { controller.sortRows(0, controller.sortedRowCount() - 1); });
    // Has to be set before start(). For 10000 rows, 256 KiB would leave about 26 bytes per row,
    // too little for a stack frame each.
    thread->setStackSize(256 * 1024);
    thread->start();
    QVERIFY(thread->wait(120000));
    delete thread;
    // The keys are 1 to 10000 without gaps or repeats, so position i must hold the key i + 1.
    for (int i = 0; i < count; ++i)
        QCOMPARE(keys.at(controller.sortedRow(i)), i + 1);
}

void tst_GridSorting::keysOfEveryKindMatchValueComparison_data()
{
    // Column 0 holds the values under test, column 1 ties that the values break.
    QTest::addColumn<QVector<QVariant>>("values");
    QTest::addColumn<bool>("afterTies"); // sorted as the second entry
    // All value lists draw from this one generator in turn, so adding or moving a list changes the
    // random values of those after it.
    QRandomGenerator random(99);
    const int rows = 3000;
    // Passes the row number to the builder, so a list can place a special value at a chosen row,
    // such as near the end.
    auto make = [&](const std::function<QVariant(int)> &value) {
        QVector<QVariant> values;
        for (int i = 0; i < rows; ++i)
            values.append(value(i));
        return values;
    };
    // Only row 2990 is a double among ints from -50 to 49, so the change of type is met after
    // thousands of rows that looked uniform.
    const QVector<QVariant> lateMixed
        = make([&](int i) { return i == rows - 10 ? QVariant(7.0) : QVariant(int(random.bounded(100)) - 50); });
    const QVector<QVariant> asciiAndWide = make([&](int i) {
        if (i % 17 == 0)
            return QVariant();
        // Lengths run from 0 to 4, so empty texts occur next to empty cells, and the two must not
        // tie: the cell without a value sorts first.
        const int length = int(random.bounded(5));
        return QVariant(i % 3 == 0 ? randomWideText(random, length) : randomText(random, length));
    });
    // Lengths around the longest text kept inside its key, and NUL characters.
    const QVector<QVariant> shortAndLong = make([&](int i) {
        // Lengths run from 0 to 12. In every 50th row a NUL goes in at any place, either end
        // included, so code that stops at the first NUL would lose the rest of the text.
        QString text = randomText(random, int(random.bounded(13)));
        if (i % 50 == 0)
            text.insert(int(random.bounded(text.size() + 1)), QChar(0));
        return QVariant(text);
    });
    // Wide texts filling more than one chunk of the text store.
    const QVector<QVariant> manyLong
        = make([&](int i) { return QVariant(randomWideText(random, 4) + QString(1500, QChar(0x00e9 + i % 2))); });
    // The single text of 3145728 letters stands in the middle of texts of three letters. It shares
    // its start with those that read "bbb" without case, so its length has to decide that it comes
    // after them.
    QVector<QVariant> oneHuge = make([&](int) { return QVariant(randomText(random, 3)); });
    oneHuge[rows / 2] = QString(3 * 1024 * 1024, QLatin1Char('b'));
    // All rows tie, so the result must be plain model order, or the order of the second column
    // alone.
    const QVector<QVariant> empty = make([](int) { return QVariant(); });
    const QVector<QVariant> dates = make([&](int i) {
        // The 400 possible days reach from 200 before the start of 2000 to 199 after it, so dates
        // on both sides of that day mix with empty cells.
        return i % 11 == 0 ? QVariant() : QVariant(QDate(2000, 1, 1).addDays(int(random.bounded(400)) - 200));
    });
    const QVector<QVariant> reals = make([&](int i) {
        // NaN has to sort below negative infinity, and -0.0 has to tie with 0.0, so rows with
        // either zero stay in model order. Every seventh row takes one of these; 0, 7, 14, 21 and
        // 28 give the indexes 0, 2, 4, 1 and 3, so each of them occurs.
        const double specials[] = {std::numeric_limits<double>::quiet_NaN(), -0.0, 0.0,
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        return i % 7 == 0 ? QVariant(specials[i % 5]) : QVariant(random.bounded(200) / 8.0 - 12.0);
    });
    // 64-bit values that fit 32 bits until a late one does not.
    const QVector<QVariant> widenedLate = make([&](int i) {
        if (i % 13 == 0)
            return QVariant();
        const qint64 value = qint64(random.bounded(100)) - 50;
        // Up to row 2980 the numbers lie between -50 and 49. From row 2981 on they are multiplied
        // by 2 to the power of 40, so a key width chosen from the earlier rows no longer holds
        // them.
        return QVariant(i > rows - 20 ? value * (qint64(1) << 40) : value);
    });
    // Factors up to 39 still fit after the shift by 58 bits. From 32 on the top bit is set, so
    // reading these values as signed would sort the largest ones first.
    const QVector<QVariant> unsignedValues = make([&](int) { return QVariant(quint64(random.bounded(40)) << 58); });
    // Every list runs twice, as the only entry and behind another column. The suffix keeps the row
    // names distinct.
    for (bool afterTies : {false, true}) {
        const char *where = afterTies ? ", second entry" : "";
        QTest::newRow(qPrintable(QStringLiteral("types mixed late%1").arg(where))) << lateMixed << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("ascii and wide texts%1").arg(where))) << asciiAndWide << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("short and long texts%1").arg(where))) << shortAndLong << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("texts over chunks%1").arg(where))) << manyLong << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("one text too long for a key%1").arg(where))) << oneHuge << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("only empty cells%1").arg(where))) << empty << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("dates%1").arg(where))) << dates << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("special doubles%1").arg(where))) << reals << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("large unsigned%1").arg(where))) << unsignedValues << afterTies;
        QTest::newRow(qPrintable(QStringLiteral("keys widened late%1").arg(where))) << widenedLate << afterTies;
    }
}

void tst_GridSorting::keysOfEveryKindMatchValueComparison()
{
    QFETCH(QVector<QVariant>, values);
    QFETCH(bool, afterTies);
    VectorTableModel model(2);
    QVector<VectorTableModel::Row> rows;
    // The second column repeats 0, 1, 2, 3, so each of its values is shared by a quarter of the
    // rows and leaves their order to the values under test.
    for (int i = 0; i < values.size(); ++i)
        rows.append({values.at(i), i % 4});
    model.appendRows(rows);

    // Both directions run on the same model, each with a fresh controller, so no entry or order is
    // left over from the first pass.
    for (int order : {GridSortEntry::Ascending, GridSortEntry::Descending}) {
        GridModelController controller(nullptr);
        controller.setModel(&model);
        QVector<Entry> entries;
        if (afterTies) {
            // Added before column 0, so it ranks first: the rows with 3 lead, and the tested
            // values order only the rows within each quarter.
            controller.setSortColumn(1, -1, GridSortEntry::Descending);
            entries.append({1, GridSortEntry::Descending});
        }
        controller.setSortColumn(0, -1, order);
        entries.append({0, order});
        controller.reset();
        const QVector<int> expected = freshOrder(model, entries);
        const QVector<int> actual = sortedRows(controller);
        for (int i = 0; i < expected.size(); ++i) {
            // Stops at the first difference and names the position and both rows, which says more
            // than a comparison of two lists of 3000.
            if (actual.at(i) != expected.at(i))
                QFAIL(qPrintable(QStringLiteral("order %1, position %2: row %3, expected %4")
                                     .arg(order)
                                     .arg(i)
                                     .arg(actual.at(i))
                                     .arg(expected.at(i))));
        }
        QCOMPARE(actual.size(), expected.size());
    }
}

void tst_GridSorting::randomChangesKeepFreshOrder_data()
{
    // Columns and orders alternate in one flat list, so {1, Ascending, 0, Descending} means column
    // 1 first and then column 0.
    QTest::addColumn<QVector<int>>("groups"); // column, order pairs
    QTest::addColumn<QVector<int>>("sorts");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("model order") << QVector<int>() << QVector<int>() << false;
    QTest::newRow("int greatest down") << QVector<int>() << QVector<int>({0, GridSortEntry::Descending}) << false;
    QTest::newRow("two sort entries") << QVector<int>()
                                      << QVector<int>({1, GridSortEntry::Ascending, 0, GridSortEntry::Descending})
                                      << false;
    // Groups by the letter column, sorts by the numbers with empty cells and hides the rows whose
    // column 3 is not "yes".
    QTest::newRow("grouped and filtered")
        << QVector<int>({1, GridSortEntry::Ascending}) << QVector<int>({2, GridSortEntry::Descending}) << true;
}

// Applies 4000 random changes to a model the controller is already watching. After each one it
// compares the order and summaries the controller carried along with results computed from
// scratch, so a slip in any incremental path shows at the step that caused it.
void tst_GridSorting::randomChangesKeepFreshOrder()
{
    QFETCH(QVector<int>, groups);
    QFETCH(QVector<int>, sorts);
    QFETCH(bool, filtered);

    QRandomGenerator random(1234);
    // The columns have few different values, so that ties, and edits that change nothing, are
    // common. Column 3 is "yes" in two of three draws, which is what the filter keeps, and column
    // 4 holds multiples of 0.1, most of which have no exact binary form.
    auto randomValue = [&](int column) -> QVariant {
        switch (column) {
        case 0:
            return int(random.bounded(20));
        case 1:
            return randomText(random, 1);
        case 2:
            return random.bounded(6) == 0 ? QVariant() : QVariant(random.bounded(10) / 2.0);
        case 3:
            return random.bounded(3) == 0 ? QStringLiteral("no") : QStringLiteral("yes");
        default:
            return random.bounded(5) == 0 ? QVariant() : QVariant(random.bounded(7) * 0.1);
        }
    };
    auto randomRows = [&](int count) {
        QVector<VectorTableModel::Row> rows;
        for (int i = 0; i < count; ++i)
            rows.append({randomValue(0), randomValue(1), randomValue(2), randomValue(3), randomValue(4)});
        return rows;
    };

    VectorTableModel model(5);
    model.appendRows(randomRows(60));
    GridModelController controller(nullptr);
    controller.setModel(&model);
    QVector<Entry> entries;
    // Steps through the pairs; groups come before sorts, so entries lists them in the rank the
    // controller gives them.
    for (int i = 0; i + 1 < groups.size(); i += 2) {
        controller.setGroupColumn(groups[i], -1, groups[i + 1]);
        entries.append({groups[i], groups[i + 1]});
    }
    for (int i = 0; i + 1 < sorts.size(); i += 2) {
        controller.setSortColumn(sorts[i], -1, sorts[i + 1]);
        entries.append({sorts[i], sorts[i + 1]});
    }
    const QVariant keep = QStringLiteral("yes");
    // The filter asks for the same column and value that freshOrder gets below; the two have to be
    // changed together.
    if (filtered)
        controller.filter()->addCondition(3, Qt::DisplayRole, keep);
    controller.reset();
    // Every kind in the footer and in the group footers; the int and the
    // text columns have many ties, the text ones differing in case.
    using TavlonTest::SummaryCheck;
    const QVector<SummaryCheck> checks = {{0, GridSummary::Maximum}, {1, GridSummary::Minimum}, {2, GridSummary::Sum},
        {3, GridSummary::Count}, {4, GridSummary::Average}};
    {
        // Gathers all summary settings into one update, which closes with this block before the
        // random steps begin.
        ControllerUpdateLocker update(&controller);
        for (const SummaryCheck &check : checks) {
            controller.summary()->setFooterSummary(check.column, Qt::DisplayRole, check.kind);
            controller.summary()->setGroupSummaryAll(check.column, Qt::DisplayRole, check.kind);
        }
    }
    // One list of checks for each grouping level, and none when the controller is not grouped.
    const QVector<QVector<SummaryCheck>> groupChecks(controller.groupColumnCount(), checks);

    // Counts the updates left open by earlier steps, so that each endUpdate has a beginUpdate
    // before it.
    int depth = 0;
    for (int step = 0; step < 4000; ++step) {
        const int rowCount = model.rowCount();
        // Chooses the operation by share of 100. When the extra condition of a branch fails, the
        // number falls through to a later one: 30 with only 8 rows does not remove but moves. A
        // step may also do nothing, for example 95 without an open update, and is still checked.
        const int kind = random.bounded(100);
        QByteArray what;
        if (kind < 20) {
            const int count = 1 + random.bounded(4);
            // The bound rowCount + 1 allows inserting behind the last row as well.
            model.insertRowsWith(random.bounded(rowCount + 1), randomRows(count));
            what = "insert";
        } else if (kind < 38 && rowCount > 10) {
            const int count = 1 + random.bounded(4);
            // The last start allowed is rowCount - count, so the removed run always ends within
            // the model.
            model.removeRows(random.bounded(rowCount - count + 1), count);
            what = "remove";
        } else if (kind < 43 && rowCount > 4) {
            const int count = 1 + random.bounded(3);
            const int source = random.bounded(rowCount - count + 1);
            int destination = random.bounded(rowCount + 1);
            // The destination counts in rows before the move, as in beginMoveRows, so anything
            // from source to source + count would leave the rows where they are. Such a draw is
            // sent to the end or the front instead.
            if (destination >= source && destination <= source + count)
                destination = destination > source ? rowCount : 0;
            // The changed destination can still fall in that range: with 10 rows, source 8 and
            // count 2, a draw of 9 becomes 10, which is just behind the run. Qt does not accept
            // such a move, so it is skipped.
            if (destination < source || destination > source + count)
                model.moveRowsTo(source, count, destination);
            what = "move";
        } else if (kind < 70 && rowCount > 0) {
            const int column = random.bounded(5);
            model.setData(model.index(random.bounded(rowCount), column), randomValue(column));
            what = "setData";
        } else if (kind < 73 && rowCount > 0) {
            // A run of rows changed at once, announced by one signal.
            const int length = 1 + random.bounded(qMin(rowCount, 12));
            const int first = random.bounded(rowCount - length + 1);
            for (int row = first; row < first + length; ++row) {
                for (int column = 0; column < 5; ++column) {
                    // About half of the cells in the run change. Nothing is announced for them one
                    // by one, so until the signal below the controller cannot know of them.
                    if (random.bounded(2))
                        model.setValueSilently(row, column, randomValue(column));
                }
            }
            // The one signal covers the full rectangle, including cells that kept their value.
            emit model.dataChanged(model.index(first, 0), model.index(first + length - 1, 4));
            what = "range";
        } else if (kind < 80 && rowCount > 0) {
            // Many edits in one update, on either side of the share that
            // moves in place, now and then with an insert or a removal.
            ControllerUpdateLocker burst(&controller);
            // Between 2 and 13 edits, possibly several to the same row. The locker lives until the
            // end of this branch, so the update is closed before the checks below.
            const int edits = 2 + random.bounded(12);
            for (int edit = 0; edit < edits; ++edit) {
                const int column = random.bounded(5);
                model.setData(model.index(random.bounded(model.rowCount()), column), randomValue(column));
            }
            // One burst in eight also inserts a row and one in eight removes one, so row numbers
            // noted for earlier edits in the same update have to be shifted.
            const int extra = random.bounded(8);
            if (extra == 0)
                model.insertRowsWith(random.bounded(model.rowCount() + 1), randomRows(1));
            else if (extra == 1 && model.rowCount() > 10)
                model.removeRows(random.bounded(model.rowCount()), 1);
            what = "burst";
        } else if (kind < 84) {
            // Starts as the identity and is shuffled, so each row occurs exactly once and the
            // model only changes its order.
            QVector<int> order(rowCount);
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), random);
            model.permute(order);
            what = "layout";
        } else if (kind < 86) {
            // Replaces everything with 30 to 89 new rows, which also keeps the row count from
            // drifting far over the run.
            model.resetRows(randomRows(30 + random.bounded(60)));
            what = "reset";
        } else if (kind < 87) {
            controller.reset();
            what = "controller reset";
        } else if (kind < 94 && depth < 2) {
            // Stays open beyond this step, so the following changes of any kind happen inside the
            // update, nested up to two deep.
            controller.beginUpdate();
            ++depth;
            what = "begin";
        } else if (depth > 0) {
            // Also reached when a begin was drawn at depth 2. Only the call that brings the depth
            // back to 0 makes the full comparison below apply.
            controller.endUpdate();
            --depth;
            what = "end";
        }

        // Read even while an update is open: the order may be out of date then, but each row
        // listed must exist in the model and occur once, since a reader could ask at any time.
        const QVector<int> rows = sortedRows(controller);
        QSet<int> seen;
        for (int row : rows) {
            if (row < 0 || row >= model.rowCount() || seen.contains(row))
                QFAIL(qPrintable(QStringLiteral("step %1 (%2): row %3 of %4 is gone or twice")
                                     .arg(step)
                                     .arg(QString::fromLatin1(what))
                                     .arg(row)
                                     .arg(model.rowCount())));
            seen.insert(row);
        }
        // Order and summaries are compared only without an open update, since inside one the
        // controller may put off its work.
        if (depth == 0) {
            // Column -1 turns the filter of freshOrder off, so keep is then ignored.
            const QVector<int> expected = freshOrder(model, entries, keep, filtered ? 3 : -1);
            if (rows != expected)
                QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3, expected %4")
                                     .arg(step)
                                     .arg(QString::fromLatin1(what))
                                     .arg(QString::fromLatin1(QTest::toString(rows)))
                                     .arg(QString::fromLatin1(QTest::toString(expected)))));
            // An empty text means that footer and group summaries agree with the model; otherwise
            // it describes the difference and goes into the message.
            const QString summaries = TavlonTest::summaryMismatch(controller, model, checks, groupChecks);
            if (!summaries.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral("step %1 (%2): %3").arg(step).arg(QString::fromLatin1(what)).arg(summaries)));
        }
    }
}

TVL_TEST_MAIN(tst_GridSorting)
#include "tst_gridsorting.moc"
