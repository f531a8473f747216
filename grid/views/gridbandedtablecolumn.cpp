/*
 * Ties a column to the bands of its view. The column stores its band and its row-sizing
 * permission, but asks the view for its row and span and sets them through it. Moving to another
 * band goes through the band's own addColumn() and removeColumn(), after which the band left
 * behind is compacted.
 */
#include "gridbandedtablecolumn.h"

#include "gridbandedtabledragcolumnobject.h"
#include "gridbandedtableview_p.h"

namespace Tavlon {

GridBandedTableColumn::GridBandedTableColumn(GridBandedTableView *view, const QString &caption)
    : GridBandedTableColumn(*new GridBandedTableColumnPrivate, view, caption)
{
}

GridBandedTableColumn::GridBandedTableColumn(
    GridBandedTableColumnPrivate &dd, GridBandedTableView *view, const QString &caption)
    : GridTableColumn(dd, view, caption)
{
}

GridBandedTableColumn::~GridBandedTableColumn()
{
    Q_D(GridBandedTableColumn);
    // A column removed from a living view leaves its band first.
    if (d->band)
        d->band->removeColumn(this);
}

GridBandedTableView *GridBandedTableColumn::bandedView() const
{
    // The constructors accept only a banded view, which is what makes this cast valid.
    return static_cast<GridBandedTableView *>(view());
}

GridTableBand *GridBandedTableColumn::band() const
{
    Q_D(const GridBandedTableColumn);
    return d->band;
}

int GridBandedTableColumn::bandIndex() const
{
    Q_D(const GridBandedTableColumn);
    return d->band ? bandedView()->bandIndex(d->band) : -1;
}

void GridBandedTableColumn::setBandIndex(int index)
{
    Q_D(GridBandedTableColumn);
    GridBandedTableView *view = bandedView();
    GridTableBand *target = view->band(index);
    // Only leaf bands hold columns. If no leaf is found the target becomes null, which is handled
    // like an index of no band.
    if (target && !target->isLeafBand()) {
        QList<GridTableBand *> leaves;
        view->collectLeafBands(target, &leaves);
        target = leaves.value(0, nullptr);
    }
    if (target == d->band)
        return;
    // The lock lasts to the end of the method, so it spans both the move and the compaction.
    GridViewUpdateLocker lock(view);
    GridTableBand *former = d->band;
    // Remembered before the move, as compaction needs the row the column had in the band it left.
    const int row = d->rowIndex;
    // A null target implies a former band here, because two nulls are equal and have already
    // returned above.
    if (target)
        target->addColumn(this);
    else
        former->removeColumn(this);
    if (former)
        GridBandedTableViewPrivate::get(view)->compactRows(former, row);
}

int GridBandedTableColumn::rowIndex() const
{
    return bandedView()->columnRowIndex(const_cast<GridBandedTableColumn *>(this));
}

void GridBandedTableColumn::setRowIndex(int row)
{
    bandedView()->setColumnRowIndex(this, row);
}

int GridBandedTableColumn::rowSpan() const
{
    return bandedView()->columnRowSpan(const_cast<GridBandedTableColumn *>(this));
}

void GridBandedTableColumn::setRowSpan(int span)
{
    bandedView()->setColumnRowSpan(this, span);
}

bool GridBandedTableColumn::isRowSizingEnabled() const
{
    Q_D(const GridBandedTableColumn);
    return d->rowSizingEnabled;
}

void GridBandedTableColumn::setRowSizingEnabled(bool enabled)
{
    Q_D(GridBandedTableColumn);
    d->rowSizingEnabled = enabled;
}

GridDragDropObject *GridBandedTableColumn::createDragObject(const QPoint &point, GridGraphicPrimitive *source)
{
    return new GridBandedTableDragColumnObject(bandedView(), point, this, source);
}

} // namespace Tavlon
