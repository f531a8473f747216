/*
 * Computes and draws the frames of a cross-fade. start() records the time and duration, and each
 * paint() turns the elapsed time into a weight, blends the start image into the new one and keeps
 * the result, from which a later fade can set out. Once the time is over, paint() clears the
 * running flag and shows the new image alone.
 */
#include "grideffect.h"

#include "effects.h"

#include <QPainter>

namespace Tavlon {

GridEffect::GridEffect() = default;

void GridEffect::setStartImage(const QImage &image)
{
    m_startImage = image.copy();
}

void GridEffect::restartFromCurrentFrame()
{
    // The clock is left alone; only start() gives the new fade its full duration.
    m_startImage = m_frameImage;
}

void GridEffect::start(int milliseconds)
{
    m_startTime = Effects::currentTime();
    m_duration = milliseconds;
}

// Each 8-bit channel becomes (from * (256 - weight) + to * weight) >> 8, two channels per multiply.
static void blend(const QImage &from, QImage *to, uint weight)
{
    const uint keep = 256 - weight;
    for (int y = 0; y < to->height(); ++y) {
        const QRgb *source = reinterpret_cast<const QRgb *>(from.constScanLine(y));
        // The frame shares its pixels with the caller's image until this non-const scanLine()
        // detaches it.
        QRgb *target = reinterpret_cast<QRgb *>(to->scanLine(y));
        for (int x = 0; x < to->width(); ++x) {
            const uint s = source[x];
            const uint n = target[x];
            // A channel sum is at most 255 * 256, which fits 16 bits and cannot spill into its
            // neighbour. From 200 to 100 at weight 64: (200 * 192 + 100 * 64) >> 8 = 175.
            const uint redBlue = (((s & 0x00ff00ffu) * keep + (n & 0x00ff00ffu) * weight) >> 8) & 0x00ff00ffu;
            const uint alphaGreen = (((s >> 8) & 0x00ff00ffu) * keep + ((n >> 8) & 0x00ff00ffu) * weight) & 0xff00ff00u;
            target[x] = redBlue | alphaGreen;
        }
    }
}

void GridEffect::paint(QPainter *painter, const QImage &image)
{
    double t = 1.0;
    if (m_duration < 1) {
        m_running = false;
    } else {
        const QTime now = Effects::currentTime();
        // The clock passed midnight or was set back.
        if (now < m_startTime)
            m_startTime = now;
        const int elapsed = m_startTime.msecsTo(now);
        // At exactly the full duration t is 1 but the effect still runs; a later frame ends it.
        // After 50 of 200 ms, t is 0.25 and the weight 64.
        if (elapsed > m_duration)
            m_running = false;
        else
            t = double(elapsed) / m_duration;
    }

    if (!m_startImage.isNull() && !image.isNull()) {
        if (m_startImage.size() != image.size())
            m_startImage = m_startImage.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_frameImage = image;
        // Only 32-bit pixels are blended; another kind of picture is shown as it is.
        if (m_startImage.depth() == 32 && m_frameImage.depth() == 32)
            blend(m_startImage, &m_frameImage, uint(t * 256 + 0.5));
    }

    painter->drawImage(
        QRectF(m_frameImage.rect()), m_frameImage, QRectF(0, 0, m_frameImage.width(), m_frameImage.height()));
}

} // namespace Tavlon
