#pragma once

// Drives a column drag with real mouse events on a grid (or a field-chooser
// page), moving the real cursor with them: the drag objects read the global
// cursor position.

#include "tablefixture.h"

#include "columnarrowwidget.h"
#include "dragcolumnwidget.h"
#include "gridgraphicsite.h"
#include "gridtabledragcolumnobject.h"

#include <QCursor>
#include <QMouseEvent>

namespace TavlonTest {

struct ColumnDrag
{
    explicit ColumnDrag(QWidget *site)
        : site(site)
    {
    }

    void send(QEvent::Type type, const QPoint &global)
    {
        QCursor::setPos(global);
        const QPoint local = site->mapFromGlobal(global);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(site, &event);
    }
    // Presses at the point of the site and moves just past the start distance.
    void begin(const QPoint &sitePoint)
    {
        const QPoint global = site->mapToGlobal(sitePoint);
        send(QEvent::MouseButtonPress, global);
        send(QEvent::MouseMove, global + QPoint(QApplication::startDragDistance() + 1, 0));
    }
    void moveTo(const QPoint &global) { send(QEvent::MouseMove, global); }
    void release() { send(QEvent::MouseButtonRelease, QCursor::pos()); }
    Tavlon::GridTableDragColumnObject *object() const
    {
        auto *graphicSite = static_cast<Tavlon::GridGraphicSite *>(site);
        return qobject_cast<Tavlon::GridTableDragColumnObject *>(graphicSite->dragDropObject());
    }

    QWidget *site;
};

// Where a local point of a primitive lies on the screen.
inline QPoint globalOf(const Tavlon::GridGraphicPrimitive *primitive, const QPoint &local)
{
    return primitive->mapToGlobal(local);
}

inline QPoint globalCenterOf(const Tavlon::GridGraphicPrimitive *primitive)
{
    return primitive->mapToGlobal(QPoint(primitive->width() / 2, primitive->height() / 2));
}

} // namespace TavlonTest
