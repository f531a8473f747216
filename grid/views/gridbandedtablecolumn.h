#pragma once

#include "gridtablecolumn.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBandedTableColumnPrivate;
class GridBandedTableView;
class GridTableBand;

// A column of a banded table view: it sits in a leaf band, in a band row,
// and its section may span several band rows.
class TVL_EXPORT GridBandedTableColumn : public GridTableColumn
{
    Q_OBJECT

public:
    GridBandedTableColumn(GridBandedTableView *view, const QString &caption);
    ~GridBandedTableColumn() override;

    GridBandedTableView *bandedView() const;
    // The leaf band that holds the column, or null.
    GridTableBand *band() const;
    // -1 without band.
    int bandIndex() const;
    // A band with child bands passes the column on to its first leaf band;
    // an index of no band takes the column out of its band.
    void setBandIndex(int index);
    int rowIndex() const;
    void setRowIndex(int row);
    // Callers keep the span at 1 or more.
    int rowSpan() const;
    void setRowSpan(int span);
    // The column's own permission for row-span sizing.
    bool isRowSizingEnabled() const;
    void setRowSizingEnabled(bool enabled);

    GridDragDropObject *createDragObject(const QPoint &point, GridGraphicPrimitive *source) override;

protected:
    GridBandedTableColumn(GridBandedTableColumnPrivate &dd, GridBandedTableView *view, const QString &caption);

private:
    Q_DECLARE_PRIVATE(GridBandedTableColumn)
    friend class GridBandedTableView;
    friend class GridTableBand;
};

} // namespace Tavlon
