#include "effects.h"

#include "grideffect.h"

#include <QWidget>

namespace Tavlon {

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
    if (!effect)
        return;
    m_effects.removeAll(effect);
    delete effect;
    if (m_effects.isEmpty())
        m_timer.stop();
}

} // namespace Tavlon
