#include "gridtableview.h"
#include "gridtableview_p.h"

#include "grid.h"
#include "gridcontextmenu.h"
#include "griddrawing.h"
#include "grideditor.h"
#include "grideditorchoice.h"
#include "grideditorrepositorybase.h"
#include "gridfieldchoosercolumnproviderimpl.h"
#include "gridfieldchooserwindow.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridpersistentrowindex.h"
#include "gridrowindexlist.h"
#include "gridrowsgraphic.h"
#include "gridsectionpainting.h"
#include "gridsummary.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumnbase_p.h"
#include "gridtablecolumngraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableviewfixeddecorgraphic.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"
#include "summarygrouptexteventargs.h"

#include <QAbstractItemModel>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <algorithm>

namespace Tavlon {

namespace {

constexpr int DefaultColumnWidth = 65;
constexpr int MinimumColumnWidth = 20;
constexpr int GroupIndent = 20;
constexpr int MaximumColumnWidth = 10000;

void showDataError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Data Error"), text, QMessageBox::Ok);
}

GridViewBase *createTableView(Grid *grid)
{
    return GridTableView::create(grid);
}

// The grid cannot name this layer: it finds the table view through this entry, made as the library loads.
[[maybe_unused]] const bool tableViewRegistered = (Grid::registerViewType(Grid::TableView, createTableView), true);

} // namespace

GridTableViewPrivate::GridTableViewPrivate() = default;

GridTableViewPrivate::~GridTableViewPrivate() = default;

void GridTableViewPrivate::setEditValue(const QVariant &value, bool modified)
{
    editValue = value;
    this->modified = modified;
}

void GridTableViewPrivate::updateFixedBands(int leftWidth, int rightWidth)
{
    Q_Q(GridTableView);
    if (leftWidth < 0 && rightWidth <= 0)
        return;
    GridTableViewGraphic *root = q->tableViewGraphic();
    const QRect band(QPoint(leftWidth, 0), QPoint(root->viewRect().width() - 1 - rightWidth, root->height() - 1));
    q->tableHeaderGraphic()->viewport()->setRect(band);
    const QRect shifted = band.translated(-q->quickButtonWidth(), 0);
    q->rowsGraphic()->viewport()->setRect(shifted);
    if (engine)
        engine->setViewportRect(shifted);
    if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
        footer->summaryGraphic()->setViewportRect(shifted);
    if (rightWidth > 0)
        q->updateLayout(true);
}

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

bool GridTableViewPrivate::autoHeightLineCount(int *lines) const
{
    Q_Q(const GridTableView);
    if (!q->options()->isRowAutoHeight())
        return false;
    *lines = 0;
    auto *self = const_cast<GridTableView *>(q);
    for (GridColumnBase *column : q->visualColumns()) {
        if (!self->isColumnShown(column))
            continue;
        if (q->columnRowSpan(column) > 1)
            return false;
        *lines = std::max(*lines, q->columnRowIndex(column) + 1);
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
    contentHeight = -1;
}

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

void GridTableViewPrivate::measureRowHeights(const GridModelRow *row, int *lineHeights)
{
    Q_Q(GridTableView);
    const int indent = q->rowIndentWidth(row);
    for (int i = 0; i < q->columnCount(); ++i) {
        auto *column = qobject_cast<GridTableColumn *>(q->column(i));
        if (!column || !q->isColumnShown(column))
            continue;
        QVariant value;
        if (!column->dataBinding()->getValue(row, column->dataBinding()->displayRole(), value))
            continue;
        GridEditorRepositoryBase *repository = column->editorRepository();
        int height = repository ? repository->heightHint(column->width() - indent, value) : -1;
        if (GridColumnGraphic *section = column->columnGraphic())
            height = std::max(height, section->height());
        int &entry = lineHeights[q->columnRowIndex(column)];
        entry = std::max(entry, height);
    }
}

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
        q->contentHeight();
        first = controller->rowIndexAt(scroll);
        if (first < 0)
            return;
        offset = scroll - controller->row(first)->top();
    } else {
        first = scroll / GridTableViewGraphic::RowScrollUnit;
    }
    engine->beginLayout(0, q->contentWidth(), rows->height(), offset, relayoutRows);
    const int count = controller->rowCount();
    for (int i = first; i < count; ++i) {
        if (!engine->addRow(controller->row(i)))
            break;
    }
    engine->endLayout();

    if (controller->focusedRowIndex() == -1 && controller->rowCount() > 0 && q->columnCount() > 0) {
        if (GridTableColumnBase *column = q->firstVisibleColumn())
            q->setFocusedCell(0, column->columnIndex(), Qt::NoModifier, 0);
    }
}

void GridTableViewPrivate::clearEditingState()
{
    editingRecord = QPersistentModelIndex();
    editing = false;
    editingColumn = -1;
    modified = false;
}

bool GridTableViewPrivate::dropLostEdit()
{
    Q_Q(GridTableView);
    if (!editing || q->editingRow() != -1)
        return false;
    clearEditingState();
    return true;
}

void GridTableViewPrivate::rememberFocus()
{
    Q_Q(GridTableView);
    GridModelController *controller = q->controller();
    GridModelRow *row = controller->focusedRow();
    focusRowSeen = row ? row->index() : -1;
    QAbstractItemModel *model = controller->model();
    focusRecord = row && model && row->modelRow() >= 0
        ? QPersistentModelIndex(model->index(row->modelRow(), 0, controller->rootIndex()))
        : QPersistentModelIndex();
}

bool GridTableViewPrivate::hasFocusedRecordMoved() const
{
    Q_Q(const GridTableView);
    GridModelController *controller = q->controller();
    GridModelRow *row = controller->focusedRow();
    if ((row ? row->index() : -1) != focusRowSeen)
        return true;
    if (!row)
        return false;
    // Same place, but the record under it may be another one now.
    return !focusRecord.isValid() || focusRecord.row() != row->modelRow();
}

void GridTableViewPrivate::moveColumn(bool forwards, Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    auto *column = static_cast<GridTableColumnBase *>(q->column(q->focusedColumn()));
    if (!column)
        return;
    GridTableColumnBase *next = forwards ? q->nextVisibleColumn(column) : q->previousVisibleColumn(column);
    if (!next)
        next = forwards ? q->firstVisibleColumn() : q->lastVisibleColumn();
    if (next)
        q->setFocusedCell(q->focusedRowIndex(), next->columnIndex(), modifiers, 0);
}

int GridTableViewPrivate::newRowModelRow() const
{
    Q_Q(const GridTableView);
    // The controller keeps the number right while other rows come and go.
    const int row = q->controller()->newRow();
    if (row >= 0)
        return row;
    GridTableVirtualRow *newRow = engine ? engine->newRow() : nullptr;
    return newRow && newRow->hasModelRow() ? newRow->modelRowNumber() : -1;
}

int GridTableViewPrivate::headerSectionHeight() const
{
    Q_Q(const GridTableView);
    // Measured only when the font or the style changed: text metrics are costly per layout pass.
    QStyle *style = q->grid()->style();
    const QFont &font = q->options()->font();
    if (sectionHeight < 0 || style != sectionStyle || font != sectionFont) {
        sectionStyle = style;
        sectionFont = font;
        sectionHeight = Tavlon::sectionHeight(style, font);
    }
    return sectionHeight;
}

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

GridTableView::GridTableView(GridTableViewPrivate &dd, Grid *grid)
    : GridViewBase(dd, grid)
{
    Q_D(GridTableView);
    d->newRowReturnFocus.reset(new GridPersistentRowIndex(controller()));
}

GridTableView::~GridTableView()
{
    GridViewUpdateLocker update(this);
    cancelEditing();
    removeColumns();
    Q_D(GridTableView);
    delete d->contextMenu;
    d->contextMenu = nullptr;
    delete d->engine;
    d->engine = nullptr;
    delete d->provider;
    d->provider = nullptr;
    // Detached before the base deletes the controller it is registered with.
    d->newRowReturnFocus.reset();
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
    return d->newRowAdding;
}

bool GridTableView::isNewRowModified() const
{
    Q_D(const GridTableView);
    return d->newRowModified;
}

void GridTableView::setAddingNewRow(bool adding)
{
    Q_D(GridTableView);
    d->newRowAdding = adding;
}

bool GridTableView::isEditing()
{
    Q_D(GridTableView);
    return d->editing;
}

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
    d->engine = new GridVirtualTableEngine(this);
    GridViewGraphic *root = viewGraphic();
    d->fixedDecor = new GridTableViewFixedDecorGraphic(this, root);
    root->setFixedHorizontal(d->fixedDecor, true);
    root->setFixedVertical(d->fixedDecor, true);
    fieldChooserWindow()->addProvider(d->provider);
    d->contentHeight = -1;
    // Summary cells read their values when they paint.
    connect(controller()->summary(), &GridSummary::calculated, this, [d] { d->updateSummaryCells(); });
}

void GridTableView::createContextMenu()
{
    Q_D(GridTableView);
    d->contextMenu = new GridContextMenu(grid());
}

GridColumnBase *GridTableView::createColumn(int modelColumn, const QString &caption)
{
    auto *column = new GridTableColumn(this, caption);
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
    if (!isUpdating() && viewGraphic())
        viewGraphic()->update();
}

void GridTableView::columnsChanged()
{
    Q_D(GridTableView);
    if (isUpdating()) {
        deferWork(ColumnsWork);
        return;
    }
    d->contentHeight = -1;
    if (GridViewGraphic *root = viewGraphic()) {
        root->updateLayout();
        root->updateLayout();
    }
    updateLayout(true);
    emit columnsUpdated(this);
}

void GridTableView::controllerChanged()
{
    Q_D(GridTableView);
    if (d->ownChange > 0)
        d->ownChangeSeen = true;
    if (isUpdating()) {
        deferWork(ControllerWork);
        // The controller's rows are new; the row slots must not read the old ones until they rebind.
        if (d->engine)
            d->engine->markRowsStale();
        return;
    }
    const bool ownChange = d->ownChangeSeen;
    d->ownChangeSeen = false;
    // The model took the edited record away: the edit ends as if cancelled,
    // since there is nothing left to write to.
    d->dropLostEdit();
    d->contentHeight = -1;
    if (d->engine)
        d->engine->clearRows();
    if (GridViewGraphic *root = viewGraphic()) {
        root->updateLayout();
        root->updateLayout();
    }
    if (!(deferredWork() & ColumnsWork))
        updateLayout(false);
    GridModelController *controller = this->controller();
    const int focused = controller->focusedRowIndex();
    // A model that refreshes itself must not pull the user back to the focus
    // at every change: only the view's own edits and a focus that moved or
    // lost its record bring it into view. The selection follows its records,
    // so it is replaced only when the focus landed on another record.
    const bool recordLost = d->focusRowSeen != -1 && !d->focusRecord.isValid();
    if (focused != -1 && (ownChange || d->hasFocusedRecordMoved())) {
        ensureRowVisible(0, focused);
        if (ownChange || recordLost)
            selectRange(focused, focused, controller->focusedColumn(), controller->focusedColumn(), Qt::NoModifier);
    }
    d->rememberFocus();
}

// Columns

bool GridTableView::isColumnShown(GridColumnBase *column)
{
    return isColumnVisible(column) && isParentVisible(column);
}

bool GridTableView::isColumnVisible(GridColumnBase *column) const
{
    return column->columnGraphic() && GridColumnBasePrivate::get(column)->visible;
}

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
        if (d->editingColumn != -1 && this->column(d->editingColumn) == column && !stopEditing())
            cancelEditing();
        if (GridTableColumnGraphic *section = column->headerGraphic()) {
            if (d->engine)
                d->engine->removeColumnCells(column);
            if (GridTableFooterGraphic *footer = tableFooterGraphic())
                footer->summaryGraphic()->removeCell(column);
            GridTableColumnBasePrivate::get(column)->width = section->width();
            header->removeColumnGraphic(section);
        }
    }
    deferWork(ColumnsWork);
}

void GridTableView::columnAlignmentChanged(GridColumnBase *column)
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    if (!tableColumn)
        return;
    if (GridEditorRepositoryBase *repository = tableColumn->editorRepository())
        repository->setAlignment(column->textAlignment());
}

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
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridViewUpdateLocker lock(this);
    const int old = groupIndex(column);
    if (old == index)
        return;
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
    applyColumnGroupIndex(column, position, flagA, flagB);
}

GridTableColumn *GridTableView::groupColumn(int position) const
{
    Q_D(const GridTableView);
    return position >= 0 && position < d->groupedColumns.size() ? d->groupedColumns.at(position) : nullptr;
}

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

bool GridTableView::saveLayout(QXmlStreamWriter &)
{
    // The layout document is not supported by this view yet.
    return false;
}

bool GridTableView::loadLayout(QXmlStreamReader &)
{
    return false;
}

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
    const QList<GridColumnBase *> &columns = visualColumns();
    int i = column ? columns.indexOf(column) + 1 : 0;
    if (column && i == 0)
        return nullptr;
    auto *self = const_cast<GridTableView *>(this);
    for (; i < columns.size(); ++i) {
        if (self->isColumnShown(columns.at(i)))
            return static_cast<GridTableColumnBase *>(columns.at(i));
    }
    return nullptr;
}

GridTableColumnBase *GridTableView::previousVisibleColumn(GridTableColumnBase *column) const
{
    const QList<GridColumnBase *> &columns = visualColumns();
    int i = column ? columns.indexOf(column) - 1 : columns.size() - 1;
    auto *self = const_cast<GridTableView *>(this);
    for (; i >= 0; --i) {
        if (self->isColumnShown(columns.at(i)))
            return static_cast<GridTableColumnBase *>(columns.at(i));
    }
    return nullptr;
}

GridTableColumnBase *GridTableView::nextSiblingColumn(GridTableColumnBase *column) const
{
    return nextVisibleColumn(column);
}

GridTableColumnBase *GridTableView::previousSiblingColumn(GridTableColumnBase *column) const
{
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
    QList<GridColumnBase *> &columns = visualColumnList();
    const int from = columns.indexOf(column);
    if (from < 0 || index < 0 || index >= columns.size())
        return;
    GridViewUpdateLocker lock(this);
    columns.move(from, index);
    deferWork(ColumnsWork);
}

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
    GridTableColumnBase *previous = previousSiblingColumn(column);
    if (previous && column->fixedKind() == GridTableColumnBase::FixedRight
        && previous->fixedKind() != GridTableColumnBase::FixedRight)
        return nullptr;
    return previous;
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
    if (!isColumnSizingAllowed(column))
        return false;
    return !(column->isLastVisible() && options()->isColumnAutoWidth());
}

int GridTableView::columnFixedKind(GridTableColumnBase *column) const
{
    return GridTableColumnBasePrivate::get(column)->fixedKind;
}

void GridTableView::fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const
{
    *lastLeft = nullptr;
    *firstRight = nullptr;
    auto *self = const_cast<GridTableView *>(this);
    for (GridColumnBase *base : visualColumns()) {
        if (!self->isColumnShown(base))
            continue;
        auto *column = static_cast<GridTableColumnBase *>(base);
        const int fixedKind = GridTableColumnBasePrivate::get(column)->fixedKind;
        if (fixedKind == GridTableColumnBase::FixedLeft)
            *lastLeft = column;
        else if (fixedKind == GridTableColumnBase::FixedRight && !*firstRight)
            *firstRight = column;
    }
}

void GridTableView::setColumnFixedKind(GridTableColumnBase *column, int kind)
{
    Q_D(GridTableView);
    GridTableColumnBasePrivate *columnPrivate = GridTableColumnBasePrivate::get(column);
    if (columnPrivate->fixedKind == kind)
        return;
    GridViewUpdateLocker lock(this);
    GridTableColumnBase *lastLeft = nullptr;
    GridTableColumnBase *firstRight = nullptr;
    fixedColumnBounds(&lastLeft, &firstRight);
    int target = -1;
    if (kind == GridTableColumnBase::FixedLeft) {
        target = lastLeft ? columnVisualIndex(lastLeft) + 1 : 0;
        if (lastLeft && columnVisualIndex(column) < target)
            --target;
    } else if (kind == GridTableColumnBase::FixedRight) {
        target = firstRight ? columnVisualIndex(firstRight) - 1 : lastVisualIndex(column);
        if (firstRight && columnVisualIndex(column) > columnVisualIndex(firstRight))
            ++target;
    } else if (columnPrivate->fixedKind == GridTableColumnBase::FixedRight && firstRight) {
        target = columnVisualIndex(firstRight) - 1;
    } else if (columnPrivate->fixedKind == GridTableColumnBase::FixedLeft && lastLeft) {
        target = columnVisualIndex(lastLeft) + 1;
    }
    if (target != -1) {
        target = std::min(std::max(target, 0), columnCount() - 1);
        setColumnVisualIndex(column, target);
    }
    columnPrivate->fixedKind = kind;
    if (GridTableColumnGraphic *section = column->headerGraphic())
        section->updateFixedKind();
    if (qobject_cast<GridTableColumn *>(column)) {
        if (d->engine)
            d->engine->columnChanged(column);
        if (GridTableFooterGraphic *footer = tableFooterGraphic())
            footer->summaryGraphic()->columnChanged(column);
    }
    deferWork(ColumnsWork);
}

void GridTableView::collectVisibleColumns(GridTableColumnBase *, QList<GridTableColumnBase *> *list) const
{
    auto *self = const_cast<GridTableView *>(this);
    for (GridColumnBase *column : visualColumns()) {
        if (self->isColumnShown(column))
            list->append(static_cast<GridTableColumnBase *>(column));
    }
}

int GridTableView::lastVisualIndex(GridTableColumnBase *) const
{
    return columnCount() - 1;
}

void GridTableView::setColumnWidth(GridTableColumnBase *column, int width)
{
    GridViewUpdateLocker lock(this);
    if (width < column->minWidth() || width > column->maxWidth() || width == column->width())
        return;
    column->setWidth(width);
    deferWork(ColumnsWork);
    columnWidthChanged(column);
}

void GridTableView::columnWidthChanged(GridTableColumnBase *column)
{
    Q_D(GridTableView);
    if (!options()->isColumnAutoWidth()) {
        d->resetRowHeightCache();
        return;
    }
    QList<GridTableColumnBase *> siblings;
    collectVisibleColumns(column, &siblings);
    if (distributeColumnWidths(siblings, columnVisualIndex(column), availableColumnWidth(column)))
        d->resetRowHeightCache();
}

bool GridTableView::distributeColumnWidths(const QList<GridTableColumnBase *> &columns, int fromIndex, int available)
{
    struct Entry
    {
        int minimum;
        int width;
        int result;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(columns.size()));
    int total = 0;
    for (int i = 0; i < columns.size(); ++i) {
        GridTableColumnBase *column = columns.at(i);
        const int width = column->headerGraphic() ? column->headerGraphic()->width() : column->width();
        const bool free = i > fromIndex && (isColumnSizingAllowed(column) || columnHasGroupIndent(column));
        entries.push_back({column->minWidth(), width, free ? -1 : width});
        total += width;
        if (!free)
            available -= width;
    }
    for (const Entry &entry : entries) {
        if (entry.result != -1)
            total -= entry.width;
    }
    // Pin the entries whose share falls to their minimum, then share the rest out.
    bool pinning = true;
    while (total > 0) {
        bool pinned = false;
        int sum = 0;
        int nextAvailable = available;
        int nextTotal = total;
        for (Entry &entry : entries) {
            if (entry.result != -1)
                continue;
            const int share = mulDiv(sum + entry.width, available, total) - mulDiv(sum, available, total);
            sum += entry.width;
            if (!pinning) {
                entry.result = share;
            } else if (share <= entry.minimum) {
                entry.result = entry.minimum;
                nextAvailable -= entry.minimum;
                nextTotal -= entry.width;
                pinned = true;
            }
        }
        if (!pinning)
            break;
        if (!pinned)
            pinning = false;
        available = nextAvailable;
        total = nextTotal;
    }
    bool changed = false;
    const int groups = controller()->groupColumnCount();
    for (int i = 0; i < columns.size(); ++i) {
        const Entry &entry = entries[size_t(i)];
        if (entry.result == -1)
            continue;
        GridTableColumnBase *column = columns.at(i);
        int result = entry.result;
        if (columnHasGroupIndent(column) && result - GroupIndent * groups < column->minWidth())
            result -= GroupIndent * groups;
        const int before = column->headerGraphic() ? column->headerGraphic()->width() : column->width();
        column->setWidth(result);
        const int after = column->headerGraphic() ? column->headerGraphic()->width() : column->width();
        changed |= before != after;
    }
    return changed;
}

int GridTableView::availableColumnWidth(GridTableColumnBase *) const
{
    return dataAreaWidth();
}

int GridTableView::dataAreaWidth() const
{
    GridTableViewGraphic *root = tableViewGraphic();
    return root ? root->viewRect().width() - quickButtonWidth() : 0;
}

int GridTableView::columnMinWidth(const GridTableColumnBase *column) const
{
    if (columnHasGroupIndent(column))
        return MinimumColumnWidth + GroupIndent * controller()->groupColumnCount();
    return MinimumColumnWidth;
}

int GridTableView::columnMaxWidth(const GridTableColumnBase *column) const
{
    auto *self = const_cast<GridTableColumnBase *>(column);
    if (!options()->isColumnAutoWidth() || !isColumnSizingAllowed(self))
        return MaximumColumnWidth;
    int width = availableColumnWidth(self);
    QList<GridTableColumnBase *> siblings;
    collectVisibleColumns(self, &siblings);
    const int at = siblings.indexOf(self);
    for (int i = 0; i < siblings.size(); ++i) {
        if (i == at)
            continue;
        GridTableColumnBase *sibling = siblings.at(i);
        if (at == -1 || i < at)
            width -= sibling->headerGraphic() ? sibling->headerGraphic()->width() : sibling->width();
        else
            width -= sibling->minWidth();
    }
    return std::max(width, columnMinWidth(column));
}

void GridTableView::updateScrollableViewport()
{
    Q_D(GridTableView);
    if (GridTableHeaderGraphic *header = tableHeaderGraphic())
        d->updateFixedBands(header->fixedLeftWidth(), header->fixedRightWidth());
}

int GridTableView::quickButtonWidth() const
{
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    return header ? header->quickButtonWidth() : 0;
}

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

GridModelRow *GridTableView::rowByIndex(int index) const
{
    return controller()->row(index);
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

int GridTableView::dataRowHeight() const
{
    return columnHeaderHeight() + rowLineCount() * options()->horizontalLineWidth();
}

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

int GridTableView::summaryRowHeight() const
{
    return columnHeaderHeight() + (rowLineCount() + 1) * 4;
}

int GridTableView::rowIndentWidth(const GridModelRow *row) const
{
    int levels = row->groupLevel();
    if (!row->isGroupRow() && options()->appearanceStyle() != GridTableViewOptions::FlatAppearance)
        ++levels;
    return GroupIndent * levels;
}

QRect GridTableView::rowsAreaRect(const QSize &viewSize) const
{
    Q_D(const GridTableView);
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    const int place = options()->newRowPlace();
    const int newRowHeight = d->engine ? d->engine->newRow()->rect().height() : 0;
    int top = header ? header->geometry().bottom() + 1 : 0;
    if (place == GridTableViewOptions::NewRowOnTop)
        top += newRowHeight;
    int footer = footerGraphic() ? footerGraphic()->height() : 0;
    if (place == GridTableViewOptions::NewRowAtBottom)
        footer += newRowHeight;
    const int bottom = viewSize.height() - top - footer < 0 ? top - 1 : viewSize.height() - footer - 1;
    return QRect(QPoint(0, top), QPoint(contentWidth() - 1, bottom));
}

int GridTableView::contentWidth() const
{
    GridTableViewGraphic *root = tableViewGraphic();
    return root ? root->contentSize().width() : 0;
}

QRect GridTableView::footerRect() const
{
    return footerGraphic() ? footerGraphic()->geometry() : QRect();
}

int GridTableView::contentHeight()
{
    Q_D(GridTableView);
    if (d->contentHeight >= 0)
        return d->contentHeight;
    if (!d->engine)
        return 0;
    const int data = dataRowHeight();
    const int group = groupRowHeight();
    const int summary = summaryRowHeight();
    const bool footers = options()->isGroupFootersVisible();
    GridModelController *controller = this->controller();
    int top = 0;
    const int count = controller->rowCount();
    for (int i = 0; i < count; ++i) {
        GridModelRow *row = controller->row(i);
        row->setTop(top);
        top += d->engine->rowHeightWithFooters(row, data, group, summary, footers);
    }
    d->contentHeight = top;
    return d->contentHeight;
}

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

void GridTableView::updateLayout(bool relayoutRows)
{
    Q_D(GridTableView);
    // A pass started from within a pass (an editor's handler, the first focus) runs once afterwards.
    if (d->layoutDepth > 0) {
        d->layoutPending = true;
        d->pendingRelayoutRows |= relayoutRows;
        return;
    }
    ++d->layoutDepth;
    d->runLayoutPass(relayoutRows);
    while (d->layoutPending) {
        d->layoutPending = false;
        const bool relayout = d->pendingRelayoutRows;
        d->pendingRelayoutRows = false;
        d->runLayoutPass(relayout);
    }
    --d->layoutDepth;
}

bool GridTableView::ensureRowVisible(int fromIndex, int toIndex)
{
    Q_D(GridTableView);
    GridModelRow *row = controller()->row(toIndex);
    if (!row)
        return false;
    if (d->engine && d->engine->isRowFullyVisible(row)) {
        if (!isUpdating() && rowsGraphic())
            rowsGraphic()->update();
        return true;
    }
    scrollToRow(row, fromIndex >= toIndex);
    return true;
}

void GridTableView::scrollToRow(GridModelRow *row, bool upwards)
{
    Q_D(GridTableView);
    GridTableViewGraphic *root = tableViewGraphic();
    if (!root || !row)
        return;
    GridModelRow *reached = row;
    int remaining = 0;
    if (!upwards)
        reached = d->rowAtPageDistance(row->index(), true, &remaining);
    if (!reached)
        return;
    int position = 0;
    if (options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        if (reached->top() == -1) {
            d->contentHeight = -1;
            root->updateScrollBars();
            contentHeight();
        }
        position = reached->top();
        if (remaining < 0)
            position -= remaining;
    } else {
        int index = reached->index();
        if (!upwards && index < row->index() && index < rowCount() - 1 && remaining < 0)
            ++index;
        position = index * GridTableViewGraphic::RowScrollUnit;
    }
    root->verticalScrollBar()->setValue(position);
}

bool GridTableView::ensureColumnVisible(GridColumnBase *column) const
{
    GridColumnGraphic *section = column ? column->columnGraphic() : nullptr;
    if (!section)
        return false;
    int left = section->geometry().left();
    int right = section->geometry().right();
    if (!section->isFixedHorizontal()) {
        const int scroll = tableViewGraphic()->scrollX();
        left -= scroll;
        right -= scroll;
    }
    // The data area runs from the quick button's right to the view's right edge.
    return left >= quickButtonWidth() && right + 1 <= quickButtonWidth() + dataAreaWidth();
}

// Focus, selection and editing

int GridTableView::editingRow() const
{
    Q_D(const GridTableView);
    if (!d->editing)
        return -1;
    if (!d->editingRecord.isValid() || d->editingRecord.parent() != controller()->rootIndex())
        return -1;
    return d->editingRecord.row();
}

bool GridTableView::setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    Q_D(GridTableView);
    GridModelController *controller = this->controller();
    GridViewUpdateLocker viewLock(this);
    ControllerUpdateLocker controllerLock(controller);
    QScopedValueRollback<int> nesting(d->focusNesting, d->focusNesting + 1);

    const int oldRow = controller->focusedRowIndex();
    const int oldColumn = controller->focusedColumn();
    const bool rowChanged = rowIndex != oldRow;
    const bool columnChanged = columnIndex != oldColumn;

    // Leaving the row being added hands it to the model first.
    if (d->newRowAdding && d->engine) {
        GridTableVirtualRow *newRow = d->engine->newRow();
        if (newRow->hasModelRow() && rowIndex != oldRow && rowIndex != newRow->viewIndex()) {
            GridModelRow *target = controller->row(rowIndex);
            const int targetModelRow = target && !target->isGroupRow() ? target->modelRow() : -1;
            if (!submitRow())
                return false;
            // An untouched row was removed inside this update, where the view
            // rows still count it: the target is found again by its model row.
            target = controller->row(rowIndex);
            if (targetModelRow != -1 && (!target || target->modelRow() != targetModelRow)) {
                target = controller->rowOfModelRow(targetModelRow);
                if (target && target->modelRow() == targetModelRow)
                    rowIndex = target->index();
            }
        }
    }

    if (isEditing() && (rowChanged || columnChanged) && !commitEditValue())
        return false;

    controller->setFocusedRowIndex(rowIndex);
    controller->setFocusedColumn(columnIndex);

    if (rowChanged || columnChanged) {
        if (rowChanged)
            ensureRowVisible(oldRow, rowIndex);
        const bool multiple = options()->isMultiSelection();
        if (!multiple) {
            d->anchorRow = -1;
            d->anchorColumn = -1;
        }
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool control = modifiers & Qt::ControlModifier;
        int fromRow = rowIndex;
        int fromColumn = columnIndex;
        if (shift) {
            fromRow = d->anchorRow == -1 ? rowIndex : d->anchorRow;
            fromColumn = d->anchorColumn == -1 ? columnIndex : d->anchorColumn;
        }
        int toRow = rowIndex;
        int toColumn = columnIndex;
        if (control) {
            toRow = d->anchorRow == -1 ? rowIndex : d->anchorRow;
            toColumn = d->anchorColumn == -1 ? columnIndex : d->anchorColumn;
        }
        selectRange(fromRow, toRow, fromColumn, toColumn, modifiers);
        if (multiple && !(shift && !control && d->anchorRow != -1 && d->anchorColumn != -1)) {
            d->anchorRow = rowIndex;
            d->anchorColumn = columnIndex;
        }
    }

    GridColumnBase *column = this->column(columnIndex);
    if (columnChanged && column && !ensureColumnVisible(column)) {
        GridTableViewGraphic *root = tableViewGraphic();
        GridColumnBase *old = this->column(oldColumn);
        GridColumnGraphic *section = column->columnGraphic();
        if (section) {
            int position = 0;
            if (old && old->columnGraphic() && section->geometry().left() < old->columnGraphic()->geometry().left())
                position = section->geometry().left() - quickButtonWidth();
            else
                position = section->geometry().right() - root->viewRect().width() + 1;
            root->horizontalScrollBar()->setValue(position);
        }
    }

    bool started = false;
    GridModelRow *row = controller->row(rowIndex);
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    if (tableColumn && row && !row->isGroupRow()) {
        GridEditorRepositoryBase *repository = tableColumn->editorRepository();
        const int policy = repository ? repository->editorActivationPolicy() : 0;
        if ((policy & GridEditorRepository::AlwaysActive) || (policy & trigger)) {
            if (!startCellEditing(rowIndex, columnIndex, &started)) {
                controller->setFocusedRowIndex(rowIndex);
                controller->setFocusedColumn(oldColumn);
                return false;
            }
        }
    }

    if (rowChanged || columnChanged || started) {
        updateLayout(true);
        if (rowChanged)
            emit focusRowChanged(this, oldRow, rowIndex);
        if (columnChanged)
            emit focusColumnChanged(this, oldColumn, columnIndex);
        if (!isUpdating() && rowsGraphic())
            rowsGraphic()->update();
    }
    d->rememberFocus();
    return true;
}

bool GridTableView::setFocusedRow(int rowIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    return setFocusedCell(rowIndex, controller()->focusedColumn(), modifiers, trigger);
}

void GridTableView::selectRange(int rowA, int rowB, int columnA, int columnB, Qt::KeyboardModifiers modifiers)
{
    GridModelController *controller = this->controller();
    GridModelRow *first = controller->row(std::min(rowA, rowB));
    if (!first) {
        SelectionUpdateLocker lock(controller);
        controller->clearSelection();
        return;
    }
    if (!options()->isMultiSelection()) {
        SelectionUpdateLocker lock(controller);
        controller->clearSelection();
        controller->setPendingSelection({GridSelectionRange(controller, first->cell(columnA), first->cell(columnA))});
        return;
    }
    GridModelRow *last = controller->row(std::max(rowA, rowB));
    if (!last) {
        SelectionUpdateLocker lock(controller);
        controller->clearSelection();
        return;
    }
    auto *from = static_cast<GridTableColumnBase *>(column(columnA));
    auto *to = static_cast<GridTableColumnBase *>(column(columnB));
    if (from && to && from->columnGraphic() && to->columnGraphic()) {
        const QRect a = from->columnGraphic()->geometry();
        const QRect b = to->columnGraphic()->geometry();
        if (a.top() == b.top() ? b.left() < a.left() : b.top() < a.top())
            std::swap(from, to);
    }
    if (options()->selectionMode() == GridTableViewOptions::MultiRowSelection) {
        from = nullptr;
        to = nullptr;
    }
    QList<GridSelectionRange> ranges;
    for (GridTableColumnBase *c = from; c; c = nextVisibleColumn(c)) {
        const int index = c->columnIndex();
        ranges.append(GridSelectionRange(controller, first->cell(index), last->cell(index)));
        if (c == to)
            break;
    }
    if (ranges.isEmpty())
        ranges.append(GridSelectionRange(controller, first->cell(-1), last->cell(-1)));
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    SelectionUpdateLocker lock(controller);
    if (shift) {
        controller->setPendingSelection(ranges);
        if (control)
            controller->commitSelection();
    } else if (control) {
        controller->commitSelection();
    } else {
        controller->clearSelection();
        controller->setPendingSelection(ranges);
    }
}

void GridTableView::selectAll()
{
    // A selection of one row or cell cannot hold them all; it stays on the focus.
    if (!options()->isMultiSelection())
        return;
    GridTableColumnBase *first = firstVisibleColumn();
    GridTableColumnBase *last = lastVisibleColumn();
    if (!first || !last)
        return;
    selectRange(0, rowCount() - 1, first->columnIndex(), last->columnIndex(), Qt::NoModifier);
    if (rowsGraphic())
        rowsGraphic()->update();
}

void GridTableView::selectRows(int rowA, int rowB, Qt::KeyboardModifiers modifiers)
{
    selectRange(rowA, rowB, 0, 0, modifiers);
}

void GridTableView::selectRow(int row, Qt::KeyboardModifiers modifiers)
{
    selectRows(row, row, modifiers);
}

GridSelectedCells *GridTableView::selectedCells() const
{
    return controller() ? controller()->selectedCells() : nullptr;
}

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
    d->editingRecord = record;
    d->editing = true;
    d->editingColumn = columnIndex;
    d->modified = false;
    d->editingCellStale = d->editingCell != nullptr;
    QVariant value;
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
    if (!d->newRowAdding)
        ensureRowVisible(controller->focusedRowIndex(), controller->focusedRowIndex());
    updateLayout(true);
}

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

bool GridTableView::isEditTrigger(int trigger) const
{
    auto *column = qobject_cast<GridTableColumn *>(this->column(controller()->focusedColumn()));
    GridEditorRepositoryBase *repository = column ? column->editorRepository() : nullptr;
    return repository && (repository->editorActivationPolicy() & trigger);
}

bool GridTableView::commitEditValue()
{
    Q_D(GridTableView);
    if (!isEditing())
        return true;
    GridViewUpdateLocker lock(this);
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
            QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
            ControllerUpdateLocker controllerLock(controller);
            const int modelRow = editingRow();
            GridModelRow *row = controller->rowOfModelRow(modelRow);
            if (row && row->modelRow() == modelRow)
                written = column->dataBinding()->setValue(row, column->dataBinding()->editRole(), value);
        }
        if (!written) {
            showDataError(grid(), QStringLiteral("Can't set value to model."));
            return false;
        }
        if (d->newRowAdding)
            d->newRowModified = true;
    }
    d->clearEditingState();
    return true;
}

bool GridTableView::stopEditing()
{
    if (!commitEditValue())
        return false;
    updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
    return true;
}

void GridTableView::cancelEditing()
{
    Q_D(GridTableView);
    if (!isEditing())
        return;
    d->clearEditingState();
    updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
}

// The new-item row

bool GridTableView::addNewRow()
{
    Q_D(GridTableView);
    QAbstractItemModel *model = this->model();
    if (!model)
        return false;
    if (d->newRowAdding)
        return true;
    if (options()->newRowPlace() == GridTableViewOptions::NoNewRow)
        return false;
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridViewUpdateLocker lock(this);
    // An open edit is written first: refused, it keeps the focus and no blank row is made.
    if (!commitEditValue())
        return false;
    GridModelController *controller = this->controller();
    const QModelIndex root = controller->rootIndex();
    const int modelRow = model->rowCount(root);
    controller->setNewRow(modelRow);
    if (!controller->insertNewRow(modelRow)) {
        controller->clearNewRow();
        showDataError(grid(), QStringLiteral("Can't add new row to the model."));
        return false;
    }
    const int index = controller->expandToModelRow(modelRow);
    if (index < 0) {
        model->removeRows(modelRow, 1, root);
        controller->clearNewRow();
        showDataError(grid(), QStringLiteral("Can't add new row to the model."));
        return false;
    }
    d->resetRowHeightCache();
    d->newRowReturnFocus->setRow(controller->focusedRow());
    d->newRowAdding = true;
    d->newRowModified = false;
    setFocusedCell(index, controller->focusedColumn(), Qt::ControlModifier, GridEditorRepository::AlwaysActive);
    if (isEditing())
        return true;
    if (!startCellEditing(controller->focusedRowIndex(), controller->focusedColumn())) {
        submitRow();
        return false;
    }
    if (viewGraphic())
        viewGraphic()->update();
    return true;
}

bool GridTableView::submitRow()
{
    Q_D(GridTableView);
    QAbstractItemModel *model = this->model();
    if (!model)
        return false;
    if (!d->newRowAdding)
        return true;
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridModelController *controller = this->controller();
    GridViewUpdateLocker lock(this);
    {
        ControllerUpdateLocker controllerLock(controller);
        if (!commitEditValue())
            return false;
        if (d->newRowModified) {
            if (!model->submit()) {
                showDataError(grid(), QStringLiteral("Can't submit row data to model."));
                return false;
            }
            GridModelRow *row = controller->rowOfModelRow(d->newRowModelRow());
            const int index = row ? row->index() : -1;
            d->newRowAdding = false;
            d->newRowModified = false;
            controller->clearNewRow();
            d->newRowReturnFocus->setRow(nullptr);
            if (d->focusNesting == 0) {
                setFocusedRow(index, Qt::ControlModifier, 0);
                updateLayout(false);
                if (viewGraphic())
                    viewGraphic()->update();
            }
            return true;
        }
    }
    // Nothing was entered: the blank row goes again, after the controller's
    // update, so that the focus can return to the row the user left.
    cancelNewRow();
    return true;
}

void GridTableView::cancelNewRow()
{
    Q_D(GridTableView);
    if (!d->newRowAdding)
        return;
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridModelController *controller = this->controller();
    GridViewUpdateLocker lock(this);
    {
        ControllerUpdateLocker controllerLock(controller);
        d->clearEditingState();
        const int modelRow = d->newRowModelRow();
        if (modelRow >= 0 && model())
            model()->removeRows(modelRow, 1, controller->rootIndex());
        d->newRowAdding = false;
        d->newRowModified = false;
        controller->clearNewRow();
    }
    // The row the user left takes the focus again, once the controller's rows
    // no longer hold the removed one; inside a focus change the caller moves it.
    if (!controller->isUpdating() && d->focusNesting == 0) {
        GridRowIndexList *list = controller->rowIndexList();
        const int index = list->count() > 0 ? list->rowIndex(0) : controller->rowIndexOf(d->newRowReturnFocus.get());
        if (index != -1)
            setFocusedRow(index, Qt::ControlModifier, 0);
    }
    d->newRowReturnFocus->setRow(nullptr);
    updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
}

// Keyboard moves

void GridTableView::moveUp(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    const int place = options()->newRowPlace();
    const int focused = focusedRowIndex();
    if (focused == 0 && place == GridTableViewOptions::NewRowOnTop) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (d->newRowAdding) {
        if (place == GridTableViewOptions::NewRowAtBottom)
            submitRow();
    } else if (rowByIndex(focused - 1)) {
        setFocusedRow(focused - 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

void GridTableView::moveDown(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    const int place = options()->newRowPlace();
    const int focused = focusedRowIndex();
    if (focused == rowCount() - 1 && place == GridTableViewOptions::NewRowAtBottom) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (d->newRowAdding) {
        if (place == GridTableViewOptions::NewRowOnTop)
            submitRow();
    } else if (focused != -1 && rowByIndex(focused + 1)) {
        setFocusedRow(focused + 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

void GridTableView::movePageDown(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    GridModelRow *last = d->engine ? d->engine->lastVisibleRow() : nullptr;
    if (!last)
        return;
    const int focused = focusedRowIndex();
    if (last->index() != focused) {
        setFocusedRow(last->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = d->rowAtPageDistance(last->index(), false, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

void GridTableView::movePageUp(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    GridModelRow *first = d->engine ? d->engine->firstLaidOutRow() : nullptr;
    if (!first)
        return;
    const int focused = focusedRowIndex();
    if (first->index() != focused) {
        setFocusedRow(first->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = d->rowAtPageDistance(first->index(), true, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

void GridTableView::moveRight(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    GridModelRow *row = controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(true);
        return;
    }
    d->moveColumn(true, modifiers);
    if (viewGraphic())
        viewGraphic()->update();
}

void GridTableView::moveLeft(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    GridModelRow *row = controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(false);
        return;
    }
    d->moveColumn(false, modifiers);
    if (viewGraphic())
        viewGraphic()->update();
}

void GridTableView::moveNext(Qt::KeyboardModifiers modifiers)
{
    Q_D(GridTableView);
    if (!controller()->focusedRow())
        return;
    d->moveColumn(true, modifiers);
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
    GridModelRow *first = controller->row(0);
    Qt::ItemFlags flags;
    QAbstractItemModel *model = controller->model();
    if (first && model)
        flags = model->flags(model->index(first->modelRow(), binding->column(), controller->rootIndex()));

    const int type = column->editorType();
    GridEditorChoice choice = GridEditorChoice::forType(type);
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

void GridTableViewPrivate::updateSummaryCells()
{
    Q_Q(GridTableView);
    if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
        footer->update();
    if (!engine)
        return;
    for (int i = 0; i < engine->itemCount(); ++i) {
        GridTableVirtualRow *row = engine->itemRow(i);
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
    GridUpdateGuard<GridSummary, &GridSummary::beginUpdate, &GridSummary::endUpdate> update(controller->summary());
    cell->setSummaryKind(kind);
}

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

} // namespace Tavlon
