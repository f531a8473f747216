/*
 * Exposes plug-in objects to QtScript. wrap puts a retained NPObject into a holder, and the holder
 * becomes the data of a new script object of this class. Script access then runs the other way:
 * from the script value through its data to the holder, and from there to the function table of
 * the object's NPClass. queryProperty decides whether a name is a method or a property, and the id
 * it writes steers property and propertyFlags. Reading a method yields a native function that
 * carries the method's name, and calling it lands in callPluginMethod. Once a holder has released
 * its object, lookups through it find nothing.
 */
#include "npluginobjectclass.h"

#include "npluginbrowserfuncs.h"
#include "npluginscriptengine.h"
#include "scriptvalueobject.h"

#include <QScriptContext>
#include <QScriptString>
#include <QVarLengthArray>

namespace Tavlon {

namespace {

enum PropertyId : uint { PropertyKind = 0, MethodKind = 1 };

// The UTF-8 bytes are a temporary that lasts until the end of this expression, so the pointer is
// good for the duration of the call and no longer.
NPIdentifier identifierOf(const QScriptString &name)
{
    return npnGetStringIdentifier(name.toString().toUtf8().constData());
}

} // namespace

NPluginObjectHolder::NPluginObjectHolder(NPObject *object, NPluginScriptEngine *engine)
    : m_object(npnRetainObject(object))
    , m_engine(engine)
{
    // Registration lets the engine's releasePluginObjects reach objects whose script wrappers are
    // still alive.
    if (m_engine)
        m_engine->m_holders.insert(this);
}

NPluginObjectHolder::~NPluginObjectHolder()
{
    releaseObject();
    // The engine's destructor sets m_engine to null, because m_holders no longer exists when the
    // remaining holders are deleted.
    if (m_engine)
        m_engine->m_holders.remove(this);
}

void NPluginObjectHolder::releaseObject()
{
    NPObject *object = m_object;
    // Cleared before the release, so that code run by the release finds null here, and a second
    // call cannot give the same reference back twice.
    m_object = nullptr;
    npnReleaseObject(object);
}

NPluginObjectClass::NPluginObjectClass(NPluginScriptEngine *engine)
    : QObject(engine)
    , QScriptClass(engine)
{
}

NPluginObjectClass::~NPluginObjectClass() = default;

QScriptValue NPluginObjectClass::wrap(NPObject *object)
{
    auto *scriptEngine = static_cast<NPluginScriptEngine *>(engine());
    auto *holder = new NPluginObjectHolder(object, scriptEngine);
    const QScriptValue data = scriptEngine->newQObject(holder, QScriptEngine::ScriptOwnership);
    // Each call makes a fresh holder and script object. Wrapping the same NPObject twice gives two
    // script objects that are not identical to a script, each with its own reference.
    return scriptEngine->newObject(this, data);
}

NPObject *NPluginObjectClass::pluginObject(const QScriptValue &value) const
{
    // The data of a value from another class may be anything, so the class is compared before the
    // data is looked at.
    if (value.scriptClass() != this)
        return nullptr;
    auto *holder = qobject_cast<NPluginObjectHolder *>(value.data().toQObject());
    return holder ? holder->object() : nullptr;
}

QScriptClass::QueryFlags NPluginObjectClass::queryProperty(
    const QScriptValue &object, const QScriptString &name, QueryFlags flags, uint *id)
{
    NPObject *pluginObject = this->pluginObject(object);
    if (!pluginObject || !pluginObject->_class)
        return QueryFlags();
    const NPClass *npClass = pluginObject->_class;
    const NPIdentifier identifier = identifierOf(name);
    // Methods are asked about first, so a name that is both counts as a method. Read access alone
    // is claimed for it, which keeps writes to that name away from setProperty.
    if (npClass->hasMethod && npClass->hasMethod(pluginObject, identifier)) {
        *id = MethodKind;
        return HandlesReadAccess;
    }
    *id = PropertyKind;
    // The access the engine asked about, read, write or both, is claimed unchanged.
    if (npClass->hasProperty && npClass->hasProperty(pluginObject, identifier))
        return flags;
    return QueryFlags();
}

QScriptValue NPluginObjectClass::property(const QScriptValue &object, const QScriptString &name, uint id)
{
    if (id == MethodKind) {
        // Reading a method does not call the plug-in. A new function is made for each read, and
        // the name stored in its data is what callPluginMethod later looks up.
        QScriptValue method = engine()->newFunction(callPluginMethod);
        method.setData(QScriptValue(name.toString()));
        return method;
    }
    NPObject *pluginObject = this->pluginObject(object);
    if (!pluginObject || !pluginObject->_class || !pluginObject->_class->getProperty)
        return QScriptValue();
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    if (!pluginObject->_class->getProperty(pluginObject, identifierOf(name), &result))
        return QScriptValue();
    // Converted before the release, which gives up whatever string or object the variant holds.
    const QScriptValue value = variantToScriptValue(result, engine());
    npnReleaseVariantValue(&result);
    return value;
}

void NPluginObjectClass::setProperty(QScriptValue &object, const QScriptString &name, uint, const QScriptValue &value)
{
    NPObject *pluginObject = this->pluginObject(object);
    NPVariant variant;
    bool done = false;
    // The variant is released just when the conversion filled it. A failed conversion, a released
    // object, a class without setProperty and a refusal by the plug-in all leave done false and
    // raise the script error.
    if (scriptValueToVariant(value, &variant)) {
        if (pluginObject && pluginObject->_class && pluginObject->_class->setProperty)
            done = pluginObject->_class->setProperty(pluginObject, identifierOf(name), &variant);
        npnReleaseVariantValue(&variant);
    }
    if (!done)
        engine()->currentContext()->throwError(QStringLiteral("Error while set property to object"));
}

QScriptValue::PropertyFlags NPluginObjectClass::propertyFlags(const QScriptValue &, const QScriptString &, uint id)
{
    if (id == MethodKind)
        return QScriptValue::Undeletable | QScriptValue::QObjectMember;
    return QScriptValue::Undeletable;
}

QScriptClassPropertyIterator *NPluginObjectClass::newIterator(const QScriptValue &)
{
    // Without an iterator, a for-in loop over the object does not list the plug-in's own
    // properties.
    return nullptr;
}

QString NPluginObjectClass::name() const
{
    return QStringLiteral("PluginObject");
}

QScriptValue callPluginMethod(QScriptContext *context, QScriptEngine *engine)
{
    auto *scriptEngine = qobject_cast<NPluginScriptEngine *>(engine);
    const int count = context->argumentCount();
    if (!scriptEngine || count > MaxPluginArguments)
        return QScriptValue();
    // The target is the object the method is called on. After "var f = obj.m", a plain "f()" has
    // no plug-in object as its this value and yields undefined.
    NPObject *object = scriptEngine->objectClass()->pluginObject(context->thisObject());
    if (!object || !object->_class || !object->_class->invoke)
        return QScriptValue();

    QVarLengthArray<NPVariant, MaxPluginArguments> arguments(count);
    for (int i = 0; i < count; ++i)
        scriptValueToVariant(context->argument(i), &arguments[i]);
    const NPIdentifier method = npnGetStringIdentifier(context->callee().data().toString().toUtf8().constData());
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    const bool invoked = object->_class->invoke(object, method, arguments.constData(), uint32_t(count), &result);
    QScriptValue value;
    // The value goes back as the function's own result: setting it as the
    // context's return value as well writes into the caller's frame, which
    // loses it when the call is assigned at the top level of a script. A
    // result the script cannot hold (invalid) is undefined to it.
    if (invoked) {
        value = variantToScriptValue(result, engine);
        npnReleaseVariantValue(&result);
    }
    // The arguments stay this function's to release, whether or not the plug-in accepted the call.
    for (NPVariant &argument : arguments)
        npnReleaseVariantValue(&argument);
    return value;
}

} // namespace Tavlon
