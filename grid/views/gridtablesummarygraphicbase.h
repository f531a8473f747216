#pragma once

#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

#include <QHash>

namespace Tavlon {

class GridTableColumnBase;
class GridTableSummaryCellGraphic;
class GridTableView;

// A row of summary cells, one per shown column, laid out under the columns'
// header sections and scrolled with them.
class TVL_EXPORT GridTableSummaryGraphicBase : public GridScrollableGraphicPrimitive
{
public:
    GridTableSummaryGraphicBase(GridTableView *view, GridGraphicPrimitive *parent);
    ~GridTableSummaryGraphicBase() override;

    GridTableView *view() const { return m_view; }
    GridTableSummaryCellGraphic *cell(GridTableColumnBase *column) const { return m_cells.value(column); }
    int cellCount() const { return m_cells.size(); }

    // Replaces an earlier cell of the column.
    void addCell(GridTableColumnBase *column);
    void removeCell(GridTableColumnBase *column);
    // The column's cell scrolls unless the column is fixed.
    void columnChanged(GridTableColumnBase *column);
    void markTextsDirty();
    // The area between the fixed-column bands, where scrolling cells are shown.
    QRect viewportRect() const { return m_viewportRect; }
    void setViewportRect(const QRect &rect);
    void setViewportShift(int x);
    void layoutCells();

    virtual GridTableSummaryCellGraphic *createCell(GridTableColumnBase *column) = 0;
    // How far the cell of the group-indent column starts right of its section.
    virtual int indentWidth() const = 0;

    static constexpr int Padding = 4;

private:
    GridTableView *m_view; // not owned
    QRect m_viewportRect;
    QHash<GridTableColumnBase *, GridTableSummaryCellGraphic *> m_cells; // children
};

} // namespace Tavlon
