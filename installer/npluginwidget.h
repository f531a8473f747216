#pragma once

#include "npluginscriptengine.h"
#include "npluginwindowabstract.h"

#include <QMap>
#include <QWidget>

class QDataStream;

namespace Tavlon {

class NPluginInstance;
class NPluginStreamArgs;
class NPluginStreamEvent;

// A widget hosting one instance of a Netscape plug-in, as a browser page
// hosts an embedded object: it finds and loads the library, creates the
// instance with its parameters, paints it or lets it paint its own child
// window, forwards input, answers its URL requests through getUrl and postUrl,
// and offers it a small script page (window, document, location, navigator,
// its element). Subclasses choose the plug-in by overriding the virtual
// operations.
class NPluginWidget : public QWidget, public NPluginWindowAbstract
{
    Q_OBJECT
    Q_CLASSINFO("Version", "1.3")
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(bool windowlessEnabled READ isWindowlessEnabled WRITE setWindowlessEnabled)
    Q_PROPERTY(QString source READ source WRITE setSource)

public:
    enum BoolValue { defaultValue = -1, falseValue = 0, trueValue = 1 };
    Q_ENUM(BoolValue)

    // Why the last start failed.
    enum StartError {
        NoError = 0,
        PluginNotFound = 1,
        LibraryLoadFailed = 2,
        LibraryEntryPointMissing = 3,
        LibraryInitializationFailed = 4,
        InstanceRefused = 5
    };

    explicit NPluginWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Stops a running instance first.
    ~NPluginWidget() override;

    // Active while an instance runs; setting it starts or stops one.
    bool isActive() const { return m_instance != nullptr; }
    void setActive(bool active);
    // Whether a plug-in may run windowless; read at the next start.
    bool isWindowlessEnabled() const { return m_windowlessEnabled; }
    void setWindowlessEnabled(bool enabled) { m_windowlessEnabled = enabled; }
    // The file streamed to the plug-in right after it starts (a path or a Qt
    // resource, optionally followed by "?" and a query).
    QString source() const { return m_source; }
    void setSource(const QString &source) { m_source = source; }
    QString userAgent() const { return m_userAgent; }
    // A StartError.
    int lastError() const { return m_lastError; }
    // The embed parameters handed to the plug-in at start, in key order.
    QMap<QString, QString> &parameters() { return m_parameters; }

    // Starts an instance of the installed plug-in library with that file name;
    // nothing while one runs.
    virtual void start(const QString &fileName);
    virtual void stop();

    // Runs text with the page's window as the global object; exceptions are
    // cleared.
    QScriptValue evaluateScript(const QString &text);

    NWWindow createWindow() override;
    int destroyWindow(NWWindow window) override;
    NWWindow nativeParentWindow() override;
    QSize windowSize() const override;
    bool isWindowless() const override;
    int invalidateRect(NPRect *rect) override;
    int invalidateRegion(NPRegion region) override;
    int forceRedraw() override;
    void pushPopupsEnabledState(bool enabled) override;
    void popPopupsEnabledState() override;
    void showStatus(const QString &message) override;
    int requestUrlNotify(const QString &url, const QString &target, void *notifyData) override;
    int requestUrl(const QString &url, const QString &target) override;
    int requestPostNotify(const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile,
        void *notifyData) override;
    int requestPost(
        const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile) override;
    QScriptValue windowScriptObject() override;
    QScriptValue elementScriptObject() override;
    int windowMessageHook(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

Q_SIGNALS:
    void started();
    void stoped();
    void setStatus(const QString &message);
    // Emitted synchronously for each request; a receiver answers by attaching
    // an open device to args.
    void getUrl(Tavlon::NPluginStreamArgs &args);
    void postUrl(Tavlon::NPluginStreamArgs &args);

protected:
    virtual QString mimeType() const;
    virtual QString pluginFileName() const;
    virtual QString bannerFileName() const;
    virtual QString notInitializedText() const;
    // The page's objects; the script engine owns what these return.
    virtual QObject *createScriptWindow();
    virtual QObject *createScriptElement();
    virtual QObject *createScriptDocument();
    virtual QObject *createScriptLocation();
    virtual QObject *createScriptNavigator();
    // Streams the source to a new instance.
    virtual void loadSource();
    // Appended after "#" to the URL of every delivered stream when not empty.
    virtual QString sourceAnchor() const;

    // Builds the page's objects; without force only when there are none yet.
    void initScriptObjects(bool force);
    // Puts a native function on the page's window object.
    void registerScriptFunction(const QString &name, QScriptEngine::FunctionSignature function);

    int processUrlRequest(const QString &url, const QString &target, bool notify, void *notifyData);
    int processPostRequest(const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile,
        bool notify, void *notifyData);
    void deliverRequest(NPluginStreamEvent *event);
    // Streams the data to the instance and answers how the stream ended.
    NPReason deliverStream(QDataStream &stream, const QString &url, const QString &mimeType, void *notifyData);
    void streamFile(const QString &source, const QString &mimeType);
    void streamSource(const QString &source);

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class NPluginInstance;
    friend class NPluginStream;

    void stopInstance(bool rebuildScriptObjects);
    void sendPointerMove(QEvent *event, bool enter);
    void paintIdle(QPainter *painter);

    NPluginScriptEngine m_engine;
    QScriptValue m_windowValue;
    QScriptValue m_elementValue;
    NPluginInstance *m_instance = nullptr; // owned; null while idle
    NWWindow m_childWindow = nullptr; // the windowed instance's child window
    QMap<QString, QString> m_parameters;
    bool m_windowlessEnabled = true;
    QString m_userAgent;
    QString m_source;
    int m_lastError = NoError;
};

} // namespace Tavlon
