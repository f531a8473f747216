/*
 * Lets a test see host and plug-in activity in one order. PluginFixture keeps the plug-in,
 * registry and log in a temporary directory and sets the environment variable that names the log;
 * TestPluginWidget takes a log path from the test and appends its message hook lines there. Window
 * interface calls and paint rectangles go to the widget's own lists instead, and each recording
 * override still runs its base version. Create the fixture first and check isValid(); its
 * destructor asks the manager to unload the libraries, so widgets should be gone by then.
 */
#pragma once

// The fixture of the plug-in widget tests: the test plug-in installed as the
// only registered npswf32.dll, its log, and a widget that records what reaches
// its window interface.

#include "npluginlibrary.h"
#include "npluginmanager.h"
#include "npluginwidget.h"
#include "scriptenginewarmup.h"
#include "testplugin/testpluginfixture.h"

#include <QPaintEvent>
#include <QTemporaryDir>

namespace TavlonTest {

// Appends a line to the plug-in's log, so that the host's part shows in order
// with the plug-in's.
inline void appendLog(const QString &path, const QString &line)
{
    // Opened and closed for each line, so the text is flushed at once and lands after whatever was
    // written to the log in between.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

class TestPluginWidget : public Tavlon::NPluginWidget
{
public:
    explicit TestPluginWidget(const QString &logPath, QWidget *parent = nullptr)
        : NPluginWidget(parent)
        , m_logPath(logPath)
    {
    }

    QString pluginFileName() const override { return QStringLiteral("npswf32.dll"); }
    QString sourceAnchor() const override { return anchor; }

    int windowMessageHook(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        // Logged ahead of the base call, so this line precedes anything logged while the message
        // is handled.
        appendLog(m_logPath, QStringLiteral("hook message=%1").arg(message));
        return NPluginWidget::windowMessageHook(window, message, wParam, lParam);
    }
    int invalidateRect(NPRect *rect) override
    {
        // The order is top, left, bottom, right: a rect with top 1, left 2, bottom 30 and right 40
        // gives "invalidateRect 1,2,30,40". A null rect gets its own text and is passed on.
        calls << (rect ? QStringLiteral("invalidateRect %1,%2,%3,%4")
                             .arg(rect->top)
                             .arg(rect->left)
                             .arg(rect->bottom)
                             .arg(rect->right)
                       : QStringLiteral("invalidateRect null"));
        return NPluginWidget::invalidateRect(rect);
    }
    int invalidateRegion(NPRegion region) override
    {
        // The base runs first here because the entry holds its result.
        const int result = NPluginWidget::invalidateRegion(region);
        calls << QStringLiteral("invalidateRegion %1").arg(result);
        return result;
    }
    int forceRedraw() override
    {
        calls << QStringLiteral("forceRedraw");
        return NPluginWidget::forceRedraw();
    }
    void pushPopupsEnabledState(bool enabled) override
    {
        calls << QStringLiteral("pushPopupsEnabledState %1").arg(enabled);
        NPluginWidget::pushPopupsEnabledState(enabled);
    }
    void popPopupsEnabledState() override
    {
        calls << QStringLiteral("popPopupsEnabledState");
        NPluginWidget::popPopupsEnabledState();
    }

    using NPluginWidget::processPostRequest;
    using NPluginWidget::processUrlRequest;

    // Returned by sourceAnchor() as it stands at that moment, so set it before the widget asks; it
    // is empty until then.
    QString anchor;
    QStringList calls;
    QList<QRect> paints;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        paints << event->rect();
        NPluginWidget::paintEvent(event);
    }

private:
    QString m_logPath;
};

class PluginFixture
{
public:
    // On any failure m_valid stays false. An empty plug-in path also skips the registration, since
    // the && stops there.
    PluginFixture()
    {
        if (!m_dir.isValid())
            return;
        m_pluginPath = installTestPlugin(m_dir.filePath(QStringLiteral("flash")));
        m_environment.set("TVL_TESTPLUGIN_LOG", QFile::encodeName(logPath()));
        m_valid = !m_pluginPath.isEmpty()
            && registerPlugin(m_environment, m_dir.filePath(QStringLiteral("registry")), m_pluginPath);
    }

    // This body runs before the members are destroyed, so the unloading happens while the plug-in
    // file and the environment settings are still in place.
    ~PluginFixture()
    {
        Tavlon::NPluginManager *manager = Tavlon::NPluginManager::instance();
        manager->setKeepLibrariesLoaded(false);
        for (const QString &library : manager->libraryPaths())
            manager->unloadLibrary(library);
    }

    bool isValid() const { return m_valid; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString pluginPath() const { return m_pluginPath; }
    QString logPath() const { return m_dir.filePath(QStringLiteral("plugin.log")); }
    // Sets a switch of the test plug-in (or any variable) for the fixture's life.
    void set(const char *name, const QByteArray &value) { m_environment.set(name, value); }

    QStringList log() const { return readPluginLog(logPath()); }
    // The log's lines that begin with prefix.
    QStringList lines(const QString &prefix) const
    {
        // A plain prefix test: "hook message=1" also finds "hook message=15".
        QStringList found;
        for (const QString &line : log()) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }
    QStringList calls() const { return pluginCalls(logPath()); }
    void mark(const QString &line) const { appendLog(logPath(), line); }
    // Runs a scenario action in the plug-in's newest instance.
    int run(const QByteArray &action) const { return runPluginAction(m_pluginPath, action); }

private:
    // Declared first and so destroyed last, after the environment guard.
    QTemporaryDir m_dir;
    EnvironmentGuard m_environment;
    QString m_pluginPath;
    bool m_valid = false;
};

} // namespace TavlonTest
