#pragma once

#include "tvlexport.h"

#include <QObject>
#include <QRect>

#include <memory>
#include <vector>

class QTimer;

namespace Tavlon {

class GridModelRow;
class GridTableCellGraphic;
class GridTableColumnBase;
class GridTableView;
class GridTableVirtualRow;

// The table view's row virtualisation. A pool of reused row slots (at least
// 50, more when the rows area is taller) plus one slot for the new-item row;
// every layout pass measures the view rows that fit from the scroll
// position, keeps a slot on the row it already shows, binds the rest to
// free slots and hides what is left. It also hands the in-place editor to
// the cell being edited and pulses the opacity of a new row being added.
//
// Slots keep their addresses for the life of the engine; a pass allocates
// nothing unless the rows area has grown.
class TVL_EXPORT GridVirtualTableEngine : public QObject
{
    Q_OBJECT

public:
    explicit GridVirtualTableEngine(GridTableView *view);
    ~GridVirtualTableEngine() override;

    GridTableView *view() const { return m_view; }
    int poolSize() const { return int(m_pool.size()); }
    GridTableVirtualRow *poolRow(int index) const;
    GridTableVirtualRow *newRow() const { return m_newRow.get(); }

    // The items of the last pass: rectangles in rows-area coordinates.
    int itemCount() const { return m_itemCount; }
    QRect itemRect(int index) const { return m_items[size_t(index)].rect; }
    bool isItemFooter(int index) const { return m_items[size_t(index)].footer; }
    GridTableVirtualRow *itemRow(int index) const { return m_items[size_t(index)].poolRow; }

    // One layout pass: beginLayout, addRow for successive view rows until it
    // answers false or the rows end, endLayout.
    void beginLayout(int top, int width, int height, int offset, bool force);
    bool addRow(GridModelRow *row);
    void endLayout();

    int rowHeight(const GridModelRow *row, int dataHeight, int groupHeight, int summaryHeight, bool isFooter);
    // The row's height plus one summary row per group level it closes.
    int rowHeightWithFooters(
        const GridModelRow *row, int dataHeight, int groupHeight, int summaryHeight, bool withFooters);
    // A slot shows the row wholly inside the rows area.
    bool isRowFullyVisible(const GridModelRow *row);
    // The slot showing the view row as that kind, or null.
    GridTableVirtualRow *findRow(const GridModelRow *row, int type) const;
    GridTableVirtualRow *rowAtY(int y) const;
    GridTableCellGraphic *cellAt(const GridModelRow *row, int columnIndex) const;

    // The new-item row slot: bound to the row being added, the prompt, or hidden.
    void layoutNewRow(GridModelRow *row);
    void hideNewRow();
    void showNewRow();

    // Unbinds every slot after a change of the controller's rows; the edited
    // value is kept by the view.
    void clearRows();
    // The controller laid its rows out while the view could not follow: the
    // slots keep what they read and rebind at the next pass.
    void markRowsStale() { m_rowsStale = true; }
    bool areRowsStale() const { return m_rowsStale; }

    // Places every slot's cells again, after the header changed.
    void relayoutRows();
    void setScrollX(int x);
    // The band between the fixed columns, where scrolling cells show.
    void setViewportRect(const QRect &rect);
    void markSummaryTextsDirty();

    void columnChanged(GridTableColumnBase *column);
    void addColumnCells(GridTableColumnBase *column);
    void removeColumnCells(GridTableColumnBase *column);
    void destroyEditors(GridTableColumnBase *column);

    // The first row of the last pass and the last one visible in the area.
    GridModelRow *firstLaidOutRow() const { return m_rowsStale ? nullptr : m_firstLaidOutRow; }
    GridModelRow *lastVisibleRow() const { return m_rowsStale ? nullptr : m_lastVisibleRow; }
    GridTableVirtualRow *pulseRow() const { return m_pulseRow; }
    QTimer *opacityTimer() const { return m_opacityTimer; }

    // Row heights measured from the cell contents: lineCount entries per model row.
    int lineCount() const { return m_lineCount; }
    // Sizes the cache for rows model rows of lines lines each, all unmeasured.
    void resetLineHeights(int lines, int rows);
    // The measured line heights of the model row; null when none can be kept.
    const int *lineHeights(int modelRow) const;
    // Model rows the line-height cache was sized for.
    int lineHeightRows() const { return m_lineHeightRows; }

    static constexpr int MinimumPoolSize = 50;

protected slots:
    void updateNewRowOpacity();
    // The pass reached the last view row: a model that loads in chunks is asked for the next one.
    void fetchMoreRows();

private:
    struct Item
    {
        QRect rect;
        bool footer = false;
        GridModelRow *row = nullptr; // not owned
        GridTableVirtualRow *poolRow = nullptr; // not owned
    };

    bool addItem(GridModelRow *row, bool isFooter);
    void growPool(int size);
    GridTableVirtualRow *editedRow() const;
    void saveEditorState(GridTableVirtualRow *row);
    void handOverEditor(GridTableVirtualRow *editRow, GridTableVirtualRow *focusRow);

    GridTableView *m_view; // not owned
    std::vector<std::unique_ptr<GridTableVirtualRow>> m_pool; // owned
    int m_left = 0;
    int m_y = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_remaining = 0;
    int m_dataHeight = 0;
    int m_groupHeight = 0;
    int m_summaryHeight = 0;
    int m_offset = 0;
    QTimer *m_opacityTimer; // child object
    int m_lineCount = 0;
    std::vector<int> m_lineHeights;
    std::vector<int> m_scratchLineHeights;
    int m_lineHeightRows = 0;
    std::vector<Item> m_items;
    int m_itemCount = 0;
    GridModelRow *m_firstLaidOutRow = nullptr; // not owned
    GridModelRow *m_lastVisibleRow = nullptr; // not owned
    std::unique_ptr<GridTableVirtualRow> m_newRow; // owned
    GridTableVirtualRow *m_pulseRow = nullptr; // not owned
    double m_savedOpacity = 1.0;
    bool m_falling = false;
    bool m_force = false;
    bool m_rowsStale = false;
    bool m_lastRowLaidOut = false; // the last pass reached the controller's last view row
    bool m_fetchQueued = false;
    int m_poolHeight = -1; // the rows-area height the pool was last sized for
};

} // namespace Tavlon
