#pragma once

#include "tvlexport.h"

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QTime>

#include <functional>

class QWidget;

namespace Tavlon {

class GridEffect;
class GridGraphicPrimitive;

// The cross-fade animator of a site: keeps the running effects and repaints
// their primitives every 50 ms while there are any. Created without a QObject
// parent by the site and deleted by it.
class TVL_EXPORT Effects : public QObject
{
public:
    // The time source of every effect; tests set their own.
    using Clock = std::function<QTime()>;

    explicit Effects(QWidget *widget);
    ~Effects() override;

    QWidget *widget() const { return m_widget; }

    // Takes ownership, marks the effect running and starts the timer.
    void addEffect(GridEffect *effect);
    // The first effect of the primitive, or null.
    GridEffect *findEffect(const GridGraphicPrimitive *primitive) const;
    // Takes every occurrence of the effect out of the list and deletes it.
    void removeEffect(GridEffect *effect);
    QList<GridEffect *> effectList() const { return m_effects; }

    // One animation step: repaints the animated primitives as one region and
    // deletes the effects that have finished. The timer runs it.
    void animate();
    // True exactly while there are effects.
    bool isTimerActive() const { return m_timer.isActive(); }

    static QTime currentTime();
    // An empty clock goes back to the system time.
    static void setClock(Clock clock);

    static constexpr int TickInterval = 50; // milliseconds

protected:
    bool event(QEvent *event) override;

private:
    QWidget *m_widget; // not owned
    QList<GridEffect *> m_effects; // owned
    QBasicTimer m_timer;
};

} // namespace Tavlon
