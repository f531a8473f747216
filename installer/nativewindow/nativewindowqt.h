#pragma once

// The host's side of the window and drawing layer: attaching widgets, turning
// bitmaps and cursors into Qt's, and the message encoding of Qt input.

#include "nativewindow.h"

#include <QCursor>
#include <QImage>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace Tavlon {
namespace NativeWindow {

// One window message.
struct Message
{
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The layer's handle of a host widget, which windows of the layer take as
// their parent; made on the first call, the same on later ones, retired when
// the widget is destroyed.
NW_EXPORT NWWindow attachWidget(QWidget *widget);
// The widget behind a live window handle (a surface or an attached widget).
NW_EXPORT QWidget *widget(NWWindow window);

// A copy of the bitmap's pixels: premultiplied ARGB with alpha, opaque RGB
// without. Null for a bad handle.
NW_EXPORT QImage bitmapImage(NWBitmap bitmap, bool withAlpha);
// The cursor's Qt form; a null handle is the blank cursor.
NW_EXPORT QCursor cursor(NWCursor cursor);

// The point packed as a message's lParam: y in the high word, x in the low one.
NW_EXPORT intptr_t packPoint(int x, int y);
// The mouse message of a press, release, double click or move, with its
// modifier and (for moves) button flags; false for events of other buttons.
NW_EXPORT bool mouseMessage(const QMouseEvent *event, Message *message);
// Key down or up with the key's virtual-key code; up carries 0x8000.
NW_EXPORT Message keyMessage(const QKeyEvent *event);
NW_EXPORT Message focusMessage(const QFocusEvent *event);

// While a paint is in progress (a surface's paint message, or a host's paint
// inside a PaintScope) a synchronous repaint would nest inside it; updates
// asked meanwhile are painted after it.
NW_EXPORT bool isPainting();
NW_EXPORT void enterPaint();
NW_EXPORT void leavePaint();

class PaintScope
{
public:
    PaintScope() { enterPaint(); }
    ~PaintScope() { leavePaint(); }

private:
    Q_DISABLE_COPY(PaintScope)
};

} // namespace NativeWindow
} // namespace Tavlon
