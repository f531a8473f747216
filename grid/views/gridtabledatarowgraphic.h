#pragma once

#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

#include <QHash>

namespace Tavlon {

class GridColumnBase;
class GridTableCellGraphic;
class GridTableVirtualRow;

// The data row of a virtual row: one cell per shown column, laid out under
// the columns' header sections. It paints the cells' backgrounds, the grid
// lines and the focused-row panel; the cells paint their values.
class TVL_EXPORT GridTableDataRowGraphic : public GridScrollableGraphicPrimitive
{
public:
    GridTableDataRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);
    ~GridTableDataRowGraphic() override;

    GridTableVirtualRow *virtualRow() const { return m_row; }
    GridTableCellGraphic *cell(GridColumnBase *column) const { return m_cells.value(column); }
    const QHash<GridColumnBase *, GridTableCellGraphic *> &cells() const { return m_cells; }

    void addCell(GridColumnBase *column);
    void removeCell(GridColumnBase *column);
    void destroyEditor(GridColumnBase *column);
    // The column's cell scrolls unless the column is fixed.
    void columnChanged(GridColumnBase *column);
    // Every cell reloads its value before its next paint.
    void invalidateCells();
    // Places the cells under their columns' header sections.
    void layoutCells();

    void paintEvent(QPainter *painter) override;

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
    QHash<GridColumnBase *, GridTableCellGraphic *> m_cells; // owned children
};

} // namespace Tavlon
