#include "gridcolumnbase.h"

#include "griddragdropobject.h"
#include "gridviewbase.h"
#include "modeldatabinding.h"

#include <algorithm>

namespace Tavlon {

GridColumnBase::GridColumnBase(GridViewBase *view, const QString &caption)
    : m_view(view)
    , m_caption(caption)
{
}

GridColumnBase::~GridColumnBase()
{
    delete m_dataBinding;
}

int GridColumnBase::columnIndex() const
{
    return m_view->columnIndex(const_cast<GridColumnBase *>(this));
}

void GridColumnBase::setTextAlignment(Qt::Alignment alignment)
{
    if (alignment == m_textAlignment)
        return;
    m_textAlignment = alignment;
    m_view->columnAlignmentChanged(this);
}

bool GridColumnBase::isVisible() const
{
    return m_view->isColumnVisible(const_cast<GridColumnBase *>(this));
}

void GridColumnBase::setVisible(bool visible)
{
    m_visible = visible;
    m_view->setColumnVisible(this, visible);
}

int GridColumnBase::clampWidth(int width) const
{
    return std::min(std::max(minWidth(), width), maxWidth());
}

void GridColumnBase::createDataBinding()
{
    delete m_dataBinding;
    m_dataBinding = new ModelDataBinding(m_view->controller(), -1);
}

} // namespace Tavlon

namespace Tavlon {

GridDragDropObject *GridColumnBase::createDragObject(const QPoint &, GridGraphicPrimitive *source)
{
    return new GridDragDropObject(source);
}

} // namespace Tavlon
