#pragma once

#include <QBasicTimer>
#include <QList>
#include <QObject>

class QWidget;

namespace Tavlon {

class GridEffect;
class GridGraphicPrimitive;

// The cross-fade animator of a site: keeps the running effects and repaints
// their primitives while they run. Created without a QObject parent by the
// site and deleted by it.
class Effects : public QObject
{
public:
    explicit Effects(QWidget *widget);
    ~Effects() override;

    // Takes ownership and starts the effect.
    void addEffect(GridEffect *effect);
    // The first effect of the primitive, or null.
    GridEffect *findEffect(const GridGraphicPrimitive *primitive) const;
    // Takes every occurrence of the effect out of the list and deletes it.
    void removeEffect(GridEffect *effect);
    QList<GridEffect *> effectList() const { return m_effects; }

private:
    QWidget *m_widget; // not owned
    QList<GridEffect *> m_effects; // owned
    QBasicTimer m_timer;
};

} // namespace Tavlon
