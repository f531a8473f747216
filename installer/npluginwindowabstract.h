#pragma once

#include "nativewindow.h"
#include "npapi.h"

#include <QScriptValue>
#include <QSize>
#include <QString>

namespace Tavlon {

// What a plug-in instance and the browser function table reach of the widget
// that hosts the instance.
class NPluginWindowAbstract
{
public:
    // A new child window of the widget for a windowed plug-in, shown.
    virtual NWWindow createWindow() = 0;
    // 0 for a null handle, otherwise the layer's answer.
    virtual int destroyWindow(NWWindow window) = 0;
    // The widget's own handle, the parent of the plug-in's windows.
    virtual NWWindow nativeParentWindow() = 0;
    virtual QSize windowSize() const = 0;
    virtual bool isWindowless() const = 0;
    virtual int invalidateRect(NPRect *rect) = 0;
    virtual int invalidateRegion(NPRegion region) = 0;
    virtual int forceRedraw() = 0;
    virtual void pushPopupsEnabledState(bool enabled) = 0;
    virtual void popPopupsEnabledState() = 0;
    virtual void showStatus(const QString &message) = 0;
    // URL requests; the answers are NPError numbers.
    virtual int requestUrlNotify(const QString &url, const QString &target, void *notifyData) = 0;
    virtual int requestUrl(const QString &url, const QString &target) = 0;
    virtual int requestPostNotify(
        const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile, void *notifyData)
        = 0;
    virtual int requestPost(const QString &url, const QString &target, quint32 length, const char *buffer, bool isFile)
        = 0;
    virtual QScriptValue windowScriptObject() = 0;
    virtual QScriptValue elementScriptObject() = 0;
    // Sees every message of the plug-in's child window before the plug-in does.
    virtual int windowMessageHook(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

} // namespace Tavlon
