#include "gridsummary.h"

#include "autooverridecursor.h"
#include "gridmodelcontroller.h"
#include "gridmodelvaluecache.h"
#include "gridsortentry.h"
#include "gridupdateguard.h"
#include "modelgroup.h"

namespace Tavlon {

namespace {

using SummaryUpdateGuard = GridUpdateGuard<GridSummary, &GridSummary::beginUpdate, &GridSummary::endUpdate>;


const GridSummaryValue &emptyValue()
{
    static const GridSummaryValue value;
    return value;
}

// The accumulators of one calculation, one per defined column.
class GridSummaryCalculator
{
public:
    explicit GridSummaryCalculator(GridModelController *controller)
        : m_controller(controller)
    {
    }

    void add(int column, int role, int kind)
    {
        for (Accumulator &accumulator : m_accumulators) {
            if (accumulator.column == column) {
                accumulator = Accumulator(column, role, kind);
                return;
            }
        }
        m_accumulators.emplace_back(column, role, kind);
    }

    void run(int first, int last)
    {
        GridModelValueCache *cache = m_controller->valueCache();
        for (int position = first; position <= last; ++position) {
            const int row = m_controller->sortedRow(position);
            for (Accumulator &accumulator : m_accumulators) {
                QVariant value;
                if (!cache->value(accumulator.column, row, &value, accumulator.role))
                    continue;
                accumulator.add(value);
            }
        }
    }

    GridSummaryValue value(int column) const
    {
        for (const Accumulator &accumulator : m_accumulators) {
            if (accumulator.column == column)
                return accumulator.result();
        }
        return GridSummaryValue();
    }

private:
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
        QVariant extreme;

        void add(const QVariant &value)
        {
            ++count;
            switch (kind) {
            case GridSummary::Sum:
            case GridSummary::Average:
                total += value.toDouble();
                break;
            case GridSummary::Count:
                total += 1.0;
                break;
            case GridSummary::Minimum:
                // An empty cell is no candidate: it would sort first and then
                // be replaced by whatever comes next.
                if (!value.isNull() && (extreme.isNull() || GridModelController::compareValues(value, extreme) < 0))
                    extreme = value;
                break;
            case GridSummary::Maximum:
                if (!value.isNull() && (extreme.isNull() || GridModelController::compareValues(value, extreme) >= 0))
                    extreme = value;
                break;
            default:
                break;
            }
        }

        GridSummaryValue result() const
        {
            GridSummaryValue value(kind, role);
            value.setCount(count);
            if (kind == GridSummary::Minimum || kind == GridSummary::Maximum)
                value.setValue(extreme);
            else if ((kind == GridSummary::Sum || kind == GridSummary::Average || kind == GridSummary::Count) && count > 0)
                value.setValue(total);
            return value;
        }
    };

    GridModelController *m_controller; // not owned
    std::vector<Accumulator> m_accumulators;
};

} // namespace

GridSummary::GridSummary(GridModelController *controller)
    : m_controller(controller)
{
}

GridSummary::~GridSummary() = default;

void GridSummary::beginUpdate()
{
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
    SummaryUpdateGuard update(this);
    m_footerDefinitions.insert(column, GridSummaryDefinition(column, role, kind));
    invalidate();
    fetchAllRowsFor(kind);
}

void GridSummary::setGroupSummary(int groupingColumn, int column, int role, int kind)
{
    SummaryUpdateGuard update(this);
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
        return QStringLiteral("AVG=%1").arg(value.value().toDouble() / value.count(), 0, 'g', -1);
    default:
        return QString();
    }
}

// A grouping column's own definitions, then those for every grouping column
// that it does not name; kind 0 drops a column after that.
QVector<GridSummaryDefinition> GridSummary::groupingDefinitions(int groupingColumn) const
{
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

    m_footerValues.assign(size_t(qMax(0, columns)), GridSummaryValue());
    if (!m_footerDefinitions.isEmpty()) {
        shown = true;
        GridSummaryCalculator calculator(m_controller);
        for (const GridSummaryDefinition &definition : qAsConst(m_footerDefinitions)) {
            if (definition.kind() != GridSummary::NoSummary && definition.column() >= 0 && definition.column() < columns)
                calculator.add(definition.column(), definition.role(), definition.kind());
        }
        calculator.run(0, m_controller->sortedRowCount() - 1);
        for (const GridSummaryDefinition &definition : qAsConst(m_footerDefinitions)) {
            if (definition.kind() != GridSummary::NoSummary && definition.column() >= 0 && definition.column() < columns)
                m_footerValues[size_t(definition.column())] = calculator.value(definition.column());
        }
    }

    m_groupCells.clear();
    m_groupSlots.clear();
    for (int level = 0; level < m_controller->groupColumnCount(); ++level) {
        const int groupingColumn = m_controller->sortEntry(level)->column();
        QVector<GridSummaryDefinition> definitions = groupingDefinitions(groupingColumn);
        if (definitions.isEmpty())
            continue;
        shown = true;
        if (m_groupSlots.isEmpty())
            m_groupSlots.fill(-1, m_controller->groupCount());
        definitions.erase(std::remove_if(definitions.begin(), definitions.end(),
                              [columns](const GridSummaryDefinition &definition) {
                                  return definition.column() < 0 || definition.column() >= columns;
                              }),
            definitions.end());
        GroupCells cells;
        cells.groupingColumn = groupingColumn;
        for (const GridSummaryDefinition &definition : qAsConst(definitions))
            cells.columns.append(definition.column());
        int slot = 0;
        for (const ModelGroup &group : m_controller->groups()) {
            if (group.column() != groupingColumn)
                continue;
            GridSummaryCalculator calculator(m_controller);
            for (const GridSummaryDefinition &definition : qAsConst(definitions))
                calculator.add(definition.column(), definition.role(), definition.kind());
            calculator.run(group.first(), group.last());
            for (int column : qAsConst(cells.columns))
                cells.cells.push_back(calculator.value(column));
            m_groupSlots[group.index()] = slot++;
        }
        m_groupCells.append(std::move(cells));
    }

    if (shown)
        emit calculated();
}

} // namespace Tavlon
