#pragma once

#include "tvlexport.h"

#include <QVariant>
#include <QVector>

namespace Tavlon {

class GridModelController;

// Every cell read and write of the controller and its users goes through
// this cache. It keeps one role (the display role) while the controller's
// cache mode is 1 (fill on demand) or 2 (preload on rebuild); with mode 0
// every call goes straight to the model. Cells are addressed by (model
// column, model row); a null cell has not been loaded yet.
class TVL_EXPORT GridModelValueCache
{
public:
    explicit GridModelValueCache(GridModelController *controller);
    virtual ~GridModelValueCache();

    GridModelValueCache(const GridModelValueCache &) = delete;
    GridModelValueCache &operator=(const GridModelValueCache &) = delete;

    int role() const { return m_role; }

    // False for a column outside the model's columns or a cell that cannot
    // be read; the value is left as it was then.
    bool value(int column, int row, QVariant *value, int role) const;
    // Forgets the cached cell whatever the role, then writes to the model.
    bool setValue(int column, int row, const QVariant &value, int role);

    // The structure follows the model's rows; these do nothing while the
    // cache is off.
    void insertRows(int row, int count);
    void removeRows(int row, int count);
    void resize(int columns, int rows);
    // Forgets the cells of a block of the model that changed.
    void clearCells(int firstColumn, int firstRow, int lastColumn, int lastRow);
    void clear();

private:
    bool isOn() const;
    int cellIndex(int column, int row) const;

    GridModelController *m_controller; // not owned
    mutable QVector<QVariant> m_cells; // row-major, loaded on demand
    int m_columns = 0;
    const int m_role = Qt::DisplayRole;
};

} // namespace Tavlon
