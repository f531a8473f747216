/*
 * Lets a plug-in work on QtScript values through NPObject calls, and turns values into variants
 * and back. A table of callbacks finds the script value inside the object it is given, looks up or
 * changes a property by identifier, and answers through the two converters. Those converters undo
 * each other's wrapping: a script value that went out as an object comes back as itself, and so
 * does a plug-in object. Objects hold their value until they are deallocated, and callbacks cast
 * without checking, so code outside the table must test the class first.
 */
#include "scriptvalueobject.h"

#include "npluginbrowserfuncs.h"
#include "npluginobjectclass.h"
#include "npluginscriptengine.h"

#include <QScriptEngine>

#include <limits>
#include <stdlib.h>
#include <string.h>

namespace Tavlon {

namespace {

const NPluginIdentifier *identifierOf(NPIdentifier identifier)
{
    return static_cast<const NPluginIdentifier *>(identifier);
}

// A null identifier counts as an integer, which keeps null away from nameOf(); code that reads the
// integer must still test for null itself.
bool isIntegerIdentifier(NPIdentifier identifier)
{
    return !identifier || identifierOf(identifier)->kind == NPluginIdentifier::IntegerKind;
}

QString nameOf(NPIdentifier identifier)
{
    return QString::fromUtf8(identifierOf(identifier)->name);
}

// The cast is unchecked, so the object must be one of this class. The reference lets create() and
// setProperty() change the stored value in place.
QScriptValue &valueRef(NPObject *object)
{
    return static_cast<ScriptValueObject *>(object)->value;
}

// QtScript keeps numbers as tagged words: a NaN with payload bits would be
// read back as a pointer, so every NaN enters as the one quiet NaN.
QScriptValue numberValue(double number)
{
    return QScriptValue(qIsNaN(number) ? qQNaN() : number);
}

// The engine takes text of an int's length at most; the length of a plug-in's
// string is 32 unsigned bits.
bool fitsInt(uint32_t length)
{
    // 2147483647 passes and 2147483648 does not. Without the test a length of 4294967295 would
    // become -1 as an int, which QString::fromUtf8() takes to mean "up to the terminating zero".
    return length <= uint32_t(std::numeric_limits<int>::max());
}

QScriptValue lookUp(NPObject *object, NPIdentifier identifier, const QScriptValue::ResolveFlags &mode)
{
    const QScriptValue &value = valueRef(object);
    if (isIntegerIdentifier(identifier))
        return identifier ? value.property(quint32(identifierOf(identifier)->value), mode) : QScriptValue();
    return value.property(nameOf(identifier), mode);
}

NPObject *allocate(NPP, NPClass *)
{
    return new ScriptValueObject;
}

// Deleting as the full type is what destroys the QScriptValue member and lets go of its script
// object.
void deallocate(NPObject *object)
{
    delete static_cast<ScriptValueObject *>(object);
}

void invalidate(NPObject *) { }

bool hasMethod(NPObject *object, NPIdentifier name)
{
    if (isIntegerIdentifier(name))
        return false;
    // Only members that come from a QObject count; a plain script function gives false here
    // although invoke() can call it.
    return valueRef(object).propertyFlags(nameOf(name), QScriptValue::ResolveFull) & QScriptValue::QObjectMember;
}

bool invoke(NPObject *object, NPIdentifier name, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    // Set first, so that each early return leaves the caller a void variant and not leftover
    // memory.
    VOID_TO_NPVARIANT(*result);
    if (isIntegerIdentifier(name))
        return false;
    QScriptValue &value = valueRef(object);
    QScriptEngine *engine = value.engine();
    QString method = nameOf(name);
    // An empty name is looked up as the property "Function"; the wrapped value itself is not
    // called.
    if (method.isEmpty())
        method = QStringLiteral("Function");
    QScriptValue function = value.property(method, QScriptValue::ResolveFull);
    if (!engine || !function.isFunction() || (argCount && !args))
        return false;
    const QScriptValueList arguments = variantsToScriptValues(args, argCount, engine);
    // A refused argument refuses the call.
    for (const QScriptValue &argument : arguments) {
        if (!argument.isValid())
            return false;
    }
    // The wrapped value is passed as "this", so a function found on its prototype still acts on
    // this object.
    const QScriptValue answer = function.call(value, arguments);
    // A throwing function failed: the plug-in gets no error object as its answer.
    if (engine->hasUncaughtException()) {
        engine->clearExceptions();
        return false;
    }
    return scriptValueToVariant(answer, result);
}

bool invokeDefault(NPObject *object, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    // Going through invoke() gives a default call the same argument checks and exception handling.
    return invoke(object, npnGetStringIdentifier(""), args, argCount, result);
}

bool hasProperty(NPObject *object, NPIdentifier name)
{
    const QScriptValue property = lookUp(object, name, QScriptValue::ResolveFull);
    // A property that exists but holds undefined is reported as absent, while one that holds null
    // is present.
    return property.isValid() && !property.isUndefined();
}

bool getProperty(NPObject *object, NPIdentifier name, NPVariant *result)
{
    VOID_TO_NPVARIANT(*result);
    // A missing property gives false; one that holds undefined gives true. The result is void in
    // both cases.
    return scriptValueToVariant(lookUp(object, name, QScriptValue::ResolvePrototype), result);
}

bool setProperty(NPObject *object, NPIdentifier name, const NPVariant *variant)
{
    if (!variant)
        return false;
    QScriptValue &value = valueRef(object);
    const QScriptValue converted = variantToScriptValue(*variant, value.engine());
    // An invalid value would delete the property.
    if (!converted.isValid())
        return false;
    if (isIntegerIdentifier(name)) {
        if (name)
            value.setProperty(quint32(identifierOf(name)->value), converted, QScriptValue::KeepExistingFlags);
    } else {
        value.setProperty(nameOf(name), converted, QScriptValue::KeepExistingFlags);
    }
    return true;
}

bool removeProperty(NPObject *object, NPIdentifier name)
{
    // A null identifier also ends here, because lookUp() gives an invalid value for it; the
    // dereference below relies on that.
    if (!lookUp(object, name, QScriptValue::ResolvePrototype).isValid())
        return false;
    QScriptValue &value = valueRef(object);
    if (isIntegerIdentifier(name))
        value.setProperty(quint32(identifierOf(name)->value), QScriptValue());
    else
        value.setProperty(nameOf(name), QScriptValue());
    return true;
}

// The entries are positional and must follow the order of NPClass; the two nulls at the end leave
// out enumeration and construction. The table's address is also the mark by which
// isScriptValueObject() knows these objects.
NPClass scriptValueClass = {
    1,
    allocate,
    deallocate,
    invalidate,
    hasMethod,
    invoke,
    invokeDefault,
    hasProperty,
    getProperty,
    setProperty,
    removeProperty,
    nullptr,
    nullptr,
};

} // namespace

// Calls allocate() directly, so the class and the reference count have to be filled in here. Each
// call makes a new object, even for the same value.
NPObject *ScriptValueObject::create(const QScriptValue &value)
{
    NPObject *object = scriptValueClass.allocate(nullptr, &scriptValueClass);
    object->_class = &scriptValueClass;
    object->referenceCount = 1;
    valueRef(object) = value;
    return object;
}

bool ScriptValueObject::isScriptValueObject(const NPObject *object)
{
    return object && object->_class == &scriptValueClass;
}

QScriptValue ScriptValueObject::valueOf(const NPObject *object)
{
    return isScriptValueObject(object) ? static_cast<const ScriptValueObject *>(object)->value : QScriptValue();
}

NPClass *ScriptValueObject::scriptClass()
{
    return &scriptValueClass;
}

bool scriptValueToVariant(const QScriptValue &value, NPVariant *variant)
{
    VOID_TO_NPVARIANT(*variant);
    if (!value.isValid())
        return false;
    // Undefined is a proper answer, a void variant with true, unlike the invalid value refused
    // above.
    if (value.isUndefined())
        return true;
    if (value.isNull()) {
        NULL_TO_NPVARIANT(*variant);
    } else if (value.isString()) {
        const QByteArray text = value.toString().toUtf8();
        // The extra byte holds the terminating zero: "abc" takes 4 bytes while the variant's
        // length says 3. It also keeps the request above zero for empty text.
        auto *copy = static_cast<NPUTF8 *>(malloc(size_t(text.size()) + 1));
        if (!copy)
            return false;
        memcpy(copy, text.constData(), size_t(text.size()) + 1);
        STRINGN_TO_NPVARIANT(copy, uint32_t(text.size()), *variant);
    } else if (value.isNumber()) {
        // Whole numbers leave as doubles too: 5 becomes 5.0, not an Int32 variant.
        DOUBLE_TO_NPVARIANT(value.toNumber(), *variant);
    } else if (value.isBool()) {
        BOOLEAN_TO_NPVARIANT(value.toBool(), *variant);
    } else if (value.isObject()) {
        // A value that wraps a plug-in object gives back that very object with one more reference.
        // Other objects get a new wrapper, whose first reference passes to the receiver, so it is
        // not retained again.
        auto *engine = qobject_cast<NPluginScriptEngine *>(value.engine());
        NPObject *pluginObject = engine ? engine->objectClass()->pluginObject(value) : nullptr;
        if (pluginObject)
            OBJECT_TO_NPVARIANT(npnRetainObject(pluginObject), *variant);
        else
            OBJECT_TO_NPVARIANT(ScriptValueObject::create(value), *variant);
    }
    return true;
}

QScriptValue variantToScriptValue(const NPVariant &variant, QScriptEngine *engine)
{
    switch (variantTypeOf(variant)) {
    case NPVariantType_Null:
        return QScriptValue(QScriptValue::NullValue);
    case NPVariantType_Bool:
        return QScriptValue(variantBoolOf(variant));
    case NPVariantType_Int32:
        return QScriptValue(variant.value.intValue);
    case NPVariantType_Double:
        return numberValue(variant.value.doubleValue);
    case NPVariantType_String: {
        const NPString &string = variant.value.stringValue;
        if (!fitsInt(string.UTF8Length))
            return QScriptValue();
        return QScriptValue(QString::fromUtf8(string.UTF8Characters, int(string.UTF8Length)));
    }
    case NPVariantType_Object: {
        NPObject *object = variant.value.objectValue;
        // Unwrapping comes before wrap(), or a script value handed back by the plug-in would gain
        // a second layer and lose its identity.
        if (ScriptValueObject::isScriptValueObject(object))
            return ScriptValueObject::valueOf(object);
        auto *pluginEngine = qobject_cast<NPluginScriptEngine *>(engine);
        if (object && pluginEngine)
            return pluginEngine->objectClass()->wrap(object);
        // Reached for a null object, or when the engine is not an NPluginScriptEngine.
        return QScriptValue(QScriptValue::UndefinedValue);
    }
    default:
        return QScriptValue(QScriptValue::UndefinedValue);
    }
}

bool scriptValuesToVariants(const QScriptValueList &values, NPVariant *variants)
{
    bool converted = true;
    // The conversion stands left of && so that a failure does not skip later values: an invalid
    // value and then 5 give void and 5.0, with false returned. The array needs room for
    // values.size() variants.
    for (int i = 0; i < values.size(); ++i)
        converted = scriptValueToVariant(values.at(i), &variants[i]) && converted;
    return converted;
}

QScriptValueList variantsToScriptValues(const NPVariant *variants, uint32_t count, QScriptEngine *engine)
{
    QScriptValueList values;
    // A refused variant stays in the list as an invalid value, so positions match the input and
    // the caller can test for it, as invoke() does.
    for (uint32_t i = 0; i < count; ++i)
        values.append(variantToScriptValue(variants[i], engine));
    return values;
}

bool evaluateScript(NPObject *object, const NPString *script, NPVariant *result)
{
    VOID_TO_NPVARIANT(*result);
    if (!ScriptValueObject::isScriptValueObject(object) || !script)
        return false;
    const QScriptValue value = ScriptValueObject::valueOf(object);
    QScriptEngine *engine = value.engine();
    if (!engine || !fitsInt(script->UTF8Length))
        return false;
    const QString text = QString::fromUtf8(script->UTF8Characters, int(script->UTF8Length));
    const QScriptValue global = engine->globalObject();
    // The global object belongs to the whole engine, so it is swapped only around evaluate() and
    // put back before the exception test; success and failure both leave the engine with its
    // former global.
    engine->setGlobalObject(value);
    const QScriptValue answer = engine->evaluate(text, QString(), 1);
    engine->setGlobalObject(global);
    // Text that throws failed: its answer is the exception, not a result.
    if (engine->hasUncaughtException()) {
        engine->clearExceptions();
        return false;
    }
    return scriptValueToVariant(answer, result);
}

} // namespace Tavlon
