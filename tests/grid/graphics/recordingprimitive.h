/*
 * Records calls as short text entries, such as "name:press(3,4)", in a string list the test
 * supplies, so a test can compare the order of events across several objects. The primitive
 * answers the engine's questions about scrolling, dragging, drops and wheel turns from public
 * fields the test sets, and its callbacks let a test run code in the middle of an event. The drag
 * object writes to a list in the same way and passes start, move and stop on to its base class.
 * Neither class owns its list, which must outlive them: the drag object still writes to it while
 * being destroyed.
 */
#pragma once

// A primitive for the engine's tests: fills itself with a colour and writes
// every call it receives to a shared log, with the point it was given.

#include "griddragdropobject.h"
#include "gridgraphicprimitive.h"
#include "gridgraphicsite.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>
#include <functional>

namespace TavlonTest {

inline QString pointText(const QPoint &p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

class RecordingPrimitive : public Tavlon::GridGraphicPrimitive
{
public:
    RecordingPrimitive(Tavlon::GridGraphicSite *site, Tavlon::GridGraphicPrimitive *parent, const QRect &rect,
        const QString &name, QStringList *log)
        : GridGraphicPrimitive(site, parent, rect)
        , name(name)
        , log(log)
    {
    }
    // Takes the site from the parent, so the parent must not be null; a root primitive needs the
    // constructor above.
    RecordingPrimitive(Tavlon::GridGraphicPrimitive *parent, const QRect &rect, const QString &name, QStringList *log)
        : RecordingPrimitive(parent->site(), parent, rect, name, log)
    {
    }
    ~RecordingPrimitive() override
    {
        // Runs before the base class destructor, while name, log and the other members are still
        // intact.
        if (onDestroy)
            onDestroy();
    }

    QString name;
    QStringList *log;
    QColor fill; // painted over the whole primitive when valid
    bool scrollable = false;
    QPoint offset;
    bool draggable = false;
    bool acceptsDrops = false;
    bool acceptWheel = false;
    // Set to false to keep mouse moves out of the log; the other events are still written.
    bool logMoves = true;
    std::function<void()> onPress;
    std::function<void()> onDestroy;
    std::function<Tavlon::GridDragDropObject *()> makeDrag;

    bool isScrollable() const override { return scrollable; }
    QPoint scrollOffset() const override { return offset; }

    void paintEvent(QPainter *painter) override
    {
        log->append(name + QStringLiteral(":paint"));
        // A default QColor is invalid, so without a fill the paint is logged but nothing is drawn.
        if (fill.isValid())
            painter->fillRect(QRect(0, 0, width(), height()), fill);
    }
    void mousePressEvent(const QPoint &p, QMouseEvent *) override
    {
        log->append(name + QStringLiteral(":press") + pointText(p));
        // The press is logged first, so entries the callback causes come after it.
        if (onPress)
            onPress();
    }
    void mouseMoveEvent(const QPoint &p, QMouseEvent *) override
    {
        if (logMoves)
            log->append(name + QStringLiteral(":move") + pointText(p));
    }
    void mouseReleaseEvent(const QPoint &p, QMouseEvent *) override
    {
        log->append(name + QStringLiteral(":release") + pointText(p));
    }
    void mouseDoubleClickEvent(const QPoint &p, QMouseEvent *) override
    {
        log->append(name + QStringLiteral(":doubleClick") + pointText(p));
    }
    void mouseOverEvent(const QPoint &p) override { log->append(name + QStringLiteral(":over") + pointText(p)); }
    void mouseOutEvent() override { log->append(name + QStringLiteral(":out")); }
    void wheelEvent(const QPoint &p, QWheelEvent *event) override
    {
        log->append(name + QStringLiteral(":wheel") + pointText(p));
        // Without acceptWheel the event's accepted flag is left as it arrived.
        if (acceptWheel)
            event->accept();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Writes the key code as a decimal number: Qt::Key_A gives "name:key65".
        log->append(name + QStringLiteral(":key") + QString::number(event->key()));
    }
    void focusInEvent(QFocusEvent *) override { log->append(name + QStringLiteral(":focusIn")); }
    void focusOutEvent(QFocusEvent *) override { log->append(name + QStringLiteral(":focusOut")); }
    void windowBlocked(QEvent *) override { log->append(name + QStringLiteral(":windowBlocked")); }
    void contextMenuEvent(const QPoint &p, QContextMenuEvent *event) override
    {
        log->append(name + QStringLiteral(":contextMenu") + pointText(p));
        // Unlike the mouse handlers above, this one also runs the base class handling after
        // logging.
        GridGraphicPrimitive::contextMenuEvent(p, event);
    }
    bool checkDragStart(const QPoint &) override { return draggable; }
    void startDragDrop() override { log->append(name + QStringLiteral(":startDragDrop")); }
    void stopDragDrop() override { log->append(name + QStringLiteral(":stopDragDrop")); }
    bool acceptDrop(const QPoint &, Tavlon::GridDragDropObject *) override { return acceptsDrops; }
    void dropEvent(const QPoint &p, Tavlon::GridDragDropObject *) override
    {
        log->append(name + QStringLiteral(":drop") + pointText(p));
    }
    Tavlon::GridDragDropObject *createDragDropObject(const QPoint &point) override
    {
        // An empty makeDrag leaves the choice to the base class.
        if (makeDrag)
            return makeDrag();
        return GridGraphicPrimitive::createDragDropObject(point);
    }
};

// A drag object that logs its life.
class RecordingDragObject : public Tavlon::GridDragDropObject
{
public:
    RecordingDragObject(Tavlon::GridGraphicPrimitive *source, QStringList *log)
        : GridDragDropObject(source)
        , log(log)
    {
    }
    ~RecordingDragObject() override { log->append(QStringLiteral("drag:delete")); }

    QStringList *log;

    void start() override
    {
        log->append(QStringLiteral("drag:start"));
        GridDragDropObject::start();
    }
    void moveTo(const QPoint &point) override
    {
        // The cast is unchecked, so a target must be a RecordingPrimitive or null; null is logged
        // as "none". The name is read before the base class handles the move.
        auto *t = static_cast<RecordingPrimitive *>(target());
        log->append(QStringLiteral("drag:moveTo") + pointText(point) + QLatin1Char(' ')
            + (t ? t->name : QStringLiteral("none")));
        GridDragDropObject::moveTo(point);
    }
    // Only logs; the base class version is not called, unlike in start, moveTo and stop.
    void dropped() override { log->append(QStringLiteral("drag:dropped")); }
    void stop() override
    {
        log->append(QStringLiteral("drag:stop"));
        GridDragDropObject::stop();
    }
};

} // namespace TavlonTest
