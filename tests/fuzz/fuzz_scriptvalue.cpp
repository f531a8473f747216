// The script bridge on variants a plug-in could fill any way it likes: variants to script values and back, script
// text for NPN_Evaluate, arguments and results of calls in both directions and property writes. Type words are
// any 32-bit number, doubles any 64 bits, booleans any byte, string lengths any 32-bit number: a length an int
// holds is cut to the bytes left in the input, so that the string lies within the buffer, a larger one is kept
// (the host must refuse it without reading). Objects come from a pool of live ones.
//
// Input: a sequence of operations, each an operation byte and its fields (integers little-endian; a missing byte
// reads as 0):
//   0 <variant>                            to a script value, stored by a script, and back
//   1 <length:4> <text>                    NPN_Evaluate on the page; the text is mapped onto characters that make
//                                          expressions but no loops
//   2 <count:1> <variant>...               NPN_Invoke of a page function with up to 3 arguments
//   3 <variant>                            NPN_SetProperty on the page, then NPN_GetProperty back
//   4 <variant>                            what a plug-in object's property and method answer, read by a script
//   5 <entry:1>                            an entry with a result called without a place for it
// A variant is <type:4> and then: double 8 bytes, int32 4, bool 1, string <length:4> and its bytes, object
// <pool index:1>, any other type 8 bytes into its value.

#include "fuzzsupport.h"
#include "npluginbrowserfuncs.h"
#include "npluginobjectclass.h"
#include "npluginscriptengine.h"
#include "scriptvalueobject.h"

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#define TVL_FUZZ_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TVL_FUZZ_LSAN 1
#endif
#endif
#ifdef TVL_FUZZ_LSAN
#include <sanitizer/lsan_interface.h>
#endif

using namespace Tavlon;

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_at >= m_size; }
    size_t left() const { return m_size - m_at; }
    const char *here() const { return reinterpret_cast<const char *>(m_data + m_at); }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    void bytes(void *target, size_t count)
    {
        auto *out = static_cast<uint8_t *>(target);
        for (size_t i = 0; i < count; ++i)
            out[i] = byte();
    }
    uint32_t uint32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(byte()) << (8 * i);
        return value;
    }
    void skip(size_t count) { m_at += qMin(count, left()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

int32_t typeOf(const NPVariant &variant)
{
    int32_t type;
    memcpy(&type, &variant.type, sizeof(type));
    return type;
}

bool fitsInt(uint32_t length)
{
    return length <= uint32_t(std::numeric_limits<int>::max());
}

// A string length from the input: within the buffer, or beyond what an int holds.
uint32_t stringLength(Input &input)
{
    const uint32_t length = input.uint32();
    return fitsInt(length) ? uint32_t(qMin<size_t>(length, input.left())) : length;
}

// A variant as a plug-in would hand it over; strings point into the input, objects into the pool.
NPVariant readVariant(Input &input, NPObject *const *pool, int poolSize)
{
    NPVariant variant;
    memset(&variant, 0, sizeof(variant));
    const uint32_t type = input.uint32();
    memcpy(&variant.type, &type, sizeof(type));
    switch (int32_t(type)) {
    case NPVariantType_Void:
    case NPVariantType_Null:
        break;
    case NPVariantType_Bool:
        input.bytes(&variant.value, 1);
        break;
    case NPVariantType_Int32:
        input.bytes(&variant.value.intValue, 4);
        break;
    case NPVariantType_Double:
        input.bytes(&variant.value.doubleValue, 8);
        break;
    case NPVariantType_String: {
        const uint32_t length = stringLength(input);
        variant.value.stringValue.UTF8Characters = input.here();
        variant.value.stringValue.UTF8Length = length;
        if (fitsInt(length))
            input.skip(length);
        break;
    }
    case NPVariantType_Object:
        variant.value.objectValue = pool[input.byte() % poolSize];
        break;
    default:
        input.bytes(&variant.value, 8);
        break;
    }
    return variant;
}

// A variant the host may release: strings copied with malloc, objects retained.
NPVariant ownedCopy(const NPVariant &variant)
{
    NPVariant copy = variant;
    const int32_t type = typeOf(variant);
    if (type == NPVariantType_String) {
        const NPString &string = variant.value.stringValue;
        const size_t bytes = fitsInt(string.UTF8Length) ? string.UTF8Length : 1;
        auto *characters = static_cast<NPUTF8 *>(malloc(bytes ? bytes : 1));
        memcpy(characters, string.UTF8Characters, fitsInt(string.UTF8Length) ? bytes : 0);
        copy.value.stringValue.UTF8Characters = characters;
    } else if (type == NPVariantType_Object) {
        npnRetainObject(variant.value.objectValue);
    }
    return copy;
}

// The plug-in object of operation 4: property "value" and method "m" answer the queued variant.
NPVariant queued;

bool objectHasMethod(NPObject *, NPIdentifier name)
{
    return name == npnGetStringIdentifier("m");
}

bool objectInvoke(NPObject *, NPIdentifier name, const NPVariant *, uint32_t, NPVariant *result)
{
    if (name != npnGetStringIdentifier("m"))
        return false;
    *result = ownedCopy(queued);
    return true;
}

bool objectHasProperty(NPObject *, NPIdentifier name)
{
    return name == npnGetStringIdentifier("value");
}

bool objectGetProperty(NPObject *, NPIdentifier name, NPVariant *result)
{
    if (name != npnGetStringIdentifier("value"))
        return false;
    *result = ownedCopy(queued);
    return true;
}

NPClass objectClass = {NP_CLASS_STRUCT_VERSION, nullptr, nullptr, nullptr, objectHasMethod, objectInvoke, nullptr,
    objectHasProperty, objectGetProperty, nullptr, nullptr, nullptr, nullptr};

// Characters that make numbers, strings, arrays and operators, but no names and so no loops or calls.
const char ScriptAlphabet[] = "0123456789+-*/%.()[]'\", <>=!?:&|^~e";

bool sameBits(double a, double b)
{
    return memcmp(&a, &b, sizeof(a)) == 0;
}

// What a script value read back as a variant must be, for the variant it came from.
void checkRoundTrip(const NPVariant &variant, const QScriptValue &value)
{
    NPVariant back;
    const bool converted = scriptValueToVariant(value, &back);
    const int32_t type = typeOf(variant);
    if (type == NPVariantType_String && !fitsInt(variant.value.stringValue.UTF8Length)) {
        // Refused: an invalid value, which converts to nothing.
        TVL_FUZZ_CHECK(!value.isValid());
        TVL_FUZZ_CHECK(!converted);
        return;
    }
    TVL_FUZZ_CHECK(converted);
    switch (type) {
    case NPVariantType_Null:
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Null);
        break;
    case NPVariantType_Bool: {
        unsigned char byte;
        memcpy(&byte, &variant.value, 1);
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Bool && back.value.boolValue == (byte != 0));
        break;
    }
    case NPVariantType_Int32:
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Double && back.value.doubleValue == variant.value.intValue);
        break;
    case NPVariantType_Double: {
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Double);
        const double sent = variant.value.doubleValue;
        const double got = back.value.doubleValue;
        if (std::isnan(sent))
            TVL_FUZZ_CHECK(std::isnan(got));
        else
            TVL_FUZZ_CHECK(sameBits(sent, got));
        break;
    }
    case NPVariantType_String: {
        const NPString &string = variant.value.stringValue;
        const QByteArray expected = QString::fromUtf8(string.UTF8Characters, int(string.UTF8Length)).toUtf8();
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_String);
        TVL_FUZZ_CHECK(
            QByteArray(back.value.stringValue.UTF8Characters, int(back.value.stringValue.UTF8Length)) == expected);
        break;
    }
    case NPVariantType_Object:
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Object);
        break;
    default:
        // Void and every number that is no type are undefined to scripts.
        TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Void);
        break;
    }
    npnReleaseVariantValue(&back);
}

void warmUp()
{
    // QtScript's process-wide allocations of a first engine are not a finding.
#ifdef TVL_FUZZ_LSAN
    __lsan::ScopedDisabler disabler;
#endif
    NPluginScriptEngine engine;
    engine.evaluate(QStringLiteral("var o = {a: [1, 2]}; o.a.length"));
    engine.collectGarbage();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool warm = (warmUp(), true);
    Q_UNUSED(warm);

    Input input(data, size);
    NPluginScriptEngine engine;
    QScriptValue global = engine.globalObject();
    engine.evaluate(QStringLiteral("var kept = []; var page = { f: function (a, b, c) { kept.push(a, b, c); "
                                   "return a; }, Function: function (a) { return a; } };"));
    NPObject *window = ScriptValueObject::create(global);
    NPObject *page = ScriptValueObject::create(global.property(QStringLiteral("page")));
    NPObject *plugin = npnCreateObject(nullptr, &objectClass);
    global.setProperty(QStringLiteral("p"), engine.objectClass()->wrap(plugin));
    NPObject *const pool[] = {window, page, plugin};
    const int poolSize = int(sizeof(pool) / sizeof(pool[0]));
    QScriptValue storeAndRead
        = engine.evaluate(QStringLiteral("(function (v) { kept.push(v); var o = {}; o.k = v; return o.k; })"));

    for (int steps = 0; !input.atEnd() && steps < 64; ++steps) {
        switch (input.byte() % 6) {
        case 0: {
            const NPVariant variant = readVariant(input, pool, poolSize);
            const QScriptValue value = variantToScriptValue(variant, &engine);
            if (value.isValid()) {
                const QScriptValue stored = storeAndRead.call(QScriptValue(), QScriptValueList {value});
                checkRoundTrip(variant, stored);
            } else {
                checkRoundTrip(variant, value);
            }
            break;
        }
        case 1: {
            const uint32_t length = stringLength(input);
            QByteArray text;
            if (fitsInt(length)) {
                text = QByteArray(input.here(), int(length));
                for (char &c : text)
                    c = ScriptAlphabet[uchar(c) % (sizeof(ScriptAlphabet) - 1)];
                input.skip(length);
            }
            NPString script {text.constData(), fitsInt(length) ? uint32_t(text.size()) : length};
            NPVariant result;
            const bool evaluated = npnEvaluate(nullptr, window, &script, &result);
            TVL_FUZZ_CHECK(evaluated || typeOf(result) == NPVariantType_Void);
            if (!fitsInt(length))
                TVL_FUZZ_CHECK(!evaluated);
            TVL_FUZZ_CHECK(!engine.hasUncaughtException());
            npnReleaseVariantValue(&result);
            break;
        }
        case 2: {
            const uint32_t count = input.byte() % 4;
            NPVariant arguments[3];
            bool refusable = false;
            for (uint32_t i = 0; i < count; ++i) {
                arguments[i] = readVariant(input, pool, poolSize);
                refusable = refusable
                    || (typeOf(arguments[i]) == NPVariantType_String
                        && !fitsInt(arguments[i].value.stringValue.UTF8Length));
            }
            NPVariant result;
            const bool invoked
                = npnInvoke(nullptr, page, npnGetStringIdentifier("f"), count ? arguments : nullptr, count, &result);
            TVL_FUZZ_CHECK(invoked != refusable);
            npnReleaseVariantValue(&result);
            break;
        }
        case 3: {
            const NPVariant variant = readVariant(input, pool, poolSize);
            const NPIdentifier name = npnGetStringIdentifier("v");
            const bool set = npnSetProperty(nullptr, window, name, &variant);
            TVL_FUZZ_CHECK(
                set != (typeOf(variant) == NPVariantType_String && !fitsInt(variant.value.stringValue.UTF8Length)));
            NPVariant back;
            if (npnGetProperty(nullptr, window, name, &back)) {
                if (set && typeOf(variant) == NPVariantType_Double && std::isnan(variant.value.doubleValue))
                    TVL_FUZZ_CHECK(typeOf(back) == NPVariantType_Double && std::isnan(back.value.doubleValue));
                npnReleaseVariantValue(&back);
            }
            engine.evaluate(QStringLiteral("kept.push(v, typeof v, v + 1)"));
            break;
        }
        case 4: {
            queued = readVariant(input, pool, poolSize);
            const QScriptValue read = engine.evaluate(
                QStringLiteral("var r = [p.value, p.m()]; kept.push(r[0], r[1]); typeof r[0] + typeof r[1]"));
            TVL_FUZZ_CHECK(!engine.hasUncaughtException());
            const int32_t type = typeOf(queued);
            if (type == NPVariantType_Double && std::isnan(queued.value.doubleValue))
                TVL_FUZZ_CHECK(read.toString() == QLatin1String("numbernumber"));
            VOID_TO_NPVARIANT(queued);
            break;
        }
        default: {
            NPString script {"1", 1};
            NPVariant argument;
            INT32_TO_NPVARIANT(1, argument);
            switch (input.byte() % 4) {
            case 0:
                TVL_FUZZ_CHECK(!npnInvoke(nullptr, page, npnGetStringIdentifier("f"), &argument, 1, nullptr));
                break;
            case 1:
                TVL_FUZZ_CHECK(!npnInvokeDefault(nullptr, page, &argument, 1, nullptr));
                break;
            case 2:
                TVL_FUZZ_CHECK(!npnGetProperty(nullptr, window, npnGetStringIdentifier("page"), nullptr));
                break;
            default:
                TVL_FUZZ_CHECK(!npnEvaluate(nullptr, window, &script, nullptr));
                break;
            }
            break;
        }
        }
        engine.clearExceptions();
    }

    // Everything a script still holds is let go: the leak checker sees what the bridge forgot.
    engine.evaluate(QStringLiteral("kept = null; page = null; p = null; v = null; r = null"));
    engine.collectGarbage();
    engine.releasePluginObjects();
    npnReleaseObject(page);
    npnReleaseObject(window);
    TVL_FUZZ_CHECK(plugin->referenceCount == 1);
    npnReleaseObject(plugin);
    return 0;
}
