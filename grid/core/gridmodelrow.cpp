/*
 * Describes one view row by combining its index with its group's header row and sorted range, then
 * asking the controller for tops, model rows and cached values.
 */
#include "gridmodelrow.h"

#include "gridmodelcontroller.h"
#include "gridmodelvaluecache.h"
#include "modelgroup.h"

namespace Tavlon {

// Tops live in the controller, so that a row need not be kept to have one.
int GridModelRow::top() const
{
    return m_controller ? m_controller->rowTop(m_index) : -1;
}

void GridModelRow::setTop(int top)
{
    if (m_controller)
        m_controller->setRowTop(m_index, top);
}

int GridModelRow::groupLevel() const
{
    return m_group ? m_group->level() : -1;
}

bool GridModelRow::isExpanded() const
{
    return m_group && m_group->isExpanded();
}

int GridModelRow::groupColumn() const
{
    // An ungrouped row also gives 0, so check group() first.
    return m_group ? m_group->column() : 0;
}

bool GridModelRow::isLastInGroup() const
{
    if (!m_group)
        return false;
    if (m_type == GroupRow)
        return m_group->isLastChild();
    // With the header at row 10 and sorted positions 4 to 6, the last data row is 10 + 6 - 4 + 1 =
    // 13.
    return m_index == m_group->headerRow() + m_group->last() - m_group->first() + 1;
}

int GridModelRow::sortedPosition() const
{
    if (!m_group)
        return m_index;
    if (m_type == GroupRow)
        return m_group->first();
    // The header takes one row, hence the - 1: row 11 under header 10 with first 4 gives position
    // 4.
    return m_index + m_group->first() - m_group->headerRow() - 1;
}

int GridModelRow::modelRow() const
{
    return m_controller ? m_controller->sortedRow(sortedPosition()) : -1;
}

bool GridModelRow::groupValue(QVariant &value) const
{
    if (!m_group || !m_controller) {
        value = QVariant();
        return false;
    }
    return m_controller->valueCache()->value(
        m_group->column(), m_controller->sortedRow(m_group->first()), &value, Qt::DisplayRole);
}

GridModelRow *GridModelRow::parentGroupRow() const
{
    if (!m_group || !m_controller || m_group->parentIndex() < 0)
        return nullptr;
    const ModelGroup *parent = m_controller->group(m_group->parentIndex());
    return parent ? m_controller->row(parent->headerRow()) : nullptr;
}

void GridModelRow::setExpanded(bool expanded)
{
    // An unchanged state skips the new layout; after a real change, don't rely on this row's
    // pointer.
    if (!m_group || !m_controller || m_group->isExpanded() == expanded)
        return;
    if (expanded)
        m_controller->expandGroup(m_group);
    else
        m_controller->collapseGroup(m_group);
}

} // namespace Tavlon
