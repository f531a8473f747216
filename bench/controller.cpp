// The data controller next to QSortFilterProxyModel doing the same work on the
// same model, and next to the floor: the least work the result needs (for a
// sort, std::sort of the keys including their extraction from the model; for
// a change, the model's own work with nothing attached; for grouping and
// summaries, one pass of reads per row).
//
//   bench_controller [--rows=N] [benchmark flags]     (N defaults to 100000)

#include "controllermemory.h"
#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridselectedcells.h"
#include "gridselectionrange.h"
#include "gridsummary.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using Tavlon::GridModelController;
using Tavlon::GridSortEntry;
using Tavlon::GridSummary;

namespace {

int g_rows = 100000;
const int BlockRows = 10000;

// Columns: 0 int, 1 double, 2 mixed-case text, 3 int with many ties, 4 int
// of 10 values, 5 int of rows / 2 values.
class BenchModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_ints.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const size_t row = size_t(index.row());
        switch (index.column()) {
        case 0:
            return m_ints[row];
        case 1:
            return m_reals[row];
        case 2:
            return m_texts[row];
        case 3:
            return m_groups[row];
        case 4:
            return m_tens[row];
        default:
            return m_pairs[row];
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || (index.column() != 0 && index.column() != 4) || role != Qt::EditRole)
            return false;
        (index.column() == 0 ? m_ints : m_tens)[size_t(index.row())] = value.toInt();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        m_ints.erase(m_ints.begin() + row, m_ints.begin() + row + count);
        m_reals.erase(m_reals.begin() + row, m_reals.begin() + row + count);
        m_texts.erase(m_texts.begin() + row, m_texts.begin() + row + count);
        m_groups.erase(m_groups.begin() + row, m_groups.begin() + row + count);
        m_tens.erase(m_tens.begin() + row, m_tens.begin() + row + count);
        m_pairs.erase(m_pairs.begin() + row, m_pairs.begin() + row + count);
        endRemoveRows();
        return true;
    }

    void insertRandomRows(int row, int count)
    {
        beginInsertRows(QModelIndex(), row, row + count - 1);
        std::vector<int> ints;
        std::vector<double> reals;
        std::vector<QString> texts;
        std::vector<int> groups;
        std::vector<int> tens;
        std::vector<int> pairs;
        const int values = qMax(1, (rowCount() + count) / 2);
        for (int i = 0; i < count; ++i) {
            ints.push_back(int(m_random.bounded(1000000)));
            reals.push_back(m_random.generateDouble());
            texts.push_back(randomText());
            groups.push_back(int(m_random.bounded(1000)));
            tens.push_back(int(m_random.bounded(10)));
            pairs.push_back(int(m_random.bounded(values)));
        }
        m_ints.insert(m_ints.begin() + row, ints.begin(), ints.end());
        m_reals.insert(m_reals.begin() + row, reals.begin(), reals.end());
        m_texts.insert(m_texts.begin() + row, texts.begin(), texts.end());
        m_groups.insert(m_groups.begin() + row, groups.begin(), groups.end());
        m_tens.insert(m_tens.begin() + row, tens.begin(), tens.end());
        m_pairs.insert(m_pairs.begin() + row, pairs.begin(), pairs.end());
        endInsertRows();
    }

    // Column 5 gets every value of 0 to rows / 2 - 1 exactly twice, so that
    // grouping by it makes rows / 2 groups.
    void fillPairs()
    {
        for (size_t i = 0; i < m_pairs.size(); ++i)
            m_pairs[i] = int(i / 2);
        std::shuffle(m_pairs.begin(), m_pairs.end(), m_random);
        emit dataChanged(index(0, 5), index(rowCount() - 1, 5));
    }

    int randomRow() { return int(m_random.bounded(rowCount())); }
    int randomInt() { return int(m_random.bounded(1000000)); }

private:
    QString randomText()
    {
        static const char letters[] = "abcdefghABCDEFGH";
        char text[8];
        for (char &c : text)
            c = letters[m_random.bounded(16)];
        return QString::fromLatin1(text, 8);
    }

    QRandomGenerator m_random {2024};
    std::vector<int> m_ints;
    std::vector<double> m_reals;
    std::vector<QString> m_texts;
    std::vector<int> m_groups;
    std::vector<int> m_tens;
    std::vector<int> m_pairs;
};

BenchModel *g_model = nullptr;

// The model as its users see it: calls go through the interface, as the
// controller's do, and are not inlined into a floor's loop.
QAbstractItemModel *opaqueModel()
{
    QAbstractItemModel *model = g_model;
    benchmark::DoNotOptimize(model);
    return model;
}

// Orders by the tie-heavy int column, then by text without regard to case.
class TwoColumnProxy : public QSortFilterProxyModel
{
protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        const QAbstractItemModel *model = sourceModel();
        const int a = model->data(left.siblingAtColumn(3)).toInt();
        const int b = model->data(right.siblingAtColumn(3)).toInt();
        if (a != b)
            return a < b;
        return model->data(left.siblingAtColumn(2))
                   .toString()
                   .compare(model->data(right.siblingAtColumn(2)).toString(), Qt::CaseInsensitive)
            < 0;
    }
};

void prepareProxy(QSortFilterProxyModel &proxy)
{
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(g_model);
    benchmark::DoNotOptimize(proxy.rowCount());
}

// Build

void buildController(benchmark::State &state)
{
    for (auto _ : state) {
        GridModelController controller(nullptr);
        controller.setModel(g_model);
        benchmark::DoNotOptimize(controller.sortedRowCount());
        state.PauseTiming();
        controller.setModel(nullptr);
        state.ResumeTiming();
    }
}

void buildProxy(benchmark::State &state)
{
    for (auto _ : state) {
        QSortFilterProxyModel proxy;
        prepareProxy(proxy);
        benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(proxy.rowCount() - 1, 0)).row());
        state.PauseTiming();
        proxy.setSourceModel(nullptr);
        state.ResumeTiming();
    }
}

void buildFloor(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<int> rows(size_t(g_model->rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        benchmark::DoNotOptimize(rows.data());
    }
}

// Sorting by one column

void sortController(benchmark::State &state, int column)
{
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    controller.setSortColumn(column, -1, GridSortEntry::Ascending);
    for (auto _ : state) {
        controller.reset();
        benchmark::DoNotOptimize(controller.sortedRow(0));
    }
}

void sortProxy(benchmark::State &state, int column)
{
    QSortFilterProxyModel proxy;
    prepareProxy(proxy);
    for (auto _ : state) {
        state.PauseTiming();
        proxy.sort(-1);
        state.ResumeTiming();
        proxy.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(0, 0)).row());
    }
}

template <typename Key, typename Less> void sortFloorWith(benchmark::State &state, int column, Key key, Less less)
{
    using Value = decltype(key(QVariant()));
    for (auto _ : state) {
        const int rows = g_model->rowCount();
        std::vector<std::pair<Value, int>> keys;
        keys.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row)
            keys.emplace_back(key(g_model->data(g_model->index(row, column))), row);
        std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
            if (less(a.first, b.first))
                return true;
            if (less(b.first, a.first))
                return false;
            return a.second < b.second;
        });
        benchmark::DoNotOptimize(keys.data());
    }
}

void sortFloor(benchmark::State &state, int column)
{
    switch (column) {
    case 0:
        sortFloorWith(
            state, column, [](const QVariant &v) { return v.toInt(); }, std::less<int>());
        break;
    case 1:
        sortFloorWith(
            state, column, [](const QVariant &v) { return v.toDouble(); }, std::less<double>());
        break;
    default:
        sortFloorWith(
            state, column, [](const QVariant &v) { return v.toString(); },
            [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
        break;
    }
}

// Sorting by two columns

void sortTwoController(benchmark::State &state)
{
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    controller.setSortColumn(3, -1, GridSortEntry::Ascending);
    controller.setSortColumn(2, -1, GridSortEntry::Ascending);
    for (auto _ : state) {
        controller.reset();
        benchmark::DoNotOptimize(controller.sortedRow(0));
    }
}

void sortTwoProxy(benchmark::State &state)
{
    TwoColumnProxy proxy;
    prepareProxy(proxy);
    for (auto _ : state) {
        state.PauseTiming();
        proxy.sort(-1);
        state.ResumeTiming();
        proxy.sort(3, Qt::AscendingOrder);
        benchmark::DoNotOptimize(proxy.mapToSource(proxy.index(0, 0)).row());
    }
}

void sortTwoFloor(benchmark::State &state)
{
    struct Key
    {
        int group;
        QString text;
        int row;
    };
    for (auto _ : state) {
        const int rows = g_model->rowCount();
        std::vector<Key> keys;
        keys.reserve(size_t(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(
                {g_model->data(g_model->index(row, 3)).toInt(), g_model->data(g_model->index(row, 2)).toString(), row});
        std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
            if (a.group != b.group)
                return a.group < b.group;
            const int text = QString::compare(a.text, b.text, Qt::CaseInsensitive);
            if (text != 0)
                return text < 0;
            return a.row < b.row;
        });
        benchmark::DoNotOptimize(keys.data());
    }
}

// Changes on a view sorted by the int column

void setDataLoop(benchmark::State &state)
{
    for (auto _ : state) {
        const int row = g_model->randomRow();
        g_model->setData(g_model->index(row, 0), g_model->randomInt());
    }
}

void insertLoop(benchmark::State &state)
{
    for (auto _ : state) {
        const int at = g_model->rowCount() / 2;
        g_model->insertRandomRows(at, BlockRows);
        state.PauseTiming();
        g_model->removeRows(at, BlockRows);
        state.ResumeTiming();
    }
}

void removeLoop(benchmark::State &state)
{
    for (auto _ : state) {
        const int at = g_model->rowCount() / 3;
        g_model->removeRows(at, BlockRows);
        state.PauseTiming();
        g_model->insertRandomRows(at, BlockRows);
        state.ResumeTiming();
    }
}

template <void (*Loop)(benchmark::State &)> void onSortedController(benchmark::State &state)
{
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    controller.reset();
    Loop(state);
    state.counters["rows"] = controller.sortedRowCount();
}

template <void (*Loop)(benchmark::State &)> void onSortedProxy(benchmark::State &state)
{
    QSortFilterProxyModel proxy;
    prepareProxy(proxy);
    proxy.sort(0, Qt::AscendingOrder);
    Loop(state);
    state.counters["rows"] = proxy.rowCount();
}

template <void (*Loop)(benchmark::State &)> void onBareModel(benchmark::State &state)
{
    Loop(state);
}

// Grouping: regrouping the sorted rows after a change of one row, next to
// reading each row's grouping value once in the same order.

std::vector<int> orderBy(int column)
{
    std::vector<int> rows(size_t(g_model->rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    std::vector<int> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keys[i] = g_model->data(g_model->index(int(i), column)).toInt();
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return rows;
}

void groupController(benchmark::State &state, int column)
{
    if (column == 5)
        g_model->fillPairs();
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    controller.setGroupColumn(column, -1, GridSortEntry::Ascending);
    controller.reset();
    for (auto _ : state) {
        // A change of a column that is not grouped: the rows are regrouped.
        g_model->setData(g_model->index(g_model->randomRow(), 0), g_model->randomInt());
        benchmark::DoNotOptimize(controller.groupCount());
    }
    state.counters["groups"] = controller.groupCount();
}

void groupFloor(benchmark::State &state, int column)
{
    if (column == 5)
        g_model->fillPairs();
    const std::vector<int> rows = orderBy(column);
    QAbstractItemModel *model = opaqueModel();
    for (auto _ : state) {
        int groups = 0;
        int previous = -1;
        for (int row : rows) {
            const int value = model->data(model->index(row, column)).toInt();
            groups += value != previous;
            previous = value;
        }
        benchmark::DoNotOptimize(groups);
    }
}

// Footer summaries of five kinds, next to reading their cells once per row.

void setFiveSummaries(GridModelController &controller)
{
    GridSummary *summary = controller.summary();
    summary->beginUpdate();
    summary->setFooterSummary(0, Qt::DisplayRole, GridSummary::Minimum); // minimum
    summary->setFooterSummary(1, Qt::DisplayRole, GridSummary::Sum); // sum
    summary->setFooterSummary(3, Qt::DisplayRole, GridSummary::Maximum); // maximum
    summary->setFooterSummary(4, Qt::DisplayRole, GridSummary::Average); // average
    summary->setFooterSummary(5, Qt::DisplayRole, GridSummary::Count); // count
    summary->endUpdate();
}

void summaryController(benchmark::State &state)
{
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    setFiveSummaries(controller);
    for (auto _ : state) {
        controller.summary()->calculate();
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
}

void summaryFloor(benchmark::State &state)
{
    const int columns[] = {0, 1, 3, 4, 5};
    QAbstractItemModel *model = opaqueModel();
    for (auto _ : state) {
        double totals[5] = {};
        const int rows = model->rowCount();
        for (int row = 0; row < rows; ++row) {
            for (int i = 0; i < 5; ++i)
                totals[i] += model->data(model->index(row, columns[i])).toDouble();
        }
        benchmark::DoNotOptimize(totals);
    }
}

// Live edits: one setData on the sort column of a controller sorted by it,
// grouped by the 10-value column, with the five footer summaries and a group
// summary, next to a proxy sorted by the same column, on models of their own
// size.

BenchModel *modelOfSize(int rows)
{
    static std::map<int, std::unique_ptr<BenchModel>> models;
    std::unique_ptr<BenchModel> &model = models[rows];
    if (!model) {
        model = std::make_unique<BenchModel>();
        model->insertRandomRows(0, rows);
    }
    return model.get();
}

void setUpLiveController(GridModelController &controller, BenchModel *model)
{
    controller.setModel(model);
    controller.beginUpdate();
    controller.setGroupColumn(4, -1, GridSortEntry::Ascending);
    controller.setSortColumn(0, -1, GridSortEntry::Ascending);
    setFiveSummaries(controller);
    controller.summary()->setGroupSummaryAll(1, Qt::DisplayRole, GridSummary::Sum);
    controller.endUpdate();
    controller.reset();
}

void editLiveController(benchmark::State &state, int rows)
{
    BenchModel *model = modelOfSize(rows);
    GridModelController controller(nullptr);
    setUpLiveController(controller, model);
    // The first change builds the map from model rows to sorted positions
    // (the calculation kept each row's values already); it is reported
    // apart from the steady cost.
    QElapsedTimer first;
    first.start();
    model->setData(model->index(model->randomRow(), 0), model->randomInt());
    state.counters["firstEditMs"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        model->setData(model->index(model->randomRow(), 0), model->randomInt());
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
    state.counters["groups"] = controller.groupCount();
}

// An edit of the grouping column to a value no row had: the row leaves its
// group for a group made for it.
void editNewGroupController(benchmark::State &state, int rows)
{
    BenchModel *model = modelOfSize(rows);
    GridModelController controller(nullptr);
    setUpLiveController(controller, model);
    model->setData(model->index(model->randomRow(), 0), model->randomInt());
    int value = 1000;
    for (auto _ : state) {
        model->setData(model->index(model->randomRow(), 4), ++value);
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
    state.counters["groups"] = controller.groupCount();
}

void editLiveProxy(benchmark::State &state, int rows)
{
    BenchModel *model = modelOfSize(rows);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model);
    proxy.sort(0, Qt::AscendingOrder);
    for (auto _ : state)
        model->setData(model->index(model->randomRow(), 0), model->randomInt());
}

// The same edit committed as the view commits a cell: inside an update.
void editCommittedController(benchmark::State &state, int rows)
{
    BenchModel *model = modelOfSize(rows);
    GridModelController controller(nullptr);
    setUpLiveController(controller, model);
    model->setData(model->index(model->randomRow(), 0), model->randomInt());
    for (auto _ : state) {
        controller.beginUpdate();
        model->setData(model->index(model->randomRow(), 0), model->randomInt());
        controller.endUpdate();
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
}

// A burst of changes inside one update, on the same controller.
void editBurstController(benchmark::State &state, int rows)
{
    BenchModel *model = modelOfSize(rows);
    GridModelController controller(nullptr);
    setUpLiveController(controller, model);
    for (auto _ : state) {
        controller.beginUpdate();
        for (int i = 0; i < BlockRows; ++i)
            model->setData(model->index(model->randomRow(), 0), model->randomInt());
        controller.endUpdate();
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
}

// A press on a cell opens and closes an update that changes nothing.
void emptyUpdateController(benchmark::State &state)
{
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    setFiveSummaries(controller);
    for (auto _ : state) {
        controller.beginUpdate();
        controller.endUpdate();
        benchmark::DoNotOptimize(controller.summary()->footerValue(1));
    }
}

// Expanding and collapsing every group of the rows / 2 groups of column 5.

void expandCollapseController(benchmark::State &state)
{
    g_model->fillPairs();
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    controller.setGroupColumn(5, -1, GridSortEntry::Ascending);
    controller.reset();
    for (auto _ : state) {
        controller.expandAll();
        controller.collapseAll();
        benchmark::DoNotOptimize(controller.rowCount());
    }
    state.counters["groups"] = controller.groupCount();
}

// The same flag and header-row passes over plain records.
void expandCollapseFloor(benchmark::State &state)
{
    struct Record
    {
        int first, last, header;
        bool expanded;
    };
    std::vector<Record> records(size_t(g_model->rowCount() / 2));
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = {int(2 * i), int(2 * i + 1), -1, false};
    for (auto _ : state) {
        for (bool expanded : {true, false}) {
            int last = -1;
            for (Record &record : records) {
                record.expanded = expanded;
                record.header = last + 1;
                last = expanded ? last + record.last - record.first + 2 : record.header;
            }
            benchmark::DoNotOptimize(last);
        }
    }
}

// Selecting every cell of the first rows and walking the selection. The heap
// the walk takes is reported, to show it does not grow with the rows.

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void selectAllController(benchmark::State &state)
{
    const int rows = qMin(int(state.range(0)), g_model->rowCount());
    const int columns = int(state.range(1));
    GridModelController controller(nullptr);
    controller.setModel(g_model);
    size_t grown = 0;
    long cells = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        controller.setPendingSelection({Tavlon::GridSelectionRange(
            &controller, controller.row(0)->cell(0), controller.row(rows - 1)->cell(columns - 1))});
        controller.commitSelection();
        cells = 0;
        Tavlon::GridSelectedCells *selected = controller.selectedCells();
        for (; !selected->atEnd(); selected->next())
            ++cells;
        grown = std::max(grown, heapInUse() > before ? heapInUse() - before : 0);
        benchmark::DoNotOptimize(cells);
        controller.clearSelection();
    }
    state.counters["cells"] = double(cells);
    state.counters["heapBytes"] = double(grown);
}

void selectAllFloor(benchmark::State &state)
{
    const int rows = qMin(int(state.range(0)), g_model->rowCount());
    const int columns = int(state.range(1));
    for (auto _ : state) {
        long cells = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(cells += row + column);
        }
    }
}

// Prints each benchmark as it comes, and remembers the times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the medians stand for the runs.
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                m_times[run.benchmark_name()] = seconds;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_times[run.run_name.str()] = seconds;
        }
    }

    void printRatios(const std::vector<std::string> &groups) const
    {
        std::printf("\nRatios at %d rows (controller time divided by the other's):\n", g_rows);
        std::printf("%-12s %12s %12s\n", "", "vs proxy", "vs floor");
        for (const std::string &group : groups) {
            const double controller = time(group + "/Controller");
            const double proxy = time(group + "/Proxy");
            const double floor = time(group + "/Floor");
            if (controller <= 0)
                continue;
            // A dash where the run has no such benchmark.
            auto ratio = [controller](double other) {
                char text[32] = "-";
                if (other > 0)
                    std::snprintf(text, sizeof text, "%.3f", controller / other);
                return std::string(text);
            };
            std::printf("%-12s %12s %12s\n", group.c_str(), ratio(proxy).c_str(), ratio(floor).c_str());
        }
    }

    // A cell press's empty update as a share of a full summary calculation.
    void printEmptyUpdateShare() const
    {
        const double empty = time("EmptyUpdate/Controller");
        const double full = time("Summary5/Controller");
        if (empty > 0 && full > 0)
            std::printf("%-12s %.2g%% of a full calculation\n", "EmptyUpdate", 100.0 * empty / full);
    }

private:
    double time(const std::string &name) const
    {
        auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) == 0)
            g_rows = std::max(BlockRows, std::atoi(argv[i] + 7));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    BenchModel model;
    model.insertRandomRows(0, g_rows);
    g_model = &model;

    const auto ms = benchmark::kMillisecond;
    const auto us = benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("Build/Controller", buildController)->Unit(ms);
    benchmark::RegisterBenchmark("Build/Proxy", buildProxy)->Unit(ms);
    benchmark::RegisterBenchmark("Build/Floor", buildFloor)->Unit(ms);
    const char *sorts[] = {"SortInt", "SortDouble", "SortText"};
    for (int column = 0; column < 3; ++column) {
        const std::string name = sorts[column];
        benchmark::RegisterBenchmark((name + "/Controller").c_str(), sortController, column)->Unit(ms);
        benchmark::RegisterBenchmark((name + "/Proxy").c_str(), sortProxy, column)->Unit(ms);
        benchmark::RegisterBenchmark((name + "/Floor").c_str(), sortFloor, column)->Unit(ms);
    }
    benchmark::RegisterBenchmark("SortTwo/Controller", sortTwoController)->Unit(ms);
    benchmark::RegisterBenchmark("SortTwo/Proxy", sortTwoProxy)->Unit(ms);
    benchmark::RegisterBenchmark("SortTwo/Floor", sortTwoFloor)->Unit(ms);
    benchmark::RegisterBenchmark("SetData/Controller", onSortedController<setDataLoop>)->Unit(us);
    benchmark::RegisterBenchmark("SetData/Proxy", onSortedProxy<setDataLoop>)->Unit(us);
    benchmark::RegisterBenchmark("SetData/Floor", onBareModel<setDataLoop>)->Unit(us);
    for (int rows : {100000, 1000000}) {
        const std::string size = rows == 100000 ? "100k" : "1M";
        benchmark::RegisterBenchmark(("EditLive" + size + "/Controller").c_str(), editLiveController, rows)->Unit(us);
        benchmark::RegisterBenchmark(("EditLive" + size + "/Proxy").c_str(), editLiveProxy, rows)->Unit(us);
    }
    benchmark::RegisterBenchmark("EditCommitted1M/Controller", editCommittedController, 1000000)->Unit(us);
    benchmark::RegisterBenchmark("EditBurst10k1M/Controller", editBurstController, 1000000)->Unit(ms);
    benchmark::RegisterBenchmark("EditNewGroup1M/Controller", editNewGroupController, 1000000)->Unit(ms);
    benchmark::RegisterBenchmark("Insert10k/Controller", onSortedController<insertLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Insert10k/Proxy", onSortedProxy<insertLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Insert10k/Floor", onBareModel<insertLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Remove10k/Controller", onSortedController<removeLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Remove10k/Proxy", onSortedProxy<removeLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Remove10k/Floor", onBareModel<removeLoop>)->Unit(ms);
    benchmark::RegisterBenchmark("Group10/Controller", groupController, 4)->Unit(ms);
    benchmark::RegisterBenchmark("Group10/Floor", groupFloor, 4)->Unit(ms);
    benchmark::RegisterBenchmark("GroupHalf/Controller", groupController, 5)->Unit(ms);
    benchmark::RegisterBenchmark("GroupHalf/Floor", groupFloor, 5)->Unit(ms);
    benchmark::RegisterBenchmark("Summary5/Controller", summaryController)->Unit(ms);
    benchmark::RegisterBenchmark("Summary5/Floor", summaryFloor)->Unit(ms);
    benchmark::RegisterBenchmark("EmptyUpdate/Controller", emptyUpdateController)->Unit(us);
    benchmark::RegisterBenchmark("ExpandCollapse/Controller", expandCollapseController)->Unit(ms);
    benchmark::RegisterBenchmark("ExpandCollapse/Floor", expandCollapseFloor)->Unit(ms);
    benchmark::RegisterBenchmark("SelectAll/Controller", selectAllController)
        ->Args({100000, 10})
        ->Args({g_rows, 10})
        ->Unit(ms);
    benchmark::RegisterBenchmark("SelectAll/Floor", selectAllFloor)->Args({100000, 10})->Args({g_rows, 10})->Unit(ms);

    registerControllerMemoryBenchmarks();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({"Build", "SortInt", "SortDouble", "SortText", "SortTwo", "SetData", "EditLive100k",
        "EditLive1M", "Insert10k", "Remove10k", "Group10", "GroupHalf", "Summary5", "ExpandCollapse"});
    reporter.printEmptyUpdateShare();
    benchmark::Shutdown();
    return 0;
}
