#pragma once

#include "gridrowcell.h"
#include "tvlexport.h"

#include <QVariant>

namespace Tavlon {

class GridModelController;
class ModelGroup;

// One row of the list the view draws: a group row or a data row. The
// controller makes rows on first use after each layout; a pointer to one is
// valid until the next layout of the view rows.
class TVL_EXPORT GridModelRow
{
public:
    enum Type { DataRow = 0, GroupRow = 1 };

    GridModelRow() = default;

    // Top coordinate in the view's rows area; -1 until the view sets it.
    int top() const;
    void setTop(int top);

    GridModelController *controller() const { return m_controller; }
    int type() const { return m_type; }
    bool isGroupRow() const { return m_type == GroupRow; }
    int index() const { return m_index; }
    // The group a group row heads, or the innermost group holding a data
    // row; null when nothing is grouped.
    ModelGroup *group() const { return m_group; }

    int groupLevel() const;
    bool isExpanded() const;
    int groupColumn() const;
    // A group row: its group is its parent's last child. A data row: it is
    // the last data row of its group.
    bool isLastInGroup() const;
    int sortedPosition() const;
    // The model row shown (a group's first row for a group row); -1 when none.
    int modelRow() const;
    // The grouping column's display value of the group's first row.
    bool groupValue(QVariant &value) const;
    GridModelRow *parentGroupRow() const;
    // Expands or collapses the row's group and lays the rows out again.
    void setExpanded(bool expanded);

    GridRowCell cell(int column) { return GridRowCell(this, column); }

private:
    friend class GridModelController;

    GridModelController *m_controller = nullptr; // not owned
    int m_type = DataRow;
    int m_index = -1;
    ModelGroup *m_group = nullptr; // not owned
    // Made since the last layout when it equals the controller's layout count.
    unsigned m_layout = 0;
};

} // namespace Tavlon
