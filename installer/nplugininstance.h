#pragma once

#include "nativewindow.h"
#include "npfunctions.h"

#include <QMap>
#include <QString>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QRect;

namespace Tavlon {

class NPluginLibrary;
class NPluginWidget;
class NPluginWindowAbstract;

// One running instance of a plug-in inside a plug-in widget: its NPP and
// window records, drawing (into its own child window, or into a bitmap for
// each paint when windowless), input for windowless plug-ins, and the
// plug-in's value questions.
class NPluginInstance
{
public:
    // Start error: the plug-in refused the instance.
    enum { InstanceRefused = 5 };

    // Creates the instance with the parameters as its embed arguments and
    // makes it the widget's instance; null when the plug-in refuses, with
    // error set to InstanceRefused (0 otherwise).
    static NPluginInstance *create(NPluginLibrary *library, const QString &mimeType,
        const QMap<QString, QString> &parameters, int *error, NPluginWidget *widget);
    // Ends the instance: withdraws its window, destroys it in the plug-in and
    // releases the library.
    virtual ~NPluginInstance();

    // The instance of an NPP, as the browser function table gets it.
    static NPluginInstance *fromNpp(NPP npp);

    NPluginLibrary *library() const { return m_library; }
    NPluginWindowAbstract *window() const { return m_window; }
    // Unique for the process: deliveries queued for an instance reach no other.
    quint64 serial() const { return m_serial; }
    bool isWindowless() const { return m_windowless; }
    bool isTransparent() const { return m_transparent; }
    NWWindow childWindow() const { return m_childWindow; }

    // NPP_SetWindow with a device context (windowless) or the child window.
    void setWindowDrawable(NWDC dc);
    void setWindowNative();
    bool handleEvent(NPEvent *event);
    // Paints the widget's rectangle (inclusive corners).
    void paint(QPainter *painter, const QRect &rect);

    // Input for a windowless plug-in; each marks the event accepted only when
    // the plug-in handled it.
    void sendKeyPress(QKeyEvent *event);
    void sendKeyRelease(QKeyEvent *event);
    void sendFocusIn(QFocusEvent *event);
    void sendFocusOut(QFocusEvent *event);
    void sendMouseMove(QMouseEvent *event);
    void sendMousePress(QMouseEvent *event);
    void sendMouseRelease(QMouseEvent *event);
    void sendMouseDoubleClick(QMouseEvent *event);

    // The plug-in's NPN_GetValue and NPN_SetValue, with the variable's
    // number as the plug-in passed it (NPNVariable, NPPVariable); false: no
    // answer, refused.
    bool getValue(int variable, void *value);
    bool setValue(int variable, void *value);
    NPError getUrlNotify(const char *url, const char *target, void *notifyData);

    // Stream calls into the plug-in.
    NPError newStream(const QString &url, const QString &mimeType, uint32_t end, NPStream *stream, uint16_t *streamType,
        void *notifyData);
    int32_t writeReady(NPStream *stream);
    int32_t write(NPStream *stream, int32_t offset, int32_t length, void *buffer);
    void streamAsFile(NPStream *stream, const QString &fileName);
    void destroyStream(NPStream *stream, NPReason reason);
    void urlNotify(const QString &url, NPReason reason, void *notifyData);

    // The procedure put in front of the plug-in's own on its child window.
    static intptr_t pluginWindowProc(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Registers the child windows' class once and answers its name.
    static QString registerNetscapeWindowClass();
    // A memory context with a bitmap of the rectangle's size, drawn in widget
    // coordinates; cleared when transparent. Null for an empty rectangle.
    static NWDC createDibSection(const QRect &rect, bool transparent);
    // Draws the context's bitmap into the rectangle and deletes both.
    static void blitDibSection(NWDC dc, QPainter *painter, const QRect &rect, bool transparent);

private:
    NPluginInstance(NPluginLibrary *library, NPluginWindowAbstract *window);
    Q_DISABLE_COPY(NPluginInstance)

    int newInstance(const QString &mimeType, const QMap<QString, QString> &parameters);
    const NPPluginFuncs *funcs() const;
    bool isRunning() const;
    void sendInput(QEvent *event, uint32_t message, uintptr_t wParam, intptr_t lParam);

    NWWindowProc m_savedWindowProc = nullptr;
    NPluginLibrary *m_library; // not owned; its use count counts this instance
    NPluginWindowAbstract *m_window; // not owned: the widget
    NPP_t m_npp;
    NPWindow m_npWindow;
    bool m_windowless = false;
    bool m_transparent = false;
    NWWindow m_childWindow = nullptr; // made and destroyed through the window interface
    NPObject *m_elementObject = nullptr; // one reference owned
    NPObject *m_windowObject = nullptr; // one reference owned
    quint64 m_serial;
};

} // namespace Tavlon
