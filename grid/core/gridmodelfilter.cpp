/*
 * Keeps an owned list of column conditions and tests a model row against them, reading cells
 * through the controller's value cache; pointers handed out last only until removal, clear() or
 * destruction.
 */
#include "gridmodelfilter.h"

#include "gridfiltercondition.h"
#include "gridmodelcontroller.h"
#include "gridmodelvaluecache.h"

namespace Tavlon {

GridModelFilter::GridModelFilter(GridModelController *controller)
    : m_controller(controller)
{
}

GridModelFilter::~GridModelFilter()
{
    clear();
}

GridFilterCondition *GridModelFilter::addCondition(int column, int role, const QVariant &value)
{
    auto *condition = new GridFilterCondition(column, role, value);
    m_conditions.append(condition);
    return condition;
}

void GridModelFilter::removeCondition(GridFilterCondition *condition)
{
    if (m_conditions.removeOne(condition))
        delete condition;
}

void GridModelFilter::clear()
{
    qDeleteAll(m_conditions);
    m_conditions.clear();
}

GridFilterCondition *GridModelFilter::condition(int position) const
{
    // Null when the position is out of range.
    return m_conditions.value(position);
}

GridFilterCondition *GridModelFilter::findCondition(int column) const
{
    // Conditions are tried in the order added, so the earliest one for a column wins.
    for (GridFilterCondition *condition : m_conditions) {
        if (condition->column() == column)
            return condition;
    }
    return nullptr;
}

bool GridModelFilter::accepts(int row) const
{
    GridModelValueCache *cache = m_controller->valueCache();
    for (const GridFilterCondition *condition : m_conditions) {
        QVariant value;
        if (!cache->value(condition->column(), row, &value, condition->role()))
            continue;
        // The first mismatch rejects the row; with no conditions at all, the row passes.
        if (value != condition->value())
            return false;
    }
    return true;
}

} // namespace Tavlon
