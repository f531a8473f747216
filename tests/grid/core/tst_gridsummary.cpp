/*
 * Checks the summary values that a grid controller shows in its footer and in its group rows. Each
 * test defines summaries by column, role and kind, then reads back the text, count and kind, or
 * counts the signals sent on the way. The early tests fix the results and the definition lists,
 * the middle ones when a calculation runs and what it reads, and the last ones compare results
 * after single edits with a fresh calculation. A null text stands for "no summary here", while an
 * empty text is a summary without a value, so the tests keep the two apart.
 */
#include "controllertesttools.h"
#include "gridsortentry.h"
#include "countingtablemodel.h"
#include "testsupport.h"

#include "gridsummary.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>

#include <limits>

using namespace Tavlon;
using TavlonTest::CountingTableModel;
using TavlonTest::findGroup;
using TavlonTest::SummaryCheck;
using TavlonTest::VectorTableModel;

namespace {

// Cells listed as holes have no index, so they cannot be read at all.
class HoleModel : public VectorTableModel
{
public:
    using VectorTableModel::VectorTableModel;

    // The check uses row and column alone. An invalid index gives a reader nothing to ask data
    // for, which differs from a valid index whose data is empty: the first is left out of the
    // count, the second is counted.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (holes.contains(qMakePair(row, column)))
            return QModelIndex();
        return VectorTableModel::index(row, column, parent);
    }

    // Pairs of row and column. Inserting here sends no model signal, so the set has to be complete
    // before a controller reads the model.
    QSet<QPair<int, int>> holes;
};

// The values start at 0 and serve directly as model column numbers. ColumnCount is therefore both
// the width of the fixture, 8, and the first column that does not exist, which one footer case
// uses on purpose.
enum Column { Group, Number, Text, Sparse, Nothing, Large, Small, Inner, ColumnCount };

// Four rows; "hole" marks a cell that cannot be read.
HoleModel *makeFixture(QObject *parent)
{
    // The parent owns the model. Tests pass the test object, so a model outlives the local
    // controller that uses it.
    auto *model = new HoleModel(ColumnCount, parent);
    const QVariant hole = QStringLiteral("hole");
    // Sparse mixes two kinds of empty cell, an invalid variant and a null string, with the numbers
    // 1 and 5; all four are readable. Nothing has holes only, and Small has its two holes in the
    // rows of group B.
    const QVector<VectorTableModel::Row> rows = {
        {"A", 1.5, "pear", 1, hole, 1234567, 1, "X"},
        {"A", 2, "Apple", QVariant(), hole, 1, 2, "X"},
        {"B", hole, "quince", 5, hole, 0, hole, "X"},
        {"B", 5, hole, QString(), hole, 0, hole, "Y"},
    };
    model->appendRows(rows);
    // The marker text is stored in the model as well, but once its position is in the set no index
    // leads to it.
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            const QVariant &cell = rows.at(row).at(column);
            // Compared by type too: QVariant equality would take 0 for "hole".
            if (cell.userType() == QMetaType::QString && cell.toString() == hole.toString())
                model->holes.insert(qMakePair(row, column));
        }
    }
    return model;
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot once per row of the _data slot with
// the same name. Each test builds its own controller or summary, so no definitions carry over from
// one to the next.
class tst_GridSummary : public QObject
{
    Q_OBJECT

private slots:
    void footerKinds_data();
    void footerKinds();
    void footerWithoutCalculationIsEmpty();
    void groupDefinitionsPerGroupingColumn();
    void groupValuesFollowRegrouping();
    void definitionLists();
    void definitionInsideUpdateCalculatesAtEnd();
    void noDefinitionsNoSignal();
    void expandingDoesNotRecalculate();
    void emptyUpdateKeepsResults();
    void changesInsideUpdateRecalculateAtEnd();
    void editsMatchFreshCalculation_data();
    void editsMatchFreshCalculation();
    void manyEditsDoNotDrift();
};

void tst_GridSummary::footerKinds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    // Number holds 1.5, 2, a hole and 5, so the sum is 8.5 over a count of 3, and the average
    // below is 8.5 / 3 = 2.83333.
    QTest::newRow("sum skips the unreadable cell") << int(Number) << int(GridSummary::Sum) << "SUM=8.5" << 3;
    QTest::newRow("minimum") << int(Number) << int(GridSummary::Minimum) << "MIN=1.5" << 3;
    QTest::newRow("maximum") << int(Number) << int(GridSummary::Maximum) << "MAX=5" << 3;
    QTest::newRow("count") << int(Number) << int(GridSummary::Count) << "3" << 3;
    QTest::newRow("average") << int(Number) << int(GridSummary::Average) << "AVG=2.83333" << 3;
    QTest::newRow("average of 1 and 2") << int(Small) << int(GridSummary::Average) << "AVG=1.5" << 2;
    // The column adds up to 1234567 + 1 + 0 + 0 = 1234568, which six significant digits turn into
    // 1.23457e+06.
    QTest::newRow("sum in six digits") << int(Large) << int(GridSummary::Sum) << "SUM=1.23457e+06" << 4;
    QTest::newRow("minimum of texts") << int(Text) << int(GridSummary::Minimum) << "MIN=Apple" << 3;
    QTest::newRow("maximum of texts") << int(Text) << int(GridSummary::Maximum) << "MAX=quince" << 3;
    // The two empty cells are in the count of 4 but do not compete for the minimum. Were they
    // taken as 0, the result would be 0 and not 1.
    QTest::newRow("minimum skips empty cells") << int(Sparse) << int(GridSummary::Minimum) << "MIN=1" << 4;
    QTest::newRow("maximum skips empty cells") << int(Sparse) << int(GridSummary::Maximum) << "MAX=5" << 4;
    QTest::newRow("empty cells sum as 0") << int(Sparse) << int(GridSummary::Sum) << "SUM=6" << 4;
    QTest::newRow("sum over nothing") << int(Nothing) << int(GridSummary::Sum) << "SUM=0" << 0;
    QTest::newRow("count over nothing") << int(Nothing) << int(GridSummary::Count) << "0" << 0;
    // With a count of 0 there is nothing to divide by, so the text is empty but not null. The two
    // rows after this one expect a null QString, because no summary applies there.
    QTest::newRow("average over nothing") << int(Nothing) << int(GridSummary::Average) << "" << 0;
    QTest::newRow("no summary") << int(Number) << int(GridSummary::NoSummary) << QString() << 0;
    QTest::newRow("column beyond the model") << int(ColumnCount) << int(GridSummary::Sum) << QString() << 0;
}

void tst_GridSummary::footerKinds()
{
    QFETCH(int, column);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, count);
    HoleModel *model = makeFixture(this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    // No update is open, so the definition is calculated at once and the text can be read on the
    // next line.
    controller.summary()->setFooterSummary(column, Qt::DisplayRole, kind);
    QCOMPARE(controller.summary()->footerText(column), text);
    // QString compares null and empty as equal, so the comparison above cannot tell "" from
    // QString(); this one does.
    QCOMPARE(controller.summary()->footerText(column).isNull(), text.isNull());
    const GridSummaryValue *value = controller.summary()->footerValue(column);
    QCOMPARE(value->count(), count);
    // For a column beyond the model the value reports NoSummary although Sum was asked for. The
    // role stays DisplayRole in every case.
    QCOMPARE(value->kind(), column < ColumnCount ? kind : int(GridSummary::NoSummary));
    QCOMPARE(value->role(), int(Qt::DisplayRole));
}

void tst_GridSummary::footerWithoutCalculationIsEmpty()
{
    // A summary without a controller has calculated nothing. Lookups must still return a value
    // object of kind NoSummary, not a null pointer, since callers use the result without a check;
    // a null group is accepted too.
    GridSummary summary(nullptr);
    QCOMPARE(summary.footerValue(0)->kind(), int(GridSummary::NoSummary));
    QVERIFY(summary.footerText(0).isNull());
    QVERIFY(summary.groupText(nullptr, 0).isNull());
    QCOMPARE(summary.groupValue(nullptr, 0)->kind(), int(GridSummary::NoSummary));
}

void tst_GridSummary::groupDefinitionsPerGroupingColumn()
{
    HoleModel *model = makeFixture(this);
    GridModelController controller(nullptr);
    controller.setModel(model);
    // The order of the calls sets the levels: Group becomes level 0 and Inner level 1.
    controller.setGroupColumn(Group, -1, GridSortEntry::Ascending);
    controller.setGroupColumn(Inner, -1, GridSortEntry::Ascending);
    controller.reset();
    GridSummary *summary = controller.summary();
    // These definitions hold under every grouping column unless one for a particular grouping
    // column, as set below for Inner, takes precedence.
    summary->setGroupSummaryAll(Number, Qt::DisplayRole, GridSummary::Sum);
    summary->setGroupSummaryAll(Nothing, Qt::DisplayRole, GridSummary::Minimum);
    // Under the inner grouping column the number column shows nothing, and
    // small numbers are averaged.
    summary->setGroupSummary(Inner, Number, Qt::DisplayRole, GridSummary::NoSummary);
    // Small has no definition for all grouping columns, so it is averaged at the inner level only,
    // and the outer groups show a null text for it.
    summary->setGroupSummary(Inner, Small, Qt::DisplayRole, GridSummary::Average);

    ModelGroup *a = findGroup(controller, "A");
    ModelGroup *b = findGroup(controller, "B");
    // Group A adds 1.5 + 2. Group B has a hole and 5, so its sum is 5 with a count of 1.
    QCOMPARE(summary->groupText(a, Number), QStringLiteral("SUM=3.5"));
    QCOMPARE(summary->groupText(b, Number), QStringLiteral("SUM=5"));
    QCOMPARE(summary->groupValue(b, Number)->count(), 1);
    QVERIFY(summary->groupText(a, Small).isNull());
    // Nothing readable in the group: the minimum shows no value.
    QCOMPARE(summary->groupText(a, Nothing), QStringLiteral("MIN="));
    QCOMPARE(summary->groupValue(a, Nothing)->count(), 0);

    // Children of A and B: A/X, B/X, B/Y.
    QVector<ModelGroup *> inner;
    // The controller lists groups of both levels in one sequence, so the level picks out the inner
    // ones. They come in the order A/X, B/X, B/Y, which the indexes further down rely on.
    for (int i = 0; i < controller.groupCount(); ++i) {
        if (controller.group(i)->level() == 1)
            inner.append(controller.group(i));
    }
    QCOMPARE(inner.size(), 3);
    for (ModelGroup *group : inner) {
        // The NoSummary definition for Inner hides the sum that is defined for all grouping
        // columns, whereas the minimum of Nothing still comes through from there.
        QVERIFY(summary->groupText(group, Number).isNull());
        QCOMPARE(summary->groupValue(group, Number)->kind(), int(GridSummary::NoSummary));
        QCOMPARE(summary->groupText(group, Nothing), QStringLiteral("MIN="));
    }
    // A/X averages 1 and 2. B/X and B/Y have only a hole in Small, so their average exists but has
    // no value: empty, not null. Text has no definition at all and gives null.
    QCOMPARE(summary->groupText(inner.at(0), Small), QStringLiteral("AVG=1.5"));
    QCOMPARE(summary->groupText(inner.at(1), Small), QStringLiteral(""));
    QCOMPARE(summary->groupText(inner.at(2), Small), QStringLiteral(""));
    QVERIFY(summary->groupText(inner.at(0), Text).isNull());
}

void tst_GridSummary::groupValuesFollowRegrouping()
{
    auto *model = new VectorTableModel(2, this);
    model->appendRows({{"A", 1}, {"B", 2}, {"A", 3}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.summary()->setGroupSummaryAll(1, Qt::DisplayRole, GridSummary::Sum);
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    QCOMPARE(controller.summary()->groupText(findGroup(controller, "A"), 1), QStringLiteral("SUM=4"));

    // Changing the grouping value moves the row with its 3 from A to B: A falls from 4 to 1 and B
    // rises from 2 to 5. The groups are looked up again after the edit, as regrouping may replace
    // the group objects.
    model->setData(model->index(2, 0), "B");
    QCOMPARE(controller.summary()->groupText(findGroup(controller, "A"), 1), QStringLiteral("SUM=1"));
    QCOMPARE(controller.summary()->groupText(findGroup(controller, "B"), 1), QStringLiteral("SUM=5"));
    model->setData(model->index(0, 1), 10);
    // The footer spans both groups: 10 + 2 + 3 = 15.
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=15"));
}

void tst_GridSummary::definitionLists()
{
    // No model is set; definitions are kept and listed without one.
    GridModelController controller(nullptr);
    GridSummary *summary = controller.summary();
    summary->setFooterSummary(3, Qt::DisplayRole, GridSummary::Sum);
    summary->setFooterSummary(1, Qt::EditRole, GridSummary::Count);
    // A second definition for column 3 replaces the first, so two remain, and they are listed by
    // column, not in the order they were set: column 1 first, then 3.
    summary->setFooterSummary(3, Qt::DisplayRole, GridSummary::Maximum);
    // A group definition of kind NoSummary is stored like any other, because it has to be able to
    // override one made for all grouping columns.
    summary->setGroupSummary(2, 5, Qt::DisplayRole, GridSummary::NoSummary);
    summary->setGroupSummaryAll(5, Qt::EditRole, GridSummary::Average);
    QCOMPARE(summary->footerDefinitionCount(), 2);
    QCOMPARE(summary->footerDefinition(0).column(), 1);
    QCOMPARE(summary->footerDefinition(0).role(), int(Qt::EditRole));
    QCOMPARE(summary->footerDefinition(1).kind(), int(GridSummary::Maximum));
    // An index past the end yields a definition with column -1 and no failure. The last check
    // expects the same for a grouping column without definitions.
    QCOMPARE(summary->footerDefinition(2).column(), -1);
    QCOMPARE(summary->groupDefinitionCount(2), 1);
    QCOMPARE(summary->groupDefinitionCount(7), 0);
    QCOMPARE(summary->groupDefinition(2, 0).kind(), int(GridSummary::NoSummary));
    QCOMPARE(summary->groupDefinition(2, 0).groupingColumn(), 2);
    // Grouping column -1 stands for the definitions that apply to all grouping columns.
    QCOMPARE(summary->groupDefinition(-1, 0).kind(), int(GridSummary::Average));
    QCOMPARE(summary->groupDefinition(-1, 0).groupingColumn(), -1);
    QCOMPARE(summary->groupDefinition(7, 0).column(), -1);
}

void tst_GridSummary::definitionInsideUpdateCalculatesAtEnd()
{
    auto *model = new VectorTableModel(2, this);
    model->appendRows({{"A", 1}, {"B", 2}});
    GridModelController controller(nullptr);
    controller.setModel(model);
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    controller.summary()->beginUpdate();
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    controller.summary()->setFooterSummary(0, Qt::DisplayRole, GridSummary::Count);
    QCOMPARE(calculated.count(), 0);
    // Inside the update the footer still shows the state before it, here no calculation at all,
    // hence null.
    QVERIFY(controller.summary()->footerText(1).isNull());
    controller.summary()->endUpdate();
    // Two definitions, one signal: the calculation waits for endUpdate and covers both.
    QCOMPARE(calculated.count(), 1);
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=3"));
    QCOMPARE(controller.summary()->footerText(0), QStringLiteral("2"));

    // The same inside the controller's update.
    controller.beginUpdate();
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Maximum);
    QCOMPARE(calculated.count(), 1);
    controller.endUpdate();
    QCOMPARE(calculated.count(), 2);
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("MAX=2"));
}

void tst_GridSummary::noDefinitionsNoSignal()
{
    auto *model = new VectorTableModel(1, this);
    model->appendRows({{"A"}});
    GridModelController controller(nullptr);
    // The spy is connected before the model is set, so a signal from setModel, grouping or reset
    // would be counted as well.
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    controller.setModel(model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    // Definitions of kind 0 under every grouping column leave nothing to show.
    controller.summary()->setGroupSummaryAll(0, Qt::DisplayRole, GridSummary::NoSummary);
    // Even an explicit request stays silent while there is nothing to show.
    controller.summary()->calculate();
    controller.beginUpdate();
    controller.endUpdate();
    QCOMPARE(calculated.count(), 0);
    // A footer definition counts even with kind 0.
    controller.summary()->setFooterSummary(0, Qt::DisplayRole, GridSummary::NoSummary);
    QCOMPARE(calculated.count(), 1);
}

void tst_GridSummary::expandingDoesNotRecalculate()
{
    // The model is declared before the controller and so is destroyed after it. Column 0 is row %
    // 2, which puts the six rows into two groups.
    CountingTableModel model(6, 2, [](int row, int column, int) { return column == 0 ? QVariant(row % 2) : row; });
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    // Grouping and the footer have already read cells; clearing the counters here leaves only the
    // reads caused by expanding and collapsing.
    model.resetCounts();
    controller.expandAll();
    controller.collapseGroup(controller.group(0));
    QCOMPARE(calculated.count(), 0);
    QCOMPARE(model.totalDataCalls(), 0);
}

void tst_GridSummary::emptyUpdateKeepsResults()
{
    CountingTableModel model(1000, 2, [](int row, int, int) { return row; });
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    // 0 + 1 + ... + 999 = 499500, which has exactly six digits and so prints in full.
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=499500"));
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    QSignalSpy changed(&controller, &GridModelController::changed);
    model.resetCounts();

    controller.beginUpdate();
    // Nested updates: only the outermost endUpdate announces the calculation, so one signal is
    // expected for two pairs.
    controller.beginUpdate();
    controller.endUpdate();
    controller.endUpdate();
    // The signal is still sent, but the earlier results are reused: not one of the 2000 cells is
    // read again, and the controller reports no change.
    QCOMPARE(model.totalDataCalls(), 0);
    QCOMPARE(calculated.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=499500"));
}

void tst_GridSummary::changesInsideUpdateRecalculateAtEnd()
{
    CountingTableModel model(3, 2, [](int row, int, int) { return row; });
    GridModelController controller(nullptr);
    controller.setModel(&model);
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    controller.beginUpdate();
    model.setData(model.index(0, 1), 10);
    model.setData(model.index(1, 1), 20);
    QCOMPARE(calculated.count(), 0);
    controller.endUpdate();
    QCOMPARE(calculated.count(), 1);
    // Rows hold 10, 20 and the untouched 2.
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=32"));
}

// Edits of single rows outside an update, each a (row, column, value)
// triple, on rows grouped by column 0 and sorted by column 1.
void tst_GridSummary::editsMatchFreshCalculation_data()
{
    QTest::addColumn<QVariantList>("edits");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Row 5 has the smallest sort key of group x, 1. Raising it to 9 makes the group minimum 3,
    // found in another row, and lifts the footer maximum from 8 to 9; setting it to 0 undoes both
    // roles.
    QTest::newRow("the minimum's row raised") << QVariantList({5, 1, 9, 5, 1, 0});
    // Row 3 holds the largest key, 8. At -4 it leaves 5 as the footer maximum, and it becomes the
    // minimum of group x; then row 0 takes the maximum with 40.
    QTest::newRow("the maximum's row lowered") << QVariantList({3, 1, -4, 0, 1, 40});
    // Rows 3 and 5 hold "Pear" and "pear". Their keys go from 8 and 1 to 8 and 9, then to 10 and
    // 9, so the two rows swap places twice.
    QTest::newRow("a row moves past an equal text in other case") << QVariantList({5, 1, 9, 3, 1, 10});
    QTest::newRow("a row moves within its group") << QVariantList({0, 1, 30, 5, 1, 0, 0, 1, 1});
    // Rows 2 and 4 are all of group y. The first edit moves one to x, the last moves the other,
    // after which y has no rows left.
    QTest::newRow("a row changes its group") << QVariantList({2, 0, "x", 2, 1, 0, 4, 0, "x"});
    QTest::newRow("a value that is no number comes and goes")
        << QVariantList({2, 2, nan, 2, 4, nan, 2, 2, 1.5, 2, 4, 2});
    QTest::newRow("an empty cell comes and goes")
        << QVariantList({5, 3, QVariant(), 5, 2, QVariant(), 5, 3, "Z", 5, 2, 7});
    QTest::newRow("a text among numbers") << QVariantList({1, 2, "abc", 3, 4, "9", 1, 1, "abc", 1, 1, 2, 1, 2, 3});
    // Row 0 is the only one in its group with a text equal to "b". The text goes to "a" and on to
    // "zz", which becomes the largest of group x, so earlier values must not linger in the
    // results.
    QTest::newRow("the only row of a value") << QVariantList({0, 3, "a", 0, 3, "zz", 0, 2, 100});
}

void tst_GridSummary::editsMatchFreshCalculation()
{
    QFETCH(QVariantList, edits);
    // Columns: group, sort key, number, text (ties in other case), number.
    VectorTableModel model(5);
    model.appendRows({{"x", 5, 1.5, "b", 1}, {"x", 3, 2.0, "Apple", 2}, {"y", 4, 0.5, "apple", 3},
        {"x", 8, 6.0, "Pear", 4}, {"y", 2, 3.0, "B", 5}, {"x", 1, 2.5, "pear", 6}});
    GridModelController controller(nullptr);
    controller.setModel(&model);
    // Footer and groups use different kinds for the same column, so one edit exercises two kinds
    // of calculation at once.
    const QVector<SummaryCheck> footer = {{0, GridSummary::Count}, {1, GridSummary::Maximum}, {2, GridSummary::Sum},
        {3, GridSummary::Minimum}, {4, GridSummary::Average}};
    const QVector<SummaryCheck> groups
        = {{1, GridSummary::Minimum}, {2, GridSummary::Average}, {3, GridSummary::Maximum}, {4, GridSummary::Sum}};
    {
        // The locker keeps the update open to the end of this block, so grouping, sorting and all
        // definitions take effect together.
        ControllerUpdateLocker update(&controller);
        controller.setGroupColumn(0, -1, GridSortEntry::Ascending);
        controller.setSortColumn(1, -1, GridSortEntry::Ascending);
        for (const SummaryCheck &check : footer)
            controller.summary()->setFooterSummary(check.column, Qt::DisplayRole, check.kind);
        for (const SummaryCheck &check : groups)
            controller.summary()->setGroupSummaryAll(check.column, Qt::DisplayRole, check.kind);
    }
    controller.reset();
    // Connected after the setup, so both counters start at 0 and match the number of edits.
    QSignalSpy calculated(controller.summary(), &GridSummary::calculated);
    QSignalSpy changed(&controller, &GridModelController::changed);
    // Steps through the triples; the row is the model's row, not the position after sorting and
    // grouping. The bound i + 2 keeps all three reads within the list.
    for (int i = 0; i + 2 < edits.size(); i += 3) {
        const int row = edits.at(i).toInt();
        const int column = edits.at(i + 1).toInt();
        QVERIFY(model.setData(model.index(row, column), edits.at(i + 2)));
        // Checked after each edit and not just at the end, since a later edit could restore the
        // value and hide a wrong result. An empty string means that everything matched.
        const QString problem = TavlonTest::summaryMismatch(controller, model, footer, {groups});
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("edit %1: %2").arg(i / 3).arg(problem)));
        // One calculation and one change announced per edit, as a rebuild would.
        QCOMPARE(calculated.count(), i / 3 + 1);
        QCOMPARE(changed.count(), i / 3 + 1);
    }
}

// Values far apart in size added and taken away many times: the sum stays
// that of a fresh calculation.
void tst_GridSummary::manyEditsDoNotDrift()
{
    // A fixed seed lets the same build repeat a failing step.
    QRandomGenerator random(99);
    auto randomValue = [&]() {
        // About one value in four lies near 1e12, the others below 1. With some fifty large values
        // the sum is near 5e13, where neighbouring doubles are about 0.008 apart, so a plain
        // running total would lose a small value such as 0.001.
        return random.bounded(4) == 0 ? QVariant(1e12 + random.bounded(1000) * 0.1)
                                      : QVariant(random.bounded(1000) * 0.001);
    };
    VectorTableModel model(2);
    QVector<VectorTableModel::Row> rows;
    for (int row = 0; row < 200; ++row)
        rows.append({row, randomValue()});
    model.appendRows(rows);
    GridModelController controller(nullptr);
    controller.setModel(&model);
    // Sorting by the edited column means that an edit can also move the row, not only change the
    // sum.
    controller.setSortColumn(1, -1, GridSortEntry::Descending);
    controller.reset();
    const QVector<SummaryCheck> footer = {{1, GridSummary::Sum}};
    controller.summary()->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum);
    for (int step = 0; step < 20000; ++step) {
        model.setData(model.index(random.bounded(model.rowCount()), 1), randomValue());
        // A fresh calculation on each of the 20000 steps would be slow, so it runs every 500 steps
        // and after the last one, 41 times in all.
        if (step % 500 == 0 || step == 19999) {
            const QString problem = TavlonTest::summaryMismatch(controller, model, footer, {});
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(problem)));
        }
    }
    // At the end only what the last values hold: all small values.
    for (int row = 0; row < model.rowCount(); ++row)
        model.setData(model.index(row, 1), 0.001 * row);
    // 0.001 * (0 + 1 + ... + 199) = 0.001 * 19900 = 19.9. Every large value has been overwritten
    // by now, so any rounding error left from them would show against this small sum.
    QCOMPARE(controller.summary()->footerText(1), QStringLiteral("SUM=19.9"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, after the class.
TVL_TEST_MAIN(tst_GridSummary)
#include "tst_gridsummary.moc"
