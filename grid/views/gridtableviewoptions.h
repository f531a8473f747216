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
class GridTableViewOptionsPrivate;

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
    enum GridLines { NoGridLines = 0, BothGridLines = 1, HorizontalGridLines = 2, VerticalGridLines = 3 };
    Q_ENUM(GridLines)

    explicit GridTableViewOptions(GridTableView *view);
    ~GridTableViewOptions() override;

    GridTableView *tableView() const;

    // The available width is shared out over the shown columns.
    bool isColumnAutoWidth() const;
    void setColumnAutoWidth(bool autoWidth);
    // The header's row of column sections is shown.
    bool isColumnHeaderVisible() const;
    void setColumnHeaderVisible(bool visible);
    bool isQuickCustomizationEnabled() const;
    void setQuickCustomizationEnabled(bool enabled);
    // A header whose section is cut off shows its caption as tool tip.
    bool isColumnToolTipEnabled() const;
    void setColumnToolTipEnabled(bool enabled);
    // Rows the quick-customisation popup shows at most; 0 shows all.
    int quickCustomizationMaxRows() const;
    void setQuickCustomizationMaxRows(int rows);
    const QColor &fixedSeparatorColor() const;
    void setFixedSeparatorColor(const QColor &color);
    int fixedSeparatorWidth() const;
    void setFixedSeparatorWidth(int width);

    // Combined with each column's own permission by the view.
    bool isColumnRemovingEnabled() const;
    void setColumnRemovingEnabled(bool enabled);
    bool isColumnDraggingEnabled() const;
    void setColumnDraggingEnabled(bool enabled);
    // A column dropped on the group-by panel is hidden when its own flag allows it.
    bool isHideGroupedColumns() const;
    void setHideGroupedColumns(bool hide);
    bool isColumnSizingEnabled() const;
    void setColumnSizingEnabled(bool enabled);
    // Turning it off ungroups every column through the view.
    bool isColumnGroupingEnabled() const;
    void setColumnGroupingEnabled(bool enabled);
    // Turning grouping off ungroups through the view as well, so that the
    // view's grouped columns and the controller stay in step.
    void setGroupingEnabled(bool enabled) override;

    // A GridLines; any other value draws none.
    int gridLines() const;
    void setGridLines(int lines);
    int gridLineWidth() const;
    void setGridLineWidth(int width);
    const QBrush &gridLineBrush() const;
    void setGridLineBrush(const QBrush &brush);
    QColor gridLineColor() const;
    void setGridLineColor(const QColor &color);
    // The grid-line width where a horizontal (vertical) line is drawn, else 0.
    int horizontalLineWidth() const;
    int verticalLineWidth() const;

    // Odd data rows are drawn as alternate rows.
    bool isAlternatingRows() const;
    void setAlternatingRows(bool alternating);
    // Lower bounds of a header row and of a group row; -1 and 0 set none.
    int minimumHeaderHeight() const;
    void setMinimumHeaderHeight(int height);
    int minimumGroupRowHeight() const;
    void setMinimumGroupRowHeight(int height);

    // An AppearanceStyle; the flat one has fixed colours and horizontal lines only.
    int appearanceStyle() const;
    void setAppearanceStyle(int style);
    // Stored and returned only.
    int reservedStyle() const;
    void setReservedStyle(int value);

    const QPalette &cellPalette() const;
    void setCellPalette(const QPalette &palette);
    const QFont &cellFont() const;
    void setCellFont(const QFont &font);
    // The palette of group rows and indents of a level; a level without one
    // stores a copy of the grid's palette first.
    QPalette groupPalette(int level) const;
    void setGroupPalette(int level, const QPalette &palette);

    bool isFooterVisible() const;
    void setFooterVisible(bool visible);
    bool isGroupFootersVisible() const;
    void setGroupFootersVisible(bool visible);
    // A NewRowPlace.
    int newRowPlace() const;
    void setNewRowPlace(int place);
    const QString &newRowText() const;
    void setNewRowText(const QString &text);

    // A SelectionMode.
    int selectionMode() const;
    void setSelectionMode(int mode);
    bool isMultiSelection() const;
    // Whole rows rather than cells are selected.
    bool isRowSelection() const;

    // The focused row is drawn with the style's item-view panel.
    bool isFocusedRowPanelVisible() const;
    void setFocusedRowPanelVisible(bool visible);
    // Row heights follow the cell contents.
    bool isRowAutoHeight() const;
    void setRowAutoHeight(bool autoHeight);

    // Non-zero keeps a new row being edited at newRowOpacity(); 0 lets it pulse.
    int isNewRowOpacityFixed() const;
    void setNewRowOpacityFixed(int fixed);
    // Milliseconds between two steps of the pulse.
    int newRowAnimationInterval() const;
    void setNewRowAnimationInterval(int interval);
    double newRowOpacity() const;
    void setNewRowOpacity(double opacity);

    bool isHeaderMenuDisabled() const;
    void setHeaderMenuDisabled(bool disabled);
    bool isSummaryMenuDisabled() const;
    void setSummaryMenuDisabled(bool disabled);
    // Moving the mouse over a cell or group row focuses it.
    bool focusFollowsMouse() const;
    void setFocusFollowsMouse(bool follow);
    // Vertical scrolling lays the rows out at once instead of 25 ms later;
    // changed cells then fade in.
    bool isImmediateScroll() const;
    void setImmediateScroll(bool immediate);

protected:
    GridTableViewOptions(GridTableViewOptionsPrivate &dd, GridTableView *view);

private:
    Q_DECLARE_PRIVATE(GridTableViewOptions)
};

} // namespace Tavlon
