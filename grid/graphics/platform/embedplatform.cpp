#include "platform/embedplatform.h"

#include "gridgraphicsite.h"

#include <QWidget>

namespace Tavlon {

static EventNotifyHook s_hook = nullptr;

// Qt passes (receiver, event, result) and returns *result from the delivery it skips.
static bool eventNotifyAdapter(void **data)
{
    if (!s_hook || !s_hook(static_cast<QObject *>(data[0]), static_cast<QEvent *>(data[1])))
        return false;
    *static_cast<bool *>(data[2]) = true;
    return true;
}

bool installEventNotifyHook(EventNotifyHook hook)
{
    if (!hook || s_hook)
        return false;
    if (!QInternal::registerCallback(QInternal::EventNotifyCallback, eventNotifyAdapter))
        return false;
    s_hook = hook;
    return true;
}

void removeEventNotifyHook(EventNotifyHook hook)
{
    if (!hook || s_hook != hook)
        return;
    QInternal::unregisterCallback(QInternal::EventNotifyCallback, eventNotifyAdapter);
    s_hook = nullptr;
}

void makeOffscreenPopup(QWidget *widget)
{
    if (widget->isHidden()) {
        // Shown as a plain window, which Qt never maps (the attribute), does
        // not raise (platforms without raise() complain), and does not treat
        // as a popup that grabs the mouse and closes on an outside click.
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
        const Qt::WindowFlags flags = widget->windowFlags();
        widget->overrideWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Window);
        widget->show();
        widget->overrideWindowFlags(flags);
    }
    // A visible popup counts as an active window, so its widgets can take the focus.
    widget->overrideWindowFlags(widget->windowFlags() | Qt::Popup);
}

void setSiteFocusChild(GridGraphicSite *site, QWidget *widget)
{
    site->setKeyboardRedirect(widget == site ? nullptr : widget);
}

} // namespace Tavlon
