/*
 * Drives the application's override cursor through a drag: start() pushes an entry, moveTo()
 * replaces it and stop() pops it, so each start() needs its stop().
 */
#include "griddragdropobject.h"

#include <QApplication>

namespace Tavlon {

GridDragDropObject::GridDragDropObject(GridGraphicPrimitive *source)
    : m_source(source)
    , m_forbiddenCursor(Qt::ForbiddenCursor)
    , m_acceptCursor(Qt::ArrowCursor)
{
}

GridDragDropObject::~GridDragDropObject()
{
    m_source = nullptr;
    m_target = nullptr;
}

void GridDragDropObject::start()
{
    QApplication::setOverrideCursor(m_forbiddenCursor);
}

void GridDragDropObject::moveTo(const QPoint &)
{
    // Looks only at the target, which has to be set before this call.
    QApplication::changeOverrideCursor(m_target ? m_acceptCursor : m_forbiddenCursor);
}

void GridDragDropObject::dropped() { }

void GridDragDropObject::stop()
{
    QApplication::restoreOverrideCursor();
}

void GridDragDropObject::paint(QPainter *) { }

} // namespace Tavlon
