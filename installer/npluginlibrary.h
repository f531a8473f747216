#pragma once

#include "npfunctions.h"

#include <QLibrary>
#include <QString>

namespace Tavlon {

// One loaded plug-in library file: its loader, its three entry points and the
// two function tables exchanged with it. Made and deleted by NPluginManager.
class NPluginLibrary
{
public:
    // Load error codes.
    enum Error {
        NoError = 0,
        LoadFailed = 2, // the file could not be loaded
        MissingEntryPoint = 3, // NP_GetEntryPoints, NP_Initialize or NP_Shutdown is not exported
        EntryPointFailed = 4 // NP_GetEntryPoints or NP_Initialize answered an error
    };

    explicit NPluginLibrary(const QString &path);
    ~NPluginLibrary();

    // Loads the file with its folder as the current directory, binds the entry
    // points and initialises the plug-in; on failure error() tells why and the
    // file is unloaded again.
    bool load();
    bool isLoaded() const { return m_library.isLoaded(); }
    // NP_Shutdown, then the file is unloaded. Nothing when not loaded.
    void shutdown();

    QString path() const { return m_path; }
    int error() const { return m_error; }

    // Live plug-in instances on this library; the manager unloads it when the
    // last one has gone.
    int useCount() const { return m_useCount; }
    void increaseUseCount() { ++m_useCount; }
    void decreaseUseCount() { --m_useCount; }

    const NPNetscapeFuncs *browserFuncs() const { return &m_browserFuncs; }
    const NPPluginFuncs *pluginFuncs() const { return &m_pluginFuncs; }

private:
    // Forgets the entry points, unloads the file and answers false.
    bool failLoad(int error);
    Q_DISABLE_COPY(NPluginLibrary)

    QLibrary m_library;
    QString m_path;
    int m_error;
    NP_GetEntryPointsFunc m_getEntryPoints;
    NP_InitializeFunc m_initialize;
    NP_ShutdownFunc m_shutdown;
    NPNetscapeFuncs m_browserFuncs; // handed to NP_Initialize, so it stays where it is
    NPPluginFuncs m_pluginFuncs;
    int m_useCount;
};

} // namespace Tavlon
