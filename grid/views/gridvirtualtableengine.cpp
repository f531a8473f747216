/*
 * Lays the view's rows out over a pool of reusable slots, so that the number of primitives depends
 * on the height of the view and not on the number of rows. A pass is beginLayout(), then addRow()
 * for consecutive rows until it returns false, then endLayout(). The middle step only records
 * rectangles and claims slots that already show the same row; endLayout() binds and places the
 * slots, empties the rest, and then deals with the new-item row, the pulse and the cell editor.
 * Between passes, slots are matched by view index and kind, as row pointers may be out of date.
 * Per-line row heights are cached by model row and measured when first needed.
 */
#include "gridvirtualtableengine.h"

#include "gridnewrowgraphic.h"

#include "grid.h"
#include "grideditor.h"
#include "grideditorrepositorybase.h"
#include "gridgraphicsite.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridnewrowgraphic.h"
#include "gridrowsgraphic.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "modelgroup.h"

#include <QAbstractItemModel>
#include <QTimer>

#include <algorithm>

namespace Tavlon {

namespace {

// A data row closes its group when it is the group's last row; a group row
// when its group is collapsed.
bool closesGroup(const GridModelRow *row)
{
    // Rows outside any group have no footer to add.
    if (!row->group())
        return false;
    return row->isGroupRow() ? !row->isExpanded() : row->isLastInGroup();
}

int itemType(const GridModelRow *row, bool footer)
{
    // Tested first, because a footer item carries the data or group row that it closes and would
    // otherwise be taken for that row.
    if (footer)
        return GridTableVirtualRow::GroupFooter;
    if (!row)
        return GridTableVirtualRow::Free;
    return row->isGroupRow() ? GridTableVirtualRow::GroupRow : GridTableVirtualRow::DataRow;
}

} // namespace

GridVirtualTableEngine::GridVirtualTableEngine(GridTableView *view)
    : m_view(view)
    , m_opacityTimer(new QTimer(this))
{
    // Made before the pool, since growPool() copies scroll position and viewport from this slot.
    m_newRow = std::make_unique<GridTableVirtualRow>(this, true);
    m_newRow->createGraphics(view);
    m_pool.reserve(MinimumPoolSize);
    growPool(MinimumPoolSize);
    // One shot per step: updateNewRowOpacity() starts it again for as long as a row is pulsing.
    m_opacityTimer->setSingleShot(true);
    connect(m_opacityTimer, &QTimer::timeout, this, &GridVirtualTableEngine::updateNewRowOpacity);
}

GridVirtualTableEngine::~GridVirtualTableEngine()
{
    m_newRow.reset();
    m_pool.clear();
}

GridTableVirtualRow *GridVirtualTableEngine::poolRow(int index) const
{
    return index >= 0 && index < poolSize() ? m_pool[size_t(index)].get() : nullptr;
}

// The pool never shrinks while the engine lives. The slots are held by pointer, so those already
// handed out stay valid when the vector grows.
void GridVirtualTableEngine::growPool(int size)
{
    if (size <= poolSize())
        return;
    const int first = poolSize();
    while (poolSize() < size) {
        m_pool.push_back(std::make_unique<GridTableVirtualRow>(this, false));
        m_pool.back()->createGraphics(m_view);
    }
    // One item per slot, which is the bound addItem() checks.
    m_items.resize(m_pool.size());
    // Slots made after columns were shown get their cells now.
    for (int i = first; i < poolSize(); ++i) {
        GridTableVirtualRow *row = m_pool[size_t(i)].get();
        for (GridColumnBase *column : m_view->visualColumns()) {
            if (!column->columnGraphic())
                continue;
            auto *tableColumn = static_cast<GridTableColumnBase *>(column);
            row->addColumnCells(tableColumn);
            row->columnChanged(tableColumn);
        }
        // The new-item slot receives every scroll and viewport change along with the pool, so it
        // has the current values. Without this copy a late slot would stand at its initial
        // position until the next scroll.
        row->dataRow()->setScrollX(m_newRow->dataRow()->scrollX());
        row->dataRow()->viewport()->setRect(m_newRow->dataRow()->viewport()->rect());
        row->groupFooter()->setScrollX(m_newRow->groupFooter()->scrollX());
        row->groupFooter()->setViewportRect(m_newRow->groupFooter()->viewportRect());
        row->dataRow()->layoutCells();
    }
}

GridTableVirtualRow *GridVirtualTableEngine::editedRow() const
{
    // While a row is being added, the editor sits in the new-item slot, even though the record may
    // also be shown by a slot of the pool.
    if (m_view->isAddingNewRow())
        return m_newRow.get();
    if (!m_view->isEditing())
        return nullptr;
    for (const auto &row : m_pool) {
        if (row->type() == GridTableVirtualRow::DataRow && row->modelRowNumber() == m_view->editingRow())
            return row.get();
    }
    return nullptr;
}

// Copies what the editor holds into the view, so that it outlives the editor's widget. It must run
// before a widget is destroyed; the row passed in only serves to find the cell when the view knows
// no editing cell.
void GridVirtualTableEngine::saveEditorState(GridTableVirtualRow *row)
{
    // An always-active editor left by the focus still shows the value of the edit that ended.
    if (!m_view->isEditing() || GridTableViewPrivate::get(m_view)->editingCellStale)
        return;
    // The cell hosting the editor holds what was typed, even when the model
    // has moved the record to another row since the slot was bound.
    GridTableCellGraphic *cell = m_view->editingCell();
    if (!cell && row)
        cell = row->cellGraphic(m_view->editingColumn());
    GridEditor *editor = cell ? cell->currentEditor() : nullptr;
    if (editor && editor->editWidget())
        GridTableViewPrivate::get(m_view)->setEditValue(editor->editValue(), editor->isModified());
}

void GridVirtualTableEngine::beginLayout(int top, int width, int height, int offset, bool force)
{
    m_itemCount = 0;
    m_firstLaidOutRow = nullptr;
    m_lastVisibleRow = nullptr;
    m_remaining = height;
    m_left = m_view->quickButtonWidth();
    // The offset is the part of the first row scrolled out above: with top 0 and offset 10 that
    // row starts at y -10.
    m_y = top - offset;
    m_right = width - 1;
    m_bottom = top - offset - 1;
    m_offset = offset;
    m_force = force;
    // This slot may get another row in the pass, so it goes back to full opacity. The value
    // reached is kept for endLayout() to continue the pulse from on whichever slot then has the
    // focused row.
    if (m_pulseRow) {
        m_savedOpacity = m_pulseRow->opacity();
        m_pulseRow->setOpacity(1.0);
        m_pulseRow = nullptr;
    } else {
        m_savedOpacity = 1.0;
    }
    m_dataHeight = m_view->dataRowHeight();
    m_groupHeight = m_view->groupRowHeight();
    m_summaryHeight = m_view->summaryRowHeight();
    GridTableViewPrivate::get(m_view)->updateRowHeightCache();

    // A rows area taller than the pool's rows would leave blank space and rows out of reach.
    if (height != m_poolHeight) {
        m_poolHeight = height;
        // A multi-line row is never lower than the data row height, see rowHeight(), so the
        // smallest of these heights bounds the number of rows that fit.
        int smallest = std::min(m_dataHeight, m_groupHeight);
        if (m_view->options()->isGroupFootersVisible())
            smallest = std::min(smallest, m_summaryHeight);
        // An area of 400 with a smallest height of 20 asks for 22 slots: 20 rows, and one more at
        // either edge for rows cut off there. The maximum with 1 prevents a division by zero.
        growPool(height / std::max(1, smallest) + 2);
    }

    for (const auto &row : m_pool)
        row->setFree(true);
    // Has to happen while the slots still have their old bindings, as the edited slot is found by
    // its model row number.
    saveEditorState(editedRow());
}

// Returns false once the pass has no use for further rows, either because the area is filled or
// because the slots are used up.
bool GridVirtualTableEngine::addRow(GridModelRow *row)
{
    if (!addItem(row, false))
        return false;
    if (m_view->options()->isGroupFootersVisible() && closesGroup(row)) {
        // One footer per group level the row closes, innermost first.
        const GridModelRow *closing = row;
        for (;;) {
            if (!addItem(const_cast<GridModelRow *>(closing), true))
                return false;
            // A group with a sibling after it leaves its parent open, so the footers end there.
            // rowHeightWithFooters() takes the same walk and has to change together with this one.
            if (!closing->group()->isLastChild())
                break;
            closing = closing->parentGroupRow();
            if (!closing)
                break;
        }
    }
    return true;
}

// A false result does not tell whether the item was taken: with no item left it was not, while a
// row that reaches the bottom edge is recorded first.
bool GridVirtualTableEngine::addItem(GridModelRow *row, bool isFooter)
{
    if (m_itemCount >= int(m_items.size()))
        return false;
    const int type = itemType(row, isFooter);
    const int h = rowHeight(row, m_dataHeight, m_groupHeight, m_summaryHeight, isFooter);
    m_bottom = m_y + h - 1;
    Item &item = m_items[size_t(m_itemCount++)];
    item.rect = QRect(QPoint(m_left, m_y), QPoint(m_right, m_bottom));
    item.footer = isFooter;
    item.row = row;
    // Slots that already show this row are claimed now, before endLayout() gives free ones to the
    // remaining items. Handing them out at once could take a slot that a later row would have
    // matched.
    item.poolRow = findRow(row, type);
    if (item.poolRow)
        item.poolRow->setFree(false);
    m_y += h;
    m_remaining -= h;
    if (!m_firstLaidOutRow)
        m_firstLaidOutRow = row;
    // Remaining plus offset is the space below this row. With height 100, offset 10 and rows of
    // 30, it is 20 after the third row and -10 after the fourth. Scrolling by pixels makes the
    // fourth the last visible row; otherwise it is the third, as another row of that height would
    // not fit.
    if (!m_lastVisibleRow) {
        const bool pixels = m_view->options()->scrollRowMode() == GridViewOptions::ScrollByPixels;
        if (pixels ? m_remaining + m_offset <= 0 : m_remaining + m_offset - h <= 0)
            m_lastVisibleRow = row;
    }
    if (m_remaining + m_offset <= 0)
        return false;
    return m_itemCount < int(m_items.size());
}

int GridVirtualTableEngine::rowHeight(
    const GridModelRow *row, int dataHeight, int groupHeight, int summaryHeight, bool isFooter)
{
    if (isFooter)
        return summaryHeight;
    if (row && row->isGroupRow())
        return groupHeight;
    if (m_lineCount == 0 || !row)
        return dataHeight;
    const int modelRow = row->modelRow();
    int *lines = nullptr;
    // The cache is one flat array with the lines of a row side by side: with 2 lines per row,
    // model row 3 starts at element 6.
    if (modelRow >= 0 && modelRow < m_lineHeightRows) {
        lines = &m_lineHeights[size_t(modelRow) * size_t(m_lineCount)];
    } else {
        // Not in the cache: measured every time, kept nowhere.
        lines = m_scratchLineHeights.data();
        lines[0] = -1;
    }
    // A -1 in the first line stands for a row not measured yet. The array is zeroed before
    // measuring, so that no -1 gets into the sum below.
    if (lines[0] == -1) {
        std::fill(lines, lines + m_lineCount, 0);
        GridTableViewPrivate::get(m_view)->measureRowHeights(row, lines);
    }
    int height = 0;
    for (int i = 0; i < m_lineCount; ++i)
        height += lines[i];
    // Each line brings its own grid line: heights of 20 and 16 with a line width of 1 make 38. A
    // data row height of 40 would win over that.
    height += m_lineCount * m_view->options()->horizontalLineWidth();
    return std::max(height, dataHeight);
}

// Gives the height a row takes up together with the footers addRow() would put under it. A data
// row of 20 closing two levels with footers of 18 comes to 56.
int GridVirtualTableEngine::rowHeightWithFooters(
    const GridModelRow *row, int dataHeight, int groupHeight, int summaryHeight, bool withFooters)
{
    int height = rowHeight(row, dataHeight, groupHeight, summaryHeight, false);
    if (!withFooters || !row || !closesGroup(row))
        return height;
    const GridModelRow *closing = row;
    for (;;) {
        height += summaryHeight;
        if (!closing->group()->isLastChild())
            break;
        closing = closing->parentGroupRow();
        if (!closing)
            break;
    }
    return height;
}

// Goes by the slots of the last pass, so a row without a slot is not visible. Its footers count as
// part of it: a row at 80 with 20 pixels in all just fits an area of 100, and one more footer
// makes it fail.
bool GridVirtualTableEngine::isRowFullyVisible(const GridModelRow *row)
{
    if (!row)
        return false;
    const GridTableVirtualRow *slot
        = findRow(row, row->isGroupRow() ? GridTableVirtualRow::GroupRow : GridTableVirtualRow::DataRow);
    if (!slot || slot->rect().top() < 0)
        return false;
    const int height = rowHeightWithFooters(row, m_view->dataRowHeight(), m_view->groupRowHeight(),
        m_view->summaryRowHeight(), m_view->options()->isGroupFootersVisible());
    return slot->rect().top() + height <= m_view->rowsGraphic()->height();
}

GridTableVirtualRow *GridVirtualTableEngine::findRow(const GridModelRow *row, int type) const
{
    if (!row)
        return nullptr;
    const int index = row->index();
    for (const auto &slot : m_pool) {
        // Compared by index and not by pointer, since a slot's pointer may belong to rows the
        // controller has replaced. The kind tells a row from its own footer.
        if (slot->hasModelRow() && slot->viewIndex() == index && slot->type() == type)
            return slot.get();
    }
    return nullptr;
}

// Finds the data row under y, or else the one whose top edge is nearest. At y 70 on a group row,
// with data rows starting at 40 and 80, the distances are 30 and 10 and the second is returned.
// Null means that no data row is laid out.
GridTableVirtualRow *GridVirtualTableEngine::rowAtY(int y) const
{
    GridTableVirtualRow *nearest = nullptr;
    int distance = 0;
    for (const auto &slot : m_pool) {
        if (slot->type() != GridTableVirtualRow::DataRow)
            continue;
        const QRect rect = slot->rect();
        if (y >= rect.top() && y <= rect.bottom())
            return slot.get();
        const int d = std::abs(rect.top() - y);
        if (!nearest || d < distance) {
            nearest = slot.get();
            distance = d;
        }
    }
    return nearest;
}

GridTableCellGraphic *GridVirtualTableEngine::cellAt(const GridModelRow *row, int columnIndex) const
{
    GridTableVirtualRow *slot = findRow(row, GridTableVirtualRow::DataRow);
    return slot ? slot->cellGraphic(columnIndex) : nullptr;
}

void GridVirtualTableEngine::endLayout()
{
    // Moves through the pool once for the whole pass: slots behind it are taken, so the search
    // never has to go back.
    size_t cursor = 0;
    GridTableVirtualRow *editRow = nullptr;
    GridTableVirtualRow *focusRow = nullptr;
    GridModelController *controller = m_view->controller();
    const int editingRow = m_view->isEditing() ? m_view->editingRow() : -1;
    for (int i = 0; i < m_itemCount; ++i) {
        Item &item = m_items[size_t(i)];
        const int type = itemType(item.row, item.footer);
        if (item.poolRow) {
            // The same view row again; a newer view-row record is taken over.
            item.poolRow->setRebound(false);
            item.poolRow->bind(item.row, type);
            // A kept slot is laid out again only if it moved or the pass is forced. A newly bound
            // one below is always forced, as it may get the very rectangle it had for another row.
            item.poolRow->setRect(item.rect, m_force);
        } else {
            while (cursor < m_pool.size() && !m_pool[cursor]->isFree())
                ++cursor;
            if (cursor == m_pool.size()) {
                // Cut down to the items that did get a slot, because the code below reads the last
                // item.
                m_itemCount = i;
                break;
            }
            item.poolRow = m_pool[cursor].get();
            item.poolRow->setFree(false);
            item.poolRow->setRebound(true);
            item.poolRow->bind(item.row, type);
            item.poolRow->setRect(item.rect, true);
        }
        if (!editRow && editingRow != -1 && type == GridTableVirtualRow::DataRow
            && item.poolRow->modelRowNumber() == editingRow)
            editRow = item.poolRow;
        // Footers are left out, as they carry the same row and could be mistaken for the focused
        // one.
        if (!focusRow && !item.footer && item.row && controller->isFocusedRow(item.row))
            focusRow = item.poolRow;
    }
    // The rows ended before the area did, so the last one counts as the last visible.
    if (!m_lastVisibleRow && m_itemCount > 0)
        m_lastVisibleRow = m_items[size_t(m_itemCount - 1)].row;
    const int rowCount = controller->rowCount();
    const GridModelRow *lastItemRow = m_itemCount > 0 ? m_items[size_t(m_itemCount - 1)].row : nullptr;
    // An empty view counts as being at its end, which lets a model that starts without rows be
    // asked for its first ones.
    m_lastRowLaidOut = lastItemRow ? lastItemRow->index() == rowCount - 1 : rowCount == 0;
    // Fetched after the pass, as the rows it brings lay the view out again.
    QAbstractItemModel *model = controller->model();
    if (m_lastRowLaidOut && !m_fetchQueued && model && model->canFetchMore(controller->rootIndex())) {
        m_fetchQueued = true;
        QMetaObject::invokeMethod(this, &GridVirtualTableEngine::fetchMoreRows, Qt::QueuedConnection);
    }
    for (; cursor < m_pool.size(); ++cursor) {
        GridTableVirtualRow *slot = m_pool[cursor].get();
        if (!slot->isFree())
            continue;
        slot->setFree(false);
        slot->bind(nullptr, GridTableVirtualRow::Free);
    }
    m_force = false;
    // Cleared only now that the slots are bound to current rows or to none; from here on
    // modelRow() follows the stored pointers again.
    m_rowsStale = false;

    if (focusRow && !m_view->isUpdating() && !m_view->isEditing()) {
        auto *column = qobject_cast<GridTableColumn *>(m_view->column(controller->focusedColumn()));
        GridEditorRepositoryBase *repository = column ? column->editorRepository() : nullptr;
        // Such a column has its editor open whenever its cell has the focus, so a pass that brings
        // the focused row into view starts the edit itself.
        if (repository && (repository->editorActivationPolicy() & GridEditorRepository::AlwaysActive)) {
            bool started = false;
            m_view->startCellEditing(controller->focusedRowIndex(), controller->focusedColumn(), &started);
            if (started)
                editRow = focusRow;
        }
    }

    if (m_view->isAddingNewRow()) {
        layoutNewRow(controller->focusedRow());
        if (m_view->isEditing())
            editRow = m_newRow.get();
        // The pool's slot for the record being added takes up the pulse where beginLayout() broke
        // it off. The call makes the next step at once and starts the timer if it is not running.
        if (focusRow) {
            m_pulseRow = focusRow;
            m_pulseRow->setOpacity(m_savedOpacity);
            updateNewRowOpacity();
        }
    } else if (m_view->options()->newRowPlace() != GridTableViewOptions::NoNewRow) {
        layoutNewRow(nullptr);
    }

    handOverEditor(editRow, focusRow);
}

void GridVirtualTableEngine::handOverEditor(GridTableVirtualRow *editRow, GridTableVirtualRow *focusRow)
{
    // Null when nothing is edited or the edited row has no slot in this pass. The old cell then
    // gives up its widget, while the typed value stays in the view until the row comes back.
    GridTableCellGraphic *target
        = editRow && m_view->isEditing() ? editRow->cellGraphic(m_view->editingColumn()) : nullptr;
    GridTableCellGraphic *current = m_view->editingCell();
    GridGraphicSite *site = m_view->grid();
    // A cell that hosted an edit that ended is handed the new one afresh, also when it is the same cell.
    if (target != current || GridTableViewPrivate::get(m_view)->editingCellStale) {
        if (current) {
            // The order matters: the typed value is saved while the widget exists, and the cell
            // lets go of the widget before the editor destroys it.
            saveEditorState(nullptr);
            current->setWidget(nullptr);
            if (GridEditor *editor = current->currentEditor())
                editor->destroyWidget();
            current->setDirty(true);
        }
        if (m_view->isAddingNewRow() && focusRow)
            focusRow->dataRow()->invalidateCells();
        GridTableViewPrivate::get(m_view)->setEditingCell(target);
        if (target) {
            if (GridEditor *editor = target->editor()) {
                // Puts the saved value and its modified state into the new widget, so moving to
                // another slot loses no input.
                editor->setEditValue(m_view->editValue(), m_view->isEditValueModified());
                target->setWidget(editor->editWidget());
            }
            target->setDirty(false);
            site->setFocusPrimitive(target, Qt::OtherFocusReason);
        }
    }
    if (target)
        site->setFocusPrimitive(target, Qt::OtherFocusReason);
    else
        site->setFocusPrimitive(m_view->viewGraphic(), Qt::OtherFocusReason);
}

// Does nothing when the slot already shows this row. Otherwise layout() is called directly, which
// reuses the rectangle the slot has.
void GridVirtualTableEngine::layoutNewRow(GridModelRow *row)
{
    if (m_newRow->type() == GridTableVirtualRow::NewItemRow && m_newRow->modelRow() == row)
        return;
    m_newRow->bind(row, GridTableVirtualRow::NewItemRow);
    m_newRow->layout();
}

void GridVirtualTableEngine::hideNewRow()
{
    m_newRow->bind(nullptr, GridTableVirtualRow::Free);
}

// Only binds. The slot must still be laid out by other means, because layoutNewRow(nullptr)
// returns early once this binding is in place.
void GridVirtualTableEngine::showNewRow()
{
    m_newRow->bind(nullptr, GridTableVirtualRow::NewItemRow);
}

void GridVirtualTableEngine::clearRows()
{
    // Looked up before unbinding resets the model row number it is found by. The cells themselves
    // survive the unbinding, so the value can be saved afterwards.
    GridTableVirtualRow *edited = editedRow();
    for (const auto &row : m_pool)
        row->bind(nullptr, GridTableVirtualRow::Free);
    saveEditorState(edited);
    m_firstLaidOutRow = nullptr;
    m_lastVisibleRow = nullptr;
    m_lastRowLaidOut = false;
    m_rowsStale = false;
}

void GridVirtualTableEngine::relayoutRows()
{
    for (const auto &row : m_pool)
        row->dataRow()->layoutCells();
    m_newRow->dataRow()->layoutCells();
}

void GridVirtualTableEngine::setScrollX(int x)
{
    for (const auto &row : m_pool) {
        row->dataRow()->setScrollX(x);
        row->groupFooter()->setScrollX(x);
        // A group row's caption stays where it is while the columns move under it.
        if (row->type() == GridTableVirtualRow::GroupRow && row->groupRow()->isVisible())
            row->groupRow()->update();
    }
    m_newRow->dataRow()->setScrollX(x);
    m_newRow->groupFooter()->setScrollX(x);
    // The prompt is centred in the visible part: painted again, not moved.
    if (GridNewRowGraphic *prompt = m_newRow->newRowGraphic(); prompt && prompt->isVisible())
        prompt->update();
}

void GridVirtualTableEngine::setViewportRect(const QRect &rect)
{
    // Data rows take only the horizontal limits of the viewport; the large fixed height makes
    // theirs independent of the height passed in. Footers get the rectangle as it is.
    const QRect band(rect.left(), rect.top(), rect.width(), 65535);
    for (const auto &row : m_pool) {
        row->dataRow()->viewport()->setRect(band);
        row->groupFooter()->setViewportRect(rect);
    }
    m_newRow->dataRow()->viewport()->setRect(band);
    m_newRow->groupFooter()->setViewportRect(rect);
}

void GridVirtualTableEngine::markSummaryTextsDirty()
{
    for (const auto &row : m_pool)
        row->groupFooter()->markTextsDirty();
    m_newRow->groupFooter()->markTextsDirty();
}

void GridVirtualTableEngine::columnChanged(GridTableColumnBase *column)
{
    for (const auto &row : m_pool)
        row->columnChanged(column);
    m_newRow->columnChanged(column);
}

// The new-item row is not in the pool and needs its own call, here and in the other methods that
// pass something on to the slots. growPool() relies on this, as it gives columns only to the slots
// it adds.
void GridVirtualTableEngine::addColumnCells(GridTableColumnBase *column)
{
    for (const auto &row : m_pool)
        row->addColumnCells(column);
    m_newRow->addColumnCells(column);
}

void GridVirtualTableEngine::removeColumnCells(GridTableColumnBase *column)
{
    for (const auto &row : m_pool)
        row->removeColumnCells(column);
    m_newRow->removeColumnCells(column);
}

void GridVirtualTableEngine::destroyEditors(GridTableColumnBase *column)
{
    for (const auto &row : m_pool)
        row->destroyEditors(column);
    m_newRow->destroyEditors(column);
}

// Drops all measured heights, so rows are measured again when next laid out. Without lines the
// cache is off: rowHeight() gives the plain data row height and lineHeights() gives null.
void GridVirtualTableEngine::resetLineHeights(int lines, int rows)
{
    if (lines <= 0 || rows <= 0) {
        m_lineCount = 0;
        m_lineHeightRows = std::max(0, rows);
        m_lineHeights.clear();
        return;
    }
    m_lineCount = lines;
    m_lineHeightRows = rows;
    m_lineHeights.assign(size_t(lines) * size_t(rows), -1);
    m_scratchLineHeights.assign(size_t(lines), -1);
}

// The pointer holds until the next resetLineHeights(). The values are -1 for a row that has not
// been through rowHeight() yet, so measuring comes first.
const int *GridVirtualTableEngine::lineHeights(int modelRow) const
{
    if (m_lineCount == 0 || modelRow < 0 || modelRow >= m_lineHeightRows)
        return nullptr;
    return &m_lineHeights[size_t(modelRow) * size_t(m_lineCount)];
}

void GridVirtualTableEngine::fetchMoreRows()
{
    // Cleared before fetching, so that a pass set off by the new rows can queue the next request.
    m_fetchQueued = false;
    // The view may have scrolled back, or its rows changed, since the pass asked.
    if (!m_lastRowLaidOut || m_rowsStale)
        return;
    GridModelController *controller = m_view->controller();
    QAbstractItemModel *model = controller->model();
    const QModelIndex root = controller->rootIndex();
    // Asked again, since the model may have changed while the call was queued.
    if (model && model->canFetchMore(root))
        model->fetchMore(root);
}

// Moves the pulse one step between the set opacity and 0.8. Starting at 0.3 it climbs by 0.07 to
// 0.79 and then 0.86, turns, and falls until it is back at about 0.3. Without a pulsing row it
// returns before restarting the timer, which ends the chain.
void GridVirtualTableEngine::updateNewRowOpacity()
{
    if (!m_pulseRow)
        return;
    const GridTableViewOptions *options = m_view->options();
    double value = options->newRowOpacity();
    if (options->isNewRowOpacityFixed() == 0) {
        const double current = m_pulseRow->opacity();
        if (current >= 0.8) {
            m_falling = true;
            value = current - 0.07;
            if (options->newRowOpacity() >= value)
                m_falling = false;
        } else if (m_falling) {
            value = current - 0.07;
            if (options->newRowOpacity() >= value)
                m_falling = false;
        } else {
            value = current + 0.07;
            if (value >= 0.8)
                m_falling = true;
        }
    }
    m_pulseRow->setOpacity(value);
    m_pulseRow->dataRow()->update();
    // A running timer is left alone, because endLayout() calls this as well and frequent passes
    // would otherwise keep putting the next step off.
    if (options->isNewRowOpacityFixed() == 0 && !m_opacityTimer->isActive())
        m_opacityTimer->start(options->newRowAnimationInterval());
}

} // namespace Tavlon
