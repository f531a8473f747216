#pragma once

#include "gridtablecolumnbase.h"
#include "tvlexport.h"

#include <QList>

namespace Tavlon {

class GridBandedTableColumn;
class GridBandedTableView;
class GridTableBandPrivate;

// A band of a banded table view: a header section above its child bands or,
// in a leaf band, above its columns. Made by the view's addBand().
class TVL_EXPORT GridTableBand : public GridTableColumnBase
{
    Q_OBJECT

public:
    GridTableBand(GridBandedTableView *view, const QString &caption);
    ~GridTableBand() override;

    GridBandedTableView *bandedView() const;
    // The columns in visual order, all band rows together.
    const QList<GridBandedTableColumn *> &columns() const;
    const QList<GridTableBand *> &childBands() const;
    GridTableBand *parentBand() const;
    bool isTopLevel() const;
    bool isLeafBand() const;
    // The band is found walking up from this band; this band itself counts.
    bool isDescendantOf(const GridTableBand *band) const;
    // -1 for a top-level band.
    int parentBandIndex() const;
    // -1 makes the band top-level, a band's index its child; other indexes do nothing.
    void setParentBandIndex(int index);
    // A child from this band's own subtree leaves the branch that leads here
    // in its former place, so the tree never holds a cycle.
    void addChildBand(GridTableBand *child);
    // The child becomes a top-level band.
    void removeChildBand(GridTableBand *child);
    // The column leaves its former band; outside a layout read the widths of
    // this band and the bands above it follow.
    void addColumn(GridBandedTableColumn *column);
    void removeColumn(GridBandedTableColumn *column);
    // Levels of shown child bands below this one, 0 for a leaf.
    int visibleNestingDepth() const;
    // Shares this band's width out over the shown child bands after the one
    // at the visual index (-1: over all).
    void fitChildBandWidths(int excludedIndex);
    // Shares this band's width out over each band row's shown columns; the
    // kept column and those before it in its row keep their widths.
    void fitColumnWidths(GridBandedTableColumn *kept);

    // The first shown column after (before) the column, or the first (last) for null.
    virtual GridTableColumnBase *nextVisibleColumn(GridTableColumnBase *after) const;
    virtual GridTableColumnBase *previousVisibleColumn(GridTableColumnBase *before) const;

    void initStyleOption(QStyleOptionHeader *option) override;
    // Bands are never sorted.
    void headerClicked(QMouseEvent *event) override;
    GridDragDropObject *createDragObject(const QPoint &point, GridGraphicPrimitive *source) override;
    bool isToolTipEnabled() const override;
    // Also asks the parent band, whose limits depend on this band's.
    void updateWidth() override;

protected:
    GridTableBand(GridTableBandPrivate &dd, GridBandedTableView *view, const QString &caption);

private:
    Q_DECLARE_PRIVATE(GridTableBand)
    friend class GridBandedTableView;
    friend class GridBandedTableColumn;
};

} // namespace Tavlon
