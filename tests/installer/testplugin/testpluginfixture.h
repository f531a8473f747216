#pragma once

// Helpers for tests that drive the test plug-in: installing a copy under a
// plug-in file name, reading its call log, and setting environment switches
// for the length of a test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QStringList>

#include <dlfcn.h>

namespace TavlonTest {

// Sets environment variables and puts back what was there before.
class EnvironmentGuard
{
public:
    EnvironmentGuard() = default;
    EnvironmentGuard(const char *name, const QByteArray &value) { set(name, value); }
    ~EnvironmentGuard()
    {
        for (int i = m_saved.size() - 1; i >= 0; --i) {
            const Saved &saved = m_saved.at(i);
            if (saved.wasSet)
                qputenv(saved.name.constData(), saved.value);
            else
                qunsetenv(saved.name.constData());
        }
    }

    void set(const char *name, const QByteArray &value)
    {
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv(name, value);
    }

private:
    Q_DISABLE_COPY(EnvironmentGuard)
    struct Saved
    {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// Copies the test plug-in (or its build without NP_Shutdown) into folder
// under fileName; returns the copy's path, or an empty text on failure.
inline QString installTestPlugin(
    const QString &folder, const QString &fileName = QStringLiteral("npswf32.dll"), bool withShutdown = true)
{
    const QString source = QString::fromUtf8(withShutdown ? TVL_TESTPLUGIN_PATH : TVL_TESTPLUGIN_NOSHUTDOWN_PATH);
    const QString target = folder + QLatin1Char('/') + fileName;
    QDir().mkpath(folder);
    QFile::remove(target);
    return QFile::copy(source, target) ? target : QString();
}

// The log's lines, in the order the plug-in wrote them.
inline QStringList readPluginLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first word of each line: the call the plug-in received.
inline QStringList pluginCalls(const QString &path)
{
    QStringList calls;
    for (const QString &line : readPluginLog(path))
        calls.append(line.section(QLatin1Char(' '), 0, 0));
    return calls;
}

// Registers the plug-in file as the user's only browser plug-in, in registry
// files below folder: the user file holds the registration, the machine file
// nothing. The guard points the registry at them.
inline bool registerPlugin(EnvironmentGuard &environment, const QString &folder, const QString &pluginPath)
{
    const QString userFolder = folder + QLatin1String("/user");
    const QString machineFolder = folder + QLatin1String("/machine");
    if (!QDir().mkpath(userFolder + QLatin1String("/tavlon")) || !QDir().mkpath(machineFolder))
        return false;
    environment.set("XDG_CONFIG_HOME", QFile::encodeName(userFolder));
    environment.set("XDG_CONFIG_DIRS", QFile::encodeName(machineFolder));
    if (pluginPath.isEmpty())
        return true;
    QString path = pluginPath;
    path.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    QFile file(userFolder + QLatin1String("/tavlon/registry.reg"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text
        = QLatin1String("[HKEY_CURRENT_USER\\Software\\MozillaPlugins\\@tavlon.example/test]\n\"Path\"=\"") + path
        + QLatin1String("\"\n");
    return file.write(text.toUtf8()) > 0;
}

// Runs one scenario action in the loaded copy of the test plug-in at path, on
// its newest instance; answers the action's result, or -2000 when the copy is
// not loaded.
inline int runPluginAction(const QString &path, const QByteArray &action)
{
    // Looks up the loaded library only, and gives back the reference at once,
    // so that the host still unloads it when it is done.
    void *library = dlopen(QFile::encodeName(QFileInfo(path).canonicalFilePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return -2000;
    using Run = int (*)(const char *);
    auto run = reinterpret_cast<Run>(dlsym(library, "tvlTestPluginRun"));
    const int result = run ? run(action.constData()) : -2000;
    dlclose(library);
    return result;
}

// Writes the scenario lines to path.
inline bool writeScenario(const QString &path, const QStringList &lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') > 0;
}

// The tests' presentation: it asks for its data at start, installs on a click
// on the install area and exits on the exit area.
inline QStringList presentationScenario()
{
    return {
        QStringLiteral("start: get xml/map.xml"),
        QStringLiteral("start: get theme.jpg"),
        QStringLiteral("click 60,150,160,185: get install"),
        QStringLiteral("click 70,230,140,260: get exit"),
    };
}

// Points inside the presentation's areas.
inline QPoint installArea()
{
    return QPoint(100, 166);
}

inline QPoint exitArea()
{
    return QPoint(105, 245);
}

} // namespace TavlonTest
