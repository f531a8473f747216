/*
 * Keeps a column's own settings and permissions, and leaves sorting and grouping to the table
 * view, which is asked for the present state each time. The two sort entry flags are stored here
 * and handed to the view with each change of sort order or group index. The editor repository is
 * made on first use, belongs to the column and is replaced together with the editors made from it.
 * Header clicks combine these parts into one sorting step, and a free function works out where in
 * a header section something is dropped.
 */
#include "gridtablecolumn.h"
#include "gridtablecolumn_p.h"

#include "grideditorrepositorybase.h"
#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridtablecolumngraphic.h"
#include "gridtabledragcolumnobject.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewoptions.h"

#include <QMouseEvent>

namespace Tavlon {

GridTableColumnPrivate::GridTableColumnPrivate() = default;

GridTableColumnPrivate::~GridTableColumnPrivate() = default;

GridTableColumn::GridTableColumn(GridTableView *view, const QString &caption)
    : GridTableColumn(*new GridTableColumnPrivate, view, caption)
{
}

GridTableColumn::GridTableColumn(GridTableColumnPrivate &dd, GridTableView *view, const QString &caption)
    : GridTableColumnBase(dd, view, caption)
{
}

// The column is hidden and ungrouped first, while it and its repository are still whole. Cells
// hold editors made by that repository, so it is deleted last.
GridTableColumn::~GridTableColumn()
{
    Q_D(GridTableColumn);
    tableView()->setColumnVisible(this, false);
    setGroupIndex(-1);
    delete d->editorRepository;
    d->editorRepository = nullptr;
}

int GridTableColumn::sortOrder() const
{
    return tableView()->columnSortOrder(const_cast<GridTableColumn *>(this));
}

// The flags go along with the order, so a flag changed through its setter reaches the view only
// with the next call of this method or setGroupIndex().
void GridTableColumn::setSortOrder(int order)
{
    Q_D(GridTableColumn);
    tableView()->setColumnSortOrder(this, order, d->sortEntryFlagA, d->sortEntryFlagB);
}

int GridTableColumn::groupIndex() const
{
    return tableView()->groupIndex(const_cast<GridTableColumn *>(this));
}

// An index of -1 takes the column out of the grouping.
void GridTableColumn::setGroupIndex(int index)
{
    Q_D(GridTableColumn);
    tableView()->setColumnGroupIndex(this, index, d->sortEntryFlagA, d->sortEntryFlagB);
}

bool GridTableColumn::sortEntryFlagA() const
{
    Q_D(const GridTableColumn);
    return d->sortEntryFlagA;
}

void GridTableColumn::setSortEntryFlagA(bool flag)
{
    Q_D(GridTableColumn);
    d->sortEntryFlagA = flag;
}

bool GridTableColumn::sortEntryFlagB() const
{
    Q_D(const GridTableColumn);
    return d->sortEntryFlagB;
}

void GridTableColumn::setSortEntryFlagB(bool flag)
{
    Q_D(GridTableColumn);
    d->sortEntryFlagB = flag;
}

bool GridTableColumn::isSortingEnabled() const
{
    Q_D(const GridTableColumn);
    return d->sortingEnabled;
}

// Switching sorting off also removes the column's present sort order; switching it on again does
// not bring that order back.
void GridTableColumn::setSortingEnabled(bool enabled)
{
    Q_D(GridTableColumn);
    d->sortingEnabled = enabled;
    if (!enabled)
        setSortOrder(GridSortEntry::NoSort);
}

bool GridTableColumn::isClickSortingEnabled() const
{
    Q_D(const GridTableColumn);
    return d->clickSortingEnabled;
}

void GridTableColumn::setClickSortingEnabled(bool enabled)
{
    Q_D(GridTableColumn);
    d->clickSortingEnabled = enabled;
    if (!enabled)
        setSortOrder(GridSortEntry::NoSort);
}

bool GridTableColumn::isGroupingEnabled() const
{
    Q_D(const GridTableColumn);
    return d->groupingEnabled;
}

// Withdrawing the permission ungroups the column at once, so a grouped column never stays behind
// with grouping disabled.
void GridTableColumn::setGroupingEnabled(bool enabled)
{
    Q_D(GridTableColumn);
    d->groupingEnabled = enabled;
    if (!enabled)
        setGroupIndex(-1);
}

bool GridTableColumn::isHideWhenGrouped() const
{
    Q_D(const GridTableColumn);
    return d->hideWhenGrouped;
}

void GridTableColumn::setHideWhenGrouped(bool hide)
{
    Q_D(GridTableColumn);
    d->hideWhenGrouped = hide;
}

int GridTableColumn::defaultIndex() const
{
    return tableView()->defaultIndex(const_cast<GridTableColumn *>(this));
}

void GridTableColumn::setDefaultIndex(int value)
{
    tableView()->notifyReserved(this, value);
}

int GridTableColumn::bandRowIndex() const
{
    Q_D(const GridTableColumn);
    return d->bandRowIndex;
}

void GridTableColumn::setBandRowIndex(int index)
{
    Q_D(GridTableColumn);
    d->bandRowIndex = index;
}

int GridTableColumn::editorType() const
{
    Q_D(const GridTableColumn);
    return d->editorType;
}

void GridTableColumn::setEditorType(int type)
{
    Q_D(GridTableColumn);
    d->editorType = type;
    // Even the same type drops the repository. The next editorRepository() call has the view
    // create a new one, after the new type has been stored.
    setEditorRepository(nullptr);
}

// The view's choice is kept until it is replaced, with a note of whether the controller had a row
// 0 at the time. If the table was empty then, the first call after a row appears drops that
// repository and asks the view again. A pointer returned earlier can therefore become invalid, and
// callers should fetch it anew.
GridEditorRepositoryBase *GridTableColumn::editorRepository()
{
    Q_D(GridTableColumn);
    GridTableView *view = tableView();
    // A choice made without a first row would keep an empty table read-only for good.
    if (d->editorRepository && d->repositoryWithoutRow && view->controller()->row(0))
        setEditorRepository(nullptr);
    if (!d->editorRepository) {
        d->editorRepository = view->createEditorRepository(this);
        d->repositoryWithoutRow = !view->controller()->row(0);
    }
    return d->editorRepository;
}

// Takes ownership of the repository; null means that the view chooses one at the next use.
void GridTableColumn::setEditorRepository(GridEditorRepositoryBase *repository)
{
    Q_D(GridTableColumn);
    // Without this test, setting the same repository again would delete the one being installed.
    if (repository == d->editorRepository)
        return;
    // The cells' editors must go before the repository that made them.
    GridTableViewPrivate::get(tableView())->destroyColumnEditors(this);
    delete d->editorRepository;
    d->editorRepository = repository;
    // A repository set from outside is final and must not be dropped when the first row arrives.
    // For one made by the view, editorRepository() sets the flag after this call.
    d->repositoryWithoutRow = false;
}

// In vertical mode the top and bottom fifths come first, and the rest is split into a left and a
// right half. In a section 100 wide and 20 high, y from 0 to 3 is above and 17 to 20 below;
// otherwise x from 0 to 50 is before and 51 to 100 after. Below a height of 5 the fifth rounds to
// 0, which leaves only the halves. The halves look at x alone.
int sectionDropZone(const GridGraphicPrimitive *section, const QPoint &point, bool vertical)
{
    if (!section)
        return GridTableColumn::NoDropZone;
    const int w = section->width();
    const int h = section->height();
    const int x = point.x();
    const int y = point.y();
    if (vertical) {
        if (y >= 0 && y < h / 5)
            return GridTableColumn::DropAbove;
        if (y > h - h / 5 && y <= h)
            return GridTableColumn::DropBelow;
    }
    if (x >= 0 && x <= w / 2)
        return GridTableColumn::DropBefore;
    if (x > w / 2 && x <= w)
        return GridTableColumn::DropAfter;
    return GridTableColumn::NoDropZone;
}

int GridTableColumn::dropZone(const QPoint &point, bool vertical) const
{
    return sectionDropZone(columnGraphic(), point, vertical);
}

void GridTableColumn::headerClicked(QMouseEvent *event)
{
    Q_D(GridTableColumn);
    GridTableView *view = tableView();
    const GridTableViewOptions *options = view->options();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const int current = sortOrder();
    const int order = control ? GridSortEntry::NoSort
                              : (current == GridSortEntry::Descending ? GridSortEntry::Ascending : GridSortEntry::Descending);
    const bool regroup = options->appearanceStyle() == GridTableViewOptions::FlatAppearance && groupIndex() == -1;
    // Worked out before anything changes, so the permission test below judges the state the click
    // would lead to.
    const bool grouped = regroup || groupIndex() != -1;

    // A click the permissions refuse changes nothing: neither the other
    // columns' sorting nor, in appearance style 1, the grouping.
    if (order != GridSortEntry::NoSort) {
        const bool allowed = grouped ? options->isSortingEnabled() && d->sortingEnabled
                                     : options->isGroupingEnabled() && d->clickSortingEnabled;
        if (!allowed)
            return;
    }

    // Clearing, regrouping and sorting then reach the view as one update, which ends when the
    // method returns.
    GridViewUpdateLocker lock(view);
    // A plain click sorts by this column alone. Shift keeps the other columns' sorting, and
    // Control removes only this column's.
    if (!control && modifiers != Qt::ShiftModifier)
        view->controller()->clearSortColumns();
    if (regroup) {
        // The old groups go first, so this column becomes the only group.
        view->ungroupAll();
        setGroupIndex(0);
    }
    // Comes last, because clearSortColumns() would otherwise wipe out the new order.
    setSortOrder(order);
}

GridDragDropObject *GridTableColumn::createDragObject(const QPoint &point, GridGraphicPrimitive *source)
{
    return new GridTableDragColumnObject(tableView(), point, this, source);
}

bool GridTableColumn::isToolTipEnabled() const
{
    return tableView()->options()->isColumnToolTipEnabled();
}

} // namespace Tavlon
