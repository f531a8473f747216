#include "gridtablequickrowbuttongraphic.h"

#include "gridgraphicsite.h"

#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridTableQuickRowButtonGraphic::GridTableQuickRowButtonGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridBufferedGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
{
    setLayer(90);
}

void GridTableQuickRowButtonGraphic::mouseDoubleClickEvent(const QPoint &, QMouseEvent *) { }

void GridTableQuickRowButtonGraphic::paintBuffer(QPainter *painter)
{
    QStyleOptionHeader option;
    option.rect = QRect(QPoint(0, 0), clientRect().size());
    option.orientation = Qt::Horizontal;
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    if (isHovered())
        option.state |= QStyle::State_MouseOver;
    site()->style()->drawControl(QStyle::CE_Header, &option, painter, site());
}

} // namespace Tavlon
