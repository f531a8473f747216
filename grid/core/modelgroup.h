#pragma once

#include "tvlexport.h"

#include <QVariant>

namespace Tavlon {

class GridModelController;

// One group of the controller's rows: a run of neighbouring sorted rows
// whose values in the grouping column of its level (and of every outer
// level) sort as equal. Groups are kept in pre-order; a pointer to one is
// valid until the controller rebuilds.
class TVL_EXPORT ModelGroup
{
public:
    ModelGroup() = default;

    // Model column of the grouping entry of its level.
    int column() const { return m_column; }
    // 0 for the outermost grouping column.
    int level() const { return m_level; }
    // View index of its group row; the descendants of a collapsed group
    // carry the collapsed group's header row.
    int headerRow() const { return m_headerRow; }
    // Its own place in the controller's groups, and its parent's (-1 at the top).
    int index() const { return m_index; }
    int parentIndex() const { return m_parent; }
    // The parent ends with the same row; always true at the top level.
    bool isLastChild() const { return m_lastChild; }
    // Sorted positions of its first and last row, both included.
    int first() const { return m_first; }
    int last() const { return m_last; }
    bool isExpanded() const { return m_expanded; }
    // The grouping column's display value of its first row.
    QVariant value() const { return m_value; }

private:
    friend class GridModelController;

    int m_column = -1;
    int m_level = 0;
    int m_headerRow = -1;
    int m_index = -1;
    int m_parent = -1;
    int m_first = -1;
    int m_last = -1;
    // Kept together, so that a million groups take less memory.
    bool m_lastChild = false;
    bool m_expanded = false;
    QVariant m_value;
};

} // namespace Tavlon

Q_DECLARE_TYPEINFO(Tavlon::ModelGroup, Q_MOVABLE_TYPE);
