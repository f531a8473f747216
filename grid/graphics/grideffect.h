#pragma once

#include "tvlexport.h"

#include <QImage>
#include <QTime>

class QPainter;

namespace Tavlon {

class GridGraphicPrimitive;

// One running cross-fade of one primitive from a start image to the image it
// paints now. The painting code creates it, starts it and hands it to the
// site's Effects, then draws every frame through paint().
class TVL_EXPORT GridEffect
{
public:
    GridEffect();

    GridGraphicPrimitive *primitive() const { return m_primitive; }
    void setPrimitive(GridGraphicPrimitive *primitive) { m_primitive = primitive; }
    int duration() const { return m_duration; }
    // True from Effects::addEffect until a frame finds the time elapsed.
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

    QImage startImage() const { return m_startImage; }
    void setStartImage(const QImage &image);
    // The last blended frame.
    QImage frameImage() const { return m_frameImage; }
    // A second picture the painting code may keep with the effect; the effect does not use it.
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }

    // Fades on from the frame shown now, for a look that changes again during the fade.
    void restartFromCurrentFrame();
    // Takes the start time from Effects::currentTime().
    void start(int milliseconds);

    // Draws the frame for now at (0, 0): the start image blended towards the
    // image. Both are 32-bit images of the same kind; the sizes may differ.
    void paint(QPainter *painter, const QImage &image);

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
