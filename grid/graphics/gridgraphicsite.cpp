/*
 * Turns Qt widget events into calls on a tree of primitives and paints that tree. Mouse input
 * finds its primitive with primitiveAt and is passed on in that primitive's content coordinates;
 * key events go to the focus primitive or to a redirect widget. Hover, press, focus and drag are
 * held in raw pointers that primitiveDestroyed clears, so a handler may delete primitives and the
 * code after a call checks the member again. A drag goes from NoDrag to Dragging, directly or
 * through DragPending, and endDrag brings it back.
 */
#include "gridgraphicsite.h"

#include "effects.h"
#include "griddragdropobject.h"
#include "grideffect.h"
#include "gridgraphicprimitive.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace Tavlon {

GridGraphicSite::GridGraphicSite(QWidget *parent)
    : QWidget(parent)
    , m_effects(new Effects(this))
{
    // Hover needs the moves that arrive with no button down.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    // If the site gets a native window, its ancestors are not made native along with it.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    // Opaque, so that QWidget::scroll moves pixels in a child site too: the
    // background below the primitives is the site's own, never the parent's.
    setAutoFillBackground(true);
}

GridGraphicSite::~GridGraphicSite()
{
    delete m_effects;
    // Nulled because primitiveDestroyed tests this pointer, and the handlers that endDrag calls
    // below may still delete primitives.
    m_effects = nullptr;
    // A drag outliving its site would keep the keyboard and the override cursor.
    if (m_dragObject)
        endDrag();
}

void GridGraphicSite::setRootPrimitive(GridGraphicPrimitive *primitive)
{
    if (m_root == primitive)
        return;
    // The primitive's destructor reports to primitiveDestroyed, which drops the focus, hover,
    // press and drag references to the old root before the new one is set.
    delete m_root;
    m_root = primitive;
    if (!m_root)
        return;
    m_root->setGeometry(rect());
    if (hasFocus())
        setFocusPrimitive(m_root, Qt::OtherFocusReason);
}

// Moves the focus inside the site: the old primitive hears focus-out first, then the new one hears
// focus-in if its hasFocus() agrees. Otherwise no primitive has the focus, but the request stays
// in m_savedFocusPrimitive for the next focusInEvent.
void GridGraphicSite::setFocusPrimitive(GridGraphicPrimitive *primitive, Qt::FocusReason reason)
{
    if (primitive == m_focusPrimitive)
        return;
    if (m_focusPrimitive) {
        QFocusEvent out(QEvent::FocusOut, reason);
        // A handler may move the Qt focus; the flag makes focusInEvent and focusOutEvent leave the
        // primitives alone meanwhile. The rollback restores the previous value, so nested changes
        // work.
        QScopedValueRollback<bool> changing(m_inFocusChange, true);
        m_focusPrimitive->focusOutEvent(&out);
    }
    m_savedFocusPrimitive = primitive;
    if (primitive && primitive->hasFocus()) {
        m_focusPrimitive = primitive;
        QFocusEvent in(QEvent::FocusIn, reason);
        QScopedValueRollback<bool> changing(m_inFocusChange, true);
        primitive->focusInEvent(&in);
    } else {
        m_focusPrimitive = nullptr;
    }
}

GridGraphicPrimitive *GridGraphicSite::primitiveAt(const QPoint &point) const
{
    if (!m_root)
        return nullptr;
    int bestLayer = m_root->layer();
    return m_root->primitiveAt(point, 0, 0, 0, 0, rect(), &bestLayer);
}

void GridGraphicSite::requestUpdate(GridGraphicPrimitive *primitive, const QRect &rect)
{
    if (m_collectingUpdates > 0)
        m_collectedUpdates.append({primitive, rect});
    else
        update(rect);
}

void GridGraphicSite::beginCollectingUpdates()
{
    ++m_collectingUpdates;
}

// The counter lets collections nest: after two begins the first end returns an empty list and
// leaves the requests in place, and the second returns them all. A request whose primitive died
// meanwhile carries null, so callers must check it.
QVector<GridGraphicSite::UpdateRequest> GridGraphicSite::endCollectingUpdates()
{
    Q_ASSERT(m_collectingUpdates > 0);
    if (--m_collectingUpdates > 0)
        return {};
    return std::exchange(m_collectedUpdates, {});
}

void GridGraphicSite::setKeyboardRedirect(QWidget *widget)
{
    if (m_keyboardRedirect == widget)
        return;
    // The site filters the widget's events to see its FocusOut in eventFilter, so the filter moves
    // along with the redirect.
    if (m_keyboardRedirect)
        m_keyboardRedirect->removeEventFilter(this);
    m_keyboardRedirect = widget;
    if (widget)
        widget->installEventFilter(this);
}

// Runs while the primitive is being destroyed, so hover, press and focus end here without their
// usual out handlers.
void GridGraphicSite::primitiveDestroyed(GridGraphicPrimitive *primitive)
{
    // Every effect of the primitive goes, not only the first.
    if (m_effects) {
        while (GridEffect *effect = m_effects->findEffect(primitive))
            m_effects->removeEffect(effect);
    }
    if (m_focusPrimitive == primitive)
        m_focusPrimitive = nullptr;
    if (m_hoveredPrimitive == primitive)
        m_hoveredPrimitive = nullptr;
    if (m_pressedPrimitive == primitive)
        m_pressedPrimitive = nullptr;
    if (m_root == primitive)
        m_root = nullptr;
    if (m_savedFocusPrimitive == primitive)
        m_savedFocusPrimitive = nullptr;
    // The request stays in the list without its primitive, so its rectangle is not lost.
    for (UpdateRequest &request : m_collectedUpdates) {
        if (request.primitive == primitive)
            request.primitive = nullptr;
    }
    if (m_dragObject) {
        if (m_dragObject->source() == primitive)
            m_dragObject->setSource(nullptr);
        if (m_dragObject->target() == primitive)
            m_dragObject->setTarget(nullptr);
    }
}

bool GridGraphicSite::resetHoverWithin(GridGraphicPrimitive *primitive)
{
    // Climbs from the hovered primitive through its parents; the primitive itself counts as part
    // of its subtree.
    for (GridGraphicPrimitive *p = m_hoveredPrimitive; p; p = p->parent()) {
        if (p != primitive)
            continue;
        GridGraphicPrimitive *hovered = m_hoveredPrimitive;
        hovered->m_hovered = false;
        // Cleared before the handler runs, so that the handler finds no stale hover on the site.
        m_hoveredPrimitive = nullptr;
        hovered->mouseOutEvent();
        return true;
    }
    return false;
}

void GridGraphicSite::dragMoveTo(const QPoint &point, GridDragDropObject *dragObject)
{
    // A drag may come from another site (a field-chooser page), which ends it by deleting it.
    const QPointer<GridDragDropObject> guard(dragObject);
    GridGraphicPrimitive *target = primitiveAt(point);
    // A target that refuses the point counts as none: the drag object still moves, but has nothing
    // to drop on.
    if (target && !target->acceptDrop(target->contentPointFromSite(point), dragObject))
        target = nullptr;
    // acceptDrop may have ended the drag.
    if (!guard)
        return;
    dragObject->setTarget(target);
    dragObject->moveTo(point);
}

void GridGraphicSite::endDrag()
{
    if (GridDragDropObject *drag = m_dragObject) {
        // Taken off the member first: if a handler below calls endDrag again, it finds no drag and
        // the object is deleted once.
        m_dragObject = nullptr;
        // A pending drag has not started, so neither its source nor the drag object hears a stop.
        if (m_dragState == Dragging) {
            if (GridGraphicPrimitive *source = drag->source())
                source->stopDragDrop();
            drag->stop();
        }
        delete drag;
    }
    releaseKeyboard();
    m_dragState = NoDrag;
}

void GridGraphicSite::stopDragDrop()
{
    endDrag();

    // Let the hover and the cursor follow the mouse at once.
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    // Hover was not updated during the drag, so a move without buttons is made up at the cursor
    // position and run through handleMove.
    QMouseEvent replay(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    if (m_root)
        handleMove(local, &replay);
}

void GridGraphicSite::startDragging()
{
    // Set before the source and the drag object hear of the start, so that an endDrag called from
    // either one sends the matching stops.
    m_dragState = Dragging;
    grabKeyboard();
    // The source may end the drag from its handler, hence the second look at m_dragObject below.
    if (GridGraphicPrimitive *source = m_dragObject->source())
        source->startDragDrop();
    if (m_dragObject)
        m_dragObject->start();
}

// Drops the press without telling the primitive; a caller that wants it to hear the release must
// send that first, as mouseReleaseEvent does.
void GridGraphicSite::clearPressed()
{
    if (m_pressedPrimitive) {
        m_pressedPrimitive->m_pressed = false;
        m_pressedPrimitive->m_doubleClicked = false;
    }
    m_pressedPrimitive = nullptr;
}

bool GridGraphicSite::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Redirected along with the key presses, so that the editor can claim a key before it acts as
    // a shortcut.
    case QEvent::ShortcutOverride:
        // While dragging the site holds the keyboard itself.
        if (m_keyboardRedirect && m_dragState != Dragging) {
            QCoreApplication::sendEvent(m_keyboardRedirect, event);
            return true;
        }
        // QWidget::event would use Tab to move the focus to another widget; handled here, it
        // reaches the focus primitive as a plain key.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            event->accept();
            return true;
        }
        break;
    case QEvent::WindowBlocked:
        // The release of a running drag goes to the modal window now.
        if (m_dragObject)
            stopDragDrop();
        if (m_pressedPrimitive)
            m_pressedPrimitive->windowBlocked(event);
        break;
    case QEvent::WindowUnblocked:
        if (m_pressedPrimitive)
            m_pressedPrimitive->windowUnblocked(event);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool GridGraphicSite::eventFilter(QObject *watched, QEvent *event)
{
    // This removes the filter while it is running, which Qt allows; the event itself still goes on
    // to the widget.
    if (watched == m_keyboardRedirect && event->type() == QEvent::FocusOut)
        setKeyboardRedirect(nullptr);
    return QWidget::eventFilter(watched, event);
}

void GridGraphicSite::mousePressEvent(QMouseEvent *event)
{
    if (!m_root)
        return;
    // A release lost to a popup or modal box must not leave the old gesture behind.
    if (m_dragObject)
        stopDragDrop();
    clearPressed();

    GridGraphicPrimitive *p = primitiveAt(event->pos());
    if (!p)
        return;
    const QPoint point = p->contentPointFromSite(event->pos());
    // Set before the handler, which may replace or clear the press; the m_pressed flag follows
    // after it returns.
    m_pressedPrimitive = p;
    p->mousePressEvent(point, event);
    // Null when the handler deleted the primitive or ended the press.
    if (!m_pressedPrimitive)
        return;
    m_pressedPrimitive->m_pressed = true;
    // The comparison must come first: if the press has moved to another primitive, p may be gone
    // and must not be called.
    if (m_pressedPrimitive != p || event->button() != Qt::LeftButton || !p->checkDragStart(point))
        return;

    m_pressPosition = event->pos();
    m_dragObject = p->createDragDropObject(point);
    if (!m_dragObject)
        return;
    // Otherwise the drag waits until mouseMoveEvent sees the mouse far enough from
    // m_pressPosition.
    if (m_dragObject->startOnPress())
        startDragging();
    else
        m_dragState = DragPending;
}

void GridGraphicSite::mouseReleaseEvent(QMouseEvent *event)
{
    if (GridGraphicPrimitive *p = m_pressedPrimitive) {
        // The pressed primitive hears the release before any drop, wherever the mouse is by now.
        p->mouseReleaseEvent(p->contentPointFromSite(event->pos()), event);
        clearPressed();
    }
    if (m_dragObject) {
        if (GridGraphicPrimitive *target = m_dragObject->target()) {
            target->dropEvent(target->contentPointFromSite(event->pos()), m_dragObject);
            // The drop handler may have ended the drag and deleted the object.
            if (m_dragObject)
                m_dragObject->dropped();
        }
        stopDragDrop();
        // Repaints the whole site, so that what the drag object painted over the primitives goes
        // away.
        update();
    }
}

// Qt sends this in place of the second press, so the press state is set up here. Both flags are
// set before the handler, which may delete the primitive. No drag starts from a double click.
void GridGraphicSite::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_root)
        return;
    GridGraphicPrimitive *p = primitiveAt(event->pos());
    if (!p)
        return;
    clearPressed();
    m_pressedPrimitive = p;
    p->m_pressed = true;
    p->m_doubleClicked = true;
    p->mouseDoubleClickEvent(p->contentPointFromSite(event->pos()), event);
}

void GridGraphicSite::mouseMoveEvent(QMouseEvent *event)
{
    // Moves forwarded from child widgets (the scroll bars) carry their own local position.
    const QPoint point = mapFromGlobal(event->globalPos());
    if (!m_root)
        return;
    // With a start distance of 10, a press at (50, 50) and a move to (54, 54) give 8 and stay
    // pending; (56, 54) gives 10 and starts the drag.
    if (m_dragState == DragPending && (point - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        startDragging();
    if (m_dragState == Dragging && m_dragObject)
        dragMoveTo(point, m_dragObject);
    // A pending drag returns here too, so small moves after the press do not reach the primitives.
    if (m_dragState != NoDrag)
        return;
    handleMove(point, event);
}

// Updates the hover, then hands the move to the pressed primitive if there is one, else to the
// hovered one. A pressed primitive thus keeps getting moves after the mouse has left it.
void GridGraphicSite::handleMove(const QPoint &point, QMouseEvent *event)
{
    GridGraphicPrimitive *h = primitiveAt(point);
    if (h != m_hoveredPrimitive) {
        if (GridGraphicPrimitive *old = m_hoveredPrimitive) {
            old->m_hovered = false;
            m_hoveredPrimitive = nullptr;
            // During a press the hover still follows the mouse, but the out and over handlers are
            // not called.
            if (!m_pressedPrimitive)
                old->mouseOutEvent();
        }
        // The out handler may have changed the tree.
        h = primitiveAt(point);
        m_hoveredPrimitive = h;
        if (h) {
            h->m_hovered = true;
            if (!m_pressedPrimitive)
                h->mouseOverEvent(h->contentPointFromSite(point));
        }
    }
    if (GridGraphicPrimitive *p = m_pressedPrimitive) {
        p->mouseMoveEvent(p->contentPointFromSite(point), event);
        // The handler may have deleted p; primitiveDestroyed clears the member then, so equality
        // means p can still be used.
        if (m_pressedPrimitive == p)
            setCursor(p->cursor());
    } else if (GridGraphicPrimitive *p = m_hoveredPrimitive) {
        p->mouseMoveEvent(p->contentPointFromSite(point), event);
        if (m_hoveredPrimitive == p)
            setCursor(p->cursor());
    }
}

void GridGraphicSite::wheelEvent(QWheelEvent *event)
{
    GridGraphicPrimitive *p = primitiveAt(event->position().toPoint());
    if (!p)
        p = m_focusPrimitive;
    if (!p)
        return;
    // A Qt event starts out accepted, so it is ignored first; the loop then climbs from child to
    // parent until a handler accepts it.
    event->ignore();
    const QPoint point = event->position().toPoint();
    QPointer<GridGraphicPrimitive> current(p);
    while (current && !event->isAccepted()) {
        // Read before the call, because the handler may delete current. If the parent dies too,
        // its guard turns null and the loop ends.
        QPointer<GridGraphicPrimitive> parent(current->parent());
        current->wheelEvent(current->contentPointFromSite(point), event);
        current = parent;
    }
}

void GridGraphicSite::keyPressEvent(QKeyEvent *event)
{
    if (m_focusPrimitive)
        m_focusPrimitive->keyPressEvent(event);
}

void GridGraphicSite::keyReleaseEvent(QKeyEvent *event)
{
    if (m_focusPrimitive)
        m_focusPrimitive->keyReleaseEvent(event);
}

void GridGraphicSite::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_inFocusChange)
        return;
    GridGraphicPrimitive *primitive = m_savedFocusPrimitive;
    // Nothing is remembered at first, or after the remembered primitive died.
    if (!primitive) {
        primitive = m_root;
        m_savedFocusPrimitive = m_root;
    }
    if (primitive)
        setFocusPrimitive(primitive, event->reason());
}

void GridGraphicSite::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_inFocusChange)
        return;
    // The primitive's focus-out handler may delete it.
    QPointer<GridGraphicPrimitive> remembered(m_focusPrimitive ? m_focusPrimitive : m_savedFocusPrimitive);
    // This can overwrite the saved primitive with null, so the remembered one is put back for the
    // next focusInEvent.
    setFocusPrimitive(nullptr, event->reason());
    m_savedFocusPrimitive = remembered;
}

void GridGraphicSite::enterEvent(QEvent *)
{
    // During a drag the hover stays as it was; stopDragDrop brings it up to date afterwards.
    if (!m_root || m_dragState != NoDrag)
        return;
    const QPoint point = mapFromGlobal(QCursor::pos());
    GridGraphicPrimitive *h = primitiveAt(point);
    if (h == m_hoveredPrimitive)
        return;
    if (GridGraphicPrimitive *old = m_hoveredPrimitive) {
        old->m_hovered = false;
        m_hoveredPrimitive = nullptr;
        old->mouseOutEvent();
    }
    h = primitiveAt(point);
    m_hoveredPrimitive = h;
    if (h) {
        h->m_hovered = true;
        h->mouseOverEvent(h->contentPointFromSite(point));
    }
}

void GridGraphicSite::leaveEvent(QEvent *)
{
    if (!m_root || m_dragState != NoDrag)
        return;
    if (GridGraphicPrimitive *old = m_hoveredPrimitive) {
        old->m_hovered = false;
        m_hoveredPrimitive = nullptr;
        old->mouseOutEvent();
    }
}

void GridGraphicSite::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(Qt::gray);
    if (!m_root) {
        painter.setFont(QFont(QStringLiteral("Arial")));
        // The outline takes one pixel more than the rectangle's size, so a 99x49 frame ends on the
        // last column and row of a 100x50 site.
        const QRect frame(0, 0, width() - 1, height() - 1);
        painter.drawText(
            frame, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("The grid is not configured to show data."));
        painter.drawRects(&frame, 1);
        return;
    }

    QVector<GridPaintItem> &items = m_paintItems;
    for (const QRect &dirty : event->region()) {
        items.clear(); // keeps its capacity: no allocation per frame
        m_root->collectPaintItems(0, 0, 0, 0, windowOpacity(), dirty, &items);
        // Lowest layer first; inside a layer the newest item first, so children
        // and later siblings paint before their parent and earlier siblings.
        std::sort(items.begin(), items.end(), [](const GridPaintItem &a, const GridPaintItem &b) {
            // Items with layer 0 and sequence 2, layer 1 and sequence 1, layer 0 and sequence 5
            // are painted in the sequence order 5, 2, 1.
            if (a.primitive->layer() != b.primitive->layer())
                return a.primitive->layer() < b.primitive->layer();
            return a.sequence > b.sequence;
        });
        for (const GridPaintItem &item : qAsConst(items)) {
            GridGraphicPrimitive *p = item.primitive;
            painter.save();
            // Set before the translation, so the clip is in site coordinates. A clip of the
            // primitive's full size would cut nothing off and is left out.
            if (item.clip.width() != p->width() || item.clip.height() != p->height())
                painter.setClipRect(item.clip, Qt::IntersectClip);
            painter.translate(item.translation);
            if (item.opacity != 1.0)
                painter.setOpacity(item.opacity);
            p->paintEvent(&painter);
            p->paintBorder(&painter);
            p->m_updatePending = false;
            painter.restore();
        }
    }
    // Painted after the loop, so that it lies over all layers and is drawn once per paint event.
    if (m_dragObject && m_dragState == Dragging)
        m_dragObject->paint(&painter);
}

void GridGraphicSite::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the root filling the site, as setRootPrimitive set it up.
    if (m_root)
        m_root->setGeometry(rect());
}

void GridGraphicSite::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_root)
        return;
    if (GridGraphicPrimitive *p = primitiveAt(event->pos()))
        p->contextMenuEvent(p->contentPointFromSite(event->pos()), event);
}

void GridGraphicSite::dragEnterEvent(QDragEnterEvent *) { }

void GridGraphicSite::dragMoveEvent(QDragMoveEvent *) { }

void GridGraphicSite::dragLeaveEvent(QDragLeaveEvent *) { }

void GridGraphicSite::dropEvent(QDropEvent *) { }

} // namespace Tavlon
