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
#include <QStringList>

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

} // namespace TavlonTest
