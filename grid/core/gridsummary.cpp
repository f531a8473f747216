/*
 * Calculates footer and group summaries and keeps them current as rows change. A full pass in
 * calculate reads the sorted rows through the controller's value cache, fills the cells, and
 * leaves a live state beside them: each row's values as counted, the running sums and the rows the
 * extremes came from. With that state updateRows takes old values out and puts new ones in, and
 * falls back to calculate when the state cannot serve. After rows are inserted or groups
 * renumbered, insertRows and remapGroups must bring the state into step before updateRows runs.
 */
#include "gridsummary.h"

#include "autooverridecursor.h"
#include "gridmodelcontroller.h"
#include "gridmodelvaluecache.h"
#include "gridsortentry.h"
#include "gridupdateguard.h"
#include "modelgroup.h"

#include <QAbstractItemModel>

#include <cmath>

namespace Tavlon {

namespace {

using SummaryUpdateGuard = GridUpdateGuard<GridSummary, &GridSummary::beginUpdate, &GridSummary::endUpdate>;


const GridSummaryValue &emptyValue()
{
    static const GridSummaryValue value;
    return value;
}

// Each row's values of one (column, role) as the results hold them: a change
// of the row takes out what it put in.
struct RowValues
{
    int column;
    int role;
    bool numbers; // a sum or average reads it
    std::vector<double> values;
    std::vector<char> readable;

    // False for a row past the rows it was sized for.
    bool store(int row, bool isReadable, const QVariant &value)
    {
        if (row < 0 || size_t(row) >= readable.size())
            return false;
        // The flag, not the 0.0 stored beside it, tells updateRows that there is nothing to take
        // out, since 0.0 may also be a real value.
        readable[size_t(row)] = isReadable;
        if (numbers)
            values[size_t(row)] = isReadable ? value.toDouble() : 0.0;
        return true;
    }
};

// Neumaier's compensated sum: values far apart in size, added and taken
// away again by later changes, leave no rounding behind.
void addCompensated(double &sum, double &compensation, double value)
{
    // The part lost when the sum is rounded goes to compensation, worked out from the larger of
    // the two operands. Adding 1e16, 1 and -1e16 leaves sum at 0, because 1e16 + 1 rounds back to
    // 1e16, but compensation holds 1, so sum + compensation gives 1.
    const double total = sum + value;
    if (std::abs(sum) >= std::abs(value))
        compensation += (sum - total) + value;
    else
        compensation += (value - total) + sum;
    sum = total;
}

// One running summary: the kind's total and count, or the extreme with the
// row it came from and the one type of the values met (mixed types compare
// in no consistent order, so they are recalculated instead).
struct Accumulator
{
    Accumulator(int column, int role, int kind)
        : column(column)
        , role(role)
        , kind(kind)
    {
    }

    int column;
    int role;
    int kind;
    int count = 0;
    double total = 0;
    double compensation = 0;
    QVariant extreme;
    int extremeRow = -1;
    int extremeType = QMetaType::UnknownType;
    bool mixedTypes = false;

    void add(int row, const QVariant &value)
    {
        // Every readable value is counted, empty ones too. updateRows counts by the same rule from
        // the kept readable flags, so both ways reach the same count.
        ++count;
        switch (kind) {
        case GridSummary::Sum:
        case GridSummary::Average: {
            const double number = value.toDouble();
            addCompensated(total, compensation, number);
            break;
        }
        case GridSummary::Count:
            total += 1.0;
            break;
        case GridSummary::Minimum:
        case GridSummary::Maximum: {
            // An empty cell is no candidate: it would sort first and then
            // be replaced by whatever comes next.
            if (value.isNull())
                break;
            if (extremeType == QMetaType::UnknownType)
                extremeType = value.userType();
            else if (value.userType() != extremeType)
                mixedTypes = true;
            const int order = extreme.isNull() ? 0 : GridModelController::compareValues(value, extreme);
            // Among equal values a minimum keeps the first in sorted order and a maximum takes the
            // last. If positions 0 and 3 both hold 5, the minimum comes from position 0 and the
            // maximum from position 3.
            if (extreme.isNull() || (kind == GridSummary::Minimum ? order < 0 : order >= 0)) {
                extreme = value;
                extremeRow = row;
            }
            break;
        }
        default:
            break;
        }
    }

    GridSummaryValue result() const
    {
        // Kind and role are set even when no row was read, because updateRows reads them back from
        // the cell. The value itself stays unset then, so a Sum over no rows is empty and not 0.
        GridSummaryValue value(kind, role);
        value.setCount(count);
        if (kind == GridSummary::Minimum || kind == GridSummary::Maximum)
            value.setValue(extreme);
        else if ((kind == GridSummary::Sum || kind == GridSummary::Average) && count > 0)
            value.setValue(total + compensation);
        else if (kind == GridSummary::Count && count > 0)
            value.setValue(total);
        return value;
    }
};

// Runs the accumulators over the sorted positions first to last; with keep
// (one entry per accumulator, null for none) each value read is kept too.
// False when a row did not fit what keeps it.
bool runAccumulators(GridModelController *controller, std::vector<Accumulator> &accumulators, int first, int last,
    RowValues *const *keep = nullptr)
{
    GridModelValueCache *cache = controller->valueCache();
    bool kept = true;
    for (int position = first; position <= last; ++position) {
        const int row = controller->sortedRow(position);
        for (size_t i = 0; i < accumulators.size(); ++i) {
            Accumulator &accumulator = accumulators[i];
            QVariant value;
            const bool readable = cache->value(accumulator.column, row, &value, accumulator.role);
            if (readable)
                accumulator.add(row, value);
            // The call to store stands before the && so that values go on being kept after one row
            // did not fit; the false result sticks.
            if (keep && keep[i])
                kept = keep[i]->store(row, readable, value) && kept;
        }
    }
    return kept;
}

} // namespace

// What calculate leaves for later row changes: the running figures of the cells and each row's
// values as they were counted. calculate replaces it as a whole. While rowsRead is false the kept
// values are incomplete, so insertRows refuses and updateRows calculates afresh.
struct GridSummary::LiveState
{
    // The figures that a GridSummaryValue does not hold: sum and compensation apart, so that later
    // additions keep their precision, and for an extreme the row and type it rests on.
    struct Cell
    {
        double sum = 0;
        double compensation = 0;
        int extremeRow = -1;
        int extremeType = QMetaType::UnknownType;
        bool mixedTypes = false;
    };

    std::vector<Cell> footer; // per model column
    std::vector<std::vector<Cell>> groups; // beside m_groupCells
    std::vector<RowValues> rows; // kept by the calculation
    QVector<GridSummaryDefinition> definitions; // every one that calculates
    int rowCount = 0;
    bool rowsRead = false;

    RowValues *find(int column, int role)
    {
        for (RowValues &values : rows) {
            if (values.column == column && values.role == role)
                return &values;
        }
        return nullptr;
    }

    // The values of every (column, role) a definition reads, sized for the
    // model's rows; the storage of an earlier state is used again.
    void prepare(const QVector<GridSummaryDefinition> &definitions, std::vector<RowValues> &&earlier)
    {
        // Entries are unique per (column, role): a Sum and a Maximum on the same column and role
        // share one, and numbers is switched on as soon as a definition needs it. The vector may
        // grow in this loop, so pointers from find can be held only once prepare has returned.
        for (const GridSummaryDefinition &definition : definitions) {
            const bool numbers = definition.kind() == GridSummary::Sum || definition.kind() == GridSummary::Average;
            RowValues *values = find(definition.column(), definition.role());
            if (!values) {
                rows.push_back({definition.column(), definition.role(), false, {}, {}});
                values = &rows.back();
                for (RowValues &old : earlier) {
                    if (old.column == values->column && old.role == values->role) {
                        values->readable.swap(old.readable);
                        values->values.swap(old.values);
                        break;
                    }
                }
                values->readable.assign(size_t(rowCount), 0);
                values->values.clear();
            }
            if (numbers && !values->numbers) {
                values->numbers = true;
                values->values.assign(size_t(rowCount), 0.0);
            }
        }
    }

    static Cell cellOf(const Accumulator &accumulator)
    {
        Cell cell;
        cell.sum = accumulator.total;
        cell.compensation = accumulator.compensation;
        cell.extremeRow = accumulator.extremeRow;
        cell.extremeType = accumulator.extremeType;
        cell.mixedTypes = accumulator.mixedTypes;
        return cell;
    }
};

GridSummary::GridSummary(GridModelController *controller)
    : m_controller(controller)
{
}

GridSummary::~GridSummary() = default;

void GridSummary::beginUpdate()
{
    // Updates nest: while the count is above 0, calculate only marks the summary dirty, and the
    // outermost endUpdate does the work once.
    ++m_updateCount;
}

void GridSummary::endUpdate()
{
    if (m_updateCount <= 0)
        return;
    if (--m_updateCount > 0)
        return;
    if (m_dirty)
        calculate();
    else if (hasDefinitionsToShow())
        emit calculated();
}

void GridSummary::setFooterSummary(int column, int role, int kind)
{
    // The guard comes first so that a calculate reached through the controller's reset only marks
    // the summary dirty, and the change and the fetched rows are covered by one pass at the end of
    // the update.
    SummaryUpdateGuard update(this);
    m_footerDefinitions.insert(column, GridSummaryDefinition(column, role, kind));
    invalidate();
    fetchAllRowsFor(kind);
}

void GridSummary::setGroupSummary(int groupingColumn, int column, int role, int kind)
{
    SummaryUpdateGuard update(this);
    // The outer key is the grouping column, with -1 standing for all of them, and the inner key is
    // the summarised column. A second call for the same pair therefore replaces the definition
    // rather than adding one.
    m_groupDefinitions[groupingColumn].insert(column, GridSummaryDefinition(column, role, kind, groupingColumn));
    invalidate();
    fetchAllRowsFor(kind);
}

// A summary covers every row: the controller's reset fetches what a model
// that loads in chunks still holds back.
void GridSummary::fetchAllRowsFor(int kind)
{
    if (kind != GridSummary::NoSummary && m_controller)
        m_controller->resetIfRowsHeldBack();
}

void GridSummary::setGroupSummaryAll(int column, int role, int kind)
{
    setGroupSummary(-1, column, role, kind);
}

GridSummaryDefinition GridSummary::footerDefinition(int position) const
{
    if (position < 0 || position >= m_footerDefinitions.size())
        return GridSummaryDefinition();
    return *std::next(m_footerDefinitions.cbegin(), position);
}

int GridSummary::groupDefinitionCount(int groupingColumn) const
{
    return m_groupDefinitions.value(groupingColumn).size();
}

GridSummaryDefinition GridSummary::groupDefinition(int groupingColumn, int position) const
{
    const auto definitions = m_groupDefinitions.constFind(groupingColumn);
    if (definitions == m_groupDefinitions.cend() || position < 0 || position >= definitions->size())
        return GridSummaryDefinition();
    return *std::next(definitions->cbegin(), position);
}

const GridSummaryValue *GridSummary::footerValue(int column) const
{
    if (column < 0 || size_t(column) >= m_footerValues.size())
        return &emptyValue();
    return &m_footerValues[size_t(column)];
}

const GridSummaryValue *GridSummary::groupValue(const ModelGroup *group, int column) const
{
    if (!group || group->index() < 0 || group->index() >= m_groupSlots.size())
        return &emptyValue();
    const int slot = m_groupSlots.at(group->index());
    if (slot < 0)
        return &emptyValue();
    for (const GroupCells &cells : m_groupCells) {
        if (cells.groupingColumn != group->column())
            continue;
        const int place = cells.columns.indexOf(column);
        // The cells of one grouping column lie in one flat vector, a run of cells.columns.size()
        // for each group. With 3 summarised columns, slot 2 and place 1 give cell 2 * 3 + 1 = 7.
        // For a column without a summary place is -1 and the product means nothing, so place is
        // tested before the cell is used.
        const size_t cell = size_t(slot) * size_t(cells.columns.size()) + size_t(place);
        if (place < 0 || cell >= cells.cells.size())
            return &emptyValue();
        return &cells.cells[cell];
    }
    return &emptyValue();
}

QString GridSummary::footerText(int column) const
{
    return text(*footerValue(column));
}

QString GridSummary::groupText(const ModelGroup *group, int column) const
{
    return text(*groupValue(group, column));
}

QString GridSummary::text(const GridSummaryValue &value)
{
    switch (value.kind()) {
    case GridSummary::Sum:
        return QStringLiteral("SUM=%1").arg(value.value().toDouble(), 0, 'g', -1);
    case GridSummary::Minimum:
        return QStringLiteral("MIN=%1").arg(value.value().toString());
    case GridSummary::Maximum:
        return QStringLiteral("MAX=%1").arg(value.value().toString());
    case GridSummary::Count:
        return QStringLiteral("%1").arg(value.value().toLongLong());
    case GridSummary::Average:
        // Nothing was read: no average to show.
        if (value.count() == 0)
            return QLatin1String("");
        // The stored value is the total, not the average: a total of 10 over 4 readable values
        // shows as 2.5.
        return QStringLiteral("AVG=%1").arg(value.value().toDouble() / value.count(), 0, 'g', -1);
    default:
        return QString();
    }
}

// A grouping column's own definitions, then those for every grouping column
// that it does not name; kind 0 drops a column after that.
QVector<GridSummaryDefinition> GridSummary::groupingDefinitions(int groupingColumn) const
{
    // If this grouping column sets column 3 to NoSummary, and -1 sets Sum on 3 and Count on 5, the
    // result is only Count on 5: the own entry keeps the shared Sum out and is then removed
    // itself. The order, own definitions first and shared ones after, becomes the order of the
    // cells in a group's run, which remapGroups relies on.
    QVector<GridSummaryDefinition> definitions;
    const QMap<int, GridSummaryDefinition> own = m_groupDefinitions.value(groupingColumn);
    for (const GridSummaryDefinition &definition : own)
        definitions.append(definition);
    if (groupingColumn != -1) {
        const QMap<int, GridSummaryDefinition> all = m_groupDefinitions.value(-1);
        for (const GridSummaryDefinition &definition : all) {
            if (!own.contains(definition.column()))
                definitions.append(definition);
        }
    }
    definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                          [](const GridSummaryDefinition &definition) { return definition.kind() == GridSummary::NoSummary; }),
        definitions.end());
    return definitions;
}

bool GridSummary::hasDefinitionsToShow() const
{
    if (!m_footerDefinitions.isEmpty())
        return true;
    for (int level = 0; level < m_controller->groupColumnCount(); ++level) {
        if (!groupingDefinitions(m_controller->sortEntry(level)->column()).isEmpty())
            return true;
    }
    return false;
}

void GridSummary::calculate()
{
    if (m_updateCount > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    AutoOverrideCursor cursor;
    const int columns = m_controller->columnCount();
    bool shown = false;
    auto inRange = [columns](const GridSummaryDefinition &definition) {
        return definition.kind() != GridSummary::NoSummary && definition.column() >= 0 && definition.column() < columns;
    };

    // Every definition that calculates, footer and groups, so that each row's
    // values are kept once per (column, role).
    QVector<GridSummaryDefinition> used;
    for (const GridSummaryDefinition &definition : qAsConst(m_footerDefinitions)) {
        if (inRange(definition))
            used.append(definition);
    }
    QVector<QVector<GridSummaryDefinition>> levelDefinitions;
    for (int level = 0; level < m_controller->groupColumnCount(); ++level) {
        QVector<GridSummaryDefinition> definitions = groupingDefinitions(m_controller->sortEntry(level)->column());
        // shown looks at the definitions before the range filter, so calculated is emitted even if
        // none of them names a column of the model. A list is appended for each level, empty ones
        // too, because the loop over the groups finds them by level.
        shown = shown || !definitions.isEmpty();
        definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                              [&](const GridSummaryDefinition &definition) { return !inRange(definition); }),
            definitions.end());
        used += definitions;
        levelDefinitions.append(definitions);
    }
    // Each row's values are kept as they are read, for the changes that follow.
    std::vector<RowValues> earlier;
    // The earlier rows must be moved out before the new state takes the place of the old one and
    // destroys it.
    if (m_live)
        earlier.swap(m_live->rows);
    m_live = std::make_unique<LiveState>();
    QAbstractItemModel *model = m_controller->model();
    // Kept values are indexed by model row and not by sorted position. A model row that is not
    // among the sorted ones keeps its flag at 0 and so counts as never added.
    m_live->rowCount = model && columns > 0 ? model->rowCount(m_controller->rootIndex()) : 0;
    m_live->definitions = used;
    m_live->prepare(used, std::move(earlier));
    earlier.clear();
    bool kept = true;
    // The pointers reach into m_live->rows, which must not grow from here on; prepare has already
    // made an entry for each definition used.
    auto keepFor = [this](const std::vector<Accumulator> &accumulators) {
        std::vector<RowValues *> keep;
        for (const Accumulator &accumulator : accumulators)
            keep.push_back(m_live->find(accumulator.column, accumulator.role));
        return keep;
    };
    auto accumulatorFor = [](const GridSummaryDefinition &definition) {
        return Accumulator(definition.column(), definition.role(), definition.kind());
    };
    const int lastPosition = m_controller->sortedRowCount() - 1;

    m_footerValues.assign(size_t(qMax(0, columns)), GridSummaryValue());
    m_live->footer.assign(m_footerValues.size(), LiveState::Cell());
    if (!m_footerDefinitions.isEmpty()) {
        shown = true;
        std::vector<Accumulator> accumulators;
        for (const GridSummaryDefinition &definition : qAsConst(m_footerDefinitions)) {
            if (inRange(definition))
                accumulators.push_back(accumulatorFor(definition));
        }
        // The temporary vector from keepFor lives until the end of this statement, long enough for
        // the call. runAccumulators is the left operand so that it runs even if kept is already
        // false.
        kept = runAccumulators(m_controller, accumulators, 0, lastPosition, keepFor(accumulators).data()) && kept;
        for (const Accumulator &accumulator : accumulators) {
            m_footerValues[size_t(accumulator.column)] = accumulator.result();
            m_live->footer[size_t(accumulator.column)] = LiveState::cellOf(accumulator);
        }
    }

    m_groupCells.clear();
    m_groupSlots.clear();
    for (int level = 0; level < levelDefinitions.size(); ++level) {
        const int groupingColumn = m_controller->sortEntry(level)->column();
        // Tested before the range filter, so a level whose definitions are all out of range still
        // gets an entry, with no columns. m_live->groups gains one in the same round, which keeps
        // the two lists equally long, as canUpdateRow demands.
        if (groupingDefinitions(groupingColumn).isEmpty())
            continue;
        const QVector<GridSummaryDefinition> &definitions = levelDefinitions.at(level);
        if (m_groupSlots.isEmpty())
            m_groupSlots.fill(-1, m_controller->groupCount());
        GroupCells cells;
        cells.groupingColumn = groupingColumn;
        for (const GridSummaryDefinition &definition : definitions)
            cells.columns.append(definition.column());
        std::vector<LiveState::Cell> live;
        std::vector<RowValues *> keep; // the same for every group of the level
        int slot = 0;
        for (const ModelGroup &group : m_controller->groups()) {
            if (group.column() != groupingColumn)
                continue;
            // One definition per column, in the order of cells.columns.
            std::vector<Accumulator> accumulators;
            for (const GridSummaryDefinition &definition : definitions)
                accumulators.push_back(accumulatorFor(definition));
            if (keep.size() != accumulators.size())
                keep = keepFor(accumulators);
            kept = runAccumulators(m_controller, accumulators, group.first(), group.last(), keep.data()) && kept;
            for (const Accumulator &accumulator : accumulators) {
                cells.cells.push_back(accumulator.result());
                live.push_back(LiveState::cellOf(accumulator));
            }
            // One slot list serves all levels, since a group belongs to one grouping column. Slots
            // count from 0 within each column: if groups 0 and 3 are on the first column and 1, 2
            // and 4 on the second, the first two get slots 0 and 1 and the others 0, 1 and 2.
            m_groupSlots[group.index()] = slot++;
        }
        m_groupCells.append(std::move(cells));
        m_live->groups.push_back(std::move(live));
    }
    m_live->rowsRead = kept;

    if (shown)
        emit calculated();
}

// Moves the finished cells to the new group numbering without reading a row. newToOld holds, for
// each new group index, the old index or -1 for a new group: {0, -1, 1} leaves group 0 as it is,
// starts group 1 empty and gives group 2 the cells of old group 1. Old groups that no entry names
// are dropped.
void GridSummary::remapGroups(const std::vector<int> &newToOld)
{
    if (!m_live || m_groupCells.isEmpty())
        return;
    const int columns = m_controller->columnCount();
    const int groups = m_controller->groupCount();
    QVector<int> groupSlots(groups, -1);
    for (int i = 0; i < m_groupCells.size(); ++i) {
        GroupCells &cells = m_groupCells[i];
        const size_t width = size_t(cells.columns.size());
        // The definitions in the order of the cells, as the calculation takes them.
        QVector<GridSummaryDefinition> definitions;
        for (const GridSummaryDefinition &definition : groupingDefinitions(cells.groupingColumn)) {
            if (definition.kind() != GridSummary::NoSummary && definition.column() >= 0
                && definition.column() < columns)
                definitions.append(definition);
        }
        // Cells are copied in runs of width, so with another number of definitions the copied runs
        // and the newly made ones would not line up.
        if (size_t(definitions.size()) != width) {
            // Not what the last calculation saw: the next update calculates afresh.
            invalidate();
            return;
        }
        std::vector<GridSummaryValue> values;
        std::vector<LiveState::Cell> live;
        values.reserve(cells.cells.size() + width);
        live.reserve(cells.cells.size() + width);
        int slot = 0;
        for (int index = 0; index < groups; ++index) {
            const ModelGroup *group = m_controller->group(index);
            if (group->column() != cells.groupingColumn)
                continue;
            const int old = index < int(newToOld.size()) ? newToOld[size_t(index)] : -1;
            const int oldSlot = old >= 0 && old < m_groupSlots.size() ? m_groupSlots.at(old) : -1;
            if (oldSlot >= 0) {
                const size_t base = size_t(oldSlot) * width;
                values.insert(values.end(), cells.cells.begin() + long(base), cells.cells.begin() + long(base + width));
                live.insert(live.end(), m_live->groups[size_t(i)].begin() + long(base),
                    m_live->groups[size_t(i)].begin() + long(base + width));
            } else {
                // Empty: the row it was made for is added as into any other group.
                std::vector<Accumulator> accumulators;
                // An accumulator that has met no row yields count 0 and no value, but the cell
                // still carries the kind and role by which updateRows treats it.
                for (const GridSummaryDefinition &definition : qAsConst(definitions))
                    accumulators.emplace_back(definition.column(), definition.role(), definition.kind());
                for (const Accumulator &accumulator : accumulators) {
                    values.push_back(accumulator.result());
                    live.push_back(LiveState::cellOf(accumulator));
                }
            }
            groupSlots[index] = slot++;
        }
        cells.cells.swap(values);
        m_live->groups[size_t(i)].swap(live);
    }
    // Replaced only after the last level, because each level looks up its groups by the old slots.
    m_groupSlots = groupSlots;
}

bool GridSummary::canUpdateRow(int row) const
{
    // The row must lie within the kept rows, so inserted rows have to go through insertRows first.
    // The last test matters because updateRows uses one index for both group lists.
    return m_updateCount == 0 && !m_dirty && m_live && row >= 0 && row < m_live->rowCount
        && m_live->groups.size() == size_t(m_groupCells.size());
}

bool GridSummary::insertRows(int start, int count)
{
    // The tests come before the first change, so a false result leaves the state as it was. start
    // may equal rowCount, which appends.
    if (m_updateCount > 0 || m_dirty || !m_live || !m_live->rowsRead || start < 0 || start > m_live->rowCount)
        return false;
    for (RowValues &values : m_live->rows) {
        // New rows start as unreadable: they are in the model but in no cell yet, so the
        // updateRows that adds them finds nothing to take out.
        values.readable.insert(values.readable.begin() + start, size_t(count), 0);
        if (values.numbers)
            values.values.insert(values.values.begin() + start, size_t(count), 0.0);
    }
    m_live->rowCount += count;
    auto shift = [=](LiveState::Cell &cell) {
        // Inserting 2 rows at 5 moves an extreme from row 7 to 9 and leaves one on row 4 alone.
        // The -1 for no extreme is never shifted, as start is at least 0.
        if (cell.extremeRow >= start)
            cell.extremeRow += count;
    };
    std::for_each(m_live->footer.begin(), m_live->footer.end(), shift);
    for (std::vector<LiveState::Cell> &cells : m_live->groups)
        std::for_each(cells.begin(), cells.end(), shift);
    return true;
}

void GridSummary::updateRow(int row, const QVector<int> &oldChain, const QVector<int> &newChain)
{
    // The first entry of a chain is taken as the leaf group; an empty chain gives -1, for which
    // groupOf finds no group.
    updateRows({row}, {oldChain.value(0, -1)}, {newChain.value(0, -1)});
}

// Applies the changes of several rows to the cells and kept values, then drops the removed rows.
// The leaves belong to the row at the same place in rows; AbsentLeaf on the old side means that
// nothing is taken out, on the new side that nothing is added. Both leaves are looked up in the
// controller's present groups, so old ones must be given by present index. Removed rows must be
// listed as well, because erasing their kept values does not take them out of the totals.
void GridSummary::updateRows(const std::vector<int> &rows, const std::vector<int> &oldLeaves,
    const std::vector<int> &newLeaves, int removedStart, int removedCount)
{
    bool can = !rows.empty() && m_live && m_live->rowsRead;
    for (size_t i = 0; i < rows.size() && can; ++i)
        can = canUpdateRow(rows[i]);
    if (!can) {
        calculate();
        return;
    }
    GridModelValueCache *cache = m_controller->valueCache();
    // One row's new values, once per (column, role).
    struct Read
    {
        QVariant value;
        bool readable;
    };
    std::vector<Read> reads(m_live->rows.size());
    // Each cell's place among the kept values.
    auto keyOf = [&](int column, int role) { return size_t(m_live->find(column, role) - m_live->rows.data()); };

    // Cells whose extreme left, or whose sum met a value beyond the doubles:
    // calculated afresh once every row is in.
    struct Recalculation
    {
        GridSummaryValue *cell;
        LiveState::Cell *live;
        int column;
        int group; // -1 for the footer
    };
    std::vector<Recalculation> recalculations;
    auto recalculateLater = [&](GridSummaryValue &cell, LiveState::Cell &live, int column, int group) {
        for (const Recalculation &pending : recalculations) {
            if (pending.cell == &cell)
                return;
        }
        recalculations.push_back({&cell, &live, column, group});
    };
    auto pending = [&](const GridSummaryValue &cell) {
        return std::any_of(recalculations.cbegin(), recalculations.cend(),
            [&](const Recalculation &recalculation) { return recalculation.cell == &cell; });
    };

    // Takes the row's old value out of the cell, adds its new one, or both.
    auto update = [&](int row, GridSummaryValue &cell, LiveState::Cell &live, int column, int group, bool takeOld,
                      bool addNew) {
        // A waiting cell is read afresh at the end with the final values, so later rows leave it
        // alone; its running figures may already be out of step.
        if (!recalculations.empty() && pending(cell))
            return;
        const size_t key = keyOf(column, cell.role());
        const RowValues &values = m_live->rows[key];
        const Read &read = reads[key];
        const bool wasReadable = takeOld && values.readable[size_t(row)];
        const bool readable = addNew && read.readable;
        const bool wasExtreme = takeOld && live.extremeRow == row;
        const int count = cell.count() - int(wasReadable) + int(readable);
        switch (cell.kind()) {
        case GridSummary::Sum:
        case GridSummary::Average: {
            // With 10, 20 and 30 summed to 60 and the 20 changing to 25, the cell adds -20 and
            // then 25, which gives 65 at an unchanged count of 3.
            const double old = wasReadable ? values.values[size_t(row)] : 0.0;
            const double number = readable ? read.value.toDouble() : 0.0;
            // An infinity cannot be taken out again, as infinity minus infinity is NaN, and a NaN
            // never leaves a sum. Such a cell is summed afresh from the present rows.
            if (!std::isfinite(old) || !std::isfinite(number) || !std::isfinite(live.sum)) {
                recalculateLater(cell, live, column, group);
                return;
            }
            if (wasReadable)
                addCompensated(live.sum, live.compensation, -old);
            if (readable)
                addCompensated(live.sum, live.compensation, number);
            // With no value left, a rounding residue is dropped and the next value starts from an
            // exact 0.
            if (count == 0)
                live.sum = live.compensation = 0;
            cell.setCount(count);
            cell.setValue(count > 0 ? QVariant(live.sum + live.compensation) : QVariant());
            return;
        }
        case GridSummary::Count:
            cell.setCount(count);
            cell.setValue(count > 0 ? QVariant(double(count)) : QVariant());
            return;
        case GridSummary::Minimum:
        case GridSummary::Maximum: {
            const bool minimum = cell.kind() == GridSummary::Minimum;
            const QVariant extreme = cell.value();
            const QVariant &value = read.value;
            const bool candidate = readable && !value.isNull();
            // Equal values that show alike may stand for each other; the
            // first (minimum) or last (maximum) of unlike ones depends on
            // the order, which only a fresh pass knows.
            auto alike
                = [&] { return value.userType() == extreme.userType() && value.toString() == extreme.toString(); };
            cell.setCount(count);
            if (candidate
                && (live.mixedTypes
                    || (live.extremeType != QMetaType::UnknownType && value.userType() != live.extremeType))) {
                recalculateLater(cell, live, column, group);
                return;
            }
            // A row that brings no candidate matters only if it held the extreme. Any other row
            // leaves the extreme standing, and just the count changes.
            if (!candidate) {
                if (wasExtreme)
                    recalculateLater(cell, live, column, group);
                return;
            }
            if (extreme.isNull()) {
                cell.setValue(value);
                live.extremeRow = row;
                live.extremeType = value.userType();
                return;
            }
            // Take a minimum of 3 among 3, 5 and 9. The 5 becoming 1 replaces the extreme at once,
            // and the 5 becoming 8 changes nothing. The 3 becoming 4 needs a fresh pass, because
            // another row might now be the smallest.
            const int order = GridModelController::compareValues(value, extreme);
            const bool better = minimum ? order < 0 : order > 0;
            if (better) {
                // Beyond every other value, also when it was the extreme before.
                cell.setValue(value);
                live.extremeRow = row;
            } else if (wasExtreme || (order == 0 && !alike())) {
                recalculateLater(cell, live, column, group);
            }
            return;
        }
        default:
            return;
        }
    };

    // The group of a grouping column holding a leaf, -1 when none does.
    auto groupOf = [this](int leaf, int groupingColumn) {
        // Climbs from the leaf through its parents until it meets a group of the wanted column.
        // With leaf 4 on column 2 under group 3 on column 0, asking for column 0 gives 3. A
        // negative parentIndex ends the climb.
        for (int index = leaf; index >= 0;) {
            const ModelGroup *group = m_controller->group(index);
            if (!group)
                return -1;
            if (group->column() == groupingColumn)
                return index;
            index = group->parentIndex();
        }
        return -1;
    };

    const int columns = int(m_footerValues.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = rows[r];
        const bool shownBefore = oldLeaves[r] != AbsentLeaf;
        const bool shownAfter = newLeaves[r] != AbsentLeaf;
        for (size_t i = 0; i < reads.size(); ++i) {
            const RowValues &values = m_live->rows[i];
            reads[i].value = QVariant();
            reads[i].readable = shownAfter && cache->value(values.column, row, &reads[i].value, values.role);
        }
        for (const GridSummaryDefinition &definition : qAsConst(m_footerDefinitions)) {
            const int column = definition.column();
            if (definition.kind() == GridSummary::NoSummary || column < 0 || column >= columns)
                continue;
            update(row, m_footerValues[size_t(column)], m_live->footer[size_t(column)], column, -1, shownBefore,
                shownAfter);
        }
        for (int i = 0; i < m_groupCells.size(); ++i) {
            GroupCells &cells = m_groupCells[i];
            const int left = shownBefore ? groupOf(oldLeaves[r], cells.groupingColumn) : -1;
            const int entered = shownAfter ? groupOf(newLeaves[r], cells.groupingColumn) : -1;
            auto updateGroup = [&](int index, bool takeOld, bool addNew) {
                const int slot = index >= 0 && index < m_groupSlots.size() ? m_groupSlots.at(index) : -1;
                if (slot < 0)
                    return;
                const size_t base = size_t(slot) * size_t(cells.columns.size());
                for (int place = 0; place < cells.columns.size(); ++place) {
                    update(row, cells.cells[base + size_t(place)], m_live->groups[size_t(i)][base + size_t(place)],
                        cells.columns.at(place), index, takeOld, addNew);
                }
            };
            // Within one group both steps go in one call: taking an extreme out on its own would
            // ask for a fresh pass even when the new value lies beyond all others. Two indexes of
            // -1 also come here, and updateGroup ignores them.
            if (left == entered) {
                updateGroup(left, true, true);
            } else {
                updateGroup(left, true, false);
                updateGroup(entered, false, true);
            }
        }
        // The new values are stored only after the cells are done, because update still needs the
        // old ones to take them out.
        for (size_t i = 0; i < reads.size(); ++i)
            m_live->rows[i].store(row, reads[i].readable, reads[i].value);
    }
    // Up to here the kept values are numbered as before the removal, so they are erased only after
    // the last listed row has been handled.
    if (removedCount > 0) {
        const size_t first = size_t(removedStart);
        const size_t end = first + size_t(removedCount);
        for (RowValues &values : m_live->rows) {
            values.readable.erase(values.readable.begin() + first, values.readable.begin() + end);
            if (values.numbers)
                values.values.erase(values.values.begin() + first, values.values.begin() + end);
        }
        m_live->rowCount -= removedCount;
        // An extreme on a removed row is calculated afresh below.
        auto shift = [=](LiveState::Cell &cell) {
            // Removing 3 rows from row 4 on moves an extreme from row 9 to 6. The shift has to
            // come before the fresh passes, which record rows as the controller numbers them now;
            // done afterwards it would move those a second time.
            if (cell.extremeRow >= removedStart + removedCount)
                cell.extremeRow -= removedCount;
        };
        std::for_each(m_live->footer.begin(), m_live->footer.end(), shift);
        for (std::vector<LiveState::Cell> &cells : m_live->groups)
            std::for_each(cells.begin(), cells.end(), shift);
    }

    const int lastPosition = m_controller->sortedRowCount() - 1;
    for (const Recalculation &recalculation : recalculations) {
        const ModelGroup *group = recalculation.group >= 0 ? m_controller->group(recalculation.group) : nullptr;
        std::vector<Accumulator> accumulators {
            Accumulator(recalculation.column, recalculation.cell->role(), recalculation.cell->kind())};
        // The kept values are already current, so no keep list is passed. A group is read from its
        // first to its last position, while -1 leaves group null and reads the footer's whole
        // range.
        runAccumulators(m_controller, accumulators, group ? group->first() : 0, group ? group->last() : lastPosition);
        *recalculation.cell = accumulators.front().result();
        *recalculation.live = LiveState::cellOf(accumulators.front());
    }
    if (hasDefinitionsToShow())
        emit calculated();
}

} // namespace Tavlon
