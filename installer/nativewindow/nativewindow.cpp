/*
 * Gives plug-ins a small C interface for windows, drawing and cursors, carried out with Qt widgets
 * and images. Each handle stands for an entry in one process-wide Layer, and calls look it up
 * anew, so a dead handle is turned away instead of being followed. The host gives a widget a
 * handle with attachWidget(); a plug-in then registers a class and creates child windows below it,
 * each a Surface that turns Qt events into messages for the window's procedure. Painting goes into
 * a bitmap first and from there to the widget. A procedure may destroy windows while it handles a
 * message, so handles are retired at once but busy widgets are deleted later. Nothing here locks,
 * so calls belong on the thread that runs the widgets.
 */
#include "nativewindow.h"
#include "nativewindowqt.h"

#include <QByteArray>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <limits>
#include <string.h>

using namespace Tavlon;

namespace {

// The kind sits in the low four bits of a handle, with the serial number above it; KindMask picks
// it out. A new kind must stay below 16.
enum Kind : quintptr { WindowKind = 1, DCKind = 2, BitmapKind = 3, RegionKind = 4, CursorKind = 5, KindMask = 0xF };

class Surface;

// Copied into each window at creation, so unregistering a class does not disturb the windows
// already made from it.
struct WindowClass
{
    uint32_t style = 0;
    NWWindowProc procedure = nullptr;
    // Only tested for being non-zero: the paint then starts from the palette's window colour,
    // whatever the value is.
    intptr_t background = 0;
};

// What a window handle stands for. The layer owns it until retireWindow() deletes it, so a pointer
// to one must not be kept across a call into a procedure.
struct WindowRecord
{
    NWWindow handle = nullptr;
    QWidget *widget = nullptr; // not owned: the surface, or the host's attached widget
    Surface *surface = nullptr; // null for an attached widget
    QByteArray className;
    WindowClass windowClass;
    // Starts as the class's procedure and can be replaced for this window alone; null for an
    // attached widget, which therefore takes no messages.
    NWWindowProc procedure = nullptr;
    // Kept without the visible bit, which is read from the widget when asked for, so the two
    // cannot disagree.
    uint32_t style = 0;
    intptr_t userData = 0;
    // The pointers belong to whoever set them; retiring the window drops them without freeing
    // anything.
    QHash<QByteArray, void *> properties;
    // Area invalidated but not yet painted, in widget coordinates. nwUpdateWindow() needs it to
    // know whether there is anything to paint at once.
    QRegion dirty;
    // Set before the first destroy message goes out, so a nested destroy request leaves this
    // window alone.
    bool destroying = false;
};

// A drawing context. A screen one has no bitmap and cannot be drawn into; a memory one holds the
// stock bitmap until another is selected.
struct DCRecord
{
    bool screen = false;
    NWBitmap bitmap = nullptr;
    int graphicsMode = NW_GM_COMPATIBLE;
    QTransform transform;
};

struct BitmapRecord
{
    QImage image;
    // The one context this bitmap is selected in, or null. While it is set, the bitmap can be
    // neither deleted nor selected elsewhere.
    NWDC selectedIn = nullptr;
    // The stock bitmap is shared by many contexts at once, so it is left out of the selectedIn
    // bookkeeping and refuses drawing and deletion.
    bool stock = false;
};

struct Layer
{
    // Shared by all kinds and only ever counted up, so a handle of a deleted object is not given
    // out again. Starting at 1 keeps a handle from being null.
    quintptr nextSerial = 1;
    QHash<quintptr, WindowRecord *> windows;
    // The way back from a widget to its record, for attached widgets and surfaces alike.
    QHash<QWidget *, WindowRecord *> windowOfWidget;
    QHash<quintptr, DCRecord *> dcs;
    QHash<quintptr, BitmapRecord *> bitmaps;
    QHash<quintptr, QRegion *> regions;
    QHash<quintptr, Qt::CursorShape> cursors;
    QHash<int, NWCursor> stockCursors;
    QHash<QByteArray, WindowClass> classes;
    NWBitmap stockBitmap = nullptr;
    NWCursor currentCursor = nullptr;
    // Tells "no cursor chosen yet", which means the arrow, from "null chosen", which hides the
    // cursor.
    bool cursorSet = false;
    // Paints in progress: a surface's paint message or a host's paint scope.
    int paintDepth = 0;
};

// Never destroyed: a plug-in may still call in while the process ends.
Layer &layer()
{
    static Layer *instance = new Layer;
    return *instance;
}

// The first serial with WindowKind gives (1 << 4) | 1 = 0x11; the second with BitmapKind gives
// 0x23.
NWHandle newHandle(Kind kind)
{
    return reinterpret_cast<NWHandle>((layer().nextSerial++ << 4) | kind);
}

// A handle of another kind, null or an already deleted one all end as a null pointer, so callers
// need just one test.
template <typename T> T *find(const QHash<quintptr, T *> &table, NWHandle handle, Kind kind)
{
    const quintptr value = reinterpret_cast<quintptr>(handle);
    if ((value & KindMask) != kind)
        return nullptr;
    return table.value(value);
}

WindowRecord *findWindow(NWWindow window)
{
    return find(layer().windows, window, WindowKind);
}

DCRecord *findDC(NWDC dc)
{
    return find(layer().dcs, dc, DCKind);
}

BitmapRecord *findBitmap(NWBitmap bitmap)
{
    return find(layer().bitmaps, bitmap, BitmapKind);
}

QRegion *findRegion(NWRegion region)
{
    return find(layer().regions, region, RegionKind);
}

quintptr key(NWHandle handle)
{
    return reinterpret_cast<quintptr>(handle);
}

// Coordinates beyond this are clamped to it, as the desktop's own drawing
// layer limits them, so that widths and corners computed from them fit an int.
const qint64 CoordinateLimit = (1 << 27) - 1;

// A plug-in asking for more would have the installer fill gigabytes.
const qint64 MaxBitmapPixels = qint64(1) << 26;

// Takes 64 bits so that sums and differences of plug-in values can be clamped before they are
// narrowed to an int.
int clampCoordinate(qint64 value)
{
    return int(qBound(-CoordinateLimit, value, CoordinateLimit));
}

// A rectangle of exclusive right and bottom; empty for reversed corners.
QRect rectOf(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    // The edges are clamped before they are compared, so a rectangle lying wholly beyond the limit
    // collapses to an empty one.
    const int l = clampCoordinate(left);
    const int t = clampCoordinate(top);
    const int r = clampCoordinate(right);
    const int b = clampCoordinate(bottom);
    if (r <= l || b <= t)
        return QRect();
    // QRect's corner constructor takes the last pixel inside: edges 0, 0, 10, 5 give the corners
    // (0, 0) and (9, 4), which is 10 by 5.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRect toQRect(const NWRect &rect)
{
    return rectOf(rect.left, rect.top, rect.right, rect.bottom);
}

// A window's geometry: sizes are bounded by what Qt lays out, positions by
// the coordinate limit.
QRect windowGeometry(qint64 x, qint64 y, qint64 width, qint64 height)
{
    // A negative width or height becomes 0 instead of reaching Qt.
    return QRect(clampCoordinate(x), clampCoordinate(y), int(qBound<qint64>(0, width, QWIDGETSIZE_MAX)),
        int(qBound<qint64>(0, height, QWIDGETSIZE_MAX)));
}

// Made on first use and kept for good: a white image of one pixel that gives a new memory context
// something to hold and to hand back on the first selection.
NWBitmap stockBitmap()
{
    Layer &l = layer();
    if (!l.stockBitmap) {
        auto *record = new BitmapRecord;
        record->image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        record->image.fill(Qt::white);
        record->stock = true;
        l.stockBitmap = newHandle(BitmapKind);
        l.bitmaps.insert(key(l.stockBitmap), record);
    }
    return l.stockBitmap;
}

NWDC createDC(bool screen)
{
    auto *record = new DCRecord;
    record->screen = screen;
    if (!screen)
        record->bitmap = stockBitmap();
    const NWDC handle = newHandle(DCKind);
    layer().dcs.insert(key(handle), record);
    return handle;
}

// Declared ahead because a surface retires its record when it is destroyed, while the function
// itself needs the complete Surface.
void retireWindow(WindowRecord *record);

// A child window: a widget whose paint and input go through the window's
// procedure as messages.
class Surface : public QWidget
{
public:
    Surface(WindowRecord *record, QWidget *parent)
        : QWidget(parent)
        , m_record(record)
    {
        setObjectName(QString::fromUtf8(record->className));
        // Without tracking, Qt reports moves only while a button is held, and the plug-in would
        // miss plain hovering.
        setMouseTracking(true);
        // A click has to give the surface the focus, or key events would not reach it.
        setFocusPolicy(Qt::ClickFocus);
        // Qt need not erase beforehand, as paintEvent() covers the whole area with an image that
        // has no alpha.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    ~Surface() override
    {
        // Reached with a record when Qt deletes the surface along with its parent, without
        // nwDestroyWindow(). The handle dies here; no destroy message is sent.
        if (m_record)
            retireWindow(m_record);
    }

    void detach() { m_record = nullptr; }

    intptr_t send(uint32_t message, uintptr_t wParam, intptr_t lParam)
    {
        // After retirement Qt may still deliver events to a surface that waits for deletion; they
        // end here.
        if (!m_record)
            return 0;
        // The count makes isBusy() true for this surface and those above it, which keeps
        // scheduleDelete() from deleting the object whose method is still running.
        ++m_handling;
        const intptr_t result = nwSendMessage(m_record->handle, message, wParam, lParam);
        // The procedure may have destroyed this window or one above it: they
        // wait for the outermost message below them to return.
        if (--m_handling == 0)
            releaseDeferred();
        return result;
    }

    // Deletes the surface, or, while it or a surface below it is inside a
    // message, marks it to be deleted once the last of them returns.
    void scheduleDelete()
    {
        // The direct delete also takes the child widgets, which is why the whole subtree has to be
        // idle first.
        if (isBusy(this))
            m_deleteDeferred = true;
        else
            delete this;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_record)
            return;
        const QRect area = event->rect();
        // Taken off before the message goes out: what the procedure invalidates while painting
        // must remain dirty for the next round.
        m_record->dirty -= event->region();
        if (area.isEmpty())
            return;
        // The plug-in draws into a bitmap just as large as the area to repaint, not into the
        // widget itself.
        const NWDC dc = nwCreateCompatibleDC(nullptr);
        const NWBitmapHeader header {40, area.width(), area.height(), 1, 32, 0, 0, 0, 0, 0, 0};
        const NWBitmap bitmap = nwCreateDibSection(dc, &header);
        const NWObject previous = nwSelectObject(dc, bitmap);
        // Filled while the context still has its identity transform, so the rectangle is in bitmap
        // coordinates and starts at 0, 0.
        if (m_record->windowClass.background) {
            const QColor color = palette().color(QPalette::Window);
            const NWRect all {0, 0, area.width(), area.height()};
            nwFillRect(dc, &all, color.rgba());
        }
        // The mode comes first, because nwSetWorldTransform() refuses a context that is not in
        // advanced mode.
        nwSetGraphicsMode(dc, NW_GM_ADVANCED);
        // The procedure draws in window coordinates. For an area starting at (30, 40) the shift is
        // (-30, -40), so the window point (30, 40) lands on the bitmap's pixel (0, 0).
        const NWTransform shift {1, 0, 0, 1, float(-area.left()), float(-area.top())};
        nwSetWorldTransform(dc, &shift);
        // QRect's right and bottom are the last pixels inside, while NWRect's lie one beyond: an
        // area 10 wide at 30 has right() 39 and is passed as 40.
        NWRect rect {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        const QPointer<Surface> guard(this);
        {
            // While this scope lives, nwUpdateWindow() queues a repaint instead of starting one
            // inside this paint.
            const NativeWindow::PaintScope painting;
            send(NW_WM_PAINT, reinterpret_cast<uintptr_t>(dc), reinterpret_cast<intptr_t>(&rect));
        }
        // The handler may have led to this widget being deleted; only a living one can be painted
        // on. The context and bitmap are freed either way.
        if (guard) {
            QPainter painter(this);
            painter.drawImage(area.topLeft(), NativeWindow::bitmapImage(bitmap, false));
        }
        // Selecting the previous bitmap back releases this one, which nwDeleteObject() would
        // refuse while it is selected.
        nwSelectObject(dc, previous);
        nwDeleteDC(dc);
        nwDeleteObject(bitmap);
    }

    void mousePressEvent(QMouseEvent *event) override { sendMouse(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { sendMouse(event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { sendMouse(event); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The procedure runs inside sendMouse() and may bring the surface to its end, so the
        // cursor is set only if it is still there.
        const QPointer<Surface> guard(this);
        sendMouse(event);
        // As a window answers the cursor question after each move.
        if (guard)
            setCursor(NativeWindow::cursor(nwGetCursor()));
    }

    void keyPressEvent(QKeyEvent *event) override { sendMessage(NativeWindow::keyMessage(event)); }
    void keyReleaseEvent(QKeyEvent *event) override { sendMessage(NativeWindow::keyMessage(event)); }
    void focusInEvent(QFocusEvent *event) override { sendMessage(NativeWindow::focusMessage(event)); }
    void focusOutEvent(QFocusEvent *event) override { sendMessage(NativeWindow::focusMessage(event)); }

private:
    void sendMouse(QMouseEvent *event)
    {
        NativeWindow::Message message;
        // Buttons without a message of their own are dropped here.
        if (!NativeWindow::mouseMessage(event, &message))
            return;
        // A class without double clicks sees a second press instead.
        if (m_record && !(m_record->windowClass.style & NW_CS_DBLCLKS)
            && (message.message == NW_WM_LBUTTONDBLCLK || message.message == NW_WM_RBUTTONDBLCLK
                || message.message == NW_WM_MBUTTONDBLCLK))
            message.message -= 2;
        sendMessage(message);
    }

    void sendMessage(const NativeWindow::Message &message) { send(message.message, message.wParam, message.lParam); }

    // True when this widget or one below it is inside a message. Plain widgets are walked through
    // as well, since a surface may lie beneath them.
    static bool isBusy(QWidget *widget)
    {
        auto *surface = dynamic_cast<Surface *>(widget);
        if (surface && surface->m_handling > 0)
            return true;
        for (QObject *child : widget->children()) {
            auto *childWidget = qobject_cast<QWidget *>(child);
            if (childWidget && isBusy(childWidget))
                return true;
        }
        return false;
    }

    // Runs after the outermost message of this surface returned, from inside
    // one of its own handlers: Qt still holds the surface, so deletion goes
    // through the event loop.
    void releaseDeferred()
    {
        // Walks up to the top, as a window above may have been destroyed from this one's message
        // and waited for it. A surface with another busy descendant is skipped; that descendant's
        // own last message comes back here.
        for (QWidget *widget = this; widget; widget = widget->parentWidget()) {
            auto *surface = dynamic_cast<Surface *>(widget);
            if (surface && surface->m_deleteDeferred && !isBusy(surface)) {
                surface->m_deleteDeferred = false;
                surface->deleteLater();
            }
        }
    }

    WindowRecord *m_record; // not owned; null once the handle is retired
    int m_handling = 0; // messages of this surface in progress
    bool m_deleteDeferred = false;
};

// Ends a handle: lookups fail from here on, and a surface that still exists turns silent. The
// widget itself is left to the caller.
void retireWindow(WindowRecord *record)
{
    Layer &l = layer();
    l.windows.remove(key(record->handle));
    // The widget pointer serves only as a key here, so this also works while the widget is being
    // destroyed.
    if (l.windowOfWidget.value(record->widget) == record)
        l.windowOfWidget.remove(record->widget);
    // Must come before the delete, or the surface would keep a pointer to freed memory.
    if (record->surface)
        record->surface->detach();
    delete record;
}

// The surfaces below widget, deepest first.
void collectSurfaces(QWidget *widget, QList<Surface *> *surfaces)
{
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (!childWidget)
            continue;
        // Going down before appending puts children ahead of their parent, the order in which the
        // destroy messages go out. Attached widgets are searched but not listed, because the host
        // owns them.
        collectSurfaces(childWidget, surfaces);
        WindowRecord *record = layer().windowOfWidget.value(childWidget);
        if (record && record->surface)
            surfaces->append(record->surface);
    }
}

// The cursors a plug-in can load by number, each with the Qt shape shown for it; other numbers
// give a null cursor.
const struct
{
    int id;
    Qt::CursorShape shape;
} cursorTable[] = {
    {NW_IDC_ARROW, Qt::ArrowCursor},
    {NW_IDC_IBEAM, Qt::IBeamCursor},
    {NW_IDC_WAIT, Qt::WaitCursor},
    {NW_IDC_CROSS, Qt::CrossCursor},
    {NW_IDC_SIZEALL, Qt::SizeAllCursor},
    {NW_IDC_NO, Qt::ForbiddenCursor},
    {NW_IDC_HAND, Qt::PointingHandCursor},
};

} // namespace

extern "C" {

// A name can be registered once; a second attempt returns 0 and leaves the first class as it is.
// The name is copied, so the caller's string may go.
int nwRegisterClass(const NWWindowClass *windowClass)
{
    if (!windowClass || !windowClass->name || !*windowClass->name || !windowClass->procedure)
        return 0;
    Layer &l = layer();
    const QByteArray name(windowClass->name);
    if (l.classes.contains(name))
        return 0;
    WindowClass record;
    record.style = windowClass->style;
    record.procedure = windowClass->procedure;
    record.background = windowClass->background;
    l.classes.insert(name, record);
    return 1;
}

int nwUnregisterClass(const char *name)
{
    return name && layer().classes.remove(QByteArray(name)) > 0;
}

// Makes child windows only, and the parent must be a living handle: a widget attached by the host
// or another surface. The widget parent owns the new surface.
NWWindow nwCreateWindow(const char *className, uint32_t style, int x, int y, int width, int height, NWWindow parent)
{
    Layer &l = layer();
    if (!className || !(style & NW_WS_CHILD))
        return nullptr;
    const auto windowClass = l.classes.constFind(QByteArray(className));
    WindowRecord *parentRecord = findWindow(parent);
    if (windowClass == l.classes.constEnd() || !parentRecord || !parentRecord->widget)
        return nullptr;

    auto *record = new WindowRecord;
    record->handle = newHandle(WindowKind);
    record->className = className;
    record->windowClass = windowClass.value();
    record->procedure = windowClass->procedure;
    record->style = style & ~NW_WS_VISIBLE;
    auto *surface = new Surface(record, parentRecord->widget);
    record->surface = surface;
    record->widget = surface;
    // Both tables are filled before the surface is placed and shown, because a message to a handle
    // they do not know yet would be dropped.
    l.windows.insert(key(record->handle), record);
    l.windowOfWidget.insert(surface, record);
    surface->setGeometry(windowGeometry(x, y, width, height));
    surface->setVisible(style & NW_WS_VISIBLE);
    return record->handle;
}

// Works in four steps: mark the windows, send each its destroy message, retire the handles, then
// delete the top surface and with it the ones below. Attached widgets are refused.
int nwDestroyWindow(NWWindow window)
{
    WindowRecord *record = findWindow(window);
    // A window is destroyed once, also when its procedure asks again while it goes.
    if (!record || !record->surface || record->destroying)
        return 0;
    Surface *surface = record->surface;
    QList<Surface *> surfaces;
    collectSurfaces(surface, &surfaces);
    surfaces.append(surface);
    // Windows below that an outer destroy is already taking down are left to it.
    QList<QPointer<Surface>> guarded;
    // Decides the whole set before any procedure runs, since the messages below can change the
    // widget tree.
    for (Surface *each : qAsConst(surfaces)) {
        WindowRecord *eachRecord = layer().windowOfWidget.value(each);
        if (eachRecord && !eachRecord->destroying) {
            eachRecord->destroying = true;
            guarded.append(each);
        }
    }
    // All handles are still valid during this round, so a procedure can query its own window and
    // the others on the list. The guarded pointers skip surfaces that an earlier message caused to
    // be deleted.
    for (const QPointer<Surface> &each : qAsConst(guarded)) {
        if (each)
            each->send(NW_WM_DESTROY, 0, 0);
    }
    for (const QPointer<Surface> &each : qAsConst(guarded)) {
        if (!each)
            continue;
        // Looked up again, not remembered: the record may have been freed while the messages ran.
        if (WindowRecord *eachRecord = layer().windowOfWidget.value(each))
            retireWindow(eachRecord);
    }
    // The last entry is the requested window itself, appended after everything below it. If it has
    // gone meanwhile, nothing is left to delete.
    if (!guarded.last())
        return 1;
    // Hidden right away, because the deletion may have to wait for a message to return.
    surface->hide();
    surface->scheduleDelete();
    return 1;
}

int nwIsWindow(NWWindow window)
{
    return findWindow(window) != nullptr;
}

// Returns whether the window was shown before, judged by its own state and not its parent's. A
// refused call gives 0 too.
int nwShowWindow(NWWindow window, int command)
{
    WindowRecord *record = findWindow(window);
    if (!record || !record->surface)
        return 0;
    const bool wasVisible = !record->surface->isHidden();
    record->surface->setVisible(command != NW_SW_HIDE);
    return wasVisible;
}

// Attached widgets are refused here, so a plug-in cannot move or restack what belongs to the host.
int nwSetWindowPos(NWWindow window, NWWindow insertAfter, int x, int y, int width, int height, uint32_t flags)
{
    WindowRecord *record = findWindow(window);
    if (!record || !record->surface)
        return 0;
    Surface *surface = record->surface;
    // A real handle is at least 0x11, so the value 1 cannot be mistaken for one. A window handle
    // given here is not placed after that window but raises this one to the top.
    if (!(flags & NW_SWP_NOZORDER)) {
        // The top (0) and bottom (1) of the parent's windows.
        if (key(insertAfter) == 1)
            surface->lower();
        else
            surface->raise();
    }
    // Supplies the half that the flags leave alone: with NW_SWP_NOSIZE alone, the new position
    // goes together with the present width and height.
    const QRect current = surface->geometry();
    const bool move = !(flags & NW_SWP_NOMOVE);
    const bool size = !(flags & NW_SWP_NOSIZE);
    surface->setGeometry(windowGeometry(move ? x : current.x(), move ? y : current.y(), size ? width : current.width(),
        size ? height : current.height()));
    // If both flags are given, showing wins.
    if (flags & NW_SWP_SHOWWINDOW)
        surface->show();
    else if (flags & NW_SWP_HIDEWINDOW)
        surface->hide();
    return 1;
}

int nwGetClientRect(NWWindow window, NWRect *rect)
{
    // Works for attached widgets too, which lets a plug-in learn the size of its host's area.
    WindowRecord *record = findWindow(window);
    if (!record || !rect)
        return 0;
    *rect = NWRect {0, 0, record->widget->width(), record->widget->height()};
    return 1;
}

// A null rect means the whole window. Painting is only queued; the last parameter is not used.
int nwInvalidateRect(NWWindow window, const NWRect *rect, int)
{
    WindowRecord *record = findWindow(window);
    if (!record)
        return 0;
    const QRect area = rect ? toQRect(*rect) : record->widget->rect();
    // Noted here as well as with Qt, because nwUpdateWindow() later asks which part is still
    // unpainted.
    record->dirty += area;
    record->widget->update(area);
    return 1;
}

int nwUpdateWindow(NWWindow window)
{
    WindowRecord *record = findWindow(window);
    if (!record)
        return 0;
    if (!record->dirty.isEmpty() && record->widget->isVisible()) {
        // A paint at once would nest inside the one in progress: the area
        // is painted right after it instead.
        if (NativeWindow::isPainting()) {
            record->widget->update(record->dirty);
            return 1;
        }
        // Copied and cleared before the repaint, which runs the procedure: that may invalidate
        // anew, or destroy the window and free this record.
        const QRegion dirty = record->dirty;
        record->dirty = QRegion();
        record->widget->repaint(dirty);
    }
    return 1;
}

intptr_t nwGetWindowLong(NWWindow window, int index)
{
    WindowRecord *record = findWindow(window);
    if (!record)
        return 0;
    switch (index) {
    case NW_GWL_WNDPROC:
        return reinterpret_cast<intptr_t>(record->procedure);
    case NW_GWL_STYLE:
        // The visible bit is put together from the widget's state at the moment of asking.
        return intptr_t(record->style | (record->widget->isHidden() ? 0u : NW_WS_VISIBLE));
    case NW_GWL_USERDATA:
        return record->userData;
    default:
        return 0;
    }
}

// Returns the old value, so a plug-in that replaces the procedure can pass messages on to the
// former one. A 0 may mean a refusal or an old value of 0.
intptr_t nwSetWindowLong(NWWindow window, int index, intptr_t value)
{
    WindowRecord *record = findWindow(window);
    if (!record)
        return 0;
    intptr_t previous = 0;
    switch (index) {
    case NW_GWL_WNDPROC:
        // Attached widgets have no procedure, and a window needs one.
        if (!record->surface || !value)
            return 0;
        previous = reinterpret_cast<intptr_t>(record->procedure);
        record->procedure = reinterpret_cast<NWWindowProc>(value);
        return previous;
    case NW_GWL_STYLE:
        // Read through the getter so that the answer includes the visible bit. Setting the style
        // does not show or hide the window.
        previous = nwGetWindowLong(window, index);
        record->style = uint32_t(value) & ~NW_WS_VISIBLE;
        return previous;
    case NW_GWL_USERDATA:
        previous = record->userData;
        record->userData = value;
        return previous;
    default:
        return 0;
    }
}

// Calls the procedure given, not the window's current one, which is how a replaced procedure is
// still reached. The window only has to be alive.
intptr_t nwCallWindowProc(NWWindowProc procedure, NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!procedure || !findWindow(window))
        return 0;
    return procedure(window, message, wParam, lParam);
}

intptr_t nwDefWindowProc(NWWindow, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

intptr_t nwSendMessage(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowRecord *record = findWindow(window);
    if (!record || !record->procedure)
        return 0;
    // The record is not touched after this call, since the procedure may have destroyed the
    // window.
    return record->procedure(window, message, wParam, lParam);
}

int nwSetProp(NWWindow window, const char *name, void *data)
{
    WindowRecord *record = findWindow(window);
    if (!record || !name)
        return 0;
    // A second value under the same name replaces the first without freeing it.
    record->properties.insert(QByteArray(name), data);
    return 1;
}

void *nwGetProp(NWWindow window, const char *name)
{
    WindowRecord *record = findWindow(window);
    return record && name ? record->properties.value(QByteArray(name)) : nullptr;
}

// Hands the pointer back and forgets it; the caller then decides about its memory.
void *nwRemoveProp(NWWindow window, const char *name)
{
    WindowRecord *record = findWindow(window);
    return record && name ? record->properties.take(QByteArray(name)) : nullptr;
}

// Only the screen, asked for with a null window, has a context here. It goes back through
// nwReleaseDC(), as nwDeleteDC() refuses it.
NWDC nwGetDC(NWWindow window)
{
    if (window)
        return nullptr;
    return createDC(true);
}

int nwReleaseDC(NWWindow window, NWDC dc)
{
    DCRecord *record = findDC(dc);
    if (window || !record || !record->screen)
        return 0;
    delete layer().dcs.take(key(dc));
    return 1;
}

NWDC nwCreateCompatibleDC(NWDC dc)
{
    // The context given is only checked for being alive; nothing is copied from it.
    if (dc && !findDC(dc))
        return nullptr;
    return createDC(false);
}

int nwDeleteDC(NWDC dc)
{
    DCRecord *record = findDC(dc);
    if (!record || record->screen)
        return 0;
    // Lets go of the selected bitmap, which outlives the context and can then be deleted or
    // selected into another one.
    if (BitmapRecord *bitmap = findBitmap(record->bitmap)) {
        if (bitmap->selectedIn == dc)
            bitmap->selectedIn = nullptr;
    }
    delete layer().dcs.take(key(dc));
    return 1;
}

// Accepts uncompressed images of 32 bits per pixel. The sign of the height is dropped, so 100 and
// -100 give the same image.
NWBitmap nwCreateDibSection(NWDC dc, const NWBitmapHeader *header)
{
    if ((dc && !findDC(dc)) || !header || header->size != sizeof(NWBitmapHeader) || header->planes != 1
        || header->bitCount != 32 || header->compression != 0 || header->width <= 0 || header->height == 0)
        return nullptr;
    // Widened before the sign is removed: the lowest 32-bit value has no positive counterpart in
    // 32 bits. It becomes 2147483648 and fails the next test.
    const qint64 height = qAbs(qint64(header->height));
    // The product is computed in 64 bits. 8192 by 8192 is exactly the limit and passes; at four
    // bytes a pixel that is 256 MiB.
    if (height > std::numeric_limits<int>::max() || header->width * height > MaxBitmapPixels)
        return nullptr;
    QImage image(header->width, int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    // A new QImage holds whatever was in memory, so it is given defined contents.
    image.fill(Qt::white);
    auto *record = new BitmapRecord;
    record->image = image;
    const NWBitmap handle = newHandle(BitmapKind);
    layer().bitmaps.insert(key(handle), record);
    return handle;
}

// Takes bitmaps only. The return value is the bitmap held before, which the caller selects back
// when it is done.
NWObject nwSelectObject(NWDC dc, NWObject object)
{
    DCRecord *record = findDC(dc);
    BitmapRecord *bitmap = findBitmap(object);
    if (!record || record->screen || !bitmap)
        return nullptr;
    if (!bitmap->stock && bitmap->selectedIn && bitmap->selectedIn != dc)
        return nullptr;
    const NWBitmap previous = record->bitmap;
    // The old bitmap is released before the new one is marked. Selecting the same bitmap again
    // would otherwise end with its mark cleared, leaving it open to deletion while in use.
    if (BitmapRecord *old = findBitmap(previous)) {
        if (old->selectedIn == dc)
            old->selectedIn = nullptr;
    }
    record->bitmap = object;
    if (!bitmap->stock)
        bitmap->selectedIn = dc;
    return previous;
}

NWObject nwGetCurrentObject(NWDC dc, int type)
{
    DCRecord *record = findDC(dc);
    if (!record || type != NW_OBJ_BITMAP)
        return nullptr;
    return record->bitmap;
}

// With a null buffer it returns the number of bytes needed; otherwise the number written, or 0
// when the buffer is too small.
int nwGetObject(NWObject object, int size, void *buffer)
{
    BitmapRecord *bitmap = findBitmap(object);
    if (!bitmap)
        return 0;
    if (!buffer)
        return int(sizeof(NWBitmapInfo));
    if (size < int(sizeof(NWBitmapInfo)))
        return 0;
    NWBitmapInfo info;
    info.type = 0;
    info.width = bitmap->image.width();
    info.height = bitmap->image.height();
    info.widthBytes = bitmap->image.bytesPerLine();
    info.planes = 1;
    info.bitsPixel = 32;
    // Copied as bytes, so the caller's buffer need not be aligned.
    memcpy(buffer, &info, sizeof(info));
    return int(sizeof(info));
}

int32_t nwGetBitmapBits(NWBitmap bitmap, int32_t size, void *bits)
{
    BitmapRecord *record = findBitmap(bitmap);
    if (!record || !bits || size <= 0)
        return 0;
    // Copies no more than the image holds: a 2 by 2 bitmap has 16 bytes, so a request for 100
    // returns 16. The pixel limit keeps the byte count within 32 bits.
    const int32_t count = qMin(size, int32_t(record->image.sizeInBytes()));
    memcpy(bits, record->image.constBits(), size_t(count));
    return count;
}

int32_t nwSetBitmapBits(NWBitmap bitmap, uint32_t size, const void *bits)
{
    BitmapRecord *record = findBitmap(bitmap);
    if (!record || record->stock || !bits)
        return 0;
    // Compared in 64 bits, because the unsigned size may exceed what an int32_t can hold.
    const int32_t count = int32_t(qMin<qint64>(size, record->image.sizeInBytes()));
    memcpy(record->image.bits(), bits, size_t(count));
    return count;
}

// Frees bitmaps and regions. Cursors are not deleted here, as nwLoadCursor() hands the same one
// out repeatedly.
int nwDeleteObject(NWObject object)
{
    Layer &l = layer();
    if (BitmapRecord *bitmap = findBitmap(object)) {
        if (bitmap->stock || bitmap->selectedIn)
            return 0;
        delete l.bitmaps.take(key(object));
        return 1;
    }
    if (findRegion(object)) {
        delete l.regions.take(key(object));
        return 1;
    }
    return 0;
}

int nwSetGraphicsMode(NWDC dc, int mode)
{
    DCRecord *record = findDC(dc);
    if (!record || (mode != NW_GM_COMPATIBLE && mode != NW_GM_ADVANCED))
        return 0;
    const int previous = record->graphicsMode;
    record->graphicsMode = mode;
    return previous;
}

int nwSetWorldTransform(NWDC dc, const NWTransform *transform)
{
    DCRecord *record = findDC(dc);
    if (!record || !transform || record->graphicsMode != NW_GM_ADVANCED)
        return 0;
    // Replaces the transform instead of adding to it. Both types use the same layout: x becomes
    // m11 * x + m21 * y + dx.
    record->transform
        = QTransform(transform->m11, transform->m12, transform->m21, transform->m22, transform->dx, transform->dy);
    return 1;
}

int nwGetWorldTransform(NWDC dc, NWTransform *transform)
{
    DCRecord *record = findDC(dc);
    if (!record || !transform)
        return 0;
    const QTransform &t = record->transform;
    *transform
        = NWTransform {float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy())};
    return 1;
}

int nwFillRect(NWDC dc, const NWRect *rect, uint32_t argb)
{
    DCRecord *record = findDC(dc);
    if (!record || !rect)
        return 0;
    BitmapRecord *bitmap = findBitmap(record->bitmap);
    // Screen contexts have no bitmap and end here too. The stock bitmap is refused, as a fill
    // would show in every context that holds it.
    if (!bitmap || bitmap->stock)
        return 0;
    QPainter painter(&bitmap->image);
    painter.setTransform(record->transform);
    // The colour is not premultiplied and is blended over what is there, so an alpha below 255
    // lets the old pixels show through.
    painter.fillRect(toQRect(*rect), QColor::fromRgba(argb));
    return 1;
}

NWRegion nwCreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in any order: 10, 10, 2, 2 becomes the square from 2, 2 to 10, 10, where
    // rectOf() alone would return an empty one. The caller frees the handle with nwDeleteObject().
    const QRect rect = rectOf(qMin(left, right), qMin(top, bottom), qMax(left, right), qMax(top, bottom));
    const NWRegion handle = newHandle(RegionKind);
    layer().regions.insert(key(handle), new QRegion(rect));
    return handle;
}

static int regionKind(const QRegion &region)
{
    if (region.isEmpty())
        return NW_NULLREGION;
    return region.rectCount() == 1 ? NW_SIMPLEREGION : NW_COMPLEXREGION;
}

int nwCombineRgn(NWRegion target, NWRegion first, NWRegion second, int mode)
{
    QRegion *result = findRegion(target);
    QRegion *a = findRegion(first);
    // A copy has no second operand; standing in the first lets the check below pass whatever was
    // given for it.
    QRegion *b = mode == NW_RGN_COPY ? a : findRegion(second);
    if (!result || !a || !b)
        return NW_ERROR;
    // Each result is computed in full before it is assigned, so the target may also be one of the
    // operands.
    switch (mode) {
    case NW_RGN_AND:
        *result = *a & *b;
        break;
    case NW_RGN_OR:
        *result = *a | *b;
        break;
    case NW_RGN_XOR:
        *result = *a ^ *b;
        break;
    case NW_RGN_DIFF:
        *result = *a - *b;
        break;
    case NW_RGN_COPY:
        *result = *a;
        break;
    default:
        return NW_ERROR;
    }
    return regionKind(*result);
}

int nwGetRgnBox(NWRegion region, NWRect *box)
{
    QRegion *record = findRegion(region);
    if (!record || !box)
        return NW_ERROR;
    // A region made from 2, 3, 10, 8 gives the same four numbers back, since left plus width is
    // the exclusive right edge.
    const QRect bounds = record->boundingRect();
    if (record->isEmpty())
        *box = NWRect {0, 0, 0, 0};
    else
        *box = NWRect {bounds.left(), bounds.top(), bounds.left() + bounds.width(), bounds.top() + bounds.height()};
    return regionKind(*record);
}

NWCursor nwLoadCursor(int id)
{
    Layer &l = layer();
    // Each number gets one handle, reused by later calls, so loading a cursor repeatedly does not
    // fill the table.
    if (NWCursor cursor = l.stockCursors.value(id))
        return cursor;
    for (const auto &entry : cursorTable) {
        if (entry.id != id)
            continue;
        const NWCursor cursor = newHandle(CursorKind);
        l.cursors.insert(key(cursor), entry.shape);
        l.stockCursors.insert(id, cursor);
        return cursor;
    }
    return nullptr;
}

NWCursor nwSetCursor(NWCursor cursor)
{
    Layer &l = layer();
    const NWCursor previous = nwGetCursor();
    // Null is accepted and hides the cursor; an unknown handle changes nothing, and the return
    // value is the present cursor in both cases.
    if (cursor && !l.cursors.contains(key(cursor)))
        return previous;
    l.currentCursor = cursor;
    l.cursorSet = true;
    return previous;
}

NWCursor nwGetCursor(void)
{
    Layer &l = layer();
    return l.cursorSet ? l.currentCursor : nwLoadCursor(NW_IDC_ARROW);
}

// Translates a Qt key to the virtual key code that key messages carry, or 0 when there is none.
// For example, Key_5 gives 0x65 on the keypad and 0x35 elsewhere.
int nwVirtualKey(int qtKey, int keypad)
{
    // Handled first because the table further down maps the same characters to their main-block
    // keys: Key_Asterisk is 0x6A here but '8' there. Keypad keys not listed, such as Home, fall
    // through to it.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return 0x60 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        case Qt::Key_Enter:
            return 0x0D;
        default:
            break;
        }
    }
    // For letters and digits Qt's key value already is the virtual key code.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 to F24 are consecutive in both numberings, so F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    // Shifted keys of the US layout give the code of their key.
    static const struct
    {
        int key;
        int code;
    } table[] = {
        {Qt::Key_Backspace, 0x08},
        {Qt::Key_Tab, 0x09},
        {Qt::Key_Backtab, 0x09},
        {Qt::Key_Clear, 0x0C},
        {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},
        {Qt::Key_Shift, 0x10},
        {Qt::Key_Control, 0x11},
        {Qt::Key_Alt, 0x12},
        {Qt::Key_Pause, 0x13},
        {Qt::Key_CapsLock, 0x14},
        {Qt::Key_Escape, 0x1B},
        {Qt::Key_Space, 0x20},
        {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22},
        {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},
        {Qt::Key_Left, 0x25},
        {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},
        {Qt::Key_Down, 0x28},
        {Qt::Key_Select, 0x29},
        {Qt::Key_Print, 0x2C},
        {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E},
        {Qt::Key_Help, 0x2F},
        {Qt::Key_Meta, 0x5B},
        {Qt::Key_Menu, 0x5D},
        {Qt::Key_NumLock, 0x90},
        {Qt::Key_ScrollLock, 0x91},
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        {Qt::Key_Semicolon, 0xBA},
        {Qt::Key_Colon, 0xBA},
        {Qt::Key_Equal, 0xBB},
        {Qt::Key_Plus, 0xBB},
        {Qt::Key_Comma, 0xBC},
        {Qt::Key_Less, 0xBC},
        {Qt::Key_Minus, 0xBD},
        {Qt::Key_Underscore, 0xBD},
        {Qt::Key_Period, 0xBE},
        {Qt::Key_Greater, 0xBE},
        {Qt::Key_Slash, 0xBF},
        {Qt::Key_Question, 0xBF},
        {Qt::Key_QuoteLeft, 0xC0},
        {Qt::Key_AsciiTilde, 0xC0},
        {Qt::Key_BracketLeft, 0xDB},
        {Qt::Key_BraceLeft, 0xDB},
        {Qt::Key_Backslash, 0xDC},
        {Qt::Key_Bar, 0xDC},
        {Qt::Key_BracketRight, 0xDD},
        {Qt::Key_BraceRight, 0xDD},
        {Qt::Key_Apostrophe, 0xDE},
        {Qt::Key_QuoteDbl, 0xDE},
    };
    for (const auto &entry : table) {
        if (entry.key == qtKey)
            return entry.code;
    }
    return 0;
}

} // extern "C"

namespace Tavlon {
namespace NativeWindow {

// Gives a host widget a handle, so that it can serve as a parent. Asking again returns the same
// one, and a surface returns the handle it already has. The widget remains the host's.
NWWindow attachWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    Layer &l = layer();
    if (WindowRecord *record = l.windowOfWidget.value(widget))
        return record->handle;
    auto *record = new WindowRecord;
    record->handle = newHandle(WindowKind);
    record->widget = widget;
    l.windows.insert(key(record->handle), record);
    l.windowOfWidget.insert(widget, record);
    // Keeps the handle and looks it up when the widget goes, so a record already retired is not
    // touched.
    QObject::connect(widget, &QObject::destroyed, [handle = record->handle] {
        if (WindowRecord *live = findWindow(handle))
            retireWindow(live);
    });
    return record->handle;
}

QWidget *widget(NWWindow window)
{
    WindowRecord *record = findWindow(window);
    return record ? record->widget : nullptr;
}

// Returns an image of its own, which later drawing by the plug-in does not change. Without alpha
// the result is opaque, as a window's contents must be.
QImage bitmapImage(NWBitmap bitmap, bool withAlpha)
{
    BitmapRecord *record = findBitmap(bitmap);
    if (!record)
        return QImage();
    if (withAlpha)
        return record->image.copy();
    return record->image.convertToFormat(QImage::Format_RGB32);
}

QCursor cursor(NWCursor cursor)
{
    // Null means hidden, whereas a handle not in the table falls back to the arrow.
    if (!cursor)
        return QCursor(Qt::BlankCursor);
    return QCursor(layer().cursors.value(key(cursor), Qt::ArrowCursor));
}

intptr_t packPoint(int x, int y)
{
    // x goes in the low 16 bits and y in the next 16, so (5, -2) becomes 0xFFFE0005. A reader must
    // extend the sign of each half, as positions left of or above the window are negative.
    return intptr_t((uint32_t(y & 0xFFFF) << 16) | uint32_t(x & 0xFFFF));
}

// Returns false, with the message untouched, for buttons and event types that have no message.
bool mouseMessage(const QMouseEvent *event, Message *message)
{
    uintptr_t flags = 0;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= NW_MK_CONTROL;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= NW_MK_SHIFT;
    uint32_t number = 0;
    if (event->type() == QEvent::MouseMove) {
        number = NW_WM_MOUSEMOVE;
        // Only moves carry the held buttons; presses and releases report just Control and Shift,
        // since the message number names the button.
        if (event->buttons() & Qt::LeftButton)
            flags |= NW_MK_LBUTTON;
        if (event->buttons() & Qt::RightButton)
            flags |= NW_MK_RBUTTON;
        if (event->buttons() & Qt::MiddleButton)
            flags |= NW_MK_MBUTTON;
    } else {
        uint32_t base = 0;
        switch (event->button()) {
        case Qt::LeftButton:
            base = NW_WM_LBUTTONDOWN;
            break;
        case Qt::RightButton:
            base = NW_WM_RBUTTONDOWN;
            break;
        case Qt::MiddleButton:
            base = NW_WM_MBUTTONDOWN;
            break;
        default:
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            number = base;
            break;
        case QEvent::MouseButtonRelease:
            // Each button's three messages are consecutive: press, release, double click.
            // Surface::sendMouse() relies on this when it subtracts 2 to turn a double click into
            // a press.
            number = base + 1;
            break;
        case QEvent::MouseButtonDblClick:
            number = base + 2;
            break;
        default:
            return false;
        }
    }
    message->message = number;
    message->wParam = flags;
    message->lParam = packPoint(event->pos().x(), event->pos().y());
    return true;
}

Message keyMessage(const QKeyEvent *event)
{
    Message message;
    const bool up = event->type() == QEvent::KeyRelease;
    message.message = up ? NW_WM_KEYUP : NW_WM_KEYDOWN;
    // The keypad modifier is passed on so that keypad digits and signs get their own codes.
    message.wParam = uintptr_t(nwVirtualKey(event->key(), event->modifiers() & Qt::KeypadModifier ? 1 : 0));
    // Marks a release in the second parameter as well as in the message number.
    message.lParam = up ? 0x8000 : 0;
    return message;
}

Message focusMessage(const QFocusEvent *event)
{
    Message message;
    message.message = event->gotFocus() ? NW_WM_SETFOCUS : NW_WM_KILLFOCUS;
    return message;
}

// A count and not a flag, because paints can nest: it reads true until the outermost one has
// ended.
bool isPainting()
{
    return layer().paintDepth > 0;
}

// Each call needs one matching leavePaint(). A missing one would leave isPainting() true, and
// nwUpdateWindow() would then only queue repaints.
void enterPaint()
{
    ++layer().paintDepth;
}

void leavePaint()
{
    --layer().paintDepth;
}

} // namespace NativeWindow
} // namespace Tavlon
