/*
 * Moves columns within the view's visual list, places newly fixed columns beside those already
 * fixed on that side, and shares width out when the view sizes columns automatically. It holds no
 * state but the view pointer: the order lives in the view's list, the widths and fixed kinds on
 * the columns. A width change runs from setColumnWidth() through the view's columnWidthChanged()
 * to distributeColumnWidths(), which resizes the columns that follow. Changes of order, fixed kind
 * or width also ask the view for ColumnsWork through deferWork().
 */
#include "gridtablecolumnlayout_p.h"

#include "griddrawing.h"
#include "gridmodelcontroller.h"
#include "gridrowsgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumnbase_p.h"
#include "gridtablecolumngraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridvirtualtableengine.h"

#include <algorithm>
#include <vector>

namespace Tavlon {

namespace {

constexpr int MinimumColumnWidth = 20;
constexpr int GroupIndent = GridTableViewPrivate::GroupIndent;
// The upper limit columnMaxWidth() gives when neighbours don't have to make room, that is without
// auto width or for a column that can't be sized.
constexpr int MaximumColumnWidth = 10000;

} // namespace

GridTableColumnLayout::GridTableColumnLayout(GridTableView *view)
    : q_ptr(view)
{
}

GridTableViewPrivate *GridTableColumnLayout::d_func()
{
    return GridTableViewPrivate::get(q_ptr);
}

const GridTableViewPrivate *GridTableColumnLayout::d_func() const
{
    // q_ptr points to a non-const view even inside a const method, so the cast is what selects the
    // const overload of get().
    return GridTableViewPrivate::get(static_cast<const GridTableView *>(q_ptr));
}

// A null column starts the search at the first position. A column missing from the visual list
// gives null: indexOf() returns -1, so i becomes 0, which the test below tells apart from a start
// at the front.
GridTableColumnBase *GridTableColumnLayout::nextVisibleColumn(GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    const QList<GridColumnBase *> &columns = q->visualColumns();
    int i = column ? columns.indexOf(column) + 1 : 0;
    if (column && i == 0)
        return nullptr;
    auto *self = const_cast<GridTableView *>(q);
    for (; i < columns.size(); ++i) {
        if (self->isColumnShown(columns.at(i)))
            return static_cast<GridTableColumnBase *>(columns.at(i));
    }
    return nullptr;
}

// A null column starts the search from the end. For a column missing from the list i becomes -2,
// so the loop doesn't run and the result is null, as it is for the first column.
GridTableColumnBase *GridTableColumnLayout::previousVisibleColumn(GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    const QList<GridColumnBase *> &columns = q->visualColumns();
    int i = column ? columns.indexOf(column) - 1 : columns.size() - 1;
    auto *self = const_cast<GridTableView *>(q);
    for (; i >= 0; --i) {
        if (self->isColumnShown(columns.at(i)))
            return static_cast<GridTableColumnBase *>(columns.at(i));
    }
    return nullptr;
}

// The index is the position the column has after the move: moving A to 2 in A B C gives B C A.
// Hidden columns count as positions too. An unknown column or an index outside the list is
// ignored.
void GridTableColumnLayout::setColumnVisualIndex(GridColumnBase *column, int index)
{
    Q_Q(GridTableView);
    QList<GridColumnBase *> &columns = q->visualColumnList();
    const int from = columns.indexOf(column);
    if (from < 0 || index < 0 || index >= columns.size())
        return;
    GridViewUpdateLocker lock(q);
    columns.move(from, index);
    q->deferWork(GridTableView::ColumnsWork);
}

// Appends in visual order without clearing the list first. The column argument plays no part here,
// so the result is the same whichever column is passed.
void GridTableColumnLayout::collectVisibleColumns(GridTableColumnBase *, QList<GridTableColumnBase *> *list) const
{
    Q_Q(const GridTableView);
    auto *self = const_cast<GridTableView *>(q);
    for (GridColumnBase *column : q->visualColumns()) {
        if (self->isColumnShown(column))
            list->append(static_cast<GridTableColumnBase *>(column));
    }
}

// The first right-fixed column gets null, because its left neighbour belongs to another band and
// the edge between them must not size that neighbour.
GridTableColumnBase *GridTableColumnLayout::leftSizingColumn(GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    GridTableColumnBase *previous = q->previousSiblingColumn(column);
    if (previous && column->fixedKind() == GridTableColumnBase::FixedRight
        && previous->fixedKind() != GridTableColumnBase::FixedRight)
        return nullptr;
    return previous;
}

bool GridTableColumnLayout::isColumnResizable(GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    if (!q->isColumnSizingAllowed(column))
        return false;
    // With auto width a column's change is absorbed by the columns after it, and the last visible
    // one has none.
    return !(column->isLastVisible() && q->options()->isColumnAutoWidth());
}

// Both results are null when no shown column is fixed on that side. The left one is overwritten
// until the last match, the right one is kept from the first.
void GridTableColumnLayout::fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const
{
    Q_Q(const GridTableView);
    *lastLeft = nullptr;
    *firstRight = nullptr;
    auto *self = const_cast<GridTableView *>(q);
    for (GridColumnBase *base : q->visualColumns()) {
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

void GridTableColumnLayout::setColumnFixedKind(GridTableColumnBase *column, int kind)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    GridTableColumnBasePrivate *columnPrivate = GridTableColumnBasePrivate::get(column);
    if (columnPrivate->fixedKind == kind)
        return;
    GridViewUpdateLocker lock(q);
    GridTableColumnBase *lastLeft = nullptr;
    GridTableColumnBase *firstRight = nullptr;
    // Must run before the new kind is stored, or the column could be found as the edge of the
    // group it is about to join.
    q->fixedColumnBounds(&lastLeft, &firstRight);
    int target = -1;
    if (kind == GridTableColumnBase::FixedLeft) {
        target = lastLeft ? q->columnVisualIndex(lastLeft) + 1 : 0;
        // Taking the column out from before the target shifts the rest down by one. With lastLeft
        // at 1 the target is 2, but a column coming from 0 has to land on 1.
        if (lastLeft && q->columnVisualIndex(column) < target)
            --target;
    } else if (kind == GridTableColumnBase::FixedRight) {
        // A column coming from the left lands just before firstRight, whose own index drops by one
        // when the column is taken out. Coming from the right nothing before it shifts, so the
        // target is firstRight's present index.
        target = firstRight ? q->columnVisualIndex(firstRight) - 1 : q->lastVisualIndex(column);
        if (firstRight && q->columnVisualIndex(column) > q->columnVisualIndex(firstRight))
            ++target;
    } else if (columnPrivate->fixedKind == GridTableColumnBase::FixedRight && firstRight) {
        target = q->columnVisualIndex(firstRight) - 1;
    } else if (columnPrivate->fixedKind == GridTableColumnBase::FixedLeft && lastLeft) {
        target = q->columnVisualIndex(lastLeft) + 1;
    }
    if (target != -1) {
        // The index after the last left-fixed column can lie past the end: with three columns all
        // fixed left it is 3, which becomes 2. setColumnVisualIndex() would ignore 3.
        target = std::min(std::max(target, 0), q->columnCount() - 1);
        q->setColumnVisualIndex(column, target);
    }
    columnPrivate->fixedKind = kind;
    if (GridTableColumnGraphic *section = column->headerGraphic())
        section->updateFixedKind();
    if (qobject_cast<GridTableColumn *>(column)) {
        if (d->engine)
            d->engine->columnChanged(column);
        if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
            footer->summaryGraphic()->columnChanged(column);
    }
    q->deferWork(GridTableView::ColumnsWork);
}

void GridTableColumnLayout::updateFixedBands(int leftWidth, int rightWidth)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    if (leftWidth < 0 && rightWidth <= 0)
        return;
    GridTableViewGraphic *root = q->tableViewGraphic();
    // The two corners are inclusive, hence the -1. For a view 300 wide with bands of 40 and 30 the
    // rectangle runs from 40 to 269, which is 230 pixels.
    const QRect band(QPoint(leftWidth, 0), QPoint(root->viewRect().width() - 1 - rightWidth, root->height() - 1));
    q->tableHeaderGraphic()->viewport()->setRect(band);
    // Rows and footer have no quick button at their left, so their coordinates start that much
    // further right than the header's.
    const QRect shifted = band.translated(-q->quickButtonWidth(), 0);
    q->rowsGraphic()->viewport()->setRect(shifted);
    if (d->engine)
        d->engine->setViewportRect(shifted);
    if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
        footer->summaryGraphic()->setViewportRect(shifted);
    if (rightWidth > 0)
        d->updateLayout(true);
}

void GridTableColumnLayout::setColumnWidth(GridTableColumnBase *column, int width)
{
    Q_Q(GridTableView);
    GridViewUpdateLocker lock(q);
    // A width outside the limits is refused, not clamped, so callers have to clamp first.
    if (width < column->minWidth() || width > column->maxWidth() || width == column->width())
        return;
    column->setWidth(width);
    q->deferWork(GridTableView::ColumnsWork);
    q->columnWidthChanged(column);
}

void GridTableColumnLayout::columnWidthChanged(GridTableColumnBase *column)
{
    Q_Q(GridTableView);
    Q_D(GridTableView);
    if (!q->options()->isColumnAutoWidth()) {
        // Without auto width no other column gives way, so only the cached row heights, which can
        // depend on the width, are dropped.
        d->resetRowHeightCache();
        return;
    }
    QList<GridTableColumnBase *> siblings;
    q->collectVisibleColumns(column, &siblings);
    if (distributeColumnWidths(siblings, q->columnVisualIndex(column), q->availableColumnWidth(column)))
        d->resetRowHeightCache();
}

// Columns up to fromIndex, and later ones that can't be sized and have no group indent, keep their
// width and use up part of the available space. The rest share what remains in proportion to their
// present widths, but not below their minimum. If even the minimums don't fit, they are still
// given and the sum exceeds the available width.
bool GridTableColumnLayout::distributeColumnWidths(
    const QList<GridTableColumnBase *> &columns, int fromIndex, int available)
{
    Q_Q(GridTableView);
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
        const bool free = i > fromIndex && (q->isColumnSizingAllowed(column) || q->columnHasGroupIndent(column));
        // A result of -1 marks an entry that still waits for its share.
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
    // With 300 available and free widths 100, 200 and 300, all with minimum 60, the shares are 50,
    // 100 and 150. The first is pinned at 60, leaving 240 for a total of 500, so the others get 96
    // and 144. A pass that pins nothing clears the flag, and one more pass stores the shares. If
    // everything is pinned, total reaches 0 and the loop ends.
    while (total > 0) {
        bool pinned = false;
        int sum = 0;
        // Reduced copies, because all shares of one pass must be measured against the same
        // available width and total.
        int nextAvailable = available;
        int nextTotal = total;
        for (Entry &entry : entries) {
            if (entry.result != -1)
                continue;
            // The difference of two running products carries the rounding along, so the shares of
            // a pass add up to exactly the available width.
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
    const int groups = q->controller()->groupColumnCount();
    for (int i = 0; i < columns.size(); ++i) {
        const Entry &entry = entries[size_t(i)];
        // Still undecided when the free columns had a total width of 0 to begin with; they are
        // left alone.
        if (entry.result == -1)
            continue;
        GridTableColumnBase *column = columns.at(i);
        int result = entry.result;
        if (q->columnHasGroupIndent(column) && result - GroupIndent * groups < column->minWidth())
            result -= GroupIndent * groups;
        const int before = column->headerGraphic() ? column->headerGraphic()->width() : column->width();
        column->setWidth(result);
        // The width is read back rather than compared with the result, so a call to setWidth()
        // that alters nothing doesn't count as a change.
        const int after = column->headerGraphic() ? column->headerGraphic()->width() : column->width();
        changed |= before != after;
    }
    return changed;
}

// A column that carries the group indent needs room for it on top of the usual minimum, so its
// limit grows with the number of group columns.
int GridTableColumnLayout::columnMinWidth(const GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    if (q->columnHasGroupIndent(column))
        return MinimumColumnWidth + GroupIndent * q->controller()->groupColumnCount();
    return MinimumColumnWidth;
}

// With auto width, columns before this one keep their width and those after it can shrink to their
// minimum. With 500 available, 120 before and two columns of minimum 20 after, the limit is 500 -
// 120 - 40 = 340. A column not among the visible ones has all their present widths subtracted.
int GridTableColumnLayout::columnMaxWidth(const GridTableColumnBase *column) const
{
    Q_Q(const GridTableView);
    auto *self = const_cast<GridTableColumnBase *>(column);
    if (!q->options()->isColumnAutoWidth() || !q->isColumnSizingAllowed(self))
        return MaximumColumnWidth;
    int width = q->availableColumnWidth(self);
    QList<GridTableColumnBase *> siblings;
    q->collectVisibleColumns(self, &siblings);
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
    // Keeps the maximum from falling below the minimum when the neighbours leave too little room.
    return std::max(width, q->columnMinWidth(column));
}

} // namespace Tavlon
