#include "gridtableview.h"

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
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableviewfixeddecorgraphic.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"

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

using ControllerUpdateLocker
    = GridUpdateGuard<GridModelController, &GridModelController::beginUpdate, &GridModelController::endUpdate>;
using SelectionUpdateLocker = GridUpdateGuard<GridModelController, &GridModelController::beginSelectionUpdate,
    &GridModelController::endSelectionUpdate>;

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

GridTableView *GridTableView::create(Grid *grid)
{
    auto *view = new GridTableView(grid);
    view->createGraphics();
    return view;
}

GridTableView::GridTableView(Grid *grid)
    : GridViewBase(grid)
    , m_newRowReturnFocus(new GridPersistentRowIndex(controller()))
{
}

GridTableView::~GridTableView()
{
    GridViewUpdateLocker update(this);
    cancelEditing();
    removeColumns();
    delete m_contextMenu;
    m_contextMenu = nullptr;
    delete m_engine;
    m_engine = nullptr;
    delete m_provider;
    m_provider = nullptr;
    // Nothing deferred runs on a view being destroyed.
    clearDeferredWork();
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
    m_provider = new GridFieldChooserColumnProviderImpl(this);
    GridViewBase::createGraphics();
    createContextMenu();
    m_engine = new GridVirtualTableEngine(this);
    GridViewGraphic *root = viewGraphic();
    m_fixedDecor = new GridTableViewFixedDecorGraphic(this, root);
    root->setFixedHorizontal(m_fixedDecor, true);
    root->setFixedVertical(m_fixedDecor, true);
    fieldChooserWindow()->addProvider(m_provider);
    m_contentHeight = -1;
}

void GridTableView::createContextMenu()
{
    m_contextMenu = new GridContextMenu(grid());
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
    if (isUpdating()) {
        deferWork(ColumnsWork);
        return;
    }
    m_contentHeight = -1;
    if (GridViewGraphic *root = viewGraphic()) {
        root->updateLayout();
        root->updateLayout();
    }
    updateLayout(true);
    emit columnsUpdated(this);
}

void GridTableView::controllerChanged()
{
    if (m_ownChange > 0)
        m_ownChangeSeen = true;
    if (isUpdating()) {
        deferWork(ControllerWork);
        // The controller's rows are new; the row slots must not read the old ones until they rebind.
        if (m_engine)
            m_engine->markRowsStale();
        return;
    }
    const bool ownChange = m_ownChangeSeen;
    m_ownChangeSeen = false;
    // The model took the edited record away: the edit ends as if cancelled,
    // since there is nothing left to write to.
    if (isEditing() && editingRow() == -1)
        clearEditingState();
    m_contentHeight = -1;
    if (m_engine)
        m_engine->clearRows();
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
    const bool recordLost = m_focusRowSeen != -1 && !m_focusRecord.isValid();
    if (focused != -1 && (ownChange || hasFocusedRecordMoved())) {
        ensureRowVisible(0, focused);
        if (ownChange || recordLost)
            selectRange(focused, focused, controller->focusedColumn(), controller->focusedColumn(), Qt::NoModifier);
    }
    rememberFocus();
}

void GridTableView::rememberFocus()
{
    GridModelController *controller = this->controller();
    GridModelRow *row = controller->focusedRow();
    m_focusRowSeen = row ? row->index() : -1;
    QAbstractItemModel *model = controller->model();
    m_focusRecord = row && model && row->modelRow() >= 0
        ? QPersistentModelIndex(model->index(row->modelRow(), 0, controller->rootIndex()))
        : QPersistentModelIndex();
}

bool GridTableView::hasFocusedRecordMoved() const
{
    GridModelController *controller = this->controller();
    GridModelRow *row = controller->focusedRow();
    if ((row ? row->index() : -1) != m_focusRowSeen)
        return true;
    if (!row)
        return false;
    // Same place, but the record under it may be another one now.
    return !m_focusRecord.isValid() || m_focusRecord.row() != row->modelRow();
}

// Columns

bool GridTableView::isColumnShown(GridColumnBase *column)
{
    return isColumnVisible(column) && isParentVisible(column);
}

bool GridTableView::isColumnVisible(GridColumnBase *column) const
{
    auto *tableColumn = static_cast<GridTableColumnBase *>(column);
    return column->columnGraphic() && tableColumn->visibleFlag();
}

void GridTableView::setColumnVisible(GridColumnBase *base, bool visible)
{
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
            if (m_engine) {
                m_engine->addColumnCells(column);
                m_engine->columnChanged(column);
            }
            if (GridTableFooterGraphic *footer = tableFooterGraphic()) {
                footer->summaryGraphic()->addCell(column);
                footer->summaryGraphic()->columnChanged(column);
            }
            section->setVisible(headerVisible);
        }
    } else {
        if (m_editingColumn != -1 && this->column(m_editingColumn) == column && !stopEditing())
            cancelEditing();
        if (GridTableColumnGraphic *section = column->headerGraphic()) {
            if (m_engine)
                m_engine->removeColumnCells(column);
            if (GridTableFooterGraphic *footer = tableFooterGraphic())
                footer->summaryGraphic()->removeCell(column);
            column->m_width = section->width();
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
    return m_groupedColumns.indexOf(qobject_cast<GridTableColumn *>(column));
}

// Sorting and grouping through the view count as its own changes: the
// focused row is brought into view and selected again afterwards.
void GridTableView::setColumnSortOrder(GridColumnBase *column, int order, bool flagA, bool flagB)
{
    QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
    GridViewBase::setColumnSortOrder(column, order, flagA, flagB);
}

void GridTableView::setColumnGroupIndex(GridColumnBase *base, int index, bool flagA, bool flagB)
{
    auto *column = qobject_cast<GridTableColumn *>(base);
    if (!column)
        return;
    QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
    GridViewUpdateLocker lock(this);
    const int old = groupIndex(column);
    if (old == index)
        return;
    int position = index;
    if (index != -1) {
        position = std::min(std::max(index, 0), int(m_groupedColumns.size()));
        if (old != -1) {
            position = std::min(position, int(m_groupedColumns.size()) - 1);
            m_groupedColumns.move(old, position);
        } else {
            m_groupedColumns.insert(position, column);
        }
    } else if (old >= 0) {
        m_groupedColumns.removeAt(old);
    }
    applyColumnGroupIndex(column, position, flagA, flagB);
}

GridTableColumn *GridTableView::groupColumn(int position) const
{
    return position >= 0 && position < m_groupedColumns.size() ? m_groupedColumns.at(position) : nullptr;
}

void GridTableView::ungroupAll()
{
    GridViewUpdateLocker lock(this);
    while (!m_groupedColumns.isEmpty())
        m_groupedColumns.last()->setGroupIndex(-1);
}

int GridTableView::headerSectionHeight() const
{
    // Measured only when the font or the style changed: text metrics are costly per layout pass.
    QStyle *style = grid()->style();
    const QFont &font = options()->font();
    if (m_sectionHeight < 0 || style != m_sectionStyle || font != m_sectionFont) {
        m_sectionStyle = style;
        m_sectionFont = font;
        m_sectionHeight = sectionHeight(style, font);
    }
    return m_sectionHeight;
}

int GridTableView::columnRowHeight(GridColumnBase *)
{
    return std::max(headerSectionHeight(), options()->minimumHeaderHeight());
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
    return column->m_fixedKind;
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
        if (column->m_fixedKind == GridTableColumnBase::FixedLeft)
            *lastLeft = column;
        else if (column->m_fixedKind == GridTableColumnBase::FixedRight && !*firstRight)
            *firstRight = column;
    }
}

void GridTableView::setColumnFixedKind(GridTableColumnBase *column, int kind)
{
    if (column->m_fixedKind == kind)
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
    } else if (column->m_fixedKind == GridTableColumnBase::FixedRight && firstRight) {
        target = columnVisualIndex(firstRight) - 1;
    } else if (column->m_fixedKind == GridTableColumnBase::FixedLeft && lastLeft) {
        target = columnVisualIndex(lastLeft) + 1;
    }
    if (target != -1) {
        target = std::min(std::max(target, 0), columnCount() - 1);
        setColumnVisualIndex(column, target);
    }
    column->m_fixedKind = kind;
    if (GridTableColumnGraphic *section = column->headerGraphic())
        section->updateFixedKind();
    if (qobject_cast<GridTableColumn *>(column)) {
        if (m_engine)
            m_engine->columnChanged(column);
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
    if (!options()->isColumnAutoWidth()) {
        resetRowHeightCache();
        return;
    }
    QList<GridTableColumnBase *> siblings;
    collectVisibleColumns(column, &siblings);
    if (distributeColumnWidths(siblings, columnVisualIndex(column), availableColumnWidth(column)))
        resetRowHeightCache();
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
    if (GridTableHeaderGraphic *header = tableHeaderGraphic())
        updateFixedBands(header->fixedLeftWidth(), header->fixedRightWidth());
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

void GridTableView::destroyColumnEditors(GridTableColumnBase *column)
{
    if (m_engine)
        m_engine->destroyEditors(column);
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
    const GridTableViewOptions *options = this->options();
    int height = headerSectionHeight();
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
    GridTableHeaderGraphic *header = tableHeaderGraphic();
    const int place = options()->newRowPlace();
    const int newRowHeight = m_engine ? m_engine->newRow()->rect().height() : 0;
    int top = header ? header->geometry().bottom() + 1 : 0;
    if (place == GridTableViewOptions::NewRowOnTop)
        top += newRowHeight;
    int footer = footerGraphic() ? footerGraphic()->height() : 0;
    if (place == GridTableViewOptions::NewRowAtBottom)
        footer += newRowHeight;
    const int bottom = viewSize.height() - top - footer < 0 ? top - 1 : viewSize.height() - footer - 1;
    return QRect(QPoint(0, top), QPoint(contentWidth() - 1, bottom));
}

int GridTableView::rowHeightWithFooters(const GridModelRow *row)
{
    if (!m_engine || !row)
        return 0;
    return m_engine->rowHeightWithFooters(
        row, dataRowHeight(), groupRowHeight(), summaryRowHeight(), options()->isGroupFootersVisible());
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
    if (m_contentHeight >= 0)
        return m_contentHeight;
    if (!m_engine)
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
        top += m_engine->rowHeightWithFooters(row, data, group, summary, footers);
    }
    m_contentHeight = top;
    return m_contentHeight;
}

void GridTableView::setHorizontalOffset(int x)
{
    if (GridTableHeaderGraphic *header = tableHeaderGraphic())
        header->setScrollX(x);
    if (GridRowsGraphic *rows = rowsGraphic())
        rows->setScrollX(x);
    if (m_engine)
        m_engine->setScrollX(x);
    if (GridTableFooterGraphic *footer = tableFooterGraphic())
        footer->summaryGraphic()->setScrollX(x);
}

void GridTableView::updateLayout(bool relayoutRows)
{
    // A pass started from within a pass (an editor's handler, the first focus) runs once afterwards.
    if (m_layoutDepth > 0) {
        m_layoutPending = true;
        m_pendingRelayoutRows |= relayoutRows;
        return;
    }
    ++m_layoutDepth;
    runLayoutPass(relayoutRows);
    while (m_layoutPending) {
        m_layoutPending = false;
        const bool relayout = m_pendingRelayoutRows;
        m_pendingRelayoutRows = false;
        runLayoutPass(relayout);
    }
    --m_layoutDepth;
}

void GridTableView::runLayoutPass(bool relayoutRows)
{
    GridRowsGraphic *rows = rowsGraphic();
    GridTableViewGraphic *root = tableViewGraphic();
    if (!m_engine || !rows || rows->height() == 0)
        return;
    GridModelController *controller = this->controller();
    const int scroll = root->scrollY();
    int first = 0;
    int offset = 0;
    if (options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        contentHeight();
        first = controller->rowIndexAt(scroll);
        if (first < 0)
            return;
        offset = scroll - controller->row(first)->top();
    } else {
        first = scroll / GridTableViewGraphic::RowScrollUnit;
    }
    m_engine->beginLayout(0, contentWidth(), rows->height(), offset, relayoutRows);
    const int count = controller->rowCount();
    for (int i = first; i < count; ++i) {
        if (!m_engine->addRow(controller->row(i)))
            break;
    }
    m_engine->endLayout();

    if (controller->focusedRowIndex() == -1 && controller->rowCount() > 0 && columnCount() > 0) {
        if (GridTableColumnBase *column = firstVisibleColumn())
            setFocusedCell(0, column->columnIndex(), Qt::NoModifier, 0);
    }
}

bool GridTableView::ensureRowVisible(int fromIndex, int toIndex)
{
    GridModelRow *row = controller()->row(toIndex);
    if (!row)
        return false;
    if (m_engine && m_engine->isRowFullyVisible(row)) {
        if (!isUpdating() && rowsGraphic())
            rowsGraphic()->update();
        return true;
    }
    scrollToRow(row, fromIndex >= toIndex);
    return true;
}

GridModelRow *GridTableView::rowAtPageDistance(int index, bool backwards, int *remaining)
{
    GridModelController *controller = this->controller();
    *remaining = rowsGraphic() ? rowsGraphic()->height() : 0;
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

void GridTableView::scrollToRow(GridModelRow *row, bool upwards)
{
    GridTableViewGraphic *root = tableViewGraphic();
    if (!root || !row)
        return;
    GridModelRow *reached = row;
    int remaining = 0;
    if (!upwards)
        reached = rowAtPageDistance(row->index(), true, &remaining);
    if (!reached)
        return;
    int position = 0;
    if (options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        if (reached->top() == -1) {
            m_contentHeight = -1;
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

void GridTableView::updateFixedBands(int leftWidth, int rightWidth)
{
    if (leftWidth < 0 && rightWidth <= 0)
        return;
    GridTableViewGraphic *root = tableViewGraphic();
    const QRect band(QPoint(leftWidth, 0), QPoint(root->viewRect().width() - 1 - rightWidth, root->height() - 1));
    tableHeaderGraphic()->viewport()->setRect(band);
    const QRect shifted = band.translated(-quickButtonWidth(), 0);
    rowsGraphic()->viewport()->setRect(shifted);
    if (m_engine)
        m_engine->setViewportRect(shifted);
    if (GridTableFooterGraphic *footer = tableFooterGraphic())
        footer->summaryGraphic()->setViewportRect(shifted);
    if (rightWidth > 0)
        updateLayout(true);
}

bool GridTableView::autoHeightLineCount(int *lines) const
{
    if (!options()->isRowAutoHeight())
        return false;
    *lines = 0;
    auto *self = const_cast<GridTableView *>(this);
    for (GridColumnBase *column : visualColumns()) {
        if (!self->isColumnShown(column))
            continue;
        if (columnRowSpan(column) > 1)
            return false;
        *lines = std::max(*lines, columnRowIndex(column) + 1);
    }
    return true;
}

void GridTableView::resetRowHeightCache()
{
    if (!m_engine)
        return;
    int lines = 0;
    QAbstractItemModel *model = this->model();
    if (!model || !autoHeightLineCount(&lines)) {
        m_engine->resetLineHeights(0, 0);
        return;
    }
    // Model rows are counted under the controller's root.
    m_engine->resetLineHeights(lines, model->rowCount(controller()->rootIndex()));
    m_contentHeight = -1;
}

void GridTableView::updateRowHeightCache()
{
    if (!m_engine || !options()->isRowAutoHeight() || !model())
        return;
    int lines = 0;
    const bool applicable = autoHeightLineCount(&lines);
    const int rows = model()->rowCount(controller()->rootIndex());
    if ((applicable ? lines : 0) != m_engine->lineCount() || rows != m_engine->lineHeightRows())
        resetRowHeightCache();
}

void GridTableView::measureRowHeights(const GridModelRow *row, int *lineHeights)
{
    const int indent = rowIndentWidth(row);
    for (int i = 0; i < columnCount(); ++i) {
        auto *column = qobject_cast<GridTableColumn *>(this->column(i));
        if (!column || !isColumnShown(column))
            continue;
        QVariant value;
        if (!column->dataBinding()->getValue(row, column->dataBinding()->displayRole(), value))
            continue;
        GridEditorRepositoryBase *repository = column->editorRepository();
        int height = repository ? repository->heightHint(column->width() - indent, value) : -1;
        if (GridColumnGraphic *section = column->columnGraphic())
            height = std::max(height, section->height());
        int &entry = lineHeights[columnRowIndex(column)];
        entry = std::max(entry, height);
    }
}

// Focus, selection and editing

void GridTableView::setEditValue(const QVariant &value, bool modified)
{
    m_editValue = value;
    m_modified = modified;
}

int GridTableView::editingRow() const
{
    if (m_editingRow == -1)
        return -1;
    if (!m_editingRecord.isValid() || m_editingRecord.parent() != controller()->rootIndex())
        return -1;
    return m_editingRecord.row();
}

void GridTableView::clearEditingState()
{
    m_editingRecord = QPersistentModelIndex();
    m_editingRow = -1;
    m_editingColumn = -1;
    m_modified = false;
}

bool GridTableView::setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    GridModelController *controller = this->controller();
    GridViewUpdateLocker viewLock(this);
    ControllerUpdateLocker controllerLock(controller);
    QScopedValueRollback<int> nesting(m_focusNesting, m_focusNesting + 1);

    const int oldRow = controller->focusedRowIndex();
    const int oldColumn = controller->focusedColumn();
    const bool rowChanged = rowIndex != oldRow;
    const bool columnChanged = columnIndex != oldColumn;

    // Leaving the row being added hands it to the model first.
    if (m_newRowAdding && m_engine) {
        GridTableVirtualRow *newRow = m_engine->newRow();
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
            m_anchorRow = -1;
            m_anchorColumn = -1;
        }
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool control = modifiers & Qt::ControlModifier;
        int fromRow = rowIndex;
        int fromColumn = columnIndex;
        if (shift) {
            fromRow = m_anchorRow == -1 ? rowIndex : m_anchorRow;
            fromColumn = m_anchorColumn == -1 ? columnIndex : m_anchorColumn;
        }
        int toRow = rowIndex;
        int toColumn = columnIndex;
        if (control) {
            toRow = m_anchorRow == -1 ? rowIndex : m_anchorRow;
            toColumn = m_anchorColumn == -1 ? columnIndex : m_anchorColumn;
        }
        selectRange(fromRow, toRow, fromColumn, toColumn, modifiers);
        if (multiple && !(shift && !control && m_anchorRow != -1 && m_anchorColumn != -1)) {
            m_anchorRow = rowIndex;
            m_anchorColumn = columnIndex;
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
    rememberFocus();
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
    if (started)
        *started = false;
    GridModelRow *row = controller()->row(rowIndex);
    auto *column = qobject_cast<GridTableColumn *>(this->column(columnIndex));
    if (!row || row->isGroupRow() || !column)
        return false;
    if (isEditing()) {
        if (editingRow() == row->modelRow() && m_editingColumn == columnIndex)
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
    m_editingRecord = record;
    m_editingRow = row->modelRow();
    m_editingColumn = columnIndex;
    m_modified = false;
    QVariant value;
    if (!column->dataBinding()->getValue(row, column->dataBinding()->editRole(), value)) {
        clearEditingState();
        return false;
    }
    m_editValue = value;
    if (started)
        *started = true;
    return true;
}

void GridTableView::startEditing()
{
    GridModelController *controller = this->controller();
    if (!startCellEditing(controller->focusedRowIndex(), controller->focusedColumn()))
        return;
    if (!m_newRowAdding)
        ensureRowVisible(controller->focusedRowIndex(), controller->focusedRowIndex());
    updateLayout(true);
}

bool GridTableView::isCellModified() const
{
    if (m_editingRow == -1)
        return false;
    if (m_modified)
        return true;
    GridEditor *editor = m_editingCell ? m_editingCell->currentEditor() : nullptr;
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
    if (!isEditing())
        return true;
    GridViewUpdateLocker lock(this);
    if (m_editingCell) {
        if (GridEditor *editor = m_editingCell->currentEditor()) {
            m_editValue = editor->editValue();
            m_modified = editor->isModified();
        }
    }
    // The model removed the record: the edit ends quietly, with nothing to write to.
    if (editingRow() == -1) {
        clearEditingState();
        return true;
    }
    auto *column = qobject_cast<GridTableColumn *>(this->column(m_editingColumn));
    GridEditorRepositoryBase *repository = column ? column->editorRepository() : nullptr;
    if (m_modified && repository && repository->isEnabled()) {
        QVariant value = m_editValue;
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
            QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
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
        if (m_newRowAdding)
            m_newRowModified = true;
    }
    clearEditingState();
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
    if (!isEditing())
        return;
    clearEditingState();
    updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
}

// The new-item row

int GridTableView::newRowModelRow() const
{
    // The controller keeps the number right while other rows come and go.
    const int row = controller()->newRow();
    if (row >= 0)
        return row;
    GridTableVirtualRow *newRow = m_engine ? m_engine->newRow() : nullptr;
    return newRow && newRow->hasModelRow() ? newRow->modelRowNumber() : -1;
}

bool GridTableView::addNewRow()
{
    QAbstractItemModel *model = this->model();
    if (!model)
        return false;
    if (m_newRowAdding)
        return true;
    if (options()->newRowPlace() == GridTableViewOptions::NoNewRow)
        return false;
    QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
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
    resetRowHeightCache();
    m_newRowReturnFocus->setRow(controller->focusedRow());
    m_newRowAdding = true;
    m_newRowModified = false;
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
    QAbstractItemModel *model = this->model();
    if (!model)
        return false;
    if (!m_newRowAdding)
        return true;
    QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
    GridModelController *controller = this->controller();
    GridViewUpdateLocker lock(this);
    {
        ControllerUpdateLocker controllerLock(controller);
        if (!commitEditValue())
            return false;
        if (m_newRowModified) {
            if (!model->submit()) {
                showDataError(grid(), QStringLiteral("Can't submit row data to model."));
                return false;
            }
            GridModelRow *row = controller->rowOfModelRow(newRowModelRow());
            const int index = row ? row->index() : -1;
            m_newRowAdding = false;
            m_newRowModified = false;
            controller->clearNewRow();
            m_newRowReturnFocus->setRow(nullptr);
            if (m_focusNesting == 0) {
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
    if (!m_newRowAdding)
        return;
    QScopedValueRollback<int> own(m_ownChange, m_ownChange + 1);
    GridModelController *controller = this->controller();
    GridViewUpdateLocker lock(this);
    {
        ControllerUpdateLocker controllerLock(controller);
        clearEditingState();
        const int modelRow = newRowModelRow();
        if (modelRow >= 0 && model())
            model()->removeRows(modelRow, 1, controller->rootIndex());
        m_newRowAdding = false;
        m_newRowModified = false;
        controller->clearNewRow();
    }
    // The row the user left takes the focus again, once the controller's rows
    // no longer hold the removed one; inside a focus change the caller moves it.
    if (!controller->isUpdating() && m_focusNesting == 0) {
        GridRowIndexList *list = controller->rowIndexList();
        const int index = list->count() > 0 ? list->rowIndex(0) : controller->rowIndexOf(m_newRowReturnFocus.get());
        if (index != -1)
            setFocusedRow(index, Qt::ControlModifier, 0);
    }
    m_newRowReturnFocus->setRow(nullptr);
    updateLayout(true);
    if (viewGraphic())
        viewGraphic()->update();
}

// Keyboard moves

void GridTableView::moveUp(Qt::KeyboardModifiers modifiers)
{
    const int place = options()->newRowPlace();
    const int focused = focusedRowIndex();
    if (focused == 0 && place == GridTableViewOptions::NewRowOnTop) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (m_newRowAdding) {
        if (place == GridTableViewOptions::NewRowAtBottom)
            submitRow();
    } else if (rowByIndex(focused - 1)) {
        setFocusedRow(focused - 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

void GridTableView::moveDown(Qt::KeyboardModifiers modifiers)
{
    const int place = options()->newRowPlace();
    const int focused = focusedRowIndex();
    if (focused == rowCount() - 1 && place == GridTableViewOptions::NewRowAtBottom) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (m_newRowAdding) {
        if (place == GridTableViewOptions::NewRowOnTop)
            submitRow();
    } else if (focused != -1 && rowByIndex(focused + 1)) {
        setFocusedRow(focused + 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

void GridTableView::movePageDown(Qt::KeyboardModifiers modifiers)
{
    GridModelRow *last = m_engine ? m_engine->lastVisibleRow() : nullptr;
    if (!last)
        return;
    const int focused = focusedRowIndex();
    if (last->index() != focused) {
        setFocusedRow(last->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = rowAtPageDistance(last->index(), false, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

void GridTableView::movePageUp(Qt::KeyboardModifiers modifiers)
{
    GridModelRow *first = m_engine ? m_engine->firstLaidOutRow() : nullptr;
    if (!first)
        return;
    const int focused = focusedRowIndex();
    if (first->index() != focused) {
        setFocusedRow(first->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = rowAtPageDistance(first->index(), true, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

void GridTableView::moveColumn(bool forwards, Qt::KeyboardModifiers modifiers)
{
    auto *column = static_cast<GridTableColumnBase *>(this->column(focusedColumn()));
    if (!column)
        return;
    GridTableColumnBase *next = forwards ? nextVisibleColumn(column) : previousVisibleColumn(column);
    if (!next)
        next = forwards ? firstVisibleColumn() : lastVisibleColumn();
    if (next)
        setFocusedCell(focusedRowIndex(), next->columnIndex(), modifiers, 0);
}

void GridTableView::moveRight(Qt::KeyboardModifiers modifiers)
{
    GridModelRow *row = controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(true);
        return;
    }
    moveColumn(true, modifiers);
    if (viewGraphic())
        viewGraphic()->update();
}

void GridTableView::moveLeft(Qt::KeyboardModifiers modifiers)
{
    GridModelRow *row = controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(false);
        return;
    }
    moveColumn(false, modifiers);
    if (viewGraphic())
        viewGraphic()->update();
}

void GridTableView::moveNext(Qt::KeyboardModifiers modifiers)
{
    if (!controller()->focusedRow())
        return;
    moveColumn(true, modifiers);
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

} // namespace Tavlon
