/*
 * Draws a header-style button and opens its column popup on a left press. The popup is created
 * hidden together with the button and reused for each press. Its visibility, not the mouse button,
 * decides whether the button is painted sunken, and the mouse handlers just ask for a repaint. The
 * popup pointer clears itself if the grid deletes the popup first, so it is tested before use.
 */
#include "gridtablecolumnquickbuttongraphic.h"

#include "griddrawing.h"
#include "gridgraphicsite.h"
#include "gridtableheadergraphic.h"
#include "quickcustomizationpopup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridTableColumnQuickButtonGraphic::GridTableColumnQuickButtonGraphic(
    GridTableHeaderGraphic *header, GridFieldChooserProvider *provider)
    : GridGraphicPrimitive(header->site(), header, QRect())
    , m_provider(provider)
    , m_popup(new QuickCustomizationPopup(provider))
    , m_image(makeMaskedPixmap(QStringLiteral(":res/quickbutton.png")))
{
    setLayer(65);
    m_popup->hide();
}

GridTableColumnQuickButtonGraphic::~GridTableColumnQuickButtonGraphic()
{
    // A grid outlives its views: the popup would stay behind with every new one.
    delete m_popup.data();
}

// Gives 0 once the popup is gone.
int GridTableColumnQuickButtonGraphic::maxVisibleRows() const
{
    return m_popup ? m_popup->maxVisibleRows() : 0;
}

void GridTableColumnQuickButtonGraphic::setMaxVisibleRows(int rows)
{
    if (m_popup)
        m_popup->setMaxVisibleRows(rows);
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
    if (m_enabled && m_popup && m_popup->isVisible())
        option.state |= QStyle::State_Sunken;
    QPixmap pixmap(client.size());
    // A new pixmap has undefined content, and a style need not cover all of it.
    pixmap.fill(Qt::white);
    {
        // The inner scope ends this painter before the pixmap is drawn; a pixmap must not be read
        // while a painter is still active on it.
        QPainter buttonPainter(&pixmap);
        site()->style()->drawControl(QStyle::CE_Header, &option, &buttonPainter, site());
    }
    painter->drawPixmap(client.topLeft(), pixmap);
    // A disabled button shows the empty header background without the image.
    if (!m_enabled)
        return;
    painter->drawPixmap(width() / 2 - m_image.width() / 2, height() / 2 - m_image.height() / 2, m_image);
}

void GridTableColumnQuickButtonGraphic::mousePressEvent(const QPoint &, QMouseEvent *event)
{
    // A right press leaves the button to the context menu; a disabled button only fills its place.
    if (!m_popup || !m_enabled || event->button() != Qt::LeftButton)
        return;
    // Places the popup's top-left corner at the button's bottom-left one, before show() so that it
    // doesn't appear elsewhere first.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    update();
}

void GridTableColumnQuickButtonGraphic::mouseReleaseEvent(const QPoint &, QMouseEvent *)
{
    update();
}

void GridTableColumnQuickButtonGraphic::mouseOverEvent(const QPoint &)
{
    update();
}

void GridTableColumnQuickButtonGraphic::mouseOutEvent()
{
    update();
}

} // namespace Tavlon
