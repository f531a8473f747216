#include "gridbufferedgraphicprimitive.h"

#include "gridgraphicsite.h"

namespace Tavlon {

void GridGraphicImageBuffer::invalidate()
{
    // The next paint clears and redraws it.
    m_dirty = true;
}

void GridGraphicImageBuffer::resize(const QSize &size)
{
    // A client squeezed below nothing by its borders has no image.
    const QSize bounded = size.expandedTo(QSize(0, 0));
    if (m_image.size() == bounded)
        return;
    m_image = QImage(bounded, QImage::Format_RGB32);
    invalidate();
}

QPainter *GridGraphicImageBuffer::begin()
{
    m_image.fill(0x00ffffff);
    m_painter.begin(&m_image);
    return &m_painter;
}

void GridGraphicImageBuffer::end()
{
    m_painter.end();
    m_dirty = false;
}

GridBufferedGraphicPrimitive::GridBufferedGraphicPrimitive(
    GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect)
    : GridGraphicPrimitive(site, parent, rect)
{
    // A primitive made at its final size never sees geometryChanged.
    m_buffer.resize(clientRect().size());
}

GridBufferedGraphicPrimitive::~GridBufferedGraphicPrimitive() = default;

void GridBufferedGraphicPrimitive::invalidateBuffer()
{
    m_buffer.invalidate();
}

void GridBufferedGraphicPrimitive::update(const QRect &rect)
{
    m_buffer.invalidate();
    GridGraphicPrimitive::update(rect);
}

void GridBufferedGraphicPrimitive::paintEvent(QPainter *painter)
{
    const QRect client = clientRect();
    // The buffer follows the client size here, since border changes do not notify.
    m_buffer.resize(client.size());
    const QImage &image = m_buffer.image();
    if (image.isNull())
        return;
    if (m_buffer.isDirty()) {
        paintBuffer(m_buffer.begin());
        m_buffer.end();
    }
    painter->drawImage(QRectF(client.left(), client.top(), client.width(), client.height()), image,
        QRectF(0, 0, image.width(), image.height()));
}

} // namespace Tavlon
