#pragma once

#include "tvlexport.h"

#include <QList>
#include <QVariant>

namespace Tavlon {

class GridFilterCondition;
class GridModelController;

// The controller's row filter: a row passes when every condition holds. The
// filter changes nothing by itself; after changing conditions, call the
// controller's reset().
class TVL_EXPORT GridModelFilter
{
public:
    explicit GridModelFilter(GridModelController *controller);
    ~GridModelFilter();

    GridModelFilter(const GridModelFilter &) = delete;
    GridModelFilter &operator=(const GridModelFilter &) = delete;

    GridFilterCondition *addCondition(int column, int role, const QVariant &value);
    // Deletes the condition; one that is not in this filter is left alone.
    void removeCondition(GridFilterCondition *condition);
    void clear();

    int conditionCount() const { return m_conditions.size(); }
    GridFilterCondition *condition(int position) const;
    GridFilterCondition *findCondition(int column) const;

    // A condition whose value cannot be read (no such cell) is skipped.
    bool accepts(int row) const;

private:
    GridModelController *m_controller; // not owned
    QList<GridFilterCondition *> m_conditions; // owned
};

} // namespace Tavlon
