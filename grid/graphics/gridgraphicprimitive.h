#pragma once

#include "tvlexport.h"

#include <QBrush>
#include <QCursor>
#include <QObject>
#include <QPen>
#include <QRect>
#include <QVector>

class QContextMenuEvent;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWheelEvent;

namespace Tavlon {

class GridDragDropObject;
class GridGraphicPrimitive;
class GridGraphicSite;
class GridScrollableGraphicPrimitive;

// A rectangle in its owner's client coordinates; children added to it are
// clipped to it when painted and hit-tested. The membership flag lives in
// the child, so a re-parented child leaves the viewport.
class TVL_EXPORT GridGraphicViewport
{
public:
    GridGraphicViewport(GridGraphicPrimitive *owner, const QRect &rect);

    QRect rect() const { return m_rect; }
    void setRect(const QRect &rect) { m_rect = rect; }

    void add(GridGraphicPrimitive *child);
    void remove(GridGraphicPrimitive *child);
    bool contains(const GridGraphicPrimitive *child) const;
    // Takes every current child of the owner out of the viewport.
    void clear();

private:
    GridGraphicPrimitive *m_owner; // not owned
    QRect m_rect;
};

// One primitive collected for painting: where it lands on the site, its
// accumulated opacity and the part of it that may be painted.
struct TVL_EXPORT GridPaintItem
{
    GridGraphicPrimitive *primitive = nullptr;
    double opacity = 1.0;
    QPoint translation;
    QRect clip;
    int sequence = 0;
};

// Everything drawn inside a grid is a node of this tree. Geometry lies in
// the parent's client coordinates; painting happens in local coordinates
// (origin at the outer top-left, borders included); event points are content
// coordinates (local plus the primitive's own scroll offsets).
//
// Primitives are created without a QObject parent: the tree is its own
// ownership, and every primitive deletes its children.
class TVL_EXPORT GridGraphicPrimitive : public QObject
{
public:
    GridGraphicPrimitive(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect);
    GridGraphicPrimitive(GridGraphicPrimitive *parent, const QRect &rect);
    ~GridGraphicPrimitive() override;

    GridGraphicSite *site() const { return m_site; }

    // Tree
    GridGraphicPrimitive *parent() const { return m_parent; }
    void setParent(GridGraphicPrimitive *parent);
    const QVector<GridGraphicPrimitive *> &children() const { return m_children; }
    void deleteChildren();

    // Geometry
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect &rect);
    int left() const { return m_geometry.left(); }
    int top() const { return m_geometry.top(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    void moveLeft(int x);
    void moveTop(int y);
    void setWidth(int width);
    void setHeight(int height);
    // The local rectangle inside the borders.
    QRect clientRect() const;

    // Borders (changing them does not repaint)
    void setBorder(int width);
    void setBorders(int left, int right, int top, int bottom);
    void setBorderLeft(int width) { m_borderLeft = width; }
    void setBorderRight(int width) { m_borderRight = width; }
    void setBorderTop(int width) { m_borderTop = width; }
    void setBorderBottom(int width) { m_borderBottom = width; }
    int borderLeft() const { return m_borderLeft; }
    int borderRight() const { return m_borderRight; }
    int borderTop() const { return m_borderTop; }
    int borderBottom() const { return m_borderBottom; }

    // Appearance
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    QPen pen() const { return m_pen; }
    QColor color() const { return m_brush.color(); }
    void setColor(const QColor &color);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void setCursor(const QCursor &cursor) { m_cursor = cursor; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    bool isTransparentForMouse() const { return m_transparentForMouse; }
    void setTransparentForMouse(bool transparent) { m_transparentForMouse = transparent; }
    bool childrenVisible() const { return m_childrenVisible; }
    void setChildrenVisible(bool visible) { m_childrenVisible = visible; }
    bool isUpdatePending() const { return m_updatePending; }

    // State the site keeps
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool isDoubleClicked() const { return m_doubleClicked; }
    bool isDragging() const;

    GridGraphicViewport *viewport() { return &m_viewport; }
    const GridGraphicViewport *viewport() const { return &m_viewport; }
    bool isFixedHorizontal() const { return m_fixedHorizontal; }
    bool isFixedVertical() const { return m_fixedVertical; }

    // Mapping between local, content, site and global coordinates
    QRect mapRect(const QRect &rect, bool toSite, bool withOwnScroll) const;
    QRect mapToSite(const QRect &rect) const { return mapRect(rect, true, true); }
    QRect mapFromSite(const QRect &rect) const { return mapRect(rect, false, true); }
    QPoint mapContentToSite(const QPoint &point) const;
    QPoint mapContentFromSite(const QPoint &point) const;
    QPoint mapPointToSite(const QPoint &point) const;
    QPoint mapPointFromSite(const QPoint &point) const;
    QPoint mapToGlobal(const QPoint &point) const;
    QPoint mapContentToGlobal(const QPoint &point) const;
    QPoint mapFromGlobal(const QPoint &globalPoint) const;
    QPoint mapContentFromGlobal(const QPoint &globalPoint) const;
    // The content point of this primitive for a point of the site widget.
    QPoint contentPointFromSite(const QPoint &sitePoint) const;

    virtual QRect boundedRect() const { return m_geometry; }
    virtual QCursor cursor() const { return m_cursor; }

    // Requests a repaint of a local rectangle when visible (ancestors are not consulted).
    virtual void update(const QRect &rect);
    // Requests a repaint of the whole primitive once until the next paint.
    virtual void update();
    virtual void repaint(const QRect &rect);
    virtual void repaint();
    virtual void updateLayout();

    virtual bool isScrollable() const { return false; }
    // The offsets by which the children of a scrollable primitive are moved.
    virtual QPoint scrollOffset() const { return QPoint(); }
    virtual bool hasFocus() const;

    // Painting, in local coordinates.
    virtual void paintEvent(QPainter *painter);
    virtual void paintBorder(QPainter *painter);

    // Events; points are content coordinates.
    virtual void geometryChanged(const QRect &rect);
    virtual void wheelEvent(const QPoint &point, QWheelEvent *event);
    virtual void focusInEvent(QFocusEvent *event);
    virtual void focusOutEvent(QFocusEvent *event);
    virtual void mouseMoveEvent(const QPoint &point, QMouseEvent *event);
    virtual void mousePressEvent(const QPoint &point, QMouseEvent *event);
    virtual void mouseReleaseEvent(const QPoint &point, QMouseEvent *event);
    virtual void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event);
    virtual void mouseOverEvent(const QPoint &point);
    virtual void mouseOutEvent();
    virtual void keyPressEvent(QKeyEvent *event);
    virtual void keyReleaseEvent(QKeyEvent *event);
    virtual void windowBlocked(QEvent *event);
    virtual void windowUnblocked(QEvent *event);
    virtual void contextMenuEvent(const QPoint &point, QContextMenuEvent *event);

    // Drag and drop inside the site.
    virtual bool checkDragStart(const QPoint &point);
    virtual void startDragDrop();
    virtual bool acceptDrop(const QPoint &point, GridDragDropObject *dragObject);
    virtual void dropEvent(const QPoint &point, GridDragDropObject *dragObject);
    virtual void stopDragDrop();
    // Must answer an object whenever checkDragStart answered true.
    virtual GridDragDropObject *createDragDropObject(const QPoint &point);

    // Collects the visible parts of the subtree that meet the clip, in site coordinates.
    void collectPaintItems(int originX, int originY, int shiftX, int shiftY, double opacity, const QRect &clip,
        QVector<GridPaintItem> *items);
    // The deepest, latest primitive of the subtree under the site point; never one on a lower layer than bestLayer.
    GridGraphicPrimitive *primitiveAt(
        const QPoint &point, int originX, int originY, int shiftX, int shiftY, const QRect &clip, int *bestLayer);

    // Clips a line that runs left to right or top to bottom; false (and a
    // zero line) when both ends lie outside, even if it crosses the rectangle.
    static bool clipLineToRect(QLineF *line, const QRect &rect);

private:
    friend class GridGraphicSite;
    friend class GridGraphicViewport;
    friend class GridScrollableGraphicPrimitive;

    // The shift of a child caused by this primitive's scrolling.
    QPoint scrollShift(const GridGraphicPrimitive *child) const;
    // Site position of the outer top-left corner.
    QPoint siteTopLeft() const;
    QRect childClip(const GridGraphicPrimitive *child, const QRect &itemClip, const QPoint &translation) const;

    GridGraphicSite *m_site; // not owned
    QRect m_geometry;
    QBrush m_brush;
    QPen m_pen;
    int m_borderLeft = 0;
    int m_borderRight = 0;
    int m_borderTop = 0;
    int m_borderBottom = 0;
    GridGraphicPrimitive *m_parent = nullptr; // not owned
    QVector<GridGraphicPrimitive *> m_children; // owned
    double m_opacity = 1.0;
    QCursor m_cursor;
    GridGraphicViewport m_viewport;
    int m_layer = 0;
    bool m_visible = true;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_doubleClicked = false;
    bool m_transparentForMouse = false;
    bool m_fixedHorizontal = false;
    bool m_fixedVertical = false;
    bool m_clippedToParentViewport = false;
    bool m_childrenVisible = true;
    bool m_updatePending = true;
};

} // namespace Tavlon
