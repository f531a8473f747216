#pragma once

// Not installed: the table view's state, and what only its engine, rows,
// cells and graphics call.

#include "gridtableview.h"
#include "gridviewbase_p.h"
#include "tvlexport.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPersistentModelIndex>
#include <QRect>
#include <QVariant>
#include <QVector>

#include <memory>

class QAction;
class QMenu;
class QStyle;
class QWidget;

namespace Tavlon {

class GridModelRow;
class GridTableColumnLayout;
class GridTableSelection;

// The table view's "Data Error" message box.
void showDataError(QWidget *parent, const QString &text);

class TVL_EXPORT GridTableViewPrivate : public GridViewBasePrivate
{
    Q_DECLARE_PUBLIC(GridTableView)

public:
    GridTableViewPrivate();
    ~GridTableViewPrivate() override;

    static GridTableViewPrivate *get(GridTableView *view) { return view->d_func(); }
    static const GridTableViewPrivate *get(const GridTableView *view) { return view->d_func(); }

    // The indent of one group level, in the rows and in the first column's minimum width.
    static constexpr int GroupIndent = 20;
    // The header line a column's section starts on (a banded view's band line), 0 for anything but a column.
    static int columnLine(const GridColumnBase *column);

    // The row layout pass: binds the view rows that fit to the row pool.
    void updateLayout(bool relayoutRows);
    // The content height in pixel scrolling: every view row with its group footers; -1 while stale.
    int contentHeight();
    int contentWidth() const;
    QRect footerRect() const;
    QRect rowsAreaRect(const QSize &viewSize) const;
    // Shares the available width out over the columns after fromIndex; true when a width changed.
    bool distributeColumnWidths(const QList<GridTableColumnBase *> &columns, int fromIndex, int available);
    // Scrolls the row at toIndex into view; fromIndex tells the direction it came from.
    bool ensureRowVisible(int fromIndex, int toIndex);
    // The column's header lies wholly in the visible part of the rows area.
    bool ensureColumnVisible(GridColumnBase *column) const;
    void scrollToRow(GridModelRow *row, bool upwards);
    int rowIndentWidth(const GridModelRow *row) const;
    GridModelRow *rowByIndex(int index) const;

    // The last value read from the editor, kept while its cell scrolls away.
    void setEditValue(const QVariant &value, bool modified);
    void setEditingCell(GridTableCellGraphic *cell)
    {
        editingCell = cell;
        editingCellStale = false;
    }

    // From the row at index, the row a rows area's height away and the height left (negative: cut off).
    GridModelRow *rowAtPageDistance(int index, bool backwards, int *remaining);
    // The column lines of a data row when row heights follow the contents.
    bool autoHeightLineCount(int *lines) const;

    // A row's height with the group footers after it.
    int rowHeightWithFooters(const GridModelRow *row);
    void resetRowHeightCache();
    // Resets the row-height cache when the model's row count changed since it was sized.
    void updateRowHeightCache();
    // The heights of the row's column lines for its contents, through the columns' repositories.
    void measureRowHeights(const GridModelRow *row, int *lineHeights);
    void invalidateContentHeight() { cachedContentHeight = -1; }
    // Every part of the view takes the horizontal scroll position.
    void setHorizontalOffset(int x);
    // Destroys the editors of the column's cells.
    void destroyColumnEditors(GridTableColumnBase *column);

    void runLayoutPass(bool relayoutRows);
    void clearEditingState();
    // Ends an open edit whose record the model took away; true when it did.
    bool dropLostEdit();
    // The height of one header row for the options font.
    int headerSectionHeight() const;
    // The summary cells pass their texts through the view's signals.
    void raiseSummaryFooterTextChanging(SummaryTextEventArgs *args);
    void raiseSummaryGroupTextChanging(SummaryGroupTextEventArgs *args);
    // Repaints the footer and the shown group footers.
    void updateSummaryCells();
    // Inside one update of the controller's summary.
    void setSummaryKind(GridTableSummaryCellGraphic *cell, int kind);
    // The column a context-menu primitive stands for: a header section's, with
    // allowCells also a cell's; null for anything else.
    GridTableColumn *contextColumn(QObject *object, bool allowCells) const;
    // The context column's horizontal alignment becomes the one given.
    void alignContextColumn(Qt::Alignment horizontal);

    QList<GridTableColumn *> groupedColumns; // not owned; the view's columns
    GridFieldChooserColumnProviderImpl *provider = nullptr; // owned
    GridTableViewFixedDecorGraphic *fixedDecor = nullptr; // child of the root graphic
    int cachedContentHeight = -1;
    GridContextMenu *contextMenu = nullptr; // owned
    QMenu *alignmentMenu = nullptr; // child of the context menu
    QMap<int, QAction *> contextActions; // by GridContextMenu::Item; children of the menus
    GridVirtualTableEngine *engine = nullptr; // owned
    // An edit is open; its row is the record's, wherever the model moved it.
    bool editing = false;
    // Follows the record across the model's inserts, removes and moves.
    QPersistentModelIndex editingRecord;
    // Raised while the view itself writes, adds or removes rows.
    int ownChange = 0;
    bool ownChangeSeen = false;
    int editingColumn = -1;
    QVariant editValue;
    bool modified = false;
    GridTableCellGraphic *editingCell = nullptr; // not owned; a cell of the engine's rows
    // The editing cell still hosts an edit that ended; its value is not the present edit's.
    bool editingCellStale = false;
    bool loadingLayout = false;
    // Group positions read from a layout document, applied after its last column.
    QVector<QPair<GridTableColumn *, int>> layoutGroups;
    // Focus, selection and the new-item row.
    std::unique_ptr<GridTableSelection> selection; // owned
    std::unique_ptr<GridTableColumnLayout> columnLayout; // owned
    mutable int sectionHeight = -1;
    mutable QFont sectionFont;
    mutable QStyle *sectionStyle = nullptr; // not owned
    int layoutDepth = 0;
    bool layoutPending = false;
    bool pendingRelayoutRows = false;
};

} // namespace Tavlon
