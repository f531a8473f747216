#pragma once

#include <QImage>
#include <QTime>

class QPainter;

namespace Tavlon {

class GridGraphicPrimitive;

// One running cross-fade of one primitive from a start image to the current image.
class GridEffect
{
public:
    GridEffect();

    GridGraphicPrimitive *primitive() const { return m_primitive; }
    void setPrimitive(GridGraphicPrimitive *primitive) { m_primitive = primitive; }
    int duration() const { return m_duration; }
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    QImage m_startImage;
    QImage m_image;
    QImage m_frameImage;
    GridGraphicPrimitive *m_primitive = nullptr; // not owned
    int m_duration = 0;
    bool m_running = false;
    QTime m_startTime;
};

} // namespace Tavlon
