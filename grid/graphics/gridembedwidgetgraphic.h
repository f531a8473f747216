#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QSet>

class QWidget;

namespace Tavlon {

// A primitive that shows and drives a real widget (a cell editor) inside the
// grid. The widget becomes a top-level popup that Qt treats as shown but that
// never reaches the screen; it is kept at the primitive's place, rendered into
// the grid on every paint and fed with the mouse, wheel, key and context-menu
// input the site delivers to the primitive. When a widget of the embedded tree
// takes Qt focus, this primitive becomes the site's focus primitive and keys
// sent to the site go on to that widget.
//
// Keys for an embedded widget always pass through keyPressEvent() and
// keyReleaseEvent() first, so subclasses can take navigation keys there.
class TVL_EXPORT GridEmbedWidgetGraphic : public GridGraphicPrimitive
{
public:
    GridEmbedWidgetGraphic(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect);
    ~GridEmbedWidgetGraphic() override;

    QWidget *widget() const { return m_widget; }
    // Embeds a widget created without a parent. A replaced widget is only
    // detached and left to its owner; the current one dies with this primitive.
    void setWidget(QWidget *widget);

    // The deepest child of the embedded widget at a point of the widget's
    // coordinates, with the point mapped into it; the widget itself when no
    // child is there; null without a widget.
    QWidget *childAt(const QPoint &point, QPoint *mapped = nullptr) const;

    // Gives the widget the client size at the primitive's global place (only when the size differs).
    void syncWidgetGeometry();
    // Moves the widget to the primitive's global place, so popups it opens appear next to it.
    void moveEmbeddedWidget();

    // The embedded widget and every non-window widget below it are registered.
    void registerWidget(QWidget *widget);
    void unregisterWidget(QWidget *widget);
    void unregisterAllWidgets();
    bool isRegistered(const QWidget *widget) const { return m_registered.contains(const_cast<QWidget *>(widget)); }
    // The graphic that registered the widget, or null.
    static GridEmbedWidgetGraphic *graphicForWidget(const QWidget *widget);

    QWidget *focusedChild() const { return m_focusedChild; }
    QWidget *hoveredChild() const { return m_hoveredChild; }
    QWidget *mouseGrabber() const { return m_mouseGrabber; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    QCursor cursor() const override;
    // True while a registered widget has Qt focus, otherwise as the site.
    bool hasFocus() const override;
    void paintEvent(QPainter *painter) override;
    void geometryChanged(const QRect &rect) override;
    void wheelEvent(const QPoint &point, QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseMoveEvent(const QPoint &point, QMouseEvent *event) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(const QPoint &point, QContextMenuEvent *event) override;

protected:
    // Makes the widget the one that receives the keys sent to the site.
    void setFocusChain(QWidget *widget);

private:
    void attachWidget();
    // Runs the widget's queued repaint of its own, during the site's paint.
    void flushOwnPaint();
    bool isInputEnabled() const;
    void sendMouseEvent(QEvent::Type type, QWidget *target, const QPoint &point, QMouseEvent *event);
    // A press or double click: the child under the point grabs the mouse until the release.
    void sendPress(QEvent::Type type, const QPoint &point, QMouseEvent *event);
    void sendEnter(const QPoint &point);
    void sendLeave();
    static bool eventNotify(QObject *receiver, QEvent *event);

    QPointer<QWidget> m_widget; // owned; its editor may delete it first
    QSet<QWidget *> m_registered; // not owned
    QWidget *m_hoveredChild = nullptr; // not owned
    QWidget *m_mouseGrabber = nullptr; // not owned
    QWidget *m_focusedChild = nullptr; // not owned
    QImage m_renderImage; // for painting at an opacity below 1
};

} // namespace Tavlon
