#pragma once

namespace Tavlon {

// One sort or grouping column of the data controller. The order is 1 (from
// the greatest value down) or 2 (from the smallest up); the two flags belong
// to the caller and are only kept with the entry.
class GridSortEntry
{
public:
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
