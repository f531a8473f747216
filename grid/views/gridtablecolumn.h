#pragma once

#include "gridtablecolumnbase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridEditorRepositoryBase;
class GridTableColumnPrivate;

// A column of a table view: a model column shown in one header section,
// sorted and grouped through the view, edited with the editor that its
// editor type chooses.
class TVL_EXPORT GridTableColumn : public GridTableColumnBase
{
    Q_OBJECT

public:
    // Where a drop on the header section goes: the left or right half, or
    // the top or bottom fifth when vertical zones are asked for.
    enum DropZone { NoDropZone = 0, DropBefore = 1, DropAfter = 2, DropAbove = 3, DropBelow = 4 };
    Q_ENUM(DropZone)

    GridTableColumn(GridTableView *view, const QString &caption);
    ~GridTableColumn() override;

    // A GridSortEntry::SortOrder.
    int sortOrder() const;
    void setSortOrder(int order);
    // The position among the grouped columns, -1 when not grouped.
    int groupIndex() const;
    void setGroupIndex(int index);

    // Kept with the column's sort and group entries in the controller.
    bool sortEntryFlagA() const;
    void setSortEntryFlagA(bool flag);
    bool sortEntryFlagB() const;
    void setSortEntryFlagB(bool flag);

    // May be sorted from the menu and, while grouped, by a header click; off clears the order.
    bool isSortingEnabled() const;
    void setSortingEnabled(bool enabled);
    // A header click may sort the column while it is not grouped; off clears the order.
    bool isClickSortingEnabled() const;
    void setClickSortingEnabled(bool enabled);
    // Off ungroups the column.
    bool isGroupingEnabled() const;
    void setGroupingEnabled(bool enabled);
    // With the options' hide-grouped-columns, a column dropped on the group-by panel is hidden.
    bool isHideWhenGrouped() const;
    void setHideWhenGrouped(bool hide);

    int defaultIndex() const;
    void setDefaultIndex(int value);
    // The line of a banded header the column was laid out in.
    int bandRowIndex() const;
    void setBandRowIndex(int index);

    // 0 automatic, 1 string, 2 memo, 3 blob, 4 numeric, 5 check box, 6 combo
    // box, 7 table, 8 date-time, 9 time, 10 date, 11 picture, 12 picture
    // combo, 13 delegate adapter; any other value string. Setting it drops
    // the repository, which is made again on first use.
    int editorType() const;
    void setEditorType(int type);
    // Made by the view the first time anything needs it, from the first
    // row's value and item flags; owned. One made before the model had a
    // first row is made again once it has one.
    GridEditorRepositoryBase *editorRepository();
    // The editors of the column's cells go first, then the old repository.
    void setEditorRepository(GridEditorRepositoryBase *repository);

    // A DropZone; with vertical the fifths are tested before the halves.
    int dropZone(const QPoint &point, bool vertical) const;

    void headerClicked(QMouseEvent *event) override;
    GridDragDropObject *createDragObject(const QPoint &point, GridGraphicPrimitive *source) override;
    bool isToolTipEnabled() const override;

protected:
    GridTableColumn(GridTableColumnPrivate &dd, GridTableView *view, const QString &caption);

private:
    Q_DECLARE_PRIVATE(GridTableColumn)
};

} // namespace Tavlon
