/*
 * Runs an emulated windowing and drawing API on top of Qt widgets and checks both what its calls
 * answer and what happens to the widgets behind the handles. Window procedures defined here note
 * the messages they get in file-level lists, and the tests compare those lists after sending Qt
 * events, painting or destroying windows. The main window classes are registered once before the
 * first test, and init() resets the message lists and the current cursor before each test and data
 * row. The drawing tests need no window: they select a bitmap into a memory context, draw, and
 * read the pixels back as a QImage.
 */
#include "testsupport.h"

#include "imagetools.h"
#include "nativewindow.h"
#include "nativewindowqt.h"

#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <limits>
#include <string.h>

using namespace Tavlon;

namespace {

// One call of recordingProcedure. After the call a paint's wParam names a context that is already
// gone and its lParam points to a rectangle that may be gone too, so what they led to is copied
// into the last three fields.
struct Received
{
    NWWindow window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    // For paint messages: what the context held while the procedure ran.
    QSize bitmapSize;
    NWTransform transform;
    NWRect rect;
};

// Calls in the order they finished, since an entry is appended at the end of the procedure.
// Anything that runs the event loop or renders a widget can add paints, so such tests clear the
// list again before they measure.
QList<Received> received;
// Names of the procedures in the order they were entered, to show that a subclass runs before the
// procedure it replaced.
QStringList chain;
// Where subclassProcedure forwards to. It is null after init(), so it has to be set before a
// message reaches a subclassed window.
NWWindowProc savedProcedure;
// ARGB colour for the next paint, opaque green unless a test changes it.
uint32_t paintColor = 0xff00ff00;

// Notes each message and, for a paint, fills the client area with paintColor so that the result
// shows in a rendered image. The fixed answer 7 lets a test see that a result came through here.
intptr_t recordingProcedure(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Received entry {window, message, wParam, lParam, QSize(), NWTransform(), NWRect()};
    if (message == NW_WM_PAINT) {
        // A paint carries its context in wParam and a pointer to the rectangle in lParam. Both
        // have to be read during the call, because the context ends with the message.
        const auto dc = reinterpret_cast<NWDC>(wParam);
        NWBitmapInfo info;
        // nwGetObject answers the number of bytes written, so zero means failure and bitmapSize
        // then stays an invalid QSize.
        if (nwGetObject(nwGetCurrentObject(dc, NW_OBJ_BITMAP), sizeof(info), &info))
            entry.bitmapSize = QSize(info.width, info.height);
        nwGetWorldTransform(dc, &entry.transform);
        entry.rect = *reinterpret_cast<const NWRect *>(lParam);
        // The fill covers the whole client area in window coordinates, even for a partial paint.
        // The context's transform moves it onto the smaller bitmap and the rest falls outside.
        NWRect all;
        nwGetClientRect(window, &all);
        nwFillRect(dc, &all, paintColor);
    }
    received.append(entry);
    chain << "recording";
    return 7;
}

// Adds 1 to the answer of the procedure it wraps, so 7 becomes 8 and shows that the result passed
// through both.
intptr_t subclassProcedure(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    chain << "subclass";
    return nwCallWindowProc(savedProcedure, window, message, wParam, lParam) + 1;
}

// Declared early because initTestCase() registers it, while its definition needs the script state
// further down.
intptr_t scriptedProcedure(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

const char ClassName[] = "TestWindowClass";
const char ScriptedClassName[] = "TestScriptedClass";
// Registered with NW_CS_DBLCLKS, which is the one way it differs from TestWindowClass.
const char DoubleClickClassName[] = "TestDoubleClickClass";

// Reduces the records to their message numbers, so that one comparison checks which messages came,
// how many and in what order.
QList<uint32_t> messageNumbers()
{
    QList<uint32_t> numbers;
    for (const Received &entry : received)
        numbers << entry.message;
    return numbers;
}

// Makes a 32-bit bitmap that starts out opaque white. The caller owns it and has to delete it,
// after taking it out of any context or deleting that context.
NWBitmap newBitmap(int width, int height)
{
    // The header states its own size, 40, then one plane, 32 bits and no compression.
    // dibSectionHeader() shows that other values in these fields are refused.
    const NWBitmapHeader header {40, width, height, 1, 32, 0, 0, 0, 0, 0, 0};
    return nwCreateDibSection(nullptr, &header);
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then the slot of the same name once
// per row. A new pair has to keep that naming, or the rows are not found.
class tst_NativeWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void classRegistersOnce();
    void createWindow_data();
    void createWindow();
    void windowIsAHiddenChildSurface();
    void setWindowPosFollowsItsFlags();
    void paintGoesThroughTheProcedure();
    void paintOfAnAreaHandsABitmapOfItsSize();
    void classBackgroundIsErased();
    void subclassingChainsProcedures();
    void inputBecomesMessages();
    void doubleClicksNeedTheClassStyle();
    void cursorFollowsMovesOnASurface();
    void propertiesBelongToTheWindow();
    void destroyWindowSendsDestroyDeepestFirst();
    void destroyingTheHostRetiresItsWindows();
    void destroyInsideItsOwnHandlerIsDeferred();
    void destroyInsideAProcedure_data();
    void destroyInsideAProcedure();
    void windowGeometryIsClamped_data();
    void windowGeometryIsClamped();
    void rectanglesAtExtremeCoordinates_data();
    void rectanglesAtExtremeCoordinates();

    void dibSectionHeader_data();
    void dibSectionHeader();
    void bitmapIsSelectedIntoOneContext();
    void bitsRunTopDown();
    void fillUsesTheWorldTransform();
    void bitmapImageWithAndWithoutAlpha();
    void screenContextOnlyMakesMemoryContexts();

    void regionBox_data();
    void regionBox();
    void cursors();
    void staleHandlesFail();

    void mouseMessage_data();
    void mouseMessage();
    void keyMessage_data();
    void keyMessage();
    void focusMessage();

private:
    // The default geometry is 100 x 50 at the origin, which exactly covers a host resized to 100 x
    // 50, as the paint tests do.
    NWWindow newWindow(QWidget *host, const char *className = ClassName, const QRect &geometry = QRect(0, 0, 100, 50));
};

// These three classes stay registered for the whole run. classRegistersOnce() relies on that when
// it expects a second registration of ClassName to fail.
void tst_NativeWindow::initTestCase()
{
    // The fields are style, procedure, background and name. A background of 0 means the bitmap is
    // not erased before a paint.
    const NWWindowClass plain {0, recordingProcedure, 0, ClassName};
    QVERIFY(nwRegisterClass(&plain));
    const NWWindowClass doubleClicks {NW_CS_DBLCLKS, recordingProcedure, 0, DoubleClickClassName};
    QVERIFY(nwRegisterClass(&doubleClicks));
    const NWWindowClass scripted {0, scriptedProcedure, 0, ScriptedClassName};
    QVERIFY(nwRegisterClass(&scripted));
}

// Leaves the script state of destroyInsideAProcedure() alone; that test clears it itself.
void tst_NativeWindow::init()
{
    received.clear();
    chain.clear();
    savedProcedure = nullptr;
    paintColor = 0xff00ff00;
    // The current cursor is shared by all windows and outlives a test. cursors() expects the arrow
    // as the previous cursor, so it is put back here.
    nwSetCursor(nwLoadCursor(NW_IDC_ARROW));
}

// attachWidget() gives the same handle for the same widget, so repeated calls with one host make
// siblings. NW_WS_VISIBLE is left out, so the window starts hidden.
NWWindow tst_NativeWindow::newWindow(QWidget *host, const char *className, const QRect &geometry)
{
    return nwCreateWindow(className, NW_WS_CHILD, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
        NativeWindow::attachWidget(host));
}

void tst_NativeWindow::classRegistersOnce()
{
    // The name was taken in initTestCase(), so this attempt has to fail and leave the first
    // registration in place.
    const NWWindowClass again {0, recordingProcedure, 0, ClassName};
    QVERIFY(!nwRegisterClass(&again));
    const NWWindowClass noProcedure {0, nullptr, 0, "NoProcedure"};
    QVERIFY(!nwRegisterClass(&noProcedure));
    // A name of its own, so that unregistering it cannot take away a class that other tests use.
    // Once unregistered it can be neither unregistered again nor used for a window.
    const NWWindowClass fresh {0, recordingProcedure, 0, "Fresh"};
    QVERIFY(nwRegisterClass(&fresh));
    QVERIFY(nwUnregisterClass("Fresh"));
    QVERIFY(!nwUnregisterClass("Fresh"));
    QWidget host;
    QVERIFY(!newWindow(&host, "Fresh"));
}

void tst_NativeWindow::createWindow_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<uint>("style");
    QTest::addColumn<int>("parent"); // 0 attached widget, 1 null, 2 a dead window, 3 a context
    QTest::addColumn<bool>("made");

    QTest::newRow("child of the host") << ClassName << uint(NW_WS_CHILD) << 0 << true;
    QTest::newRow("not a child") << ClassName << 0u << 0 << false;
    QTest::newRow("unknown class") << "Nobody" << uint(NW_WS_CHILD) << 0 << false;
    QTest::newRow("no parent") << ClassName << uint(NW_WS_CHILD) << 1 << false;
    QTest::newRow("dead parent") << ClassName << uint(NW_WS_CHILD) << 2 << false;
    // The context is a live handle of the wrong kind, so being alive is not enough for a parent.
    QTest::newRow("context as parent") << ClassName << uint(NW_WS_CHILD) << 3 << false;
}

void tst_NativeWindow::createWindow()
{
    QFETCH(QString, className);
    QFETCH(uint, style);
    QFETCH(int, parent);
    QFETCH(bool, made);

    QWidget host;
    // Starts from the valid parent, and the rows with parent 1, 2 or 3 replace it.
    NWWindow parentHandle = NativeWindow::attachWidget(&host);
    if (parent == 1)
        parentHandle = nullptr;
    if (parent == 2) {
        // Creating and destroying a window gives a handle that was valid once, unlike a made-up
        // number.
        parentHandle = newWindow(&host);
        QVERIFY(nwDestroyWindow(parentHandle));
    }
    NWDC dc = nullptr;
    // Window and context handles have the same C++ type, so the compiler accepts this mix-up and
    // the call itself has to reject it. The context is kept in dc so that it can be deleted below.
    if (parent == 3)
        parentHandle = dc = nwCreateCompatibleDC(nullptr);
    const NWWindow window = nwCreateWindow(className.toUtf8().constData(), style, 0, 0, 10, 10, parentHandle);
    QCOMPARE(window != nullptr, made);
    // In the failing rows window is null, so this also checks that nwIsWindow() answers no for
    // null.
    QCOMPARE(bool(nwIsWindow(window)), made);
    if (dc)
        QVERIFY(nwDeleteDC(dc));
}

void tst_NativeWindow::windowIsAHiddenChildSurface()
{
    QWidget host;
    host.resize(200, 100);
    const NWWindow hostHandle = NativeWindow::attachWidget(&host);
    // Attaching a widget twice must not make a second handle, or comparing handles would no longer
    // tell whether two windows share a parent.
    QCOMPARE(NativeWindow::attachWidget(&host), hostHandle);
    const NWWindow window = newWindow(&host, ClassName, QRect(5, 6, 70, 40));
    QWidget *surface = NativeWindow::widget(window);
    QVERIFY(surface);
    QCOMPARE(surface->parentWidget(), &host);
    QCOMPARE(surface->geometry(), QRect(5, 6, 70, 40));
    QCOMPARE(surface->objectName(), QString(ClassName));
    QVERIFY(surface->isHidden());
    QCOMPARE(nwGetWindowLong(window, NW_GWL_STYLE) & NW_WS_VISIBLE, intptr_t(0));

    // nwShowWindow() answers whether the window was visible before the call: 0 for this first
    // show, 1 for the hide that follows.
    QCOMPARE(nwShowWindow(window, NW_SW_SHOW), 0);
    // The host is never shown here, so isVisible() would be false for the child in either state.
    // isHidden() reads the child's own flag instead.
    QVERIFY(!surface->isHidden());
    QVERIFY(nwGetWindowLong(window, NW_GWL_STYLE) & NW_WS_VISIBLE);
    QCOMPARE(nwShowWindow(window, NW_SW_HIDE), 1);
    QVERIFY(surface->isHidden());

    NWRect client;
    QVERIFY(nwGetClientRect(window, &client));
    // A client rectangle starts at 0, 0, so its right and bottom edges equal the width and height
    // and can be given to QRect as a size.
    QCOMPARE(QRect(client.left, client.top, client.right, client.bottom), QRect(0, 0, 70, 40));
    QVERIFY(nwGetClientRect(hostHandle, &client));
    QCOMPARE(QSize(client.right, client.bottom), QSize(200, 100));
    // The host widget is not the layer's to move or destroy.
    QVERIFY(!nwSetWindowPos(hostHandle, nullptr, 0, 0, 1, 1, NW_SWP_NOZORDER));
    QVERIFY(!nwDestroyWindow(hostHandle));
    QVERIFY(!nwSetWindowLong(hostHandle, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(subclassProcedure)));
}

void tst_NativeWindow::setWindowPosFollowsItsFlags()
{
    QWidget host;
    const NWWindow window = newWindow(&host, ClassName, QRect(1, 2, 30, 40));
    QWidget *surface = NativeWindow::widget(window);
    // NOSIZE makes the call ignore 50 x 60, so the window moves to 10, 20 and keeps its 30 x 40.
    QVERIFY(nwSetWindowPos(window, nullptr, 10, 20, 50, 60, NW_SWP_NOZORDER | NW_SWP_NOSIZE));
    QCOMPARE(surface->geometry(), QRect(10, 20, 30, 40));
    // NOMOVE is the reverse: 0, 0 is ignored and the size changes. SHOWWINDOW shows the window in
    // the same call.
    QVERIFY(nwSetWindowPos(window, nullptr, 0, 0, 50, 60, NW_SWP_NOZORDER | NW_SWP_NOMOVE | NW_SWP_SHOWWINDOW));
    QCOMPARE(surface->geometry(), QRect(10, 20, 50, 60));
    QVERIFY(!surface->isHidden());
    // With neither NOSIZE nor NOMOVE, position and size both apply, so here 0, 0 is a real
    // position.
    QVERIFY(nwSetWindowPos(window, nullptr, 0, 0, 5, 5, NW_SWP_NOZORDER | NW_SWP_NOACTIVATE));
    QCOMPARE(surface->geometry(), QRect(0, 0, 5, 5));
}

// Renders the host once and expects one paint for the full window, with a bitmap of the window's
// size.
void tst_NativeWindow::paintGoesThroughTheProcedure()
{
    QWidget host;
    host.resize(100, 50);
    const NWWindow window = newWindow(&host);
    nwShowWindow(window, NW_SW_SHOW);
    const QImage image = TavlonTest::renderWidget(&host);

    QCOMPARE(messageNumbers(), QList<uint32_t> {NW_WM_PAINT});
    const Received &paint = received.first();
    QCOMPARE(paint.window, window);
    QCOMPARE(paint.bitmapSize, QSize(100, 50));
    QCOMPARE(QRect(paint.rect.left, paint.rect.top, paint.rect.right, paint.rect.bottom), QRect(0, 0, 100, 50));
    // All 5000 pixels have to be green, which shows that the bitmap the procedure drew into ends
    // up on the widget.
    QCOMPARE(TavlonTest::countColor(image, image.rect(), QColor(0, 255, 0)), 100 * 50);
    // The context lives for the one message.
    QVERIFY(!nwGetCurrentObject(reinterpret_cast<NWDC>(paint.wParam), NW_OBJ_BITMAP));
}

// Invalidates part of a window and expects a bitmap of just that part, with a transform that lets
// the procedure go on drawing in window coordinates.
void tst_NativeWindow::paintOfAnAreaHandsABitmapOfItsSize()
{
    QWidget host;
    host.resize(100, 50);
    const NWWindow window = newWindow(&host);
    nwShowWindow(window, NW_SW_SHOW);
    // Qt ignores update requests for a widget that is not visible, so the host has to be on screen
    // before an invalidation can lead to a paint.
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Lets the first full paints run, so that they are dropped by the clear below and not mistaken
    // for the partial one.
    QCoreApplication::processEvents();
    received.clear();

    paintColor = 0xffff0000;
    // The fields are edges, not a size: 20 to 40 and 10 to 30 make an area of 20 x 20 at 20, 10.
    const NWRect area {20, 10, 40, 30};
    QVERIFY(nwInvalidateRect(window, &area, 0));
    QVERIFY(nwUpdateWindow(window));
    QCOMPARE(messageNumbers(), QList<uint32_t> {NW_WM_PAINT});
    // This reference points into received and is invalid once the list is cleared further down.
    const Received &paint = received.first();
    QCOMPARE(paint.bitmapSize, QSize(20, 20));
    // The transform moves the area's corner 20, 10 to 0, 0 in the bitmap. Without it, drawing in
    // window coordinates would land 20 pixels too far right and 10 too low.
    QCOMPARE(paint.transform.dx, -20.f);
    QCOMPARE(paint.transform.dy, -10.f);
    // The rectangle passed to the procedure stays in window coordinates and is not shifted like
    // the bitmap.
    QCOMPARE(
        QRect(paint.rect.left, paint.rect.top, paint.rect.right - paint.rect.left, paint.rect.bottom - paint.rect.top),
        QRect(20, 10, 20, 20));
    // Nothing left to paint.
    received.clear();
    QVERIFY(nwUpdateWindow(window));
    QVERIFY(received.isEmpty());

    // grab() renders the host again and so sends another paint, whose record is dropped before the
    // test ends.
    const QImage shown = host.grab().toImage();
    received.clear();
    QCOMPARE(shown.pixelColor(20, 10), QColor(255, 0, 0));
}

void tst_NativeWindow::classBackgroundIsErased()
{
    // Draws nothing, so the pixels show what the bitmap held before the procedure ran. A lambda
    // without captures converts to the plain function pointer a class needs.
    static auto silent = [](NWWindow, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; };
    // A background other than 0 has the bitmap filled with the palette's window colour before the
    // paint.
    const NWWindowClass withBackground {0, silent, 5, "Background"};
    QVERIFY(nwRegisterClass(&withBackground));
    const NWWindowClass without {0, silent, 0, "NoBackground"};
    QVERIFY(nwRegisterClass(&without));

    QWidget host;
    host.resize(40, 20);
    QPalette palette = host.palette();
    // An unusual colour, so that a match cannot come from a default palette. The windows are
    // children of the host and inherit it.
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    host.setPalette(palette);
    nwShowWindow(newWindow(&host, "Background", QRect(0, 0, 20, 20)), NW_SW_SHOW);
    nwShowWindow(newWindow(&host, "NoBackground", QRect(20, 0, 20, 20)), NW_SW_SHOW);
    const QImage image = TavlonTest::renderWidget(&host);
    // The windows lie side by side, each 20 wide, so x = 5 is in the first and x = 25 is 5 pixels
    // into the second.
    QCOMPARE(image.pixelColor(5, 5), QColor(10, 20, 30));
    // A new bitmap is opaque white.
    QCOMPARE(image.pixelColor(25, 5), QColor(Qt::white));
    // Registered classes outlive the test that made them, so these names are given back.
    nwUnregisterClass("Background");
    nwUnregisterClass("NoBackground");
}

void tst_NativeWindow::subclassingChainsProcedures()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    QCOMPARE(nwGetWindowLong(window, NW_GWL_WNDPROC), reinterpret_cast<intptr_t>(recordingProcedure));
    // Setting the procedure answers the one it replaces, and a subclass needs that pointer to pass
    // messages on.
    savedProcedure = reinterpret_cast<NWWindowProc>(
        nwSetWindowLong(window, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(subclassProcedure)));
    QVERIFY(savedProcedure == recordingProcedure);
    QCOMPARE(nwGetWindowLong(window, NW_GWL_WNDPROC), reinterpret_cast<intptr_t>(subclassProcedure));
    // A null procedure is refused and the subclass stays installed, as the message sent next
    // shows.
    QVERIFY(!nwSetWindowLong(window, NW_GWL_WNDPROC, 0));

    // recordingProcedure answers 7 and subclassProcedure adds 1, giving 8.
    QCOMPARE(nwSendMessage(window, 1234, 5, 6), intptr_t(8));
    QCOMPARE(chain, (QStringList {"subclass", "recording"}));
    QCOMPARE(received.first().wParam, uintptr_t(5));
    QCOMPARE(received.first().lParam, intptr_t(6));
    // The default procedure answers 0 to a message it has no handling for.
    QCOMPARE(nwDefWindowProc(window, 1234, 0, 0), intptr_t(0));

    // The answer is the previous value, which is 0 for a window whose user data was never set.
    QCOMPARE(nwSetWindowLong(window, NW_GWL_USERDATA, 42), intptr_t(0));
    QCOMPARE(nwGetWindowLong(window, NW_GWL_USERDATA), intptr_t(42));
}

// Sends Qt events straight to the surface and checks the messages they turn into, in order.
void tst_NativeWindow::inputBecomesMessages()
{
    QWidget host;
    host.resize(100, 50);
    // A class with double clicks is needed, since the list below expects NW_WM_RBUTTONDBLCLK. The
    // window sits at 10, 10 in its host, so the packed points also show that positions are
    // relative to the window.
    const NWWindow window = newWindow(&host, DoubleClickClassName, QRect(10, 10, 80, 30));
    nwShowWindow(window, NW_SW_SHOW);
    QWidget *surface = NativeWindow::widget(window);

    QTest::mousePress(surface, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 4));
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QTest::mouseDClick(surface, Qt::RightButton, Qt::NoModifier, QPoint(7, 8));
    QTest::keyPress(surface, Qt::Key_A);
    QTest::keyRelease(surface, Qt::Key_A);
    // Focus events are sent by hand, because a window whose host is not shown cannot get real
    // keyboard focus.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(surface, &focusIn);
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(surface, &focusOut);

    const QList<uint32_t> expected {NW_WM_LBUTTONDOWN, NW_WM_LBUTTONUP, NW_WM_RBUTTONDBLCLK, NW_WM_KEYDOWN, NW_WM_KEYUP,
        NW_WM_SETFOCUS, NW_WM_KILLFOCUS};
    QCOMPARE(messageNumbers(), expected);
    // The pressed left button is not among the flags; for a press they hold the modifiers alone.
    QCOMPARE(received.at(0).wParam, uintptr_t(NW_MK_SHIFT));
    // A point is packed with y in the high 16 bits and x in the low ones, so 3, 4 becomes
    // 0x00040003.
    QCOMPARE(received.at(0).lParam, intptr_t((4 << 16) | 3));
    QCOMPARE(received.at(2).lParam, intptr_t((8 << 16) | 7));
    QCOMPARE(received.at(3).wParam, uintptr_t('A'));
    // A key release is marked with 0x8000 in lParam, while a key press leaves it 0.
    QCOMPARE(received.at(4).lParam, intptr_t(0x8000));
}

void tst_NativeWindow::doubleClicksNeedTheClassStyle()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    nwShowWindow(window, NW_SW_SHOW);
    // Qt's double click arrives as a press to a class without double clicks.
    QTest::mouseDClick(NativeWindow::widget(window), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(messageNumbers(), QList<uint32_t> {NW_WM_LBUTTONDOWN});
}

// nwSetCursor() sets one shared cursor, and a surface takes it over when the mouse moves on it.
void tst_NativeWindow::cursorFollowsMovesOnASurface()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    QWidget *surface = NativeWindow::widget(window);
    nwSetCursor(nwLoadCursor(NW_IDC_HAND));
    QTest::mouseMove(surface, QPoint(5, 5));
    // The move is also sent directly, so the test does not depend on how the simulated pointer
    // movement above reaches the surface.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QCOMPARE(surface->cursor().shape(), Qt::PointingHandCursor);
    // Looks at the last record, since the two moves may have produced more than one message.
    QCOMPARE(received.last().message, uint32_t(NW_WM_MOUSEMOVE));
}

void tst_NativeWindow::propertiesBelongToTheWindow()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    int value = 3;
    QVERIFY(nwSetProp(window, "nplugin-prop", &value));
    QCOMPARE(nwGetProp(window, "nplugin-prop"), static_cast<void *>(&value));
    QCOMPARE(nwGetProp(window, "other"), nullptr);
    QCOMPARE(nwRemoveProp(window, "nplugin-prop"), static_cast<void *>(&value));
    QCOMPARE(nwGetProp(window, "nplugin-prop"), nullptr);
    // Set again so that the window still has a property when it is destroyed; afterwards the
    // lookup through the dead handle gives null.
    QVERIFY(nwSetProp(window, "nplugin-prop", &value));
    QVERIFY(nwDestroyWindow(window));
    QCOMPARE(nwGetProp(window, "nplugin-prop"), nullptr);
}

// A child hears of its destruction before its parent does, while the parent is still there. Each
// gets one message, though the caller destroys only the outer window.
void tst_NativeWindow::destroyWindowSendsDestroyDeepestFirst()
{
    QWidget host;
    const NWWindow outer = newWindow(&host);
    const NWWindow inner = nwCreateWindow(ClassName, NW_WS_CHILD, 0, 0, 5, 5, outer);
    QVERIFY(inner);
    // A QPointer turns null when its widget is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> outerSurface = NativeWindow::widget(outer);
    QPointer<QWidget> innerSurface = NativeWindow::widget(inner);
    QCOMPARE(innerSurface->parentWidget(), outerSurface.data());

    QVERIFY(nwDestroyWindow(outer));
    QCOMPARE(messageNumbers(), (QList<uint32_t> {NW_WM_DESTROY, NW_WM_DESTROY}));
    QCOMPARE(received.at(0).window, inner);
    QCOMPARE(received.at(1).window, outer);
    // No message of these windows is running, so both surfaces are already deleted when
    // nwDestroyWindow() returns. Compare destroyInsideItsOwnHandlerIsDeferred().
    QVERIFY(!outerSurface);
    QVERIFY(!innerSurface);
    QVERIFY(!nwIsWindow(outer));
    QVERIFY(!nwIsWindow(inner));
    QVERIFY(!nwDestroyWindow(outer));
}

void tst_NativeWindow::destroyingTheHostRetiresItsWindows()
{
    // On the heap, so that the test can delete the host midway while it still holds the handles.
    auto *host = new QWidget;
    const NWWindow hostHandle = NativeWindow::attachWidget(host);
    const NWWindow window = newWindow(host);
    delete host;
    QVERIFY(!nwIsWindow(hostHandle));
    QVERIFY(!nwIsWindow(window));
    QCOMPARE(NativeWindow::widget(window), nullptr);
    QVERIFY(!nwShowWindow(window, NW_SW_SHOW));
    QVERIFY(!nwCreateWindow(ClassName, NW_WS_CHILD, 0, 0, 1, 1, hostHandle));
    // Qt deleted the windows: nobody was sent a destroy message.
    QVERIFY(received.isEmpty());
}

namespace {
// Sum of what nwDestroyWindow() answered inside destroyOnPress(). The call from the press gives 1
// and the nested one from the destroy message gives 0, so 1 is expected.
int destroyAnswers;

// Destroys its own window from inside its procedure, which happens twice for one press: the first
// destroy sends NW_WM_DESTROY, and that asks for a destroy again.
intptr_t destroyOnPress(NWWindow window, uint32_t message, uintptr_t, intptr_t)
{
    // Asking again while the window goes changes nothing.
    if (message == NW_WM_LBUTTONDOWN || message == NW_WM_DESTROY)
        destroyAnswers += nwDestroyWindow(window);
    return 0;
}
} // namespace

// When a window destroys itself in its press handler, the handle dies at once but the widget has
// to outlive the handler. Deleting it straight away would let Qt return into a deleted object.
void tst_NativeWindow::destroyInsideItsOwnHandlerIsDeferred()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    nwSetWindowLong(window, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(destroyOnPress));
    QPointer<QWidget> surface = NativeWindow::widget(window);
    destroyAnswers = 0;
    // The press goes through Qt's event delivery, so the surface's own event handler is on the
    // call stack when the destroy comes.
    QTest::mousePress(surface.data(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCOMPARE(destroyAnswers, 1);
    QVERIFY(!nwIsWindow(window));
    // The handle is dead here, yet the widget still exists and is merely hidden. It goes when the
    // event loop runs, which QTRY_VERIFY does while it waits.
    QVERIFY(surface);
    QVERIFY(surface->isHidden());
    QTRY_VERIFY(!surface);
}

namespace {

// Windows whose procedure follows a script: on a message of one window, destroy
// or press another. Each step runs once.
struct Step
{
    // Both window and target are indexes into scriptedWindows. The step fires when that window
    // gets that message, and any op other than "destroy" is a press.
    int window;
    uint32_t message;
    QString op;
    int target;
    bool done;
};

// Handles in order of creation. They stay in the list after a destroy, so that indexes keep their
// meaning and dead handles can still be tried.
QList<NWWindow> scriptedWindows;
QList<Step> steps;
QHash<int, int> destroyMessages; // window index: WM_DESTROY messages it got
QStringList staleAnswers; // what calls on a window answered right after its destroy

// Runs the steps that match the window and message. A step may destroy or press another scripted
// window, which calls this procedure again before the first call is done.
intptr_t scriptedProcedure(NWWindow window, uint32_t message, uintptr_t, intptr_t)
{
    // A message that arrives while a window is being created finds it not yet in the list and
    // gives -1, which matches no step.
    const int index = scriptedWindows.indexOf(window);
    if (message == NW_WM_DESTROY)
        ++destroyMessages[index];
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i).done || steps.at(i).window != index || steps.at(i).message != message)
            continue;
        // Marked before it is carried out, because the action can bring the same message back here
        // and the step would then run a second time.
        steps[i].done = true;
        const Step step = steps.at(i);
        const NWWindow target = scriptedWindows.at(step.target);
        if (step.op == "destroy") {
            const int destroyed = nwDestroyWindow(target);
            NWRect rect;
            // Asked immediately after the destroy, while procedures may still be running further
            // up the stack. Steps nested in the destroy record their answers first.
            staleAnswers << QString("%1 destroyed=%2 live=%3 show=%4 rect=%5 widget=%6")
                                .arg(step.target)
                                .arg(destroyed)
                                .arg(nwIsWindow(target))
                                .arg(nwShowWindow(target, NW_SW_SHOW))
                                .arg(nwGetClientRect(target, &rect))
                                .arg(NativeWindow::widget(target) != nullptr);
        } else if (QWidget *surface = NativeWindow::widget(target)) {
            QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        }
    }
    return 0;
}

// Turns a word of the script into its message. Any word other than "press" and "paint" stands for
// destroy.
uint32_t messageOf(const QString &name)
{
    if (name == "press")
        return NW_WM_LBUTTONDOWN;
    if (name == "paint")
        return NW_WM_PAINT;
    return NW_WM_DESTROY;
}

} // namespace

// Each row is a small tree of windows and a script of what they do to each other during a message.
// The last column lists the windows that must be gone, each after a single destroy message; the
// others must survive.
void tst_NativeWindow::destroyInsideAProcedure_data()
{
    QTest::addColumn<QList<int>>("parents"); // each window's parent, -1 for the host
    QTest::addColumn<QStringList>("script"); // "<window> <press|paint|destroy>: <destroy|press> <window>"
    QTest::addColumn<QString>("start"); // "<press|paint> <window>"
    QTest::addColumn<QList<int>>("destroyed");

    QTest::newRow("press destroys its parent")
        << QList<int> {-1, 0} << QStringList {"1 press: destroy 0"} << "press 1" << QList<int> {0, 1};
    // Windows 0, 1 and 2 form a chain, and 3 hangs directly under the host, so it shows that
    // unrelated windows are left alone.
    QTest::newRow("press destroys its grandparent")
        << QList<int> {-1, 0, 1, -1} << QStringList {"2 press: destroy 0"} << "press 2" << QList<int> {0, 1, 2};
    QTest::newRow("paint destroys its parent")
        << QList<int> {-1, 0} << QStringList {"1 paint: destroy 0"} << "paint 1" << QList<int> {0, 1};
    QTest::newRow("press destroys a sibling")
        << QList<int> {-1, -1} << QStringList {"0 press: destroy 1"} << "press 0" << QList<int> {1};
    // Pressing 0 destroys 1, and 1 answers its destroy message by destroying 0, which is still
    // inside its press. Both must go without either being told twice.
    QTest::newRow("the sibling's destroy destroys the first")
        << QList<int> {-1, -1} << QStringList {"0 press: destroy 1", "1 destroy: destroy 0"} << "press 0"
        << QList<int> {0, 1};
    // Window 1 is already being destroyed when it takes down its parent 0. Destroying 0 walks over
    // its child 1 again, and 1 must not get a second message.
    QTest::newRow("destroy destroys the parent")
        << QList<int> {-1, 0, -1} << QStringList {"2 press: destroy 1", "1 destroy: destroy 0"} << "press 2"
        << QList<int> {0, 1};
    // Window 1 is inside its press when its parent's sibling takes the parent down.
    QTest::newRow("another window destroys a busy one's parent")
        << QList<int> {-1, 0, -1} << QStringList {"1 press: press 2", "2 press: destroy 0"} << "press 1"
        << QList<int> {0, 1};
    // Window 1 is busy with both its press and its own destroy when the parent goes.
    QTest::newRow("a window inside a message destroys itself and its parent")
        << QList<int> {-1, 0} << QStringList {"1 press: destroy 1", "1 destroy: destroy 0"} << "press 1"
        << QList<int> {0, 1};
}

void tst_NativeWindow::destroyInsideAProcedure()
{
    QFETCH(QList<int>, parents);
    QFETCH(QStringList, script);
    QFETCH(QString, start);
    QFETCH(QList<int>, destroyed);

    // The script state belongs to this test and is not reset by init(), so leftovers of the
    // previous row are cleared here.
    scriptedWindows.clear();
    steps.clear();
    destroyMessages.clear();
    staleAnswers.clear();
    QWidget host;
    host.resize(100, 100);
    QList<QPointer<QWidget>> surfaces;
    // A parent has to stand before its children in the list, since value() looks among the windows
    // made so far and would give null for a later one.
    for (int parent : parents) {
        const NWWindow parentHandle = parent < 0 ? NativeWindow::attachWidget(&host) : scriptedWindows.value(parent);
        const NWWindow window
            = nwCreateWindow(ScriptedClassName, NW_WS_CHILD | NW_WS_VISIBLE, 0, 0, 20, 20, parentHandle);
        QVERIFY(window);
        scriptedWindows << window;
        surfaces << NativeWindow::widget(window);
    }
    // For "press 1", the part after the space is the index 1.
    const int first = start.section(' ', 1).toInt();
    // For a paint row the first paints have to be over before the script is filled in below.
    // Otherwise they would run its step before the test triggers it.
    if (start.startsWith("paint")) {
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
    }
    for (const QString &line : script) {
        // Splitting "1 press: destroy 0" at spaces and colons gives the four words 1, press,
        // destroy and 0.
        const QStringList words = line.split(QRegularExpression("[ :]+"));
        QCOMPARE(words.size(), 4);
        steps << Step {words.at(0).toInt(), messageOf(words.at(1)), words.at(2), words.at(3).toInt(), false};
    }

    if (start.startsWith("paint")) {
        // A null rectangle invalidates the whole window, and the update then sends the paint at
        // once.
        QVERIFY(nwInvalidateRect(scriptedWindows.at(first), nullptr, 0));
        QVERIFY(nwUpdateWindow(scriptedWindows.at(first)));
    } else {
        QTest::mousePress(surfaces.at(first).data(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    }

    // Without this a script that never fired could pass unnoticed in its other checks.
    for (const Step &step : qAsConst(steps))
        QVERIFY2(step.done, qPrintable(QString("step of window %1 did not run").arg(step.window)));
    // A destroyed window's handle fails from the destroy on, while its surface may still be busy.
    for (const QString &answer : qAsConst(staleAnswers)) {
        // Answers look like "0 destroyed=1 live=0 show=0 rect=0 widget=0", and section() drops the
        // first two words. Calls that answered destroyed=0 are not compared.
        if (answer.contains("destroyed=1"))
            QCOMPARE(answer.section(' ', 2), QString("live=0 show=0 rect=0 widget=0"));
    }
    for (int i = 0; i < scriptedWindows.size(); ++i) {
        const bool gone = destroyed.contains(i);
        QCOMPARE(bool(nwIsWindow(scriptedWindows.at(i))), !gone);
        // Exactly one destroy message per destroyed window, even when several destroys overlapped,
        // and none for the survivors.
        QCOMPARE(destroyMessages.value(i), gone ? 1 : 0);
    }
    // The surfaces go once no message of theirs is running any more.
    for (int i = 0; i < surfaces.size(); ++i) {
        if (destroyed.contains(i))
            QTRY_VERIFY(!surfaces.at(i));
        else
            QVERIFY(surfaces.at(i));
    }
}

void tst_NativeWindow::windowGeometryIsClamped_data()
{
    QTest::addColumn<bool>("move"); // made there, or moved there afterwards
    QTest::addColumn<QList<int>>("requested"); // x, y, width, height
    QTest::addColumn<QRect>("geometry");

    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // The limit is 134217727. Two such coordinates, or one plus QWIDGETSIZE_MAX, still add up
    // within an int, which would not hold for the extreme values requested.
    const int limit = (1 << 27) - 1;
    // Each case is run for creation and for a later move, since both ways of setting a geometry
    // have to clamp alike.
    for (bool move : {false, true}) {
        const char *how = move ? "moved" : "made";
        QTest::newRow(qPrintable(QString("%1 ordinary").arg(how)))
            << move << QList<int> {5, 6, 70, 40} << QRect(5, 6, 70, 40);
        QTest::newRow(qPrintable(QString("%1 at the largest").arg(how)))
            << move << QList<int> {highest, highest, highest, highest}
            << QRect(limit, limit, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Negative sizes become 0, while negative positions stop at -limit.
        QTest::newRow(qPrintable(QString("%1 at the smallest").arg(how)))
            << move << QList<int> {lowest, lowest, lowest, lowest} << QRect(-limit, -limit, 0, 0);
        // Position and size are clamped separately: the left edge is raised to -limit and the
        // width is cut without regard to it.
        QTest::newRow(qPrintable(QString("%1 far left and wide").arg(how)))
            << move << QList<int> {lowest, 0, highest, 10} << QRect(-limit, 0, QWIDGETSIZE_MAX, 10);
    }
}

void tst_NativeWindow::windowGeometryIsClamped()
{
    QFETCH(bool, move);
    QFETCH(QList<int>, requested);
    QFETCH(QRect, geometry);

    QWidget host;
    const NWWindow hostHandle = NativeWindow::attachWidget(&host);
    NWWindow window = nullptr;
    if (move) {
        // Starts with an ordinary geometry, so that the expected one can come only from the move.
        window = nwCreateWindow(ClassName, NW_WS_CHILD, 1, 1, 1, 1, hostHandle);
        QVERIFY(nwSetWindowPos(
            window, nullptr, requested.at(0), requested.at(1), requested.at(2), requested.at(3), NW_SWP_NOZORDER));
    } else {
        window = nwCreateWindow(
            ClassName, NW_WS_CHILD, requested.at(0), requested.at(1), requested.at(2), requested.at(3), hostHandle);
    }
    QVERIFY(window);
    QCOMPARE(NativeWindow::widget(window)->geometry(), geometry);
    NWRect client;
    QVERIFY(nwGetClientRect(window, &client));
    // The client rectangle reports the clamped size, not the requested one.
    QCOMPARE(QRect(client.left, client.top, client.right, client.bottom), QRect(QPoint(0, 0), geometry.size()));
    QVERIFY(nwDestroyWindow(window));
}

void tst_NativeWindow::rectanglesAtExtremeCoordinates_data()
{
    QTest::addColumn<QList<int>>("corners"); // left, top, right, bottom
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("box"); // left, top, right, bottom
    QTest::addColumn<int>("filled"); // pixels of a 4 x 4 bitmap the rectangle fills

    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    const int limit = (1 << 27) - 1;
    // The rectangle covers all 16 pixels of the 4 x 4 bitmap, although its width as requested
    // would overflow an int.
    QTest::newRow("whole plane") << QList<int> {lowest, lowest, highest, highest} << int(NW_SIMPLEREGION)
                                 << QList<int> {-limit, -limit, limit, limit} << 16;
    // A region puts swapped corners in order and ends up as the whole plane. A fill does not, so
    // the same numbers colour no pixel.
    QTest::newRow("whole plane, swapped corners")
        << QList<int> {highest, highest, lowest, lowest} << int(NW_SIMPLEREGION)
        << QList<int> {-limit, -limit, limit, limit} << 0;
    // All edges fall on the same point after clamping, so nothing is enclosed and the box is
    // reported as 0, 0, 0, 0.
    QTest::newRow("at the largest corner")
        << QList<int> {highest, highest, highest, highest} << int(NW_NULLREGION) << QList<int> {0, 0, 0, 0} << 0;
    QTest::newRow("at the smallest corner")
        << QList<int> {lowest, lowest, lowest, lowest} << int(NW_NULLREGION) << QList<int> {0, 0, 0, 0} << 0;
    // Row 0 crosses the four columns of the bitmap, hence 4 pixels.
    QTest::newRow("one row, endless") << QList<int> {lowest, 0, highest, 1} << int(NW_SIMPLEREGION)
                                      << QList<int> {-limit, 0, limit, 1} << 4;
    // Columns 1 and 2 of row 1 are filled, because the right and bottom edges do not belong to the
    // rectangle.
    QTest::newRow("ordinary") << QList<int> {1, 1, 3, 2} << int(NW_SIMPLEREGION) << QList<int> {1, 1, 3, 2} << 2;
}

void tst_NativeWindow::rectanglesAtExtremeCoordinates()
{
    QFETCH(QList<int>, corners);
    QFETCH(int, kind);
    QFETCH(QList<int>, box);
    QFETCH(int, filled);

    const NWRegion region = nwCreateRectRgn(corners.at(0), corners.at(1), corners.at(2), corners.at(3));
    NWRect bounds;
    QCOMPARE(nwGetRgnBox(region, &bounds), kind);
    QCOMPARE((QList<int> {bounds.left, bounds.top, bounds.right, bounds.bottom}), box);
    // Combined with a region far away on the other side, the box still fits.
    const NWRegion other = nwCreateRectRgn(-5, -5, -4, -4);
    // The region is source and destination at once, so combining must also work in place.
    QVERIFY(nwCombineRgn(region, region, other, NW_RGN_OR) != NW_ERROR);
    QVERIFY(nwGetRgnBox(region, &bounds) != NW_ERROR);
    // The inequalities suit every row: the empty regions end with the box -5 to -4 exactly, while
    // the others reach further right or left.
    QVERIFY(bounds.left <= -5 && bounds.right >= -4);
    QVERIFY(nwDeleteObject(other));
    QVERIFY(nwDeleteObject(region));

    // The same corners as a rectangle to fill and to invalidate.
    const NWRect rect {corners.at(0), corners.at(1), corners.at(2), corners.at(3)};
    const NWDC dc = nwCreateCompatibleDC(nullptr);
    const NWBitmap bitmap = newBitmap(4, 4);
    // A context holds its selected bitmap and keeps it from being deleted, so the context is
    // deleted first below.
    nwSelectObject(dc, bitmap);
    QVERIFY(nwFillRect(dc, &rect, 0xff0000ff));
    // A new bitmap is white, so blue pixels can come only from this fill.
    QCOMPARE(TavlonTest::countColor(NativeWindow::bitmapImage(bitmap, true), QRect(0, 0, 4, 4), Qt::blue), filled);
    QVERIFY(nwDeleteDC(dc));
    QVERIFY(nwDeleteObject(bitmap));
    QWidget host;
    const NWWindow window = newWindow(&host);
    // No paint is awaited. The point is that the extreme rectangle is accepted.
    QVERIFY(nwInvalidateRect(window, &rect, 0));
    QVERIFY(nwDestroyWindow(window));
}

void tst_NativeWindow::dibSectionHeader_data()
{
    QTest::addColumn<uint>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("bits");
    QTest::addColumn<uint>("compression");
    QTest::addColumn<bool>("made");

    QTest::newRow("bottom-up") << 40u << 10 << 5 << 1 << 32 << 0u << true;
    // A negative height asks for top-down rows, and its magnitude is the height, here 5.
    QTest::newRow("top-down") << 40u << 10 << -5 << 1 << 32 << 0u << true;
    QTest::newRow("wrong header size") << 44u << 10 << 5 << 1 << 32 << 0u << false;
    QTest::newRow("24 bits") << 40u << 10 << 5 << 1 << 24 << 0u << false;
    QTest::newRow("two planes") << 40u << 10 << 5 << 2 << 32 << 0u << false;
    QTest::newRow("compressed") << 40u << 10 << 5 << 1 << 32 << 3u << false;
    QTest::newRow("no width") << 40u << 0 << 5 << 1 << 32 << 0u << false;
    QTest::newRow("no height") << 40u << 10 << 0 << 1 << 32 << 0u << false;
    // The smallest int has no positive counterpart, so this height has to be refused and not
    // negated.
    QTest::newRow("smallest height") << 40u << 10 << std::numeric_limits<int>::min() << 1 << 32 << 0u << false;
    // 5 times the largest int does not fit in an int, so the size check must not overflow.
    QTest::newRow("largest height") << 40u << 5 << std::numeric_limits<int>::max() << 1 << 32 << 0u << false;
    // 8192 x 8192 would be exactly 2^26 pixels, so one more row goes over the limit.
    QTest::newRow("more than 2^26 pixels") << 40u << 8192 << -8193 << 1 << 32 << 0u << false;
}

void tst_NativeWindow::dibSectionHeader()
{
    QFETCH(uint, size);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, planes);
    QFETCH(int, bits);
    QFETCH(uint, compression);
    QFETCH(bool, made);

    const NWBitmapHeader header {size, width, height, uint16_t(planes), uint16_t(bits), compression, 0, 0, 0, 0, 0};
    const NWBitmap bitmap = nwCreateDibSection(nullptr, &header);
    QCOMPARE(bitmap != nullptr, made);
    // A refused header leaves nothing to look at or to delete.
    if (!bitmap)
        return;
    NWBitmapInfo info;
    // With a null buffer the call answers the size it would need and writes nothing.
    QCOMPARE(nwGetObject(bitmap, 0, nullptr), int(sizeof(info)));
    QCOMPARE(nwGetObject(bitmap, sizeof(info), &info), int(sizeof(info)));
    QCOMPARE(info.width, width);
    // The height is reported as positive for top-down bitmaps too, so the direction cannot be read
    // from it.
    QCOMPARE(info.height, qAbs(height));
    // 4 bytes per pixel and no padding: a width of 10 gives 40 bytes a row.
    QCOMPARE(info.widthBytes, width * 4);
    QCOMPARE(int(info.bitsPixel), 32);
    const QImage image = NativeWindow::bitmapImage(bitmap, true);
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::white), width * qAbs(height));
    QVERIFY(nwDeleteObject(bitmap));
    QVERIFY(!nwDeleteObject(bitmap));
}

// A bitmap can be in one context at a time, and selection decides whether it may be deleted.
void tst_NativeWindow::bitmapIsSelectedIntoOneContext()
{
    const NWDC first = nwCreateCompatibleDC(nullptr);
    const NWDC second = nwCreateCompatibleDC(first);
    const NWBitmap bitmap = newBitmap(4, 4);
    const NWObject stock = nwGetCurrentObject(first, NW_OBJ_BITMAP);
    QVERIFY(stock);
    // A new context starts with the stock bitmap, which is shared: unlike other bitmaps it can be
    // in several contexts at once.
    QCOMPARE(nwGetCurrentObject(second, NW_OBJ_BITMAP), stock);

    // Selecting answers the object that was there before, so a caller can put it back later.
    QCOMPARE(nwSelectObject(first, bitmap), stock);
    QCOMPARE(nwGetCurrentObject(first, NW_OBJ_BITMAP), bitmap);
    // The bitmap is still in the first context, so the second refuses it and keeps the stock one.
    QCOMPARE(nwSelectObject(second, bitmap), nullptr);
    QVERIFY(!nwDeleteObject(bitmap));
    QVERIFY(!nwDeleteObject(stock));
    // Putting the stock bitmap back frees ours, and the second context can take it now.
    QCOMPARE(nwSelectObject(first, stock), bitmap);
    QCOMPARE(nwSelectObject(second, bitmap), stock);
    // Deleting the context lets the bitmap go.
    QVERIFY(nwDeleteDC(second));
    QVERIFY(nwDeleteObject(bitmap));
    QVERIFY(nwDeleteDC(first));
    QVERIFY(!nwDeleteDC(first));
}

void tst_NativeWindow::bitsRunTopDown()
{
    const NWBitmap bitmap = newBitmap(2, 2);
    // The values are stored as premultiplied ARGB, so no colour part may exceed its alpha; in the
    // third pixel both red and alpha are 0x80.
    const quint32 pixels[4] = {0xff112233, 0xff445566, 0x80800000, 0x00000000};
    QCOMPARE(nwSetBitmapBits(bitmap, sizeof(pixels), pixels), int32_t(sizeof(pixels)));
    const QImage image = NativeWindow::bitmapImage(bitmap, true);
    // The first two values form the top row, although the header's positive height asks for a
    // bottom-up bitmap.
    QCOMPARE(image.pixel(0, 0), 0xff112233u);
    QCOMPARE(image.pixel(1, 0), 0xff445566u);
    QCOMPARE(qAlpha(image.pixel(0, 1)), 0x80);
    // One element more than the bitmap holds. The buffer is 20 bytes, but 16 are copied and the
    // last element has to keep its mark.
    quint32 back[5] = {1, 1, 1, 1, 0xdeadbeef};
    QCOMPARE(nwGetBitmapBits(bitmap, sizeof(back), back), int32_t(sizeof(pixels)));
    QVERIFY(memcmp(back, pixels, sizeof(pixels)) == 0);
    QCOMPARE(back[4], 0xdeadbeefu);
    QVERIFY(nwDeleteObject(bitmap));
}

void tst_NativeWindow::fillUsesTheWorldTransform()
{
    const NWDC dc = nwCreateCompatibleDC(nullptr);
    const NWBitmap bitmap = newBitmap(20, 10);
    const NWObject stock = nwSelectObject(dc, bitmap);
    const NWTransform shift {1, 0, 0, 1, -100, -50};
    // A transform is refused until the context is in advanced mode, so the mode has to be set
    // first.
    QVERIFY(!nwSetWorldTransform(dc, &shift));
    QCOMPARE(nwSetGraphicsMode(dc, NW_GM_ADVANCED), NW_GM_COMPATIBLE);
    QVERIFY(nwSetWorldTransform(dc, &shift));
    // Shifted by -100, -50 this becomes 0 to 5 and 0 to 2, which is 10 pixels in the top left
    // corner.
    const NWRect rect {100, 50, 105, 52};
    QVERIFY(nwFillRect(dc, &rect, 0xff0000ff));
    const QImage image = NativeWindow::bitmapImage(bitmap, true);
    QCOMPARE(TavlonTest::countColor(image, QRect(0, 0, 5, 2), Qt::blue), 10);
    // The same count over the whole image shows that nothing was drawn outside that corner.
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::blue), 10);
    nwSelectObject(dc, stock);
    // No drawing into the stock bitmap.
    QVERIFY(!nwFillRect(dc, &rect, 0xff0000ff));
    nwDeleteDC(dc);
    nwDeleteObject(bitmap);
}

void tst_NativeWindow::bitmapImageWithAndWithoutAlpha()
{
    const NWDC dc = nwCreateCompatibleDC(nullptr);
    const NWBitmap bitmap = newBitmap(2, 1);
    nwSelectObject(dc, bitmap);
    // A new bitmap is opaque white, so it is set to fully transparent before the half transparent
    // fill.
    const quint32 clear[2] = {0, 0};
    nwSetBitmapBits(bitmap, sizeof(clear), clear);
    const NWRect left {0, 0, 1, 1};
    // The colour is given with plain alpha and stored premultiplied: red 0xff at alpha 0x80
    // becomes 0x80.
    QVERIFY(nwFillRect(dc, &left, 0x80ff0000));
    const QImage withAlpha = NativeWindow::bitmapImage(bitmap, true);
    QCOMPARE(withAlpha.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qAlpha(withAlpha.pixel(0, 0)), 0x80);
    QCOMPARE(qRed(withAlpha.pixel(0, 0)), 0x80); // premultiplied
    QCOMPARE(withAlpha.pixel(1, 0), 0u);
    // Without alpha the stored alpha is ignored, and even the cleared pixel reads as opaque.
    const QImage opaque = NativeWindow::bitmapImage(bitmap, false);
    QCOMPARE(opaque.format(), QImage::Format_RGB32);
    QCOMPARE(qAlpha(opaque.pixel(1, 0)), 0xff);
    // A live handle that is not a bitmap gives a null image.
    QVERIFY(NativeWindow::bitmapImage(dc, true).isNull());
    nwDeleteDC(dc);
    nwDeleteObject(bitmap);
}

// The context from nwGetDC(nullptr) serves as a model for memory contexts. It takes no bitmap and
// no drawing.
void tst_NativeWindow::screenContextOnlyMakesMemoryContexts()
{
    QWidget host;
    QVERIFY(!nwGetDC(NativeWindow::attachWidget(&host)));
    const NWDC screen = nwGetDC(nullptr);
    QVERIFY(screen);
    const NWBitmap bitmap = newBitmap(1, 1);
    QVERIFY(!nwSelectObject(screen, bitmap));
    QVERIFY(nwDeleteObject(bitmap));
    const NWRect rect {0, 0, 1, 1};
    QVERIFY(!nwFillRect(screen, &rect, 0xffffffff));
    const NWDC memory = nwCreateCompatibleDC(screen);
    QVERIFY(memory);
    // The two kinds of context end in different ways: one from nwGetDC() is released, one from
    // nwCreateCompatibleDC() is deleted. Each call refuses the other kind.
    QVERIFY(!nwDeleteDC(screen));
    QVERIFY(nwReleaseDC(nullptr, screen));
    QVERIFY(!nwReleaseDC(nullptr, screen));
    QVERIFY(!nwReleaseDC(nullptr, memory));
    QVERIFY(nwDeleteDC(memory));
}

void tst_NativeWindow::regionBox_data()
{
    QTest::addColumn<QRect>("first"); // left, top, right, bottom as x, y, width, height
    QTest::addColumn<QRect>("second");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("box"); // left, top, right, bottom

    // QRect() has x, y, width and height 0, so the second region is empty. A copy takes the first
    // region and ignores it.
    QTest::newRow("rectangle") << QRect(10, 20, 30, 40) << QRect() << int(NW_RGN_COPY) << int(NW_SIMPLEREGION)
                               << QRect(10, 20, 30, 40);
    QTest::newRow("swapped corners") << QRect(30, 40, 10, 20) << QRect() << int(NW_RGN_COPY) << int(NW_SIMPLEREGION)
                                     << QRect(10, 20, 30, 40);
    // Left and right are both 5, so there is no area in spite of the height, and the box comes
    // back as zeros and not as 5, 5, 5, 9.
    QTest::newRow("empty") << QRect(5, 5, 5, 9) << QRect() << int(NW_RGN_COPY) << int(NW_NULLREGION)
                           << QRect(0, 0, 0, 0);
    // The two squares do not touch, so the region is complex and its box also spans the gap
    // between them.
    QTest::newRow("union of two") << QRect(0, 0, 10, 10) << QRect(20, 20, 30, 30) << int(NW_RGN_OR)
                                  << int(NW_COMPLEXREGION) << QRect(0, 0, 30, 30);
    QTest::newRow("disjoint intersection")
        << QRect(0, 0, 10, 10) << QRect(20, 20, 30, 30) << int(NW_RGN_AND) << int(NW_NULLREGION) << QRect(0, 0, 0, 0);
    // Taking away the lower half leaves 0 to 10 by 0 to 5, which is a single rectangle again.
    QTest::newRow("difference") << QRect(0, 0, 10, 10) << QRect(0, 5, 10, 10) << int(NW_RGN_DIFF)
                                << int(NW_SIMPLEREGION) << QRect(0, 0, 10, 5);
}

void tst_NativeWindow::regionBox()
{
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QRect, box);

    // The QRects of the table are just carriers of four edges here, so width() is the right edge
    // and height() the bottom one.
    const NWRegion a = nwCreateRectRgn(first.x(), first.y(), first.width(), first.height());
    const NWRegion b = nwCreateRectRgn(second.x(), second.y(), second.width(), second.height());
    // nwCombineRgn() writes into an existing region, so the result has to be created beforehand,
    // empty.
    const NWRegion result = nwCreateRectRgn(0, 0, 0, 0);
    QCOMPARE(nwCombineRgn(result, a, b, mode), kind);
    NWRect bounds;
    QCOMPARE(nwGetRgnBox(result, &bounds), kind);
    QCOMPARE(QRect(bounds.left, bounds.top, bounds.right, bounds.bottom), box);
    for (NWRegion region : {a, b, result})
        QVERIFY(nwDeleteObject(region));
    QCOMPARE(nwGetRgnBox(a, &bounds), NW_ERROR);
}

void tst_NativeWindow::cursors()
{
    const NWCursor hand = nwLoadCursor(NW_IDC_HAND);
    QVERIFY(hand);
    // Loading the same cursor twice gives the same handle, so handles can be compared, as the next
    // checks do.
    QCOMPARE(nwLoadCursor(NW_IDC_HAND), hand);
    QVERIFY(!nwLoadCursor(1));
    // The answer is the previous cursor, which is the arrow set in init().
    QCOMPARE(nwSetCursor(hand), nwLoadCursor(NW_IDC_ARROW));
    QCOMPARE(nwGetCursor(), hand);
    QCOMPARE(NativeWindow::cursor(hand).shape(), Qt::PointingHandCursor);
    QCOMPARE(NativeWindow::cursor(nwLoadCursor(NW_IDC_IBEAM)).shape(), Qt::IBeamCursor);
    // A handle that is no cursor changes nothing.
    const NWRegion region = nwCreateRectRgn(0, 0, 1, 1);
    QCOMPARE(nwSetCursor(region), hand);
    QCOMPARE(nwGetCursor(), hand);
    nwDeleteObject(region);
    // Unlike a wrong handle, null is accepted and means no cursor at all, which turns into a blank
    // Qt cursor.
    QCOMPARE(nwSetCursor(nullptr), hand);
    QCOMPARE(nwGetCursor(), nullptr);
    QCOMPARE(NativeWindow::cursor(nwGetCursor()).shape(), Qt::BlankCursor);
}

// Passes handles of four destroyed objects and one number that was never a handle to the API's
// calls. Each call has to fail quietly and must not reach a window procedure.
void tst_NativeWindow::staleHandlesFail()
{
    QWidget host;
    const NWWindow window = newWindow(&host);
    QVERIFY(nwDestroyWindow(window));
    const NWDC dc = nwCreateCompatibleDC(nullptr);
    QVERIFY(nwDeleteDC(dc));
    const NWBitmap bitmap = newBitmap(1, 1);
    QVERIFY(nwDeleteObject(bitmap));
    const NWRegion region = nwCreateRectRgn(0, 0, 1, 1);
    QVERIFY(nwDeleteObject(region));
    const NWHandle foreign = reinterpret_cast<NWHandle>(quintptr(0x12345678));

    // Destroying the window above recorded a destroy message, which must not count in the final
    // check.
    received.clear();
    NWRect rect {0, 0, 1, 1};
    NWTransform transform;
    char buffer[64];
    // The list can mix these handles because they all share one type.
    for (NWHandle bad : {window, dc, bitmap, region, foreign}) {
        QVERIFY(!nwIsWindow(bad));
        QVERIFY(!nwShowWindow(bad, NW_SW_SHOW));
        QVERIFY(!nwSetWindowPos(bad, nullptr, 0, 0, 1, 1, 0));
        QVERIFY(!nwInvalidateRect(bad, &rect, 0));
        QVERIFY(!nwUpdateWindow(bad));
        QVERIFY(!nwGetWindowLong(bad, NW_GWL_WNDPROC));
        QVERIFY(!nwSetWindowLong(bad, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(recordingProcedure)));
        // The procedure is a valid one, but it must not be called for a dead window; the empty
        // list at the end confirms this.
        QVERIFY(!nwCallWindowProc(recordingProcedure, bad, 1, 0, 0));
        QVERIFY(!nwSendMessage(bad, 1, 0, 0));
        QVERIFY(!nwSetProp(bad, "p", buffer));
        QVERIFY(!nwGetProp(bad, "p"));
        QVERIFY(!nwCreateWindow(ClassName, NW_WS_CHILD, 0, 0, 1, 1, bad));
        QVERIFY(!nwSelectObject(bad, bitmap));
        QVERIFY(!nwGetCurrentObject(bad, NW_OBJ_BITMAP));
        QVERIFY(!nwGetObject(bad, sizeof(buffer), buffer));
        QVERIFY(!nwGetBitmapBits(bad, sizeof(buffer), buffer));
        QVERIFY(!nwSetBitmapBits(bad, sizeof(buffer), buffer));
        QVERIFY(!nwDeleteObject(bad));
        QVERIFY(!nwDeleteDC(bad));
        QVERIFY(!nwSetGraphicsMode(bad, NW_GM_ADVANCED));
        QVERIFY(!nwGetWorldTransform(bad, &transform));
        QVERIFY(!nwFillRect(bad, &rect, 0));
        QCOMPARE(nwGetRgnBox(bad, &rect), NW_ERROR);
        QVERIFY(!nwCreateCompatibleDC(bad));
        QVERIFY(!nwCreateDibSection(bad, nullptr));
        QVERIFY(NativeWindow::bitmapImage(bad, true).isNull());
        QVERIFY(!NativeWindow::widget(bad));
    }
    QVERIFY(received.isEmpty());
}

// Checks the translation by itself, without a window. The message numbers are written as literals,
// so a changed constant would be noticed here.
void tst_NativeWindow::mouseMessage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<uint>("message");
    QTest::addColumn<uint>("flags");

    const int press = QEvent::MouseButtonPress, release = QEvent::MouseButtonRelease;
    const int dbl = QEvent::MouseButtonDblClick, move = QEvent::MouseMove;
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const QPoint p(3, 7);
    QTest::newRow("left press") << press << int(Qt::LeftButton) << int(Qt::LeftButton) << 0 << p << true << 513u << 0u;
    QTest::newRow("left release") << release << int(Qt::LeftButton) << 0 << 0 << p << true << 514u << 0u;
    QTest::newRow("left double") << dbl << int(Qt::LeftButton) << int(Qt::LeftButton) << 0 << p << true << 515u << 0u;
    // The flag 8 stands for the control key. The pressed button adds nothing for presses, releases
    // and double clicks.
    QTest::newRow("right press with ctrl")
        << press << int(Qt::RightButton) << int(Qt::RightButton) << ctrl << p << true << 516u << 8u;
    QTest::newRow("right release") << release << int(Qt::RightButton) << 0 << 0 << p << true << 517u << 0u;
    QTest::newRow("right double") << dbl << int(Qt::RightButton) << 0 << 0 << p << true << 518u << 0u;
    // 12 is control, 8, plus shift, 4. The left button held down at the same time is not reported
    // either.
    QTest::newRow("middle press, ctrl and shift")
        << press << int(Qt::MiddleButton) << int(Qt::MiddleButton | Qt::LeftButton) << (ctrl | shift) << p << true
        << 519u << 12u;
    QTest::newRow("middle release") << release << int(Qt::MiddleButton) << 0 << shift << p << true << 520u << 4u;
    QTest::newRow("middle double") << dbl << int(Qt::MiddleButton) << 0 << 0 << p << true << 521u << 0u;
    QTest::newRow("move") << move << 0 << 0 << 0 << p << true << 512u << 0u;
    QTest::newRow("move, middle held") << move << 0 << int(Qt::MiddleButton) << 0 << p << true << 512u << 0x10u;
    // Moves do report held buttons: middle gives 0x10, shift 4, and left and right together 3,
    // which makes 0x17.
    QTest::newRow("move, all held and shift")
        << move << 0 << int(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) << shift << p << true << 512u << 0x17u;
    // The back and forward buttons have no message. The call answers false and the last two
    // columns are not looked at.
    QTest::newRow("extra button press") << press << int(Qt::BackButton) << int(Qt::BackButton) << 0 << p << false << 0u
                                        << 0u;
    QTest::newRow("extra button release") << release << int(Qt::ForwardButton) << 0 << 0 << p << false << 0u << 0u;
}

void tst_NativeWindow::mouseMessage()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(QPoint, position);
    QFETCH(bool, sent);
    QFETCH(uint, message);
    QFETCH(uint, flags);

    QMouseEvent event(QEvent::Type(type), position, Qt::MouseButton(button), Qt::MouseButtons(buttons),
        Qt::KeyboardModifiers(modifiers));
    NativeWindow::Message result;
    QCOMPARE(NativeWindow::mouseMessage(&event, &result), sent);
    // result is compared only when the call reported a message.
    if (!sent)
        return;
    QCOMPARE(result.message, message);
    QCOMPARE(result.wParam, uintptr_t(flags));
    // The point 3, 7 becomes 0x00070003.
    QCOMPARE(result.lParam, intptr_t((position.y() << 16) | position.x()));
}

void tst_NativeWindow::keyMessage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");

    QTest::newRow("letter") << int(Qt::Key_Q) << 0 << 0x51;
    // The code names the key and not the character, so shift does not change it.
    QTest::newRow("letter with shift") << int(Qt::Key_Q) << int(Qt::ShiftModifier) << 0x51;
    QTest::newRow("digit") << int(Qt::Key_7) << 0 << 0x37;
    // The keypad modifier is what separates this from the digit above the letters, giving 0x67 in
    // place of 0x37. The two plus keys differ in the same way.
    QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << 0x67;
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 0x6B;
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0 << 0xBB;
    // The exclamation mark gives the code of the digit 1, the key it shares on a US keyboard.
    QTest::newRow("exclamation mark") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 0x31;
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << 0x0D;
    QTest::newRow("enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 0x0D;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 0x1B;
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << 0x20;
    QTest::newRow("left") << int(Qt::Key_Left) << 0 << 0x25;
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << 0x28;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << 0x21;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << 0x2E;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0x70;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0x7B;
    QTest::newRow("shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 0x10;
    QTest::newRow("control") << int(Qt::Key_Control) << 0 << 0x11;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << 0 << 0xDC;
    // A key without a code still becomes a key message, with 0 in wParam.
    QTest::newRow("no code") << int(Qt::Key_VolumeUp) << 0 << 0;
}

// Each key is tried as press and as release. The code has to be the same, and 0x8000 in lParam is
// set for the release alone.
void tst_NativeWindow::keyMessage()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);

    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    const NativeWindow::Message down = NativeWindow::keyMessage(&press);
    QCOMPARE(down.message, uint32_t(NW_WM_KEYDOWN));
    QCOMPARE(down.wParam, uintptr_t(code));
    QCOMPARE(down.lParam, intptr_t(0));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
    const NativeWindow::Message up = NativeWindow::keyMessage(&release);
    QCOMPARE(up.message, uint32_t(NW_WM_KEYUP));
    QCOMPARE(up.wParam, uintptr_t(code));
    QCOMPARE(up.lParam, intptr_t(0x8000));
}

void tst_NativeWindow::focusMessage()
{
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QCOMPARE(NativeWindow::focusMessage(&in).message, uint32_t(NW_WM_SETFOCUS));
    QCOMPARE(NativeWindow::focusMessage(&out).message, uint32_t(NW_WM_KILLFOCUS));
    QCOMPARE(NativeWindow::focusMessage(&out).wParam, uintptr_t(0));
    // Each coordinate is cut to 16 bits, so x = -1 becomes 0xFFFF and its sign must not spill into
    // y in the high half.
    QCOMPARE(NativeWindow::packPoint(-1, 2), intptr_t(0x0002FFFF));
}

TVL_TEST_MAIN(tst_NativeWindow)
#include "tst_nativewindow.moc"
