/*
 * Adds scrolling to a primitive through two scroll bar widgets that drive the offsets m_scrollX
 * and m_scrollY. A change of content size, policy or geometry runs updateScrollBars, which decides
 * which bars show, places them and then sets their ranges. A changed bar value comes back through
 * scrollVerChanged or scrollHorChanged, which store the offset and call the matching scrolled
 * method.
 */
#include "gridscrollablegraphicprimitive.h"

#include "gridgraphicprimitivescrollbar.h"
#include "gridgraphicsite.h"

#include <algorithm>

namespace Tavlon {

GridScrollableGraphicPrimitive::GridScrollableGraphicPrimitive(
    GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect)
    : GridGraphicPrimitive(site, parent, rect)
    , m_verticalBar(new GridGraphicPrimitiveScrollBar(Qt::Vertical, this))
    , m_horizontalBar(new GridGraphicPrimitiveScrollBar(Qt::Horizontal, this))
    , m_contentSize(rect.size())
{
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &GridScrollableGraphicPrimitive::scrollVerChanged);
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &GridScrollableGraphicPrimitive::scrollHorChanged);
}

GridScrollableGraphicPrimitive::~GridScrollableGraphicPrimitive()
{
    // The bars are child widgets of the site, so without this they would outlive the owner they
    // point to.
    delete m_verticalBar;
    delete m_horizontalBar;
}

void GridScrollableGraphicPrimitive::setScrollBarsPolicy(int policy)
{
    m_horizontalPolicy = policy;
    m_verticalPolicy = policy;
    updateScrollBars();
}

void GridScrollableGraphicPrimitive::setHorizontalScrollBarPolicy(int policy)
{
    m_horizontalPolicy = policy;
    updateScrollBars();
}

void GridScrollableGraphicPrimitive::setVerticalScrollBarPolicy(int policy)
{
    m_verticalPolicy = policy;
    updateScrollBars();
}

void GridScrollableGraphicPrimitive::setFixedHorizontal(GridGraphicPrimitive *child, bool fixed)
{
    child->m_fixedHorizontal = fixed;
}

void GridScrollableGraphicPrimitive::setFixedVertical(GridGraphicPrimitive *child, bool fixed)
{
    child->m_fixedVertical = fixed;
}

void GridScrollableGraphicPrimitive::setContentSize(const QSize &size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    updateScrollBars();
}

// The client area less both bars, shown or hidden: the tightest case, which updateScrollBars tests
// first. With 17-pixel bars a 200x100 client gives 183x83.
QSize GridScrollableGraphicPrimitive::availableSize() const
{
    const QRect client = clientRect();
    return QSize(client.width() - m_verticalBar->width(), client.height() - m_horizontalBar->height());
}

// Asks isHidden and not isVisible, since isVisible is false for both bars until the site itself is
// on screen.
QRect GridScrollableGraphicPrimitive::viewRect() const
{
    QRect r = clientRect();
    // A QRect with bottom at top - 1 has height 0, so the view cannot get a negative size: top 0,
    // bottom 9 and a 17-pixel bar give bottom -1.
    if (!m_horizontalBar->isHidden())
        r.setBottom(std::max(r.top() - 1, r.bottom() - m_horizontalBar->height()));
    if (!m_verticalBar->isHidden())
        r.setRight(std::max(r.left() - 1, r.right() - m_verticalBar->width()));
    return r;
}

QRect GridScrollableGraphicPrimitive::boundedRect() const
{
    QRect r = geometry();
    if (r.width() < m_contentSize.width())
        r.setWidth(m_contentSize.width());
    if (r.height() < m_contentSize.height())
        r.setHeight(m_contentSize.height());
    return r;
}

void GridScrollableGraphicPrimitive::geometryChanged(const QRect &rect)
{
    GridGraphicPrimitive::geometryChanged(rect);
    updateScrollBars();
}

void GridScrollableGraphicPrimitive::wheelEvent(const QPoint &, QWheelEvent *event)
{
    // When the bar's value does not change, the event stays ignored and
    // GridGraphicSite::wheelEvent offers it to the parent primitive.
    m_verticalBar->forwardWheelEvent(event);
}

namespace {

enum Decision { Hidden, Shown, Undecided };

// fits means the content fits even beside the other bar, needed that it is too large even without
// it. With a 200-pixel client and 17-pixel bars, content up to 183 is Hidden, above 200 Shown, and
// 184 to 200 Undecided.
Decision decide(int policy, bool fits, bool needed)
{
    if (policy == GridScrollableGraphicPrimitive::Always)
        return Shown;
    if (policy == GridScrollableGraphicPrimitive::Never)
        return Hidden;
    if (fits)
        return Hidden;
    return needed ? Shown : Undecided;
}

} // namespace

void GridScrollableGraphicPrimitive::updateScrollBars()
{
    const QSize available = availableSize();
    const QSize content = m_contentSize;
    // Undecided: the content fits only when the other bar is absent.
    Decision horizontal = decide(m_horizontalPolicy, content.width() <= available.width(),
        available.width() + m_verticalBar->width() < content.width());
    Decision vertical = decide(m_verticalPolicy, available.height() >= content.height(),
        available.height() + m_horizontalBar->height() < content.height());
    // If both are undecided, each fits once the other is absent, so neither shows. A single
    // undecided one follows the other: a shown bar takes the room the content needs, a hidden one
    // leaves it.
    if (horizontal == Undecided && vertical == Undecided) {
        horizontal = Hidden;
        vertical = Hidden;
    } else if (horizontal == Undecided) {
        horizontal = vertical;
    } else if (vertical == Undecided) {
        vertical = horizontal;
    }
    m_horizontalBar->setVisible(horizontal == Shown);
    m_verticalBar->setVisible(vertical == Shown);

    // Must follow setVisible, as it reads isHidden, and precede viewRect, which reads the bars'
    // real size.
    updateScrollBarsGeometry();

    const QRect view = viewRect();
    // A smaller range can pull the value down and call scrollHorChanged at once: in a view of 100,
    // content shrinking from 500 to 300 lowers the maximum from 400 to 200, and a value of 400
    // with it.
    m_horizontalBar->setRange(0, std::max(0, content.width() - view.width()));
    m_horizontalBar->setPageStep(view.width());
    m_verticalBar->setRange(0, std::max(0, content.height() - view.height()));
    m_verticalBar->setPageStep(view.height());
}

void GridScrollableGraphicPrimitive::updateScrollBarsGeometry()
{
    const QRect client = clientRect();
    const bool horizontalShown = !m_horizontalBar->isHidden();
    const bool verticalShown = !m_verticalBar->isHidden();
    const int barHeight = horizontalShown ? m_horizontalBar->sizeHint().height() : 0;
    const int barWidth = verticalShown ? m_verticalBar->sizeHint().width() : 0;
    if (horizontalShown) {
        // bottom() is the last row inside the client, hence the + 1. For a 200x100 client at (0,
        // 0) with both 17-pixel bars, the horizontal bar is 183x17 at (0, 83) and the vertical one
        // 17x83 at (183, 0) before mapping, so the corner stays free.
        const QPoint topLeft = mapPointToSite(QPoint(client.left(), client.bottom() + 1 - barHeight));
        m_horizontalBar->setGeometry(QRect(topLeft, QSize(std::max(0, client.width() - barWidth), barHeight)));
    }
    if (verticalShown) {
        const QPoint topLeft = mapPointToSite(QPoint(client.right() + 1 - barWidth, client.top()));
        m_verticalBar->setGeometry(QRect(topLeft, QSize(barWidth, std::max(0, client.height() - barHeight))));
    }
}

void GridScrollableGraphicPrimitive::horizontalScrolled(int) { }

void GridScrollableGraphicPrimitive::verticalScrolled(int) { }

void GridScrollableGraphicPrimitive::scrollVerChanged(int value)
{
    // Stored before the call, so that verticalScrolled already finds the new offset.
    m_scrollY = value;
    verticalScrolled(value);
}

void GridScrollableGraphicPrimitive::scrollHorChanged(int value)
{
    m_scrollX = value;
    horizontalScrolled(value);
}

} // namespace Tavlon
