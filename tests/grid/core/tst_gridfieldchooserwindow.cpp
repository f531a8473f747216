/*
 * Tests the window that shows a box for each hidden grid column, with one tab per provider. Each
 * test builds its own ChooserScene, which registers a provider with the view's chooser window and
 * shows that window. Tests then hide columns and emit columnsUpdated by hand so that the page
 * rebuilds its boxes, or they resize the window, switch tabs or turn on the highlight. Results are
 * read from the page's box list and from grabbed images.
 */
#include "recordingview.h"

#include "countingtablemodel.h"
#include "gridcolumnchoosewidget.h"
#include "gridcolumnelementgraphic.h"
#include "gridfieldchooserprovider.h"
#include "gridfieldchooserwindow.h"
#include "gridsectionpainting.h"
#include "imagetools.h"
#include "testsupport.h"

#include <QPaintEvent>
#include <QTabWidget>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

class ColumnProvider : public GridFieldChooserProvider
{
public:
    explicit ColumnProvider(GridViewBase *view)
        : m_view(view)
    {
    }
    QString caption() const override { return QStringLiteral("Columns"); }
    QString hint() const override { return QStringLiteral("Drag a column header here to hide it"); }
    // Visible and hidden columns are returned alike, in index order. The page picks out the hidden
    // ones, so this order decides how the boxes are stacked.
    QList<QObject *> items() const override
    {
        QList<QObject *> result;
        for (int i = 0; i < m_view->columnCount(); ++i)
            result << m_view->column(i);
        return result;
    }
    GridViewBase *view() const override { return m_view; }

private:
    GridViewBase *m_view;
};

// The destructor body deletes the provider while the grid and the model still exist, because
// members are destroyed only after that body has run.
struct ChooserScene
{
    Grid grid;
    RecordingView *view;
    CountingTableModel model {3, 4};
    ColumnProvider *provider;
    // Stays false if the window is not exposed before the wait times out. Tests that depend on
    // real sizes or pixels verify it first.
    bool exposed = false;

    ChooserScene()
    {
        view = RecordingView::create(&grid);
        grid.setView(view);
        view->setModel(&model, QModelIndex(), true);
        provider = new ColumnProvider(view);
        view->fieldChooserWindow()->addProvider(provider);
        // Pages take their size from the shown window's tab widget.
        view->fieldChooserWindow()->resize(180, 300);
        view->fieldChooserWindow()->show();
        exposed = QTest::qWaitForWindowExposed(view->fieldChooserWindow());
    }
    ~ChooserScene() { delete provider; }

    // Null if there is no such tab or it holds another widget type, so it is of no use after
    // clearPages().
    GridColumnChooseWidget *page(int index = 0)
    {
        return qobject_cast<GridColumnChooseWidget *>(view->fieldChooserWindow()->tabWidget()->widget(index));
    }
    QStringList boxes()
    {
        QStringList result;
        for (GridColumnElementGraphic *box : page()->items())
            result << box->column()->caption();
        return result;
    }
};

} // namespace

class tst_GridFieldChooserWindow : public QObject
{
    Q_OBJECT

private slots:
    void providerGivesATab();
    void allShownShowsTheHint();
    void hiddenColumnsGetBoxesInProviderOrder();
    void resizingWidensTheBoxes();
    void setCurrentPageForAnUnknownItemKeepsTheTab();
    void dragHighlightRepaintsOnlyOnChange();
};

void tst_GridFieldChooserWindow::providerGivesATab()
{
    ChooserScene s;
    GridFieldChooserWindow *window = s.view->fieldChooserWindow();
    // The mask strips the hint bits, so only the window type is compared.
    QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(window->tabWidget()->count(), 1);
    QCOMPARE(window->tabWidget()->tabText(0), QStringLiteral("Columns"));
    QCOMPARE(window->providers(), QList<GridFieldChooserProvider *>({s.provider}));
    QCOMPARE(s.page()->provider(), s.provider);
    // Clearing removes the tabs but keeps the provider registered.
    window->clearPages();
    QCOMPARE(window->tabWidget()->count(), 0);
    QCOMPARE(window->providers().size(), 1);
}

void tst_GridFieldChooserWindow::allShownShowsTheHint()
{
    ChooserScene s;
    QVERIFY(s.exposed);
    QVERIFY(s.boxes().isEmpty());
    GridColumnChooseWidget *page = s.page();
    const QImage image = page->grab().toImage();
    // Word-wrapped from the top-left corner: text on the first lines, nothing further down.
    QVERIFY(regionContainsColor(image, QRect(0, 0, 60, 20), Qt::gray, 60));
    // The area is inset by 2 pixels at the sides and stops 10 above the bottom, keeping the page's
    // edges out of the search.
    QVERIFY(!regionContainsColor(image, QRect(2, 80, page->width() - 4, page->height() - 90), Qt::gray, 60));
    // With a box on the page the hint goes.
    s.view->column(0)->setVisible(false);
    emit s.view->columnsUpdated(s.view);
    const QImage withBox = page->grab().toImage();
    QVERIFY(!regionContainsColor(withBox, QRect(0, 40, 60, 20), Qt::gray, 60));
}

void tst_GridFieldChooserWindow::hiddenColumnsGetBoxesInProviderOrder()
{
    ChooserScene s;
    QVERIFY(s.exposed);
    const int width = s.page()->width();
    // Column 2 is hidden first, yet column 0 must get the upper box: the order of hiding plays no
    // part.
    s.view->column(2)->setVisible(false);
    s.view->column(0)->setVisible(false);
    emit s.view->columnsUpdated(s.view);
    QCOMPARE(s.boxes(), QStringList({"Column 0", "Column 2"}));
    const QVector<GridColumnElementGraphic *> items = s.page()->items();
    const int h = sectionHeight(s.page()->style(), s.view->columnFont(s.view->column(0)));
    QCOMPARE(items.at(0)->geometry(), QRect(0, 0, width, h));
    QCOMPARE(items.at(1)->geometry(), QRect(0, h, width, h));
    s.view->column(0)->setVisible(true);
    s.view->showFieldChooser(); // refreshes too
    QCOMPARE(s.boxes(), QStringList({"Column 2"}));
}

void tst_GridFieldChooserWindow::resizingWidensTheBoxes()
{
    ChooserScene s;
    s.view->column(1)->setVisible(false);
    emit s.view->columnsUpdated(s.view);
    const int before = s.page()->width();
    s.view->fieldChooserWindow()->resize(260, 300);
    // Delivers queued layout events, so the page has its new width before it is measured.
    QCoreApplication::sendPostedEvents();
    QVERIFY(s.page()->width() > before);
    QCOMPARE(s.page()->items().at(0)->width(), s.page()->width());
}

void tst_GridFieldChooserWindow::setCurrentPageForAnUnknownItemKeepsTheTab()
{
    ChooserScene s;
    ColumnProvider second(s.view);
    s.view->fieldChooserWindow()->addProvider(&second);
    QTabWidget *tabs = s.view->fieldChooserWindow()->tabWidget();
    tabs->setCurrentIndex(1);
    QObject stranger;
    s.view->fieldChooserWindow()->setCurrentPageFor(&stranger);
    QCOMPARE(tabs->currentIndex(), 1);
    // Both providers list column 0, so the current tab 1 would match too; the first matching page
    // wins.
    s.view->fieldChooserWindow()->setCurrentPageFor(s.view->column(0));
    QCOMPARE(tabs->currentIndex(), 0);
    // The second provider is destroyed before the scene, so the pages are dropped while both
    // providers still exist.
    s.view->fieldChooserWindow()->clearPages();
}

namespace {
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returning false lets the page handle the event as usual; the filter only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

void tst_GridFieldChooserWindow::dragHighlightRepaintsOnlyOnChange()
{
    ChooserScene s;
    GridFieldChooserWindow *window = s.view->fieldChooserWindow();
    // Flushes the paints caused by showing the window before counting starts.
    QCoreApplication::processEvents();
    PaintCounter counter;
    s.page()->installEventFilter(&counter);
    window->showDragHighlight();
    QVERIFY(s.page()->dragHighlight());
    // No events are processed since the call, so a count of at least 1 means the page was painted
    // inside showDragHighlight().
    const int afterFirst = counter.paints;
    QVERIFY(afterFirst >= 1);
    window->showDragHighlight();
    // Compared before the grab below, which paints the page again and would raise the count.
    QCOMPARE(counter.paints, afterFirst);
    // The highlight is a frame along the page's edge.
    const QImage image = s.page()->grab().toImage();
    QCOMPARE(colorAt(image, QPoint(0, image.height() / 2)), QColor(Qt::black));
    window->hideDragHighlight();
    QVERIFY(!s.page()->dragHighlight());
}

TVL_TEST_MAIN(tst_GridFieldChooserWindow)
#include "tst_gridfieldchooserwindow.moc"
