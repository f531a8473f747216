/*
 * Paints a column's header look in a free-standing box and passes clicks, drops and drags on to
 * the column or its header section. The column fills the style option, then the box puts its own
 * rectangle, pressed and hover state over it. The press, hover and double-click handlers just ask
 * for a repaint, and paintEvent reads the state afresh.
 */
#include "gridcolumnelementgraphic.h"

#include "gridcolumnbase.h"
#include "gridcolumngraphic.h"
#include "gridgraphicsite.h"
#include "gridsectionpainting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionHeader>

namespace Tavlon {

GridColumnElementGraphic::GridColumnElementGraphic(GridGraphicPrimitive *parent, GridColumnBase *column)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_column(column)
{
    setLayer(57);
}

void GridColumnElementGraphic::paintEvent(QPainter *painter)
{
    // An empty box would give a null pixmap, on which no painter can start.
    if (width() <= 0 || height() <= 0)
        return;
    QStyleOptionHeader option;
    m_column->initStyleOption(&option);
    option.rect = QRect(0, 0, width(), height());
    // Both flags are cleared first, so that just one of them is set whatever the column filled in.
    option.state &= ~(QStyle::State_Raised | QStyle::State_Sunken);
    option.state |= isPressed() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isHovered())
        option.state |= QStyle::State_MouseOver;
    else
        option.state &= ~QStyle::State_MouseOver;
    option.textAlignment = Qt::AlignRight;
    option.selectedPosition = QStyleOptionHeader::NotAdjacent;

    QPixmap pixmap(width(), height());
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixmap is drawn.
        QPainter boxPainter(&pixmap);
        paintSection(&boxPainter, site()->style(), site(), option, m_column->textElideMode(), 0, m_column, false);
    }
    painter->drawPixmap(0, 0, pixmap);
}

void GridColumnElementGraphic::mousePressEvent(const QPoint &, QMouseEvent *)
{
    update();
}

void GridColumnElementGraphic::mouseReleaseEvent(const QPoint &, QMouseEvent *event)
{
    // A release that ends a drag, belongs to a double click or comes from another button is no
    // header click and only repaints.
    if (site()->dragState() != GridGraphicSite::Dragging && event->button() == Qt::LeftButton && !isDoubleClicked()) {
        // The click may regroup the columns and delete this box.
        QPointer<GridGraphicPrimitive> guard(this);
        m_column->headerClicked(event);
        if (!guard)
            return;
    }
    update();
}

void GridColumnElementGraphic::mouseDoubleClickEvent(const QPoint &, QMouseEvent *)
{
    update();
}

void GridColumnElementGraphic::mouseOverEvent(const QPoint &)
{
    update();
}

void GridColumnElementGraphic::mouseOutEvent()
{
    update();
}

bool GridColumnElementGraphic::checkDragStart(const QPoint &)
{
    return true;
}

bool GridColumnElementGraphic::acceptDrop(const QPoint &point, GridDragDropObject *dragObject)
{
    // A column has a section only while the header shows it; without one, the box refuses the
    // drop.
    GridColumnGraphic *section = m_column->columnGraphic();
    return section && section->acceptDrop(point, dragObject);
}

GridDragDropObject *GridColumnElementGraphic::createDragDropObject(const QPoint &point)
{
    return m_column->createDragObject(point, this);
}

} // namespace Tavlon
