#pragma once

#include "tvlexport.h"

// What embedding a real widget in the grid needs from Qt beyond its public
// widget API: the process-wide event hook, a window that Qt treats as shown
// and active without it ever reaching the screen, and the way keys sent to
// the site reach the embedded widget.

class QEvent;
class QObject;
class QWidget;

namespace Tavlon {

class GridGraphicSite;

// Called for every event, on the thread that delivers it, before it is
// delivered; answering true means the event has been dealt with and is not
// delivered.
using EventNotifyHook = bool (*)(QObject *receiver, QEvent *event);

// One hook at a time; false when Qt refused it or another hook is installed.
TVL_EXPORT bool installEventNotifyHook(EventNotifyHook hook);
TVL_EXPORT void removeEventNotifyHook(EventNotifyHook hook);

// Makes a parentless widget a popup window that is shown, and active, for Qt
// but never mapped on the screen, and not in Qt's popup mode. A widget that
// is already visible only gets the popup window type.
TVL_EXPORT void makeOffscreenPopup(QWidget *widget);

// Keys sent to the site go on to the widget (the site itself, or null, ends
// that). The site drops the widget when it loses focus or is destroyed.
TVL_EXPORT void setSiteFocusChild(GridGraphicSite *site, QWidget *widget);

} // namespace Tavlon
