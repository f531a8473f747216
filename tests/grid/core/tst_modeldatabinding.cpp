/*
 * Checks, case by case, how a column binding reads and writes cell values, either straight from
 * the controller's main model or through a second lookup model. A lookup takes the key from the
 * main row, finds the first relation row whose key column matches, and reads the mapped column of
 * that row. The tests build the pieces in that order: controller and main model, then binding,
 * then relation mode, model, key and column mappings. makeRelation supplies the lookup tables, and
 * RelationNotifier lets a test supply the relation model on demand. Data-driven tests start with
 * the value "untouched", so a failed read that still wrote its output would show.
 */
#include "testsupport.h"
#include "gridsummary.h"
#include "vectortablemodel.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "modeldatabinding.h"
#include "notifyhelper.h"
#include "relationeventargs.h"

#include <QStandardItemModel>

#include <functional>

using namespace Tavlon;
using TavlonTest::VectorTableModel;

namespace {

// Answers relationConnecting with a handler of the test's own.
class RelationNotifier : public NotifyHelper
{
public:
    // May stay empty; relationConnecting then only counts, which is how a test plays a notifier
    // that offers no model.
    std::function<void(RelationEventArgs *)> onRelation;
    int relationCalls = 0;

    void relationConnecting(RelationEventArgs *args) override
    {
        // Counted before the handler runs, so calls without a handler count too.
        ++relationCalls;
        if (onRelation)
            onRelation(args);
    }
    // Grouping plays no part in these tests; the bool arguments keep whatever the caller put in
    // them.
    void groupExpanding(ModelGroup *, bool &) override { }
    void groupExpanded(ModelGroup *) override { }
    void groupCollapsing(ModelGroup *, bool &) override { }
    void groupCollapsed(ModelGroup *) override { }
};

// A lookup table: key, name, code; with headers "Key", "Name", "Code".
QStandardItemModel *makeRelation(const QList<QStringList> &rows, QObject *parent)
{
    // The three columns exist even when rows is empty, so header names can be looked up in a table
    // without data.
    auto *model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels({"Key", "Name", "Code"});
    for (const QStringList &row : rows) {
        // Every cell is stored as text, so a key such as "7" is a string here while the main
        // models hold the int 7. QStandardItem keeps one value for the display and edit roles, so
        // either role finds it.
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items.append(new QStandardItem(text));
        // The model takes ownership of the items.
        model->appendRow(items);
    }
    return model;
}

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data is not run as a test
// itself but fills the rows for the slot of the same name without the suffix, so the two names
// must change together.
class tst_ModelDataBinding : public QObject
{
    Q_OBJECT

private slots:
    void constructorDefaults();
    void settersStoreValues();
    void unmappedRoleAnswersDefaults();
    void columnNamesFromHeaders();
    void findsRelationColumnsByName();
    void findRelationIndex_data();
    void findRelationIndex();
    void relationConnectingFiresUntilModelSet();
    void relationModelDeletedFirstIsForgotten();
    void newRowValueGoesThroughController();
    void relationLookup_data();
    void relationLookup();
    void relationWrites_data();
    void relationWrites();
    void nullRowReadsNothing();
};

void tst_ModelDataBinding::constructorDefaults()
{
    GridModelController controller(nullptr);
    ModelDataBinding binding(&controller, -1);
    QCOMPARE(binding.controller(), &controller);
    QCOMPARE(binding.column(), -1);
    QCOMPARE(binding.displayRole(), int(Qt::DisplayRole));
    QCOMPARE(binding.editRole(), int(Qt::EditRole));
    QCOMPARE(binding.summaryRole(), int(Qt::DisplayRole));
    QCOMPARE(binding.summaryTypes(), int(GridSummary::NoSummary));
    QCOMPARE(binding.relationMode(), int(ModelDataBinding::NoRelation));
    QCOMPARE(binding.relationRoot(), QModelIndex());
    QCOMPARE(binding.relationKeyColumn(), -1);
    // The key role is used on the main model and the match role on the relation's key column. By
    // default an edit value from the main row is therefore compared with a display value of the
    // relation.
    QCOMPARE(binding.keyRole(), int(Qt::EditRole));
    QCOMPARE(binding.matchRole(), int(Qt::DisplayRole));
    QVERIFY(!binding.hasRelationColumn(Qt::DisplayRole));
    // Handing over the controller does not make it the QObject parent, so the binding's lifetime
    // stays with its creator.
    QCOMPARE(binding.parent(), nullptr);
}

void tst_ModelDataBinding::settersStoreValues()
{
    GridModelController controller(nullptr);
    ModelDataBinding binding(&controller, -1);
    binding.setColumn(4);
    binding.setDisplayRole(Qt::ToolTipRole);
    binding.setEditRole(Qt::UserRole + 1);
    binding.setSummaryRole(Qt::EditRole);
    binding.setSummaryTypes(GridSummary::Sum | GridSummary::Average);
    binding.setRelationMode(ModelDataBinding::DetailRelation);
    // The arguments are column, match role, key role. Both roles differ from their defaults, so a
    // setter that mixed them up would fail the checks below.
    binding.setRelationKey(2, Qt::EditRole, Qt::DisplayRole);
    QCOMPARE(binding.column(), 4);
    QCOMPARE(binding.displayRole(), int(Qt::ToolTipRole));
    QCOMPARE(binding.editRole(), int(Qt::UserRole + 1));
    QCOMPARE(binding.summaryRole(), int(Qt::EditRole));
    QCOMPARE(binding.summaryTypes(), int(GridSummary::Sum | GridSummary::Average));
    QCOMPARE(binding.relationMode(), int(ModelDataBinding::DetailRelation));
    QCOMPARE(binding.relationKeyColumn(), 2);
    QCOMPARE(binding.matchRole(), int(Qt::EditRole));
    QCOMPARE(binding.keyRole(), int(Qt::DisplayRole));

    // Mapping the same role twice replaces the first entry: column 1 with the edit role gives way
    // to column 2 with the tool tip role.
    binding.setRelationColumn(Qt::DisplayRole, 1, Qt::EditRole);
    binding.setRelationColumn(Qt::DisplayRole, 2, Qt::ToolTipRole);
    QVERIFY(binding.hasRelationColumn(Qt::DisplayRole));
    QCOMPARE(binding.relationColumn(Qt::DisplayRole), 2);
    QCOMPARE(binding.relationRole(Qt::DisplayRole), int(Qt::ToolTipRole));
}

void tst_ModelDataBinding::unmappedRoleAnswersDefaults()
{
    // Without a controller the column name and the new row value must still answer, with an empty
    // string and an invalid variant.
    ModelDataBinding binding(nullptr, 0);
    binding.setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    // A mapping holds for its own role alone: display is mapped here, yet edit still answers
    // column -1 and the fallback role Qt::UserRole.
    QCOMPARE(binding.relationColumn(Qt::EditRole), -1);
    QCOMPARE(binding.relationRole(Qt::EditRole), int(Qt::UserRole));
    QCOMPARE(binding.relationColumnName(Qt::EditRole), QString());
    QCOMPARE(binding.columnName(), QString());
    QCOMPARE(binding.newRowValue(), QVariant());
}

void tst_ModelDataBinding::columnNamesFromHeaders()
{
    QStandardItemModel *main = makeRelation({{"1", "a", "x"}}, this);
    main->setHorizontalHeaderLabels({"Id", "Title", "Size"});
    QStandardItemModel *relation = makeRelation({{"1", "one", "I"}}, this);
    GridModelController controller(nullptr);
    ModelDataBinding binding(&controller, 1);
    // Column 1 is set, but the controller has no model yet to take a header from.
    QCOMPARE(binding.columnName(), QString());
    controller.setModel(main);
    QCOMPARE(binding.columnName(), QStringLiteral("Title"));
    // With a model present, column -1 must still give an empty name.
    binding.setColumn(-1);
    QCOMPARE(binding.columnName(), QString());

    // Key and mapping may be set before the relation model. They are kept as numbers and the names
    // are read when asked for, so columns 0 and 2 become "Key" and "Code" as soon as the model
    // arrives.
    binding.setRelationKey(0);
    binding.setRelationColumn(Qt::DisplayRole, 2, Qt::DisplayRole);
    QCOMPARE(binding.relationKeyColumnName(), QString());
    QCOMPARE(binding.relationColumnName(Qt::DisplayRole), QString());
    binding.setRelationModel(relation);
    QCOMPARE(binding.relationKeyColumnName(), QStringLiteral("Key"));
    QCOMPARE(binding.relationColumnName(Qt::DisplayRole), QStringLiteral("Code"));
}

void tst_ModelDataBinding::findsRelationColumnsByName()
{
    // Headers alone are enough for a search by name, so the table has no rows.
    QStandardItemModel *relation = makeRelation({}, this);
    ModelDataBinding binding(nullptr, 0);
    QCOMPARE(binding.findRelationColumn(QStringLiteral("Name")), -1);
    binding.setRelationModel(relation);
    QCOMPARE(binding.findRelationColumn(QStringLiteral("Name")), 1);
    // The search is case sensitive.
    QCOMPARE(binding.findRelationColumn(QStringLiteral("name")), -1);
    QCOMPARE(binding.findRelationColumn(QStringLiteral("Missing")), -1);

    binding.setRelationKeyByName(QStringLiteral("Code"), Qt::EditRole, Qt::DisplayRole);
    QCOMPARE(binding.relationKeyColumn(), 2);
    QCOMPARE(binding.matchRole(), int(Qt::EditRole));
    QCOMPARE(binding.keyRole(), int(Qt::DisplayRole));
    binding.setRelationColumnByName(Qt::DisplayRole, QStringLiteral("Name"), Qt::EditRole);
    QCOMPARE(binding.relationColumn(Qt::DisplayRole), 1);
    QCOMPARE(binding.relationRole(Qt::DisplayRole), int(Qt::EditRole));
    // An unknown name still records the role, with column -1. hasRelationColumn therefore tells
    // that a mapping was made, not that it points at an existing column.
    binding.setRelationColumnByName(Qt::EditRole, QStringLiteral("Missing"), Qt::EditRole);
    QVERIFY(binding.hasRelationColumn(Qt::EditRole));
    QCOMPARE(binding.relationColumn(Qt::EditRole), -1);
}

void tst_ModelDataBinding::findRelationIndex_data()
{
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("row"); // -1: no match
    QTest::newRow("text key") << 0 << QVariant("7") << 1;
    // Exact matching uses QVariant equality, which converts an int to text.
    QTest::newRow("int key") << 0 << QVariant(7) << 1;
    // Key "5" stands in rows 0 and 2 of the table; the search must stop at row 0.
    QTest::newRow("first match wins") << 0 << QVariant("5") << 0;
    QTest::newRow("no match") << 0 << QVariant("9") << -1;
    // "C" occurs only in column 2, at row 3, so a search that ignored the key column would miss
    // it.
    QTest::newRow("other key column") << 2 << QVariant("C") << 3;
    // Key "7" does exist in column 0, so only the unset key column can cause the miss.
    QTest::newRow("key column unset") << -1 << QVariant("7") << -1;
}

void tst_ModelDataBinding::findRelationIndex()
{
    QFETCH(int, keyColumn);
    QFETCH(QVariant, key);
    QFETCH(int, row);
    QStandardItemModel *relation
        = makeRelation({{"5", "five", "A"}, {"7", "seven", "B"}, {"5", "again", "B"}, {"8", "eight", "C"}}, this);
    // Finding a key needs just the relation model, so no controller is given.
    ModelDataBinding binding(nullptr, 0);
    binding.setRelationModel(relation);
    binding.setRelationKey(keyColumn);
    const QModelIndex found = binding.findRelationIndex(key);
    QCOMPARE(found.isValid(), row >= 0);
    if (row >= 0) {
        QCOMPARE(found.row(), row);
        // The index points at the key cell itself, not at a mapped column; a caller wanting
        // another column has to step sideways from it.
        QCOMPARE(found.column(), keyColumn);
    }
}

void tst_ModelDataBinding::relationConnectingFiresUntilModelSet()
{
    QStandardItemModel *relation = makeRelation({{"1", "one", "I"}}, this);
    auto *notifier = new RelationNotifier;
    GridModelController controller(notifier);
    ModelDataBinding binding(&controller, 0);

    // A missing model is not remembered: each call asks the notifier again, so two calls give a
    // count of 2.
    QCOMPARE(binding.relationModel(), nullptr);
    QCOMPARE(binding.relationModel(), nullptr);
    QCOMPARE(notifier->relationCalls, 2);

    ModelDataBinding *seen = nullptr;
    GridModelController *seenController = nullptr;
    // The handler sets the model while relationModel() is still running. That same call must
    // already return it, so the stored pointer has to be read after the notification and not
    // before.
    notifier->onRelation = [&](RelationEventArgs *args) {
        seen = args->binding();
        seenController = args->controller();
        args->binding()->setRelationModel(relation);
    };
    QCOMPARE(binding.relationModel(), relation);
    QCOMPARE(seen, &binding);
    QCOMPARE(seenController, &controller);
    QCOMPARE(notifier->relationCalls, 3);
    // Once set, the model is answered without asking again.
    QCOMPARE(binding.relationModel(), relation);
    QCOMPARE(notifier->relationCalls, 3);
}

void tst_ModelDataBinding::relationModelDeletedFirstIsForgotten()
{
    // Has no parent because the test deletes it itself.
    auto *relation = makeRelation({{"1", "one", "I"}}, nullptr);
    ModelDataBinding binding(nullptr, 0);
    binding.setRelationModel(relation, QModelIndex());
    binding.setRelationKey(0);
    binding.setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    // Shows that the lookup works beforehand, so the misses below can only come from the deletion.
    QVERIFY(binding.findRelationIndex("1").isValid());
    delete relation;
    // The binding must drop its pointer when the model dies. The key column and the mapping are
    // still set, yet every question that needs the model answers as if none had been given.
    QCOMPARE(binding.relationModel(), nullptr);
    QVERIFY(!binding.findRelationIndex("1").isValid());
    QCOMPARE(binding.relationKeyColumnName(), QString());
    QCOMPARE(binding.findRelationColumn(QStringLiteral("Key")), -1);
}

void tst_ModelDataBinding::newRowValueGoesThroughController()
{
    GridModelController controller(nullptr);
    ModelDataBinding first(&controller, 1);
    ModelDataBinding second(&controller, 2);
    // The controller has no model at all; new row values are kept apart from model data.
    QCOMPARE(first.newRowValue(), QVariant());
    first.setNewRowValue(QStringLiteral("a"));
    second.setNewRowValue(5);
    // Values are kept per column: "b" replaces "a" in column 1, while the 5 in column 2 stays and
    // column 0 remains unset.
    first.setNewRowValue(QStringLiteral("b"));
    QCOMPARE(controller.newRowValue(1), QVariant(QStringLiteral("b")));
    QCOMPARE(second.newRowValue(), QVariant(5));
    QCOMPARE(controller.newRowValue(0), QVariant());
}

void tst_ModelDataBinding::relationLookup_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("keyColumn");
    QTest::addColumn<int>("mainKey");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVariant>("expected");
    // Converted to int up front because QTest requires streamed values to have exactly the type of
    // their column, and an enum value would not.
    const int display = Qt::DisplayRole;
    const int lookup = ModelDataBinding::LookupRelation;
    // Main key 7 matches relation row 1, whose column 1 holds "seven".
    QTest::newRow("mapped role") << lookup << 0 << 7 << display << true << QVariant("seven");
    // Main key 8 matches row 3, and the tool tip role is mapped to column 2, which gives "C".
    QTest::newRow("mapped role, other column") << lookup << 0 << 8 << int(Qt::ToolTipRole) << true << QVariant("C");
    // The key role bypasses the relation, so the answer is the int 7 of the main row and not the
    // text "7".
    QTest::newRow("key role reads the main model") << lookup << 0 << 7 << int(Qt::EditRole) << true << QVariant(7);
    QTest::newRow("first match wins") << lookup << 0 << 5 << display << true << QVariant("five");
    // A miss reports false and leaves the caller's value alone; it does not fall back to the main
    // model.
    QTest::newRow("no match") << lookup << 0 << 9 << display << false << QVariant("untouched");
    QTest::newRow("key column unset") << lookup << -1 << 7 << display << false << QVariant("untouched");
    QTest::newRow("role not mapped") << lookup << 0 << 7 << int(Qt::StatusTipRole) << false << QVariant("untouched");
    // In this mode and the next the relation is fully set up, with a matching key, and must still
    // be ignored.
    QTest::newRow("no relation reads the main model")
        << int(ModelDataBinding::NoRelation) << 0 << 7 << display << true << QVariant(7);
    QTest::newRow("detail rows read the main model")
        << int(ModelDataBinding::DetailRelation) << 0 << 7 << display << true << QVariant(7);
}

void tst_ModelDataBinding::relationLookup()
{
    QFETCH(int, mode);
    QFETCH(int, keyColumn);
    QFETCH(int, mainKey);
    QFETCH(int, role);
    QFETCH(bool, found);
    QFETCH(QVariant, expected);
    auto *main = new VectorTableModel(2, this);
    // One row: the key in column 0, which the binding reads, and a filler text in column 1.
    main->appendRows({{mainKey, "main"}});
    QStandardItemModel *relation
        = makeRelation({{"5", "five", "A"}, {"7", "seven", "B"}, {"5", "again", "B"}, {"8", "eight", "C"}}, this);
    GridModelController controller(nullptr);
    controller.setModel(main);
    ModelDataBinding binding(&controller, 0);
    binding.setRelationMode(mode);
    binding.setRelationModel(relation);
    binding.setRelationKey(keyColumn, Qt::DisplayRole, Qt::EditRole);
    binding.setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    binding.setRelationColumn(Qt::ToolTipRole, 2, Qt::DisplayRole);

    QVariant value(QStringLiteral("untouched"));
    QCOMPARE(binding.getValue(controller.row(0), role, value), found);
    QCOMPARE(value, expected);
    // Preset to a number that none of the tested roles has, so the check below proves that
    // relationIndex filled it in.
    int relationRole = -5;
    const QModelIndex index = binding.relationIndex(controller.row(0), role, relationRole);
    // The index is checked only where the value came from the relation. The other rows still make
    // the call, but their result is left open.
    if (mode == 1 && found && role != Qt::EditRole) {
        QVERIFY(index.isValid());
        QCOMPARE(relationRole, int(Qt::DisplayRole));
        QCOMPARE(index.data(relationRole), expected);
    }
}

void tst_ModelDataBinding::relationWrites_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("mainKey");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("relationName"); // the name of relation row 1 afterwards
    QTest::addColumn<QVariant>("mainValue");
    // The text lands in the name cell of the row matched by key 7, and the key in the main model
    // stays as it was.
    QTest::newRow("mapped role writes the relation row") << int(Qt::DisplayRole) << 7 << true << "SEVEN" << QVariant(7);
    // Writing the key role changes which relation row the main row refers to, so the main cell
    // takes the text and the relation keeps "seven".
    QTest::newRow("key role writes the main model") << int(Qt::EditRole) << 7 << true << "seven" << QVariant("SEVEN");
    // Key 9 is in neither relation row, so setValue reports false and both models keep their
    // values.
    QTest::newRow("no match writes nothing") << int(Qt::DisplayRole) << 9 << false << "seven" << QVariant(9);
}

void tst_ModelDataBinding::relationWrites()
{
    QFETCH(int, role);
    QFETCH(int, mainKey);
    QFETCH(bool, written);
    QFETCH(QString, relationName);
    QFETCH(QVariant, mainValue);
    auto *main = new VectorTableModel(2, this);
    main->appendRows({{mainKey, "main"}});
    QStandardItemModel *relation = makeRelation({{"5", "five", "A"}, {"7", "seven", "B"}}, this);
    GridModelController controller(nullptr);
    controller.setModel(main);
    ModelDataBinding binding(&controller, 0);
    binding.setRelationMode(ModelDataBinding::LookupRelation);
    binding.setRelationKey(0, Qt::DisplayRole, Qt::EditRole);
    // The write reaches the relation under the edit role; since QStandardItem shares it with
    // display, text() below sees the result.
    binding.setRelationColumn(Qt::DisplayRole, 1, Qt::EditRole);
    // Without a relation model nothing but the key reaches a model.
    QCOMPARE(binding.setValue(controller.row(0), Qt::DisplayRole, "x"), false);
    binding.setRelationModel(relation);

    QCOMPARE(binding.setValue(controller.row(0), role, QStringLiteral("SEVEN")), written);
    // Row 1 is the one with key "7", and column 1 is its name.
    QCOMPARE(relation->item(1, 1)->text(), relationName);
    QCOMPARE(main->value(0, 0), mainValue);
}

void tst_ModelDataBinding::nullRowReadsNothing()
{
    auto *main = new VectorTableModel(1, this);
    main->appendRows({{1}});
    GridModelController controller(nullptr);
    controller.setModel(main);
    ModelDataBinding binding(&controller, 0);
    QVariant value(QStringLiteral("untouched"));
    // A null row is refused by both calls, and the output value keeps what it held.
    QVERIFY(!binding.getValue(nullptr, Qt::DisplayRole, value));
    QVERIFY(!binding.setValue(nullptr, Qt::EditRole, 2));
    QCOMPARE(value, QVariant(QStringLiteral("untouched")));
    // The same binding then works with a real row, so the refusals above came from the null row
    // and not from the setup.
    QVERIFY(binding.getValue(controller.row(0), Qt::DisplayRole, value));
    QCOMPARE(value, QVariant(1));
    QVERIFY(binding.setValue(controller.row(0), Qt::EditRole, 2));
    QCOMPARE(main->value(0, 0), QVariant(2));
}

// The moc include below must stay, because the Q_OBJECT class is defined in this source file and
// not in a header.
TVL_TEST_MAIN(tst_ModelDataBinding)
#include "tst_modeldatabinding.moc"
