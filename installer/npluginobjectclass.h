#pragma once

#include "npruntime.h"

#include <QObject>
#include <QScriptClass>

class QScriptContext;
class QScriptEngine;

namespace Tavlon {

class NPluginScriptEngine;

// Holds one reference to a plug-in object for as long as a script object
// wraps it; the engine deletes it when that script object is collected.
class NPluginObjectHolder : public QObject
{
    Q_OBJECT

public:
    NPluginObjectHolder(NPObject *object, NPluginScriptEngine *engine);
    ~NPluginObjectHolder() override;

    // Null once released.
    NPObject *object() const { return m_object; }
    void releaseObject();

private:
    friend class NPluginScriptEngine;

    NPObject *m_object; // one reference owned
    NPluginScriptEngine *m_engine; // not owned; null once the engine is going away
};

// The script class of plug-in objects: property reads, writes and method
// calls from scripts go to the object's NPClass.
class NPluginObjectClass : public QObject, public QScriptClass
{
    Q_OBJECT

public:
    explicit NPluginObjectClass(NPluginScriptEngine *engine);
    ~NPluginObjectClass() override;

    // A new script object for the plug-in object, which it retains.
    QScriptValue wrap(NPObject *object);
    // The plug-in object of a script object of this class, or null.
    NPObject *pluginObject(const QScriptValue &value) const;

    QueryFlags queryProperty(
        const QScriptValue &object, const QScriptString &name, QueryFlags flags, uint *id) override;
    QScriptValue property(const QScriptValue &object, const QScriptString &name, uint id) override;
    void setProperty(QScriptValue &object, const QScriptString &name, uint id, const QScriptValue &value) override;
    QScriptValue::PropertyFlags propertyFlags(const QScriptValue &object, const QScriptString &name, uint id) override;
    QScriptClassPropertyIterator *newIterator(const QScriptValue &object) override;
    QString name() const override;
};

// The native function behind a plug-in object's methods: converts the
// arguments, invokes the method named in the callee's data and converts the
// result; undefined when the call fails. More than 32 arguments are refused.
QScriptValue callPluginMethod(QScriptContext *context, QScriptEngine *engine);

} // namespace Tavlon
