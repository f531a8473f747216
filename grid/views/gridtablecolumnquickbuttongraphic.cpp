#include "gridtablecolumnquickbuttongraphic.h"

#include "gridgraphicsite.h"
#include "gridtableheadergraphic.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridTableColumnQuickButtonGraphic::GridTableColumnQuickButtonGraphic(
    GridTableHeaderGraphic *header, GridFieldChooserProvider *provider)
    : GridGraphicPrimitive(header->site(), header, QRect())
    , m_provider(provider)
{
    setLayer(65);
}

void GridTableColumnQuickButtonGraphic::paintEvent(QPainter *painter)
{
    const QRect client = clientRect();
    if (client.isEmpty())
        return;
    QStyleOptionHeader option;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, width(), height());
    if (m_enabled && isHovered())
        option.state |= QStyle::State_MouseOver;
    QPixmap pixmap(client.size());
    pixmap.fill(Qt::white);
    {
        QPainter buttonPainter(&pixmap);
        site()->style()->drawControl(QStyle::CE_Header, &option, &buttonPainter, site());
    }
    painter->drawPixmap(client.topLeft(), pixmap);
}

} // namespace Tavlon
