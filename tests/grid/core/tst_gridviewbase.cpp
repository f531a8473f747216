/*
 * Drives the base grid view through a recording subclass whose string log shows which hooks ran
 * and in what order. Most tests follow one path: build a Grid, create the view on it, hand it over
 * with setView, attach a model, clear the log, perform one step, then compare the log, the column
 * lists or the controller. Because the log accumulates from creation onwards, a comparison of the
 * whole log is meaningful only after it has been cleared or straight after create. Models on the
 * stack are declared after the grid and therefore die before it, while the last test reverses that
 * order on the heap.
 */
#include "recordingview.h"
#include "gridsortentry.h"

#include "countingtablemodel.h"
#include "editoreventargs.h"
#include "gridfieldchooserwindow.h"
#include "gridmodelcontroller.h"
#include "modelgroup.h"
#include "testsupport.h"

#include <QPointer>
#include <QSignalSpy>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A table whose header answers the texts it is given, or nothing.
class HeaderModel : public CountingTableModel
{
public:
    // In the initialiser list the name headers means the parameter, so the base gets its column
    // count from the argument and not from the member, which is not built yet at that point.
    HeaderModel(int rows, const QStringList &headers)
        : CountingTableModel(rows, headers.size())
        , headers(headers)
    {
    }
    // One text per column, indexed by section. An empty entry stands for a column without a
    // header. The column count was passed to the base at construction, so changing the list later
    // does not change it.
    QStringList headers;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The range test stands before at(), which requires a valid index.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers.size()
            && !headers.at(section).isEmpty())
            return headers.at(section);
        // An invalid variant, not an empty string, and the base class is not asked, so no default
        // header text can slip in where a test wants none.
        return QVariant();
    }
};

// Keeps the order of the list it is given. With visualColumns() it shows the display order, which
// the tests compare separately from the creation order below.
QStringList captions(const QList<GridColumnBase *> &columns)
{
    QStringList result;
    for (GridColumnBase *column : columns)
        result << column->caption();
    return result;
}

// Walks the view by index, so the result follows the order in which columns were added and also
// checks column(i) against columnCount().
QStringList creationCaptions(GridViewBase *view)
{
    QStringList result;
    for (int i = 0; i < view->columnCount(); ++i)
        result << view->column(i)->caption();
    return result;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which Qt Test then runs
// once per row. The other slots run once, each with a grid of its own.
class tst_GridViewBase : public QObject
{
    Q_OBJECT

private slots:
    void createGraphicsRunsTheFactoriesInOrder();
    void setModelMakesCaptionedColumns();
    void setModelTwiceAddsASecondSet();
    void addColumnRefusesWhatIsNotThere_data();
    void addColumnRefusesWhatIsNotThere();
    void addColumnByNamePicksByHeaderText();
    void columnLookups();
    void removeColumn();
    void nestedUpdatesRunDeferredWorkOnceInOrder();
    void requestLayoutOutsideAnUpdateRunsAtOnce();
    void setColumnSortOrderRebuildsOnlyOnChange();
    void applyColumnGroupIndexSortsAndRebuilds();
    void groupAnnouncementsReachTheSignalsAndCanBeRefused();
    void editorSignalsCarryTheView();
    void fieldChooserIsPlacedBesideTheGrid_data();
    void fieldChooserIsPlacedBesideTheGrid();
    void destructionLeavesNothingBehind();
};

void tst_GridViewBase::createGraphicsRunsTheFactoriesInOrder()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    // Comparing the whole log makes an extra call fail just as a missing or misplaced one does.
    // Nothing has been cleared, so this is everything logged since the view came into being.
    QCOMPARE(view->log,
        QStringList(
            {"createOptions", "createViewGraphic", "createHeaderGraphic", "createRowsGraphic", "createFooterGraphic"}));
    QVERIFY(view->options());
    QCOMPARE(view->headerGraphic()->parent(), view->viewGraphic());
    QCOMPARE(view->rowsGraphic()->parent(), view->viewGraphic());
    QCOMPARE(view->footerGraphic()->parent(), view->viewGraphic());
    // The rows come before the footer among the root's children.
    QCOMPARE(view->viewGraphic()->children().indexOf(view->rowsGraphic()) + 1,
        view->viewGraphic()->children().indexOf(view->footerGraphic()));
    // The border options were applied last.
    QCOMPARE(view->viewGraphic()->borderLeft(), 1);
    QCOMPARE(view->viewGraphic()->borderBottom(), 1);
    QCOMPARE(view->viewGraphic()->color(), QColor(Qt::black));
    // The view and its field chooser are already children of the grid here, so Qt's parent
    // ownership covers both even if setView is not called.
    QCOMPARE(view->parent(), &grid);
    QCOMPARE(view->fieldChooserWindow()->parentWidget(), &grid);
    // Handed over only now, so the checks above hold for a view that has been created but not yet
    // set on the grid.
    grid.setView(view);
}

void tst_GridViewBase::setModelMakesCaptionedColumns()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // Three empty texts still make three columns, but headerData answers nothing for them. The
    // captions must then come from the fallback, which counts model columns from zero: Column 0 to
    // Column 2.
    HeaderModel model(4, {QString(), QString(), QString()});
    view->log.clear();
    // The last argument asks for one grid column per model column. With false the model is
    // attached and the column list is left as it is.
    view->setModel(&model, QModelIndex(), true);
    QCOMPARE(view->model(), &model);
    QCOMPARE(creationCaptions(view), QStringList({"Column 0", "Column 1", "Column 2"}));
    QCOMPARE(captions(view->visualColumns()), QStringList({"Column 0", "Column 1", "Column 2"}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(view->column(i)->dataBinding()->column(), i);
        QVERIFY(view->column(i)->isVisible());
    }
    // One batch: the columns are announced once, at the end.
    QCOMPARE(view->log.count("columnsChanged"), 1);
    // Being last matters too: a listener that reads the columns on this call finds the whole set,
    // not a part of it.
    QCOMPARE(view->log.last(), QStringLiteral("columnsChanged"));
    QVERIFY(view->log.contains("columnAdded:Column 2"));
}

void tst_GridViewBase::setModelTwiceAddsASecondSet()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(4, {"a", "b", "c"});
    view->setModel(&model, QModelIndex(), true);
    // Attaching the same model again appends and does not replace: 3 columns become 6. A caller
    // that wants a fresh set has to remove the old columns first.
    view->setModel(&model, QModelIndex(), true);
    QCOMPARE(creationCaptions(view), QStringList({"a", "b", "c", "a", "b", "c"}));
    // With false the six existing columns survive the call, so setModel does not clear them in
    // either mode.
    view->setModel(&model, QModelIndex(), false);
    QCOMPARE(view->columnCount(), 6);
}

void tst_GridViewBase::addColumnRefusesWhatIsNotThere_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<int>("modelColumn");
    // Column 0 would be valid in the model, so only the missing model can be the cause of this
    // refusal.
    QTest::newRow("no model") << false << 0;
    QTest::newRow("negative") << true << -1;
    // The model in the test has five columns, 0 to 4, which makes 5 the first index outside it.
    QTest::newRow("one past the end") << true << 5;
}

void tst_GridViewBase::addColumnRefusesWhatIsNotThere()
{
    QFETCH(bool, withModel);
    QFETCH(int, modelColumn);
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(2, {"a", "b", "c", "d", "e"});
    // Attached without making columns, so the count of 0 below proves that the refused call added
    // nothing.
    if (withModel)
        view->setModel(&model, QModelIndex(), false);
    view->log.clear();
    QCOMPARE(view->addColumn(modelColumn, QString()), nullptr);
    QCOMPARE(view->columnCount(), 0);
    QVERIFY(view->visualColumns().isEmpty());
    // An empty log means the refusal comes before any recorded hook: nothing is added and then
    // taken back.
    QCOMPARE(view->log, QStringList());
}

void tst_GridViewBase::addColumnByNamePicksByHeaderText()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QCOMPARE(view->addColumnByName("price"), nullptr); // no model yet
    HeaderModel model(2, {"id", "name", "price"});
    view->setModel(&model, QModelIndex(), false);
    // The name is looked up among the model's header texts, where price is section 2. With no
    // caption given, the header text becomes the caption.
    GridColumnBase *price = view->addColumnByName("price");
    QVERIFY(price);
    QCOMPARE(price->dataBinding()->column(), 2);
    QCOMPARE(price->caption(), QStringLiteral("price"));
    // The second argument changes the caption only. The lookup still goes by name and finds model
    // column 1.
    GridColumnBase *named = view->addColumnByName("name", "Customer");
    QCOMPARE(named->dataBinding()->column(), 1);
    QCOMPARE(named->caption(), QStringLiteral("Customer"));
    QCOMPARE(view->addColumnByName("Price"), nullptr); // header texts match exactly
}

void tst_GridViewBase::columnLookups()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(2, {"id", "name", "price"});
    view->setModel(&model, QModelIndex(), false);
    // Added against the model's order and with captions unlike the headers, so the lookups cannot
    // be confused. Price has creation index 0 and model column 2, while Key has creation index 1
    // and model column 0.
    GridColumnBase *price = view->addColumn(2, "Price");
    GridColumnBase *id = view->addColumn(0, "Key");
    QCOMPARE(view->columnByModelColumn(0), id);
    // Model column 1 exists, but no grid column is bound to it, and the lookup searches grid
    // columns.
    QCOMPARE(view->columnByModelColumn(1), nullptr);
    QCOMPARE(view->columnByCaption("Price"), price);
    QCOMPARE(view->columnByCaption("price"), nullptr);
    // This one compares the model's header text, price, where columnByCaption compares the
    // caption, Price. The next line shows that a header without a grid column gives null.
    QCOMPARE(view->columnByModelColumnName("price"), price);
    QCOMPARE(view->columnByModelColumnName("name"), nullptr);
    QCOMPARE(view->columnIndex(id), 1);
    QCOMPARE(id->columnIndex(), 1);
    // Two columns occupy indexes 0 and 1, so 2 is just past the end. Indexes outside the range
    // answer null, which lets callers probe without checking the count.
    QCOMPARE(view->column(2), nullptr);
    QCOMPARE(view->column(-1), nullptr);
}

void tst_GridViewBase::removeColumn()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(2, {"a", "b", "c"});
    view->setModel(&model, QModelIndex(), true);
    // The count is one past the last valid index, so both ends of the range are tried, and the
    // three columns must still be there for the steps below.
    QVERIFY(!view->removeColumn(view->columnCount()));
    QVERIFY(!view->removeColumn(-1));
    // A QPointer turns null when its object is destroyed, which tells a deleted column from one
    // that was merely taken off the list.
    QPointer<QObject> b(view->column(1));
    view->log.clear();
    QVERIFY(view->removeColumn(1));
    // The column is already deleted when removeColumn returns, so a plain pointer to it must not
    // be used afterwards.
    QVERIFY(b.isNull());
    QCOMPARE(creationCaptions(view), QStringList({"a", "c"}));
    QCOMPARE(captions(view->visualColumns()), QStringList({"a", "c"}));
    // A removal does not log columnsChanged, unlike the batch of additions in setModel.
    QVERIFY(!view->log.contains("columnsChanged"));
    view->removeColumns();
    QCOMPARE(view->columnCount(), 0);
    QVERIFY(view->visualColumns().isEmpty());
}

void tst_GridViewBase::nestedUpdatesRunDeferredWorkOnceInOrder()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(2, {"a"});
    view->setModel(&model, QModelIndex(), false);
    view->log.clear();

    // Three levels are opened, so the first two endUpdate calls bring the depth from 3 to 1 and
    // must not release anything. Only the third reaches 0 and runs the deferred work.
    view->beginUpdate();
    view->beginUpdate();
    view->beginUpdate();
    QVERIFY(view->isUpdating());
    // The column itself is made at once, which gives the two entries checked below. Only the
    // columnsChanged announcement waits for the outermost endUpdate.
    view->addColumn(0);
    view->requestLayout();
    // Requested last but run first: the order of deferred work depends on its kind, not on the
    // order of the requests.
    view->defer(RecordingView::ControllerWork);
    view->endUpdate();
    view->endUpdate();
    QCOMPARE(view->log, QStringList({"setColumnVisible:a:true", "columnAdded:a"}));
    view->endUpdate();
    QVERIFY(!view->isUpdating());
    // Skips the two entries logged while the update was open. Each kind of work appears once,
    // controller first and layout last.
    QCOMPARE(view->log.mid(2), QStringList({"controllerChanged", "columnsChanged", "relayout(true)"}));

    // The bits were cleared: another empty update runs nothing.
    view->log.clear();
    view->beginUpdate();
    view->endUpdate();
    QCOMPARE(view->log, QStringList());
}

void tst_GridViewBase::requestLayoutOutsideAnUpdateRunsAtOnce()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    view->log.clear();
    view->requestLayout();
    QCOMPARE(view->log, QStringList({"relayout(true)"}));
    // Declared after the grid, so it is destroyed first, while the view it refers to still exists.
    GridViewUpdateLocker lock(view);
    view->requestLayout();
    // Still the single entry from before the lock, so the second request has been held back.
    QCOMPARE(view->log.size(), 1);
}

void tst_GridViewBase::setColumnSortOrderRebuildsOnlyOnChange()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // Rows 0 to 4 hold 0, 3, 1, 4, 2 in column 0, so ascending order is rows 0, 2, 4, 1, 3, which
    // is neither the model order nor its reverse. Both roles answer alike, so it does not matter
    // which one the sort reads.
    CountingTableModel model(5, 2, [](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return column == 0 ? QVariant((row * 3) % 5) : QVariant(row);
    });
    view->setModel(&model, QModelIndex(), true);
    // Attached after setModel, so rebuilds caused by the model are not counted.
    QSignalSpy changed(view->controller(), &GridModelController::changed);

    view->setColumnSortOrder(view->column(0), GridSortEntry::Ascending);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(view->columnSortOrder(view->column(0)), int(GridSortEntry::Ascending));
    QCOMPARE(view->controller()->sortedRow(0), 0); // value 0 first when ascending
    QCOMPARE(view->controller()->sortedRow(4), 3); // (3 * 3) % 5 = 4 last

    // The same order again is no change, so the count stays at 1 and the rows are not rebuilt for
    // nothing.
    view->setColumnSortOrder(view->column(0), GridSortEntry::Ascending);
    QCOMPARE(changed.count(), 1);

    // Removing the sort is a change like any other and costs one more rebuild.
    view->setColumnSortOrder(view->column(0), GridSortEntry::NoSort);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(view->columnSortOrder(view->column(0)), int(GridSortEntry::NoSort));
}

void tst_GridViewBase::applyColumnGroupIndexSortsAndRebuilds()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    HeaderModel model(3, {"a", "b"});
    view->setModel(&model, QModelIndex(), true);
    QSignalSpy changed(view->controller(), &GridModelController::changed);
    view->log.clear();

    // Puts column 1 at group position 0. With both flags false the group order is descending, and
    // the column's own sort order reports the same.
    view->setColumnGroupIndex(view->column(1), 0, false, false);
    QCOMPARE(view->controller()->columnGroupSortOrder(1), int(GridSortEntry::Descending));
    QCOMPARE(view->columnSortOrder(view->column(1)), int(GridSortEntry::Descending));
    // Only a lower bound, so the test does not fix how many rebuilds one grouping takes.
    QVERIFY(changed.count() >= 1);
    QVERIFY(view->log.contains("columnsChanged"));

    // A group index of -1 takes the column out of the grouping, and its group order goes back to
    // NoSort.
    view->setColumnGroupIndex(view->column(1), -1, false, false);
    QCOMPARE(view->controller()->columnGroupSortOrder(1), int(GridSortEntry::NoSort));
    QCOMPARE(view->controller()->groupColumnCount(), 0);
}

void tst_GridViewBase::groupAnnouncementsReachTheSignalsAndCanBeRefused()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // Column 0 alternates 0, 1, 0, 1, 0, 1, so grouping by it gives two groups of three rows.
    CountingTableModel model(6, 2, [](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return column == 0 ? QVariant(row % 2) : QVariant(row);
    });
    view->setModel(&model, QModelIndex(), true);
    view->setColumnGroupIndex(view->column(0), 0, false, false);
    GridModelController *controller = view->controller();
    QCOMPARE(controller->groupCount(), 2);
    ModelGroup *group = controller->group(0);
    // The group has to be open first, otherwise collapsing it would have nothing to announce or
    // refuse.
    QVERIFY(controller->expandGroup(group));
    QVERIFY(group->isExpanded());

    QStringList heard;
    bool refuse = true;
    // The listener answers through the bool reference. That works because a direct connection runs
    // inside the emit, so the controller can read the answer afterwards.
    connect(view, &GridViewBase::groupCollapsing, this, [&](QObject *sender, ModelGroup *g, bool &allow) {
        heard << QStringLiteral("collapsing:%1").arg(sender == view && g == group);
        if (refuse)
            allow = false;
    });
    connect(view, &GridViewBase::groupCollapsed, this, [&](QObject *sender, ModelGroup *g) {
        heard << QStringLiteral("collapsed:%1").arg(sender == view && g == group);
    });
    // A refusal shows in three ways: the call returns false, the group stays open, and
    // groupCollapsed is not heard.
    QVERIFY(!controller->collapseGroup(group));
    QVERIFY(group->isExpanded());
    QCOMPARE(heard, QStringList({"collapsing:1"}));

    // The lambda captured this flag by reference, so the connected listener now lets the collapse
    // through. The earlier entry stays in the list, which makes three.
    refuse = false;
    QVERIFY(controller->collapseGroup(group));
    QVERIFY(!group->isExpanded());
    QCOMPARE(heard, QStringList({"collapsing:1", "collapsing:1", "collapsed:1"}));
}

void tst_GridViewBase::editorSignalsCarryTheView()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QList<QObject *> senders;
    // Keeps the sender and ignores the arguments, so the null arguments passed below are not
    // dereferenced here.
    auto record = [&](QObject *sender, EditorEventArgs *) { senders << sender; };
    connect(view, &GridViewBase::editorCreated, this, record);
    connect(view, &GridViewBase::editorDestroying, this, record);
    connect(view, &GridViewBase::editorEditingStarted, this, record);
    connect(view, &GridViewBase::editorEditingStoping, this, record);
    // The private object raises the signals directly, so no editor has to be opened. Its functions
    // take only the event arguments, and the view must add itself as the sender.
    GridViewBasePrivate *d = GridViewBasePrivate::get(view);
    d->raiseEditorCreated(nullptr);
    d->raiseEditorDestroying(nullptr);
    d->raiseEditorEditingStarted(nullptr);
    d->raiseEditorEditingStoping(nullptr);
    QCOMPARE(senders.size(), 4);
    QVERIFY(std::all_of(senders.begin(), senders.end(), [view](QObject *s) { return s == view; }));
}

void tst_GridViewBase::fieldChooserIsPlacedBesideTheGrid_data()
{
    QTest::addColumn<QRect>("gridGeometry");
    QTest::addColumn<bool>("clamped");
    // The right edge is at x 100, and 100 - 180 = -80 lies off the screen, so x becomes 0.
    QTest::newRow("right edge near the screen's left") << QRect(0, 40, 100, 80) << true;
    // The right edge is at 50 + 400 = 450, which leaves the chooser at x 270 without clamping.
    QTest::newRow("room on the left") << QRect(50, 20, 400, 200) << false;
}

void tst_GridViewBase::fieldChooserIsPlacedBesideTheGrid()
{
    QFETCH(QRect, gridGeometry);
    QFETCH(bool, clamped);
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    grid.setGeometry(gridGeometry);
    grid.show();
    // Global positions are dependable only once the window system has placed the window, so the
    // wait comes before the first mapToGlobal.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Uses the full width, so the point is just right of the last pixel, level with the top edge.
    const QPoint corner = view->viewGraphic()->mapToGlobal(QPoint(view->viewGraphic()->width(), 0));
    QCOMPARE(corner, grid.mapToGlobal(QPoint(gridGeometry.width(), 0)));

    view->showFieldChooser();
    GridFieldChooserWindow *chooser = view->fieldChooserWindow();
    QVERIFY(chooser->isVisible());
    // A window of its own in spite of its parent, so its geometry is in screen coordinates and can
    // be compared with the corner.
    QVERIFY(chooser->isWindow());
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Field Chooser"));
    // 180 pixels left of the grid's top-right corner, but never off the screen's left; 150 below it.
    QCOMPARE(chooser->geometry().size(), QSize(180, 300));
    QCOMPARE(chooser->geometry().y(), corner.y() + 150);
    QCOMPARE(chooser->geometry().x(), clamped ? 0 : corner.x() - 180);
    // Checks the data row itself: it fails if the grid did not land where the row's clamped flag
    // assumes.
    QCOMPARE(corner.x() - 180 < 0, clamped);

    // Shown again, it keeps the place the user gave it.
    chooser->move(chooser->pos() + QPoint(13, 7));
    const QRect moved = chooser->geometry();
    // The chooser is still visible here, so this is a second show without a hide in between.
    view->showFieldChooser();
    QCOMPARE(chooser->geometry(), moved);
    view->hideFieldChooser();
    QVERIFY(!chooser->isVisible());
}

void tst_GridViewBase::destructionLeavesNothingBehind()
{
    // On the heap, so the test decides when the grid dies and can look at what is left.
    auto *grid = new Grid;
    RecordingView *view = RecordingView::create(grid);
    grid->setView(view);
    auto *model = new HeaderModel(3, {"a", "b"});
    view->setModel(model, QModelIndex(), true);
    QPointer<QObject> column(view->column(0));
    QPointer<QObject> controller(view->controller());
    QPointer<QObject> chooser(view->fieldChooserWindow());
    // Nothing else is deleted by hand: the view, its columns, the controller and the chooser must
    // all go with the grid.
    delete grid;
    QVERIFY(column.isNull());
    QVERIFY(controller.isNull());
    QVERIFY(chooser.isNull());
    // The model is the application's: it outlives the grid and nothing listens to it any more.
    model->setData(model->index(0, 0), "changed");
    delete model;
}

// The moc output is included after it because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
TVL_TEST_MAIN(tst_GridViewBase)
#include "tst_gridviewbase.moc"
