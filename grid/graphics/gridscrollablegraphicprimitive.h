#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QSize>

namespace Tavlon {

class GridGraphicPrimitiveScrollBar;

// A primitive whose content may be larger than itself, with a horizontal and
// a vertical scroll bar over its client area. Its children move against the
// scroll offsets unless they are fixed in that direction, which keeps headers
// and fixed columns in place while the rows scroll.
//
// The scroll bars are child widgets of the site; the primitive tree must be
// destroyed before its site.
class TVL_EXPORT GridScrollableGraphicPrimitive : public GridGraphicPrimitive
{
    Q_OBJECT

public:
    // Scroll-bar policies; any other value counts as AsNeeded.
    enum ScrollBarPolicy { Never = 0, Always = 1, AsNeeded = 2 };

    GridScrollableGraphicPrimitive(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect);
    ~GridScrollableGraphicPrimitive() override;

    GridGraphicPrimitiveScrollBar *horizontalScrollBar() const { return m_horizontalBar; }
    GridGraphicPrimitiveScrollBar *verticalScrollBar() const { return m_verticalBar; }

    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    // Store the offset without notifying and without moving the bar.
    void setScrollX(int value) { m_scrollX = value; }
    void setScrollY(int value) { m_scrollY = value; }
    QPoint scrollOffset() const override { return QPoint(m_scrollX, m_scrollY); }

    int horizontalScrollBarPolicy() const { return m_horizontalPolicy; }
    int verticalScrollBarPolicy() const { return m_verticalPolicy; }
    void setScrollBarsPolicy(int policy);
    void setHorizontalScrollBarPolicy(int policy);
    void setVerticalScrollBarPolicy(int policy);

    // A fixed child does not move with the offset in that direction.
    void setFixedHorizontal(GridGraphicPrimitive *child, bool fixed);
    void setFixedVertical(GridGraphicPrimitive *child, bool fixed);
    bool isFixedHorizontal(const GridGraphicPrimitive *child) const { return child->isFixedHorizontal(); }
    bool isFixedVertical(const GridGraphicPrimitive *child) const { return child->isFixedVertical(); }
    using GridGraphicPrimitive::isFixedHorizontal;
    using GridGraphicPrimitive::isFixedVertical;

    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize &size);

    // The client size less the current extent of both bars, shown or not.
    QSize availableSize() const;
    // The client rectangle less the bars that are shown.
    QRect viewRect() const;

    QRect boundedRect() const override;
    bool isScrollable() const override { return true; }
    void geometryChanged(const QRect &rect) override;
    // Scrolls the vertical bar; the event stays ignored at the end of the range.
    void wheelEvent(const QPoint &point, QWheelEvent *event) override;

    virtual bool isHorizontalScrollEnabled() const { return true; }
    virtual bool isVerticalScrollEnabled() const { return true; }
    // Decides which bars are shown, places them and sets their ranges.
    virtual void updateScrollBars();
    // Called after the offset changed through the bar; subclasses repaint.
    virtual void horizontalScrolled(int value);
    virtual void verticalScrolled(int value);

public slots:
    void scrollVerChanged(int value);
    void scrollHorChanged(int value);

protected:
    // Places the shown bars along the client area's right and bottom edges.
    void updateScrollBarsGeometry();

private:
    GridGraphicPrimitiveScrollBar *m_verticalBar; // owned
    GridGraphicPrimitiveScrollBar *m_horizontalBar; // owned
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_horizontalPolicy = AsNeeded;
    int m_verticalPolicy = AsNeeded;
    QSize m_contentSize;
};

} // namespace Tavlon
