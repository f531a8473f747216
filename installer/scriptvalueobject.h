#pragma once

#include "npruntime.h"

#include <QScriptValue>
#include <QScriptValueList>

class QScriptEngine;

namespace Tavlon {

// A script value handed to a plug-in as an NPObject. One class serves all of
// them; the plug-in's calls run against the value with QtScript.
struct ScriptValueObject : NPObject
{
    QScriptValue value;

    // A new object around the value, with one reference.
    static NPObject *create(const QScriptValue &value);
    static bool isScriptValueObject(const NPObject *object);
    // The value of a script-value object, an invalid value for other objects.
    static QScriptValue valueOf(const NPObject *object);
    static NPClass *scriptClass();
};

// The most a plug-in method is called with.
const int MaxPluginArguments = 32;

// Script value to variant; false (and a void variant) for an invalid value.
// Strings are allocated copies and objects are retained: the receiver
// releases the variant.
bool scriptValueToVariant(const QScriptValue &value, NPVariant *variant);
// Variant to script value; plug-in objects are wrapped by the engine's object
// class (undefined on an engine that has none). A string longer than a script
// text can be is refused: an invalid value.
QScriptValue variantToScriptValue(const NPVariant &variant, QScriptEngine *engine);
bool scriptValuesToVariants(const QScriptValueList &values, NPVariant *variants);
QScriptValueList variantsToScriptValues(const NPVariant *variants, uint32_t count, QScriptEngine *engine);

// Runs the script with the script-value object as the global object; false
// (and a void result) for other objects and for text that throws.
bool evaluateScript(NPObject *object, const NPString *script, NPVariant *result);

} // namespace Tavlon
