/*
 * Paints the separator as a header section without text, in the site's style and palette. The
 * section is drawn into a pixmap of the client's size, then copied to the client's corner.
 */
#include "gridnewrowdelimetergraphic.h"

#include "gridgraphicsite.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridNewRowDelimeterGraphic::GridNewRowDelimeterGraphic(GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
{
    setLayer(90);
}

void GridNewRowDelimeterGraphic::paintEvent(QPainter *painter)
{
    const QRect client = clientRect();
    if (client.isEmpty())
        return;
    // Drawn off-screen: some styles paint a header section only on a fresh background.
    QPixmap pixmap(client.size());
    pixmap.fill(Qt::white);
    {
        // The inner scope ends this painter before the pixmap is drawn from.
        QPainter pixmapPainter(&pixmap);
        QStyleOptionHeader option;
        option.state = QStyle::State_Active | QStyle::State_Enabled;
        option.orientation = Qt::Horizontal;
        // Pixmap coordinates: the section starts at 0,0 wherever the client rectangle lies.
        option.rect = QRect(QPoint(0, 0), client.size());
        option.palette = site()->palette();
        site()->style()->drawControl(QStyle::CE_Header, &option, &pixmapPainter, site());
    }
    painter->drawPixmap(client.topLeft(), pixmap);
}

} // namespace Tavlon
