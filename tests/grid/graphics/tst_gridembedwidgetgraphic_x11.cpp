// Embedded widgets under a real X server: nothing of them may be mapped, and
// their popups open where the grid shows them.

#include "embedwidgettests.h"

using namespace TavlonTest;

// The tests need neither GL nor a session bus, and Qt's xcb platform leaks
// memory at exit in both; leave them out before the application starts.
static const bool s_quietPlatform = [] {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return true;
}();

TVL_TEST_MAIN(EmbedWidgetTests)
#include "moc_embedwidgettests.cpp"
