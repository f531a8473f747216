/*
 * Hosts one plug-in instance in a Qt widget and plays the page around it. start finds and loads
 * the library, creates the instance and streams the source to it; stopInstance takes this down in
 * a fixed order. URL requests of the plug-in either run as script at once or are offered through a
 * signal, and an answered one is posted back to this widget as an event, which deliverRequest
 * turns into a stream. Input and paint events go to the instance first. One script engine serves
 * the page and is used across restarts.
 */
#include "npluginwidget.h"

#include "nativewindowqt.h"
#include "npluginbrowserfuncs.h"
#include "nplugininstance.h"
#include "npluginlibrary.h"
#include "npluginmanager.h"
#include "npluginscriptobjects.h"
#include "npluginstream.h"
#include "npluginstreamargs.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <memory>

// Stands outside the namespace because Q_INIT_RESOURCE declares the initialiser where it is used;
// inside Tavlon it would name a function that does not exist.
static void initPluginResources()
{
    // The banners live in the static library, whose resource initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(setup);
}

namespace Tavlon {

namespace {

// The most bytes read from a source at a time. A source of 70000 bytes goes out as 32768, 32768
// and 4464.
const int ChunkSize = 0x8000;

// Right and bottom lie just outside the area, whereas a QRect built from two points includes both,
// hence the 1 taken off. From 0, 0, 10, 10 come the corners (0,0) and (9,9), a width of 10. An
// empty or inverted area gives a null QRect.
QRect exclusiveRect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

NPluginWidget::NPluginWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_userAgent(QString::fromLatin1(npluginUserAgent))
{
    initPluginResources();
    // Without tracking, moves arrive just while a button is held, and the plug-in could not follow
    // a hovering pointer.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
}

NPluginWidget::~NPluginWidget()
{
    // The engine is a member and still exists here. The script objects are not rebuilt, since the
    // page is going away with the widget.
    stopInstance(false);
}

void NPluginWidget::setActive(bool active)
{
    if (active)
        start(pluginFileName());
    else
        stop();
}

// Does nothing while an instance runs, so a change of plug-in needs a stop first. The outcome is
// not returned but left in m_lastError.
void NPluginWidget::start(const QString &fileName)
{
    if (m_instance)
        return;
    // Built before the instance, because elementScriptObject hands out its value without creating
    // it.
    initScriptObjects(false);
    m_lastError = NoError;
    const QString path = findPluginFile(fileName);
    if (path.isEmpty()) {
        m_lastError = PluginNotFound;
        return;
    }
    NPluginManager *manager = NPluginManager::instance();
    NPluginLibrary *library = manager->loadLibrary(path);
    if (!library) {
        m_lastError = manager->lastError();
        return;
    }
    NPluginInstance::create(library, mimeType(), m_parameters, &m_lastError, this);
    // m_instance was null on entry, so a set pointer here is the sign that create succeeded.
    // Otherwise the instance is missing and no signal, stream or repaint follows.
    if (m_instance) {
        // Receivers of the signal run before the source is streamed. Should one of them stop the
        // widget, deliverStream finds no instance and delivers nothing.
        emit started();
        loadSource();
        update();
    }
}

void NPluginWidget::stop()
{
    stopInstance(true);
}

void NPluginWidget::stopInstance(bool rebuildScriptObjects)
{
    if (!m_instance)
        return;
    // Script objects the page no longer reaches let go of the plug-in's
    // objects while the plug-in still runs.
    m_engine.collectGarbage();
    NPluginInstance *instance = m_instance;
    NPluginLibrary *library = instance->library();
    // The library stays mapped until the scripts have let go of every object
    // of the plug-in, or their releases would call into unmapped code.
    library->increaseUseCount();
    delete instance;
    m_instance = nullptr;
    // Covers the holders that the collection above could not free because scripts still reach
    // them. Their script objects live on, but empty.
    m_engine.releasePluginObjects();
    library->decreaseUseCount();
    NPluginManager::instance()->releaseLibrary(library);
    emit stoped();
    // Keeps an exception left by the stopped plug-in's scripts from showing up in the next run.
    m_engine.clearExceptions();
    // Properties that scripts or the plug-in put on the old window go with it, so the next
    // instance meets a fresh page.
    if (rebuildScriptObjects)
        initScriptObjects(true);
}

QString NPluginWidget::mimeType() const
{
    return QStringLiteral("application/octet-stream");
}

QString NPluginWidget::pluginFileName() const
{
    return QString();
}

QString NPluginWidget::bannerFileName() const
{
    return QStringLiteral(":res/npluginicon.png");
}

QString NPluginWidget::notInitializedText() const
{
    return QStringLiteral("Netscape Plugin container is not initialized.");
}

QObject *NPluginWidget::createScriptWindow()
{
    return new NPluginScriptWindow(this);
}

QObject *NPluginWidget::createScriptElement()
{
    return new NPluginScriptElement(this);
}

QObject *NPluginWidget::createScriptDocument()
{
    return new NPluginScriptDocument(this);
}

QObject *NPluginWidget::createScriptLocation()
{
    return new NPluginScriptLocation(this);
}

QObject *NPluginWidget::createScriptNavigator()
{
    return new NPluginScriptNavigator(this);
}

void NPluginWidget::loadSource()
{
    // With no source set, the plug-in runs without an initial stream.
    if (!m_source.isEmpty())
        streamSource(m_source);
}

QString NPluginWidget::sourceAnchor() const
{
    return QString();
}

// Builds the page's objects once, or replaces them when forced. The engine owns them, so a
// replaced set is deleted by garbage collection once no script value refers to it.
void NPluginWidget::initScriptObjects(bool force)
{
    if (!force && m_windowValue.isValid())
        return;
    const auto ownership = QScriptEngine::ScriptOwnership;
    // Keeps child QObjects from appearing to scripts as properties named after them.
    const auto options = QScriptEngine::ExcludeChildObjects;
    QScriptValue global = m_engine.globalObject();
    m_windowValue = m_engine.newQObject(createScriptWindow(), ownership, options);
    // Has to come before the two evaluations, which look up window by name.
    global.setProperty(QStringLiteral("window"), m_windowValue, QScriptValue::KeepExistingFlags);
    // evaluateScript makes the window itself the global object, so the window needs properties
    // that lead back to itself for scripts to find "window" and "top" there.
    m_engine.evaluate(QStringLiteral("window.window = window"), QString(), 1);
    m_engine.evaluate(QStringLiteral("window.top = window"), QString(), 1);
    m_windowValue.setProperty(QStringLiteral("document"),
        m_engine.newQObject(createScriptDocument(), ownership, options), QScriptValue::KeepExistingFlags);
    m_windowValue.setProperty(QStringLiteral("location"),
        m_engine.newQObject(createScriptLocation(), ownership, options), QScriptValue::KeepExistingFlags);
    m_windowValue.setProperty(QStringLiteral("navigator"),
        m_engine.newQObject(createScriptNavigator(), ownership, options), QScriptValue::KeepExistingFlags);
    m_elementValue = m_engine.newQObject(createScriptElement(), ownership, options);
    global.setProperty(QStringLiteral("element"), m_elementValue, QScriptValue::KeepExistingFlags);
}

// Runs the text with the window as global object, so variables and functions declared at its top
// level become properties of the window. An exception is cleared and not reported; the caller then
// receives the thrown value as the result.
QScriptValue NPluginWidget::evaluateScript(const QString &text)
{
    const QScriptValue global = m_engine.globalObject();
    m_engine.setGlobalObject(windowScriptObject());
    const QScriptValue result = m_engine.evaluate(text, QString(), 1);
    // Puts back the object that was global on entry, so an evaluation started from within another
    // one returns to the right scope.
    m_engine.setGlobalObject(global);
    if (m_engine.hasUncaughtException())
        m_engine.clearExceptions();
    return result;
}

// The function is set on the current window object. A stop rebuilds that object, so the function
// has to be registered again afterwards.
void NPluginWidget::registerScriptFunction(const QString &name, QScriptEngine::FunctionSignature function)
{
    // The last argument is the length a script reads from the function; it does not limit how many
    // arguments a call may pass.
    const QScriptValue value = m_engine.newFunction(function, QScriptValue(1), 1);
    windowScriptObject().setProperty(name, value, QScriptValue::KeepExistingFlags);
}

NWWindow NPluginWidget::createWindow()
{
    // Kept in a variable so that the name's bytes outlive the pointer passed on the next line.
    const QByteArray className = NPluginInstance::registerNetscapeWindowClass().toLatin1();
    m_childWindow = nwCreateWindow(className.constData(), NW_WS_CHILD, 0, 0, width(), height(), nativeParentWindow());
    if (m_childWindow)
        nwShowWindow(m_childWindow, NW_SW_SHOW);
    return m_childWindow;
}

int NPluginWidget::destroyWindow(NWWindow window)
{
    if (!window)
        return 0;
    const int result = nwDestroyWindow(window);
    // Forgotten whatever the result, so that later invalidate and redraw calls go through Qt and
    // do not use a dead handle.
    m_childWindow = nullptr;
    return result;
}

NWWindow NPluginWidget::nativeParentWindow()
{
    return NativeWindow::attachWidget(this);
}

QSize NPluginWidget::windowSize() const
{
    return size();
}

bool NPluginWidget::isWindowless() const
{
    return m_windowlessEnabled;
}

// With a child window the request goes to the native window, without one to Qt's update. A null
// rect means the whole area in both cases.
int NPluginWidget::invalidateRect(NPRect *rect)
{
    if (m_childWindow) {
        NWRect area {0, 0, width(), height()};
        // NPRect stores its sides as top, left, bottom, right, so they are picked by name and put
        // into the order NWRect takes.
        if (rect)
            area = NWRect {rect->left, rect->top, rect->right, rect->bottom};
        return nwInvalidateRect(m_childWindow, &area, 0);
    }
    if (rect)
        update(exclusiveRect(rect->left, rect->top, rect->right, rect->bottom));
    else
        update();
    return 0;
}

// Reduced to the region's bounding box, so an L-shaped region repaints its empty corner too. An
// error from the box query is returned and nothing is invalidated.
int NPluginWidget::invalidateRegion(NPRegion region)
{
    NWRect box;
    const int kind = nwGetRgnBox(region, &box);
    if (kind == NW_ERROR)
        return kind;
    if (m_childWindow)
        return nwInvalidateRect(m_childWindow, &box, 0);
    update(exclusiveRect(box.left, box.top, box.right, box.bottom));
    return 0;
}

int NPluginWidget::forceRedraw()
{
    if (m_childWindow)
        return nwUpdateWindow(m_childWindow);
    // Asked from inside a paint (the plug-in's own, or a window's), a paint
    // at once would nest inside the one in progress; it follows it instead.
    if (NativeWindow::isPainting())
        update();
    else
        repaint();
    return 0;
}

void NPluginWidget::pushPopupsEnabledState(bool) { }

void NPluginWidget::popPopupsEnabledState() { }

void NPluginWidget::showStatus(const QString &message)
{
    emit setStatus(message);
}

int NPluginWidget::requestUrlNotify(const QString &url, const QString &target, void *notifyData)
{
    return processUrlRequest(url, target, true, notifyData);
}

// This form asks for no notification, so the request ends without a urlNotify call, and its stream
// carries a null notifyData.
int NPluginWidget::requestUrl(const QString &url, const QString &target)
{
    return processUrlRequest(url, target, false, nullptr);
}

int NPluginWidget::requestPostNotify(
    const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile, void *notifyData)
{
    return processPostRequest(url, target, length, buffer, isFile, true, notifyData);
}

int NPluginWidget::requestPost(
    const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile)
{
    return processPostRequest(url, target, length, buffer, isFile, false, nullptr);
}

QScriptValue NPluginWidget::windowScriptObject()
{
    // Builds the objects on demand, so a caller gets a valid window even before the first start.
    initScriptObjects(false);
    return m_windowValue;
}

QScriptValue NPluginWidget::elementScriptObject()
{
    return m_elementValue;
}

int NPluginWidget::windowMessageHook(NWWindow, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

namespace {

// The request is answered only with data that can be read: a closed device
// is no empty answer.
bool isAnswered(const NPluginStreamArgs &args)
{
    const QIODevice *device = args.device();
    return device && device->isOpen() && device->isReadable();
}

} // namespace

// Answers whether the request was accepted, not whether its data arrived. A script URL runs here,
// inside the plug-in's own call, with no stream and no notification after it. Other URLs need a
// receiver that attaches an open, readable device.
int NPluginWidget::processUrlRequest(const QString &url, const QString &target, bool notify, void *notifyData)
{
    const QLatin1String scheme("javascript:");
    if (url.startsWith(scheme, Qt::CaseInsensitive)) {
        // The scheme is matched in any case and cut off: "JavaScript:alert(1)" runs "alert(1)".
        evaluateScript(url.mid(scheme.size()));
        return NPERR_NO_ERROR;
    }
    auto args = std::make_unique<NPluginStreamArgs>(QUrl(url), target, notify, notifyData);
    // The receiver gets a reference and must attach its device before the signal returns; an
    // unanswered request is deleted when this function ends.
    emit getUrl(*args);
    if (!isAnswered(*args))
        return NPERR_FILE_NOT_FOUND;
    // Posted, not delivered directly, so the data reaches the plug-in after its request call has
    // returned. The event takes over the arguments and deletes them with itself.
    QCoreApplication::postEvent(this, new NPluginStreamEvent(args.release(), m_instance ? m_instance->serial() : 0));
    return NPERR_NO_ERROR;
}

int NPluginWidget::processPostRequest(const QString &url, const QString &target, quint32 length, const char *buffer,
    bool isFile, bool notify, void *notifyData)
{
    // A post has no special case for script URLs; whatever the scheme, it goes to the signal.
    auto args = std::make_unique<NPluginStreamArgs>(QUrl(url), target, buffer, length, isFile, notify, notifyData);
    emit postUrl(*args);
    if (!isAnswered(*args))
        return NPERR_FILE_NOT_FOUND;
    QCoreApplication::postEvent(this, new NPluginStreamEvent(args.release(), m_instance ? m_instance->serial() : 0));
    return NPERR_NO_ERROR;
}

void NPluginWidget::deliverRequest(NPluginStreamEvent *event)
{
    // An answer for an instance that has stopped reaches no later one.
    if (!m_instance || m_instance->serial() != event->instanceSerial())
        return;
    const NPluginStreamArgs *args = event->args();
    // Delivery runs plug-in code that may stop this instance or let another start. The
    // notification below goes out just if the same one is still there.
    const quint64 serial = m_instance->serial();
    QDataStream stream(args->device());
    QString url = args->url().toString();
    if (!url.startsWith(QLatin1String("file://")))
        url.prepend(QLatin1String("file://"));
    const NPReason reason = deliverStream(stream, url, args->mimeType(), args->notifyData());
    if (args->isNotifyRequested() && m_instance && m_instance->serial() == serial)
        m_instance->urlNotify(args->url().toString(), reason, args->notifyData());
}

NPReason NPluginWidget::deliverStream(
    QDataStream &stream, const QString &url, const QString &mimeType, void *notifyData)
{
    if (!m_instance)
        return NPRES_NETWORK_ERR;
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    QString streamUrl = url;
    const QString anchor = sourceAnchor();
    // With the anchor "intro", a source "a.dat" is announced as "a.dat#intro".
    if (!anchor.isEmpty())
        streamUrl += QLatin1Char('#') + anchor;
    NPluginStream pluginStream(this, streamUrl, mimeType, notifyData);
    // The loop does not wait for a device that fills slowly, so the answer should be readable in
    // full by now. It ends at the end of the data or when the stream is given up.
    while (!stream.atEnd() && !pluginStream.isFailed()) {
        const int count = stream.readRawData(buffer.data(), ChunkSize);
        // A device that claims more data but fails to read would otherwise keep the loop going
        // forever.
        if (count <= 0)
            break;
        // The result is not needed: an abandoned chunk does not stop the loop, and the reason from
        // finish reports it.
        pluginStream.write(buffer.constData(), count);
    }
    return pluginStream.finish();
}

void NPluginWidget::streamFile(const QString &source, const QString &mimeType)
{
    // "movie.dat?x=1" opens the file movie.dat, while the plug-in is given the full text with its
    // query. A question mark in first place does not count as one, since the file name would be
    // empty.
    const int query = source.lastIndexOf(QLatin1Char('?'));
    QFile file(query > 0 ? source.left(query) : source);
    // A source that cannot be read is no empty stream: nothing is delivered.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDataStream stream(&file);
    deliverStream(stream, source, mimeType, nullptr);
}

void NPluginWidget::streamSource(const QString &source)
{
    streamFile(source, QStringLiteral("application/octet-stream"));
}

bool NPluginWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Type(NPluginStreamEvent::EventType)) {
        // The cast guards against a different event class using the same type number; such an
        // event is swallowed without effect.
        if (auto *request = dynamic_cast<NPluginStreamEvent *>(event))
            deliverRequest(request);
        return true;
    }
    return QWidget::event(event);
}

void NPluginWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_instance)
        m_instance->sendMousePress(event);
    // The accepted flag left by the plug-in decides whether QWidget sees the event. Qt hands mouse
    // events over accepted, so without an instance the press stops here and does not go on to the
    // parent. The handlers below follow the same pattern.
    if (!event->isAccepted())
        QWidget::mousePressEvent(event);
}

void NPluginWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_instance)
        m_instance->sendMouseRelease(event);
    if (!event->isAccepted())
        QWidget::mouseReleaseEvent(event);
}

void NPluginWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_instance)
        m_instance->sendMouseDoubleClick(event);
    if (!event->isAccepted())
        QWidget::mouseDoubleClickEvent(event);
}

void NPluginWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_instance)
        m_instance->sendMouseMove(event);
    if (!event->isAccepted())
        QWidget::mouseMoveEvent(event);
    // A cursor the plug-in set shows.
    setCursor(NativeWindow::cursor(nwGetCursor()));
}

// QWidget::event tries Tab and Backtab as focus moves first, so the plug-in sees those keys just
// when the focus had nowhere to go.
void NPluginWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_instance)
        m_instance->sendKeyPress(event);
    if (!event->isAccepted())
        QWidget::keyPressEvent(event);
}

void NPluginWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (m_instance)
        m_instance->sendKeyRelease(event);
    if (!event->isAccepted())
        QWidget::keyReleaseEvent(event);
}

void NPluginWidget::focusInEvent(QFocusEvent *event)
{
    if (m_instance)
        m_instance->sendFocusIn(event);
    if (!event->isAccepted())
        QWidget::focusInEvent(event);
}

void NPluginWidget::focusOutEvent(QFocusEvent *event)
{
    if (m_instance)
        m_instance->sendFocusOut(event);
    if (!event->isAccepted())
        QWidget::focusOutEvent(event);
}

void NPluginWidget::enterEvent(QEvent *event)
{
    sendPointerMove(event, true);
}

void NPluginWidget::leaveEvent(QEvent *event)
{
    sendPointerMove(event, false);
}

// Reports the pointer entering or leaving as a mouse move without buttons. The synthetic move
// starts out accepted, so the QWidget handler runs just when the instance clears that flag.
void NPluginWidget::sendPointerMove(QEvent *event, bool enter)
{
    // Asked from the cursor, as a leave event carries no position. On leaving, the mapped point
    // usually lies outside the widget, which tells the plug-in that the pointer has gone.
    const QPoint global = QCursor::pos();
    QMouseEvent move(QEvent::MouseMove, mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    if (m_instance)
        m_instance->sendMouseMove(&move);
    if (!move.isAccepted()) {
        if (enter)
            QWidget::enterEvent(event);
        else
            QWidget::leaveEvent(event);
    }
    setCursor(NativeWindow::cursor(nwGetCursor()));
}

void NPluginWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_instance) {
        // Lives for the length of the plug-in's paint call. forceRedraw checks isPainting and then
        // queues a repaint where it would otherwise start one inside this one.
        const NativeWindow::PaintScope painting;
        m_instance->paint(&painter, event->rect());
    } else {
        paintIdle(&painter);
    }
}

void NPluginWidget::paintIdle(QPainter *painter)
{
    const int w = width();
    const int h = height();
    painter->setPen(Qt::black);
    painter->fillRect(rect(), Qt::white);
    const QPixmap banner(bannerFileName());
    // Centres the banner: in a widget 400 by 300, one of 64 by 64 goes to (168, 118). A banner
    // that fails to load has size 0, and the text then sits just below the middle.
    const QPoint bannerAt(w / 2 - banner.width() / 2, h / 2 - banner.height() / 2);
    painter->drawPixmap(bannerAt, banner);
    painter->setFont(QFont(QStringLiteral("Arial")));
    const QString text = notInitializedText();
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    // The y value is the text's baseline, 10 pixels under the banner; in the same example that is
    // 118 + 64 + 10 = 192.
    painter->drawText(w / 2 - textWidth / 2, bannerAt.y() + banner.height() + 10, text);
    // An outline is drawn one pixel beyond the last point a QRect includes. At a width of 400 the
    // corner at 398 puts the right edge on column 399, the last visible one.
    painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
}

} // namespace Tavlon
