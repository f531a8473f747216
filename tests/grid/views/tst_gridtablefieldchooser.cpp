// The table view's field chooser: its one "Columns" page over the column
// provider, what the page lists as columns move and hide, and a drag that
// starts on the page finding its targets in the grid.

#include "../graphics/recordingprimitive.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "gridcolumnchoosewidget.h"
#include "gridcolumnelementgraphic.h"
#include "gridfieldchoosercolumnproviderimpl.h"
#include "gridfieldchooserwindow.h"

#include <QPointer>
#include <QTabWidget>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

GridColumnChooseWidget *pageOf(const TableFixture &f, int index = 0)
{
    return qobject_cast<GridColumnChooseWidget *>(f.view->fieldChooserWindow()->tabWidget()->widget(index));
}

QList<GridColumnBase *> listed(GridColumnChooseWidget *page)
{
    QList<GridColumnBase *> columns;
    for (GridColumnElementGraphic *box : page->items())
        columns << box->column();
    return columns;
}

// Pixels within the rectangle that differ from the page's background (its bottom-right pixel).
int inkIn(const QImage &image, const QRect &rect)
{
    const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixel(x, y) != background)
                ++ink;
    return ink;
}

} // namespace

class tst_GridTableFieldChooser : public QObject
{
    Q_OBJECT

private slots:
    void oneColumnsPageShowsTheHintWhileEmpty();
    void columnMoveReordersTheProvidersItems();
    void hiddenColumnsAreListedInVisualOrder();
    void clearPagesThenAddProviderRebuildsThePage();
    void dragFromAPageFindsItsTargetInTheGrid();
    void aViewTakesItsWindowWithIt();
};

void tst_GridTableFieldChooser::oneColumnsPageShowsTheHintWhileEmpty()
{
    TableFixture f(5, 3);
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Field Chooser"));
    QCOMPARE(window->tabWidget()->count(), 1);
    QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("Columns"));
    QCOMPARE(window->providers(), QList<GridFieldChooserProvider *>({f.view->fieldChooserProvider()}));
    GridColumnChooseWidget *page = pageOf(f);
    QVERIFY(page);
    QCOMPARE(page->provider()->hint(), QStringLiteral("Drag and drop columns here to customize layout"));
    QCOMPARE(page->provider()->view(), f.view);
    // Made once: the same text object every time.
    QVERIFY(page->provider()->caption().isSharedWith(f.view->fieldChooserProvider()->caption()));
    QVERIFY(page->items().isEmpty());

    f.view->showFieldChooser();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The hint wraps from the top-left corner; the page's lower part stays empty.
    const QImage shown = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(inkIn(shown, QRect(0, 0, page->width(), 14)) > 0);
    QVERIFY(inkIn(shown, QRect(0, 16, page->width(), 14)) > 0);
    QCOMPARE(inkIn(shown, QRect(0, page->height() / 2, page->width(), page->height() / 2 - 2)), 0);

    // A hidden column's box takes the place of the hint.
    f.column(1)->setVisible(false);
    QCOMPARE(listed(page), QList<GridColumnBase *>({f.column(1)}));
    const QImage withBox = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(withBox != shown);
}

void tst_GridTableFieldChooser::columnMoveReordersTheProvidersItems()
{
    TableFixture f(5, 4);
    GridFieldChooserColumnProviderImpl *provider = f.view->fieldChooserProvider();
    const QList<QObject *> before = provider->items();
    QCOMPARE(before, QList<QObject *>({f.column(0), f.column(1), f.column(2), f.column(3)}));
    f.view->setColumnVisualIndex(f.column(3), 1);
    QCOMPARE(provider->items(), QList<QObject *>({f.column(0), f.column(3), f.column(1), f.column(2)}));
    // A copy: the list handed out earlier is not changed.
    QCOMPARE(before, QList<QObject *>({f.column(0), f.column(1), f.column(2), f.column(3)}));
}

void tst_GridTableFieldChooser::hiddenColumnsAreListedInVisualOrder()
{
    TableFixture f(5, 4);
    f.view->setColumnVisualIndex(f.column(3), 0);
    f.column(1)->setVisible(false);
    f.column(3)->setVisible(false);
    QCOMPARE(listed(pageOf(f)), QList<GridColumnBase *>({f.column(3), f.column(1)}));
    f.column(3)->setVisible(true);
    QCOMPARE(listed(pageOf(f)), QList<GridColumnBase *>({f.column(1)}));
}

void tst_GridTableFieldChooser::clearPagesThenAddProviderRebuildsThePage()
{
    TableFixture f(5, 3);
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    QPointer<GridColumnChooseWidget> old = pageOf(f);
    f.column(2)->setVisible(false);
    window->clearPages();
    QCOMPARE(window->tabWidget()->count(), 0);
    QVERIFY(!old);
    // The provider stays registered; hiding more asks no page.
    QCOMPARE(window->providers().size(), 1);
    f.column(0)->setVisible(false);

    window->addProvider(f.view->fieldChooserProvider());
    QCOMPARE(window->tabWidget()->count(), 1);
    QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("Columns"));
    QCOMPARE(listed(pageOf(f)), QList<GridColumnBase *>({f.column(0), f.column(2)}));
}

// A drag started with the mouse on a page is handed to the grid at the same
// place on the screen; a primitive there that accepts it becomes its target.
void tst_GridTableFieldChooser::dragFromAPageFindsItsTargetInTheGrid()
{
    TableFixture f(5, 3);
    f.grid.move(40, 30);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.view->showFieldChooser();
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    GridColumnChooseWidget *page = pageOf(f);

    QStringList log;
    // On the page: a draggable handle. In the grid: a target over the rows.
    auto *handle = new RecordingPrimitive(page->rootPrimitive(), QRect(0, 0, 60, 20), QStringLiteral("handle"), &log);
    handle->setLayer(100);
    handle->draggable = true;
    RecordingDragObject *drag = nullptr;
    handle->makeDrag = [&] { return drag = new RecordingDragObject(handle, &log); };
    const QRect targetRect(60, 80, 50, 40);
    auto *target = new RecordingPrimitive(f.root(), targetRect, QStringLiteral("target"), &log);
    target->setLayer(100);
    target->acceptsDrops = true;
    f.root()->setFixedHorizontal(target, true);
    f.root()->setFixedVertical(target, true);

    const QPoint press(10, 10);
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, press);
    QVERIFY(drag);
    const QPoint local = target->mapPointToSite(QPoint(15, 12));
    const QPoint onPage = page->mapFromGlobal(f.grid.mapToGlobal(local));
    QVERIFY(!page->rect().contains(onPage));
    QMouseEvent move(
        QEvent::MouseMove, onPage, page->mapToGlobal(onPage), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    QCOMPARE(page->dragState(), int(GridGraphicSite::Dragging));
    QCOMPARE(drag->target(), target);
    // The grid's point, mapped through the screen.
    QVERIFY2(log.contains(QStringLiteral("drag:moveTo") + pointText(local) + QStringLiteral(" target")),
        qPrintable(log.join(QLatin1Char(' '))));

    // Over nothing that accepts it the drag has no target.
    target->acceptsDrops = false;
    QApplication::sendEvent(page, &move);
    QCOMPARE(drag->target(), nullptr);
    page->stopDragDrop();
    delete target;
}

TVL_TEST_MAIN(tst_GridTableFieldChooser)
// The window's boxes point at the view's columns: a view that goes (another
// view type) takes the window with it, and the next view makes its own.
void tst_GridTableFieldChooser::aViewTakesItsWindowWithIt()
{
    TableFixture f(5, 3);
    f.view->setColumnVisible(f.view->column(1), false);
    f.view->showFieldChooser();
    QPointer<GridFieldChooserWindow> window = f.view->fieldChooserWindow();
    QVERIFY(window && window->isVisible());
    QVERIFY(!window->findChildren<GridColumnChooseWidget *>().isEmpty());

    f.grid.setViewType(Grid::UndefinedView);
    QVERIFY(window.isNull());
    f.grid.setViewType(Grid::TableView);
    auto *view = f.grid.view<GridTableView>();
    QVERIFY(view->fieldChooserWindow());
    QVERIFY(!view->fieldChooserWindow()->isVisible());
    f.view = view;
}

#include "tst_gridtablefieldchooser.moc"
