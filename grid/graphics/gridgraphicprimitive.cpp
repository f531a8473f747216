/*
 * Keeps a tree of rectangular nodes drawn inside one site widget and turns their nested positions
 * into site coordinates. Each node stores its place relative to its parent's client area, so
 * mapping, painting and hit-testing walk the tree and apply borders and scroll offsets at each
 * level. Painting and hit-testing share the same clipping and the same child order, so what is
 * drawn last within a layer is also what the mouse meets. Geometry setters change the rectangle
 * first and then call geometryChanged(), while repaint requests and focus questions go to the
 * site. A node's destructor unlinks it from its parent, deletes its subtree and then reports to
 * the site.
 */
#include "gridgraphicprimitive.h"

#include "griddragdropobject.h"
#include "griddrawing.h"
#include "gridgraphicsite.h"

#include <QLineF>
#include <QPainter>

namespace Tavlon {

GridGraphicViewport::GridGraphicViewport(GridGraphicPrimitive *owner, const QRect &rect)
    : m_owner(owner)
    , m_rect(rect)
{
}

// Only the flag in the child is set, without a look at its parent. childClip() of whichever
// primitive is the parent reads it, so pass direct children of the owner.
void GridGraphicViewport::add(GridGraphicPrimitive *child)
{
    if (child)
        child->m_clippedToParentViewport = true;
}

void GridGraphicViewport::remove(GridGraphicPrimitive *child)
{
    if (child)
        child->m_clippedToParentViewport = false;
}

bool GridGraphicViewport::contains(const GridGraphicPrimitive *child) const
{
    return child && child->m_clippedToParentViewport;
}

void GridGraphicViewport::clear()
{
    for (GridGraphicPrimitive *child : m_owner->m_children)
        child->m_clippedToParentViewport = false;
}

// The viewport starts as the full outer size and does not follow later size changes; setRect() has
// to do that. The new primitive goes to the end of its parent's children, so among siblings it is
// collected for painting last.
GridGraphicPrimitive::GridGraphicPrimitive(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect)
    : m_site(site)
    , m_geometry(rect)
    , m_brush(Qt::black)
    , m_parent(parent)
    , m_viewport(this, QRect(0, 0, rect.width(), rect.height()))
{
    Q_ASSERT(m_site);
    if (m_parent)
        m_parent->m_children.append(this);
}

// The parent must not be null, because the site is taken from it.
GridGraphicPrimitive::GridGraphicPrimitive(GridGraphicPrimitive *parent, const QRect &rect)
    : GridGraphicPrimitive(parent->site(), parent, rect)
{
}

GridGraphicPrimitive::~GridGraphicPrimitive()
{
    // Leaving the parent first keeps the parent's child list free of a pointer to a half-destroyed
    // object. It is also what makes deleteChildren() of the parent end.
    setParent(nullptr);
    deleteChildren();
    m_site->primitiveDestroyed(this);
}

// Moves the primitive to the end of the new parent's children, or makes it a root for null. The
// geometry is kept, so the place on the site changes with the parent. The site is kept too, so the
// new parent should belong to the same one. It must not lie in this primitive's own subtree, or
// the walks up the parents would never end.
void GridGraphicPrimitive::setParent(GridGraphicPrimitive *parent)
{
    if (m_parent) {
        if (m_parent->isScrollable()) {
            m_fixedHorizontal = false;
            m_fixedVertical = false;
        }
        m_parent->m_children.removeOne(this);
    }
    m_clippedToParentViewport = false;
    if (parent)
        parent->m_children.append(this);
    m_parent = parent;
    // Fixed axes and viewport membership describe the relation to the old parent and would give
    // wrong shifts and clips under the new one.
    m_fixedHorizontal = false;
    m_fixedVertical = false;
    m_clippedToParentViewport = false;
}

void GridGraphicPrimitive::deleteChildren()
{
    // Each child takes itself out of the vector in its destructor.
    while (!m_children.isEmpty())
        delete m_children.first();
}

void GridGraphicPrimitive::setGeometry(const QRect &rect)
{
    if (rect == m_geometry)
        return;
    m_geometry = rect;
    geometryChanged(m_geometry);
}

void GridGraphicPrimitive::moveLeft(int x)
{
    if (x == m_geometry.left())
        return;
    m_geometry.moveLeft(x);
    geometryChanged(m_geometry);
}

void GridGraphicPrimitive::moveTop(int y)
{
    if (y == m_geometry.top())
        return;
    m_geometry.moveTop(y);
    geometryChanged(m_geometry);
}

void GridGraphicPrimitive::setWidth(int width)
{
    if (width == m_geometry.width())
        return;
    m_geometry.setWidth(width);
    geometryChanged(m_geometry);
}

void GridGraphicPrimitive::setHeight(int height)
{
    if (height == m_geometry.height())
        return;
    m_geometry.setHeight(height);
    geometryChanged(m_geometry);
}

// The corners are inclusive, hence the -1. With a width of 100, a left border of 1 and a right
// border of 2, x runs from 1 to 97, which is 97 pixels.
QRect GridGraphicPrimitive::clientRect() const
{
    return QRect(QPoint(m_borderLeft, m_borderTop),
        QPoint(m_geometry.width() - 1 - m_borderRight, m_geometry.height() - 1 - m_borderBottom));
}

void GridGraphicPrimitive::setBorder(int width)
{
    setBorders(width, width, width, width);
}

void GridGraphicPrimitive::setBorders(int left, int right, int top, int bottom)
{
    m_borderLeft = left;
    m_borderRight = right;
    m_borderTop = top;
    m_borderBottom = bottom;
}

void GridGraphicPrimitive::setBrush(const QBrush &brush)
{
    m_brush = brush;
    // Borders are drawn with the pen, so it has to follow the brush.
    m_pen.setBrush(m_brush);
}

void GridGraphicPrimitive::setColor(const QColor &color)
{
    m_brush.setColor(color);
    m_pen.setBrush(m_brush);
}

// Requests no repaint; the caller does that. Clearing the pending flag matters because update() on
// a hidden primitive sets it without reaching the site, and would otherwise stay silent after the
// primitive is shown.
void GridGraphicPrimitive::setVisible(bool visible)
{
    m_visible = visible;
    m_updatePending = false;
}

// A drag object alone is not enough: the site must also have reached the Dragging state.
bool GridGraphicPrimitive::isDragging() const
{
    const GridDragDropObject *drag = m_site->dragDropObject();
    return drag && drag->source() == this && m_site->dragState() == GridGraphicSite::Dragging;
}

// A child fixed on an axis ignores the scrolling on that axis, as a frozen header would.
QPoint GridGraphicPrimitive::scrollShift(const GridGraphicPrimitive *child) const
{
    if (!isScrollable())
        return QPoint();
    const QPoint offset = scrollOffset();
    return QPoint(child->m_fixedHorizontal ? 0 : offset.x(), child->m_fixedVertical ? 0 : offset.y());
}

// Example: at (10, 5) in a parent at (100, 50) with borders of 1 and a scroll offset of (0, 20),
// the result is (10 + 100 + 1, 5 + 50 + 1 - 20) = (111, 36).
QPoint GridGraphicPrimitive::siteTopLeft() const
{
    QPoint result = m_geometry.topLeft();
    // The fixed flags belong to the node directly below each ancestor, so the walk carries that
    // node along.
    const GridGraphicPrimitive *child = this;
    for (const GridGraphicPrimitive *a = m_parent; a; child = a, a = a->m_parent)
        result += a->m_geometry.topLeft() + QPoint(a->m_borderLeft, a->m_borderTop) - a->scrollShift(child);
    return result;
}

// The rectangle is in the parent's client coordinates, like geometry(), so the primitive's own
// position is not added. Both directions use the same offset with opposite signs, which makes them
// exact inverses while nothing scrolls or moves in between.
QRect GridGraphicPrimitive::mapRect(const QRect &rect, bool toSite, bool withOwnScroll) const
{
    const int sign = toSite ? 1 : -1;
    QPoint delta;
    if (withOwnScroll && isScrollable())
        delta -= scrollOffset();
    const GridGraphicPrimitive *child = this;
    for (const GridGraphicPrimitive *a = m_parent; a; child = a, a = a->m_parent)
        delta += a->m_geometry.topLeft() + QPoint(a->m_borderLeft, a->m_borderTop) - a->scrollShift(child);
    return rect.translated(delta * sign);
}

QPoint GridGraphicPrimitive::mapContentToSite(const QPoint &point) const
{
    return point + siteTopLeft() - (isScrollable() ? scrollOffset() : QPoint());
}

// Example: with the top-left corner at site y 36 and an own scroll offset of 20, site y 50 is
// content y 50 - 36 + 20 = 34.
QPoint GridGraphicPrimitive::mapContentFromSite(const QPoint &point) const
{
    return point - siteTopLeft() + (isScrollable() ? scrollOffset() : QPoint());
}

QPoint GridGraphicPrimitive::mapPointToSite(const QPoint &point) const
{
    return point + siteTopLeft();
}

QPoint GridGraphicPrimitive::mapPointFromSite(const QPoint &point) const
{
    return point - siteTopLeft();
}

QPoint GridGraphicPrimitive::mapToGlobal(const QPoint &point) const
{
    return m_site->mapToGlobal(mapPointToSite(point));
}

QPoint GridGraphicPrimitive::mapContentToGlobal(const QPoint &point) const
{
    return m_site->mapToGlobal(mapContentToSite(point));
}

QPoint GridGraphicPrimitive::mapFromGlobal(const QPoint &globalPoint) const
{
    return mapPointFromSite(m_site->mapFromGlobal(globalPoint));
}

QPoint GridGraphicPrimitive::mapContentFromGlobal(const QPoint &globalPoint) const
{
    return mapContentFromSite(m_site->mapFromGlobal(globalPoint));
}

// Gives the same result as mapContentFromSite(): mapToSite() has already taken the own scroll
// offset from the corner, so subtracting that corner adds the offset back.
QPoint GridGraphicPrimitive::contentPointFromSite(const QPoint &sitePoint) const
{
    return sitePoint - mapToSite(m_geometry).topLeft();
}

void GridGraphicPrimitive::update(const QRect &rect)
{
    if (!m_visible)
        return;
    m_site->requestUpdate(this, QRect(mapPointToSite(rect.topLeft()), rect.size()));
}

// The flag starts out true, so calls made before it is first cleared request nothing. update(const
// QRect &) neither reads nor sets it.
void GridGraphicPrimitive::update()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    // The whole local rectangle, right and bottom edges included.
    update(QRect(0, 0, width(), height()));
}

// Unlike update(), this neither checks visibility nor touches the pending flag.
void GridGraphicPrimitive::repaint(const QRect &rect)
{
    m_site->repaint(QRect(mapPointToSite(rect.topLeft()), rect.size()));
}

void GridGraphicPrimitive::repaint()
{
    repaint(clientRect());
}

void GridGraphicPrimitive::updateLayout()
{
    // Copy: a child's layout may add or remove siblings.
    const QVector<GridGraphicPrimitive *> children = m_children;
    for (GridGraphicPrimitive *child : children)
        child->updateLayout();
}

bool GridGraphicPrimitive::hasFocus() const
{
    return m_site->hasFocus();
}

void GridGraphicPrimitive::paintEvent(QPainter *) { }

// Runs after the geometry has changed. An override that does not call this version leaves the
// site's hover state for the subtree as it was.
void GridGraphicPrimitive::geometryChanged(const QRect &)
{
    m_site->resetHoverWithin(this);
}

void GridGraphicPrimitive::wheelEvent(const QPoint &, QWheelEvent *) { }

void GridGraphicPrimitive::focusInEvent(QFocusEvent *) { }

void GridGraphicPrimitive::focusOutEvent(QFocusEvent *) { }

void GridGraphicPrimitive::mouseMoveEvent(const QPoint &, QMouseEvent *) { }

void GridGraphicPrimitive::mousePressEvent(const QPoint &, QMouseEvent *) { }

void GridGraphicPrimitive::mouseReleaseEvent(const QPoint &, QMouseEvent *) { }

void GridGraphicPrimitive::mouseDoubleClickEvent(const QPoint &, QMouseEvent *) { }

void GridGraphicPrimitive::mouseOverEvent(const QPoint &) { }

void GridGraphicPrimitive::mouseOutEvent() { }

void GridGraphicPrimitive::keyPressEvent(QKeyEvent *) { }

void GridGraphicPrimitive::keyReleaseEvent(QKeyEvent *) { }

void GridGraphicPrimitive::windowBlocked(QEvent *) { }

void GridGraphicPrimitive::windowUnblocked(QEvent *) { }

// An unhandled request climbs to the parent, and ends without effect at the root.
void GridGraphicPrimitive::contextMenuEvent(const QPoint &point, QContextMenuEvent *event)
{
    if (m_parent)
        m_parent->contextMenuEvent(point, event);
}

bool GridGraphicPrimitive::checkDragStart(const QPoint &)
{
    return false;
}

void GridGraphicPrimitive::startDragDrop() { }

bool GridGraphicPrimitive::acceptDrop(const QPoint &, GridDragDropObject *)
{
    return false;
}

void GridGraphicPrimitive::dropEvent(const QPoint &, GridDragDropObject *) { }

void GridGraphicPrimitive::stopDragDrop() { }

GridDragDropObject *GridGraphicPrimitive::createDragDropObject(const QPoint &)
{
    return new GridDragDropObject(this);
}

// The viewport rectangle is in client coordinates and needs the border added; clientRect() is
// local and already contains it. The child's scroll shift enters neither, so the clip stays in
// place while the content moves, and children are never painted over the borders.
QRect GridGraphicPrimitive::childClip(
    const GridGraphicPrimitive *child, const QRect &itemClip, const QPoint &translation) const
{
    const QPoint clientOrigin = translation + QPoint(m_borderLeft, m_borderTop);
    QRect clip = itemClip;
    if (child->m_clippedToParentViewport)
        clip &= m_viewport.rect().translated(clientOrigin);
    return clip & clientRect().translated(translation);
}

// Adds a primitive before its children and siblings in list order, so the sequence is the
// back-to-front order and equals the item's index. Layers are not considered here. The origin is
// the parent's client corner on the site and the shift is the parent's scrolling for this child.
void GridGraphicPrimitive::collectPaintItems(
    int originX, int originY, int shiftX, int shiftY, double opacity, const QRect &clip, QVector<GridPaintItem> *items)
{
    if (!m_visible)
        return;
    const QPoint translation(originX - shiftX + m_geometry.left(), originY - shiftY + m_geometry.top());
    // Children are clipped to their parent, so an empty clip drops the whole subtree.
    const QRect itemClip = clip & QRect(translation, m_geometry.size());
    if (itemClip.isEmpty())
        return;

    GridPaintItem item;
    item.primitive = this;
    // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25.
    item.opacity = opacity * m_opacity;
    item.translation = translation;
    item.clip = itemClip;
    item.sequence = items->size();
    items->append(item);

    if (!m_childrenVisible)
        return;
    const QPoint clientOrigin = translation + QPoint(m_borderLeft, m_borderTop);
    for (GridGraphicPrimitive *child : m_children) {
        if (!child->m_visible)
            continue;
        const QRect childClipRect = childClip(child, itemClip, translation);
        if (childClipRect.isEmpty())
            continue;
        const QPoint shift = scrollShift(child);
        child->collectPaintItems(
            clientOrigin.x(), clientOrigin.y(), shift.x(), shift.y(), item.opacity, childClipRect, items);
    }
}

// A refused primitive hides its whole subtree from the mouse, also when it is only transparent for
// the mouse or on too low a layer. bestLayer is shared by the entire search and only rises. With
// children on layers 2 and 1 under the point, the first raises it to 2 and the second is refused.
GridGraphicPrimitive *GridGraphicPrimitive::primitiveAt(
    const QPoint &point, int originX, int originY, int shiftX, int shiftY, const QRect &clip, int *bestLayer)
{
    const QPoint translation(originX - shiftX + m_geometry.left(), originY - shiftY + m_geometry.top());
    const QRect ownClip = clip & QRect(translation, m_geometry.size());
    if (!m_visible || m_transparentForMouse || !ownClip.contains(point) || m_layer < *bestLayer)
        return nullptr;
    *bestLayer = m_layer;
    GridGraphicPrimitive *result = this;
    const QPoint clientOrigin = translation + QPoint(m_borderLeft, m_borderTop);
    for (GridGraphicPrimitive *child : m_children) {
        if (!child->m_visible)
            continue;
        const QRect childClipRect = childClip(child, ownClip, translation);
        if (childClipRect.isEmpty())
            continue;
        const QPoint shift = scrollShift(child);
        if (GridGraphicPrimitive *hit = child->primitiveAt(
                point, clientOrigin.x(), clientOrigin.y(), shift.x(), shift.y(), childClipRect, bestLayer))
            result = hit;
    }
    return result;
}

bool GridGraphicPrimitive::clipLineToRect(QLineF *line, const QRect &rect)
{
    const bool firstInside = rect.contains(QPoint(int(line->x1()), int(line->y1())));
    const bool secondInside = rect.contains(QPoint(int(line->x2()), int(line->y2())));
    if (firstInside && secondInside)
        return true;
    if (!firstInside && !secondInside) {
        *line = QLineF(0, 0, 0, 0);
        return false;
    }
    // right() and bottom() name the last pixel inside, so 1 is added to reach the outer edge.
    const qreal x1 = rect.left();
    const qreal y1 = rect.top();
    const qreal x2 = rect.right() + 1;
    const qreal y2 = rect.bottom() + 1;
    // The order matters: the left and top edges can only cut the start of the line, the right and
    // bottom edges only its end. In a 10 by 10 rectangle at the origin, a line from (-5, 5) to (5,
    // 5) crosses the left edge and becomes (0, 5) to (5, 5).
    const QLineF edges[4]
        = {QLineF(x1, y1, x1, y2), QLineF(x1, y1, x2, y1), QLineF(x2, y1, x2, y2), QLineF(x1, y2, x2, y2)};
    for (int i = 0; i < 4; ++i) {
        QPointF crossing;
        if (edges[i].intersects(*line, &crossing) != QLineF::BoundedIntersection)
            continue;
        if (i < 2)
            line->setP1(crossing);
        else
            line->setP2(crossing);
    }
    return true;
}

// Draws each side as one line as thick as the border, and gives the painter its pen back
// afterwards.
void GridGraphicPrimitive::paintBorder(QPainter *painter)
{
    if (m_borderLeft == 0 && m_borderRight == 0 && m_borderTop == 0 && m_borderBottom == 0)
        return;
    const QPen savedPen = painter->pen();
    const QRect r(0, 0, width(), height());
    QPen pen = m_pen;
    int lastWidth = -1;
    const int widths[4] = {m_borderLeft, m_borderRight, m_borderTop, m_borderBottom};
    for (int side = 0; side < 4; ++side) {
        const int w = widths[side];
        if (w <= 0)
            continue;
        // The pen is set again only when the width differs from that of the side drawn before; -1
        // matches no drawn width.
        if (w != lastWidth) {
            pen.setWidth(w);
            painter->setPen(pen);
            lastWidth = w;
        }
        // A thick line spreads to both sides of its coordinates, so it is moved inwards by half
        // its width, with the odd pixel split between h and k. For width 3, h is 1 and k is 2: the
        // left line lies at x 1 and covers 0 to 2, the right one lies at right() - 1 and covers
        // the last three columns.
        const int h = w / 2;
        const int k = (w + 1) / 2;
        QLineF line;
        switch (side) {
        case 0:
            line = QLineF(r.left() + h, r.top() + h, r.left() + h, r.bottom() + 1 - k);
            break;
        case 1:
            line = QLineF(r.right() + 1 - k, r.top() + h, r.right() + 1 - k, r.bottom() + 1 - k);
            break;
        case 2:
            line = QLineF(r.left() + h, r.top() + h, r.right() + 1 - k, r.top() + h);
            break;
        default:
            line = QLineF(r.left() + h, r.bottom() + 1 - k, r.right() + 1 - k, r.bottom() + 1 - k);
            break;
        }
        if (clipLineToRect(&line, r))
            gridDrawLine(painter, line);
    }
    painter->setPen(savedPen);
}

} // namespace Tavlon
