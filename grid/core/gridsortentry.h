#pragma once

#include "tvlexport.h"

#include <QObject>

namespace Tavlon {

// One sort or grouping column of the data controller. The order is
// Descending (from the greatest value down) or Ascending (from the smallest
// up); the two flags belong to the caller and are only kept with the entry.
class TVL_EXPORT GridSortEntry
{
    Q_GADGET

public:
    // A column's sort order; layouts store the numbers, which stay as they are.
    enum SortOrder { NoSort = 0, Descending = 1, Ascending = 2 };
    Q_ENUM(SortOrder)

    // NoSort has no Qt counterpart and reads as ascending.
    static Qt::SortOrder toQtSortOrder(int order) { return order == Descending ? Qt::DescendingOrder : Qt::AscendingOrder; }
    static SortOrder fromQtSortOrder(Qt::SortOrder order) { return order == Qt::DescendingOrder ? Descending : Ascending; }

    GridSortEntry(int column, int order, bool flagA, bool flagB);

    int column() const { return m_column; }
    int order() const { return m_order; }
    bool flagA() const { return m_flagA; }
    bool flagB() const { return m_flagB; }

private:
    friend class GridModelController;

    int m_column;
    int m_order;
    bool m_flagA;
    bool m_flagB;
};

} // namespace Tavlon
