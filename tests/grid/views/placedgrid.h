#pragma once

// A grid with a table view over 100 rows, placed the ways an application
// places one, and what the screen shows of its rows area after a scroll.

#include "countingtablemodel.h"
#include "grid.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridrowsgraphic.h"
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

    explicit PlacedGrid(int placement)
        : model(100, 3)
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

} // namespace TavlonTest
