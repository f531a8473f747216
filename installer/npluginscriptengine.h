#pragma once

#include <QScriptEngine>
#include <QSet>

namespace Tavlon {

class NPluginObjectClass;
class NPluginObjectHolder;

// The script engine of one plug-in widget: QtScript with the class through
// which scripts reach the plug-in's objects.
class NPluginScriptEngine : public QScriptEngine
{
    Q_OBJECT

public:
    explicit NPluginScriptEngine(QObject *parent = nullptr);
    ~NPluginScriptEngine() override;

    NPluginObjectClass *objectClass() const { return m_objectClass; }

    // Releases the plug-in object of every holder still alive. Their script
    // objects stay but no longer reach the plug-in; called before the
    // plug-in's library goes away.
    void releasePluginObjects();
    int livePluginObjectCount() const;

private:
    friend class NPluginObjectHolder;

    NPluginObjectClass *m_objectClass; // owned
    QSet<NPluginObjectHolder *> m_holders; // not owned: the engine's script-owned objects
};

} // namespace Tavlon
