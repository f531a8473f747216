/*
 * Keeps a single map of loaded libraries under normalised paths and decides when each is unloaded.
 * loadLibrary() fills the map, and releaseLibrary() and applicationQuit() empty it through
 * unloadLibrary(), which acts on libraries whose use count they found to be zero. Separately,
 * findPluginFile() searches the registry for a plug-in file whose path can then be loaded.
 */
#include "npluginmanager.h"

#include "fileregistry.h"
#include "npluginlibrary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QRegularExpression>

namespace Tavlon {

static NPluginManager *s_manager = nullptr;

NPluginManager *NPluginManager::instance()
{
    if (!s_manager)
        s_manager = new NPluginManager(QCoreApplication::instance());
    return s_manager;
}

NPluginManager::NPluginManager(QObject *parent)
    : QObject(parent)
    , m_lastError(0)
    , m_keepLibrariesLoaded(false)
{
    // The plug-in widget's request events use 1001 whatever the answer is;
    // registering keeps other code from being handed the same number.
    QEvent::registerEventType(1001);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &NPluginManager::applicationQuit);
}

// The libraries stay loaded: the process is ending.
NPluginManager::~NPluginManager()
{
    qDeleteAll(m_libraries);
    m_libraries.clear();
    // A later instance() call then makes a new manager instead of returning a dangling pointer.
    if (s_manager == this)
        s_manager = nullptr;
}

QString NPluginManager::normalizedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the cleaned absolute path
    // stands in: /a/b/../x becomes /a/x. Links are resolved only for existing files.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

NPluginLibrary *NPluginManager::loadLibrary(const QString &path)
{
    // One spelling for lookup, storage and unloading: the loader would hand
    // back the module already mapped and NP_Initialize would run on it again.
    const QString key = normalizedPath(path);
    if (NPluginLibrary *library = m_libraries.value(key))
        return library;
    NPluginLibrary *library = new NPluginLibrary(key);
    if (!library->load()) {
        // A failed library is not stored, so the next request tries the file again. Success leaves
        // the last error as it was; check for null before reading it.
        m_lastError = library->error();
        delete library;
        return nullptr;
    }
    m_libraries.insert(key, library);
    return library;
}

void NPluginManager::releaseLibrary(NPluginLibrary *library)
{
    // The caller must have lowered the count already. After this call the library may be deleted,
    // so its pointer must not be used again.
    if (!library || library->useCount() > 0 || m_keepLibrariesLoaded)
        return;
    unloadLibrary(library->path());
}

void NPluginManager::unloadLibrary(const QString &path)
{
    // Taken out of the map before NP_Shutdown runs, so a lookup made during that call no longer
    // finds it.
    NPluginLibrary *library = m_libraries.take(normalizedPath(path));
    if (!library)
        return;
    library->shutdown();
    delete library;
}

void NPluginManager::applicationQuit()
{
    // Libraries still in use are passed over below; with the flag cleared, the release by their
    // last instance unloads them.
    m_keepLibrariesLoaded = false;
    // A copy of the keys, because unloadLibrary() changes the map during the loop.
    const QStringList paths = m_libraries.keys();
    for (const QString &path : paths) {
        NPluginLibrary *library = m_libraries.value(path);
        if (library && library->useCount() == 0)
            unloadLibrary(path);
    }
}

QString findPluginFile(const QString &fileName, const Registry &registry)
{
    if (fileName.isEmpty())
        return QString();

    const QString pluginsKey = QStringLiteral("Software\\MozillaPlugins");
    QString bestPath;
    QDateTime bestTime;
    // The machine's registrations come first, so they win a tie in time over the user's.
    for (Registry::Root root : {Registry::LocalMachine, Registry::CurrentUser}) {
        if (!registry.hasKey(root, pluginsKey))
            continue;
        const QStringList names = registry.subKeys(root, pluginsKey);
        for (const QString &name : names) {
            const QVariant path = registry.value(root, pluginsKey + QLatin1Char('\\') + name, QStringLiteral("Path"));
            if (path.userType() != QMetaType::QString)
                continue;
            const QFileInfo info(path.toString());
            // The registration's key name plays no part; the file name in its path must match,
            // ignoring case, and the file must exist.
            if (info.fileName().compare(fileName, Qt::CaseInsensitive) != 0 || !info.exists())
                continue;
            // Only a strictly newer file replaces the best, so ties keep the
            // first registration found.
            const QDateTime modified = info.lastModified();
            if (bestPath.isEmpty() || modified > bestTime) {
                bestPath = info.absoluteFilePath();
                bestTime = modified;
            }
        }
    }
    if (!bestPath.isEmpty())
        return bestPath;

    // No registration: a reader's browser folder may hold the file.
    const QString readerKey = QStringLiteral("Software\\Adobe\\Acrobat Reader");
    if (!registry.hasKey(Registry::LocalMachine, readerKey))
        return QString();
    static const QRegularExpression separator(QStringLiteral("[,._]"));
    int bestMajor = 0;
    int bestMinor = 0;
    QString bestVersion;
    const QStringList versions = registry.subKeys(Registry::LocalMachine, readerKey);
    for (const QString &version : versions) {
        const int at = version.indexOf(separator);
        // A key without a separator is not taken for a version.
        if (at < 0)
            continue;
        const int major = version.left(at).toInt();
        bool plain = false;
        // The rest must be one whole number to count: 9.5 gives minor 5, but for 7.0.5 the rest is
        // 0.5, which does not parse and gives 0.
        int minor = version.mid(at + 1).toInt(&plain);
        if (!plain)
            minor = 0;
        // Compared as numbers, not as text, so 10.0 beats 9.5. On a tie the first key found stays.
        if (major > bestMajor || (major == bestMajor && minor > bestMinor)) {
            bestMajor = major;
            bestMinor = minor;
            bestVersion = version;
        }
    }
    if (bestVersion.isEmpty())
        return QString();
    const QVariant folder = registry.value(Registry::LocalMachine,
        readerKey + QLatin1Char('\\') + bestVersion + QStringLiteral("\\InstallPath"), QString());
    if (!folder.isValid())
        return QString();
    // Unlike a registered path, this one is put together without checking that the file exists; a
    // missing file shows only when it is loaded.
    return folder.toString() + QStringLiteral("/Browser/") + fileName;
}

QString findPluginFile(const QString &fileName)
{
    return findPluginFile(fileName, FileRegistry());
}

} // namespace Tavlon
