#pragma once

// A grid with a table view over 100 rows, placed the ways an application
// places one, and what the screen shows of it after a scroll.

#include "countingtablemodel.h"
#include "grid.h"
#include "grideditorrepository.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridrowsgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QtTest>

#include <memory>

namespace TavlonTest {

// Every region the site is asked to paint.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion painted;
};

struct PlacedGrid
{
    enum Placement { TopLevel, ChildAtOffset, InScrollArea };

    // With more columns than the grid shows, it scrolls horizontally too.
    explicit PlacedGrid(int placement, int columns = 3)
        : model(100, columns)
    {
        if (placement == TopLevel) {
            window = std::make_unique<Tavlon::Grid>();
            grid = static_cast<Tavlon::Grid *>(window.get());
            grid->resize(400, 300);
        } else {
            window = std::make_unique<QWidget>();
            QWidget *holder = window.get();
            if (placement == InScrollArea) {
                auto *scrollArea = new QScrollArea(window.get());
                holder = new QWidget;
                holder->resize(500, 400);
                scrollArea->setWidget(holder);
                scrollArea->setGeometry(5, 5, 480, 380);
                scrolled = scrollArea;
            }
            grid = new Tavlon::Grid(holder);
            grid->setGeometry(20, 30, 400, 300);
            window->resize(500, 400);
        }
        grid->setViewType(Tavlon::Grid::TableView);
        view = grid->view<Tavlon::GridTableView>();
        view->setModel(&model);
        window->show();
        if (scrolled) {
            // The grid then sits at an offset inside the viewport, still wholly visible.
            scrolled->horizontalScrollBar()->setValue(10);
            scrolled->verticalScrollBar()->setValue(10);
        }
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    ~PlacedGrid()
    {
        // The view goes before the model it reads.
        grid->setViewType(Tavlon::Grid::UndefinedView);
    }

    Tavlon::GridTableViewGraphic *root() const { return view->tableViewGraphic(); }

    // Sets the vertical scroll value and runs the deferred relayout and the paint at once.
    void scrollTo(int value)
    {
        root()->verticalScrollBar()->setValue(value);
        QTimer *timer = root()->relayoutTimer();
        if (timer->isActive()) {
            timer->stop();
            QMetaObject::invokeMethod(root(), "updateYScrollByTimeout");
        }
        QApplication::processEvents();
    }

    // Sets the horizontal scroll value (clamped to the bar's range) and runs the paint.
    void scrollXTo(int value)
    {
        root()->horizontalScrollBar()->setValue(value);
        QApplication::processEvents();
    }

    Tavlon::GridTableColumn *column(int index) const
    {
        return qobject_cast<Tavlon::GridTableColumn *>(view->column(index));
    }

    // The rows area in site coordinates.
    QRect rowsArea() const
    {
        return QRect(view->rowsGraphic()->mapPointToSite(QPoint(0, 0)),
            QSize(root()->viewRect().width(), view->rowsGraphic()->height()));
    }
    QImage shown() const
    {
        QWidget *top = grid->window();
        const QPoint offset = grid->mapTo(top, QPoint(0, 0));
        return top->screen()
            ->grabWindow(top->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(rowsArea().translated(offset));
    }
    QImage fresh() const { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(rowsArea()); }
    // The whole grid: header, rows, footer, the fixed columns and the scroll bars.
    QImage shownGrid() const
    {
        QWidget *top = grid->window();
        return top->screen()
            ->grabWindow(top->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(grid->mapTo(top, QPoint(0, 0)), grid->size()));
    }
    QImage freshGrid() const { return grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CountingTableModel model; // outlives the widgets
    std::unique_ptr<QWidget> window;
    QScrollArea *scrolled = nullptr; // child of the window
    Tavlon::Grid *grid = nullptr; // the window itself or its descendant
    Tavlon::GridTableView *view = nullptr;
};

// A table of placements, modes and scroll values; the test steps through the values.
inline void addPlacedScrollRows()
{
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("values");
    const char *names[] = {"top level", "child at an offset", "in a scroll area"};
    for (int placement : {PlacedGrid::TopLevel, PlacedGrid::ChildAtOffset, PlacedGrid::InScrollArea}) {
        // A repeated row keeps the rows where they are; a long jump rebinds them all.
        QTest::addRow("%s, rows", names[placement])
            << placement << int(Tavlon::GridViewOptions::ScrollByRows) << QList<int> {20, 60, 40, 47, 40, 600, 580, 0};
        QTest::addRow("%s, pixels", names[placement])
            << placement << int(Tavlon::GridViewOptions::ScrollByPixels) << QList<int> {7, 30, 29, 29, 3, 500, 490};
    }
}

// What the screen shows of the rows area after every scroll equals a fresh paint.
inline void checkScrolledPixels()
{
    QFETCH(int, placement);
    QFETCH(int, mode);
    QFETCH(QList<int>, values);
    PlacedGrid g(placement);
    if (QTest::currentTestFailed())
        return;
    g.view->options()->setScrollRowMode(mode);
    g.view->requestLayout();
    QApplication::processEvents();
    for (int value : values) {
        g.scrollTo(value);
        const QImage shown = g.shown();
        QVERIFY2(!shown.isNull(), "the screen could not be grabbed");
        QVERIFY2(shown == g.fresh(), qPrintable(QStringLiteral("after scrolling to %1").arg(value)));
    }
}

// A table of placements, fixed columns and horizontal scroll values over a
// grid of 12 columns; with "decorated" the footer, the new-item row on top
// and the focused row's panel are shown too.
inline void addPlacedHorizontalScrollRows()
{
    using Tavlon::GridTableColumnBase;
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("fixedKind");
    QTest::addColumn<bool>("decorated");
    QTest::addColumn<QList<int>>("values");
    const char *names[] = {"top level", "child at an offset", "in a scroll area"};
    // Steps of the bar and of odd sizes, a repeated value, a jump wider than
    // the view and back, and beyond the end (the bar stops at its maximum).
    const QList<int> values {24, 48, 65, 65, 59, 3, 400, 380, 10000, 9990, 0};
    for (int placement : {PlacedGrid::TopLevel, PlacedGrid::ChildAtOffset, PlacedGrid::InScrollArea}) {
        QTest::addRow("%s, no fixed column", names[placement])
            << placement << int(GridTableColumnBase::NotFixed) << false << values;
        QTest::addRow("%s, left-fixed column", names[placement])
            << placement << int(GridTableColumnBase::FixedLeft) << false << values;
        QTest::addRow("%s, right-fixed column", names[placement])
            << placement << int(GridTableColumnBase::FixedRight) << false << values;
        QTest::addRow("%s, left-fixed column, decorated", names[placement])
            << placement << int(GridTableColumnBase::FixedLeft) << true << values;
        QTest::addRow("%s, right-fixed column, decorated", names[placement])
            << placement << int(GridTableColumnBase::FixedRight) << true << values;
    }
}

// Column 0 takes the fixed kind (the last column for right-fixed); the focus is on a scrolled cell.
inline void setUpHorizontalScrolling(PlacedGrid &g, int fixedKind, bool decorated)
{
    using Tavlon::GridTableColumnBase;
    const int fixed = fixedKind == GridTableColumnBase::FixedRight ? g.view->columnCount() - 1 : 0;
    g.column(fixed)->setFixedKind(fixedKind);
    if (decorated) {
        g.view->options()->setFooterVisible(true);
        g.view->options()->setNewRowPlace(Tavlon::GridTableViewOptions::NewRowOnTop);
        g.view->options()->setFocusedRowPanelVisible(true);
        g.view->options()->setGroupFootersVisible(true);
        // Group rows and group footers span the scrolled columns too.
        g.column(3)->setGroupIndex(0);
        g.view->expandAll();
    }
    g.view->requestLayout();
    g.view->setFocusedCell(2, 4, Qt::NoModifier, Tavlon::GridEditorRepository::NoTrigger);
    QApplication::processEvents();
}

// What the screen shows of the whole grid after every horizontal scroll equals a fresh paint.
inline void checkHorizontallyScrolledPixels()
{
    QFETCH(int, placement);
    QFETCH(int, fixedKind);
    QFETCH(bool, decorated);
    QFETCH(QList<int>, values);
    PlacedGrid g(placement, 12);
    if (QTest::currentTestFailed())
        return;
    setUpHorizontalScrolling(g, fixedKind, decorated);
    QVERIFY(g.root()->horizontalScrollBar()->isVisible());
    QVERIFY(g.shownGrid() == g.freshGrid());
    for (int value : values) {
        g.scrollXTo(value);
        const QImage shown = g.shownGrid();
        QVERIFY2(!shown.isNull(), "the screen could not be grabbed");
        QVERIFY2(shown == g.freshGrid(),
            qPrintable(QStringLiteral("after scrolling to %1").arg(g.root()->horizontalScrollBar()->value())));
    }
}

} // namespace TavlonTest
