/*
 * Keeps a column's look and binding in a private object and passes questions of position and
 * visibility to the view. Most setters here only store a value; the alignment and visibility
 * setters also call the view. The view pointer is used unchecked, so a column needs a view that
 * outlives those calls. The binding is null until createDataBinding runs.
 */
#include "gridcolumnbase.h"
#include "gridcolumnbase_p.h"

#include "griddragdropobject.h"
#include "gridviewbase.h"
#include "modeldatabinding.h"

#include <algorithm>

namespace Tavlon {

GridColumnBasePrivate::GridColumnBasePrivate() = default;

GridColumnBasePrivate::~GridColumnBasePrivate() = default;

GridColumnBase::GridColumnBase(GridViewBase *view, const QString &caption)
    : GridColumnBase(*new GridColumnBasePrivate, view, caption)
{
}

// Takes ownership of dd, which must come from new, since the scoped pointer deletes it.
GridColumnBase::GridColumnBase(GridColumnBasePrivate &dd, GridViewBase *view, const QString &caption)
    : d_ptr(&dd)
{
    Q_D(GridColumnBase);
    d->q_ptr = this;
    d->view = view;
    d->caption = caption;
}

GridColumnBase::~GridColumnBase()
{
    Q_D(GridColumnBase);
    delete d->dataBinding;
    d->dataBinding = nullptr;
}

GridViewBase *GridColumnBase::view() const
{
    Q_D(const GridColumnBase);
    return d->view;
}

int GridColumnBase::columnIndex() const
{
    Q_D(const GridColumnBase);
    return d->view->columnIndex(const_cast<GridColumnBase *>(this));
}

ModelDataBinding *GridColumnBase::dataBinding() const
{
    Q_D(const GridColumnBase);
    return d->dataBinding;
}

QString GridColumnBase::caption() const
{
    Q_D(const GridColumnBase);
    return d->caption;
}

// Stores the text without telling the view, as the icon and elide mode setters do.
void GridColumnBase::setCaption(const QString &caption)
{
    Q_D(GridColumnBase);
    d->caption = caption;
}

QIcon GridColumnBase::icon() const
{
    Q_D(const GridColumnBase);
    return d->icon;
}

void GridColumnBase::setIcon(const QIcon &icon)
{
    Q_D(GridColumnBase);
    d->icon = icon;
}

int GridColumnBase::iconApperance() const
{
    Q_D(const GridColumnBase);
    return d->iconApperance;
}

void GridColumnBase::setIconApperance(int appearance)
{
    Q_D(GridColumnBase);
    d->iconApperance = appearance;
}

Qt::Alignment GridColumnBase::textAlignment() const
{
    Q_D(const GridColumnBase);
    return d->textAlignment;
}

void GridColumnBase::setTextAlignment(Qt::Alignment alignment)
{
    Q_D(GridColumnBase);
    if (alignment == d->textAlignment)
        return;
    d->textAlignment = alignment;
    d->view->columnAlignmentChanged(this);
}

Qt::TextElideMode GridColumnBase::textElideMode() const
{
    Q_D(const GridColumnBase);
    return d->textElideMode;
}

void GridColumnBase::setTextElideMode(Qt::TextElideMode mode)
{
    Q_D(GridColumnBase);
    d->textElideMode = mode;
}

bool GridColumnBase::isVisible() const
{
    Q_D(const GridColumnBase);
    return d->view->isColumnVisible(const_cast<GridColumnBase *>(this));
}

void GridColumnBase::setVisible(bool visible)
{
    Q_D(GridColumnBase);
    // Stored before the view is told, so a view that answers isVisible() from the flag already
    // finds the new value.
    d->visible = visible;
    d->view->setColumnVisible(this, visible);
}

GridColumnGraphic *GridColumnBase::columnGraphic() const
{
    Q_D(const GridColumnBase);
    return d->columnGraphic;
}

int GridColumnBase::clampWidth(int width) const
{
    // The maximum is applied last: with limits 50 and 30, a width of 40 is raised to 50 and then
    // cut to 30.
    return std::min(std::max(minWidth(), width), maxWidth());
}

void GridColumnBase::createDataBinding()
{
    Q_D(GridColumnBase);
    // A second call replaces the binding, so pointers got earlier from dataBinding() no longer
    // hold.
    delete d->dataBinding;
    d->dataBinding = new ModelDataBinding(d->view->controller(), -1);
}

GridDragDropObject *GridColumnBase::createDragObject(const QPoint &, GridGraphicPrimitive *source)
{
    return new GridDragDropObject(source);
}

} // namespace Tavlon
