/*
 * Paints the panel's background and, while m_columnGraphics is empty, the hint text over it. That
 * vector is only read here, so filling it is left to subclasses.
 */
#include "gridgrouppanelgraphic.h"

#include "griddrawing.h"
#include "gridviewbase.h"
#include "gridviewoptions.h"

#include <QPainter>

namespace Tavlon {

GridGroupPanelGraphic::GridGroupPanelGraphic(GridViewBase *view, GridGraphicPrimitive *header)
    : GridGraphicPrimitive(header->site(), header, QRect())
    , m_view(view)
{
}

// An index outside the vector, such as -1, gives null.
GridColumnElementGraphic *GridGroupPanelGraphic::columnGraphicAt(int index) const
{
    return index >= 0 && index < m_columnGraphics.size() ? m_columnGraphics.at(index) : nullptr;
}

void GridGroupPanelGraphic::paintEvent(QPainter *painter)
{
    const GridViewOptions *options = m_view->options();
    const QRect client = clientRect();
    // The texture is stretched to the panel's height; the options keep their own brush.
    QBrush brush = options->groupPanelBackground();
    if (!brush.texture().isNull()) {
        const QPixmap texture = brush.texture();
        // Only the height changes: a 10x40 texture on a panel 25 high becomes 10x25 and still
        // tiles across.
        brush.setTexture(
            texture.scaled(texture.width(), client.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter->fillRect(client, brush);

    if (!m_columnGraphics.isEmpty())
        return;
    painter->setPen(options->groupPanelTextColor());
    // QRect corners are inclusive: a panel 200 wide gives x 5 to 199, the same 195 pixels the
    // elision allows.
    const QRect textRect(QPoint(5, 0), QPoint(width() - 1, height() - 1));
    const QString text = painter->fontMetrics().elidedText(options->groupPanelText(), Qt::ElideRight, width() - 5);
    gridDrawText(painter, text, textRect, Qt::AlignLeft | Qt::AlignVCenter, true);
}

} // namespace Tavlon
