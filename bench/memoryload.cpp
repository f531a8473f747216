// Memory of 10M rows (by default) of a 4-column model computed on the fly:
// the data controller alone, a shown grid with a table view (1024x768,
// offscreen, painted once; scrolling by rows, and by pixels) and QTableView
// over QSortFilterProxyModel, each in a process of its own, after setting the
// model, after an int sort and after a text sort. Prints the peak heap growth
// and the peak RSS.
//
//   bench_memoryload [--rows=N]              runs every case, prints a table
//   bench_memoryload --case=NAME [--rows=N]  one case: controller, grid, grid-pixels or table

#include "computedmodel.h"
#include "heapcounter.h"

#include "grid.h"
#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Tavlon;

namespace {

const QSize ViewSize(1024, 768);
// The phase number a child prints, 0 to 2, indexes this in runAll, so the order must follow the
// report() calls.
const char *const Phases[] = {"set model", "int sort", "text sort"};
// runAll passes these as --case and main compares them as text: a name main does not know exits
// with 2 and is printed as failed.
const char *const Cases[] = {"controller", "grid", "grid-pixels", "table"};

long long g_baseline = 0;

// ru_maxrss is the high-water mark of the process, in KiB on Linux, so 2048 gives 2.0. It never
// falls: a later phase's figure includes the earlier ones.
double peakRssMB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One line per phase: "phase;peak heap MB;peak RSS MB;seconds".
void report(int phase, const QElapsedTimer &timer)
{
    // The heap peak is not reset between phases, so this is the highest growth so far, while the
    // seconds cover one phase. A baseline of 5000000 and a peak of 85000000 print 80.0.
    std::printf("%d;%.1f;%.1f;%.2f\n", phase, double(HeapCounter::peak() - g_baseline) / 1e6, peakRssMB(),
        double(timer.elapsed()) / 1000.0);
    std::fflush(stdout);
}

// Handling an event can post further ones, hence more than one pass.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void runController(ComputedModel &model)
{
    GridModelController controller(nullptr);
    QElapsedTimer timer;
    timer.start();
    controller.setModel(&model);
    report(0, timer);
    timer.restart();
    controller.setSortColumn(ComputedModel::IntColumn, -1, GridSortEntry::Ascending);
    controller.reset();
    report(1, timer);
    timer.restart();
    // Takes the int column out, so that the text sort is measured alone.
    controller.clearSortColumns();
    controller.setSortColumn(ComputedModel::TextColumn, -1, GridSortEntry::Ascending);
    controller.reset();
    report(2, timer);
}

// Scrolling by pixels makes the view place every row.
void runGrid(ComputedModel &model, bool byPixels)
{
    Grid grid;
    grid.resize(ViewSize);
    grid.setViewType(Grid::TableView);
    auto *view = grid.view<GridTableView>();
    if (byPixels)
        view->options()->setScrollRowMode(GridViewOptions::ScrollByPixels);
    QElapsedTimer timer;
    timer.start();
    view->setModel(&model);
    grid.show();
    // repaint() paints at once instead of posting a request, so the painting falls within the
    // phase's time.
    grid.repaint();
    settle();
    report(0, timer);
    auto column = [view](int index) { return qobject_cast<GridTableColumn *>(view->column(index)); };
    timer.restart();
    column(ComputedModel::IntColumn)->setSortOrder(GridSortEntry::Ascending);
    grid.repaint();
    settle();
    report(1, timer);
    timer.restart();
    column(ComputedModel::IntColumn)->setSortOrder(GridSortEntry::NoSort);
    column(ComputedModel::TextColumn)->setSortOrder(GridSortEntry::Ascending);
    grid.repaint();
    settle();
    report(2, timer);
    grid.setViewType(Grid::UndefinedView);
}

void runTable(ComputedModel &model)
{
    // Declared before the table, so it is destroyed after the view that shows it.
    QSortFilterProxyModel proxy;
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    QTableView table;
    table.resize(ViewSize);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QElapsedTimer timer;
    timer.start();
    proxy.setSourceModel(&model);
    table.setModel(&proxy);
    table.show();
    table.repaint();
    settle();
    report(0, timer);
    timer.restart();
    // The proxy sorts by one column at a time: the text sort below replaces this one without any
    // clearing.
    proxy.sort(ComputedModel::IntColumn);
    table.repaint();
    settle();
    report(1, timer);
    timer.restart();
    proxy.sort(ComputedModel::TextColumn);
    table.repaint();
    settle();
    report(2, timer);
}

// Each child is waited for before the next starts, so cases do not compete for the processor, and
// neither heap counters nor the RSS mark carry over.
int runAll(const QString &program, int rows)
{
    if (!HeapCounter::available())
        std::printf("(no heap counter under AddressSanitizer: heap figures read 0)\n");
    std::printf("%d rows, 4 columns computed on the fly\n\n", rows);
    std::printf("%-12s %-10s %14s %13s %9s\n", "case", "after", "peak heap MB", "peak RSS MB", "seconds");
    for (const char *name : Cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            program, {QStringLiteral("--case=%1").arg(QLatin1String(name)), QStringLiteral("--rows=%1").arg(rows)});
        // -1 lifts the default limit of 30 seconds; a child that cannot start also gives false
        // here.
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("%-12s failed\n", name);
            continue;
        }
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.split(';');
            // The piece after the last newline is empty and counts as one field, so it is skipped.
            // "1;80.0;95.3;1.25" has four and prints as "int sort".
            if (fields.size() != 4)
                continue;
            std::printf("%-12s %-10s %14s %13s %9s\n", name, Phases[fields[0].toInt()], fields[1].constData(),
                fields[2].constData(), fields[3].constData());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int rows = 10000000;
    const char *which = nullptr;
    // Both prefixes are 7 characters long. atoi gives 0 for text that is no number, so --rows=abc
    // runs with 1 row.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            rows = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--case=", 7) == 0)
            which = argv[i] + 7;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!which)
        return runAll(QCoreApplication::applicationFilePath(), rows);

    ComputedModel model(rows);
    // Read once the application and the model exist, so their own heap is left out; resetPeak then
    // starts the peak from that level, before the case runs.
    g_baseline = HeapCounter::live();
    HeapCounter::resetPeak();
    if (std::strcmp(which, "controller") == 0)
        runController(model);
    else if (std::strcmp(which, "grid") == 0)
        runGrid(model, false);
    else if (std::strcmp(which, "grid-pixels") == 0)
        runGrid(model, true);
    else if (std::strcmp(which, "table") == 0)
        runTable(model);
    else
        return 2;
    return 0;
}
