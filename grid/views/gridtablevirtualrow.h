#pragma once

#include "tvlexport.h"

#include <QRect>

namespace Tavlon {

class GridGraphicPrimitive;
class GridModelRow;
class GridNewRowDelimeterGraphic;
class GridNewRowGraphic;
class GridTableCellGraphic;
class GridTableColumnBase;
class GridTableDataRowGraphic;
class GridTableGroupIndentGraphic;
class GridTableGroupRowGraphic;
class GridTableGroupSummaryGraphic;
class GridTableQuickRowButtonGraphic;
class GridTableView;
class GridVirtualTableEngine;

// One reusable row slot of the row engine. It owns the primitives that can
// draw one row of any kind and shows, hides and places them by the kind of
// view row bound to it. It keeps what it read at binding time (view index,
// model row), so it never touches a view row the controller has laid out
// again since.
class TVL_EXPORT GridTableVirtualRow
{
public:
    enum Type { Free = 0, NewItemRow = 1, DataRow = 2, GroupRow = 3, GroupFooter = 4 };

    GridTableVirtualRow(GridVirtualTableEngine *engine, bool newItemRow);
    virtual ~GridTableVirtualRow();
    GridTableVirtualRow(const GridTableVirtualRow &) = delete;
    GridTableVirtualRow &operator=(const GridTableVirtualRow &) = delete;

    virtual void createGraphics(GridTableView *view);

    GridTableView *view() const { return m_view; }
    GridVirtualTableEngine *engine() const { return m_engine; }
    int type() const { return m_type; }
    // The bound view row; while the controller's rows are newer than the
    // binding, the row now at the bound view index.
    GridModelRow *modelRow() const;
    bool hasModelRow() const { return m_modelRow != nullptr; }
    // Read when bound: the model row and view index, -1 without a row.
    int modelRowNumber() const { return m_modelRowNumber; }
    int viewIndex() const { return m_viewIndex; }
    QRect rect() const { return m_rect; }
    // The rectangle before the last setRect that changed it.
    QRect previousRect() const { return m_previousRect; }
    bool isNewItemRow() const { return m_newItemRow; }
    double opacity() const { return m_opacity; }
    bool isDataRowShown() const { return m_dataRowShown; }
    bool isGroupFooterShown() const { return m_groupFooterShown; }
    bool isFree() const { return m_free; }
    void setFree(bool free) { m_free = free; }
    // The last pass bound it to another row (rather than keeping its row).
    bool isRebound() const { return m_rebound; }
    void setRebound(bool rebound) { m_rebound = rebound; }

    GridTableQuickRowButtonGraphic *quickRowButton() const { return m_quickRowButton; }
    GridTableDataRowGraphic *dataRow() const { return m_dataRow; }
    GridTableGroupRowGraphic *groupRow() const { return m_groupRow; }
    GridTableGroupIndentGraphic *groupIndent() const { return m_groupIndent; }
    GridTableGroupSummaryGraphic *groupFooter() const { return m_groupFooter; }
    GridNewRowGraphic *newRowGraphic() const { return m_newRowGraphic; }
    GridNewRowDelimeterGraphic *newRowDelimeter() const { return m_newRowDelimeter; }

    void bind(GridModelRow *row, int type);
    void setRect(const QRect &rect, bool force);
    void layout();
    void updateVisibility();
    void setOpacity(double opacity);

    bool isSelected() const;
    bool isCellSelected(int columnIndex) const;
    bool isFocused() const;
    bool isAlternate() const;
    GridTableCellGraphic *cellGraphic(int columnIndex) const;

    void setDataRowVisible(bool show);
    void setGroupFooterVisible(bool show);

    void columnChanged(GridTableColumnBase *column);
    void addColumnCells(GridTableColumnBase *column);
    void removeColumnCells(GridTableColumnBase *column);
    void destroyEditors(GridTableColumnBase *column);

private:
    void hideAll();
    void placeCellsByLines();
    void applyIndentFixing(GridGraphicPrimitive *graphic);

    GridVirtualTableEngine *m_engine; // not owned; owns this row
    GridTableView *m_view = nullptr; // not owned
    int m_type = Free;
    GridTableQuickRowButtonGraphic *m_quickRowButton = nullptr; // owned
    GridTableDataRowGraphic *m_dataRow = nullptr; // owned
    GridTableGroupRowGraphic *m_groupRow = nullptr; // owned
    GridTableGroupIndentGraphic *m_groupIndent = nullptr; // owned
    GridTableGroupSummaryGraphic *m_groupFooter = nullptr; // owned
    GridNewRowGraphic *m_newRowGraphic = nullptr; // owned
    GridNewRowDelimeterGraphic *m_newRowDelimeter = nullptr; // owned
    GridModelRow *m_modelRow = nullptr; // not owned; valid until the controller lays its rows out again
    int m_modelRowNumber = -1;
    int m_viewIndex = -1;
    QRect m_rect;
    QRect m_previousRect;
    bool m_dataRowShown = true;
    bool m_groupFooterShown = true;
    bool m_free = true;
    bool m_rebound = false;
    bool m_newItemRow = false;
    double m_opacity = 1.0;
};

} // namespace Tavlon
