/*
 * Remembers a view row by model row, group column and sorted position instead of by pointer. Each
 * object enters its own address in the controller's set of persistent indexes while attached and
 * leaves it on destruction, which is how the controller can find and update it. setRow() records a
 * row, and row() asks the controller which view row that record denotes now.
 */
#include "gridpersistentrowindex.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"

namespace Tavlon {

GridPersistentRowIndex::GridPersistentRowIndex(GridModelController *controller)
    : m_controller(nullptr)
{
    attach(controller);
}

// The copy has an address of its own, so it must register itself; copying the pointer alone would
// leave it unknown to the controller.
GridPersistentRowIndex::GridPersistentRowIndex(const GridPersistentRowIndex &other)
    : m_groupColumn(other.m_groupColumn)
    , m_sortedPosition(other.m_sortedPosition)
    , m_modelRow(other.m_modelRow)
    , m_controller(nullptr)
    , m_column(other.m_column)
{
    attach(other.m_controller);
}

GridPersistentRowIndex &GridPersistentRowIndex::operator=(const GridPersistentRowIndex &other)
{
    if (this == &other)
        return *this;
    // Registration moves only when the controllers differ; detaching must come first, while the
    // old controller is still known.
    if (m_controller != other.m_controller) {
        detach();
        attach(other.m_controller);
    }
    m_groupColumn = other.m_groupColumn;
    m_sortedPosition = other.m_sortedPosition;
    m_modelRow = other.m_modelRow;
    m_column = other.m_column;
    return *this;
}

GridPersistentRowIndex::~GridPersistentRowIndex()
{
    detach();
}

void GridPersistentRowIndex::attach(GridModelController *controller)
{
    m_controller = controller;
    if (m_controller)
        m_controller->m_persistentIndexes.insert(this);
}

void GridPersistentRowIndex::detach()
{
    if (m_controller)
        m_controller->m_persistentIndexes.remove(this);
    m_controller = nullptr;
}

void GridPersistentRowIndex::reset()
{
    m_groupColumn = -1;
    m_sortedPosition = -1;
    m_modelRow = -1;
    m_column = -1;
}

void GridPersistentRowIndex::setRow(const GridModelRow *row)
{
    if (!row) {
        reset();
        return;
    }
    // For a data row the group column is -1, the value by which isRow() tells it from a group row.
    m_groupColumn = row->isGroupRow() ? row->groupColumn() : -1;
    m_sortedPosition = row->sortedPosition();
    m_modelRow = row->modelRow();
}

GridModelRow *GridPersistentRowIndex::row() const
{
    return m_controller ? m_controller->row(m_controller->rowIndexOf(this)) : nullptr;
}

// A group row and a data row can carry the same model row, so the group column must match as well.
// The sorted position is not compared.
bool GridPersistentRowIndex::isRow(const GridModelRow *row) const
{
    if (!row || m_modelRow != row->modelRow())
        return false;
    return row->isGroupRow() ? m_groupColumn == row->groupColumn() : m_groupColumn == -1;
}

} // namespace Tavlon
