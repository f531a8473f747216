/*
 * Runs a table view: builds its graphics, shows and hides columns, lays out rows, scrolls, edits
 * cells and serves its menu. Changes made under an update lock are deferred as column or
 * controller work; columnsChanged and controllerChanged then drop the cached content height and
 * run a layout pass, which hands rows to the engine from the first visible one on. An edit lives
 * in the private state from startCellEditing to commitEditValue or cancelEditing and follows its
 * record through a persistent index. Selection and keyboard moves go to one helper, column order
 * and widths to another.
 */
#include "gridtableview.h"
#include "gridtableview_p.h"

#include "grid.h"
#include "gridcontextmenu.h"
#include "griddrawing.h"
#include "grideditor.h"
#include "grideditorchoice.h"
#include "grideditorrepository.h"
#include "grideditorrepositorybase.h"
#include "gridfieldchoosercolumnproviderimpl.h"
#include "gridfieldchooserwindow.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridpersistentrowindex.h"
#include "gridrowsgraphic.h"
#include "gridsectionpainting.h"
#include "gridsortentry.h"
#include "gridsummary.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumnbase_p.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnlayout_p.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableselection_p.h"
#include "gridtableviewfixeddecorgraphic.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"
#include "summarygrouptexteventargs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <algorithm>

namespace Tavlon {

namespace {

constexpr int DefaultColumnWidth = 65;

GridViewBase *createTableView(Grid *grid)
{
    return GridTableView::create(grid);
}

// The grid cannot name this layer: it finds the table view through this entry, made as the library loads.
[[maybe_unused]] const bool tableViewRegistered = (Grid::registerViewType(Grid::TableView, createTableView), true);

} // namespace

void showDataError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Data Error"), text, QMessageBox::Ok);
}

GridTableViewPrivate::GridTableViewPrivate() = default;

GridTableViewPrivate::~GridTableViewPrivate() = default;

// Stores the pending value without writing to the model. commitEditValue does the write, and it
// first replaces both fields with the live editor's state when there is an editor.
void GridTableViewPrivate::setEditValue(const QVariant &value, bool modified)
{
    editValue = value;
    this->modified = modified;
}

// Walks from index up or down, taking each row's height with footers off the height of the rows
// area, and returns the row where the space runs out. With an area of 100 and rows of 30,
// remaining goes 70, 40, 10, -20 and the fourth row is returned; the negative rest is the part of
// it that does not fit. At the first or last row the walk ends there with a rest of zero or more.
// The result is null when there is no row at index.
GridModelRow *GridTableViewPrivate::rowAtPageDistance(int index, bool backwards, int *remaining)
{
    Q_Q(GridTableView);
    GridModelController *controller = q->controller();
    *remaining = q->rowsGraphic() ? q->rowsGraphic()->height() : 0;
    GridModelRow *row = controller->row(index);
    const int last = controller->rowCount() - 1;
    while (row) {
        *remaining -= rowHeightWithFooters(row);
        if (*remaining < 0)
            break;
        const int next = backwards ? row->index() - 1 : row->index() + 1;
        if (next < 0 || next > last)
            break;
        row = controller->row(next);
    }
    return row;
}

int GridTableViewPrivate::columnLine(const GridColumnBase *column)
{
    auto *tableColumn = qobject_cast<const GridTableColumn *>(column);
    return tableColumn ? tableColumn->bandRowIndex() : 0;
}

bool GridTableViewPrivate::autoHeightLineCount(int *lines) const
{
    Q_Q(const GridTableView);
    if (!q->options()->isRowAutoHeight())
        return false;
    *lines = 0;
    // isColumnShown is not declared const, so a const view has to be cast to call it.
    auto *self = const_cast<GridTableView *>(q);
    for (GridColumnBase *column : q->visualColumns()) {
        if (!self->isColumnShown(column))
            continue;
        if (q->columnRowSpan(column) > 1)
            return false;
        *lines = std::max(*lines, columnLine(column) + 1);
    }
    return true;
}

int GridTableViewPrivate::rowHeightWithFooters(const GridModelRow *row)
{
    Q_Q(GridTableView);
    if (!engine || !row)
        return 0;
    return engine->rowHeightWithFooters(
        row, q->dataRowHeight(), q->groupRowHeight(), q->summaryRowHeight(), q->options()->isGroupFootersVisible());
}

// Gives the engine a fresh set of line heights, sized by lines and model rows. Without a model, or
// when heights cannot be kept per line, the set is reset to 0 by 0. New line heights make the
// summed content height outdated, so that is dropped too.
void GridTableViewPrivate::resetRowHeightCache()
{
    Q_Q(GridTableView);
    if (!engine)
        return;
    int lines = 0;
    QAbstractItemModel *model = q->model();
    if (!model || !autoHeightLineCount(&lines)) {
        engine->resetLineHeights(0, 0);
        return;
    }
    // Model rows are counted under the controller's root.
    engine->resetLineHeights(lines, model->rowCount(q->controller()->rootIndex()));
    cachedContentHeight = -1;
}

// Resets the line heights when their dimensions no longer fit, that is when the number of lines or
// of model rows has changed; otherwise heights already measured are kept. A layout that cannot be
// measured per line is compared as 0 lines, the count resetRowHeightCache stores for it.
void GridTableViewPrivate::updateRowHeightCache()
{
    Q_Q(GridTableView);
    if (!engine || !q->options()->isRowAutoHeight() || !q->model())
        return;
    int lines = 0;
    const bool applicable = autoHeightLineCount(&lines);
    const int rows = q->model()->rowCount(q->controller()->rootIndex());
    if ((applicable ? lines : 0) != engine->lineCount() || rows != engine->lineHeightRows())
        resetRowHeightCache();
}

// Raises the entries of lineHeights to what the row's shown columns need. The caller supplies an
// initialised array with an entry for each line, because entries are combined by maximum and are
// not cleared here. A column whose value cannot be read adds nothing, not even its section's
// height.
void GridTableViewPrivate::measureRowHeights(const GridModelRow *row, int *lineHeights)
{
    Q_Q(GridTableView);
    const int indent = rowIndentWidth(row);
    for (int i = 0; i < q->columnCount(); ++i) {
        auto *column = qobject_cast<GridTableColumn *>(q->column(i));
        if (!column || !q->isColumnShown(column))
            continue;
        QVariant value;
        if (!column->dataBinding()->getValue(row, column->dataBinding()->displayRole(), value))
            continue;
        GridEditorRepositoryBase *repository = column->editorRepository();
        // The hint is asked for at the column's width less the row's indent; -1 stands for no
        // repository and loses against the section's height below.
        int height = repository ? repository->heightHint(column->width() - indent, value) : -1;
        if (GridColumnGraphic *section = column->columnGraphic())
            height = std::max(height, section->height());
        int &entry = lineHeights[columnLine(column)];
        entry = std::max(entry, height);
    }
}

// Binds rows to the engine from the first visible one until it takes no more. With pixel
// scrolling, offset is the part of the first row above the area: at scroll 130 and row tops of 0,
// 50 and 100 the first row is 2 and offset is 30. With row scrolling the position is a multiple of
// RowScrollUnit, so a division gives the row and offset stays 0.
void GridTableViewPrivate::runLayoutPass(bool relayoutRows)
{
    Q_Q(GridTableView);
    GridRowsGraphic *rows = q->rowsGraphic();
    GridTableViewGraphic *root = q->tableViewGraphic();
    if (!engine || !rows || rows->height() == 0)
        return;
    GridModelController *controller = q->controller();
    const int scroll = root->scrollY();
    int first = 0;
    int offset = 0;
    if (q->options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        // Called for its side effect: the walk over the rows sets the tops that rowIndexAt and
        // top() need. It returns at once while the height is cached.
        contentHeight();
        first = controller->rowIndexAt(scroll);
        if (first < 0)
            return;
        offset = scroll - controller->row(first)->top();
    } else {
        first = scroll / GridTableViewGraphic::RowScrollUnit;
    }
    engine->beginLayout(0, contentWidth(), rows->height(), offset, relayoutRows);
    const int count = controller->rowCount();
    for (int i = first; i < count; ++i) {
        if (!engine->addRow(controller->row(i)))
            break;
    }
    engine->endLayout();

    // A view with rows and columns but no focus gets it on the first row's first visible column.
    // NoTrigger is passed so that this does not count as an action that opens an editor.
    if (controller->focusedRowIndex() == -1 && controller->rowCount() > 0 && q->columnCount() > 0) {
        if (GridTableColumnBase *column = q->firstVisibleColumn())
            q->setFocusedCell(0, column->columnIndex(), Qt::NoModifier, GridEditorRepository::NoTrigger);
    }
}

// Ends the edit in the private state alone: editValue and editingCell keep what they held, and
// neither the model nor the layout is touched. Callers that need the editor gone from the screen
// run updateLayout afterwards.
void GridTableViewPrivate::clearEditingState()
{
    editingRecord = QPersistentModelIndex();
    editing = false;
    editingColumn = -1;
    modified = false;
}

// An edit is lost when editing is still set but editingRow finds no record for it. The result is
// true just when such an edit was ended here, which commitEditValue treats as a successful end.
bool GridTableViewPrivate::dropLostEdit()
{
    Q_Q(GridTableView);
    if (!editing || q->editingRow() != -1)
        return false;
    clearEditingState();
    return true;
}

int GridTableViewPrivate::headerSectionHeight() const
{
    Q_Q(const GridTableView);
    // Measured only when the font or the style changed: text metrics are costly per layout pass.
    QStyle *style = q->grid()->style();
    const QFont &font = q->options()->font();
    // A negative sectionHeight means that nothing has been measured yet.
    if (sectionHeight < 0 || style != sectionStyle || font != sectionFont) {
        sectionStyle = style;
        sectionFont = font;
        // The namespace is spelled out because the member sectionHeight hides the free function of
        // the same name.
        sectionHeight = Tavlon::sectionHeight(style, font);
    }
    return sectionHeight;
}

// The graphics are built after the constructor has finished, because virtual calls made during
// construction would not reach the overrides of a more derived class.
GridTableView *GridTableView::create(Grid *grid)
{
    auto *view = new GridTableView(grid);
    view->createGraphics();
    return view;
}

GridTableView::GridTableView(Grid *grid)
    : GridTableView(*new GridTableViewPrivate, grid)
{
}

// A derived view passes its own private data through dd. Both helpers are made here, before there
// are graphics, so their constructors cannot rely on any.
GridTableView::GridTableView(GridTableViewPrivate &dd, Grid *grid)
    : GridViewBase(dd, grid)
{
    Q_D(GridTableView);
    d->selection.reset(new GridTableSelection(this));
    d->columnLayout.reset(new GridTableColumnLayout(this));
}

GridTableView::~GridTableView()
{
    // A running drag holds the view and its columns: end it while both live.
    // It may have started on a field-chooser page.
    QList<GridGraphicSite *> sites;
    if (fieldChooserWindow())
        sites = fieldChooserWindow()->findChildren<GridGraphicSite *>();
    // The grid is a site of its own and is not among the chooser window's children, so it is added
    // by hand.
    sites.prepend(grid());
    for (GridGraphicSite *site : qAsConst(sites)) {
        if (site && site->dragDropObject())
            site->stopDragDrop();
    }
    // The lock lasts until the end of the body. Work deferred by the steps below is dropped by
    // clearDeferredWork before the lock's release could run it.
    GridViewUpdateLocker update(this);
    // Comes before the engine is deleted, because ending an edit runs a layout pass at once, even
    // under the update lock.
    cancelEditing();
    removeColumns();
    Q_D(GridTableView);
    delete d->contextMenu;
    d->contextMenu = nullptr;
    delete d->engine;
    // The pointer is cleared because the private methods test it for null before they use the
    // engine.
    d->engine = nullptr;
    delete d->provider;
    d->provider = nullptr;
    // Detached before the base deletes the controller it is registered with.
    d->selection->newRowReturnFocus.reset();
    // Nothing deferred runs on a view being destroyed.
    clearDeferredWork();
}

GridVirtualTableEngine *GridTableView::engine() const
{
    Q_D(const GridTableView);
    return d->engine;
}

GridTableViewFixedDecorGraphic *GridTableView::fixedDecorGraphic() const
{
    Q_D(const GridTableView);
    return d->fixedDecor;
}

GridFieldChooserColumnProviderImpl *GridTableView::fieldChooserProvider() const
{
    Q_D(const GridTableView);
    return d->provider;
}

GridContextMenu *GridTableView::contextMenu() const
{
    Q_D(const GridTableView);
    return d->contextMenu;
}

int GridTableView::groupColumnCount() const
{
    Q_D(const GridTableView);
    return d->groupedColumns.size();
}

bool GridTableView::isLoadingLayout() const
{
    Q_D(const GridTableView);
    return d->loadingLayout;
}

int GridTableView::editingColumn() const
{
    Q_D(const GridTableView);
    return d->editingColumn;
}

QVariant GridTableView::editValue() const
{
    Q_D(const GridTableView);
    return d->editValue;
}

bool GridTableView::isEditValueModified() const
{
    Q_D(const GridTableView);
    return d->modified;
}

GridTableCellGraphic *GridTableView::editingCell() const
{
    Q_D(const GridTableView);
    return d->editingCell;
}

bool GridTableView::isAddingNewRow() const
{
    Q_D(const GridTableView);
    return d->selection->newRowAdding;
}

bool GridTableView::isNewRowModified() const
{
    Q_D(const GridTableView);
    return d->selection->newRowModified;
}

void GridTableView::setAddingNewRow(bool adding)
{
    Q_D(GridTableView);
    d->selection->newRowAdding = adding;
}

// Stays true after the model has removed the edited record, until dropLostEdit or another end of
// the edit clears it; editingRow already returns -1 in that time.
bool GridTableView::isEditing()
{
    Q_D(GridTableView);
    return d->editing;
}

// This cast and those in the next three accessors rest on createOptions, createViewGraphic,
// createHeaderGraphic and createFooterGraphic, which make exactly these types. A derived view that
// replaces one of them has to return the same type or a subclass. The graphics may be null, and
// the cast keeps that null.
GridTableViewOptions *GridTableView::options() const
{
    return static_cast<GridTableViewOptions *>(GridViewBase::options());
}

GridTableViewGraphic *GridTableView::tableViewGraphic() const
{
    return static_cast<GridTableViewGraphic *>(viewGraphic());
}

GridTableHeaderGraphic *GridTableView::tableHeaderGraphic() const
{
    return static_cast<GridTableHeaderGraphic *>(headerGraphic());
}

GridTableFooterGraphic *GridTableView::tableFooterGraphic() const
{
    return static_cast<GridTableFooterGraphic *>(footerGraphic());
}

// The result is null if the base returns no column or one that is not a GridTableColumn.
GridTableColumn *GridTableView::addColumn(int modelColumn, const QString &caption)
{
    return qobject_cast<GridTableColumn *>(GridViewBase::addColumn(modelColumn, caption));
}

GridTableColumn *GridTableView::addColumnByName(const QString &name, const QString &caption)
{
    return qobject_cast<GridTableColumn *>(GridViewBase::addColumnByName(name, caption));
}

// Construction

void GridTableView::createGraphics()
{
    Q_D(GridTableView);
    d->provider = new GridFieldChooserColumnProviderImpl(this);
    GridViewBase::createGraphics();
    createContextMenu();
    // Layout requests that arrive while the base builds the graphics do nothing, since
    // runLayoutPass returns as long as there is no engine.
    d->engine = new GridVirtualTableEngine(this);
    GridViewGraphic *root = viewGraphic();
    d->fixedDecor = new GridTableViewFixedDecorGraphic(this, root);
    root->setFixedHorizontal(d->fixedDecor, true);
    root->setFixedVertical(d->fixedDecor, true);
    fieldChooserWindow()->addProvider(d->provider);
    // -1 marks the height as unknown, so the next contentHeight call walks the rows.
    d->cachedContentHeight = -1;
    // Summary cells read their values when they paint.
    connect(controller()->summary(), &GridSummary::calculated, this, [d] { d->updateSummaryCells(); });
}

GridColumnBase *GridTableView::createColumn(int modelColumn, const QString &caption)
{
    auto *column = new GridTableColumn(this, caption);
    // The binding has to exist before its model column can be set.
    column->createDataBinding();
    column->dataBinding()->setColumn(modelColumn);
    return column;
}

GridViewOptions *GridTableView::createOptions()
{
    return new GridTableViewOptions(this);
}

GridViewGraphic *GridTableView::createViewGraphic()
{
    auto *root = new GridTableViewGraphic(this);
    root->setLayer(-1);
    return root;
}

// Needs the root graphic in place, since it becomes the header's parent and is told to keep the
// header fixed in both directions. The footer and rows creators below depend on the root in the
// same way.
GridHeaderPanelGraphic *GridTableView::createHeaderGraphic()
{
    auto *root = tableViewGraphic();
    auto *header = new GridTableHeaderGraphic(root, this);
    root->setFixedHorizontal(header, true);
    root->setFixedVertical(header, true);
    return header;
}

GridFooterPanelGraphic *GridTableView::createFooterGraphic()
{
    auto *footer = new GridTableFooterGraphic(this);
    GridViewGraphic *root = viewGraphic();
    root->setFixedHorizontal(footer, true);
    root->setFixedVertical(footer, true);
    footer->setLayer(105);
    return footer;
}

GridRowsGraphic *GridTableView::createRowsGraphic()
{
    auto *rows = new GridRowsGraphic(this);
    GridViewGraphic *root = viewGraphic();
    root->setFixedHorizontal(rows, true);
    root->setFixedVertical(rows, true);
    rows->setLayer(-1);
    return rows;
}

void GridTableView::columnAdded(GridColumnBase *column)
{
    Q_ASSERT(qobject_cast<GridTableColumn *>(column));
    // Q_ASSERT expands to nothing in release builds, which would leave the parameter unused.
    Q_UNUSED(column);
}

// Updates

void GridTableView::beginUpdate()
{
    GridViewBase::beginUpdate();
}

void GridTableView::endUpdate()
{
    GridViewBase::endUpdate();
    // Repaints once the outermost lock is released; an inner endUpdate leaves the view updating
    // and paints nothing.
    if (!isUpdating() && viewGraphic())
        viewGraphic()->update();
}

void GridTableView::columnsChanged()
{
    Q_D(GridTableView);
    // Under a lock the call is just noted as ColumnsWork, so many column changes cost one layout.
    if (isUpdating()) {
        deferWork(ColumnsWork);
        return;
    }
    d->cachedContentHeight = -1;
    if (GridViewGraphic *root = viewGraphic()) {
        root->updateLayout();
        root->updateLayout();
    }
    // Passing true has the rows laid out again even where they are already bound, as their cells
    // depend on the columns.
    d->updateLayout(true);
    emit columnsUpdated(this);
}

void GridTableView::controllerChanged()
{
    Q_D(GridTableView);
    // The mark has to outlive ownChange: when this call is deferred by an outer lock, the counter
    // may be back at 0 by the time the work runs.
    if (d->ownChange > 0)
        d->ownChangeSeen = true;
    if (isUpdating()) {
        deferWork(ControllerWork);
        // The controller's rows are new; the row slots must not read the old ones until they rebind.
        if (d->engine)
            d->engine->markRowsStale();
        return;
    }
    // Read and cleared together, so that the next change coming from the model is not taken for
    // one of the view's own.
    const bool ownChange = d->ownChangeSeen;
    d->ownChangeSeen = false;
    // The model took the edited record away: the edit ends as if cancelled,
    // since there is nothing left to write to.
    d->dropLostEdit();
    d->cachedContentHeight = -1;
    // The slots still refer to rows from before the change, so they are emptied before the layout
    // pass binds new ones.
    if (d->engine)
        d->engine->clearRows();
    if (GridViewGraphic *root = viewGraphic()) {
        root->updateLayout();
        root->updateLayout();
    }
    // With column work still pending the pass is skipped, because columnsChanged runs a fuller
    // one.
    if (!(deferredWork() & ColumnsWork))
        d->updateLayout(false);
    // Every slot was bound anew: the rows area is painted whole, and a scroll
    // that follows before the paint must not move the old pixels.
    if (GridRowsGraphic *rows = rowsGraphic())
        rows->update();
    GridModelController *controller = this->controller();
    const int focused = controller->focusedRowIndex();
    // A model that refreshes itself must not pull the user back to the focus
    // at every change: only the view's own edits and a focus that moved or
    // lost its record bring it into view. The selection follows its records,
    // so it is replaced only when the focus landed on another record.
    const bool recordLost = d->selection->focusRowSeen != -1 && !d->selection->focusRecord.isValid();
    if (focused != -1 && (ownChange || d->selection->hasFocusedRecordMoved())) {
        // Starting from index 0 makes any row but the first count as a downward move: a row out of
        // view is brought to the lower edge, and row 0 to the top.
        d->ensureRowVisible(0, focused);
        if (ownChange || recordLost)
            selectRange(focused, focused, controller->focusedColumn(), controller->focusedColumn(), Qt::NoModifier);
    }
    // Comes last, because the tests above compare the present focus with the one remembered by the
    // previous run.
    d->selection->rememberFocus();
}

// Columns

bool GridTableView::isColumnShown(GridColumnBase *column)
{
    return isColumnVisible(column) && isParentVisible(column);
}

// Tests that a header section exists, not that it can be seen: with the column headers switched
// off the sections are kept but hidden, and their columns still count as visible.
bool GridTableView::isColumnVisible(GridColumnBase *column) const
{
    return column->columnGraphic() && GridColumnBasePrivate::get(column)->visible;
}

// Showing a column creates its header section, row cells and footer summary cell; hiding it
// removes them again. Without a header graphic the call does nothing. The lock holds back the
// layout until these parts agree with each other.
void GridTableView::setColumnVisible(GridColumnBase *base, bool visible)
{
    Q_D(GridTableView);
    auto *column = static_cast<GridTableColumnBase *>(base);
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    if (!header)
        return;
    GridViewUpdateLocker lock(this);
    const bool headerVisible = options()->isColumnHeaderVisible();
    if (visible) {
        GridTableColumnGraphic *section = column->headerGraphic();
        // A section that already exists has its cells too, so just its visibility is brought in
        // line with the header option.
        if (section) {
            section->setVisible(headerVisible);
        } else {
            section = header->createColumnGraphic(column);
            section->setWidth(column->clampWidth(column->width()));
            if (d->engine) {
                d->engine->addColumnCells(column);
                d->engine->columnChanged(column);
            }
            if (GridTableFooterGraphic *footer = tableFooterGraphic()) {
                footer->summaryGraphic()->addCell(column);
                footer->summaryGraphic()->columnChanged(column);
            }
            section->setVisible(headerVisible);
        }
    } else {
        // An edit in the column is ended first. If its value is refused, the edit is cancelled, so
        // hiding goes on either way.
        if (d->editingColumn != -1 && this->column(d->editingColumn) == column && !stopEditing())
            cancelEditing();
        if (GridTableColumnGraphic *section = column->headerGraphic()) {
            if (d->engine)
                d->engine->removeColumnCells(column);
            if (GridTableFooterGraphic *footer = tableFooterGraphic())
                footer->summaryGraphic()->removeCell(column);
            // The width is saved before the section is removed, so that showing the column again
            // starts from the width it had.
            GridTableColumnBasePrivate::get(column)->width = section->width();
            header->removeColumnGraphic(section);
        }
    }
    // The lock is still held here, so columnsChanged runs once it is released and not in the
    // middle of this method.
    deferWork(ColumnsWork);
}

// The repository receives the alignment when it is created; later changes have to be passed on to
// it here.
void GridTableView::columnAlignmentChanged(GridColumnBase *column)
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    if (!tableColumn)
        return;
    if (GridEditorRepositoryBase *repository = tableColumn->editorRepository())
        repository->setAlignment(column->textAlignment());
}

// Returns -1 for a column that is not grouped or not a GridTableColumn.
int GridTableView::groupIndex(GridColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->groupedColumns.indexOf(qobject_cast<GridTableColumn *>(column));
}

// Sorting and grouping through the view count as its own changes: the
// focused row is brought into view and selected again afterwards.
void GridTableView::setColumnSortOrder(GridColumnBase *column, int order, bool flagA, bool flagB)
{
    Q_D(GridTableView);
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridViewBase::setColumnSortOrder(column, order, flagA, flagB);
}

void GridTableView::setColumnGroupIndex(GridColumnBase *base, int index, bool flagA, bool flagB)
{
    Q_D(GridTableView);
    auto *column = qobject_cast<GridTableColumn *>(base);
    if (!column)
        return;
    // Declared before the lock, so it is undone after it: work that runs as the lock is released
    // still sees ownChange above 0.
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridViewUpdateLocker lock(this);
    const int old = groupIndex(column);
    if (old == index)
        return;
    // An index of -1 ungroups; other values are clamped to the list. With groups A, B and C, a new
    // column D asked for 5 is inserted at 3. Moving A to 5 is first limited to 3 and then to 2,
    // since a move adds no place, and the order becomes B, C, A.
    int position = index;
    if (index != -1) {
        position = std::min(std::max(index, 0), int(d->groupedColumns.size()));
        if (old != -1) {
            position = std::min(position, int(d->groupedColumns.size()) - 1);
            d->groupedColumns.move(old, position);
        } else {
            d->groupedColumns.insert(position, column);
        }
    } else if (old >= 0) {
        d->groupedColumns.removeAt(old);
    }
    d->applyColumnGroupIndex(column, position, flagA, flagB);
}

GridTableColumn *GridTableView::groupColumn(int position) const
{
    Q_D(const GridTableView);
    return position >= 0 && position < d->groupedColumns.size() ? d->groupedColumns.at(position) : nullptr;
}

// The loop ends because setGroupIndex(-1) takes the column out of groupedColumns. Going from the
// last one back leaves the positions of the remaining groups unchanged.
void GridTableView::ungroupAll()
{
    Q_D(GridTableView);
    GridViewUpdateLocker lock(this);
    while (!d->groupedColumns.isEmpty())
        d->groupedColumns.last()->setGroupIndex(-1);
}

int GridTableView::columnRowHeight(GridColumnBase *)
{
    Q_D(GridTableView);
    return std::max(d->headerSectionHeight(), options()->minimumHeaderHeight());
}

// A null column stands for the start of the walk: nextVisibleColumn then gives the first visible
// column, and previousVisibleColumn the last.
GridTableColumnBase *GridTableView::firstVisibleColumn() const
{
    return nextVisibleColumn(nullptr);
}

GridTableColumnBase *GridTableView::lastVisibleColumn() const
{
    return previousVisibleColumn(nullptr);
}

GridTableColumnBase *GridTableView::nextVisibleColumn(GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->nextVisibleColumn(column);
}

GridTableColumnBase *GridTableView::previousVisibleColumn(GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->previousVisibleColumn(column);
}

GridTableColumnBase *GridTableView::nextSiblingColumn(GridTableColumnBase *column) const
{
    return nextVisibleColumn(column);
}

GridTableColumnBase *GridTableView::previousSiblingColumn(GridTableColumnBase *column) const
{
    // Without this test a null column would come back as the last visible one, because
    // previousVisibleColumn takes null as the start of its walk.
    if (!visualColumns().contains(column))
        return nullptr;
    return previousVisibleColumn(column);
}

bool GridTableView::isParentVisible(GridColumnBase *) const
{
    return true;
}

int GridTableView::columnVisualIndex(GridColumnBase *column) const
{
    return visualColumns().indexOf(column);
}

void GridTableView::setColumnVisualIndex(GridColumnBase *column, int index)
{
    Q_D(GridTableView);
    d->columnLayout->setColumnVisualIndex(column, index);
}

// A plain table has a single line of columns, so the span is 1, the row index 0 and the setter
// below has no effect; rowLineCount gives 1 to match.
int GridTableView::columnRowSpan(GridColumnBase *) const
{
    return 1;
}

void GridTableView::setColumnRowSpan(GridColumnBase *, int) { }

int GridTableView::columnRowIndex(GridColumnBase *) const
{
    return 0;
}

GridTableColumnBase *GridTableView::leftSizingColumn(GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->leftSizingColumn(column);
}

GridTableColumnBase *GridTableView::rightSizingColumn(GridTableColumnBase *column) const
{
    return column;
}

bool GridTableView::isColumnRowResizable(GridColumnBase *) const
{
    return false;
}

bool GridTableView::isColumnResizable(GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->isColumnResizable(column);
}

int GridTableView::columnFixedKind(GridTableColumnBase *column) const
{
    return GridTableColumnBasePrivate::get(column)->fixedKind;
}

void GridTableView::fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const
{
    Q_D(const GridTableView);
    d->columnLayout->fixedColumnBounds(lastLeft, firstRight);
}

void GridTableView::setColumnFixedKind(GridTableColumnBase *column, int kind)
{
    Q_D(GridTableView);
    d->columnLayout->setColumnFixedKind(column, kind);
}

void GridTableView::collectVisibleColumns(GridTableColumnBase *column, QList<GridTableColumnBase *> *list) const
{
    Q_D(const GridTableView);
    d->columnLayout->collectVisibleColumns(column, list);
}

int GridTableView::lastVisualIndex(GridTableColumnBase *) const
{
    return columnCount() - 1;
}

void GridTableView::setColumnWidth(GridTableColumnBase *column, int width)
{
    Q_D(GridTableView);
    d->columnLayout->setColumnWidth(column, width);
}

void GridTableView::columnWidthChanged(GridTableColumnBase *column)
{
    Q_D(GridTableView);
    d->columnLayout->columnWidthChanged(column);
}

bool GridTableViewPrivate::distributeColumnWidths(
    const QList<GridTableColumnBase *> &columns, int fromIndex, int available)
{
    return columnLayout->distributeColumnWidths(columns, fromIndex, available);
}

int GridTableView::availableColumnWidth(GridTableColumnBase *) const
{
    return dataAreaWidth();
}

// The width left for columns beside the quick button: a view 500 wide with a button of 20 leaves
// 480. It is 0 before the graphics exist.
int GridTableView::dataAreaWidth() const
{
    GridTableViewGraphic *root = tableViewGraphic();
    return root ? root->viewRect().width() - quickButtonWidth() : 0;
}

int GridTableView::columnMinWidth(const GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->columnMinWidth(column);
}

int GridTableView::columnMaxWidth(const GridTableColumnBase *column) const
{
    Q_D(const GridTableView);
    return d->columnLayout->columnMaxWidth(column);
}

void GridTableView::updateScrollableViewport()
{
    Q_D(GridTableView);
    if (GridTableHeaderGraphic *header = tableHeaderGraphic())
        d->columnLayout->updateFixedBands(header->fixedLeftWidth(), header->fixedRightWidth());
}

int GridTableView::quickButtonWidth() const
{
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    return header ? header->quickButtonWidth() : 0;
}

// Both the view's option and the column's own setting must agree, and a column that is not a
// GridTableColumn is refused. The dragging, sizing and grouping checks below follow the same rule.
bool GridTableView::isColumnRemovingAllowed(GridColumnBase *column) const
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    return tableColumn && options()->isColumnRemovingEnabled() && tableColumn->isRemovingEnabled();
}

bool GridTableView::isColumnDraggingAllowed(GridColumnBase *column) const
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    return tableColumn && options()->isColumnDraggingEnabled() && tableColumn->isDraggingEnabled();
}

bool GridTableView::isColumnSizingAllowed(GridColumnBase *column) const
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    return tableColumn && options()->isColumnSizingEnabled() && tableColumn->isSizingEnabled();
}

bool GridTableView::isColumnGroupingAllowed(GridColumnBase *column) const
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    return tableColumn && options()->isColumnGroupingEnabled() && tableColumn->isGroupingEnabled();
}

// While the rows are grouped the first visible column alone carries the indent; layoutCells uses
// this to start its summary cell further right.
bool GridTableView::columnHasGroupIndent(const GridColumnBase *column) const
{
    return controller()->isGrouped() && static_cast<const GridTableColumnBase *>(column)->isFirstVisible();
}

int GridTableView::rowLineCount() const
{
    return 1;
}

void GridTableViewPrivate::destroyColumnEditors(GridTableColumnBase *column)
{
    if (engine)
        engine->destroyEditors(column);
}

// Rows and scrolling

int GridTableView::rowCount() const
{
    return controller()->rowCount();
}

GridModelRow *GridTableViewPrivate::rowByIndex(int index) const
{
    Q_Q(const GridTableView);
    return q->controller()->row(index);
}

int GridTableView::focusedRowIndex() const
{
    return controller()->focusedRowIndex();
}

int GridTableView::focusedColumn() const
{
    return controller()->focusedColumn();
}

int GridTableView::columnHeaderHeight() const
{
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    return header ? header->columnAreaHeight() : 0;
}

// A data row is as high as the header's column area plus its grid lines: 20 and a line width of 1
// give 21. Without a header just the line remains.
int GridTableView::dataRowHeight() const
{
    return columnHeaderHeight() + rowLineCount() * options()->horizontalLineWidth();
}

// The minimum applies before the line is added. With a section height of 20, a minimum of 0 and a
// line of 1 the row is 21 high; the flat style makes it 33 plus 2, which is 35.
int GridTableView::groupRowHeight() const
{
    Q_D(const GridTableView);
    const GridTableViewOptions *options = this->options();
    int height = d->headerSectionHeight();
    int line = options->horizontalLineWidth();
    if (options->appearanceStyle() == GridTableViewOptions::FlatAppearance) {
        height += 13;
        line += 1;
    }
    return std::max(height, options->minimumGroupRowHeight()) + line;
}

// One line of columns adds 2 * 4 = 8, so a header area of 20 gives 28.
// GridTableSummaryGraphicBase::Padding is also 4 and spreads the cells over this height, so change
// the two together.
int GridTableView::summaryRowHeight() const
{
    return columnHeaderHeight() + (rowLineCount() + 1) * 4;
}

int GridTableViewPrivate::rowIndentWidth(const GridModelRow *row) const
{
    Q_Q(const GridTableView);
    // Data rows sit one level deeper than their group level, except in the flat style: at level 2
    // a group row is indented by 2 * GroupIndent and a data row by 3 * GroupIndent.
    int levels = row->groupLevel();
    if (!row->isGroupRow() && q->options()->appearanceStyle() != GridTableViewOptions::FlatAppearance)
        ++levels;
    return GroupIndent * levels;
}

// The area lies between header and footer, less the new-item row on the side where the options
// place it. In a view 300 high with a header of 20 and a footer of 30 it runs from 20 to 269,
// which is 250 high.
QRect GridTableViewPrivate::rowsAreaRect(const QSize &viewSize) const
{
    Q_Q(const GridTableView);
    GridTableHeaderGraphic *header = q->tableHeaderGraphic();
    const int place = q->options()->newRowPlace();
    const int newRowHeight = engine ? engine->newRow()->rect().height() : 0;
    int top = header ? header->geometry().bottom() + 1 : 0;
    if (place == GridTableViewOptions::NewRowOnTop)
        top += newRowHeight;
    int footer = q->footerGraphic() ? q->footerGraphic()->height() : 0;
    if (place == GridTableViewOptions::NewRowAtBottom)
        footer += newRowHeight;
    // QRect counts its bottom edge as inside, so top - 1 gives a height of 0 when header and
    // footer leave no room; runLayoutPass then does nothing.
    const int bottom = viewSize.height() - top - footer < 0 ? top - 1 : viewSize.height() - footer - 1;
    return QRect(QPoint(0, top), QPoint(contentWidth() - 1, bottom));
}

int GridTableViewPrivate::contentWidth() const
{
    Q_Q(const GridTableView);
    GridTableViewGraphic *root = q->tableViewGraphic();
    return root ? root->contentSize().width() : 0;
}

QRect GridTableViewPrivate::footerRect() const
{
    Q_Q(const GridTableView);
    return q->footerGraphic() ? q->footerGraphic()->geometry() : QRect();
}

// Adds up the heights of the rows with their footers and keeps the sum until cachedContentHeight
// is set to -1 again. On the way each row is given its top: heights of 20, 20 and 35 give tops 0,
// 20 and 40 and a sum of 75. Without an engine the result is 0 and is not cached, so a later call
// still does the walk.
int GridTableViewPrivate::contentHeight()
{
    Q_Q(GridTableView);
    if (cachedContentHeight >= 0)
        return cachedContentHeight;
    if (!engine)
        return 0;
    const int data = q->dataRowHeight();
    const int group = q->groupRowHeight();
    const int summary = q->summaryRowHeight();
    const bool footers = q->options()->isGroupFootersVisible();
    GridModelController *controller = q->controller();
    int top = 0;
    const int count = controller->rowCount();
    // Copies, so that a pass over every row keeps none of them.
    for (int i = 0; i < count; ++i) {
        GridModelRow row = controller->transientRow(i);
        row.setTop(top);
        top += engine->rowHeightWithFooters(&row, data, group, summary, footers);
    }
    cachedContentHeight = top;
    return cachedContentHeight;
}

// Header, rows, engine and footer scroll separately, so they have to receive the same offset
// together or the cells would no longer stand under their headers.
void GridTableViewPrivate::setHorizontalOffset(int x)
{
    Q_Q(GridTableView);
    if (GridTableHeaderGraphic *header = q->tableHeaderGraphic())
        header->setScrollX(x);
    if (GridRowsGraphic *rows = q->rowsGraphic())
        rows->setScrollX(x);
    if (engine)
        engine->setScrollX(x);
    if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
        footer->summaryGraphic()->setScrollX(x);
}

void GridTableViewPrivate::updateLayout(bool relayoutRows)
{
    // A pass started from within a pass (an editor's handler, the first focus) runs once afterwards.
    if (layoutDepth > 0) {
        layoutPending = true;
        // Combined with or, so that an earlier request to lay the rows out again is not lost to a
        // later one that does not ask for it.
        pendingRelayoutRows |= relayoutRows;
        return;
    }
    ++layoutDepth;
    runLayoutPass(relayoutRows);
    while (layoutPending) {
        // Both flags are cleared before the pass runs, so a request made during it is seen by the
        // next turn of the loop. The loop ends when a pass asks for nothing more.
        layoutPending = false;
        const bool relayout = pendingRelayoutRows;
        pendingRelayoutRows = false;
        runLayoutPass(relayout);
    }
    --layoutDepth;
}

// fromIndex just sets the direction: at or below the target's position the move is upwards and the
// row goes to the top edge, otherwise to the bottom edge. The result is false when there is no row
// at toIndex.
bool GridTableViewPrivate::ensureRowVisible(int fromIndex, int toIndex)
{
    Q_Q(GridTableView);
    GridModelRow *row = q->controller()->row(toIndex);
    if (!row)
        return false;
    if (engine && engine->isRowFullyVisible(row)) {
        // No scrolling means nothing else repaints the rows, so it is done here; under a lock
        // endUpdate takes care of it.
        if (!q->isUpdating() && q->rowsGraphic())
            q->rowsGraphic()->update();
        return true;
    }
    scrollToRow(row, fromIndex >= toIndex);
    return true;
}

// Moving up, the row itself becomes the first one shown. Moving down, the walk back over one page
// finds the row that must come first for the target to end at the lower edge.
void GridTableViewPrivate::scrollToRow(GridModelRow *row, bool upwards)
{
    Q_Q(GridTableView);
    GridTableViewGraphic *root = q->tableViewGraphic();
    if (!root || !row)
        return;
    GridModelRow *reached = row;
    int remaining = 0;
    if (!upwards)
        reached = rowAtPageDistance(row->index(), true, &remaining);
    if (!reached)
        return;
    int position = 0;
    if (q->options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        // A top of -1 means it has not been set. The cached height must be dropped as well, or
        // contentHeight would return early and leave the top unset.
        if (reached->top() == -1) {
            cachedContentHeight = -1;
            root->updateScrollBars();
            contentHeight();
        }
        position = reached->top();
        // Subtracting the negative rest skips the part that does not fit. With an area of 100,
        // rows of 30 and target row 9, the walk reaches row 6 at top 180 with a rest of -20; the
        // position becomes 200 and row 9 ends at 300, the lower edge.
        if (remaining < 0)
            position -= remaining;
    } else {
        int index = reached->index();
        // Whole-row scrolling cannot cut the first row, so the one that does not fit is skipped:
        // in the same case row 7 comes first and 7, 8 and 9 are shown. A target that is itself too
        // high is not skipped.
        if (!upwards && index < row->index() && index < q->rowCount() - 1 && remaining < 0)
            ++index;
        // Uses the same unit by which runLayoutPass divides the scroll position to find its first
        // row.
        position = index * GridTableViewGraphic::RowScrollUnit;
    }
    root->verticalScrollBar()->setValue(position);
}

// Answers whether the column's section lies entirely within the data area and scrolls nothing. A
// null column or one without a section gives false.
bool GridTableViewPrivate::ensureColumnVisible(GridColumnBase *column) const
{
    Q_Q(const GridTableView);
    GridColumnGraphic *section = column ? column->columnGraphic() : nullptr;
    if (!section)
        return false;
    int left = section->geometry().left();
    int right = section->geometry().right();
    // Fixed sections do not move with the scroll position, so the offset is taken off the others
    // alone.
    if (!section->isFixedHorizontal()) {
        const int scroll = q->tableViewGraphic()->scrollX();
        left -= scroll;
        right -= scroll;
    }
    // The data area runs from the quick button's right to the view's right edge.
    return left >= q->quickButtonWidth() && right + 1 <= q->quickButtonWidth() + q->dataAreaWidth();
}

// Focus, selection and editing

int GridTableView::editingRow() const
{
    Q_D(const GridTableView);
    if (!d->editing)
        return -1;
    // The result is a row of the model, not a view index. The persistent index follows its record
    // through insertions and removals and becomes invalid when the record goes; under another
    // parent its row number would mean a different record, so that counts as lost too.
    if (!d->editingRecord.isValid() || d->editingRecord.parent() != controller()->rootIndex())
        return -1;
    return d->editingRecord.row();
}

bool GridTableView::setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    Q_D(GridTableView);
    return d->selection->setFocusedCell(rowIndex, columnIndex, modifiers, trigger);
}

bool GridTableView::setFocusedRow(int rowIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    Q_D(GridTableView);
    return d->selection->setFocusedRow(rowIndex, modifiers, trigger);
}

void GridTableView::selectRange(int rowA, int rowB, int columnA, int columnB, Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->selectRange(rowA, rowB, columnA, columnB, modifiers);
}

void GridTableView::selectAll()
{
    Q_D(GridTableView);
    d->selection->selectAll();
}

void GridTableView::selectRows(int rowA, int rowB, Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->selectRows(rowA, rowB, modifiers);
}

void GridTableView::selectRow(int row, Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->selectRow(row, modifiers);
}

GridSelectedCells *GridTableView::selectedCells() const
{
    return controller() ? controller()->selectedCells() : nullptr;
}

// Begins an edit after ending one in another cell. True means that nothing stood in the way, which
// includes a cell already being edited and a column that cannot be edited; started tells whether a
// new edit began. False is returned for a group row, a missing row or column, a refused commit of
// the previous edit, or a record or value that cannot be read.
bool GridTableView::startCellEditing(int rowIndex, int columnIndex, bool *started)
{
    Q_D(GridTableView);
    if (started)
        *started = false;
    GridModelRow *row = controller()->row(rowIndex);
    auto *column = qobject_cast<GridTableColumn *>(this->column(columnIndex));
    if (!row || row->isGroupRow() || !column)
        return false;
    if (isEditing()) {
        // Both sides are model rows, so the comparison holds even if sorting has moved the row in
        // the view.
        if (editingRow() == row->modelRow() && d->editingColumn == columnIndex)
            return true;
        if (!commitEditValue())
            return false;
    }
    GridEditorRepositoryBase *repository = column->editorRepository();
    if (!repository || !repository->isEditable())
        return true;
    GridModelController *controller = this->controller();
    const QModelIndex record = controller->model()->index(row->modelRow(), 0, controller->rootIndex());
    if (!record.isValid())
        return false;
    // Assigning to the persistent index is what lets the edit follow its record while the model
    // changes.
    d->editingRecord = record;
    d->editing = true;
    d->editingColumn = columnIndex;
    d->modified = false;
    // A cell graphic still held here comes from an earlier edit, so it is marked as stale.
    d->editingCellStale = d->editingCell != nullptr;
    QVariant value;
    // The edit is already marked as running, so a failed read has to undo that.
    if (!column->dataBinding()->getValue(row, column->dataBinding()->editRole(), value)) {
        d->clearEditingState();
        return false;
    }
    d->editValue = value;
    if (started)
        *started = true;
    return true;
}

void GridTableView::startEditing()
{
    Q_D(GridTableView);
    GridModelController *controller = this->controller();
    if (!startCellEditing(controller->focusedRowIndex(), controller->focusedColumn()))
        return;
    // The new-item row has its own place outside the scrolled rows area, so there is nothing to
    // scroll to while one is being added.
    if (!d->selection->newRowAdding)
        d->ensureRowVisible(controller->focusedRowIndex(), controller->focusedRowIndex());
    d->updateLayout(true);
}

// The stored flag can lag behind the editor, whose state is copied into it in commitEditValue, so
// the live editor is asked as well.
bool GridTableView::isCellModified() const
{
    Q_D(const GridTableView);
    if (!d->editing)
        return false;
    if (d->modified)
        return true;
    GridEditor *editor = d->editingCell ? d->editingCell->currentEditor() : nullptr;
    return editor && editor->isModified();
}

// The trigger is matched as a bit against the activation policy of the focused column's
// repository; without a column or repository the result is false.
bool GridTableView::isEditTrigger(int trigger) const
{
    auto *column = qobject_cast<GridTableColumn *>(this->column(controller()->focusedColumn()));
    GridEditorRepositoryBase *repository = column ? column->editorRepository() : nullptr;
    return repository && (repository->editorActivationPolicy() & trigger);
}

// Writes a modified value to the model and ends the edit. False means that validation or the write
// failed and the edit stays open; true covers a finished edit, an unmodified one and no edit at
// all. It does not lay out the view, which is left to stopEditing and other callers.
bool GridTableView::commitEditValue()
{
    Q_D(GridTableView);
    if (!isEditing())
        return true;
    GridViewUpdateLocker lock(this);
    // While an editor is open its state takes precedence over the value and flag stored earlier.
    if (d->editingCell) {
        if (GridEditor *editor = d->editingCell->currentEditor()) {
            d->editValue = editor->editValue();
            d->modified = editor->isModified();
        }
    }
    // The model removed the record: the edit ends quietly, with nothing to write to.
    if (d->dropLostEdit())
        return true;
    auto *column = qobject_cast<GridTableColumn *>(this->column(d->editingColumn));
    GridEditorRepositoryBase *repository = column ? column->editorRepository() : nullptr;
    if (d->modified && repository && repository->isEnabled()) {
        // Works on a copy, so editValue still holds the entered value if validation or the write
        // fails.
        QVariant value = d->editValue;
        if (repository->validationEnabled() && repository->isValidateOnPost()) {
            int errorCode = 0;
            QString reason;
            if (!repository->validate(value, errorCode, reason)) {
                QMessageBox::critical(grid(), QStringLiteral("Validation Error"), reason, QMessageBox::Ok);
                return false;
            }
        }
        GridModelController *controller = this->controller();
        bool written = false;
        {
            // Declared before the controller lock and so undone after it: a change reported as
            // that lock is released still counts as the view's own.
            QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
            ControllerUpdateLocker controllerLock(controller);
            const int modelRow = editingRow();
            GridModelRow *row = controller->rowOfModelRow(modelRow);
            // The row found is checked against the wanted model row, because writing through a row
            // that stands for another record would change the wrong data.
            if (row && row->modelRow() == modelRow)
                written = column->dataBinding()->setValue(row, column->dataBinding()->editRole(), value);
        }
        // The failure is reported after the inner scope has closed, so the controller is no longer
        // locked while the modal box runs its event loop.
        if (!written) {
            showDataError(grid(), QStringLiteral("Can't set value to model."));
            return false;
        }
        if (d->selection->newRowAdding)
            d->selection->newRowModified = true;
    }
    d->clearEditingState();
    return true;
}

// The layout runs after commitEditValue has released its lock and cleared the editing state. On
// false nothing is laid out and the editor stays where it is.
bool GridTableView::stopEditing()
{
    Q_D(GridTableView);
    if (!commitEditValue())
        return false;
    d->updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
    return true;
}

// Drops the pending value without writing it. Without a running edit it returns early and causes
// no layout or repaint.
void GridTableView::cancelEditing()
{
    Q_D(GridTableView);
    if (!isEditing())
        return;
    d->clearEditingState();
    d->updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
}

// The new-item row

bool GridTableView::addNewRow()
{
    Q_D(GridTableView);
    return d->selection->addNewRow();
}

bool GridTableView::submitRow()
{
    Q_D(GridTableView);
    return d->selection->submitRow();
}

void GridTableView::cancelNewRow()
{
    Q_D(GridTableView);
    d->selection->cancelNewRow();
}

// Keyboard moves

void GridTableView::moveUp(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->moveUp(modifiers);
}

void GridTableView::moveDown(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->moveDown(modifiers);
}

void GridTableView::movePageDown(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->movePageDown(modifiers);
}

void GridTableView::movePageUp(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->movePageUp(modifiers);
}

void GridTableView::moveRight(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->moveRight(modifiers);
}

void GridTableView::moveLeft(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->moveLeft(modifiers);
}

void GridTableView::moveNext(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    d->selection->moveNext(modifiers);
}

void GridTableView::expandAll()
{
    controller()->expandAll();
}

void GridTableView::collapseAll()
{
    controller()->collapseAll();
}

// Editor choice

GridEditorRepositoryBase *GridTableView::createEditorRepository(GridTableColumn *column)
{
    GridModelController *controller = this->controller();
    ModelDataBinding *binding = column->dataBinding();
    // One repository serves the whole column, so the first row's flags and value are taken as a
    // sample for the others. Without a row the flags stay empty, and the repository is created
    // disabled and not editable.
    GridModelRow *first = controller->row(0);
    Qt::ItemFlags flags;
    QAbstractItemModel *model = controller->model();
    if (first && model)
        flags = model->flags(model->index(first->modelRow(), binding->column(), controller->rootIndex()));

    const int type = column->editorType();
    GridEditorChoice choice = GridEditorChoice::forType(type);
    // The automatic type replaces the choice made by type with one made from the first row's
    // value; with no row an invalid value is passed.
    if (type == AutomaticEditorType) {
        QVariant firstValue;
        if (first)
            binding->getValue(first, Qt::EditRole, firstValue);
        choice = GridEditorChoice::forValue(firstValue);
    }
    GridEditorRepositoryBase *repository = choice.createRepository(this, binding, flags);
    repository->setEnabled(flags & Qt::ItemIsEnabled);
    repository->setEditable(flags & Qt::ItemIsEditable);
    repository->setAlignment(column->textAlignment());
    return repository;
}

// Summaries

void GridTableViewPrivate::raiseSummaryFooterTextChanging(SummaryTextEventArgs *args)
{
    Q_Q(GridTableView);
    emit q->summaryFooterTextChanging(q, args);
}

void GridTableViewPrivate::raiseSummaryGroupTextChanging(SummaryGroupTextEventArgs *args)
{
    Q_Q(GridTableView);
    emit q->summaryGroupTextChanging(q, args);
}

// Asks for repaints and computes nothing itself, since the cells fetch their text as they paint.
void GridTableViewPrivate::updateSummaryCells()
{
    Q_Q(GridTableView);
    if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
        footer->update();
    if (!engine)
        return;
    for (int i = 0; i < engine->itemCount(); ++i) {
        GridTableVirtualRow *row = engine->itemRow(i);
        // The engine's slots hold rows of several types and may be empty, so the type is checked
        // before groupFooter() is used.
        if (row && row->type() == GridTableVirtualRow::GroupFooter)
            row->groupFooter()->update();
    }
}

void GridTableViewPrivate::setSummaryKind(GridTableSummaryCellGraphic *cell, int kind)
{
    Q_Q(GridTableView);
    GridModelController *controller = q->controller();
    if (!cell || !controller)
        return;
    // Brackets the cell's changes to the summary, so that they end with one endUpdate however many
    // there are.
    GridUpdateGuard<GridSummary, &GridSummary::beginUpdate, &GridSummary::endUpdate> update(controller->summary());
    cell->setSummaryKind(kind);
}

// This and the next five setters are the targets of the summary cell's menu and differ just in the
// kind they pass.
void GridTableView::setSummarySum(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::Sum);
}

void GridTableView::setSummaryMin(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::Minimum);
}

void GridTableView::setSummaryMax(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::Maximum);
}

void GridTableView::setSummaryCount(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::Count);
}

void GridTableView::setSummaryAverage(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::Average);
}

void GridTableView::setSummaryNone(GridTableSummaryCellGraphic *cell)
{
    d_func()->setSummaryKind(cell, GridSummary::NoSummary);
}

// Context menu

void GridTableView::createContextMenu()
{
    Q_D(GridTableView);
    using Slot = void (GridTableView::*)();
    struct Entry
    {
        GridContextMenu::Item item;
        const char *text;
        const char *icon; // null: none
        Slot slot;
        bool separatorAfter;
    };
    // The order here is the order in the menu. The texts are merely marked for translation,
    // because a static table is filled once; tr() translates them whenever the menu is built.
    static const Entry entries[] = {
        {GridContextMenu::SortAscendingItem, QT_TR_NOOP("Sort Ascending"), ":res/sortascending.png",
            &GridTableView::sortAscending, false},
        {GridContextMenu::SortDescendingItem, QT_TR_NOOP("Sort Descending"), ":res/sortdescending.png",
            &GridTableView::sortDescending, false},
        {GridContextMenu::ClearSortingItem, QT_TR_NOOP("Clear Sorting"), nullptr, &GridTableView::sortNone, true},
        {GridContextMenu::ExpandAllItem, QT_TR_NOOP("Expand All"), nullptr, &GridTableView::expandAll, false},
        {GridContextMenu::CollapseAllItem, QT_TR_NOOP("Collapse All"), nullptr, &GridTableView::collapseAll, false},
        {GridContextMenu::GroupByColumnItem, QT_TR_NOOP("Group By This Field"), ":res/groupbyfieldicon.png",
            &GridTableView::groupByColumn, false},
        {GridContextMenu::GroupByBoxItem, QT_TR_NOOP("Group By Box"), ":res/groupbyboxicon.png",
            &GridTableView::groupByBox, true},
        {GridContextMenu::RemoveColumnItem, QT_TR_NOOP("Remove This Column"), nullptr, &GridTableView::hideColumn,
            false},
        {GridContextMenu::FieldChooserItem, QT_TR_NOOP("Field Chooser"), ":res/fieldchoosericon.png",
            &GridTableView::fieldChooser, true},
        {GridContextMenu::FooterItem, QT_TR_NOOP("Footer"), nullptr, &GridTableView::showHideFooter, false},
        {GridContextMenu::GroupFootersItem, QT_TR_NOOP("Group Footers"), ":res/fieldchoosericon.png",
            &GridTableView::showHideGroupFooters, true},
    };
    static const Entry alignments[] = {
        {GridContextMenu::AlignLeftItem, QT_TR_NOOP("Left"), nullptr, &GridTableView::alignLeftAct, false},
        {GridContextMenu::AlignRightItem, QT_TR_NOOP("Right"), nullptr, &GridTableView::alignRightAct, false},
        {GridContextMenu::AlignCenterItem, QT_TR_NOOP("Center"), nullptr, &GridTableView::alignCenterAct, false},
    };

    d->contextMenu = new GridContextMenu(grid());
    // Actions kept from an earlier menu would no longer belong to the one being built.
    d->contextActions.clear();
    auto add = [this, d](QMenu *menu, const Entry &entry) {
        QAction *action = entry.icon ? menu->addAction(makeMaskedIcon(QLatin1String(entry.icon)), tr(entry.text))
                                     : menu->addAction(tr(entry.text));
        connect(action, &QAction::triggered, this, entry.slot);
        // Kept by item, so that an action can be found again without searching the menu by its
        // text.
        d->contextActions.insert(entry.item, action);
        if (entry.separatorAfter)
            menu->addSeparator();
    };
    for (const Entry &entry : entries)
        add(d->contextMenu, entry);
    // Added after the table's entries, so the submenu stands last, below the final separator.
    d->alignmentMenu = d->contextMenu->addMenu(tr("Alignment"));
    for (const Entry &entry : alignments)
        add(d->alignmentMenu, entry);
}

// Finds the column behind the object the menu was opened on. Sorting, grouping and hiding pass
// false and so work from a header section alone, while alignment also accepts a cell. Other
// objects give null, and the callers then do nothing.
GridTableColumn *GridTableViewPrivate::contextColumn(QObject *object, bool allowCells) const
{
    Q_Q(const GridTableView);
    if (auto *section = qobject_cast<GridTableColumnGraphic *>(object))
        return qobject_cast<GridTableColumn *>(section->tableColumn());
    if (allowCells) {
        if (auto *cell = qobject_cast<GridTableCellGraphic *>(object))
            return qobject_cast<GridTableColumn *>(q->column(cell->columnIndex()));
    }
    return nullptr;
}

void GridTableViewPrivate::alignContextColumn(Qt::Alignment horizontal)
{
    GridTableColumn *column = contextColumn(contextMenu->contextObject(), true);
    if (!column)
        return;
    // Replaces the horizontal part and keeps the vertical one: AlignLeft | AlignVCenter with
    // AlignRight becomes AlignRight | AlignVCenter.
    const Qt::Alignment alignment = (column->textAlignment() & ~Qt::AlignHorizontal_Mask) | horizontal;
    column->setTextAlignment(alignment);
    updateLayout(true);
}

void GridTableView::sortAscending()
{
    Q_D(GridTableView);
    if (GridTableColumn *column = d->contextColumn(d->contextMenu->contextObject(), false))
        column->setSortOrder(GridSortEntry::Ascending);
}

void GridTableView::sortDescending()
{
    Q_D(GridTableView);
    if (GridTableColumn *column = d->contextColumn(d->contextMenu->contextObject(), false))
        column->setSortOrder(GridSortEntry::Descending);
}

void GridTableView::sortNone()
{
    Q_D(GridTableView);
    if (GridTableColumn *column = d->contextColumn(d->contextMenu->contextObject(), false))
        column->setSortOrder(GridSortEntry::NoSort);
}

void GridTableView::groupByColumn()
{
    Q_D(GridTableView);
    // The present number of groups is the position after the last one, so the column joins as the
    // innermost group.
    if (GridTableColumn *column = d->contextColumn(d->contextMenu->contextObject(), false))
        column->setGroupIndex(groupColumnCount());
}

void GridTableView::hideColumn()
{
    Q_D(GridTableView);
    if (GridTableColumn *column = d->contextColumn(d->contextMenu->contextObject(), false))
        column->setVisible(false);
}

// Flips the option, so the same menu entry shows and hides the panel; the two footer slots below
// work alike.
void GridTableView::groupByBox()
{
    options()->setGroupPanelVisible(!options()->isGroupPanelVisible());
}

void GridTableView::fieldChooser()
{
    showFieldChooser();
}

void GridTableView::showHideFooter()
{
    options()->setFooterVisible(!options()->isFooterVisible());
}

void GridTableView::showHideGroupFooters()
{
    options()->setGroupFootersVisible(!options()->isGroupFootersVisible());
}

void GridTableView::alignLeftAct()
{
    d_func()->alignContextColumn(Qt::AlignLeft);
}

void GridTableView::alignRightAct()
{
    d_func()->alignContextColumn(Qt::AlignRight);
}

void GridTableView::alignCenterAct()
{
    d_func()->alignContextColumn(Qt::AlignHCenter);
}

} // namespace Tavlon
