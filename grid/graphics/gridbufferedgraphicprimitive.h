#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QImage>
#include <QPainter>

namespace Tavlon {

// The cached picture of a buffered primitive and the painter that redraws it.
class TVL_EXPORT GridGraphicImageBuffer
{
public:
    const QImage &image() const { return m_image; }
    bool isDirty() const { return m_dirty; }

    // Fills the image with black and marks it for a redraw.
    void invalidate();
    // A new RGB32 image (and a redraw) only when the size changes.
    void resize(const QSize &size);
    // Fills the image with white and answers a painter on it.
    QPainter *begin();
    void end();

private:
    QImage m_image;
    QPainter m_painter; // active only while the image is redrawn
    bool m_dirty = true;
};

// A primitive that paints its client area from a cached image, redrawn by
// paintBuffer() only after an update request or a change of the client size.
class TVL_EXPORT GridBufferedGraphicPrimitive : public GridGraphicPrimitive
{
public:
    GridBufferedGraphicPrimitive(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect);
    ~GridBufferedGraphicPrimitive() override;

    const GridGraphicImageBuffer &buffer() const { return m_buffer; }
    void invalidateBuffer();

    // Every update request, visible or not, redraws the whole buffer at the next paint.
    void update(const QRect &rect) override;
    using GridGraphicPrimitive::update;
    void paintEvent(QPainter *painter) override;

protected:
    // Draws the content; (0, 0) is the client rectangle's top-left.
    virtual void paintBuffer(QPainter *painter) = 0;

private:
    GridGraphicImageBuffer m_buffer;
};

} // namespace Tavlon
