/*
 * Draws the new-item row's prompt and turns a left click on it into a new row. The text is centred
 * in the part of the row on view, so it stays readable when the row is wider than the view.
 */
#include "gridnewrowgraphic.h"

#include "grid.h"
#include "griddrawing.h"
#include "gridgraphicsite.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace Tavlon {

GridNewRowGraphic::GridNewRowGraphic(GridTableView *view, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_view(view)
{
    setLayer(90);
}

QRect GridNewRowGraphic::visibleTextRect() const
{
    const QRect client = clientRect();
    const GridTableViewGraphic *root = m_view->tableViewGraphic();
    if (!root)
        return client;
    const QRect view = root->viewRect();
    // The view's corner goes through site coordinates into local ones. If it lands at x 200 with a
    // view 500 wide and a client 1000 wide, the text is centred in 200 to 699.
    const QRect visible(mapPointFromSite(root->mapPointToSite(view.topLeft())), view.size());
    return client & visible;
}

void GridNewRowGraphic::paintEvent(QPainter *painter)
{
    const QRect client = clientRect();
    painter->fillRect(client, Qt::white);
    painter->setBrush(Qt::NoBrush);
    // One pixel less each way, because drawRect puts its right and bottom lines just outside the
    // rectangle's size.
    painter->drawRect(client.adjusted(0, 0, -1, -1));
    painter->setFont(m_view->options()->font());
    painter->setPen(m_view->grid()->palette().color(QPalette::Text));
    gridDrawText(painter, m_view->options()->newRowText(), visibleTextRect(), Qt::AlignHCenter | Qt::AlignVCenter);
}

void GridNewRowGraphic::mouseReleaseEvent(const QPoint &, QMouseEvent *event)
{
    // The release that ends a double click is skipped, as are those of a drag or another button.
    if (site()->dragState() == GridGraphicSite::Dragging || event->button() != Qt::LeftButton || isDoubleClicked())
        return;
    // Adding relays the view out, which may hide this prompt, but the virtual row keeps it alive.
    QPointer<GridNewRowGraphic> guard(this);
    m_view->addNewRow();
    if (guard)
        update();
}

} // namespace Tavlon
