#include "gridtablecolumn.h"

#include "grideditorrepositorybase.h"
#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridtablecolumngraphic.h"
#include "gridtabledragcolumnobject.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

#include <QMouseEvent>

namespace Tavlon {

GridTableColumn::GridTableColumn(GridTableView *view, const QString &caption)
    : GridTableColumnBase(view, caption)
{
}

GridTableColumn::~GridTableColumn()
{
    tableView()->setColumnVisible(this, false);
    setGroupIndex(-1);
    delete m_editorRepository;
    m_editorRepository = nullptr;
}

int GridTableColumn::sortOrder() const
{
    return tableView()->columnSortOrder(const_cast<GridTableColumn *>(this));
}

void GridTableColumn::setSortOrder(int order)
{
    tableView()->setColumnSortOrder(this, order, m_sortEntryFlagA, m_sortEntryFlagB);
}

int GridTableColumn::groupIndex() const
{
    return tableView()->groupIndex(const_cast<GridTableColumn *>(this));
}

void GridTableColumn::setGroupIndex(int index)
{
    tableView()->setColumnGroupIndex(this, index, m_sortEntryFlagA, m_sortEntryFlagB);
}

void GridTableColumn::setSortingEnabled(bool enabled)
{
    m_sortingEnabled = enabled;
    if (!enabled)
        setSortOrder(GridSortEntry::NoSort);
}

void GridTableColumn::setClickSortingEnabled(bool enabled)
{
    m_clickSortingEnabled = enabled;
    if (!enabled)
        setSortOrder(GridSortEntry::NoSort);
}

void GridTableColumn::setGroupingEnabled(bool enabled)
{
    m_groupingEnabled = enabled;
    if (!enabled)
        setGroupIndex(-1);
}

int GridTableColumn::defaultIndex() const
{
    return tableView()->defaultIndex(const_cast<GridTableColumn *>(this));
}

void GridTableColumn::setDefaultIndex(int value)
{
    tableView()->notifyReserved(this, value);
}

void GridTableColumn::setEditorType(int type)
{
    m_editorType = type;
    setEditorRepository(nullptr);
}

GridEditorRepositoryBase *GridTableColumn::editorRepository()
{
    GridTableView *view = tableView();
    // A choice made without a first row would keep an empty table read-only for good.
    if (m_editorRepository && m_repositoryWithoutRow && view->controller()->row(0))
        setEditorRepository(nullptr);
    if (!m_editorRepository) {
        m_editorRepository = view->createEditorRepository(this);
        m_repositoryWithoutRow = !view->controller()->row(0);
    }
    return m_editorRepository;
}

void GridTableColumn::setEditorRepository(GridEditorRepositoryBase *repository)
{
    if (repository == m_editorRepository)
        return;
    tableView()->destroyColumnEditors(this);
    delete m_editorRepository;
    m_editorRepository = repository;
    m_repositoryWithoutRow = false;
}

int GridTableColumn::dropZone(const QPoint &point, bool vertical) const
{
    const GridGraphicPrimitive *section = columnGraphic();
    if (!section)
        return 0;
    const int w = section->width();
    const int h = section->height();
    const int x = point.x();
    const int y = point.y();
    if (vertical) {
        if (y >= 0 && y < h / 5)
            return 3;
        if (y > h - h / 5 && y <= h)
            return 4;
    }
    if (x >= 0 && x <= w / 2)
        return 1;
    if (x > w / 2 && x <= w)
        return 2;
    return 0;
}

void GridTableColumn::headerClicked(QMouseEvent *event)
{
    GridTableView *view = tableView();
    const GridTableViewOptions *options = view->options();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const int current = sortOrder();
    const int order = control ? GridSortEntry::NoSort
                              : (current == GridSortEntry::Descending ? GridSortEntry::Ascending : GridSortEntry::Descending);
    const bool regroup = options->appearanceStyle() == GridTableViewOptions::FlatAppearance && groupIndex() == -1;
    const bool grouped = regroup || groupIndex() != -1;

    // A click the permissions refuse changes nothing: neither the other
    // columns' sorting nor, in appearance style 1, the grouping.
    if (order != GridSortEntry::NoSort) {
        const bool allowed = grouped ? options->isSortingEnabled() && m_sortingEnabled
                                     : options->isGroupingEnabled() && m_clickSortingEnabled;
        if (!allowed)
            return;
    }

    GridViewUpdateLocker lock(view);
    if (!control && modifiers != Qt::ShiftModifier)
        view->controller()->clearSortColumns();
    if (regroup) {
        view->ungroupAll();
        setGroupIndex(0);
    }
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
