/*
 * Loads a plug-in library, exchanges function tables with it and unloads it again. load() finds
 * the three entry points, fills the browser table and lets the plug-in fill its own; instances
 * then call through that table until shutdown(). The entry point pointers are valid only while the
 * file is loaded, so both ways of unloading clear them first.
 */
#include "npluginlibrary.h"

#include "npluginbrowserfuncs.h"

#include <QDir>
#include <QFileInfo>

#include <string.h>

namespace Tavlon {

NPluginLibrary::NPluginLibrary(const QString &path)
    : m_library(path)
    , m_path(path)
    , m_error(NoError)
    , m_getEntryPoints(nullptr)
    , m_initialize(nullptr)
    , m_shutdown(nullptr)
    , m_useCount(0)
{
    memset(&m_browserFuncs, 0, sizeof(m_browserFuncs));
    memset(&m_pluginFuncs, 0, sizeof(m_pluginFuncs));
}

// QLibrary's destructor leaves the file loaded; only shutdown() unloads.
NPluginLibrary::~NPluginLibrary() = default;

bool NPluginLibrary::load()
{
    // A plug-in may look for the files it depends on beside itself.
    const QString savedDirectory = QDir::currentPath();
    QDir::setCurrent(QFileInfo(m_path).absolutePath());
    m_library.setFileName(m_path);
    const bool loaded = m_library.load();
    // The current directory belongs to the whole process, so it is restored before the result is
    // looked at.
    QDir::setCurrent(savedDirectory);
    if (!loaded) {
        m_error = LoadFailed;
        return false;
    }

    m_getEntryPoints = reinterpret_cast<NP_GetEntryPointsFunc>(m_library.resolve("NP_GetEntryPoints"));
    m_initialize = reinterpret_cast<NP_InitializeFunc>(m_library.resolve("NP_Initialize"));
    m_shutdown = reinterpret_cast<NP_ShutdownFunc>(m_library.resolve("NP_Shutdown"));
    if (!m_getEntryPoints || !m_initialize || !m_shutdown)
        return failLoad(MissingEntryPoint);

    initBrowserFuncs(&m_browserFuncs);

    memset(&m_pluginFuncs, 0, sizeof(m_pluginFuncs));
    // The plug-in reads the size to see how much of the table it may fill, so it is set before the
    // call.
    m_pluginFuncs.size = sizeof(m_pluginFuncs);
    m_pluginFuncs.version = 0;
    // The order counts: when NP_GetEntryPoints fails, NP_Initialize is not called.
    if (m_getEntryPoints(&m_pluginFuncs) != NPERR_NO_ERROR || m_initialize(&m_browserFuncs) != NPERR_NO_ERROR)
        return failLoad(EntryPointFailed);
    return true;
}

bool NPluginLibrary::failLoad(int error)
{
    m_getEntryPoints = nullptr;
    m_initialize = nullptr;
    m_shutdown = nullptr;
    m_library.unload();
    m_error = error;
    return false;
}

void NPluginLibrary::shutdown()
{
    if (!m_library.isLoaded())
        return;
    // Runs while the plug-in's code is still mapped.
    if (m_shutdown)
        m_shutdown();
    m_getEntryPoints = nullptr;
    m_initialize = nullptr;
    m_shutdown = nullptr;
    m_library.unload();
}

} // namespace Tavlon
