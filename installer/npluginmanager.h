#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Tavlon {

class NPluginLibrary;
class Registry;

// The process-wide keeper of loaded plug-in libraries: one NPluginLibrary per
// file, shared by every plug-in widget, unloaded when its last instance has
// gone or when the application quits.
class NPluginManager : public QObject
{
    Q_OBJECT

public:
    // Made on the first call, as a child of the application object.
    static NPluginManager *instance();
    ~NPluginManager() override;

    // The load error code (NPluginLibrary::Error) of the last failed load.
    int lastError() const { return m_lastError; }

    // Set by a plug-in through the browser table: libraries stay loaded after
    // their last instance until the application quits.
    bool keepLibrariesLoaded() const { return m_keepLibrariesLoaded; }
    void setKeepLibrariesLoaded(bool keep) { m_keepLibrariesLoaded = keep; }

    // The library of the file, loaded and initialised on first use; null on
    // failure, with lastError() set. Different spellings of one file's path
    // give the same library.
    NPluginLibrary *loadLibrary(const QString &path);
    // Called by an instance after lowering the use count: unloads the library
    // when it has no instances left, unless libraries are kept loaded.
    void releaseLibrary(NPluginLibrary *library);
    // Shuts down, unloads and deletes the library of the file; nothing when it
    // is not loaded.
    void unloadLibrary(const QString &path);

    // The paths of the loaded libraries, normalised.
    QStringList libraryPaths() const { return m_libraries.keys(); }

    // The one spelling of a file's path under which its library is kept.
    static QString normalizedPath(const QString &path);

protected Q_SLOTS:
    void applicationQuit();

private:
    explicit NPluginManager(QObject *parent);

    QMap<QString, NPluginLibrary *> m_libraries; // owned, keyed by normalised path
    int m_lastError;
    bool m_keepLibrariesLoaded;
};

// The full path of the installed plug-in library with the file name, found
// through the browser plug-in registrations of the registry (the newest file
// wins), or an empty text.
QString findPluginFile(const QString &fileName, const Registry &registry);
// The same with this platform's registry files.
QString findPluginFile(const QString &fileName);

} // namespace Tavlon
