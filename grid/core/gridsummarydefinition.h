#pragma once

#include "tvlexport.h"

namespace Tavlon {

// What one summary cell shows: the kind of the model column read with the
// role. A group definition also names its grouping column (-1: every
// grouping column); a footer definition has -1 there.
class TVL_EXPORT GridSummaryDefinition
{
public:
    GridSummaryDefinition() = default;
    GridSummaryDefinition(int column, int role, int kind, int groupingColumn = -1)
        : m_column(column)
        , m_role(role)
        , m_kind(kind)
        , m_groupingColumn(groupingColumn)
    {
    }

    int column() const { return m_column; }
    int role() const { return m_role; }
    int kind() const { return m_kind; }
    int groupingColumn() const { return m_groupingColumn; }

private:
    int m_column = -1;
    int m_role = 0;
    int m_kind = 0;
    int m_groupingColumn = -1;
};

} // namespace Tavlon
