#pragma once

#include "gridviewbase.h"
#include "tvlexport.h"

#include <QList>
#include <QVariant>


namespace Tavlon {

class GridContextMenu;
class GridEditorRepositoryBase;
class GridFieldChooserColumnProviderImpl;
class GridSelectedCells;
class GridTableCellGraphic;
class GridTableColumn;
class GridTableColumnBase;
class GridTableFooterGraphic;
class GridTableHeaderGraphic;
class GridTableSummaryCellGraphic;
class GridTableViewFixedDecorGraphic;
class GridTableViewGraphic;
class GridTableViewOptions;
class GridTableViewPrivate;
class GridVirtualTableEngine;
class SummaryGroupTextEventArgs;
class SummaryTextEventArgs;

// The flat or grouped table view of a Grid: its columns stand side by side
// in one header row; only the rows that fit are drawn, on a pool of reused
// row graphics; cells are painted and edited by each column's editor.
//
// Made by create(), which runs the constructor and then createGraphics().
class TVL_EXPORT GridTableView : public GridViewBase
{
    Q_OBJECT

public:
    static GridTableView *create(Grid *grid);
    ~GridTableView() override;

    GridTableViewOptions *options() const;
    GridTableViewGraphic *tableViewGraphic() const;
    GridTableHeaderGraphic *tableHeaderGraphic() const;
    GridTableFooterGraphic *tableFooterGraphic() const;
    GridVirtualTableEngine *engine() const;
    GridTableViewFixedDecorGraphic *fixedDecorGraphic() const;
    GridFieldChooserColumnProviderImpl *fieldChooserProvider() const;
    GridContextMenu *contextMenu() const;

    GridTableColumn *addColumn(int modelColumn, const QString &caption = QString());
    GridTableColumn *addColumnByName(const QString &name, const QString &caption = QString());

    // Grouped columns, outermost first; the controller holds the same grouping.
    int groupColumnCount() const;
    GridTableColumn *groupColumn(int position) const;
    void ungroupAll();

    // The end of a sizing drag: a width within the column's limits is applied and laid out.
    void setColumnWidth(GridTableColumnBase *column, int width);
    // The shown sibling after (before) the column, null at the end.
    virtual GridTableColumnBase *nextSiblingColumn(GridTableColumnBase *column) const;
    virtual GridTableColumnBase *previousSiblingColumn(GridTableColumnBase *column) const;
    // The width of the rows area right of the quick button.
    int dataAreaWidth() const;
    int rowCount() const;
    int focusedRowIndex() const;
    int focusedColumn() const;
    bool isLoadingLayout() const;

    // Focus and selection. A trigger is one GridEditorRepository::ActivationTrigger,
    // matched against the column repository's activation policy.
    // False when the cell could not be left (its value was refused) or editing
    // could not start.
    bool setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger);
    bool setFocusedRow(int rowIndex, Qt::KeyboardModifiers modifiers, int trigger);
    // Single modes select the one cell at (rowA, columnA); multiple modes the
    // shown columns from columnA to columnB (mode 2: whole rows). Shift sets the
    // pending ranges, Ctrl commits the current selection.
    void selectRange(int rowA, int rowB, int columnA, int columnB, Qt::KeyboardModifiers modifiers);
    // Every row from the first to the last shown column (Ctrl+A).
    void selectAll();
    void selectRows(int rowA, int rowB, Qt::KeyboardModifiers modifiers);
    void selectRow(int row, Qt::KeyboardModifiers modifiers);
    GridSelectedCells *selectedCells() const;

    // Editing. The editing row is a model row, the editing column an index in creation order.
    bool startCellEditing(int rowIndex, int columnIndex, bool *started = nullptr);
    // Writes a changed value through the column's binding; false, with a message box, when it is refused.
    bool commitEditValue();
    bool isCellModified() const;
    // The focused column's activation policy shares a bit with the trigger.
    bool isEditTrigger(int trigger) const;
    // The model row of the record being edited, wherever the model moved it;
    // -1 when not editing or when the model removed the record.
    int editingRow() const;
    int editingColumn() const;
    QVariant editValue() const;
    bool isEditValueModified() const;
    // The cell that hosts the editor, or null.
    GridTableCellGraphic *editingCell() const;
    // The new-item row. addNewRow appends a model row under the controller's
    // root and opens its editor; submitRow hands a row with entered values to
    // the model's submit() and cancels an untouched one; cancelNewRow removes
    // the row again. False, with a message box, when the model refuses.
    bool addNewRow();
    bool submitRow();
    void cancelNewRow();
    // A new model row is being added.
    bool isAddingNewRow() const;
    // A value was committed into the row being added.
    bool isNewRowModified() const;

    // The column's editor repository, chosen by its editor type; the caller owns it.
    virtual GridEditorRepositoryBase *createEditorRepository(GridTableColumn *column);

    // Columns in visual order that the view shows.
    GridTableColumnBase *firstVisibleColumn() const;
    GridTableColumnBase *lastVisibleColumn() const;
    virtual GridTableColumnBase *nextVisibleColumn(GridTableColumnBase *column) const;
    virtual GridTableColumnBase *previousVisibleColumn(GridTableColumnBase *column) const;
    virtual bool isParentVisible(GridColumnBase *column) const;
    virtual int columnVisualIndex(GridColumnBase *column) const;
    // Moves the column to the visual position (0 .. column count - 1).
    virtual void setColumnVisualIndex(GridColumnBase *column, int index);
    virtual int columnRowSpan(GridColumnBase *column) const;
    virtual void setColumnRowSpan(GridColumnBase *column, int span);
    virtual int columnRowIndex(GridColumnBase *column) const;
    // The column whose width a drag at the left (right) edge of the column's header changes.
    virtual GridTableColumnBase *leftSizingColumn(GridTableColumnBase *column) const;
    virtual GridTableColumnBase *rightSizingColumn(GridTableColumnBase *column) const;
    virtual bool isColumnRowResizable(GridColumnBase *column) const;
    virtual bool isColumnResizable(GridTableColumnBase *column) const;
    virtual int columnFixedKind(GridTableColumnBase *column) const;
    // Moves the column next to the columns of that kind.
    virtual void setColumnFixedKind(GridTableColumnBase *column, int kind);
    // Appends the shown siblings of the column in visual order.
    virtual void collectVisibleColumns(GridTableColumnBase *column, QList<GridTableColumnBase *> *list) const;
    virtual int lastVisualIndex(GridTableColumnBase *column) const;
    virtual void columnWidthChanged(GridTableColumnBase *column);
    virtual int availableColumnWidth(GridTableColumnBase *column) const;
    virtual int columnMinWidth(const GridTableColumnBase *column) const;
    virtual int columnMaxWidth(const GridTableColumnBase *column) const;
    virtual void updateScrollableViewport();
    virtual int quickButtonWidth() const;
    // The last shown left-fixed and the first shown right-fixed column, null when none.
    virtual void fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const;
    virtual bool isColumnRemovingAllowed(GridColumnBase *column) const;
    virtual bool isColumnDraggingAllowed(GridColumnBase *column) const;
    virtual bool isColumnSizingAllowed(GridColumnBase *column) const;
    virtual bool isColumnGroupingAllowed(GridColumnBase *column) const;
    // The column is the first shown one while the rows are grouped.
    virtual bool columnHasGroupIndent(const GridColumnBase *column) const;
    virtual int rowLineCount() const;

    // Keyboard moves of the focus, with the keys' modifiers. Row moves pass
    // the trigger KeyboardRowMove; Up above the first and Down below the last row add
    // a new row where the new-item row is placed, and leave one being added.
    virtual void movePageUp(Qt::KeyboardModifiers modifiers);
    virtual void movePageDown(Qt::KeyboardModifiers modifiers);
    virtual void moveUp(Qt::KeyboardModifiers modifiers);
    virtual void moveDown(Qt::KeyboardModifiers modifiers);
    // A focused group row expands (collapses); otherwise the next (previous)
    // shown column takes the focus, wrapping around.
    virtual void moveLeft(Qt::KeyboardModifiers modifiers);
    virtual void moveRight(Qt::KeyboardModifiers modifiers);
    // Tab: the next shown column, wrapping to the first.
    virtual void moveNext(Qt::KeyboardModifiers modifiers);

    // Row metrics
    int columnHeaderHeight() const;
    int dataRowHeight() const;
    int groupRowHeight() const;
    int summaryRowHeight() const;

    bool isColumnShown(GridColumnBase *column) override;
    void beginUpdate() override;
    void endUpdate() override;
    void startEditing() override;
    bool stopEditing() override;
    void cancelEditing() override;
    bool isEditing() override;
    void createGraphics() override;
    void columnsChanged() override;
    void columnAlignmentChanged(GridColumnBase *column) override;
    void setColumnSortOrder(GridColumnBase *column, int order, bool flagA = false, bool flagB = false) override;
    int groupIndex(GridColumnBase *column) const override;
    void setColumnGroupIndex(GridColumnBase *column, int index, bool flagA = false, bool flagB = false) override;
    bool isColumnVisible(GridColumnBase *column) const override;
    void setColumnVisible(GridColumnBase *column, bool visible) override;
    bool saveLayout(QXmlStreamWriter &writer) override;
    bool loadLayout(QXmlStreamReader &reader) override;
    int columnRowHeight(GridColumnBase *column) override;

    // The summary menu's choices for the column of a footer or group-footer
    // cell; each recalculates the summaries once. A null cell does nothing.
    void setSummarySum(GridTableSummaryCellGraphic *cell);
    void setSummaryMin(GridTableSummaryCellGraphic *cell);
    void setSummaryMax(GridTableSummaryCellGraphic *cell);
    void setSummaryCount(GridTableSummaryCellGraphic *cell);
    void setSummaryAverage(GridTableSummaryCellGraphic *cell);
    void setSummaryNone(GridTableSummaryCellGraphic *cell);

public slots:
    void expandAll();
    void collapseAll();

signals:
    void focusRowChanged(QObject *sender, int oldRowIndex, int rowIndex);
    void focusColumnChanged(QObject *sender, int oldColumnIndex, int columnIndex);
    // Declared for applications; the view never emits it.
    void summaryCalculated(QObject *sender);
    void summaryFooterTextChanging(QObject *sender, SummaryTextEventArgs *args);
    void summaryGroupTextChanging(QObject *sender, SummaryGroupTextEventArgs *args);

protected slots:
    void controllerChanged() override;

protected:
    explicit GridTableView(Grid *grid);
    GridTableView(GridTableViewPrivate &dd, Grid *grid);

    GridColumnBase *createColumn(int modelColumn, const QString &caption) override;
    GridViewOptions *createOptions() override;
    GridViewGraphic *createViewGraphic() override;
    GridHeaderPanelGraphic *createHeaderGraphic() override;
    GridFooterPanelGraphic *createFooterGraphic() override;
    GridRowsGraphic *createRowsGraphic() override;
    void columnAdded(GridColumnBase *column) override;
    virtual void createContextMenu();

    // The layout document. The read functions answer false at the first token or value they do not take;
    // what was applied before it stays. Group positions are applied after the last column.
    virtual bool writeColumns(QXmlStreamWriter &writer);
    virtual bool readColumns(QXmlStreamReader &reader);
    virtual void writeColumnData(GridTableColumn *column, QXmlStreamWriter &writer);
    virtual bool readColumnData(GridTableColumn *column, QXmlStreamReader &reader);
    // The attributes every column and band writes: icon placement, alignment, elide mode, visibility.
    void writeColumnAttributes(GridColumnBase *column, QXmlStreamWriter &writer);
    bool readColumnAttributes(GridColumnBase *column, QXmlStreamReader &reader);

    // For views whose rows add themselves (the new-item row).
    void setAddingNewRow(bool adding);

private slots:
    // The context menu's items; each acts on the column the menu was opened on.
    void sortAscending();
    void sortDescending();
    void sortNone();
    void groupByColumn();
    void hideColumn();
    void groupByBox();
    void fieldChooser();
    void showHideFooter();
    void showHideGroupFooters();
    // These also take the column of a cell; the vertical alignment stays.
    void alignLeftAct();
    void alignRightAct();
    void alignCenterAct();

private:
    Q_DECLARE_PRIVATE(GridTableView)
    // The column layout defers the view's work as the view does.
    friend class GridTableColumnLayout;
};

} // namespace Tavlon
