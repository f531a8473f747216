/*
 * Keeps the display-role values of a model in one row-major vector and passes other roles, or all
 * reads when the mode is off, straight to the controller. Reads fill null cells as they meet them,
 * and writes blank the cell so that the next read fetches it again. The resize, insert and remove
 * calls must mirror the model's row changes, because a cell is found purely by its position.
 */
#include "gridmodelvaluecache.h"

#include "gridmodelcontroller.h"

namespace Tavlon {

GridModelValueCache::GridModelValueCache(GridModelController *controller)
    : m_controller(controller)
{
}

GridModelValueCache::~GridModelValueCache() = default;

bool GridModelValueCache::isOn() const
{
    const int mode = m_controller->cacheMode();
    return mode == GridModelController::CacheOnDemand || mode == GridModelController::PreloadCache;
}

// Maps a cell to its place in the vector: with 5 columns, column 2 of row 3 is 17. The column
// check matters because column 5 of row 3 would otherwise give 20, which is column 0 of row 4. The
// product is 64-bit so that a large row cannot wrap into range.
int GridModelValueCache::cellIndex(int column, int row) const
{
    if (row < 0 || column < 0 || column >= m_columns)
        return -1;
    const qint64 index = column + qint64(row) * m_columns;
    return index < m_cells.size() ? int(index) : -1;
}

bool GridModelValueCache::value(int column, int row, QVariant *value, int role) const
{
    if (column < 0 || column >= m_controller->columnCount())
        return false;
    if (!isOn() || role != m_role)
        return m_controller->modelData(column, row, role, *value);
    const int index = cellIndex(column, row);
    if (index < 0)
        return false;
    QVariant &cell = m_cells[index];
    // A value the model itself reports as null looks unloaded, so it is fetched again on each
    // read.
    if (cell.isNull() && !m_controller->modelData(column, row, role, cell))
        return false;
    *value = cell;
    return true;
}

bool GridModelValueCache::setValue(int column, int row, const QVariant &value, int role)
{
    if (column < 0 || column >= m_controller->columnCount())
        return false;
    // A cell outside the cached structure makes the call fail before the model is touched.
    if (isOn()) {
        const int index = cellIndex(column, row);
        if (index < 0)
            return false;
        m_cells[index] = QVariant();
    }
    return m_controller->setModelData(column, row, role, value);
}

void GridModelValueCache::insertRows(int row, int count)
{
    // A row equal to the current row count passes and appends: with 3 columns and 12 cells, row 4
    // gives 12 and is accepted, row 5 gives 15 and is ignored.
    if (!isOn() || row < 0 || count <= 0 || qint64(row) * m_columns > m_cells.size())
        return;
    m_cells.insert(row * m_columns, count * m_columns, QVariant());
}

void GridModelValueCache::removeRows(int row, int count)
{
    if (!isOn() || row < 0 || count <= 0)
        return;
    const qint64 first = qint64(row) * m_columns;
    if (first >= m_cells.size())
        return;
    // Cuts the count at the end of the vector: with 3 columns and 12 cells, removing 5 rows from
    // row 3 takes the 3 cells left, not 15.
    const qint64 cells = qMin(qint64(count) * m_columns, m_cells.size() - first);
    m_cells.remove(int(first), int(cells));
}

void GridModelValueCache::resize(int columns, int rows)
{
    if (!isOn())
        return;
    m_columns = qMax(0, columns);
    m_cells.resize(m_columns * qMax(0, rows));
    // On-demand mode stops here and leaves the null cells to value(); preloading reads them all
    // now.
    if (m_controller->cacheMode() != GridModelController::PreloadCache)
        return;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            QVariant &cell = m_cells[column + row * m_columns];
            if (cell.isNull())
                m_controller->modelData(column, row, m_role, cell);
        }
    }
}

void GridModelValueCache::clearCells(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    if (!isOn() || m_cells.isEmpty())
        return;
    firstColumn = qMax(0, firstColumn);
    lastColumn = qMin(m_columns - 1, lastColumn);
    firstRow = qMax(0, firstRow);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = cellIndex(column, row);
            // Cells are visited in rising index order, so the first one past the end means the
            // rest are too.
            if (index < 0)
                return;
            m_cells[index] = QVariant();
        }
    }
}

// Keeps the column count, but with no cells left a cached read fails until the structure is built
// again.
void GridModelValueCache::clear()
{
    m_cells.clear();
}

} // namespace Tavlon
