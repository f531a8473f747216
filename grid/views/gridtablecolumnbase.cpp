/*
 * Answers a header column's questions mostly by asking the table view, which knows the order, the
 * limits and the neighbours. The column itself stores the wanted width, its permissions and the
 * header editor. A header section exists only while the column is shown, so width and editor
 * changes are stored first and then pushed into the section if there is one.
 */
#include "gridtablecolumnbase.h"
#include "gridtablecolumnbase_p.h"

#include "grid.h"
#include "gridgraphicsite.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

#include <QStyleOptionHeader>

#include <algorithm>

namespace Tavlon {

GridTableColumnBasePrivate::GridTableColumnBasePrivate() = default;

GridTableColumnBasePrivate::~GridTableColumnBasePrivate() = default;

GridTableColumnBase::GridTableColumnBase(GridTableView *view, const QString &caption)
    : GridTableColumnBase(*new GridTableColumnBasePrivate, view, caption)
{
}

GridTableColumnBase::GridTableColumnBase(GridTableColumnBasePrivate &dd, GridTableView *view, const QString &caption)
    : GridColumnBase(dd, view, caption)
{
}

GridTableColumnBase::~GridTableColumnBase() = default;

// The unchecked cast holds because the constructors accept only a GridTableView.
GridTableView *GridTableColumnBase::tableView() const
{
    return static_cast<GridTableView *>(view());
}

GridTableColumnGraphic *GridTableColumnBase::headerGraphic() const
{
    return static_cast<GridTableColumnGraphic *>(columnGraphic());
}

int GridTableColumnBase::width() const
{
    Q_D(const GridTableColumnBase);
    return d->width;
}

// The section receives the clamped width, while the stored one may stay smaller under a group
// indent. With the minimum raised to 50, a call with 30 stores 30 and shows 50, and a call with 10
// stores 20. Without a section the clamped value is what is stored.
void GridTableColumnBase::setWidth(int width)
{
    Q_D(GridTableColumnBase);
    const int clamped = clampWidth(width);
    d->width = clamped;
    GridTableColumnGraphic *graphic = headerGraphic();
    if (!graphic)
        return;
    // The group indent raises the minimum; the wanted width survives it, so
    // that the column gets it back once the rows are ungrouped.
    if (tableView()->columnHasGroupIndent(this) && width < minWidth())
        d->width = std::max(width, 20);
    graphic->setWidth(clamped);
}

int GridTableColumnBase::fixedKind() const
{
    return tableView()->columnFixedKind(const_cast<GridTableColumnBase *>(this));
}

void GridTableColumnBase::setFixedKind(int kind)
{
    tableView()->setColumnFixedKind(this, kind);
}

GridTableColumnBase *GridTableColumnBase::leftSizingColumn() const
{
    return tableView()->leftSizingColumn(const_cast<GridTableColumnBase *>(this));
}

GridTableColumnBase *GridTableColumnBase::rightSizingColumn() const
{
    return tableView()->rightSizingColumn(const_cast<GridTableColumnBase *>(this));
}

bool GridTableColumnBase::isRemovingEnabled() const
{
    Q_D(const GridTableColumnBase);
    return d->removingEnabled;
}

void GridTableColumnBase::setRemovingEnabled(bool enabled)
{
    Q_D(GridTableColumnBase);
    d->removingEnabled = enabled;
}

bool GridTableColumnBase::isDraggingEnabled() const
{
    Q_D(const GridTableColumnBase);
    return d->draggingEnabled;
}

void GridTableColumnBase::setDraggingEnabled(bool enabled)
{
    Q_D(GridTableColumnBase);
    d->draggingEnabled = enabled;
}

bool GridTableColumnBase::isSizingEnabled() const
{
    Q_D(const GridTableColumnBase);
    return d->sizingEnabled;
}

void GridTableColumnBase::setSizingEnabled(bool enabled)
{
    Q_D(GridTableColumnBase);
    d->sizingEnabled = enabled;
}

GridTableColumnEditor *GridTableColumnBase::headerEditor() const
{
    Q_D(const GridTableColumnBase);
    return d->headerEditor;
}

// The editor is stored first because createEditorGraphic reads it back from the column, and the
// old graphic is deleted first because createEditorGraphic does nothing while one exists. The
// previous editor is not deleted, so the caller decides what becomes of it.
GridTableColumnEditor *GridTableColumnBase::setHeaderEditor(GridTableColumnEditor *editor)
{
    Q_D(GridTableColumnBase);
    GridTableColumnEditor *previous = d->headerEditor;
    d->headerEditor = editor;
    if (GridTableColumnGraphic *graphic = headerGraphic()) {
        graphic->deleteEditorGraphic();
        if (editor)
            graphic->createEditorGraphic();
    }
    return previous;
}

int GridTableColumnBase::minWidth() const
{
    return tableView()->columnMinWidth(this);
}

int GridTableColumnBase::maxWidth() const
{
    return tableView()->columnMaxWidth(this);
}

// A lone column has no sibling on either side and so is both first and last, which initStyleOption
// turns into OnlyOneSection.
bool GridTableColumnBase::isFirstVisible() const
{
    return !tableView()->previousSiblingColumn(const_cast<GridTableColumnBase *>(this));
}

bool GridTableColumnBase::isLastVisible() const
{
    return !tableView()->nextSiblingColumn(const_cast<GridTableColumnBase *>(this));
}

void GridTableColumnBase::initStyleOption(QStyleOptionHeader *option)
{
    Q_D(GridTableColumnBase);
    GridTableView *view = tableView();
    option->initFrom(view->grid());
    option->orientation = Qt::Horizontal;
    // Assigned rather than added, so that the grid widget's own state from initFrom, such as focus
    // or hover, does not show in the sections.
    option->state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Active;
    option->icon = icon();
    option->textAlignment = textAlignment();
    option->sortIndicator = QStyleOptionHeader::None;
    // Anything that is not a GridTableColumn fails the cast and keeps no arrow, as does a sort
    // order other than 1 or 2.
    if (auto *column = qobject_cast<GridTableColumn *>(this)) {
        const int order = column->sortOrder();
        if (order == 1)
            option->sortIndicator = QStyleOptionHeader::SortUp;
        else if (order == 2)
            option->sortIndicator = QStyleOptionHeader::SortDown;
    }
    const bool first = isFirstVisible();
    const bool last = isLastVisible();
    if (first && last)
        option->position = QStyleOptionHeader::OnlyOneSection;
    else if (first)
        option->position = QStyleOptionHeader::Beginning;
    else if (last)
        option->position = QStyleOptionHeader::End;
    else
        option->position = QStyleOptionHeader::Middle;
    option->selectedPosition = QStyleOptionHeader::NotAdjacent;
    if (GridTableColumnGraphic *graphic = headerGraphic()) {
        // A pressed section is drawn raised again once the press has turned into a drag.
        const bool sunken = graphic->isPressed() && graphic->site()->dragState() != GridGraphicSite::Dragging;
        option->state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        if (graphic->isHovered())
            option->state |= QStyle::State_MouseOver;
        option->rect = QRect(0, 0, graphic->width(), graphic->height());
    } else {
        // Both corner points are inclusive, so a column without a section is measured as 30 by 24
        // pixels.
        option->rect = QRect(QPoint(0, 0), QPoint(29, 23));
    }
    option->text = d->headerEditor ? QString() : caption();
    option->fontMetrics = QFontMetrics(view->options()->font());
}

int GridTableColumnBase::visualIndex() const
{
    return tableView()->columnVisualIndex(const_cast<GridTableColumnBase *>(this));
}

void GridTableColumnBase::setVisualIndex(int index)
{
    tableView()->setColumnVisualIndex(this, index);
}

// Sends the wanted width through setWidth again. A column that wants 30 but shows 50 under a group
// indent goes back to 30 here once the minimum has dropped that far.
void GridTableColumnBase::updateWidth()
{
    Q_D(GridTableColumnBase);
    setWidth(d->width);
}

} // namespace Tavlon
