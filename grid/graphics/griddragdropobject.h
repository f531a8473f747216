#pragma once

#include "tvlexport.h"

#include <QCursor>
#include <QObject>

class QPainter;

namespace Tavlon {

class GridGraphicPrimitive;

// The base of every drag inside a grid (moving, sizing, selecting). A
// primitive creates it on a left press; the site owns it while the drag
// lasts, starts it, tells it where the mouse is and which primitive accepts
// the drop, lets it paint over the grid, then stops and deletes it.
//
// Between start() and stop() the application's override-cursor stack holds
// exactly one entry of the object's, which moveTo() changes in place.
class TVL_EXPORT GridDragDropObject : public QObject
{
    Q_OBJECT

public:
    explicit GridDragDropObject(GridGraphicPrimitive *source);
    ~GridDragDropObject() override;

    // The primitive that created the drag; null once it is destroyed.
    GridGraphicPrimitive *source() const { return m_source; }
    void setSource(GridGraphicPrimitive *source) { m_source = source; }
    // The primitive that accepted the last move, or null.
    GridGraphicPrimitive *target() const { return m_target; }
    void setTarget(GridGraphicPrimitive *target) { m_target = target; }

    // Start on the press itself instead of after the start distance.
    bool startOnPress() const { return m_startOnPress; }
    void setStartOnPress(bool startOnPress) { m_startOnPress = startOnPress; }

    QCursor forbiddenCursor() const { return m_forbiddenCursor; }
    void setForbiddenCursor(const QCursor &cursor) { m_forbiddenCursor = cursor; }
    void resetForbiddenCursor() { m_forbiddenCursor = QCursor(Qt::ForbiddenCursor); }
    QCursor acceptCursor() const { return m_acceptCursor; }
    void setAcceptCursor(const QCursor &cursor) { m_acceptCursor = cursor; }
    void resetAcceptCursor() { m_acceptCursor = QCursor(Qt::ArrowCursor); }

    virtual void start();
    // point: widget coordinates of the site.
    virtual void moveTo(const QPoint &point);
    // Called after the target's dropEvent.
    virtual void dropped();
    virtual void stop();
    // Paints feedback over the grid, in widget coordinates, while dragging.
    virtual void paint(QPainter *painter);

private:
    GridGraphicPrimitive *m_source; // not owned
    GridGraphicPrimitive *m_target = nullptr; // not owned
    bool m_startOnPress = false;
    QCursor m_forbiddenCursor;
    QCursor m_acceptCursor;
};

} // namespace Tavlon
