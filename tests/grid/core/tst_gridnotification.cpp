/*
 * Checks the objects through which grid code reports to its surroundings: a notifier owned by the
 * controller, an event argument that handlers may edit, and the wait cursor shown during long
 * work. Small helpers provoke each case, and the tests read back what remains: a flag set by a
 * destructor, a changed text, or the shape on top of the override cursor stack. That stack is
 * shared by the whole application, so each cursor test starts from an empty one and has to leave
 * it empty for the next.
 */
#include "testsupport.h"
#include "gridsortentry.h"
#include "vectortablemodel.h"

#include "autooverridecursor.h"
#include "gridmodelcontroller.h"
#include "notifyhelper.h"
#include "summarygrouptexteventargs.h"

#include <QApplication>

using namespace Tavlon;
using TavlonTest::VectorTableModel;

namespace {

// A notifier with state of its own, so that deleting it through the
// interface must run this destructor.
class RecordingNotifier : public NotifyHelper
{
public:
    // The flag is written during destruction, so it has to outlive the notifier.
    explicit RecordingNotifier(bool *destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~RecordingNotifier() override { *m_destroyed = true; }

    void relationConnecting(RelationEventArgs *) override { }
    void groupExpanding(ModelGroup *, bool &allow) override { allow = false; }
    void groupExpanded(ModelGroup *) override { }
    void groupCollapsing(ModelGroup *, bool &) override { }
    void groupCollapsed(ModelGroup *) override { }

private:
    bool *m_destroyed;
};

// Returns -1 when no override cursor is set; the shapes of Qt start at 0, so the two cannot be
// confused.
int overrideShape()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
}

// Leaves its scope early from inside a nested guard.
int nestedGuardsLeavingEarly(bool leave, QVector<int> &shapes)
{
    AutoOverrideCursor outer;
    shapes.append(overrideShape());
    {
        AutoOverrideCursor inner;
        shapes.append(overrideShape());
        // Returning here destroys inner and then outer, and leaves only two shapes in the list
        // instead of three.
        if (leave)
            return 1;
    }
    shapes.append(overrideShape());
    return 0;
}

} // namespace

// Stands in for a view: raises a summary text and shows what the handler left.
class SummaryRaiser : public QObject
{
    Q_OBJECT

public:
    QString raise(const QString &text, int groupingColumn)
    {
        // The arguments live on this stack frame, so handlers must be connected directly and must
        // not keep the pointer.
        SummaryGroupTextEventArgs args(nullptr, text, groupingColumn);
        emit summaryGroupTextChanging(this, &args);
        return args.text();
    }

signals:
    void summaryGroupTextChanging(QObject *sender, SummaryGroupTextEventArgs *args);
};

class tst_GridNotification : public QObject
{
    Q_OBJECT

private slots:
    void controllerDeletesNotifierThroughInterface();
    void handlerRewritesSummaryTextInPlace();
    void nestedGuardsRestoreOnceEach();
    void resetShowsWaitCursorThenRestores();
};

void tst_GridNotification::controllerDeletesNotifierThroughInterface()
{
    bool destroyed = false;
    auto *controller = new GridModelController(new RecordingNotifier(&destroyed));
    // Starts as true, so a false afterwards can only come from the notifier.
    bool allow = true;
    controller->notifier()->groupExpanding(nullptr, allow);
    QVERIFY(!allow);
    delete controller;
    QVERIFY(destroyed);
}

void tst_GridNotification::handlerRewritesSummaryTextInPlace()
{
    SummaryRaiser raiser;
    QObject *seenSender = nullptr;
    int seenColumn = -1;
    connect(
        &raiser, &SummaryRaiser::summaryGroupTextChanging, this, [&](QObject *sender, SummaryGroupTextEventArgs *args) {
            seenSender = sender;
            seenColumn = args->groupingColumn();
            // The append reaches the raiser only because text() gives access to the stored string:
            // "12" becomes "12 items".
            args->text().append(QStringLiteral(" items"));
        });
    QCOMPARE(raiser.raise(QStringLiteral("12"), 3), QStringLiteral("12 items"));
    QCOMPARE(seenSender, &raiser);
    QCOMPARE(seenColumn, 3);

    disconnect(&raiser, nullptr, this, nullptr);
    connect(&raiser, &SummaryRaiser::summaryGroupTextChanging, this,
        [](QObject *, SummaryGroupTextEventArgs *args) { args->setText(QString()); });
    QVERIFY(raiser.raise(QStringLiteral("SUM=3"), 1).isEmpty());
}

void tst_GridNotification::nestedGuardsRestoreOnceEach()
{
    QCOMPARE(overrideShape(), -1);
    // A cursor below the guards exposes a wrong count: one restore too many would remove the
    // cross, one too few would leave the wait cursor.
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    for (bool leave : {false, true}) {
        QVector<int> shapes;
        nestedGuardsLeavingEarly(leave, shapes);
        QCOMPARE(shapes.first(), int(Qt::WaitCursor));
        QCOMPARE(shapes.at(1), int(Qt::WaitCursor));
        QCOMPARE(overrideShape(), int(Qt::CrossCursor));
    }
    QApplication::restoreOverrideCursor();
    QCOMPARE(overrideShape(), -1);
}

void tst_GridNotification::resetShowsWaitCursorThenRestores()
{
    VectorTableModel model(1);
    model.appendRows({{2}, {1}});
    GridModelController controller(nullptr);
    // Set before the model, so that setModel already has an order to apply to the values 2 and 1.
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    int shapeDuringChange = -1;
    connect(&controller, &GridModelController::changed, this, [&] { shapeDuringChange = overrideShape(); });

    QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    controller.setModel(&model);
    QCOMPARE(shapeDuringChange, int(Qt::WaitCursor));
    QCOMPARE(overrideShape(), int(Qt::IBeamCursor));
    // Changing 2 to 0 moves row 0 ahead of row 1, and this small re-sort must leave the cursor
    // stack as it was too.
    model.setData(model.index(0, 0), 0);
    QCOMPARE(overrideShape(), int(Qt::IBeamCursor));
    QApplication::restoreOverrideCursor();
    QCOMPARE(overrideShape(), -1);
}

TVL_TEST_MAIN(tst_GridNotification)
#include "tst_gridnotification.moc"
