// The table view of a 1024x768 grid next to QTableView over the same model,
// at 1k, 100k and 1M rows: a forced layout pass of the rows, a scroll by one
// row with the repaint it causes, a scroll by one column of a grid inside
// another widget with its repaint, and a full paint into an image. Both views
// show 65-pixel columns and rows of the same height; the grid's layout pass
// also reports the heap allocations it makes.
//
//   bench_view [benchmark flags]

#include "heapcounter.h"

#include "grid.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"

#include <QTimer>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// The layout benchmark counts the heap allocations made during its passes
// (none are counted under AddressSanitizer).
static long allocations()
{
    return HeapCounter::allocations();
}

namespace {

const QSize ViewSize(1024, 768);
const int Columns = 12;
// Wide enough for 20 one-column steps in a 1024-pixel view.
const int WideColumns = 40;
const int ColumnWidth = 65;
const int ColumnSteps = 20;

// The tests' counting model: "r<row>c<column>" for display and edit, counted per role.
class CountingModel : public QAbstractTableModel
{
public:
    explicit CountingModel(int rows, int columns = Columns)
        : m_rows(rows)
        , m_columns(columns)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        ++m_calls;
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
    }
    long calls() const { return m_calls; }

private:
    int m_rows;
    int m_columns;
    mutable long m_calls = 0;
};

struct Scene
{
    explicit Scene(int rows)
        : model(rows)
        , child(new Tavlon::Grid(&frame))
    {
        // The same grid as a child widget: Qt moves scrolled pixels only in a
        // widget that claims to paint all of itself, as the grid's site does.
        frame.resize(ViewSize);
        child->setGeometry(QRect(QPoint(0, 0), ViewSize));
        child->setViewType(Tavlon::Grid::TableView);
        child->view()->setModel(&model);
        frame.show();
        grid.resize(ViewSize);
        grid.setViewType(Tavlon::Grid::TableView);
        view = grid.view<Tavlon::GridTableView>();
        view->setModel(&model);
        grid.show();
        table.setModel(&model);
        table.resize(ViewSize);
        table.verticalHeader()->hide();
        table.horizontalHeader()->setDefaultSectionSize(65);
        table.verticalHeader()->setDefaultSectionSize(view->dataRowHeight());
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.show();
        QApplication::processEvents();
    }
    ~Scene()
    {
        grid.setViewType(Tavlon::Grid::UndefinedView);
        child->setViewType(Tavlon::Grid::UndefinedView);
    }

    CountingModel model;
    QWidget frame;
    Tavlon::Grid *child; // child of the frame
    Tavlon::Grid grid;
    Tavlon::GridTableView *view = nullptr;
    QTableView table;
};

// A child grid and QTableView over a model too wide for them, for the horizontal scroll.
struct WideScene
{
    explicit WideScene(int rows)
        : model(rows, WideColumns)
        , child(new Tavlon::Grid(&frame))
    {
        frame.resize(ViewSize);
        child->setGeometry(QRect(QPoint(0, 0), ViewSize));
        child->setViewType(Tavlon::Grid::TableView);
        view = child->view<Tavlon::GridTableView>();
        view->setModel(&model);
        frame.show();
        table.setModel(&model);
        table.resize(ViewSize);
        table.verticalHeader()->hide();
        table.horizontalHeader()->setDefaultSectionSize(ColumnWidth);
        table.verticalHeader()->setDefaultSectionSize(view->dataRowHeight());
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        table.show();
        QApplication::processEvents();
    }
    ~WideScene() { child->setViewType(Tavlon::Grid::UndefinedView); }

    CountingModel model;
    QWidget frame;
    Tavlon::Grid *child; // child of the frame
    Tavlon::GridTableView *view = nullptr;
    QTableView table;
};

std::map<int, std::unique_ptr<WideScene>> &wideScenes()
{
    static std::map<int, std::unique_ptr<WideScene>> instance;
    return instance;
}

WideScene &wideScene(int rows)
{
    std::unique_ptr<WideScene> &entry = wideScenes()[rows];
    if (!entry)
        entry = std::make_unique<WideScene>(rows);
    return *entry;
}

// Out ColumnSteps columns and back, so that every step is one column.
int columnAt(int step)
{
    return step <= ColumnSteps ? step : 2 * ColumnSteps - step;
}

std::map<int, std::unique_ptr<Scene>> &scenes()
{
    static std::map<int, std::unique_ptr<Scene>> instance;
    return instance;
}

Scene &scene(int rows)
{
    std::unique_ptr<Scene> &entry = scenes()[rows];
    if (!entry)
        entry = std::make_unique<Scene>(rows);
    return *entry;
}

// Paints what the last change marked dirty, as the event loop would.
void flushPaint(QWidget *window)
{
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

void gridLayout(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    Tavlon::GridTableViewPrivate::get(s.view)->updateLayout(true);
    long made = 0;
    long passes = 0;
    for (auto _ : state) {
        const long before = allocations();
        Tavlon::GridTableViewPrivate::get(s.view)->updateLayout(true);
        made += allocations() - before;
        ++passes;
    }
    state.counters["allocs/pass"] = double(made) / double(passes);
}

void tableLayout(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    for (auto _ : state)
        s.table.doItemsLayout();
}

void gridScroll(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    Tavlon::GridGraphicPrimitiveScrollBar *bar = s.view->tableViewGraphic()->verticalScrollBar();
    int step = 0;
    const long calls = s.model.calls();
    for (auto _ : state) {
        step = step == 400 ? 0 : step + 1;
        bar->setValue(step * Tavlon::GridTableViewGraphic::RowScrollUnit);
        // The relayout the grid defers by 25 ms runs at once, as QTableView lays out.
        s.view->tableViewGraphic()->relayoutTimer()->stop();
        QMetaObject::invokeMethod(s.view->tableViewGraphic(), "updateYScrollByTimeout");
        flushPaint(&s.grid);
    }
    state.counters["data/step"] = double(s.model.calls() - calls) / double(state.iterations());
}

void childGridScroll(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    auto *view = s.child->view<Tavlon::GridTableView>();
    Tavlon::GridGraphicPrimitiveScrollBar *bar = view->tableViewGraphic()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        step = step == 400 ? 0 : step + 1;
        bar->setValue(step * Tavlon::GridTableViewGraphic::RowScrollUnit);
        view->tableViewGraphic()->relayoutTimer()->stop();
        QMetaObject::invokeMethod(view->tableViewGraphic(), "updateYScrollByTimeout");
        flushPaint(&s.frame);
    }
}

void tableScroll(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    QScrollBar *bar = s.table.verticalScrollBar();
    int step = 0;
    const long calls = s.model.calls();
    for (auto _ : state) {
        step = step == 400 ? 0 : step + 1;
        bar->setValue(step);
        flushPaint(&s.table);
    }
    state.counters["data/step"] = double(s.model.calls() - calls) / double(state.iterations());
}

void childGridScrollColumn(benchmark::State &state)
{
    WideScene &s = wideScene(int(state.range(0)));
    QScrollBar *bar = s.view->tableViewGraphic()->horizontalScrollBar();
    if (bar->maximum() < ColumnSteps * ColumnWidth) {
        state.SkipWithError("the grid cannot scroll by enough columns");
        return;
    }
    int step = 0;
    const long calls = s.model.calls();
    for (auto _ : state) {
        step = (step + 1) % (2 * ColumnSteps);
        bar->setValue(columnAt(step) * ColumnWidth);
        flushPaint(&s.frame);
    }
    state.counters["data/step"] = double(s.model.calls() - calls) / double(state.iterations());
}

void tableScrollColumn(benchmark::State &state)
{
    WideScene &s = wideScene(int(state.range(0)));
    QScrollBar *bar = s.table.horizontalScrollBar();
    if (bar->maximum() < ColumnSteps) {
        state.SkipWithError("the table cannot scroll by enough columns");
        return;
    }
    int step = 0;
    const long calls = s.model.calls();
    for (auto _ : state) {
        step = (step + 1) % (2 * ColumnSteps);
        bar->setValue(columnAt(step));
        flushPaint(&s.table);
    }
    state.counters["data/step"] = double(s.model.calls() - calls) / double(state.iterations());
}

void gridPaint(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        s.grid.render(&image);
}

void tablePaint(benchmark::State &state)
{
    Scene &s = scene(int(state.range(0)));
    QImage image(ViewSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        s.table.render(&image);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto us = benchmark::kMicrosecond;
    for (int rows : {1000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("Layout/Grid", gridLayout)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("Layout/QTableView", tableLayout)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("ScrollPaint/Grid", gridScroll)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("ScrollPaint/QTableView", tableScroll)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("ScrollPaint/ChildGrid", childGridScroll)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("ScrollPaintColumn/ChildGrid", childGridScrollColumn)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("ScrollPaintColumn/QTableView", tableScrollColumn)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("FullPaint/Grid", gridPaint)->Arg(rows)->Unit(us);
        benchmark::RegisterBenchmark("FullPaint/QTableView", tablePaint)->Arg(rows)->Unit(us);
    }
    benchmark::RunSpecifiedBenchmarks();
    scenes().clear();
    wideScenes().clear();
    return 0;
}
