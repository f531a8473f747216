/*
 * Moves a table view's focus, builds its selection and carries a new row from its insertion to its
 * submit or removal. Keyboard moves and row changes end in setFocusedCell, which closes the open
 * edit, moves the controller's focus, selects, scrolls and may open an editor. When the focus
 * leaves a row being added, it calls submitRow, which in turn calls cancelNewRow for an untouched
 * row. These three call each other, so focusNesting tells the inner ones that an outer focus
 * change is already under way. The anchor fields outlive a call and hold the fixed end of a Shift
 * selection.
 */
#include "gridtableselection_p.h"

#include "grid.h"
#include "gridcolumngraphic.h"
#include "grideditorrepository.h"
#include "grideditorrepositorybase.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridpersistentrowindex.h"
#include "gridrowindexlist.h"
#include "gridrowsgraphic.h"
#include "gridselectionrange.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QAbstractItemModel>
#include <QScopedValueRollback>

#include <algorithm>

namespace Tavlon {

// The persistent index is bound to the view's controller here, so the view needs its controller
// before it creates this object.
GridTableSelection::GridTableSelection(GridTableView *view)
    : newRowReturnFocus(new GridPersistentRowIndex(view->controller()))
    , q_ptr(view)
{
}

// Defaulted here and not in the header, because the unique_ptr needs the full
// GridPersistentRowIndex type to delete it, and the header just declares that class.
GridTableSelection::~GridTableSelection() = default;

GridTableViewPrivate *GridTableSelection::d_func()
{
    return GridTableViewPrivate::get(q_ptr);
}

const GridTableViewPrivate *GridTableSelection::d_func() const
{
    return GridTableViewPrivate::get(static_cast<const GridTableView *>(q_ptr));
}

// Returns false when the row being added can't be submitted, the open edit is refused or the
// editor doesn't start. The first two are checked before the controller's focus is set, so the
// cell asked for doesn't get the focus then. A call for the cell that already has the focus skips
// selection and scrolling but can still open its editor.
bool GridTableSelection::setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    GridModelController *controller = q->controller();
    GridViewUpdateLocker viewLock(q);
    ControllerUpdateLocker controllerLock(controller);
    // While this count is above zero, submitRow and cancelNewRow leave the focus alone, since the
    // target of this call would be lost if they moved it.
    QScopedValueRollback<int> nesting(focusNesting, focusNesting + 1);

    const int oldRow = controller->focusedRowIndex();
    const int oldColumn = controller->focusedColumn();
    const bool rowChanged = rowIndex != oldRow;
    const bool columnChanged = columnIndex != oldColumn;

    // Leaving the row being added hands it to the model first.
    if (newRowAdding && d->engine) {
        GridTableVirtualRow *newRow = d->engine->newRow();
        // A target that is the new row itself doesn't count as leaving it, so a move between its
        // columns submits nothing.
        if (newRow->hasModelRow() && rowIndex != oldRow && rowIndex != newRow->viewIndex()) {
            GridModelRow *target = controller->row(rowIndex);
            // A group row or a missing row gives -1: there is no model row to find it by later,
            // and its index is used as it came.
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

    // The edit belongs to the old cell and has to be written while that cell still has the focus.
    // If neither row nor column changes, the editor stays open and nothing is written.
    if (q->isEditing() && (rowChanged || columnChanged) && !q->commitEditValue())
        return false;

    controller->setFocusedRowIndex(rowIndex);
    controller->setFocusedColumn(columnIndex);

    if (rowChanged || columnChanged) {
        if (rowChanged)
            d->ensureRowVisible(oldRow, rowIndex);
        const bool multiple = q->options()->isMultiSelection();
        // With no anchor kept, the fallbacks below reduce the range to the target cell.
        if (!multiple) {
            anchorRow = -1;
            anchorColumn = -1;
        }
        const bool shift = modifiers & Qt::ShiftModifier;
        const bool control = modifiers & Qt::ControlModifier;
        int fromRow = rowIndex;
        int fromColumn = columnIndex;
        // Shift makes the range start at the anchor: with the anchor on row 2 and a move to row 5,
        // it covers rows 2 to 5. Without an anchor, or without modifiers, both ends are the
        // target.
        if (shift) {
            fromRow = anchorRow == -1 ? rowIndex : anchorRow;
            fromColumn = anchorColumn == -1 ? columnIndex : anchorColumn;
        }
        int toRow = rowIndex;
        int toColumn = columnIndex;
        if (control) {
            toRow = anchorRow == -1 ? rowIndex : anchorRow;
            toColumn = anchorColumn == -1 ? columnIndex : anchorColumn;
        }
        selectRange(fromRow, toRow, fromColumn, toColumn, modifiers);
        // A plain Shift move leaves the anchor in place, so the next one starts from it again:
        // anchor 2, then moves to 5 and 4, ends with rows 2 to 4. Other moves, and a first Shift
        // move without an anchor, set it to the new cell.
        if (multiple && !(shift && !control && anchorRow != -1 && anchorColumn != -1)) {
            anchorRow = rowIndex;
            anchorColumn = columnIndex;
        }
    }

    GridColumnBase *column = q->column(columnIndex);
    if (columnChanged && column && !d->ensureColumnVisible(column)) {
        GridTableViewGraphic *root = q->tableViewGraphic();
        GridColumnBase *old = q->column(oldColumn);
        GridColumnGraphic *section = column->columnGraphic();
        if (section) {
            int position = 0;
            // A section left of the old one is brought to the left edge, just after the quick
            // button. Otherwise its right edge meets the view's right edge. QRect's right() is the
            // last pixel inside, hence the + 1: a right edge of 899 in a view 600 wide scrolls to
            // 300.
            if (old && old->columnGraphic() && section->geometry().left() < old->columnGraphic()->geometry().left())
                position = section->geometry().left() - q->quickButtonWidth();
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
        // AlwaysActive opens the editor whatever moved the focus; other policies need the bit of
        // this trigger. A column without a repository has policy 0 and opens none.
        if ((policy & GridEditorRepository::AlwaysActive) || (policy & trigger)) {
            if (!q->startCellEditing(rowIndex, columnIndex, &started)) {
                controller->setFocusedRowIndex(rowIndex);
                controller->setFocusedColumn(oldColumn);
                return false;
            }
        }
    }

    if (rowChanged || columnChanged || started) {
        d->updateLayout(true);
        if (rowChanged)
            emit q->focusRowChanged(q, oldRow, rowIndex);
        if (columnChanged)
            emit q->focusColumnChanged(q, oldColumn, columnIndex);
        if (!q->isUpdating() && q->rowsGraphic())
            q->rowsGraphic()->update();
    }
    rememberFocus();
    return true;
}

// Passing the controller's own column leaves columnChanged false, so no column is scrolled to and
// focusColumnChanged isn't emitted.
bool GridTableSelection::setFocusedRow(int rowIndex, Qt::KeyboardModifiers modifiers, int trigger)
{
    Q_Q(GridTableView);
    return setFocusedCell(rowIndex, q->controller()->focusedColumn(), modifiers, trigger);
}

// Turns two corner cells into one range for each visible column between them, each spanning the
// rows from the lower to the higher index. The corners may come in either order. If the lower row
// doesn't exist, or with multi-selection either one, the selection is cleared whatever the
// modifiers are.
void GridTableSelection::selectRange(int rowA, int rowB, int columnA, int columnB, Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    GridModelController *controller = q->controller();
    GridModelRow *first = controller->row(std::min(rowA, rowB));
    if (!first) {
        SelectionUpdateLocker lock(controller);
        controller->clearSelection();
        return;
    }
    // Here just one cell is taken, at columnA in the lower of the two rows; the other corner and
    // the modifiers have no effect.
    if (!q->options()->isMultiSelection()) {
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
    auto *from = static_cast<GridTableColumnBase *>(q->column(columnA));
    auto *to = static_cast<GridTableColumnBase *>(q->column(columnB));
    if (from && to && from->columnGraphic() && to->columnGraphic()) {
        const QRect a = from->columnGraphic()->geometry();
        const QRect b = to->columnGraphic()->geometry();
        // The loop below walks to the right in visible order, so it has to start at the section
        // drawn first: the higher one, or the left one at equal height. A column with index 4
        // drawn left of index 1 becomes the start. Unswapped, the walk would miss its end and run
        // on to the last column.
        if (a.top() == b.top() ? b.left() < a.left() : b.top() < a.top())
            std::swap(from, to);
    }
    // Without a start column the loop adds nothing, and the fallback after it makes a single range
    // of whole rows.
    if (q->options()->selectionMode() == GridTableViewOptions::MultiRowSelection) {
        from = nullptr;
        to = nullptr;
    }
    QList<GridSelectionRange> ranges;
    for (GridTableColumnBase *c = from; c; c = q->nextVisibleColumn(c)) {
        const int index = c->columnIndex();
        ranges.append(GridSelectionRange(controller, first->cell(index), last->cell(index)));
        if (c == to)
            break;
    }
    // Column -1 stands for the whole row. This is also reached when columnA names no column.
    if (ranges.isEmpty())
        ranges.append(GridSelectionRange(controller, first->cell(-1), last->cell(-1)));
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    SelectionUpdateLocker lock(controller);
    // Shift replaces the pending ranges, so a growing Shift selection doesn't leave its earlier
    // extents behind. Ctrl alone commits what is pending and adds no range of its own. Without
    // modifiers the old selection goes and the new ranges become pending.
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

// Works from a column list because dragged columns may have gaps: columns 1 and 4 over rows 3 to 6
// give two ranges and leave out what lies between. Without multi-selection the first column alone
// counts, and an empty list passes -1 on.
void GridTableSelection::selectColumns(int rowA, int rowB, const QList<int> &columns)
{
    Q_Q(GridTableView);
    if (!q->options()->isMultiSelection()) {
        const int column = columns.isEmpty() ? -1 : columns.first();
        selectRange(rowA, rowA, column, column, Qt::NoModifier);
        return;
    }
    GridModelController *controller = q->controller();
    GridModelRow *first = controller->row(std::min(rowA, rowB));
    GridModelRow *last = controller->row(std::max(rowA, rowB));
    SelectionUpdateLocker lock(controller);
    // Cleared before the rows are tested, so a missing row at either end leaves nothing selected.
    controller->clearSelection();
    if (!first || !last)
        return;
    QList<GridSelectionRange> ranges;
    // In the other multi-selection mode the columns are ignored and one range of whole rows is
    // made.
    if (q->options()->selectionMode() == GridTableViewOptions::MultiCellSelection) {
        for (int column : columns)
            ranges.append(GridSelectionRange(controller, first->cell(column), last->cell(column)));
    }
    if (ranges.isEmpty())
        ranges.append(GridSelectionRange(controller, first->cell(-1), last->cell(-1)));
    controller->setPendingSelection(ranges);
}

void GridTableSelection::selectAll()
{
    Q_Q(GridTableView);
    // A selection of one row or cell cannot hold them all; it stays on the focus.
    if (!q->options()->isMultiSelection())
        return;
    GridTableColumnBase *first = q->firstVisibleColumn();
    GridTableColumnBase *last = q->lastVisibleColumn();
    if (!first || !last)
        return;
    // No modifiers, so earlier ranges are replaced. The focus and the anchor stay where they are,
    // and a later Shift move still starts from that anchor.
    selectRange(0, q->rowCount() - 1, first->columnIndex(), last->columnIndex(), Qt::NoModifier);
    if (q->rowsGraphic())
        q->rowsGraphic()->update();
}

void GridTableSelection::selectRows(int rowA, int rowB, Qt::KeyboardModifiers modifiers)
{
    selectRange(rowA, rowB, 0, 0, modifiers);
}

void GridTableSelection::selectRow(int row, Qt::KeyboardModifiers modifiers)
{
    selectRows(row, row, modifiers);
}

// Returns true when a row is being added and edited, also if that was so before the call. After a
// failed insertion the new-row number is cleared again, so the next attempt starts afresh.
bool GridTableSelection::addNewRow()
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    QAbstractItemModel *model = q->model();
    if (!model)
        return false;
    if (newRowAdding)
        return true;
    if (q->options()->newRowPlace() == GridTableViewOptions::NoNewRow)
        return false;
    // The count falls back on each return path, the early ones too, and nests with the submitRow
    // call further down.
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridViewUpdateLocker lock(q);
    // An open edit is written first: refused, it keeps the focus and no blank row is made.
    if (!q->commitEditValue())
        return false;
    GridModelController *controller = q->controller();
    const QModelIndex root = controller->rootIndex();
    // The record is appended to the model even when the new-item row stands on top; the place
    // option just decides whether adding is allowed.
    const int modelRow = model->rowCount(root);
    // Set before the insertion, so that the controller already has the number when the model
    // announces the row.
    controller->setNewRow(modelRow);
    if (!controller->insertNewRow(modelRow)) {
        controller->clearNewRow();
        showDataError(q->grid(), QStringLiteral("Can't add new row to the model."));
        return false;
    }
    const int index = controller->expandToModelRow(modelRow);
    if (index < 0) {
        // The record is already in the model here, so it must come out again or an empty one would
        // stay behind without a row to edit it in.
        model->removeRows(modelRow, 1, root);
        controller->clearNewRow();
        showDataError(q->grid(), QStringLiteral("Can't add new row to the model."));
        return false;
    }
    d->resetRowHeightCache();
    // Has to be read before setFocusedCell, which makes the new row the focused one.
    newRowReturnFocus->setRow(controller->focusedRow());
    newRowAdding = true;
    newRowModified = false;
    // With multi-selection, Ctrl makes selectRange commit the pending ranges instead of clearing
    // them, so starting a new row keeps what was selected.
    setFocusedCell(index, controller->focusedColumn(), Qt::ControlModifier, GridEditorRepository::AlwaysActive);
    if (q->isEditing())
        return true;
    // The focus change opens an editor just for columns whose policy asks for it, so others are
    // started here. If that fails, submitRow finds the row unmodified and takes it out again.
    if (!q->startCellEditing(controller->focusedRowIndex(), controller->focusedColumn())) {
        submitRow();
        return false;
    }
    if (q->viewGraphic())
        q->viewGraphic()->update();
    return true;
}

// Returns true when no row is left being added, which includes a call with none to submit. A
// refused edit or a failed model submit returns false with the adding state kept, so the user can
// correct the row and try again.
bool GridTableSelection::submitRow()
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    QAbstractItemModel *model = q->model();
    if (!model)
        return false;
    if (!newRowAdding)
        return true;
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridModelController *controller = q->controller();
    GridViewUpdateLocker lock(q);
    {
        ControllerUpdateLocker controllerLock(controller);
        // Comes before newRowModified is read, so that a value still in the editor is written
        // before the row is judged untouched.
        if (!q->commitEditValue())
            return false;
        if (newRowModified) {
            if (!model->submit()) {
                showDataError(q->grid(), QStringLiteral("Can't submit row data to model."));
                return false;
            }
            // Looked up while the controller still holds the new row's number; after clearNewRow
            // that number is gone.
            GridModelRow *row = controller->rowOfModelRow(newRowModelRow());
            const int index = row ? row->index() : -1;
            newRowAdding = false;
            newRowModified = false;
            controller->clearNewRow();
            newRowReturnFocus->setRow(nullptr);
            // Called on its own, this keeps the focus on the saved row at its present index.
            // Inside setFocusedCell the caller has its own target and sets the focus itself.
            if (focusNesting == 0) {
                setFocusedRow(index, Qt::ControlModifier, GridEditorRepository::NoTrigger);
                d->updateLayout(false);
                if (q->viewGraphic())
                    q->viewGraphic()->update();
            }
            return true;
        }
    }
    // Nothing was entered: the blank row goes again, after the controller's
    // update, so that the focus can return to the row the user left.
    cancelNewRow();
    return true;
}

void GridTableSelection::cancelNewRow()
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    if (!newRowAdding)
        return;
    QScopedValueRollback<int> own(d->ownChange, d->ownChange + 1);
    GridModelController *controller = q->controller();
    GridViewUpdateLocker lock(q);
    {
        ControllerUpdateLocker controllerLock(controller);
        d->clearEditingState();
        // Read before clearNewRow, which drops the number. A result of -1 means there is no record
        // to remove, and just the state is reset.
        const int modelRow = newRowModelRow();
        if (modelRow >= 0 && q->model())
            q->model()->removeRows(modelRow, 1, controller->rootIndex());
        // Must be false before the focus moves below, or setFocusedCell would take that move for
        // leaving a new row and submit it again.
        newRowAdding = false;
        newRowModified = false;
        controller->clearNewRow();
    }
    // The row the user left takes the focus again, once the controller's rows
    // no longer hold the removed one; inside a focus change the caller moves it.
    if (!controller->isUpdating() && focusNesting == 0) {
        GridRowIndexList *list = controller->rowIndexList();
        // The first entry of the controller's row list wins; the remembered row is used when the
        // list is empty. If neither gives an index, the focus isn't moved.
        const int index = list->count() > 0 ? list->rowIndex(0) : controller->rowIndexOf(newRowReturnFocus.get());
        if (index != -1)
            setFocusedRow(index, Qt::ControlModifier, GridEditorRepository::NoTrigger);
    }
    newRowReturnFocus->setRow(nullptr);
    d->updateLayout(true);
    if (q->viewGraphic())
        q->viewGraphic()->update();
}

// With the new-item row on top, Up from row 0 starts a new record, unless Shift or Ctrl is held.
// With it at the bottom, Up out of the new row submits: a modified row keeps the focus, an
// untouched one is removed. Up in a new row on top does nothing.
void GridTableSelection::moveUp(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    const int place = q->options()->newRowPlace();
    const int focused = q->focusedRowIndex();
    if (focused == 0 && place == GridTableViewOptions::NewRowOnTop) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (newRowAdding) {
        if (place == GridTableViewOptions::NewRowAtBottom)
            submitRow();
    } else if (d->rowByIndex(focused - 1)) {
        setFocusedRow(focused - 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

void GridTableSelection::moveDown(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    const int place = q->options()->newRowPlace();
    const int focused = q->focusedRowIndex();
    // With ten rows this is row 9. In an empty grid without focus both sides are -1, so Down adds
    // the first record.
    if (focused == q->rowCount() - 1 && place == GridTableViewOptions::NewRowAtBottom) {
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            addNewRow();
    } else if (newRowAdding) {
        if (place == GridTableViewOptions::NewRowOnTop)
            submitRow();
    } else if (focused != -1 && d->rowByIndex(focused + 1)) {
        setFocusedRow(focused + 1, modifiers, GridEditorRepository::KeyboardRowMove);
    }
}

// Works in two stages. With rows 10 to 19 in view and the focus on 12, the first call goes to 19;
// a second, already at the edge, goes on by a page. At the end of the rows the same index comes
// back and nothing moves.
void GridTableSelection::movePageDown(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    GridModelRow *last = d->engine ? d->engine->lastVisibleRow() : nullptr;
    if (!last)
        return;
    const int focused = q->focusedRowIndex();
    if (last->index() != focused) {
        setFocusedRow(last->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = d->rowAtPageDistance(last->index(), false, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

// The same two stages upwards, measured from the first laid-out row.
void GridTableSelection::movePageUp(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    GridModelRow *first = d->engine ? d->engine->firstLaidOutRow() : nullptr;
    if (!first)
        return;
    const int focused = q->focusedRowIndex();
    if (first->index() != focused) {
        setFocusedRow(first->index(), modifiers, GridEditorRepository::KeyboardRowMove);
        return;
    }
    int remaining = 0;
    GridModelRow *reached = d->rowAtPageDistance(first->index(), true, &remaining);
    if (reached && reached->index() != focused)
        setFocusedRow(reached->index(), modifiers, GridEditorRepository::KeyboardRowMove);
}

// On a group row this opens the group and leaves the focus; on a data row it steps to the next
// column.
void GridTableSelection::moveRight(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    GridModelRow *row = q->controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(true);
        return;
    }
    moveColumn(true, modifiers);
    if (q->viewGraphic())
        q->viewGraphic()->update();
}

void GridTableSelection::moveLeft(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    GridModelRow *row = q->controller()->focusedRow();
    if (!row)
        return;
    if (row->isGroupRow()) {
        row->setExpanded(false);
        return;
    }
    moveColumn(false, modifiers);
    if (q->viewGraphic())
        q->viewGraphic()->update();
}

// Unlike moveRight, this doesn't open a group row but changes the focused column there too.
void GridTableSelection::moveNext(Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    if (!q->controller()->focusedRow())
        return;
    moveColumn(true, modifiers);
}

// The persistent index follows its record when the model inserts or removes rows, while
// focusRowSeen stays a plain number. The two together let hasFocusedRecordMoved notice a change of
// either. A row without a model row leaves the index invalid.
void GridTableSelection::rememberFocus()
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

bool GridTableSelection::hasFocusedRecordMoved() const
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

// Wraps around inside the focused row: forwards from the last visible column leads to the first,
// and backwards from the first to the last. The row doesn't change.
void GridTableSelection::moveColumn(bool forwards, Qt::KeyboardModifiers modifiers)
{
    Q_Q(GridTableView);
    auto *column = static_cast<GridTableColumnBase *>(q->column(q->focusedColumn()));
    if (!column)
        return;
    GridTableColumnBase *next = forwards ? q->nextVisibleColumn(column) : q->previousVisibleColumn(column);
    if (!next)
        next = forwards ? q->firstVisibleColumn() : q->lastVisibleColumn();
    if (next)
        setFocusedCell(q->focusedRowIndex(), next->columnIndex(), modifiers, GridEditorRepository::NoTrigger);
}

int GridTableSelection::newRowModelRow() const
{
    Q_Q(const GridTableView);
    Q_D(const GridTableView);
    // The controller keeps the number right while other rows come and go.
    const int row = q->controller()->newRow();
    if (row >= 0)
        return row;
    // Asked just when the controller has no number; without an engine or a bound slot the answer
    // is -1.
    GridTableVirtualRow *newRow = d->engine ? d->engine->newRow() : nullptr;
    return newRow && newRow->hasModelRow() ? newRow->modelRowNumber() : -1;
}

} // namespace Tavlon
