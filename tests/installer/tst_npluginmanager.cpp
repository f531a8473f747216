/*
 * Checks how a plug-in file is found, from registrations and from the reader's folder, and how the
 * manager loads, shares, keeps and unloads plug-in libraries. The test plug-in writes each of its
 * entry points to a log named by an environment variable, and the tests compare the order of those
 * calls. The manager is a single object shared by all tests, so cleanup() has to bring it back to
 * an empty state. A library stays in use while its use count is above zero; lowering the count and
 * calling releaseLibrary() are two separate steps.
 */
#include "testsupport.h"

#include "memoryregistry.h"
#include "npluginlibrary.h"
#include "npluginmanager.h"
#include "testplugin/testpluginfixture.h"

#include <QTemporaryDir>

using namespace Tavlon;
using TavlonTest::EnvironmentGuard;
using TavlonTest::installTestPlugin;
using TavlonTest::pluginCalls;
using TavlonTest::readPluginLog;

class tst_NPluginManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void findPluginFile_data();
    void findPluginFile();
    void readerFolderFallback_data();
    void readerFolderFallback();
    void registrationBeatsReaderFolder();
    void platformRegistryFindsThePlugin();

    void loadErrors_data();
    void loadErrors();
    void loadHandsBothTablesOnce();
    void lastReleaseShutsDown();
    void keptLibraryStaysUntilQuit();
    void applicationQuitUnloadsOnlyUnused();

private:
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // Created in init() and deleted in cleanup(), so every test and every data row works in a new,
    // empty folder.
    QTemporaryDir *m_dir = nullptr;
    QString m_savedDirectory;
};

// QtTest calls this before each test function and again before each data row. If a check fails
// here, the test itself is skipped.
void tst_NPluginManager::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_savedDirectory = QDir::currentPath();
    // A current directory of our own, to see that loading puts it back.
    QDir().mkpath(path("elsewhere"));
    QVERIFY(QDir::setCurrent(path("elsewhere")));
}

void tst_NPluginManager::cleanup()
{
    // This also runs after a failed test. The manager outlives the test, so a library or a keep
    // flag left behind would change the results of the next one.
    NPluginManager *manager = NPluginManager::instance();
    manager->setKeepLibrariesLoaded(false);
    for (const QString &library : manager->libraryPaths())
        manager->unloadLibrary(library);
    // The current directory lies inside the temporary folder, so it is restored before that folder
    // is removed.
    QDir::setCurrent(m_savedDirectory);
    delete m_dir;
    m_dir = nullptr;
}

// Registrations are "root|key|path": root LM or CU; path relative to the
// test folder, "dword" for a number, or "bytes:" and a path for a value that
// is not text. Files are "path=seconds", their modification times.
void tst_NPluginManager::findPluginFile_data()
{
    QTest::addColumn<QStringList>("registrations");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    const QString name = "npswf32.dll";
    // The user's entry is registered first and the machine's entry still wins, so a tie is settled
    // by the root and not by the order of registering.
    QTest::newRow("equal times prefer the machine")
        << QStringList {"CU|User|b/npswf32.dll", "LM|Machine|a/npswf32.dll"}
        << QStringList {"a/npswf32.dll=0", "b/npswf32.dll=0"} << name << "a/npswf32.dll";
    // With equal times the first key, P1, wins, although its path sorts after the other one.
    QTest::newRow("equal times prefer the lower index")
        << QStringList {"LM|P1|b/npswf32.dll", "LM|P2|a/npswf32.dll"}
        << QStringList {"a/npswf32.dll=0", "b/npswf32.dll=0"} << name << "b/npswf32.dll";
    // A newer file beats both preferences: 60 seconds are enough for the user's entry to win over
    // the machine's.
    QTest::newRow("newer user file wins")
        << QStringList {"LM|P1|a/npswf32.dll", "CU|P2|b/npswf32.dll"}
        << QStringList {"a/npswf32.dll=0", "b/npswf32.dll=60"} << name << "b/npswf32.dll";
    QTest::newRow("newer later index wins")
        << QStringList {"LM|P1|a/npswf32.dll", "LM|P2|b/npswf32.dll"}
        << QStringList {"a/npswf32.dll=0", "b/npswf32.dll=60"} << name << "b/npswf32.dll";
    QTest::newRow("older later file loses")
        << QStringList {"LM|P1|a/npswf32.dll", "CU|P2|b/npswf32.dll"}
        << QStringList {"a/npswf32.dll=60", "b/npswf32.dll=0"} << name << "a/npswf32.dll";
    // File names are compared without regard to case, and the answer keeps the spelling of the
    // registration, not that of the question. The next row checks the opposite direction.
    QTest::newRow("registered in capitals")
        << QStringList {"LM|P1|c/NPSWF32.DLL"} << QStringList {"c/NPSWF32.DLL=0"} << name << "c/NPSWF32.DLL";
    QTest::newRow("asked in capitals") << QStringList {"LM|P1|a/npswf32.dll"} << QStringList {"a/npswf32.dll=0"}
                                       << "NPSWF32.DLL"
                                       << "a/npswf32.dll";
    QTest::newRow("number Path skipped") << QStringList {"LM|P1|dword", "LM|P2|b/npswf32.dll"}
                                         << QStringList {"b/npswf32.dll=0"} << name << "b/npswf32.dll";
    // The bytes spell the path of a file that exists and is newer by 60 seconds. It would win if
    // it were read as text, so getting b proves that the value was skipped.
    QTest::newRow("binary Path skipped") << QStringList {"LM|P1|bytes:a/npswf32.dll", "CU|P2|b/npswf32.dll"}
                                         << QStringList {"a/npswf32.dll=60", "b/npswf32.dll=0"} << name
                                         << "b/npswf32.dll";
    QTest::newRow("missing file never wins") << QStringList {"LM|P1|gone/npswf32.dll", "CU|P2|b/npswf32.dll"}
                                             << QStringList {"b/npswf32.dll=0"} << name << "b/npswf32.dll";
    QTest::newRow("only a missing file") << QStringList {"LM|P1|gone/npswf32.dll"} << QStringList {} << name
                                         << QString();
    // The second name ends in the wanted one, so this row would fail if only the end of the path
    // were compared.
    QTest::newRow("another file name") << QStringList {"LM|P1|a/other.dll", "LM|P2|a/xnpswf32.dll"}
                                       << QStringList {"a/other.dll=0", "a/xnpswf32.dll=0"} << name << QString();
    QTest::newRow("empty name") << QStringList {"LM|P1|a/npswf32.dll"} << QStringList {"a/npswf32.dll=0"} << QString()
                                << QString();
    QTest::newRow("nothing registered") << QStringList {} << QStringList {"a/npswf32.dll=0"} << name << QString();
}

void tst_NPluginManager::findPluginFile()
{
    QFETCH(QStringList, registrations);
    QFETCH(QStringList, files);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);

    // One base time is shared by all files of a row, so entries with the same number of seconds
    // tie exactly. Going back one day keeps the later times in the past.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (const QString &entry : files) {
        const QString file = path(entry.section('=', 0, 0));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The time is set last, and nothing is written to the file afterwards, as a write would
        // replace it with the current time.
        QVERIFY(f.setFileTime(base.addSecs(entry.section('=', 1).toInt()), QFileDevice::FileModificationTime));
    }
    MemoryRegistry registry;
    for (const QString &entry : registrations) {
        const QStringList parts = entry.split('|');
        const Registry::Root root = parts.at(0) == "LM" ? Registry::LocalMachine : Registry::CurrentUser;
        const QString key = "Software\\MozillaPlugins\\" + parts.at(1);
        // The type of the variant decides the type of the registry value: unsigned for a number,
        // QByteArray for binary data, QString for text. The 6 is the length of "bytes:".
        QVariant value;
        if (parts.at(2) == "dword")
            value = 5u;
        else if (parts.at(2).startsWith("bytes:"))
            value = path(parts.at(2).mid(6)).toUtf8();
        else
            value = path(parts.at(2));
        registry.setValue(root, key, "Path", value);
    }

    // An empty expectation is handled apart, because path() of an empty name gives the test folder
    // and not an empty string.
    QCOMPARE(Tavlon::findPluginFile(fileName, registry), expected.isEmpty() ? QString() : path(expected));
}

// Versions are key names under the reader's key, in enumeration order; a
// trailing "!" leaves that version without an install folder.
void tst_NPluginManager::readerFolderFallback_data()
{
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QString>("winner");

    QStringList order {"10.1", "10.1.2", "9.0"};
    // next_permutation() only visits every order when it starts from the sorted one. Three
    // versions give 6 rows, and 10.1 wins in each, so the result does not depend on the order of
    // enumeration and 10.1.2 never beats 10.1.
    std::sort(order.begin(), order.end());
    do {
        QTest::newRow(qPrintable(order.join(' '))) << order << "10.1";
    } while (std::next_permutation(order.begin(), order.end()));
    // 11 would be the greatest number, but a name without a separator is not taken as a version.
    QTest::newRow("no separator skipped") << QStringList {"11", "9.0"} << "9.0";
    // All three separators are understood, so the minor numbers compared are 2, 3 and 1.
    QTest::newRow("comma and underscore") << QStringList {"10,2", "10_3", "10.1"} << "10_3";
    // The parts are compared as numbers, the major one first. As text, "9.9" would come after
    // "10.0".
    QTest::newRow("greater major wins over minor") << QStringList {"9.9", "10.0"} << "10.0";
    QTest::newRow("zero version never wins") << QStringList {"0.0"} << QString();
    // The winner is chosen before its folder is looked at. 10.1 wins, has no folder, and the
    // search does not go back to 9.0.
    QTest::newRow("winner without install folder") << QStringList {"9.0", "10.1!"} << QString();
    QTest::newRow("no versions") << QStringList {} << QString();
}

void tst_NPluginManager::readerFolderFallback()
{
    QFETCH(QStringList, versions);
    QFETCH(QString, winner);

    const QString readerKey = "Software\\Adobe\\Acrobat Reader";
    MemoryRegistry registry;
    // Created up front, so that the row without versions tests an existing key with nothing below
    // it.
    registry.createKey(Registry::LocalMachine, readerKey);
    for (QString version : versions) {
        const bool noFolder = version.endsWith('!');
        version.remove('!');
        // The version's key is created even when it gets no folder; otherwise it would not be
        // enumerated and could not win.
        registry.createKey(Registry::LocalMachine, readerKey + "\\" + version);
        if (!noFolder)
            registry.setValue(Registry::LocalMachine, readerKey + "\\" + version + "\\InstallPath", QString(),
                QString("/opt/reader " + version));
    }

    // The file is not looked for: the reader's folder is the answer.
    QCOMPARE(Tavlon::findPluginFile("npswf32.dll", registry),
        winner.isEmpty() ? QString() : QString("/opt/reader " + winner + "/Browser/npswf32.dll"));
}

void tst_NPluginManager::registrationBeatsReaderFolder()
{
    MemoryRegistry registry;
    registry.setValue(Registry::LocalMachine, "Software\\Adobe\\Acrobat Reader\\10.1\\InstallPath", QString(),
        QString("/opt/reader"));
    // Shows first that the reader's folder is a valid answer on its own. Without this, the last
    // check could not tell whether the registration really took precedence.
    QCOMPARE(Tavlon::findPluginFile("npswf32.dll", registry), QString("/opt/reader/Browser/npswf32.dll"));

    const QString plugin = installTestPlugin(path("flash"));
    QVERIFY(!plugin.isEmpty());
    registry.setValue(Registry::CurrentUser, "Software\\MozillaPlugins\\@example.com/Player", "Path", plugin);
    QCOMPARE(Tavlon::findPluginFile("npswf32.dll", registry), plugin);
}

void tst_NPluginManager::platformRegistryFindsThePlugin()
{
    const QString plugin = installTestPlugin(path("flash"));
    QVERIFY(!plugin.isEmpty());
    QDir().mkpath(path("config/tavlon"));
    QFile file(path("config/tavlon/registry.reg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Software\\MozillaPlugins\\@example.com/Player]\n\"Path\"=\"" + plugin.toUtf8() + "\"\n");
    // Closed before the search, so that the whole text is on disk when the registry file is read.
    file.close();
    EnvironmentGuard environment("XDG_CONFIG_HOME", path("config").toUtf8());
    // Points the machine-wide settings at a folder that does not exist, so registrations on the
    // computer running the test cannot change the result.
    environment.set("XDG_CONFIG_DIRS", path("no-machine-config").toUtf8());

    QCOMPARE(Tavlon::findPluginFile("npswf32.dll"), plugin);
    QCOMPARE(Tavlon::findPluginFile("other.dll"), QString());
}

void tst_NPluginManager::loadErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fail");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("calls");

    // The error tells how far loading came: 2 when the file could not be loaded at all, 3 when a
    // required function is missing, 4 when an entry function reports failure. Once "load" has been
    // logged, the failed attempt must end in "unload".
    QTest::newRow("text file") << "text" << QByteArray() << 2 << QStringList {};
    QTest::newRow("missing file") << "missing" << QByteArray() << 2 << QStringList {};
    QTest::newRow("no NP_Shutdown") << "noshutdown" << QByteArray() << 3 << QStringList {"load", "unload"};
    QTest::newRow("NP_GetEntryPoints fails")
        << "plugin" << QByteArray("getentrypoints") << 4 << QStringList {"load", "NP_GetEntryPoints", "unload"};
    // After a failed NP_Initialize the library is unloaded without NP_Shutdown. The failure list
    // also names "new", which loading does not reach.
    QTest::newRow("NP_Initialize fails") << "plugin" << QByteArray("new,initialize") << 4
                                         << QStringList {"load", "NP_GetEntryPoints", "NP_Initialize", "unload"};
}

void tst_NPluginManager::loadErrors()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, fail);
    QFETCH(int, error);
    QFETCH(QStringList, calls);

    // For the kind "missing" nothing below creates this file, so the path leads nowhere.
    QString file = path("plugin/x.dll");
    if (kind == "text") {
        QDir().mkpath(path("plugin"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    } else if (kind == "noshutdown" || kind == "plugin") {
        file = installTestPlugin(path("plugin"), "npswf32.dll", kind == "plugin");
        QVERIFY(!file.isEmpty());
    }
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", path("plugin.log").toUtf8());
    environment.set("TVL_TESTPLUGIN_FAIL", fail);

    NPluginManager *manager = NPluginManager::instance();
    // A failed load must leave no trace: no library in the list, and the current directory as it
    // was, although loading changes it on the way.
    QCOMPARE(manager->loadLibrary(file), nullptr);
    QCOMPARE(manager->lastError(), error);
    QVERIFY(manager->libraryPaths().isEmpty());
    QCOMPARE(QDir::currentPath(), path("elsewhere"));
    QCOMPARE(pluginCalls(path("plugin.log")), calls);
}

void tst_NPluginManager::loadHandsBothTablesOnce()
{
    const QString plugin = installTestPlugin(path("flash"));
    QVERIFY(!plugin.isEmpty());
    // A link gives the file a second name. The manager has to resolve it to the real file, or the
    // plug-in would be initialised twice.
    QVERIFY(QFile::link(plugin, path("link.dll")));
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", path("plugin.log").toUtf8());

    NPluginManager *manager = NPluginManager::instance();
    NPluginLibrary *library = manager->loadLibrary(plugin);
    QVERIFY(library);
    QCOMPARE(QDir::currentPath(), path("elsewhere"));
    QVERIFY(library->pluginFuncs()->newp);

    // Other spellings of the same file find the loaded library.
    QCOMPARE(manager->loadLibrary(path("flash/./nothing/../npswf32.dll")), library);
    QCOMPARE(manager->loadLibrary(path("link.dll")), library);
    // The next call uses a bare file name, which is resolved against the current directory.
    QDir::setCurrent(path("flash"));
    QCOMPARE(manager->loadLibrary("npswf32.dll"), library);
    QCOMPARE(manager->libraryPaths(), QStringList {QFileInfo(plugin).canonicalFilePath()});

    // Four calls to loadLibrary() leave one set of start-up lines. The first shows that the
    // plug-in's own folder is the current directory while it loads. The table sizes come from
    // sizeof, as they differ between 32-bit and 64-bit builds.
    const QStringList expected {
        "load cwd=" + QFileInfo(plugin).absolutePath(),
        QString("NP_GetEntryPoints size=%1 version=0").arg(sizeof(NPPluginFuncs)),
        QString("NP_Initialize size=%1 version=22").arg(sizeof(NPNetscapeFuncs)),
    };
    QCOMPARE(readPluginLog(path("plugin.log")), expected);
}

void tst_NPluginManager::lastReleaseShutsDown()
{
    const QString plugin = installTestPlugin(path("flash"));
    QVERIFY(!plugin.isEmpty());
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", path("plugin.log").toUtf8());
    NPluginManager *manager = NPluginManager::instance();
    NPluginLibrary *library = manager->loadLibrary(plugin);
    QVERIFY(library);

    // The count goes 1, 2 and back to 1, so the release that follows finds the library still in
    // use and leaves it loaded. Releasing does not lower the count itself; that has to be done
    // first.
    library->increaseUseCount();
    library->increaseUseCount();
    library->decreaseUseCount();
    manager->releaseLibrary(library);
    QCOMPARE(manager->libraryPaths().size(), 1);
    QCOMPARE(pluginCalls(path("plugin.log")), (QStringList {"load", "NP_GetEntryPoints", "NP_Initialize"}));

    library->decreaseUseCount();
    manager->releaseLibrary(library);
    QVERIFY(manager->libraryPaths().isEmpty());
    QCOMPARE(pluginCalls(path("plugin.log")),
        (QStringList {"load", "NP_GetEntryPoints", "NP_Initialize", "NP_Shutdown", "unload"}));

    // A later load makes and initialises a new library.
    QVERIFY(manager->loadLibrary(plugin));
    // Skips the five calls of the first life, from "load" to "unload". What follows is a complete
    // new start-up.
    QCOMPARE(pluginCalls(path("plugin.log")).mid(5), (QStringList {"load", "NP_GetEntryPoints", "NP_Initialize"}));
}

void tst_NPluginManager::keptLibraryStaysUntilQuit()
{
    const QString plugin = installTestPlugin(path("flash"));
    QVERIFY(!plugin.isEmpty());
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", path("plugin.log").toUtf8());
    // Makes the test plug-in ask the host to keep it loaded when an instance is created. This must
    // be set before that instance exists.
    environment.set("TVL_TESTPLUGIN_KEEP", "1");
    NPluginManager *manager = NPluginManager::instance();
    NPluginLibrary *library = manager->loadLibrary(plugin);
    QVERIFY(library);

    // An instance of the plug-in asks to be kept while it runs.
    int hostRecord = 0;
    NPP_t npp {nullptr, &hostRecord};
    // No widget is involved in this test, so it does the counting around the instance itself.
    library->increaseUseCount();
    QCOMPARE(library->pluginFuncs()->newp(
                 const_cast<char *>("application/x-test"), &npp, NP_EMBED, 0, nullptr, nullptr, nullptr),
        NPERR_NO_ERROR);
    QVERIFY(readPluginLog(path("plugin.log")).contains("NPP_New keep=0"));
    QVERIFY(manager->keepLibrariesLoaded());
    QCOMPARE(library->pluginFuncs()->destroy(&npp, nullptr), NPERR_NO_ERROR);
    library->decreaseUseCount();
    manager->releaseLibrary(library);
    // The count is back to zero and the library was released, yet it stays because of the keep
    // flag.
    QCOMPARE(manager->libraryPaths().size(), 1);
    QVERIFY(!pluginCalls(path("plugin.log")).contains("NP_Shutdown"));

    // Calls the slot by name, without an event loop. It has to clear the flag as well as unload
    // what is unused.
    QVERIFY(QMetaObject::invokeMethod(manager, "applicationQuit"));
    QVERIFY(!manager->keepLibrariesLoaded());
    QVERIFY(manager->libraryPaths().isEmpty());
    QCOMPARE(pluginCalls(path("plugin.log")).mid(5), (QStringList {"NPP_Destroy", "NP_Shutdown", "unload"}));
}

void tst_NPluginManager::applicationQuitUnloadsOnlyUnused()
{
    NPluginManager *manager = NPluginManager::instance();
    const QString used = installTestPlugin(path("used"));
    const QString unused = installTestPlugin(path("unused"));
    QVERIFY(!used.isEmpty() && !unused.isEmpty());
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", path("used.log").toUtf8());
    NPluginLibrary *usedLibrary = manager->loadLibrary(used);
    QVERIFY(usedLibrary);
    // The variable is changed between the two loads to give each library its own log. The first
    // keeps writing to used.log, as the checks at the end show.
    environment.set("TVL_TESTPLUGIN_LOG", path("unused.log").toUtf8());
    QVERIFY(manager->loadLibrary(unused));
    usedLibrary->increaseUseCount();
    // With the flag set and a use count of zero, the second library would stay after a release.
    // Quitting must remove it all the same.
    manager->setKeepLibrariesLoaded(true);

    // The application's own quitting reaches the manager.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The timer fires once the event loop runs; a quit() before exec() would have no effect. The
    // loop then ends with 0.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!manager->keepLibrariesLoaded());
    // Quitting does not unload a library with a running instance, since its code is still needed.
    QCOMPARE(manager->libraryPaths(), QStringList {QFileInfo(used).canonicalFilePath()});
    QCOMPARE(pluginCalls(path("unused.log")).mid(3), (QStringList {"NP_Shutdown", "unload"}));
    QCOMPARE(pluginCalls(path("used.log")), (QStringList {"load", "NP_GetEntryPoints", "NP_Initialize"}));

    // Quitting cleared the wish to keep libraries: the last instance unloads.
    usedLibrary->decreaseUseCount();
    // This release does unload, because the count is zero and the keep flag is gone. The shutdown
    // is then logged after the three start-up calls.
    manager->releaseLibrary(usedLibrary);
    QVERIFY(manager->libraryPaths().isEmpty());
    QCOMPARE(pluginCalls(path("used.log")).mid(3), (QStringList {"NP_Shutdown", "unload"}));
}

TVL_TEST_MAIN(tst_NPluginManager)
#include "tst_npluginmanager.moc"
