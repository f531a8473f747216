#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

namespace Tavlon {

class Effects;
class GridDragDropObject;
class GridGraphicPrimitive;

// The widget that hosts one tree of graphic primitives: it paints the dirty
// parts of the tree by layer, routes mouse, wheel, key and focus events to the
// primitives and runs the drag-and-drop interaction inside the grid.
//
// The site does not own the tree, only a pointer to its root; a replaced root
// is deleted. Without a root it shows "The grid is not configured to show data.".
class TVL_EXPORT GridGraphicSite : public QWidget
{
    Q_OBJECT

public:
    enum DragState { NoDrag = 0, DragPending = 1, Dragging = 2 };

    explicit GridGraphicSite(QWidget *parent = nullptr);
    ~GridGraphicSite() override;

    GridGraphicPrimitive *rootPrimitive() const { return m_root; }
    // Deletes the current root; the new one is sized to the widget and takes the focus when the widget has it.
    void setRootPrimitive(GridGraphicPrimitive *primitive);

    GridGraphicPrimitive *focusPrimitive() const { return m_focusPrimitive; }
    GridGraphicPrimitive *savedFocusPrimitive() const { return m_savedFocusPrimitive; }
    // The primitive that gets the focus back when the widget regains Qt focus.
    void setSavedFocusPrimitive(GridGraphicPrimitive *primitive) { m_savedFocusPrimitive = primitive; }
    void setFocusPrimitive(GridGraphicPrimitive *primitive, Qt::FocusReason reason);
    GridGraphicPrimitive *hoveredPrimitive() const { return m_hoveredPrimitive; }
    GridGraphicPrimitive *pressedPrimitive() const { return m_pressedPrimitive; }

    // The primitive under a point of the widget, or null.
    GridGraphicPrimitive *primitiveAt(const QPoint &point) const;

    int dragState() const { return m_dragState; }
    GridDragDropObject *dragDropObject() const { return m_dragObject; }
    Effects *effects() const { return m_effects; }

    // While set, key events sent to the site go to this widget instead (an
    // editor embedded in the grid). Cleared when the widget loses focus or dies.
    QWidget *keyboardRedirect() const { return m_keyboardRedirect; }
    void setKeyboardRedirect(QWidget *widget);

    // Called by every primitive's destructor, so the site keeps no dead pointer.
    void primitiveDestroyed(GridGraphicPrimitive *primitive);
    // Clears the hover when it lies in the primitive's subtree; true when it did.
    bool resetHoverWithin(GridGraphicPrimitive *primitive);

    // The update requests of primitives, in widget coordinates. While collecting
    // they are kept with the primitive that asked instead of reaching Qt, so that
    // a pass which scrolls pixels can tell which of them the scroll made stale.
    struct UpdateRequest
    {
        GridGraphicPrimitive *primitive; // not owned; may die before the requests are taken
        QRect rect;
    };
    void requestUpdate(GridGraphicPrimitive *primitive, const QRect &rect);
    void beginCollectingUpdates();
    // The requests made since the matching begin; nested collections hand them to the outer one.
    QVector<UpdateRequest> endCollectingUpdates();

    virtual void dragMoveTo(const QPoint &point, GridDragDropObject *dragObject);
    // Ends any running drag and lets the hover follow the mouse again.
    virtual void stopDragDrop();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Qt's own drag and drop is not used inside the grid.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startDragging();
    // Stops and deletes the drag object (a started one hears stop()) and releases the keyboard.
    void endDrag();
    void handleMove(const QPoint &point, QMouseEvent *event);
    void clearPressed();

    GridGraphicPrimitive *m_hoveredPrimitive = nullptr; // not owned
    GridGraphicPrimitive *m_pressedPrimitive = nullptr; // not owned
    GridGraphicPrimitive *m_savedFocusPrimitive = nullptr; // not owned
    GridGraphicPrimitive *m_focusPrimitive = nullptr; // not owned
    GridGraphicPrimitive *m_root = nullptr; // not owned; deleted when replaced
    GridDragDropObject *m_dragObject = nullptr; // owned while the drag lasts
    int m_dragState = NoDrag;
    QPoint m_pressPosition;
    Effects *m_effects; // owned
    QVector<GridPaintItem> m_paintItems; // reused by every paint
    QPointer<QWidget> m_keyboardRedirect;
    QVector<UpdateRequest> m_collectedUpdates;
    int m_collectingUpdates = 0;
    bool m_inFocusChange = false;
};

} // namespace Tavlon
