/*
 * Carries one plug-in instance through its life over the NPAPI function table of its library.
 * create() runs NPP_New and hands over the first window, paint() and the send functions pass on
 * drawing and input, the stream functions forward data, and the destructor undoes it all in order.
 * m_npp.ndata links the plug-in's NPP back to the object and doubles as the mark of a started
 * instance. m_windowless, which the plug-in can set through setValue() during NPP_New, picks
 * between a native child window and a bitmap made for each paint.
 */
#include "nplugininstance.h"

#include "nativewindowqt.h"
#include "npluginbrowserfuncs.h"
#include "npluginlibrary.h"
#include "npluginmanager.h"
#include "npluginwidget.h"
#include "scriptvalueobject.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVector>

#include <stdlib.h>
#include <string.h>

namespace Tavlon {

namespace {

const char InstanceProperty[] = "nplugin-prop";
const char WindowClassName[] = "NetscapeWindowClass";

quint64 nextSerial = 1;

// Copies the closing zero that QByteArray keeps after its data as well, hence size + 1: "src"
// takes 4 bytes. The memory must go back through free(); null when malloc fails.
char *copyOf(const QByteArray &text)
{
    auto *copy = static_cast<char *>(malloc(size_t(text.size()) + 1));
    if (copy)
        memcpy(copy, text.constData(), size_t(text.size()) + 1);
    return copy;
}

} // namespace

NPluginInstance::NPluginInstance(NPluginLibrary *library, NPluginWindowAbstract *window)
    : m_library(library)
    , m_window(window)
    , m_serial(nextSerial++)
{
    // Both are plain C records. The zeroed ndata makes the destructor skip an instance that has
    // not started.
    memset(&m_npp, 0, sizeof(m_npp));
    memset(&m_npWindow, 0, sizeof(m_npWindow));
}

NPluginInstance *NPluginInstance::create(NPluginLibrary *library, const QString &mimeType,
    const QMap<QString, QString> &parameters, int *error, NPluginWidget *widget)
{
    auto *instance = new NPluginInstance(library, widget);
    // Counted before NPP_New runs, so a release by another instance during that call cannot unload
    // the library.
    library->increaseUseCount();
    // Browser calls made during NPP_New find the instance through the widget.
    widget->m_instance = instance;
    const int code = instance->newInstance(mimeType, parameters);
    if (error)
        *error = code;
    if (code == 0)
        return instance;
    // newInstance() has reset ndata, so the destructor returns at its first check and leaves the
    // use count alone.
    delete instance;
    widget->m_instance = nullptr;
    // The refused instance counted as a user of the library: without it the
    // library would never be shut down.
    library->decreaseUseCount();
    NPluginManager::instance()->releaseLibrary(library);
    return nullptr;
}

// The library goes last because releaseLibrary() may unload the code that the earlier steps call
// into. An instance whose start was refused has no ndata and leaves at once.
NPluginInstance::~NPluginInstance()
{
    if (!m_library || !m_npp.ndata)
        return;
    m_library->decreaseUseCount();
    NWWindow child = nullptr;
    if (!m_windowless && m_window) {
        // Tells the plug-in that its window is gone.
        child = m_childWindow;
        // With the member empty, setWindowNative() passes a null window and neither moves nor
        // hooks anything. The handle waits in child until the plug-in has been destroyed.
        m_childWindow = nullptr;
        setWindowNative();
    }
    NPSavedData *saved = nullptr;
    if (funcs()->destroy)
        funcs()->destroy(&m_npp, &saved);
    // Saved data is dropped, since newInstance() passes null for it to every new instance. By
    // NPAPI's rules the plug-in allocated it with NPN_MemAlloc, so it goes back to the matching
    // function.
    if (saved) {
        if (saved->len && saved->buf)
            npnMemFree(saved->buf);
        npnMemFree(saved);
    }
    // The window's property still points at this object, and messages sent during the destruction
    // can reach pluginWindowProc(), so the members it uses must still be intact here.
    if (child && m_window)
        m_window->destroyWindow(child);
    npnReleaseObject(m_windowObject);
    m_windowObject = nullptr;
    npnReleaseObject(m_elementObject);
    m_elementObject = nullptr;
    // Kept aside because the members are cleared before the release: from then on fromNpp()
    // answers null for this NPP and isRunning() is false.
    NPluginLibrary *library = m_library;
    m_npp.pdata = nullptr;
    m_library = nullptr;
    m_npp.ndata = nullptr;
    NPluginManager::instance()->releaseLibrary(library);
}

NPluginInstance *NPluginInstance::fromNpp(NPP npp)
{
    return npp ? static_cast<NPluginInstance *>(npp->ndata) : nullptr;
}

const NPPluginFuncs *NPluginInstance::funcs() const
{
    return m_library->pluginFuncs();
}

bool NPluginInstance::isRunning() const
{
    // ndata is set just before NPP_New, so this is already true while that call runs.
    return m_library && m_npp.ndata && m_window;
}

int NPluginInstance::newInstance(const QString &mimeType, const QMap<QString, QString> &parameters)
{
    QVector<char *> names;
    QVector<char *> values;
    // Names and values are filled in the same pass, so equal indexes belong together: src=a and
    // width=100 give two entries in each array, in key order.
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        names.append(copyOf(it.key().toUtf8()));
        values.append(copyOf(it.value().toUtf8()));
    }
    // Must be set before NPP_New, because the plug-in may call browser functions with this NPP
    // from inside it and fromNpp() reads ndata.
    m_npp.ndata = this;
    m_npp.pdata = nullptr;
    QByteArray type = mimeType.toUtf8();
    // Stands when the table has no newp entry, so such a plug-in counts as refused.
    NPError result = NPERR_GENERIC_ERROR;
    if (funcs()->newp)
        result = funcs()->newp(type.data(), &m_npp, NP_EMBED, int16_t(names.size()),
            names.isEmpty() ? nullptr : names.data(), values.isEmpty() ? nullptr : values.data(), nullptr);
    // The argument texts live only as long as the call; a plug-in has to copy what it wants to
    // keep.
    for (char *name : qAsConst(names))
        free(name);
    for (char *value : qAsConst(values))
        free(value);
    if (result != NPERR_NO_ERROR) {
        m_npp.ndata = nullptr;
        return InstanceRefused;
    }

    // Read only now, since the plug-in chooses its mode during NPP_New. A windowless one first
    // gets its size with a null device context; paint() supplies the real ones.
    if (m_windowless) {
        setWindowDrawable(nullptr);
    } else {
        m_childWindow = m_window->createWindow();
        // Set before setWindowNative() puts pluginWindowProc() in front, because that procedure
        // finds the instance through this property.
        if (m_childWindow)
            nwSetProp(m_childWindow, InstanceProperty, this);
        setWindowNative();
    }
    return 0;
}

void NPluginInstance::setWindowDrawable(NWDC dc)
{
    if (!isRunning())
        return;
    const QSize size = m_window->windowSize();
    m_npWindow.window = dc;
    m_npWindow.x = 0;
    m_npWindow.y = 0;
    m_npWindow.width = uint32_t(size.width());
    m_npWindow.height = uint32_t(size.height());
    // NPRect runs top, left, bottom, right, so the height comes before the width: 300 x 200 gives
    // {0, 0, 200, 300}.
    m_npWindow.clipRect = NPRect {0, 0, uint16_t(size.height()), uint16_t(size.width())};
    m_npWindow.type = NPWindowTypeDrawable;
    if (funcs()->setwindow)
        funcs()->setwindow(&m_npp, &m_npWindow);
}

void NPluginInstance::setWindowNative()
{
    if (!isRunning())
        return;
    const QSize size = m_window->windowSize();
    m_npWindow.window = m_childWindow;
    m_npWindow.x = 0;
    m_npWindow.y = 0;
    m_npWindow.width = uint32_t(size.width());
    m_npWindow.height = uint32_t(size.height());
    m_npWindow.clipRect = NPRect {0, 0, uint16_t(size.height()), uint16_t(size.width())};
    m_npWindow.type = NPWindowTypeWindow;
    // The window gets its new size before the plug-in is told of it, so both agree when
    // NPP_SetWindow runs.
    if (m_childWindow)
        nwSetWindowPos(m_childWindow, nullptr, 0, 0, size.width(), size.height(), NW_SWP_NOZORDER | NW_SWP_NOACTIVATE);
    if (funcs()->setwindow)
        funcs()->setwindow(&m_npp, &m_npWindow);
    // Our procedure goes in front once. A plug-in that subclasses later puts
    // its own in front of ours and calls ours after it; taking the front again
    // would make the two procedures call each other for ever.
    if (m_childWindow && !m_savedWindowProc
        && nwGetWindowLong(m_childWindow, NW_GWL_WNDPROC) != reinterpret_cast<intptr_t>(pluginWindowProc)) {
        // Done after NPP_SetWindow, so a procedure the plug-in installs in that call is the one
        // saved here and called behind ours.
        m_savedWindowProc = reinterpret_cast<NWWindowProc>(
            nwSetWindowLong(m_childWindow, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(pluginWindowProc)));
        nwUpdateWindow(m_childWindow);
    }
}

intptr_t NPluginInstance::pluginWindowProc(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto *instance = static_cast<NPluginInstance *>(nwGetProp(window, InstanceProperty));
    if (!instance)
        return nwDefWindowProc(window, message, wParam, lParam);
    if (instance->m_window)
        instance->m_window->windowMessageHook(window, message, wParam, lParam);
    // The widget's hook only sees the message first; the plug-in's procedure still gets it, and
    // its result is the answer.
    return nwCallWindowProc(instance->m_savedWindowProc, window, message, wParam, lParam);
}

QString NPluginInstance::registerNetscapeWindowClass()
{
    static bool registered = false;
    if (!registered) {
        const NWWindowClass windowClass {NW_CS_DBLCLKS, nwDefWindowProc, 5, WindowClassName};
        // A failed registration leaves the flag false, so the next call tries again; the name is
        // returned either way.
        registered = nwRegisterClass(&windowClass);
    }
    return QString::fromLatin1(WindowClassName);
}

bool NPluginInstance::handleEvent(NPEvent *event)
{
    if (!m_library || !funcs()->event)
        return false;
    // NPP_HandleEvent answers nonzero for a handled event. A missing entry and an unhandled event
    // look the same to callers.
    return funcs()->event(&m_npp, event) != 0;
}

void NPluginInstance::paint(QPainter *painter, const QRect &rect)
{
    if (!isRunning())
        return;
    if (!m_windowless) {
        // The plug-in paints its child window itself.
        setWindowNative();
        return;
    }
    const NWDC dc = createDibSection(rect, m_transparent);
    if (!dc)
        return;
    // Each paint has a new context, so it is announced before the paint event. blitDibSection()
    // deletes it below, and the plug-in may use it only until then.
    setWindowDrawable(dc);
    // QRect's right() and bottom() are inclusive while the native rectangle ends one past them:
    // left 10 and width 100 give right() 109, so 110 here.
    NWRect area {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    NPEvent event {NW_WM_PAINT, reinterpret_cast<uintptr_t>(dc), reinterpret_cast<intptr_t>(&area)};
    handleEvent(&event);
    blitDibSection(dc, painter, rect, m_transparent);
}

NWDC NPluginInstance::createDibSection(const QRect &rect, bool transparent)
{
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return nullptr;
    const NWBitmapHeader header {40, rect.width(), rect.height(), 1, 32, 0, 0, 0, 0, 0, 0};
    const NWBitmap bitmap = nwCreateDibSection(nullptr, &header);
    if (!bitmap)
        return nullptr;
    // The screen's context only serves as the model for the memory context and is given back at
    // once.
    const NWDC screen = nwGetDC(nullptr);
    const NWDC dc = nwCreateCompatibleDC(screen);
    nwReleaseDC(nullptr, screen);
    if (!dc) {
        nwDeleteObject(bitmap);
        return nullptr;
    }
    nwSelectObject(dc, bitmap);
    if (transparent) {
        // The plug-in draws onto fully transparent black.
        NWBitmapInfo info;
        // The row length comes from the bitmap itself, so the zeros cover whole rows. If the query
        // fails, the clearing is skipped and the context is still returned.
        if (nwGetObject(bitmap, sizeof(info), &info)) {
            const QByteArray zeros(info.widthBytes * info.height, '\0');
            nwSetBitmapBits(bitmap, uint32_t(zeros.size()), zeros.constData());
        }
    }
    // World transforms need the advanced mode, so it is set first. With left 10 and top 20 the
    // shift puts the widget's point (10, 20) on the bitmap's pixel (0, 0).
    nwSetGraphicsMode(dc, NW_GM_ADVANCED);
    const NWTransform shift {1, 0, 0, 1, float(-rect.left()), float(-rect.top())};
    nwSetWorldTransform(dc, &shift);
    return dc;
}

void NPluginInstance::blitDibSection(NWDC dc, QPainter *painter, const QRect &rect, bool transparent)
{
    if (!dc)
        return;
    // Fetched first, because the handle can no longer be asked for once the context is deleted. An
    // empty rectangle or null painter skips the drawing but not the clean-up.
    const NWBitmap bitmap = nwGetCurrentObject(dc, NW_OBJ_BITMAP);
    if (!rect.isEmpty() && painter)
        painter->drawImage(rect, NativeWindow::bitmapImage(bitmap, transparent));
    // Deleting the context lets go of the bitmap; the stock bitmap stays.
    nwDeleteDC(dc);
    nwDeleteObject(bitmap);
}

void NPluginInstance::sendInput(QEvent *event, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    NPEvent npEvent {uint16_t(message), wParam, lParam};
    if (handleEvent(&npEvent))
        event->accept();
}

void NPluginInstance::sendKeyPress(QKeyEvent *event)
{
    // Ignored up front, so a key the plug-in does not handle travels on to the parent widget;
    // sendInput() accepts it otherwise.
    event->ignore();
    // A plug-in with its own child window gets its input there, not through NPP_HandleEvent.
    if (!m_windowless)
        return;
    const NativeWindow::Message message = NativeWindow::keyMessage(event);
    sendInput(event, message.message, message.wParam, message.lParam);
}

void NPluginInstance::sendKeyRelease(QKeyEvent *event)
{
    // keyMessage() receives the whole event, whose type still tells a release from a press.
    sendKeyPress(event);
}

void NPluginInstance::sendFocusIn(QFocusEvent *event)
{
    event->ignore();
    if (!m_windowless)
        return;
    const NativeWindow::Message message = NativeWindow::focusMessage(event);
    sendInput(event, message.message, message.wParam, message.lParam);
}

void NPluginInstance::sendFocusOut(QFocusEvent *event)
{
    sendFocusIn(event);
}

void NPluginInstance::sendMouseMove(QMouseEvent *event)
{
    event->ignore();
    if (!m_windowless)
        return;
    NativeWindow::Message message;
    // When no message results, nothing is sent and the event stays ignored.
    if (NativeWindow::mouseMessage(event, &message))
        sendInput(event, message.message, message.wParam, message.lParam);
}

void NPluginInstance::sendMousePress(QMouseEvent *event)
{
    sendMouseMove(event);
}

void NPluginInstance::sendMouseRelease(QMouseEvent *event)
{
    sendMouseMove(event);
}

void NPluginInstance::sendMouseDoubleClick(QMouseEvent *event)
{
    sendMouseMove(event);
}

bool NPluginInstance::getValue(int variable, void *value)
{
    if (!m_window || !value)
        return false;
    switch (variable) {
    case NPNVnetscapeWindow:
        *static_cast<void **>(value) = m_window->nativeParentWindow();
        return true;
    case NPNVjavascriptEnabledBool:
    case NPNVasdEnabledBool:
        *static_cast<NPBool *>(value) = false;
        return true;
    case NPNVWindowNPObject:
        // Made on the first question and kept with a reference that the destructor releases. The
        // retain below adds one for the plug-in, which it gives back itself.
        if (!m_windowObject)
            m_windowObject = ScriptValueObject::create(m_window->windowScriptObject());
        *static_cast<NPObject **>(value) = npnRetainObject(m_windowObject);
        return true;
    case NPNVPluginElementNPObject:
        if (!m_elementObject)
            m_elementObject = ScriptValueObject::create(m_window->elementScriptObject());
        *static_cast<NPObject **>(value) = npnRetainObject(m_elementObject);
        return true;
    case NPNVSupportsWindowless:
        *static_cast<NPBool *>(value) = m_window->isWindowless();
        return true;
    default:
        return false;
    }
}

bool NPluginInstance::setValue(int variable, void *value)
{
    // NPAPI passes these booleans in the pointer itself, so value is compared and not read
    // through. Null for NPPVpluginWindowBool means no window, hence windowless.
    switch (variable) {
    case NPPVpluginWindowBool:
        m_windowless = value == nullptr;
        return true;
    case NPPVpluginTransparentBool:
        m_transparent = value != nullptr;
        return true;
    default:
        return false;
    }
}

NPError NPluginInstance::getUrlNotify(const char *url, const char *target, void *notifyData)
{
    if (!m_window)
        return NPERR_GENERIC_ERROR;
    const QString urlText = QString::fromLocal8Bit(url);
    const QString targetText = QString::fromLocal8Bit(target);
    if (m_window->requestUrlNotify(urlText, targetText, notifyData) == NPERR_NO_ERROR)
        return NPERR_NO_ERROR;
    // A refused request is an error only for the target self. For other targets the plug-in gets
    // its notification at once, before this call returns success.
    if (targetText == QLatin1String("self"))
        return NPERR_INVALID_URL;
    urlNotify(urlText, NPRES_DONE, notifyData);
    return NPERR_NO_ERROR;
}

NPError NPluginInstance::newStream(
    const QString &url, const QString &mimeType, uint32_t end, NPStream *stream, uint16_t *streamType, void *notifyData)
{
    memset(stream, 0, sizeof(*stream));
    // The copy stays in the record after an error return too, and destroyStream() does not free
    // it; that is left to the record's owner, with free().
    stream->url = copyOf(url.toUtf8());
    stream->end = end;
    stream->notifyData = notifyData;
    if (!m_library || !funcs()->newstream)
        return NPERR_GENERIC_ERROR;
    QByteArray type = mimeType.toUtf8();
    return funcs()->newstream(&m_npp, type.data(), stream, false, streamType);
}

int32_t NPluginInstance::writeReady(NPStream *stream)
{
    // A negative answer, here and in write(), stands for a stream that cannot take data.
    if (!m_library || !funcs()->writeready)
        return -1;
    return funcs()->writeready(&m_npp, stream);
}

int32_t NPluginInstance::write(NPStream *stream, int32_t offset, int32_t length, void *buffer)
{
    if (!m_library || !funcs()->write)
        return -1;
    return funcs()->write(&m_npp, stream, offset, length, buffer);
}

void NPluginInstance::streamAsFile(NPStream *stream, const QString &fileName)
{
    // The encoded name is a temporary that lasts until the call returns, so the plug-in must copy
    // it to keep it.
    if (m_library && funcs()->asfile)
        funcs()->asfile(&m_npp, stream, QFile::encodeName(fileName).constData());
}

void NPluginInstance::destroyStream(NPStream *stream, NPReason reason)
{
    if (m_library && funcs()->destroystream)
        funcs()->destroystream(&m_npp, stream, reason);
}

void NPluginInstance::urlNotify(const QString &url, NPReason reason, void *notifyData)
{
    if (m_library && funcs()->urlnotify)
        funcs()->urlnotify(&m_npp, url.toUtf8().constData(), reason, notifyData);
}

} // namespace Tavlon
