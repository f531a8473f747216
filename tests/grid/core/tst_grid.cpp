/*
 * Checks how Grid takes on, swaps and drops a view, and how it passes layout calls on to it. A
 * view arrives either ready made through setView() or through setViewType(), which uses the maker
 * registered for that number. A type without a maker leaves the grid with neither view nor root
 * primitive. Most cases put a RecordingView on a local Grid and then ask view(), rootPrimitive()
 * or the log, with a QPointer to show that an old view was deleted.
 */
#include "recordingview.h"

#include "imagetools.h"
#include "testsupport.h"

#include <QBuffer>
#include <QMetaProperty>
#include <QPointer>
#include <QTemporaryDir>

using namespace Tavlon;
using namespace TavlonTest;

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without the ending.
class tst_Grid : public QObject
{
    Q_OBJECT

private slots:
    void newGridIsNotConfigured();
    void metaObject();
    void viewTypeWithoutAViewKind_data();
    void viewTypeWithoutAViewKind();
    void registeredViewTypeMakesItsView();
    void tableViewIsRegisteredByTheLibrary();
    void setViewInstallsTheRootAndBothBarsAsNeeded();
    void setViewReplacesAnInstalledView();
    void layoutCallsReachTheView();
    void loadLayoutFromAMissingFileFails();
};

void tst_Grid::newGridIsNotConfigured()
{
    Grid grid;
    grid.resize(320, 120);
    QCOMPARE(grid.viewType(), Grid::UndefinedView);
    QCOMPARE(grid.view(), nullptr);
    // A bare site of the same size is the reference: without a view the grid must paint exactly
    // the same picture.
    GridGraphicSite site;
    site.resize(320, 120);
    QCOMPARE(renderWidget(&grid), renderWidget(&site));
    // Two blank pictures would be equal as well, so this looks for gray in rows 50 to 69, the band
    // around the middle of the 120 pixel height.
    QVERIFY(regionContainsColor(renderWidget(&grid), QRect(20, 50, 280, 20), Qt::gray));
}

void tst_Grid::metaObject()
{
    const QMetaObject *meta = &Grid::staticMetaObject;
    QCOMPARE(QString::fromLatin1(meta->classInfo(meta->indexOfClassInfo("Version")).value()), QStringLiteral("1.2"));
    const QMetaProperty viewType = meta->property(meta->indexOfProperty("viewType"));
    QVERIFY(viewType.isWritable());
    QVERIFY(viewType.isEnumType());
    // Looked up by name, so renaming or renumbering this enumerator fails here.
    QCOMPARE(viewType.enumerator().keyToValue("BandedTableView"), 2);
    const QMetaProperty view = meta->property(meta->indexOfProperty("view"));
    QVERIFY(view.isReadable());
    QVERIFY(!view.isWritable());

    Grid grid;
    // setProperty() returns true only for a declared property that accepts the value, so the plain
    // int 0 must convert to the enum.
    QVERIFY(grid.setProperty("viewType", 0));
    QCOMPARE(grid.property("viewType").toInt(), 0);
}

void tst_Grid::viewTypeWithoutAViewKind_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("undefined") << int(Grid::UndefinedView);
    QTest::newRow("no such kind") << 3;
}

void tst_Grid::viewTypeWithoutAViewKind()
{
    QFETCH(int, type);
    Grid grid;
    grid.resize(200, 80);
    // Installed first so that the change of type has a view to remove.
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // A QPointer turns null when its object is deleted, so the check never touches freed memory.
    QPointer<QObject> old(view);
    grid.setViewType(type);
    QVERIFY(old.isNull());
    // The number is kept even though no view comes of it: in the second row viewType() answers 3
    // while view() is null.
    QCOMPARE(int(grid.viewType()), type);
    QCOMPARE(grid.view(), nullptr);
    QCOMPARE(grid.rootPrimitive(), nullptr);
    QBuffer buffer;
    // Open for both directions, so the two refusals below come from the absent view and not from
    // the device.
    buffer.open(QIODevice::ReadWrite);
    QVERIFY(!grid.saveLayoutToDevice(&buffer));
    QVERIFY(!grid.loadLayoutFromDevice(&buffer));
    QTemporaryDir dir;
    QVERIFY(!grid.saveLayoutToFile(dir.filePath("layout.xml")));
    QVERIFY(regionContainsColor(renderWidget(&grid), QRect(10, 30, 180, 20), Qt::gray));
}

namespace {
// Written by the maker so that the test can compare what the grid passed in with what it got back.
// factoryView is not reset when the view is deleted.
Grid *factoryGrid = nullptr;
GridViewBase *factoryView = nullptr;
GridViewBase *makeRecordingView(Grid *grid)
{
    factoryGrid = grid;
    factoryView = RecordingView::create(grid);
    return factoryView;
}
} // namespace

void tst_Grid::registeredViewTypeMakesItsView()
{
    // Registered before the grid exists: makers belong to the class, not to one grid.
    const int type = 7;
    Grid::registerViewType(type, makeRecordingView);
    Grid grid;
    grid.resize(200, 80);
    grid.setViewType(type);
    QCOMPARE(factoryGrid, &grid);
    QVERIFY(factoryView);
    QCOMPARE(grid.view(), factoryView);
    QCOMPARE(int(grid.viewType()), type);
    QCOMPARE(grid.rootPrimitive(), factoryView->viewGraphic());

    QPointer<QObject> old(factoryView);
    // A null maker withdraws the type. Setting type 7 again is then not skipped as unchanged: the
    // old view goes and nothing replaces it.
    Grid::registerViewType(type, nullptr);
    grid.setViewType(type);
    QVERIFY(old.isNull());
    QCOMPARE(grid.view(), nullptr);
    QCOMPARE(grid.rootPrimitive(), nullptr);
}

// The grid's layer cannot name the table view; a program that links the library gets it all the same.
void tst_Grid::tableViewIsRegisteredByTheLibrary()
{
    Grid grid;
    grid.setViewType(Grid::TableView);
    QVERIFY(grid.view());
    // Compared as text, because no header included here declares the table view.
    QCOMPARE(QByteArray(grid.view()->metaObject()->className()), QByteArrayLiteral("Tavlon::GridTableView"));
    QCOMPARE(grid.rootPrimitive(), grid.view()->viewGraphic());
}

void tst_Grid::setViewInstallsTheRootAndBothBarsAsNeeded()
{
    Grid grid;
    grid.resize(300, 200);
    RecordingView *view = RecordingView::create(&grid);
    // Set to another value first, so the later check shows that setView() itself turned both bars
    // to as needed.
    view->options()->setScrollBars(GridViewOptions::NoScrollBars);
    grid.setView(view);
    QCOMPARE(grid.view(), view);
    QCOMPARE(grid.view<GridViewBase>(), view);
    QCOMPARE(grid.rootPrimitive(), view->viewGraphic());
    // The root covers the full 300 by 200 area, with no space taken by scroll bars.
    QCOMPARE(view->viewGraphic()->geometry(), QRect(0, 0, 300, 200));
    QCOMPARE(view->options()->scrollBars(), int(GridViewOptions::ScrollBarsAsNeeded));
    QCOMPARE(grid.property("view").value<GridViewBase *>(), view);
}

void tst_Grid::setViewReplacesAnInstalledView()
{
    Grid grid;
    RecordingView *first = RecordingView::create(&grid);
    grid.setView(first);
    QPointer<QObject> guard(first);
    // Both views exist on the same grid for a moment; only setView() makes the swap.
    RecordingView *second = RecordingView::create(&grid);
    grid.setView(second);
    QVERIFY(guard.isNull()); // the old view and its root went once, without a double delete
    QCOMPARE(grid.rootPrimitive(), second->viewGraphic());
    // Null is a valid argument and clears the root primitive together with the view.
    grid.setView(nullptr);
    QCOMPARE(grid.view(), nullptr);
    QCOMPARE(grid.rootPrimitive(), nullptr);
}

namespace {
class LayoutView : public RecordingView
{
public:
    using RecordingView::RecordingView;
    // Result of both layout calls, so a test can make the view refuse.
    bool answer = true;
    QByteArray written;
    bool saveLayout(QXmlStreamWriter &writer) override
    {
        // An empty element stays open for attributes until the next write, so writeEndDocument()
        // is what completes it.
        writer.writeEmptyElement("layout");
        writer.writeEndDocument();
        return answer;
    }
    bool loadLayout(QXmlStreamReader &reader) override
    {
        // Steps to the root element; the logged name shows that the reader stood at the start of
        // the saved document.
        reader.readNextStartElement();
        log << "load:" + reader.name().toString();
        return answer;
    }
};
} // namespace

void tst_Grid::layoutCallsReachTheView()
{
    Grid grid;
    // create() would make a plain RecordingView, so both steps are done here, with
    // createGraphics() before setView().
    auto *view = new LayoutView(&grid);
    view->createGraphics();
    grid.setView(view);
    QTemporaryDir dir;
    const QString file = dir.filePath("layout.xml");
    QVERIFY(grid.saveLayoutToFile(file));
    QVERIFY(grid.loadLayoutFromFile(file));
    QCOMPARE(view->log.last(), QStringLiteral("load:layout"));
    // The file can still be written and read, so a false result now can only be the view's own
    // answer.
    view->answer = false;
    QVERIFY(!grid.saveLayoutToFile(file));
    QVERIFY(!grid.loadLayoutFromFile(file));
}

void tst_Grid::loadLayoutFromAMissingFileFails()
{
    Grid grid;
    auto *view = new LayoutView(&grid);
    view->createGraphics();
    grid.setView(view);
    // Drops the entries from setup; the empty log below then proves that a file that cannot be
    // opened never reaches loadLayout().
    view->log.clear();
    QTemporaryDir dir;
    QVERIFY(!grid.loadLayoutFromFile(dir.filePath("missing.xml")));
    QCOMPARE(view->log, QStringList());
    // Missing folders are not created on the way, so the save fails as well.
    QVERIFY(!grid.saveLayoutToFile(dir.filePath("no/such/folder/layout.xml")));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file.
TVL_TEST_MAIN(tst_Grid)
#include "tst_grid.moc"
