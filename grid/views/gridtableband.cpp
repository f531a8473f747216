/*
 * Maintains the band tree, the columns hung on it and the widths that follow from both. A link is
 * stored twice, in the parent's list and as a pointer in the child, and the add and remove methods
 * change both sides. Widths of added and removed columns travel up through the ancestors, while
 * the fit methods share a band's width out among what it shows.
 */
#include "gridtableband.h"

#include "gridbandedtabledragcolumnobject.h"
#include "gridbandedtableview_p.h"
#include "gridbandedtableviewoptions.h"
#include "gridgraphicsite.h"
#include "gridtablecolumngraphic.h"

#include <QStyleOptionHeader>

namespace Tavlon {

GridTableBand::GridTableBand(GridBandedTableView *view, const QString &caption)
    : GridTableBand(*new GridTableBandPrivate, view, caption)
{
}

GridTableBand::GridTableBand(GridTableBandPrivate &dd, GridBandedTableView *view, const QString &caption)
    : GridTableColumnBase(dd, view, caption)
{
}

GridTableBand::~GridTableBand() = default;

GridBandedTableView *GridTableBand::bandedView() const
{
    return static_cast<GridBandedTableView *>(view());
}

const QList<GridBandedTableColumn *> &GridTableBand::columns() const
{
    Q_D(const GridTableBand);
    return d->columns;
}

const QList<GridTableBand *> &GridTableBand::childBands() const
{
    Q_D(const GridTableBand);
    return d->childBands;
}

GridTableBand *GridTableBand::parentBand() const
{
    Q_D(const GridTableBand);
    return d->parentBand;
}

bool GridTableBand::isTopLevel() const
{
    Q_D(const GridTableBand);
    return !d->parentBand;
}

bool GridTableBand::isLeafBand() const
{
    Q_D(const GridTableBand);
    return d->childBands.isEmpty();
}

// Starts at this band itself, so a band counts as its own descendant; addChildBand tests for that
// case first. Null gives false.
bool GridTableBand::isDescendantOf(const GridTableBand *band) const
{
    for (const GridTableBand *up = this; up; up = GridTableBandPrivate::get(up)->parentBand) {
        if (up == band)
            return true;
    }
    return false;
}

int GridTableBand::parentBandIndex() const
{
    Q_D(const GridTableBand);
    return d->parentBand ? bandedView()->bandIndex(d->parentBand) : -1;
}

// -1 moves the band to the end of the top level. Another index hands the move to addChildBand, and
// one for which the view has no band changes nothing.
void GridTableBand::setParentBandIndex(int index)
{
    Q_D(GridTableBand);
    GridBandedTableView *view = bandedView();
    if (index == -1) {
        GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
        // The list is asked, not parentBand: a band without parent may still be missing from it
        // and then has to be appended.
        if (viewPrivate->topLevelBands.contains(this))
            return;
        GridViewUpdateLocker lock(view);
        if (d->parentBand)
            d->parentBand->removeChildBand(this);
        // removeChildBand leaves a band it took out at the top level.
        if (!viewPrivate->topLevelBands.contains(this))
            viewPrivate->topLevelBands.append(this);
        viewPrivate->reregisterSubtree(this);
        view->columnsChanged();
        return;
    }
    if (GridTableBand *parent = view->band(index))
        parent->addChildBand(this);
}

// Makes child the last child band here, wherever it was before; if child is this band, it only
// gives up its own children. Null or a band that is already a child here changes nothing.
void GridTableBand::addChildBand(GridTableBand *child)
{
    Q_D(GridTableBand);
    if (!child || d->childBands.contains(child))
        return;
    GridBandedTableView *view = bandedView();
    GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
    // Read before the lock, so it tells whether the caller had an update running; the widths are
    // then left alone below.
    const bool updating = view->isUpdating();
    GridViewUpdateLocker lock(view);
    GridTableBand *formerParent = GridTableBandPrivate::get(child)->parentBand;
    QList<GridTableBand *> &formerSiblings = viewPrivate->siblingList(child);
    const int formerPosition = formerSiblings.indexOf(child);

    // Into the child's own subtree: the branch that leads here takes the
    // child's former place before the child moves, so no walk up the tree
    // ever meets a cycle.
    if (child == this) {
        // The children move up in front of this band, which ends as a leaf. With siblings A, B and
        // B holding X, Y, the inserts at 1 and 2 give A, X, Y, B. The loop empties childBands, so
        // it runs over a copy.
        const QList<GridTableBand *> children = d->childBands;
        int place = formerPosition;
        for (GridTableBand *grandChild : children) {
            d->childBands.removeAll(grandChild);
            GridTableBandPrivate::get(grandChild)->parentBand = formerParent;
            formerSiblings.insert(place++, grandChild);
        }
    } else if (isDescendantOf(child)) {
        // Climbs to the direct child of child that leads here. With A, P at the top, M in P and
        // this band in M, M takes place 1, giving A, M, and P goes below this band with its other
        // children.
        GridTableBand *branch = this;
        while (GridTableBandPrivate::get(branch)->parentBand != child)
            branch = GridTableBandPrivate::get(branch)->parentBand;
        GridTableBandPrivate::get(child)->childBands.removeAll(branch);
        GridTableBandPrivate::get(branch)->parentBand = formerParent;
        formerSiblings.replace(formerPosition, branch);
        GridTableBandPrivate::get(child)->parentBand = this;
        d->childBands.append(child);
    } else {
        viewPrivate->detachBand(child);
        GridTableBandPrivate::get(child)->parentBand = this;
        d->childBands.append(child);
    }

    // A band that has children passes its columns to the first leaf below. addColumn takes each
    // out of d->columns, so the loop needs a copy.
    if (!d->childBands.isEmpty() && !d->columns.isEmpty()) {
        QList<GridTableBand *> leaves;
        view->collectLeafBands(this, &leaves);
        const QList<GridBandedTableColumn *> columns = d->columns;
        for (GridBandedTableColumn *column : columns)
            leaves.first()->addColumn(column);
    }
    viewPrivate->reregisterSubtree(GridBandedTableViewPrivate::topLevelBand(child));
    if (!updating) {
        updateWidth();
        fitChildBandWidths(-1);
    }
    view->columnsChanged();
}

void GridTableBand::removeChildBand(GridTableBand *child)
{
    Q_D(GridTableBand);
    if (!child || !d->childBands.removeAll(child))
        return;
    GridBandedTableView *view = bandedView();
    GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
    GridTableBandPrivate::get(child)->parentBand = nullptr;
    // A band always has a place in the tree.
    viewPrivate->topLevelBands.append(child);
    viewPrivate->reregisterSubtree(child);
    if (!view->isUpdating())
        fitChildBandWidths(-1);
    view->columnsChanged();
}

void GridTableBand::addColumn(GridBandedTableColumn *column)
{
    Q_D(GridTableBand);
    if (!column || d->columns.contains(column))
        return;
    GridBandedTableView *view = bandedView();
    GridViewUpdateLocker lock(view);
    // The former band must let go first: removeColumn clears the column's band pointer, which
    // would otherwise undo the assignment below.
    if (GridTableBand *former = column->band())
        former->removeColumn(column);
    GridBandedTableColumnPrivate::get(column)->band = this;
    d->columns.append(column);
    GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
    viewPrivate->reregisterSubtree(GridBandedTableViewPrivate::topLevelBand(this));
    if (!view->isLoadingLayout()) {
        const int columnWidth = GridBandedTableViewPrivate::currentWidth(column);
        const int bandWidth = GridBandedTableViewPrivate::currentWidth(this);
        // The first column sets the band's width, later ones add to it, and ancestors change by
        // the same amount. A band of 100 in a parent of 300 gets a first column of 60: delta is
        // -40, giving 60 and 260. A second of 80 gives 140 and 340.
        const int delta = d->columns.size() == 1 ? columnWidth - bandWidth : columnWidth;
        for (GridTableBand *band = this; band; band = GridTableBandPrivate::get(band)->parentBand)
            GridBandedTableViewPrivate::setRawWidth(band, GridBandedTableViewPrivate::currentWidth(band) + delta);
    }
    view->columnsChanged();
}

void GridTableBand::removeColumn(GridBandedTableColumn *column)
{
    Q_D(GridTableBand);
    if (!column || !d->columns.removeAll(column))
        return;
    GridBandedTableView *view = bandedView();
    GridViewUpdateLocker lock(view);
    GridBandedTableColumnPrivate::get(column)->band = nullptr;
    // A band that loses its last column keeps its width; addColumn replaces it when a first column
    // comes again. Otherwise the column's width comes off the band and its ancestors, down to 1 at
    // least: 140 less 80 leaves 60.
    if (!view->isLoadingLayout() && !d->columns.isEmpty()) {
        const int delta = GridBandedTableViewPrivate::currentWidth(column);
        for (GridTableBand *band = this; band; band = GridTableBandPrivate::get(band)->parentBand) {
            const int width = GridBandedTableViewPrivate::currentWidth(band) - delta;
            GridBandedTableViewPrivate::setRawWidth(band, std::max(width, 1));
        }
    }
    // Without band the column is not shown: its section and cells follow at the next layout.
    if (GridTableColumnGraphic *section = column->headerGraphic())
        section->setVisible(false);
    view->columnsChanged();
}

// Counts the shown levels below this band: 0 without a shown child, 2 when a shown child has a
// shown leaf child. A hidden child cuts off its whole subtree.
int GridTableBand::visibleNestingDepth() const
{
    Q_D(const GridTableBand);
    GridBandedTableView *view = bandedView();
    int depth = 0;
    for (GridTableBand *child : d->childBands) {
        if (view->isColumnShown(child))
            depth = std::max(depth, child->visibleNestingDepth() + 1);
    }
    return depth;
}

// excludedIndex counts among the shown child bands, not in childBands; -1 matches none of them.
void GridTableBand::fitChildBandWidths(int excludedIndex)
{
    Q_D(GridTableBand);
    GridBandedTableView *view = bandedView();
    QList<GridTableColumnBase *> shown;
    for (GridTableBand *child : qAsConst(d->childBands)) {
        if (view->isColumnShown(child))
            shown.append(child);
    }
    if (shown.isEmpty())
        return;
    GridBandedTableViewPrivate::get(view)->distributeColumnWidths(
        shown, excludedIndex, GridBandedTableViewPrivate::currentWidth(this));
}

// Fits each row of columns to the band's full width; in rows without kept, indexOf gives -1. Row
// numbers may have gaps: with rows 0, 0 and 2, met goes 2, 2, 3 and the loop ends. They must not
// be negative, or met falls short of the column count.
void GridTableBand::fitColumnWidths(GridBandedTableColumn *kept)
{
    Q_D(GridTableBand);
    GridBandedTableView *view = bandedView();
    GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
    const int width = GridBandedTableViewPrivate::currentWidth(this);
    int met = 0;
    for (int row = 0; met < d->columns.size(); ++row) {
        QList<GridTableColumnBase *> shown;
        for (GridBandedTableColumn *column : qAsConst(d->columns)) {
            if (GridBandedTableColumnPrivate::get(column)->rowIndex != row)
                continue;
            ++met;
            if (view->isColumnShown(column))
                shown.append(column);
        }
        if (!shown.isEmpty())
            viewPrivate->distributeColumnWidths(shown, shown.indexOf(kept), width);
    }
}

// Null asks for the first shown column. The search matches after only among shown columns, so a
// hidden one, or one of another band, gives null.
GridTableColumnBase *GridTableBand::nextVisibleColumn(GridTableColumnBase *after) const
{
    Q_D(const GridTableBand);
    GridBandedTableView *view = bandedView();
    bool passed = !after;
    for (GridBandedTableColumn *column : d->columns) {
        if (!view->isColumnShown(column))
            continue;
        if (passed)
            return column;
        if (column == after)
            passed = true;
    }
    return nullptr;
}

GridTableColumnBase *GridTableBand::previousVisibleColumn(GridTableColumnBase *before) const
{
    Q_D(const GridTableBand);
    GridBandedTableView *view = bandedView();
    bool passed = !before;
    for (int i = d->columns.size() - 1; i >= 0; --i) {
        GridBandedTableColumn *column = d->columns.at(i);
        if (!view->isColumnShown(column))
            continue;
        if (passed)
            return column;
        if (column == before)
            passed = true;
    }
    return nullptr;
}

void GridTableBand::initStyleOption(QStyleOptionHeader *option)
{
    GridTableColumnBase::initStyleOption(option);
    GridBandedTableView *view = bandedView();
    option->sortIndicator = QStyleOptionHeader::None;
    option->fontMetrics = QFontMetrics(view->bandedOptions()->bandFont());
    GridTableColumnGraphic *section = headerGraphic();
    if (!section)
        return;
    GridGraphicSite *site = section->site();
    auto *drag = qobject_cast<GridTableDragColumnObject *>(site->dragDropObject());
    // While this band is the one dragged, its section is drawn raised and as if it stood alone.
    if (drag && drag->column() == this && site->dragState() == GridGraphicSite::Dragging) {
        option->position = QStyleOptionHeader::OnlyOneSection;
        option->state &= ~QStyle::State_Sunken;
        option->state |= QStyle::State_Raised;
    }
}

void GridTableBand::headerClicked(QMouseEvent *) { }

GridDragDropObject *GridTableBand::createDragObject(const QPoint &point, GridGraphicPrimitive *source)
{
    return new GridBandedTableDragColumnObject(bandedView(), point, this, source);
}

bool GridTableBand::isToolTipEnabled() const
{
    return bandedView()->bandedOptions()->isBandToolTipEnabled();
}

// The parent follows once this band has its new width, so the change reaches each ancestor in
// turn.
void GridTableBand::updateWidth()
{
    Q_D(GridTableBand);
    GridTableColumnBase::updateWidth();
    if (d->parentBand)
        d->parentBand->updateWidth();
}

} // namespace Tavlon
