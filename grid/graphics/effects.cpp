/*
 * Runs the effects of one widget from a single timer that ticks only while there are effects. Each
 * tick gathers the areas of their primitives, deletes the effects that have stopped and asks the
 * widget for one repaint. The list owns its effects, and the clock is shared by all instances.
 */
#include "effects.h"

#include "grideffect.h"
#include "gridgraphicprimitive.h"

#include <QRegion>
#include <QTimerEvent>
#include <QWidget>

namespace Tavlon {

static Effects::Clock &effectClock()
{
    static Effects::Clock instance;
    return instance;
}

Effects::Effects(QWidget *widget)
    : m_widget(widget)
{
}

Effects::~Effects()
{
    while (!m_effects.isEmpty())
        removeEffect(m_effects.first());
    m_widget = nullptr;
    m_timer.stop();
}

void Effects::addEffect(GridEffect *effect)
{
    if (!effect)
        return;
    effect->setRunning(true);
    m_effects.append(effect);
    // A running timer isn't restarted, which would delay the next tick of the others.
    if (!m_timer.isActive())
        m_timer.start(TickInterval, this);
}

GridEffect *Effects::findEffect(const GridGraphicPrimitive *primitive) const
{
    for (GridEffect *effect : m_effects)
        if (effect->primitive() == primitive)
            return effect;
    return nullptr;
}

void Effects::removeEffect(GridEffect *effect)
{
    // Leaves the list before it is deleted, so the list holds no dangling pointer.
    m_effects.removeAll(effect);
    delete effect;
    if (m_effects.isEmpty())
        m_timer.stop();
}

void Effects::animate()
{
    QRegion region;
    // Copy: finished effects leave the list while it is walked.
    const QList<GridEffect *> effects = m_effects;
    for (int i = effects.size() - 1; i >= 0; --i) {
        GridEffect *effect = effects.at(i);
        // Compares only the pointer, so an effect deleted earlier in this walk is never
        // dereferenced.
        if (!m_effects.contains(effect))
            continue;
        // Read before the removal below, so a finished effect's area is repainted once more.
        if (const GridGraphicPrimitive *primitive = effect->primitive())
            region += QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
        if (!effect->isRunning())
            removeEffect(effect);
    }
    if (m_widget && !region.isEmpty())
        m_widget->update(region);
}

bool Effects::event(QEvent *event)
{
    if (event->type() == QEvent::Timer && static_cast<QTimerEvent *>(event)->timerId() == m_timer.timerId()) {
        animate();
        return true;
    }
    return QObject::event(event);
}

QTime Effects::currentTime()
{
    const Clock &source = effectClock();
    // An empty clock means the system time.
    return source ? source() : QTime::currentTime();
}

void Effects::setClock(Clock clock)
{
    effectClock() = std::move(clock);
}

} // namespace Tavlon
