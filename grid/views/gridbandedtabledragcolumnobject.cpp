/*
 * Decides where a dragged column or band may land in a banded view and carries out the drop. While
 * the mouse moves, dragOverColumn() clears the last target, picks a handler by the kinds of the
 * dragged and the hovered item, and the handler records band, row, insert index or band move mode
 * and shows arrows. dropped() later reads only these recorded values, with -1 meaning that nothing
 * is to change. A drop is refused when the two items differ in their fixed kind.
 */
#include "gridbandedtabledragcolumnobject.h"

#include "columnarrowwidget.h"
#include "gridbandedtablecolumn.h"
#include "gridbandedtableview.h"
#include "gridbandedtableview_p.h"
#include "gridbandedtableviewoptions.h"
#include "gridtableband.h"
#include "gridtablecolumn.h"
#include "gridtablecolumn_p.h"
#include "gridtablecolumngraphic.h"

namespace Tavlon {

namespace {

bool isSideZone(int zone)
{
    return zone == GridTableColumn::DropBefore || zone == GridTableColumn::DropAfter;
}

// The index counts with the dragged item still in place: before a target at 3 gives 3, after it
// gives 4. Callers subtract one where the dragged item sits ahead of the target among the same
// siblings.
int insertIndexByZone(const GridTableColumnBase *target, int zone)
{
    return target->visualIndex() + (zone == GridTableColumn::DropAfter ? 1 : 0);
}

} // namespace

GridBandedTableDragColumnObject::GridBandedTableDragColumnObject(
    GridBandedTableView *view, const QPoint &pressPoint, GridColumnBase *column, GridGraphicPrimitive *source)
    : GridTableDragColumnObject(view, pressPoint, column, source)
{
}

GridBandedTableView *GridBandedTableDragColumnObject::bandedView() const
{
    return static_cast<GridBandedTableView *>(view());
}

void GridBandedTableDragColumnObject::resetTarget()
{
    GridTableDragColumnObject::resetTarget();
    m_targetBandIndex = -1;
    m_targetRowIndex = -1;
    m_newRowIndex = -1;
    m_bandDropMode = NoBandMove;
}

// A null target or one of another class matches none of the four pairs and is refused.
bool GridBandedTableDragColumnObject::dragOverColumn(const QPoint &point, GridColumnBase *target)
{
    resetTarget();
    const bool draggedBand = qobject_cast<GridTableBand *>(column());
    const bool draggedColumn = qobject_cast<GridBandedTableColumn *>(column());
    const bool targetBand = qobject_cast<GridTableBand *>(target);
    const bool targetColumn = qobject_cast<GridBandedTableColumn *>(target);
    bool accepted = false;
    if (draggedBand && targetColumn)
        accepted = dragBandOverColumn(point, target);
    else if (draggedBand && targetBand)
        accepted = dragBandOverBand(point, target);
    else if (draggedColumn && targetColumn)
        accepted = dragColumnOverColumn(point, target);
    else if (draggedColumn && targetBand)
        accepted = dragColumnOverBand(point, target);
    // A refusal leaves nothing behind for the drop.
    if (!accepted)
        resetTarget();
    return accepted;
}

bool GridBandedTableDragColumnObject::dragBandOverColumn(const QPoint &point, GridColumnBase *target)
{
    GridBandedTableView *view = bandedView();
    auto *band = static_cast<GridTableBand *>(column());
    auto *over = static_cast<GridBandedTableColumn *>(target);
    if (view->columnFixedKind(band) != view->columnFixedKind(over) || !view->bandedOptions()->isBandNestingEnabled())
        return false;
    // Only the upper zone of a column counts for a band. The target recorded below is the band
    // that holds the column, not the column itself.
    if (sectionDropZone(over->headerGraphic(), point, true) != GridTableColumn::DropAbove)
        return false;
    // Above its own column the band would go above itself.
    if (!over->band() || over->band() == band)
        return false;
    m_targetBandIndex = over->bandIndex();
    m_bandDropMode = GridBandedTableView::MoveAbove;
    showVerticalArrows(over, GridTableColumn::DropAbove);
    return true;
}

bool GridBandedTableDragColumnObject::dragBandOverBand(const QPoint &point, GridColumnBase *target)
{
    GridBandedTableView *view = bandedView();
    auto *band = static_cast<GridTableBand *>(column());
    auto *over = static_cast<GridTableBand *>(target);
    if (view->columnFixedKind(band) != view->columnFixedKind(over))
        return false;
    const int zone = sectionDropZone(over->headerGraphic(), point, view->bandedOptions()->isBandNestingEnabled());
    if (isSideZone(zone)) {
        if (over == band)
            return false;
        int index = insertIndexByZone(over, zone);
        // Among siblings, taking the band out shifts the later ones down. A band at 1 dropped
        // after one at 3 gives 4, less 1 makes 3.
        if (over->parentBand() == band->parentBand()) {
            if (band->visualIndex() < over->visualIndex())
                --index;
            // The band would stay where it is, so the drop is refused. A hidden band dropped
            // beside a visible one is still accepted, because dropped() makes it visible.
            if (index == band->visualIndex() && band->isVisible() == over->isVisible())
                return false;
        }
        // For a side drop this is the future parent of the band, and the move mode stays
        // NoBandMove. For a drop above or below it is the hovered band itself.
        m_targetBandIndex = over->parentBandIndex();
        setInsertIndex(index);
        showHeaderArrows(over, zone);
        return true;
    }
    if (zone != GridTableColumn::DropAbove && zone != GridTableColumn::DropBelow)
        return false;
    // Above or below itself the band has nowhere to go.
    if (over == band)
        return false;
    m_targetBandIndex = view->bandIndex(over);
    m_bandDropMode
        = zone == GridTableColumn::DropAbove ? GridBandedTableView::MoveAbove : GridBandedTableView::MoveBelow;
    showVerticalArrows(over, zone);
    return true;
}

bool GridBandedTableDragColumnObject::dragColumnOverColumn(const QPoint &point, GridColumnBase *target)
{
    GridBandedTableView *view = bandedView();
    auto *dragged = static_cast<GridBandedTableColumn *>(column());
    auto *over = static_cast<GridBandedTableColumn *>(target);
    if (view->columnFixedKind(dragged) != view->columnFixedKind(over))
        return false;
    const bool sameBand = over->band() == dragged->band();
    // Within the same band the value stays -1, so dropped() does not touch the band.
    if (!sameBand)
        m_targetBandIndex = over->bandIndex();
    const int zone = sectionDropZone(over->headerGraphic(), point, view->bandedOptions()->isColumnRowChangeEnabled());
    if (isSideZone(zone)) {
        if (over == dragged)
            return false;
        int index = insertIndexByZone(over, zone);
        // A row of another band is another row, whatever its number.
        const bool sameRow = sameBand && over->rowIndex() == dragged->rowIndex();
        if (!sameRow)
            m_targetRowIndex = over->rowIndex();
        // The shift applies across rows too, as long as the band is the same: a column at 0
        // dropped before one at 2 gets 2 - 1 = 1. In another band nothing is taken out ahead of
        // the target, so the index stands.
        if (sameBand) {
            if (dragged->visualIndex() < over->visualIndex())
                --index;
            // An unchanged index is refused only within the same row; in another row the drop
            // still changes the row.
            if (sameRow && index == dragged->visualIndex() && dragged->isVisible() == over->isVisible())
                return false;
        }
        setInsertIndex(index);
        showHeaderArrows(over, zone);
        return true;
    }
    // These zones ask for a new row: over a column in row 2, above gives row 2 and below gives row
    // 3. Unlike the side zones, they also accept the dragged column itself as the target.
    if (zone == GridTableColumn::DropAbove) {
        m_newRowIndex = over->rowIndex();
    } else if (zone == GridTableColumn::DropBelow) {
        m_newRowIndex = over->rowIndex() + 1;
    } else {
        return false;
    }
    showVerticalArrows(over, zone);
    return true;
}

bool GridBandedTableDragColumnObject::dragColumnOverBand(const QPoint &point, GridColumnBase *target)
{
    GridBandedTableView *view = bandedView();
    auto *dragged = static_cast<GridBandedTableColumn *>(column());
    auto *over = static_cast<GridTableBand *>(target);
    if (view->columnFixedKind(dragged) != view->columnFixedKind(over)
        || !view->bandedOptions()->isColumnRowChangeEnabled() || !over->isLeafBand())
        return false;
    if (sectionDropZone(over->headerGraphic(), point, true) != GridTableColumn::DropBelow)
        return false;
    // Directly below a leaf band's header lies its first row. If it is the column's own band,
    // setBandIndex() returns early on the drop and only the new row takes effect.
    m_newRowIndex = 0;
    m_targetBandIndex = view->bandIndex(over);
    showVerticalArrows(over, GridTableColumn::DropBelow);
    return true;
}

// Marks a horizontal drop line with an arrow at each end, at the top or bottom edge of the target
// section.
void GridBandedTableDragColumnObject::showVerticalArrows(GridColumnBase *target, int zone)
{
    auto *object = static_cast<GridTableColumnBase *>(target);
    GridGraphicPrimitive *section = object->headerGraphic();
    if (!section)
        return;
    // A column's line runs over its band's section.
    GridGraphicPrimitive *extent = section;
    if (auto *tableColumn = qobject_cast<GridBandedTableColumn *>(target)) {
        if (GridTableBand *band = tableColumn->band()) {
            if (band->headerGraphic())
                extent = band->headerGraphic();
        }
    }
    const int y = section->mapToGlobal(QPoint(0, zone == GridTableColumn::DropBelow ? section->height() : 0)).y();
    QPoint areaLeft;
    int areaWidth = 0;
    horizontalScrollArea(target, &areaLeft, &areaWidth);
    const int extentLeft = extent->mapToGlobal(QPoint(0, 0)).x();
    // The line is clipped to the scroll area. An extent from 100 to 400 in an area from 150 to 350
    // gives arrows at 150 and 350.
    const int left = qMax(extentLeft, areaLeft.x());
    const int right = qMin(extentLeft + extent->width(), areaLeft.x() + areaWidth);
    // The right arrow ends where the line starts and the left arrow begins where it ends, both
    // centred on the line's height.
    rightArrow()->move(left - rightArrow()->width(), y - 1 - rightArrow()->height() / 2);
    leftArrow()->move(right, y - 1 - leftArrow()->height() / 2);
    rightArrow()->show();
    leftArrow()->show();
    upArrow()->hide();
    downArrow()->hide();
}

void GridBandedTableDragColumnObject::horizontalScrollArea(GridColumnBase *column, QPoint *topLeft, int *width) const
{
    // The area is measured for the top-level band, or for the column itself when there is none.
    GridTableBand *top = GridBandedTableViewPrivate::topLevelBand(column);
    GridTableDragColumnObject::horizontalScrollArea(top ? static_cast<GridColumnBase *>(top) : column, topLeft, width);
}

void GridBandedTableDragColumnObject::dropped()
{
    GridBandedTableView *view = bandedView();
    if (auto *tableColumn = qobject_cast<GridBandedTableColumn *>(column())) {
        tableColumn->setVisible(true);
        // The band comes first, because the recorded rows are numbered within the target band. A
        // new row and an existing target row are never both set. The base class finishes the drop
        // once band and row are settled.
        if (m_targetBandIndex != -1)
            tableColumn->setBandIndex(m_targetBandIndex);
        if (m_newRowIndex != -1)
            view->insertColumnRow(m_newRowIndex, tableColumn);
        if (m_targetRowIndex != -1)
            tableColumn->setRowIndex(m_targetRowIndex);
        GridTableDragColumnObject::dropped();
        return;
    }
    auto *band = qobject_cast<GridTableBand *>(column());
    if (!band)
        return;
    band->setVisible(true);
    // A move above or below needs no insert index, so it ends here.
    if (m_bandDropMode == GridBandedTableView::MoveAbove || m_bandDropMode == GridBandedTableView::MoveBelow) {
        view->moveBand(band, m_targetBandIndex, m_bandDropMode);
        return;
    }
    // Only a drop beside a band places it; other targets (the field chooser,
    // the group panel) leave it where it is.
    int index = insertIndex();
    if (index == -1)
        return;
    // Beside one of its own child bands: the children move up into its place first.
    if (m_targetBandIndex == view->bandIndex(band))
        index += band->visualIndex();
    // The parent is set first, since the index counts among the new parent's children. For a band
    // at 2 dropped before its own child at 1, the index is 1 + 2 = 3.
    band->setParentBandIndex(m_targetBandIndex);
    band->setVisualIndex(index);
}

} // namespace Tavlon
