#pragma once

// Not installed: how the table view lays out its columns: which are shown
// and in what order, the fixed bands, and the widths within their limits.
// The view's virtuals hand their calls to it, and it calls the view's
// virtuals in turn, so that a subclass view's overrides take part.

#include "tvlexport.h"

#include <QList>

namespace Tavlon {

class GridColumnBase;
class GridTableColumnBase;
class GridTableView;
class GridTableViewPrivate;

class TVL_EXPORT GridTableColumnLayout
{
public:
    explicit GridTableColumnLayout(GridTableView *view);

    GridTableColumnBase *nextVisibleColumn(GridTableColumnBase *column) const;
    GridTableColumnBase *previousVisibleColumn(GridTableColumnBase *column) const;
    void setColumnVisualIndex(GridColumnBase *column, int index);
    void collectVisibleColumns(GridTableColumnBase *column, QList<GridTableColumnBase *> *list) const;

    GridTableColumnBase *leftSizingColumn(GridTableColumnBase *column) const;
    bool isColumnResizable(GridTableColumnBase *column) const;

    void fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const;
    void setColumnFixedKind(GridTableColumnBase *column, int kind);
    // The scrolled band between the fixed columns of the header.
    void updateFixedBands(int leftWidth, int rightWidth);

    void setColumnWidth(GridTableColumnBase *column, int width);
    void columnWidthChanged(GridTableColumnBase *column);
    // Shares the available width out over the columns after fromIndex; true when a width changed.
    bool distributeColumnWidths(const QList<GridTableColumnBase *> &columns, int fromIndex, int available);
    int columnMinWidth(const GridTableColumnBase *column) const;
    int columnMaxWidth(const GridTableColumnBase *column) const;

private:
    // For Q_Q and Q_D, as in the view's own private class.
    GridTableView *q_func() { return q_ptr; }
    const GridTableView *q_func() const { return q_ptr; }
    GridTableViewPrivate *d_func();
    const GridTableViewPrivate *d_func() const;

    GridTableView *const q_ptr; // not owned; the view that owns this
};

} // namespace Tavlon
