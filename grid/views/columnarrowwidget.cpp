/*
 * Loads one arrow image, turns it to the wanted direction and derives a mask from its magenta
 * pixels. That mask shapes both the drawn pixmap and the window.
 */
#include "columnarrowwidget.h"

#include <QBitmap>
#include <QPainter>
#include <QTransform>

namespace Tavlon {

ColumnArrowWidget::ColumnArrowWidget(int direction)
{
    // The image points down; a positive angle turns it clockwise on the screen.
    QPixmap pixmap(QStringLiteral(":res/arrow.png"));
    int angle = 0;
    switch (direction) {
    case PointsLeft:
        angle = 90;
        break;
    case PointsRight:
        angle = 270;
        break;
    case PointsUp:
        angle = 180;
        break;
    default:
        break;
    }
    if (angle)
        pixmap = pixmap.transformed(QTransform().rotate(angle));
    // Magenta pixels become transparent. The mask is taken after the turn so that it fits the
    // turned image.
    const QBitmap mask = pixmap.createMaskFromColor(Qt::magenta);
    pixmap.setMask(mask);
    m_pixmap = pixmap;
    setMask(mask);
    setGeometry(QRect(QPoint(0, 0), m_pixmap.size()));
}

void ColumnArrowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
}

} // namespace Tavlon
