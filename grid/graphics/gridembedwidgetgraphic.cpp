#include "gridembedwidgetgraphic.h"

#include "gridgraphicsite.h"
#include "platform/embedplatform.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

namespace Tavlon {

static QHash<const QWidget *, GridEmbedWidgetGraphic *> &registry()
{
    static QHash<const QWidget *, GridEmbedWidgetGraphic *> instance;
    return instance;
}

static int s_instanceCount = 0;
// Set while a key event is on its way to an embedded widget, so the event hook lets it through.
static bool s_inKeyPress = false;
static bool s_inKeyRelease = false;

// Qt runs the event hook on every thread that delivers events.
static bool isGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

static const QWidget::RenderFlags renderFlags = QWidget::DrawWindowBackground | QWidget::DrawChildren;

GridEmbedWidgetGraphic::GridEmbedWidgetGraphic(GridGraphicSite *site, GridGraphicPrimitive *parent, const QRect &rect)
    : GridGraphicPrimitive(site, parent, rect)
{
    if (s_instanceCount++ == 0)
        installEventNotifyHook(&GridEmbedWidgetGraphic::eventNotify);
}

GridEmbedWidgetGraphic::~GridEmbedWidgetGraphic()
{
    if (--s_instanceCount == 0)
        removeEventNotifyHook(&GridEmbedWidgetGraphic::eventNotify);
    // Detached first, so nothing that unregistering sets off reaches the dying widget.
    QWidget *widget = m_widget;
    m_widget = nullptr;
    unregisterAllWidgets();
    delete widget;
}

void GridEmbedWidgetGraphic::setWidget(QWidget *widget)
{
    if (widget == m_widget)
        return;
    m_widget = nullptr;
    unregisterAllWidgets();
    m_widget = widget;
    syncWidgetGeometry();
    attachWidget();
}

QWidget *GridEmbedWidgetGraphic::childAt(const QPoint &point, QPoint *mapped) const
{
    if (!m_widget)
        return nullptr;
    QWidget *child = m_widget->childAt(point);
    if (!child) {
        if (mapped)
            *mapped = point;
        return m_widget;
    }
    if (mapped)
        *mapped = point - child->mapTo(m_widget, QPoint(0, 0));
    return child;
}

void GridEmbedWidgetGraphic::syncWidgetGeometry()
{
    if (!m_widget)
        return;
    const QSize size = clientRect().size().expandedTo(QSize(0, 0));
    if (m_widget->size() != size)
        m_widget->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size));
}

void GridEmbedWidgetGraphic::moveEmbeddedWidget()
{
    if (m_widget)
        m_widget->move(mapToGlobal(QPoint(0, 0)));
}

void GridEmbedWidgetGraphic::attachWidget()
{
    if (!m_widget)
        return;
    m_widget->setAttribute(Qt::WA_QuitOnClose, false);
    // A widget with a parent cannot turn into a window without being recreated.
    if (!m_widget->parentWidget())
        makeOffscreenPopup(m_widget);
    m_registered.reserve(16);
    registerWidget(m_widget);
    m_mouseGrabber = nullptr;
    m_focusedChild = nullptr;

    if (site()->focusPrimitive() == this) {
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        focusInEvent(&in);
    }
    if (site()->hoveredPrimitive() == this && m_widget) {
        // Show the hover state at once.
        const QPoint global = QCursor::pos();
        const QPoint point = mapFromGlobal(global);
        mouseOverEvent(point);
        QMouseEvent move(QEvent::MouseMove, point, point, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        mouseMoveEvent(point, &move);
    }
}

void GridEmbedWidgetGraphic::registerWidget(QWidget *widget)
{
    if (!m_registered.contains(widget)) {
        widget->installEventFilter(this);
        m_registered.insert(widget);
        registry().insert(widget, this);
        // Their shortcuts work while the grid has the focus.
        site()->addActions(widget->actions());
    }
    for (QObject *object : widget->children()) {
        if (!object->isWidgetType())
            continue;
        QWidget *child = static_cast<QWidget *>(object);
        if (child->windowType() == Qt::Widget)
            registerWidget(child);
    }
}

void GridEmbedWidgetGraphic::unregisterWidget(QWidget *widget)
{
    if (m_hoveredChild == widget)
        m_hoveredChild = nullptr;
    if (m_mouseGrabber == widget)
        m_mouseGrabber = nullptr;
    if (m_focusedChild == widget) {
        // The grid keeps the keyboard.
        setFocusChain(site());
        m_focusedChild = nullptr;
        site()->setFocusProxy(nullptr);
        site()->setFocus(Qt::OtherFocusReason);
    }
    if (!m_registered.contains(widget))
        return;
    for (QAction *action : widget->actions())
        site()->removeAction(action);
    widget->removeEventFilter(this);
    m_registered.remove(widget);
    registry().remove(widget);
}

void GridEmbedWidgetGraphic::unregisterAllWidgets()
{
    while (!m_registered.isEmpty()) {
        QWidget *widget = *m_registered.begin();
        registry().remove(widget);
        unregisterWidget(widget);
    }
    m_hoveredChild = nullptr;
    m_mouseGrabber = nullptr;
}

GridEmbedWidgetGraphic *GridEmbedWidgetGraphic::graphicForWidget(const QWidget *widget)
{
    return registry().value(widget);
}

void GridEmbedWidgetGraphic::setFocusChain(QWidget *widget)
{
    setSiteFocusChild(site(), widget);
}

bool GridEmbedWidgetGraphic::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_widget || !watched->isWidgetType())
        return false;
    QWidget *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn: {
        m_focusedChild = widget;
        setFocusChain(widget);
        site()->setFocusPrimitive(this, static_cast<QFocusEvent *>(event)->reason());
        site()->setFocusProxy(m_focusedChild);
        break;
    }
    case QEvent::FocusOut: {
        m_focusedChild = nullptr;
        if (hasFocus())
            break;
        if (!QApplication::focusWidget() && site()->isVisible() && site()->isActiveWindow()) {
            // The widget is being destroyed (Qt clears its focus before the
            // Destroy event) or dropped the focus: the grid keeps the keyboard.
            setFocusChain(site());
            site()->setFocusProxy(nullptr);
            site()->setFocus(Qt::OtherFocusReason);
            break;
        }
        // The focus left the grid: it comes back to the primitive that had it.
        QPointer<GridGraphicPrimitive> remembered(site()->focusPrimitive());
        site()->setFocusPrimitive(nullptr, static_cast<QFocusEvent *>(event)->reason());
        site()->setSavedFocusPrimitive(remembered);
        site()->setFocusProxy(nullptr);
        break;
    }
    case QEvent::Paint: {
        // The site renders the widget while it paints; on its own the widget never paints.
        if (site()->testAttribute(Qt::WA_WState_InPaintEvent))
            return false;
        // Only the widget's own pixels changed: the rest of the primitive, and
        // whatever a subclass repaints along with it, stay as they are.
        const QRect changed = widget == m_widget ? static_cast<QPaintEvent *>(event)->rect()
                                                 : QRect(widget->mapTo(m_widget, QPoint(0, 0)), widget->size());
        GridGraphicPrimitive::update(changed.translated(borderLeft(), borderTop()));
        return true;
    }
    case QEvent::Resize:
        syncWidgetGeometry();
        break;
    default:
        break;
    }
    return false;
}

QCursor GridEmbedWidgetGraphic::cursor() const
{
    if (m_hoveredChild)
        return m_hoveredChild->cursor();
    if (m_widget)
        return m_widget->cursor();
    return GridGraphicPrimitive::cursor();
}

bool GridEmbedWidgetGraphic::hasFocus() const
{
    if (const QWidget *focus = QApplication::focusWidget()) {
        if (m_registered.contains(const_cast<QWidget *>(focus)))
            return true;
    }
    return site()->hasFocus();
}

void GridEmbedWidgetGraphic::paintEvent(QPainter *painter)
{
    if (!m_widget || m_widget->parentWidget())
        return;
    flushOwnPaint();
    const QPoint origin(borderLeft(), borderTop());
    if (painter->device()->devType() == QInternal::Widget && painter->hasClipping() && painter->opacity() != 1.0) {
        // Translucent painting on the screen goes through an image of its own.
        const QSize size = clientRect().size().expandedTo(QSize(0, 0));
        if (m_renderImage.size() != size)
            m_renderImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_renderImage.isNull())
            return;
        m_renderImage.fill(0);
        m_widget->render(&m_renderImage, QPoint(), QRegion(), renderFlags);
        painter->drawImage(origin, m_renderImage);
    } else {
        m_widget->render(painter, origin, QRegion(), renderFlags);
    }
}

void GridEmbedWidgetGraphic::flushOwnPaint()
{
    // What the widget changed since its last paint (a new value, its first
    // show) is in the picture taken now; its own repaint of it, still queued,
    // would ask the site to paint the cell again a moment later. It runs now,
    // while the site paints, so it asks nothing.
    m_widget->ensurePolished();
    for (QWidget *widget : qAsConst(m_registered))
        QCoreApplication::sendPostedEvents(widget, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(m_widget, QEvent::UpdateRequest);
}

void GridEmbedWidgetGraphic::geometryChanged(const QRect &rect)
{
    // The translucent render image is sized when it is next needed.
    GridGraphicPrimitive::geometryChanged(rect);
    syncWidgetGeometry();
}

bool GridEmbedWidgetGraphic::isInputEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void GridEmbedWidgetGraphic::sendMouseEvent(QEvent::Type type, QWidget *target, const QPoint &point, QMouseEvent *event)
{
    QMouseEvent forwarded(type, point, target->mapTo(m_widget, point), event->screenPos(), event->button(),
        event->buttons(), event->modifiers(), event->source());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void GridEmbedWidgetGraphic::sendPress(QEvent::Type type, const QPoint &point, QMouseEvent *event)
{
    if (!isInputEnabled()) {
        event->ignore();
        return;
    }
    QPoint mapped;
    m_mouseGrabber = childAt(point, &mapped);
    moveEmbeddedWidget();
    sendMouseEvent(type, m_mouseGrabber, mapped, event);
}

void GridEmbedWidgetGraphic::mousePressEvent(const QPoint &point, QMouseEvent *event)
{
    sendPress(QEvent::MouseButtonPress, point, event);
}

void GridEmbedWidgetGraphic::mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event)
{
    sendPress(QEvent::MouseButtonDblClick, point, event);
}

void GridEmbedWidgetGraphic::mouseMoveEvent(const QPoint &point, QMouseEvent *event)
{
    if (!isInputEnabled()) {
        event->ignore();
        return;
    }
    if (QWidget *grabber = m_mouseGrabber) {
        sendMouseEvent(QEvent::MouseMove, grabber, point - grabber->mapTo(m_widget, QPoint(0, 0)), event);
        return;
    }
    QPoint mapped;
    QWidget *target = childAt(point, &mapped);
    if (m_hoveredChild && m_hoveredChild != target) {
        sendLeave();
        sendEnter(point);
    }
    sendMouseEvent(QEvent::MouseMove, target, mapped, event);
}

void GridEmbedWidgetGraphic::mouseReleaseEvent(const QPoint &point, QMouseEvent *event)
{
    QWidget *grabber = m_mouseGrabber;
    if (!grabber)
        return;
    m_mouseGrabber = nullptr;
    if (!isInputEnabled()) {
        event->ignore();
        return;
    }
    // The release goes where the press went, or a pressed button or spin arrow would never let go.
    sendMouseEvent(QEvent::MouseButtonRelease, grabber, point - grabber->mapTo(m_widget, QPoint(0, 0)), event);
}

void GridEmbedWidgetGraphic::wheelEvent(const QPoint &point, QWheelEvent *event)
{
    event->ignore();
    if (!isInputEnabled())
        return;
    QPoint mapped;
    QWidget *target = childAt(point, &mapped);
    // Qt does not pass a synthetic wheel event on to the parents; this does, as for a real one.
    while (target) {
        QWheelEvent forwarded(mapped, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
            event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
        if (QCoreApplication::sendEvent(target, &forwarded) && forwarded.isAccepted()) {
            event->accept();
            return;
        }
        if (target == m_widget || target->isWindow())
            return;
        mapped += target->pos();
        target = target->parentWidget();
    }
}

void GridEmbedWidgetGraphic::contextMenuEvent(const QPoint &point, QContextMenuEvent *event)
{
    if (!isInputEnabled()) {
        GridGraphicPrimitive::contextMenuEvent(point, event);
        return;
    }
    QPoint mapped;
    QWidget *target = childAt(point, &mapped);
    QContextMenuEvent forwarded(QContextMenuEvent::Mouse, mapped, event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void GridEmbedWidgetGraphic::sendEnter(const QPoint &point)
{
    QPoint mapped;
    QWidget *target = childAt(point, &mapped);
    if (!target)
        return;
    const QPoint windowPoint = target->mapTo(m_widget, mapped);
    QEnterEvent enter(mapped, windowPoint, mapContentToGlobal(point));
    QCoreApplication::sendEvent(target, &enter);
    QHoverEvent hover(QEvent::HoverEnter, mapped, QPoint(-1, -1));
    QCoreApplication::sendEvent(target, &hover);
    m_hoveredChild = target;
}

void GridEmbedWidgetGraphic::sendLeave()
{
    QWidget *target = m_hoveredChild ? m_hoveredChild : m_widget.data();
    m_hoveredChild = nullptr;
    if (!target)
        return;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(target, &leave);
    QHoverEvent hover(QEvent::HoverLeave, QPoint(-1, -1), mapFromGlobal(QCursor::pos()));
    QCoreApplication::sendEvent(target, &hover);
}

void GridEmbedWidgetGraphic::mouseOverEvent(const QPoint &point)
{
    sendEnter(point);
}

void GridEmbedWidgetGraphic::mouseOutEvent()
{
    sendLeave();
}

// Sends a key event on with the hook's flag set, so it is delivered and not taken back to this primitive.
static void sendKeyEvent(QWidget *target, QKeyEvent *event, bool *inKeyEvent)
{
    const bool wasIn = *inKeyEvent;
    *inKeyEvent = true;
    QCoreApplication::sendEvent(target, event);
    *inKeyEvent = wasIn;
}

void GridEmbedWidgetGraphic::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
    if (!isInputEnabled())
        return;
    moveEmbeddedWidget();
    sendKeyEvent(m_focusedChild ? m_focusedChild : m_widget.data(), event, &s_inKeyPress);
}

void GridEmbedWidgetGraphic::keyReleaseEvent(QKeyEvent *event)
{
    event->ignore();
    if (!isInputEnabled())
        return;
    sendKeyEvent(m_focusedChild ? m_focusedChild : m_widget.data(), event, &s_inKeyRelease);
}

void GridEmbedWidgetGraphic::focusInEvent(QFocusEvent *event)
{
    if (!isInputEnabled()) {
        event->ignore();
        return;
    }
    if (!m_focusedChild)
        m_widget->setFocus(event->reason());
}

void GridEmbedWidgetGraphic::focusOutEvent(QFocusEvent *event)
{
    if (!isInputEnabled()) {
        event->ignore();
        return;
    }
    if (m_focusedChild) {
        site()->setFocusProxy(nullptr);
        site()->setFocus(event->reason());
    }
}

bool GridEmbedWidgetGraphic::eventNotify(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Create && type != QEvent::Destroy)
        return false;
    // The registry and the flags belong to the GUI thread.
    if (!isGuiThread())
        return false;
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const bool press = event->type() == QEvent::KeyPress;
        bool &inKeyEvent = press ? s_inKeyPress : s_inKeyRelease;
        if (inKeyEvent || !receiver->isWidgetType())
            return false;
        GridEmbedWidgetGraphic *graphic = registry().value(static_cast<QWidget *>(receiver));
        if (!graphic)
            return false;
        // The primitive sees the key first and forwards it itself.
        inKeyEvent = true;
        if (press)
            graphic->keyPressEvent(static_cast<QKeyEvent *>(event));
        else
            graphic->keyReleaseEvent(static_cast<QKeyEvent *>(event));
        inKeyEvent = false;
        return true;
    }
    case QEvent::Create: {
        if (!receiver->isWidgetType())
            return false;
        // Widgets made later inside an embedded widget join it, popups of their own do not.
        QWidget *top = static_cast<QWidget *>(receiver);
        for (QWidget *parent = top->parentWidget(); parent; parent = top->parentWidget()) {
            if (top->isWindow())
                return false;
            top = parent;
        }
        if (GridEmbedWidgetGraphic *graphic = registry().value(top))
            graphic->registerWidget(static_cast<QWidget *>(receiver));
        return false;
    }
    case QEvent::Destroy:
        if (receiver->isWidgetType()) {
            QWidget *widget = static_cast<QWidget *>(receiver);
            if (GridEmbedWidgetGraphic *graphic = registry().value(widget))
                graphic->unregisterWidget(widget);
        }
        return false;
    default:
        return false;
    }
}

} // namespace Tavlon
