#pragma once

#include "gridviewoptions.h"
#include "tvlexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPalette>
#include <QString>

namespace Tavlon {

class GridTableView;

// The settings of a table view beyond those every view has: column
// permissions, header and quick customisation, grid lines, fixed-column
// separators, appearance, cell and group palettes, footers, the new-item
// row, selection, row height, menus and scrolling. Made by the view's
// createOptions() and owned by the view.
class TVL_EXPORT GridTableViewOptions : public GridViewOptions
{
    Q_OBJECT

public:
    // Layouts store these numbers, which stay as they are.
    enum AppearanceStyle { StandardAppearance = 0, FlatAppearance = 1 };
    Q_ENUM(AppearanceStyle)
    enum NewRowPlace { NoNewRow = 0, NewRowOnTop = 1, NewRowAtBottom = 2 };
    Q_ENUM(NewRowPlace)
    enum SelectionMode { SingleRowSelection = 0, SingleCellSelection = 1, MultiRowSelection = 2, MultiCellSelection = 3 };
    Q_ENUM(SelectionMode)

    explicit GridTableViewOptions(GridTableView *view);
    ~GridTableViewOptions() override;

    GridTableView *tableView() const;

    // The available width is shared out over the shown columns.
    bool isColumnAutoWidth() const { return m_columnAutoWidth; }
    void setColumnAutoWidth(bool autoWidth);
    // The header's row of column sections is shown.
    bool isColumnHeaderVisible() const { return m_columnHeaderVisible; }
    void setColumnHeaderVisible(bool visible);
    bool isQuickCustomizationEnabled() const { return m_quickCustomizationEnabled; }
    void setQuickCustomizationEnabled(bool enabled);
    // A header whose section is cut off shows its caption as tool tip.
    bool isColumnToolTipEnabled() const { return m_columnToolTipEnabled; }
    void setColumnToolTipEnabled(bool enabled) { m_columnToolTipEnabled = enabled; }
    // Rows the quick-customisation popup shows at most; 0 shows all.
    int quickCustomizationMaxRows() const { return m_quickCustomizationMaxRows; }
    void setQuickCustomizationMaxRows(int rows);
    const QColor &fixedSeparatorColor() const { return m_fixedSeparatorColor; }
    void setFixedSeparatorColor(const QColor &color);
    int fixedSeparatorWidth() const { return m_fixedSeparatorWidth; }
    void setFixedSeparatorWidth(int width);

    // Combined with each column's own permission by the view.
    bool isColumnRemovingEnabled() const { return m_columnRemovingEnabled; }
    void setColumnRemovingEnabled(bool enabled) { m_columnRemovingEnabled = enabled; }
    bool isColumnDraggingEnabled() const { return m_columnDraggingEnabled; }
    void setColumnDraggingEnabled(bool enabled) { m_columnDraggingEnabled = enabled; }
    // A column dropped on the group-by panel is hidden when its own flag allows it.
    bool isHideGroupedColumns() const { return m_hideGroupedColumns; }
    void setHideGroupedColumns(bool hide) { m_hideGroupedColumns = hide; }
    bool isColumnSizingEnabled() const { return m_columnSizingEnabled; }
    void setColumnSizingEnabled(bool enabled) { m_columnSizingEnabled = enabled; }
    // Turning it off ungroups every column through the view.
    bool isColumnGroupingEnabled() const { return m_columnGroupingEnabled; }
    void setColumnGroupingEnabled(bool enabled);
    // Turning grouping off ungroups through the view as well, so that the
    // view's grouped columns and the controller stay in step.
    void setGroupingEnabled(bool enabled) override;

    // 1 both, 2 horizontal only, 3 vertical only, any other value none.
    int gridLines() const { return m_gridLines; }
    void setGridLines(int lines);
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width);
    const QBrush &gridLineBrush() const { return m_gridLineBrush; }
    void setGridLineBrush(const QBrush &brush) { m_gridLineBrush = brush; }
    QColor gridLineColor() const { return m_gridLineBrush.color(); }
    void setGridLineColor(const QColor &color) { m_gridLineBrush.setColor(color); }
    // The grid-line width where a horizontal (vertical) line is drawn, else 0.
    int horizontalLineWidth() const { return m_gridLines == 1 || m_gridLines == 2 ? m_gridLineWidth : 0; }
    int verticalLineWidth() const { return m_gridLines == 1 || m_gridLines == 3 ? m_gridLineWidth : 0; }

    // Odd data rows are drawn as alternate rows.
    bool isAlternatingRows() const { return m_alternatingRows; }
    void setAlternatingRows(bool alternating) { m_alternatingRows = alternating; }
    // Lower bounds of a header row and of a group row; -1 and 0 set none.
    int minimumHeaderHeight() const { return m_minimumHeaderHeight; }
    void setMinimumHeaderHeight(int height);
    int minimumGroupRowHeight() const { return m_minimumGroupRowHeight; }
    void setMinimumGroupRowHeight(int height);

    // An AppearanceStyle; the flat one has fixed colours and horizontal lines only.
    int appearanceStyle() const { return m_appearanceStyle; }
    void setAppearanceStyle(int style);
    // Stored and returned only.
    int reservedStyle() const { return m_reservedStyle; }
    void setReservedStyle(int value);

    const QPalette &cellPalette() const { return m_cellPalette; }
    void setCellPalette(const QPalette &palette) { m_cellPalette = palette; }
    const QFont &cellFont() const { return m_cellFont; }
    void setCellFont(const QFont &font) { m_cellFont = font; }
    // The palette of group rows and indents of a level; a level without one
    // stores a copy of the grid's palette first.
    QPalette groupPalette(int level) const;
    void setGroupPalette(int level, const QPalette &palette) { m_groupPalettes.insert(level, palette); }

    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    bool isGroupFootersVisible() const { return m_groupFootersVisible; }
    void setGroupFootersVisible(bool visible);
    // A NewRowPlace.
    int newRowPlace() const { return m_newRowPlace; }
    void setNewRowPlace(int place);
    const QString &newRowText() const { return m_newRowText; }
    void setNewRowText(const QString &text) { m_newRowText = text; }

    // A SelectionMode.
    int selectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode) { m_selectionMode = mode; }
    bool isMultiSelection() const
    {
        return m_selectionMode == MultiRowSelection || m_selectionMode == MultiCellSelection;
    }
    // Whole rows rather than cells are selected.
    bool isRowSelection() const
    {
        return m_selectionMode == SingleRowSelection || m_selectionMode == MultiRowSelection;
    }

    // The focused row is drawn with the style's item-view panel.
    bool isFocusedRowPanelVisible() const { return m_focusedRowPanelVisible; }
    void setFocusedRowPanelVisible(bool visible) { m_focusedRowPanelVisible = visible; }
    // Row heights follow the cell contents.
    bool isRowAutoHeight() const { return m_rowAutoHeight; }
    void setRowAutoHeight(bool autoHeight) { m_rowAutoHeight = autoHeight; }

    // Non-zero keeps a new row being edited at newRowOpacity(); 0 lets it pulse.
    int isNewRowOpacityFixed() const { return m_newRowOpacityFixed; }
    void setNewRowOpacityFixed(int fixed) { m_newRowOpacityFixed = fixed; }
    // Milliseconds between two steps of the pulse.
    int newRowAnimationInterval() const { return m_newRowAnimationInterval; }
    void setNewRowAnimationInterval(int interval) { m_newRowAnimationInterval = interval; }
    double newRowOpacity() const { return m_newRowOpacity; }
    void setNewRowOpacity(double opacity) { m_newRowOpacity = opacity; }

    bool isHeaderMenuDisabled() const { return m_headerMenuDisabled; }
    void setHeaderMenuDisabled(bool disabled) { m_headerMenuDisabled = disabled; }
    bool isSummaryMenuDisabled() const { return m_summaryMenuDisabled; }
    void setSummaryMenuDisabled(bool disabled) { m_summaryMenuDisabled = disabled; }
    // Moving the mouse over a cell or group row focuses it.
    bool focusFollowsMouse() const { return m_focusFollowsMouse; }
    void setFocusFollowsMouse(bool follow) { m_focusFollowsMouse = follow; }
    // Vertical scrolling lays the rows out at once instead of 25 ms later;
    // changed cells then fade in.
    bool isImmediateScroll() const { return m_immediateScroll; }
    void setImmediateScroll(bool immediate) { m_immediateScroll = immediate; }

private:
    bool m_columnAutoWidth = false;
    bool m_columnHeaderVisible = true;
    bool m_quickCustomizationEnabled = true;
    bool m_columnToolTipEnabled = true;
    int m_quickCustomizationMaxRows = 0;
    QColor m_fixedSeparatorColor;
    int m_fixedSeparatorWidth = 2;
    bool m_columnRemovingEnabled = true;
    bool m_columnDraggingEnabled = true;
    bool m_hideGroupedColumns = true;
    bool m_columnSizingEnabled = true;
    bool m_columnGroupingEnabled = true;
    int m_gridLines = 1;
    int m_gridLineWidth = 1;
    QBrush m_gridLineBrush;
    bool m_alternatingRows = true;
    int m_minimumHeaderHeight = -1;
    int m_minimumGroupRowHeight = 0;
    int m_appearanceStyle = StandardAppearance;
    int m_reservedStyle = 0;
    QPalette m_cellPalette;
    QFont m_cellFont;
    mutable QMap<int, QPalette> m_groupPalettes;
    bool m_footerVisible = false;
    bool m_groupFootersVisible = false;
    int m_newRowPlace = NoNewRow;
    QString m_newRowText;
    int m_selectionMode = SingleRowSelection;
    bool m_focusedRowPanelVisible = false;
    bool m_rowAutoHeight = false;
    int m_newRowOpacityFixed = 0;
    int m_newRowAnimationInterval = 70;
    double m_newRowOpacity = 0.3;
    bool m_headerMenuDisabled = false;
    bool m_summaryMenuDisabled = false;
    bool m_focusFollowsMouse = false;
    bool m_immediateScroll = false;
};

} // namespace Tavlon
