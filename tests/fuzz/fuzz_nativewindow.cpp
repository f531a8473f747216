// The window layer on a byte-coded sequence of calls: windows made, moved, shown, invalidated, painted and
// destroyed at any coordinates, rectangle regions combined, rectangles filled, and messages whose procedure
// destroys, repaints, moves or presses windows (its own, an ancestor, a sibling) while it runs. Besides not
// crashing: a destroyed window's handle fails at once and for good, live windows keep sizes Qt can lay out, and
// region boxes are ordered.
//
// Input: a sequence of operations, each an operation byte and its fields (integers little-endian; a missing byte
// reads as 0); <w> is a byte naming one of the windows made so far (destroyed ones included):
//   0 <parent:1> <visible:1> <x:4> <y:4> <width:4> <height:4>   a window of the host (parent byte even) or of <w>
//   1 <w>                                                       destroy
//   2 <w> <x:4> <y:4> <width:4> <height:4> <flags:1>            move and size
//   3 <w> <show:1>                                              show or hide
//   4 <w> <whole:1> <left:4> <top:4> <right:4> <bottom:4>       invalidate (all, or the rectangle)
//   5 <w>                                                       paint what is invalid at once
//   6 <left:4> <top:4> <right:4> <bottom:4> ... (twice) <mode:1> two regions combined, their box asked
//   7 <size:1> <left:4> <top:4> <right:4> <bottom:4>            a rectangle filled into a small bitmap
//   8 <w> <kind:1>                                              a press, move or key from Qt reaches the window
//   9 <w> <message:1> <action:1> <target w>                     from now on the window's procedure, on that
//                                                               message, destroys, paints, moves or presses target
//   10                                                          queued events run (exposure, paints, deletions)
//   11 <width:4> <height:4>                                     a bitmap of any header size
//   12                                                          the host's widget shown (paints go through)

#include "fuzzsupport.h"
#include "nativewindow.h"
#include "nativewindowqt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_at >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    int32_t int32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(byte()) << (8 * i);
        return int32_t(value);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

const char ClassName[] = "FuzzWindowClass";

enum Action { DestroyTarget, UpdateTarget, MoveTarget, PressTarget, ActionCount };

struct Rule
{
    int window;
    uint32_t message;
    Action action;
    int target;
};

const uint32_t Messages[] = {NW_WM_PAINT, NW_WM_LBUTTONDOWN, NW_WM_MOUSEMOVE, NW_WM_KEYDOWN, NW_WM_DESTROY};

QVector<NWWindow> windows;
QVector<bool> destroyed; // nwDestroyWindow answered 1 for it
QVector<Rule> rules;
int depth;
int budget; // actions the rules may still run in this input
int painting; // paint messages in progress

void checkStale(NWWindow window)
{
    NWRect rect;
    TVL_FUZZ_CHECK(!nwIsWindow(window));
    TVL_FUZZ_CHECK(!nwShowWindow(window, NW_SW_SHOW));
    TVL_FUZZ_CHECK(!nwSetWindowPos(window, nullptr, 0, 0, 1, 1, 0));
    TVL_FUZZ_CHECK(!nwGetClientRect(window, &rect));
    TVL_FUZZ_CHECK(!nwInvalidateRect(window, nullptr, 0));
    TVL_FUZZ_CHECK(!nwUpdateWindow(window));
    TVL_FUZZ_CHECK(!nwSendMessage(window, NW_WM_PAINT, 0, 0));
    TVL_FUZZ_CHECK(!Tavlon::NativeWindow::widget(window));
}

void destroy(int index)
{
    const NWWindow window = windows.at(index);
    if (nwDestroyWindow(window)) {
        destroyed[index] = true;
        checkStale(window);
    }
}

void press(NWWindow window)
{
    QWidget *surface = Tavlon::NativeWindow::widget(window);
    if (!surface)
        return;
    QMouseEvent event(
        QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &event);
}

struct PaintMessage
{
    explicit PaintMessage(uint32_t message)
        : isPaint(message == NW_WM_PAINT)
    {
        // A paint never begins inside another: asked meanwhile, it follows.
        TVL_FUZZ_CHECK(!isPaint || painting == 0);
        painting += isPaint;
    }
    ~PaintMessage() { painting -= isPaint; }
    const bool isPaint;
};

intptr_t procedure(NWWindow window, uint32_t message, uintptr_t, intptr_t)
{
    const PaintMessage paint(message);
    const int index = windows.indexOf(window);
    // Presses and paints of one another could go on for ever.
    if (index < 0 || depth >= 8 || budget <= 0)
        return 0;
    ++depth;
    const QVector<Rule> now = rules;
    for (const Rule &rule : now) {
        if (rule.window != index || rule.message != message || budget <= 0)
            continue;
        --budget;
        const NWWindow target = windows.at(rule.target);
        switch (rule.action) {
        case DestroyTarget:
            destroy(rule.target);
            break;
        case UpdateTarget:
            nwInvalidateRect(target, nullptr, 0);
            nwUpdateWindow(target);
            break;
        case MoveTarget:
            nwSetWindowPos(target, nullptr, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max(), 3, NW_SWP_NOZORDER);
            break;
        default:
            press(target);
            break;
        }
    }
    --depth;
    return 0;
}

int windowIndex(Input &input)
{
    return windows.isEmpty() ? -1 : input.byte() % windows.size();
}

void checkLiveWindows()
{
    for (int i = 0; i < windows.size(); ++i) {
        if (destroyed.at(i)) {
            checkStale(windows.at(i));
            continue;
        }
        QWidget *surface = Tavlon::NativeWindow::widget(windows.at(i));
        if (!surface)
            continue;
        TVL_FUZZ_CHECK(surface->width() >= 0 && surface->width() <= QWIDGETSIZE_MAX);
        TVL_FUZZ_CHECK(surface->height() >= 0 && surface->height() <= QWIDGETSIZE_MAX);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        const NWWindowClass windowClass {NW_CS_DBLCLKS, procedure, 1, ClassName};
        return nwRegisterClass(&windowClass) != 0;
    }();
    TVL_FUZZ_CHECK(registered);

    Input input(data, size);
    windows.clear();
    destroyed.clear();
    rules.clear();
    depth = 0;
    budget = 256;
    painting = 0;
    auto *host = new QWidget;
    host->resize(64, 48);
    const NWWindow hostHandle = Tavlon::NativeWindow::attachWidget(host);

    for (int steps = 0; !input.atEnd() && steps < 128; ++steps) {
        const int op = input.byte() % 13;
        switch (op) {
        case 0: {
            const uint8_t parent = input.byte();
            const bool visible = input.byte() & 1;
            const int32_t x = input.int32();
            const int32_t y = input.int32();
            const int32_t width = input.int32();
            const int32_t height = input.int32();
            const NWWindow parentHandle
                = (parent & 1) && !windows.isEmpty() ? windows.at((parent >> 1) % windows.size()) : hostHandle;
            const NWWindow window = nwCreateWindow(
                ClassName, NW_WS_CHILD | (visible ? NW_WS_VISIBLE : 0u), x, y, width, height, parentHandle);
            if (window) {
                windows.append(window);
                destroyed.append(false);
            }
            break;
        }
        case 1: {
            const int index = windowIndex(input);
            if (index >= 0)
                destroy(index);
            break;
        }
        case 2: {
            const int index = windowIndex(input);
            const int32_t x = input.int32();
            const int32_t y = input.int32();
            const int32_t width = input.int32();
            const int32_t height = input.int32();
            const uint32_t flags = input.byte();
            if (index >= 0)
                nwSetWindowPos(windows.at(index), nullptr, x, y, width, height, flags);
            break;
        }
        case 3: {
            const int index = windowIndex(input);
            const bool show = input.byte() & 1;
            if (index >= 0)
                nwShowWindow(windows.at(index), show ? NW_SW_SHOW : NW_SW_HIDE);
            break;
        }
        case 4: {
            const int index = windowIndex(input);
            const bool whole = input.byte() & 1;
            const NWRect rect {input.int32(), input.int32(), input.int32(), input.int32()};
            if (index >= 0)
                nwInvalidateRect(windows.at(index), whole ? nullptr : &rect, 0);
            break;
        }
        case 5: {
            const int index = windowIndex(input);
            if (index >= 0)
                nwUpdateWindow(windows.at(index));
            break;
        }
        case 6: {
            NWRegion regions[2];
            for (NWRegion &region : regions) {
                const int32_t left = input.int32();
                const int32_t top = input.int32();
                const int32_t right = input.int32();
                const int32_t bottom = input.int32();
                region = nwCreateRectRgn(left, top, right, bottom);
                TVL_FUZZ_CHECK(region);
            }
            const int mode = int(input.byte() % 7);
            nwCombineRgn(regions[0], regions[0], regions[1], mode);
            for (NWRegion region : regions) {
                NWRect box;
                const int kind = nwGetRgnBox(region, &box);
                TVL_FUZZ_CHECK(kind != NW_ERROR);
                TVL_FUZZ_CHECK(box.left <= box.right && box.top <= box.bottom);
                TVL_FUZZ_CHECK((kind == NW_NULLREGION) == (box.left == box.right));
                TVL_FUZZ_CHECK(nwDeleteObject(region));
            }
            break;
        }
        case 7: {
            const int side = 1 + input.byte() % 16;
            const NWRect rect {input.int32(), input.int32(), input.int32(), input.int32()};
            const NWBitmapHeader header {40, side, side, 1, 32, 0, 0, 0, 0, 0, 0};
            const NWDC dc = nwCreateCompatibleDC(nullptr);
            const NWBitmap bitmap = nwCreateDibSection(dc, &header);
            TVL_FUZZ_CHECK(dc && bitmap);
            const NWObject stock = nwSelectObject(dc, bitmap);
            TVL_FUZZ_CHECK(nwFillRect(dc, &rect, 0xff102030));
            nwSelectObject(dc, stock);
            TVL_FUZZ_CHECK(nwDeleteDC(dc));
            TVL_FUZZ_CHECK(nwDeleteObject(bitmap));
            break;
        }
        case 8: {
            const int index = windowIndex(input);
            const int kind = input.byte() % 3;
            QWidget *surface = index >= 0 ? Tavlon::NativeWindow::widget(windows.at(index)) : nullptr;
            if (!surface)
                break;
            if (kind == 0) {
                press(windows.at(index));
            } else if (kind == 1) {
                QMouseEvent event(
                    QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &event);
            } else {
                QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
                QCoreApplication::sendEvent(surface, &event);
            }
            break;
        }
        case 9: {
            const int index = windowIndex(input);
            const uint32_t message = Messages[input.byte() % (sizeof(Messages) / sizeof(Messages[0]))];
            const auto action = Action(input.byte() % ActionCount);
            const int target = windowIndex(input);
            if (index >= 0 && target >= 0 && rules.size() < 32)
                rules.append(Rule {index, message, action, target});
            break;
        }
        case 10:
            // Without waiting: what the platform and Qt have queued (exposure, paints, deletions) runs.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        case 11: {
            // Sizes either small or at the edges of an int, never a bitmap of gigabytes.
            const int32_t width = input.int32();
            const int32_t height = input.int32();
            const auto edge = [](int32_t value) {
                if (!(value & 0x40000000))
                    return value % 64;
                return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
            };
            const NWBitmapHeader header {40, edge(width), edge(height), 1, 32, 0, 0, 0, 0, 0, 0};
            if (const NWBitmap bitmap = nwCreateDibSection(nullptr, &header))
                TVL_FUZZ_CHECK(nwDeleteObject(bitmap));
            break;
        }
        default:
            if (!host->isVisible())
                host->show();
            break;
        }
        checkLiveWindows();
    }

    // The host takes its windows with it; deletions still waiting run now.
    rules.clear();
    delete host;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (NWWindow window : qAsConst(windows))
        checkStale(window);
    TVL_FUZZ_CHECK(!nwIsWindow(hostHandle));
    return 0;
}
