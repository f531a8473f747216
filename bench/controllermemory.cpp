// Peak heap growth of the data controller next to QSortFilterProxyModel over
// the same 1M-row model computed on the fly: setting the model, then sorting
// by an int column, and (from a fresh start) by a text column. Each benchmark
// runs both and reports the peaks in bytes per row and as a ratio.

#include "controllermemory.h"
#include "computedmodel.h"
#include "heapcounter.h"

#include "gridmodelcontroller.h"
#include "gridsortentry.h"

#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

#include <functional>

using Tavlon::GridModelController;
using Tavlon::GridSortEntry;

namespace {

const int MemoryRows = 1000000;

enum class Step { SetModel, SortInt, SortText };

// The highest live heap above the level before the work, while it ran.
long long peakGrowth(const std::function<void()> &work)
{
    const long long before = HeapCounter::live();
    HeapCounter::resetPeak();
    work();
    return HeapCounter::peak() - before;
}

long long controllerPeak(ComputedModel &model, Step step)
{
    long long peak = 0;
    {
        GridModelController controller(nullptr);
        peak = peakGrowth([&] {
            controller.setModel(&model);
            if (step == Step::SetModel)
                return;
            const int column = step == Step::SortInt ? ComputedModel::IntColumn : ComputedModel::TextColumn;
            controller.setSortColumn(column, -1, GridSortEntry::Ascending);
            controller.reset();
            benchmark::DoNotOptimize(controller.sortedRow(0));
        });
    }
    return peak;
}

long long proxyPeak(ComputedModel &model, Step step)
{
    long long peak = 0;
    {
        QSortFilterProxyModel proxy;
        proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
        peak = peakGrowth([&] {
            proxy.setSourceModel(&model);
            benchmark::DoNotOptimize(proxy.rowCount());
            if (step == Step::SetModel)
                return;
            proxy.sort(step == Step::SortInt ? ComputedModel::IntColumn : ComputedModel::TextColumn);
            benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(0, 0)).row());
        });
    }
    return peak;
}

void heapPeak(benchmark::State &state, Step step)
{
    if (!HeapCounter::available()) {
        state.SkipWithError("no heap counter under AddressSanitizer");
        return;
    }
    ComputedModel model(MemoryRows);
    long long controller = 0;
    long long proxy = 0;
    for (auto _ : state) {
        controller = controllerPeak(model, step);
        proxy = proxyPeak(model, step);
    }
    const double rows = MemoryRows;
    state.counters["controller_B/row"] = double(controller) / rows;
    state.counters["proxy_B/row"] = double(proxy) / rows;
    state.counters["controller_MB"] = double(controller) / 1e6;
    state.counters["proxy_MB"] = double(proxy) / 1e6;
    state.counters["ratio"] = proxy > 0 ? double(controller) / double(proxy) : 0.0;
}

} // namespace

void registerControllerMemoryBenchmarks()
{
    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("HeapPeak1M/SetModel", heapPeak, Step::SetModel)->Iterations(1)->Unit(ms);
    benchmark::RegisterBenchmark("HeapPeak1M/SortInt", heapPeak, Step::SortInt)->Iterations(1)->Unit(ms);
    benchmark::RegisterBenchmark("HeapPeak1M/SortText", heapPeak, Step::SortText)->Iterations(1)->Unit(ms);
}
