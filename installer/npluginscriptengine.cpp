/*
 * Provides a QtScript engine with one class for plug-in objects and tracks the holders, which add
 * and remove themselves.
 */
#include "npluginscriptengine.h"

#include "npluginobjectclass.h"

namespace Tavlon {

NPluginScriptEngine::NPluginScriptEngine(QObject *parent)
    : QScriptEngine(parent)
    , m_objectClass(new NPluginObjectClass(this))
{
}

NPluginScriptEngine::~NPluginScriptEngine()
{
    // The engine's own teardown deletes the holders after this class is gone.
    releasePluginObjects();
    // Cuts the way back, so a holder deleted later does not reach into the destroyed set.
    for (NPluginObjectHolder *holder : qAsConst(m_holders))
        holder->m_engine = nullptr;
    m_holders.clear();
    // Also a child of this engine; deleting it here takes it off the child list.
    delete m_objectClass;
}

void NPluginScriptEngine::releasePluginObjects()
{
    for (NPluginObjectHolder *holder : qAsConst(m_holders))
        holder->releaseObject();
}

int NPluginScriptEngine::livePluginObjectCount() const
{
    int count = 0;
    for (NPluginObjectHolder *holder : m_holders) {
        // Released holders stay in the set until collected, so they are skipped.
        if (holder->object())
            ++count;
    }
    return count;
}

} // namespace Tavlon
