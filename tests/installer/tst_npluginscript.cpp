/*
 * Tests the bridge between NPAPI plug-in objects and Qt Script values in both directions. A fake
 * plug-in class records what reaches it while scripts call it through the engine's wrapper
 * objects, and script values are driven from the plug-in side through the npn functions. Values
 * cross as NPVariants, so many tests follow who owns a string or an object reference, by reference
 * counts and by the number of deallocations. The fake's log, counters and text length are
 * file-wide and are reset before each test. An object made by a test starts with one reference,
 * which that test gives back itself.
 */
#include "testsupport.h"

#include "npluginbrowserfuncs.h"
#include "npluginobjectclass.h"
#include "npluginscriptengine.h"
#include "scriptenginewarmup.h"
#include "scriptvalueobject.h"

#include <QScriptValueIterator>

#include <limits>
#include <memory>

#include <stdlib.h>
#include <string.h>

using namespace Tavlon;

namespace {

// A plug-in object: method "sum" adds numbers, "fail" refuses, "echo" hands its
// first argument back; property "value" takes numbers only.
struct FakeObject
{
    // Stays the first member: the npn functions only see an NPObject pointer, and the callbacks
    // cast that same address back to FakeObject.
    NPObject header;
    double value;
};

// Filled by the fake's invoke, get and set callbacks only. The "has" queries leave no entry, so a
// test can count real calls however often the bridge asks whether a name exists.
QStringList calls;
uint32_t lastArgCount;
int deallocations;
// What "text" (property or method) answers: "1+1" in a buffer of its own 3 bytes, of this length.
uint32_t textLength = 3;

// Each call allocates a new buffer, since whoever receives the variant owns the text and frees it.
// There is no terminator, and textLength may claim far more than the 3 bytes held, so a receiver
// must check the length before it reads.
NPVariant textVariant()
{
    auto *bytes = static_cast<NPUTF8 *>(malloc(3));
    memcpy(bytes, "1+1", 3);
    NPVariant variant;
    STRINGN_TO_NPVARIANT(bytes, textLength, variant);
    return variant;
}

// Allocates room for the whole FakeObject, not just the header, and zeroes it, so value starts at
// 0.
NPObject *fakeAllocate(NPP, NPClass *)
{
    return static_cast<NPObject *>(calloc(1, sizeof(FakeObject)));
}

// Runs when the last reference is dropped. The counter lets a test tell a freed object from one
// still held without touching its memory.
void fakeDeallocate(NPObject *object)
{
    ++deallocations;
    free(object);
}

// Copies the name before giving the identifier's text back, so the result outlives it. An
// identifier without text, such as an integer one, becomes an empty name, which matches none of
// the fake's members.
QByteArray nameOf(NPIdentifier identifier)
{
    NPUTF8 *name = npnUtf8FromIdentifier(identifier);
    const QByteArray text(name ? name : "");
    npnMemFree(name);
    return text;
}

// "fail" is claimed here although fakeInvoke refuses it. That keeps a method that refuses apart
// from a name that is no method, which never gets as far as an invoke.
bool fakeHasMethod(NPObject *, NPIdentifier name)
{
    const QByteArray text = nameOf(name);
    return text == "sum" || text == "fail" || text == "echo" || text == "stored" || text == "text";
}

// Logs the name and the argument count before it looks at the name, so refused calls are recorded
// too. It answers false for "fail", for unknown names and for "echo" without arguments, and then
// leaves the result unwritten.
bool fakeInvoke(NPObject *object, NPIdentifier name, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    calls << "invoke " + nameOf(name);
    lastArgCount = argCount;
    if (nameOf(name) == "sum") {
        double sum = 0;
        // Only doubles count, which is enough for scripts because their numbers arrive as doubles,
        // whole ones included. Texts add 0, so a call with 32 texts still answers 0 and not
        // undefined.
        for (uint32_t i = 0; i < argCount; ++i)
            sum += NPVARIANT_IS_DOUBLE(args[i]) ? NPVARIANT_TO_DOUBLE(args[i]) : 0;
        // Answers an int32 on purpose: the conversion from script values yields doubles, so this
        // sends the other number type back to the script.
        INT32_TO_NPVARIANT(int32_t(sum), *result);
        return true;
    }
    if (nameOf(name) == "stored") {
        DOUBLE_TO_NPVARIANT(reinterpret_cast<FakeObject *>(object)->value, *result);
        return true;
    }
    if (nameOf(name) == "text") {
        *result = textVariant();
        return true;
    }
    if (nameOf(name) == "echo" && argCount > 0) {
        *result = args[0];
        // The result belongs to the caller while the argument stays with whoever passed it, so the
        // same object needs a second reference. Without it, releasing both would drop one
        // reference too many.
        if (NPVARIANT_IS_OBJECT(*result))
            npnRetainObject(NPVARIANT_TO_OBJECT(*result));
        // A text needs its own copy for the same reason: argument and result are freed separately,
        // and a shared buffer would be freed twice.
        if (NPVARIANT_IS_STRING(*result)) {
            const NPString &string = NPVARIANT_TO_STRING(args[0]);
            // The extra byte gives an empty text a buffer as well. No terminator is written, as
            // the length travels with the pointer.
            auto *copy = static_cast<NPUTF8 *>(malloc(string.UTF8Length + 1));
            memcpy(copy, string.UTF8Characters, string.UTF8Length);
            STRINGN_TO_NPVARIANT(copy, string.UTF8Length, *result);
        }
        return true;
    }
    return false;
}

bool fakeHasProperty(NPObject *, NPIdentifier name)
{
    return nameOf(name) == "value" || nameOf(name) == "textValue";
}

// Any name but "textValue" reads the number. Keeping unknown names away is left to
// fakeHasProperty, which is asked first.
bool fakeGetProperty(NPObject *object, NPIdentifier name, NPVariant *result)
{
    calls << "get " + nameOf(name);
    if (nameOf(name) == "textValue") {
        *result = textVariant();
        return true;
    }
    DOUBLE_TO_NPVARIANT(reinterpret_cast<FakeObject *>(object)->value, *result);
    return true;
}

// Accepts doubles only and leaves the stored number alone otherwise. The false answer is what the
// wrapper turns into a script Error.
bool fakeSetProperty(NPObject *object, NPIdentifier name, const NPVariant *value)
{
    calls << "set " + nameOf(name);
    if (!NPVARIANT_IS_DOUBLE(*value))
        return false;
    reinterpret_cast<FakeObject *>(object)->value = NPVARIANT_TO_DOUBLE(*value);
    return true;
}

// The entries go by position. The null ones are invalidate, invokeDefault, removeProperty,
// enumerate and construct, so the fake offers no default call, removal or listing.
NPClass fakeClass = {NP_CLASS_STRUCT_VERSION, fakeAllocate, fakeDeallocate, nullptr, fakeHasMethod, fakeInvoke, nullptr,
    fakeHasProperty, fakeGetProperty, fakeSetProperty, nullptr, nullptr, nullptr};

// A page object of Qt's kind, with one invokable method.
class PageObject : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int twice(int value) { return value * 2; }
};

// Takes the length from the variant, as the bytes need not end in a zero. It copies them, so the
// result may be used after the variant is released.
QByteArray stringOf(const NPVariant &variant)
{
    return QByteArray(variant.value.stringValue.UTF8Characters, int(variant.value.stringValue.UTF8Length));
}

// The variant borrows the caller's characters instead of owning them. The tests therefore don't
// release it, and the characters have to outlive it.
NPVariant stringVariant(const char *characters, uint32_t length)
{
    NPVariant variant;
    STRINGN_TO_NPVARIANT(characters, length, variant);
    return variant;
}

// Points into the byte array without copying, so the array has to stay alive and unchanged until
// the script has run.
NPString scriptText(const QByteArray &text)
{
    return NPString {text.constData(), uint32_t(text.size())};
}

} // namespace

// Each slot is one test, and a slot ending in _data fills the table for the slot of the same name
// without that ending. Qt Test finds them through the meta-object, so they must stay slots.
class tst_NPluginScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TavlonTest::warmUpScriptEngine(); }
    void init();

    void scriptValueToVariant_data();
    void scriptValueToVariant();
    void invalidValueConvertsToNothing();
    void variantToScriptValue_data();
    void variantToScriptValue();
    void variantTypeAndBooleanAreReadAsNumbers_data();
    void variantTypeAndBooleanAreReadAsNumbers();
    void pluginNaNsReachScriptsAsNaN_data();
    void pluginNaNsReachScriptsAsNaN();
    void stringsLongerThanAnIntAreRefused_data();
    void stringsLongerThanAnIntAreRefused();
    void scriptObjectRoundTripsToTheSameObject();
    void pluginObjectRoundTripsRetainedOnce();

    void scriptCallsPluginMethods();
    void argumentsBeyondThirtyTwoAreRefused_data();
    void argumentsBeyondThirtyTwoAreRefused();
    void stringAndObjectArgumentsAreReleased();
    void propertyWriteErrorsCanBeCaught();
    void propertyReadsAndUnknownNames();
    void pluginObjectClassIsNamedAndNotEnumerable();

    void hasMethodOnlyForQtObjectMembers();
    void invokeCallsWithTheValueAsThis();
    void throwingFunctionAnswersFailure();
    void invokeDefaultCallsFunction();
    void propertyEntriesOfScriptValues();
    void enumerateAndConstructAreRefused();

    void evaluateRunsWithTheObjectAsGlobal();
    void evaluateFailsOnThrowingText();
    void evaluateNeedsAScriptValueObject();

    void collectedHoldersReleaseTheirObjects();
    void releasePluginObjectsCutsScriptsOff();
    void engineReleasesHeldObjectsWhenDestroyed();

private:
    NPObject *newFakeObject(double value = 0);
};

// Qt Test calls this before every test and again before every data row. Without it, a row that set
// textLength to 2^32 - 1 would leave that length for the next one.
void tst_NPluginScript::init()
{
    calls.clear();
    lastArgCount = 0;
    deallocations = 0;
    textLength = 3;
}

// The caller owns the one reference the object starts with and has to release it. The number is
// set afterwards because allocation has no way to pass it.
NPObject *tst_NPluginScript::newFakeObject(double value)
{
    NPObject *object = npnCreateObject(nullptr, &fakeClass);
    reinterpret_cast<FakeObject *>(object)->value = value;
    return object;
}

// Each row is a script expression and the variant expected from it. Whole numbers must become
// doubles, never int32, and containers and functions become objects.
void tst_NPluginScript::scriptValueToVariant_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("value"); // double, bool or the UTF-8 bytes

    QTest::newRow("whole number is a double") << "3" << int(NPVariantType_Double) << QVariant(3.0);
    QTest::newRow("fraction") << "-2.5" << int(NPVariantType_Double) << QVariant(-2.5);
    QTest::newRow("true") << "true" << int(NPVariantType_Bool) << QVariant(true);
    QTest::newRow("false") << "false" << int(NPVariantType_Bool) << QVariant(false);
    // The doubled backslashes leave the decoding to the script engine. Its four characters take 6
    // bytes in UTF-8, so a length counted in characters would fail here.
    QTest::newRow("text, UTF-8 length") << "'gr\\u00fc\\u00df'" << int(NPVariantType_String)
                                        << QVariant(QByteArray("gr\xc3\xbc\xc3\x9f"));
    QTest::newRow("empty text") << "''" << int(NPVariantType_String) << QVariant(QByteArray(""));
    QTest::newRow("undefined") << "undefined" << int(NPVariantType_Void) << QVariant();
    QTest::newRow("null") << "null" << int(NPVariantType_Null) << QVariant();
    QTest::newRow("object") << "({a: 1})" << int(NPVariantType_Object) << QVariant();
    QTest::newRow("array") << "[1, 2]" << int(NPVariantType_Object) << QVariant();
    QTest::newRow("function") << "(function () {})" << int(NPVariantType_Object) << QVariant();
}

void tst_NPluginScript::scriptValueToVariant()
{
    QFETCH(QString, script);
    QFETCH(int, type);
    QFETCH(QVariant, value);

    NPluginScriptEngine engine;
    const QScriptValue scriptValue = engine.evaluate(script);
    NPVariant variant;
    // The namespace is needed because this test slot has the same name as the function under test,
    // and inside the class the slot would be found first.
    QVERIFY(Tavlon::scriptValueToVariant(scriptValue, &variant));
    QCOMPARE(int(variant.type), type);
    switch (variant.type) {
    case NPVariantType_Double:
        QCOMPARE(variant.value.doubleValue, value.toDouble());
        break;
    case NPVariantType_Bool:
        QCOMPARE(variant.value.boolValue, value.toBool());
        break;
    case NPVariantType_String:
        QCOMPARE(stringOf(variant), value.toByteArray());
        QCOMPARE(int(variant.value.stringValue.UTF8Length), value.toByteArray().size());
        break;
    case NPVariantType_Object:
        QVERIFY(ScriptValueObject::isScriptValueObject(variant.value.objectValue));
        // One reference means that the variant is the sole owner, so the release at the end of the
        // test frees the object.
        QCOMPARE(variant.value.objectValue->referenceCount, 1u);
        QVERIFY(ScriptValueObject::valueOf(variant.value.objectValue).strictlyEquals(scriptValue));
        break;
    default:
        // Undefined and null carry no value, yet the pointer must be null, so that no stale bits
        // are left for a plug-in to read.
        QCOMPARE(variant.value.objectValue, nullptr);
        break;
    }
    npnReleaseVariantValue(&variant);
}

void tst_NPluginScript::invalidValueConvertsToNothing()
{
    NPVariant variant;
    // Filled with a number first, so that the checks below prove the failed conversion overwrote
    // it and did not just leave the variant alone.
    INT32_TO_NPVARIANT(5, variant);
    QVERIFY(!Tavlon::scriptValueToVariant(QScriptValue(), &variant));
    QVERIFY(NPVARIANT_IS_VOID(variant));
    QCOMPARE(variant.value.objectValue, nullptr);
}

void tst_NPluginScript::variantToScriptValue_data()
{
    QTest::addColumn<int>("kind"); // which variant the test builds
    QTest::addColumn<QString>("expected"); // a script expression that must be strictly equal

    QTest::newRow("int32") << 0 << "3";
    QTest::newRow("double") << 1 << "2.5";
    QTest::newRow("bool") << 2 << "true";
    QTest::newRow("null") << 3 << "null";
    QTest::newRow("void") << 4 << "undefined";
    QTest::newRow("text of its length, not to its end") << 5 << "'gr\\u00fc'";
    QTest::newRow("empty text") << 6 << "''";
}

void tst_NPluginScript::variantToScriptValue()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);

    NPVariant variant;
    const char text[] = "gr\xc3\xbc\xc3\x9f";
    switch (kind) {
    case 0:
        INT32_TO_NPVARIANT(3, variant);
        break;
    case 1:
        DOUBLE_TO_NPVARIANT(2.5, variant);
        break;
    case 2:
        BOOLEAN_TO_NPVARIANT(true, variant);
        break;
    case 3:
        NULL_TO_NPVARIANT(variant);
        break;
    case 4:
        VOID_TO_NPVARIANT(variant);
        break;
    case 5:
        // Four of the six bytes make "gr" and the two-byte third letter, while the buffer goes on.
        // A conversion that ran to the terminator would return one letter too many.
        variant = stringVariant(text, 4);
        break;
    default:
        // Length 0 with a null pointer must give an empty text, not undefined and not a read
        // through the pointer.
        variant = stringVariant(nullptr, 0);
        break;
    }
    NPluginScriptEngine engine;
    const QScriptValue value = Tavlon::variantToScriptValue(variant, &engine);
    // Both values come from the same engine, which strict comparison needs. It also rules out
    // lookalikes, such as 3 against '3' or null against undefined.
    QVERIFY2(value.strictlyEquals(engine.evaluate(expected)), qPrintable(value.toString()));
    if (kind == 0)
        QVERIFY(value.isNumber());
}

// The type is a plain number to the other side, so values outside the enumeration can arrive and
// must read as undefined. A boolean is true for any byte but 0, not only for 1.
void tst_NPluginScript::variantTypeAndBooleanAreReadAsNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("byte"); // the first byte of the value
    QTest::addColumn<QString>("expected");

    QTest::newRow("type beyond the last") << 7 << 1 << "undefined";
    QTest::newRow("type far beyond") << 77 << 1 << "undefined";
    QTest::newRow("negative type") << -1 << 1 << "undefined";
    QTest::newRow("largest type") << std::numeric_limits<int>::max() << 1 << "undefined";
    QTest::newRow("boolean of byte 2") << int(NPVariantType_Bool) << 2 << "true";
    QTest::newRow("boolean of byte 255") << int(NPVariantType_Bool) << 255 << "true";
    QTest::newRow("boolean of byte 0") << int(NPVariantType_Bool) << 0 << "false";
}

void tst_NPluginScript::variantTypeAndBooleanAreReadAsNumbers()
{
    QFETCH(int, type);
    QFETCH(int, byte);
    QFETCH(QString, expected);

    // As a plug-in written in another language may fill it.
    NPVariant variant;
    // Clears all of it first, so the bytes the test doesn't set, padding included, have a known
    // value.
    memset(&variant, 0, sizeof(variant));
    const int32_t typeBits = type;
    // Copied as bytes, because assigning 77 or -1 through the enumeration, or 2 through a bool, is
    // not well defined in C++.
    memcpy(&variant.type, &typeBits, sizeof(typeBits));
    const unsigned char first = uchar(byte);
    memcpy(&variant.value, &first, 1);
    NPluginScriptEngine engine;
    const QScriptValue value = Tavlon::variantToScriptValue(variant, &engine);
    QVERIFY2(value.strictlyEquals(engine.evaluate(expected)), qPrintable(value.toString()));
    // Releasing a variant of unknown type must not treat its bytes as a pointer to free. It just
    // becomes void.
    npnReleaseVariantValue(&variant);
    QVERIFY(NPVARIANT_IS_VOID(variant));
}

namespace {

// Copies the bits as they are. A cast would convert the integer's value instead:
// 0xc004000000000000 would become about 1.4e19 and not -2.5.
double doubleOf(quint64 bits)
{
    double number;
    memcpy(&number, &bits, sizeof(number));
    return number;
}

} // namespace

// Crosses five ways for a number to reach a script with seven bit patterns, which makes 35 rows.
// The plain number shows that ordinary values pass unchanged.
void tst_NPluginScript::pluginNaNsReachScriptsAsNaN_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint64>("bits");

    const QList<QPair<const char *, quint64>> numbers {
        {"NaN with a high payload", Q_UINT64_C(0xffff000000000001)},
        {"NaN of all bits", Q_UINT64_C(0xffffffffffffffff)},
        {"negative quiet NaN with payload", Q_UINT64_C(0xfff8000000000001)},
        {"signalling NaN", Q_UINT64_C(0x7ff0000000000001)},
        {"quiet NaN with the largest payload", Q_UINT64_C(0x7fffffffffffffff)},
        {"canonical NaN", Q_UINT64_C(0x7ff8000000000000)}, {"plain number", Q_UINT64_C(0xc004000000000000)}, // -2.5
    };
    // These names select the branches in the test. "argument" is the one its last, unconditional
    // branch takes, so a new name needs a branch of its own.
    for (const char *path : {"variant", "property read", "method result", "property set", "argument"}) {
        for (const auto &number : numbers)
            QTest::newRow(qPrintable(QString("%1: %2").arg(path, number.first))) << path << number.second;
    }
}

void tst_NPluginScript::pluginNaNsReachScriptsAsNaN()
{
    QFETCH(QString, path);
    QFETCH(quint64, bits);

    const double number = doubleOf(bits);
    NPluginScriptEngine engine;
    QScriptValue global = engine.globalObject();
    NPObject *plugin = newFakeObject(number);
    global.setProperty("x", engine.objectClass()->wrap(plugin));
    NPVariant variant;
    DOUBLE_TO_NPVARIANT(number, variant);
    // Every branch ends with the number in the global variable v, which the common check further
    // down reads.
    if (path == "variant") {
        global.setProperty("v", Tavlon::variantToScriptValue(variant, &engine));
    } else if (path == "property read") {
        engine.evaluate("v = x.value");
    } else if (path == "method result") {
        engine.evaluate("v = x.stored()");
    } else if (path == "property set") {
        // Here the plug-in side writes: the script's global object is handed out as an NPObject
        // and v is set through it. That object carries a reference of its own, released below.
        NPObject *window = ScriptValueObject::create(global);
        QVERIFY(npnSetProperty(nullptr, window, npnGetStringIdentifier("v"), &variant));
        npnReleaseObject(window);
    } else {
        NPObject *page = ScriptValueObject::create(engine.evaluate("({ f: function (a) { v = a; return 1; } })"));
        NPVariant result;
        QVERIFY(npnInvoke(nullptr, page, npnGetStringIdentifier("f"), &variant, 1, &result));
        npnReleaseObject(page);
    }
    QVERIFY(!engine.hasUncaughtException());

    // Stored and read back by a script, still the number it was.
    const QString seen
        = engine.evaluate("var o = {}; o.k = v; typeof o.k + ' ' + isNaN(o.k) + ' ' + (o.k + 1)").toString();
    // A NaN must still be a number by type, and adding 1 keeps it NaN. The plain number gives -2.5
    // + 1, so the text is "number false -1.5".
    if (qIsNaN(number))
        QCOMPARE(seen, QString("number true NaN"));
    else
        QCOMPARE(seen, QString("number false -1.5"));
    engine.collectGarbage();
    engine.releasePluginObjects();
    npnReleaseObject(plugin);
}

// 2^31 is the first length an int can't hold, and 2^32 - 1 would turn into -1, which Qt's text
// functions take as "read up to the terminator". The rows of length 3 show that the same paths
// work otherwise.
void tst_NPluginScript::stringsLongerThanAnIntAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<uint>("length");

    for (const char *path : {"evaluate", "variant", "property set", "argument", "method result", "property read"}) {
        QTest::newRow(qPrintable(QString("%1: 3").arg(path))) << path << 3u;
        QTest::newRow(qPrintable(QString("%1: 2^31").arg(path))) << path << 0x80000000u;
        QTest::newRow(qPrintable(QString("%1: 2^32 - 1").arg(path))) << path << 0xffffffffu;
    }
}

void tst_NPluginScript::stringsLongerThanAnIntAreRefused()
{
    QFETCH(QString, path);
    QFETCH(uint, length);

    // The text fills its buffer exactly: reading on for a terminator is a finding.
    const std::unique_ptr<char[]> text(new char[3] {'1', '+', '1'});
    const bool fits = length == 3;
    NPluginScriptEngine engine;
    QScriptValue global = engine.globalObject();
    // A marker the refused writes must leave alone: "before" at the end means that neither the
    // property was set nor the function run.
    global.setProperty("seen", QScriptValue("before"));
    NPVariant variant = stringVariant(text.get(), length);
    QScriptValue seen;
    if (path == "evaluate") {
        NPObject *window = ScriptValueObject::create(global);
        NPString script {text.get(), length};
        NPVariant result;
        QCOMPARE(npnEvaluate(nullptr, window, &script, &result), fits);
        // A refused script must not leave a number behind either. When it runs, "1+1" gives 2.
        QCOMPARE(NPVARIANT_IS_DOUBLE(result), fits);
        if (fits)
            QCOMPARE(NPVARIANT_TO_DOUBLE(result), 2.0);
        npnReleaseObject(window);
        return;
    }
    if (path == "variant") {
        seen = Tavlon::variantToScriptValue(variant, &engine);
        // A refused text gives an invalid script value, which is distinct from undefined. On the
        // paths through a wrapper the script sees undefined instead.
        QCOMPARE(seen.isValid(), fits);
    } else if (path == "property set") {
        NPObject *window = ScriptValueObject::create(global);
        QCOMPARE(npnSetProperty(nullptr, window, npnGetStringIdentifier("seen"), &variant), fits);
        npnReleaseObject(window);
        seen = global.property("seen");
    } else if (path == "argument") {
        NPObject *page = ScriptValueObject::create(engine.evaluate("({ f: function (a) { seen = a; return 1; } })"));
        NPVariant result;
        QCOMPARE(npnInvoke(nullptr, page, npnGetStringIdentifier("f"), &variant, 1, &result), fits);
        npnReleaseObject(page);
        seen = global.property("seen");
    } else {
        // The plug-in hands the text back: its result is freed either way.
        textLength = length;
        NPObject *plugin = newFakeObject();
        global.setProperty("x", engine.objectClass()->wrap(plugin));
        seen = engine.evaluate(path == "method result" ? "x.text()" : "x.textValue");
        QVERIFY(!engine.hasUncaughtException());
        engine.collectGarbage();
        engine.releasePluginObjects();
        npnReleaseObject(plugin);
        // The refusal reaches the script as a plain undefined. No exception is raised, as checked
        // above.
        QCOMPARE(seen.isUndefined(), !fits);
    }
    if (fits)
        QCOMPARE(seen.toString(), QString("1+1"));
    else if (path == "property set" || path == "argument")
        QCOMPARE(seen.toString(), QString("before"));
}

// Converting back must yield the very script object, not a wrapper around the NPObject, and must
// neither take nor drop a reference on the way.
void tst_NPluginScript::scriptObjectRoundTripsToTheSameObject()
{
    NPluginScriptEngine engine;
    const QScriptValue object = engine.newObject();
    NPVariant variant;
    QVERIFY(Tavlon::scriptValueToVariant(object, &variant));
    NPObject *npObject = variant.value.objectValue;
    QCOMPARE(npObject->referenceCount, 1u);
    QVERIFY(Tavlon::variantToScriptValue(variant, &engine).strictlyEquals(object));
    QCOMPARE(npObject->referenceCount, 1u);
    npnReleaseVariantValue(&variant);
}

// Follows one count through the trip: 1 from creation, 2 with the wrapper, 3 with the variant made
// from it, 2 once that is released, 1 when the engine is gone, and freed by the last release.
void tst_NPluginScript::pluginObjectRoundTripsRetainedOnce()
{
    NPObject *object = newFakeObject();
    {
        NPluginScriptEngine engine;
        NPVariant variant;
        // Stores the pointer without adding a reference, so this variant is not released. The one
        // reference still belongs to the test.
        OBJECT_TO_NPVARIANT(object, variant);
        const QScriptValue wrapped = Tavlon::variantToScriptValue(variant, &engine);
        QCOMPARE(wrapped.scriptClass(), engine.objectClass());
        QCOMPARE(object->referenceCount, 2u);
        QCOMPARE(engine.livePluginObjectCount(), 1);

        NPVariant back;
        // The wrapper is unpacked to the original object and retained for the receiver, which
        // makes the third reference.
        QVERIFY(Tavlon::scriptValueToVariant(wrapped, &back));
        QCOMPARE(back.value.objectValue, object);
        QCOMPARE(object->referenceCount, 3u);
        npnReleaseVariantValue(&back);
        QCOMPARE(object->referenceCount, 2u);
    }
    QCOMPARE(object->referenceCount, 1u);
    npnReleaseObject(object);
    QCOMPARE(deallocations, 1);
}

void tst_NPluginScript::scriptCallsPluginMethods()
{
    NPObject *object = newFakeObject();
    {
        NPluginScriptEngine engine;
        engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
        QCOMPARE(engine.evaluate("x.sum(1, 2, 3)").toInt32(), 6);
        QCOMPARE(lastArgCount, 3u);
        // Asking for the type must not run the method. The log checked below holds no extra call
        // for it.
        QCOMPARE(engine.evaluate("typeof x.sum").toString(), QString("function"));
        // A refused call is undefined to the script, no error.
        QVERIFY(engine.evaluate("x.fail(1)").isUndefined());
        QVERIFY(!engine.hasUncaughtException());
        QCOMPARE(calls, (QStringList {"invoke sum", "invoke fail"}));
        // Not a method and not a property: the script's own lookup answers.
        QVERIFY(engine.evaluate("x.missing").isUndefined());
        // The method's function needs its plug-in object as this.
        QVERIFY(engine.evaluate("var f = x.sum; f(1)").isUndefined());
        // Still two: neither the unknown name nor the call with a wrong this got through to the
        // plug-in.
        QCOMPARE(calls.size(), 2);
    }
    npnReleaseObject(object);
}

// The last count that goes through is 32. One more and the plug-in isn't called at all, as opposed
// to being called with a shortened list.
void tst_NPluginScript::argumentsBeyondThirtyTwoAreRefused_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("invoked");

    QTest::newRow("none") << 0 << true;
    QTest::newRow("32") << 32 << true;
    QTest::newRow("33") << 33 << false;
    QTest::newRow("100") << 100 << false;
}

void tst_NPluginScript::argumentsBeyondThirtyTwoAreRefused()
{
    QFETCH(int, count);
    QFETCH(bool, invoked);

    NPObject *object = newFakeObject();
    {
        NPluginScriptEngine engine;
        engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
        QStringList ones;
        for (int i = 0; i < count; ++i)
            ones << "'text'";
        const QScriptValue result = engine.evaluate(QString("x.sum(%1)").arg(ones.join(',')));
        // The refusal must come before the plug-in is called, so the log stays empty. A refused
        // call could otherwise not be told from an answer of undefined.
        QCOMPARE(calls.size(), invoked ? 1 : 0);
        QCOMPARE(result.isUndefined(), !invoked);
        if (invoked)
            QCOMPARE(lastArgCount, uint32_t(count));
    }
    npnReleaseObject(object);
}

// Checks that what was converted for a call is given back after it. The counts must return to 1
// for both objects, although y was passed and returned twice.
void tst_NPluginScript::stringAndObjectArgumentsAreReleased()
{
    NPObject *object = newFakeObject();
    NPObject *argument = newFakeObject();
    {
        NPluginScriptEngine engine;
        engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
        engine.globalObject().setProperty("y", engine.objectClass()->wrap(argument));
        QCOMPARE(argument->referenceCount, 2u);
        // The string copies are freed (the leak checker watches), the object goes back retained once.
        QCOMPARE(engine.evaluate("x.echo('gr\\u00fc\\u00df', 'more')").toString(), QString::fromUtf8("grüß"));
        QVERIFY(engine.evaluate("x.echo(y) === y").toBool() == false); // a new wrapper of the same object
        QCOMPARE(engine.evaluate("x.echo(y).value").toNumber(), 0.0);
        // Each echo of y made another wrapper with a reference of its own. Collecting and then
        // releasing drops those of forgotten wrappers and of ones still reachable alike.
        engine.collectGarbage();
        engine.releasePluginObjects();
        QCOMPARE(argument->referenceCount, 1u);
        QCOMPARE(object->referenceCount, 1u);
    }
    npnReleaseObject(argument);
    npnReleaseObject(object);
    QCOMPARE(deallocations, 2);
}

// A write the plug-in refuses must surface as an Error that a script can catch, or that stays
// pending in the engine if it doesn't. Either way the old number is kept.
void tst_NPluginScript::propertyWriteErrorsCanBeCaught()
{
    NPObject *object = newFakeObject();
    {
        NPluginScriptEngine engine;
        engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
        // An assignment is worth its right side, so 5 comes back without reading the property
        // again.
        QVERIFY(engine.evaluate("x.value = 5").strictlyEquals(QScriptValue(5)));
        QVERIFY(!engine.hasUncaughtException());
        QCOMPARE(reinterpret_cast<FakeObject *>(object)->value, 5.0);

        const QScriptValue caught = engine.evaluate(
            "var m = 'none'; try { x.value = 'bad' } catch (e) { m = (e instanceof Error) + ' ' + e.message } m");
        QCOMPARE(caught.toString(), QString("true Error while set property to object"));
        QVERIFY(!engine.hasUncaughtException());
        QCOMPARE(reinterpret_cast<FakeObject *>(object)->value, 5.0);

        engine.evaluate("x.value = 'bad'");
        QVERIFY(engine.hasUncaughtException());
        QCOMPARE(
            engine.uncaughtException().property("message").toString(), QString("Error while set property to object"));
        engine.clearExceptions();
    }
    npnReleaseObject(object);
}

// One read must cause exactly one get on the plug-in. An unknown name is settled by the "has"
// queries and adds no entry.
void tst_NPluginScript::propertyReadsAndUnknownNames()
{
    NPObject *object = newFakeObject(4.5);
    {
        NPluginScriptEngine engine;
        engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
        QCOMPARE(engine.evaluate("x.value").toNumber(), 4.5);
        QCOMPARE(calls, QStringList {"get value"});
        QVERIFY(engine.evaluate("x.other").isUndefined());
        QCOMPARE(calls.size(), 1);
    }
    npnReleaseObject(object);
}

// Members are found only by asking the plug-in for a name, so iterating a wrapper lists nothing
// and a script can't delete one.
void tst_NPluginScript::pluginObjectClassIsNamedAndNotEnumerable()
{
    NPObject *object = newFakeObject();
    {
        NPluginScriptEngine engine;
        const QScriptValue wrapped = engine.objectClass()->wrap(object);
        QCOMPARE(engine.objectClass()->name(), QString("PluginObject"));
        QScriptValueIterator it(wrapped);
        QVERIFY(!it.hasNext());
        engine.globalObject().setProperty("x", wrapped);
        QVERIFY(!engine.evaluate("delete x.value").toBool());
        QCOMPARE(engine.evaluate("typeof x.sum").toString(), QString("function"));
    }
    npnReleaseObject(object);
}

// Only what Qt's meta-object knows counts as a method: the invokable one and the inherited
// deleteLater slot. A script function added to the same object doesn't, nor does a number or an
// index.
void tst_NPluginScript::hasMethodOnlyForQtObjectMembers()
{
    NPluginScriptEngine engine;
    PageObject page;
    // The engine doesn't take ownership by default, which is what allows the page object to live
    // on the stack.
    QScriptValue value = engine.newQObject(&page);
    value.setProperty("plain", engine.evaluate("(function () { return 1; })"));
    value.setProperty("number", QScriptValue(3));
    NPObject *object = ScriptValueObject::create(value);
    QVERIFY(npnHasMethod(nullptr, object, npnGetStringIdentifier("twice")));
    QVERIFY(npnHasMethod(nullptr, object, npnGetStringIdentifier("deleteLater")));
    QVERIFY(!npnHasMethod(nullptr, object, npnGetStringIdentifier("plain")));
    QVERIFY(!npnHasMethod(nullptr, object, npnGetStringIdentifier("number")));
    QVERIFY(!npnHasMethod(nullptr, object, npnGetIntIdentifier(0)));
    npnReleaseObject(object);
}

void tst_NPluginScript::invokeCallsWithTheValueAsThis()
{
    NPluginScriptEngine engine;
    QScriptValue value = engine.evaluate("({ base: 10, add: function (a, b) { return this.base + a + b; } })");
    NPObject *object = ScriptValueObject::create(value);
    NPVariant args[2];
    INT32_TO_NPVARIANT(1, args[0]);
    DOUBLE_TO_NPVARIANT(2.5, args[1]);
    NPVariant result;
    QVERIFY(npnInvoke(nullptr, object, npnGetStringIdentifier("add"), args, 2, &result));
    QVERIFY(NPVARIANT_IS_DOUBLE(result));
    // 10 from this.base, 1 and 2.5. Without the right this the sum would be NaN, and had 2.5 been
    // cut to an integer it would be 13.
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 13.5);
    // A property that isn't a function can't be invoked. The result must be void then, not the
    // 13.5 of the call before.
    QVERIFY(!npnInvoke(nullptr, object, npnGetStringIdentifier("base"), args, 0, &result));
    QVERIFY(NPVARIANT_IS_VOID(result));
    QVERIFY(!npnInvoke(nullptr, object, npnGetIntIdentifier(0), args, 0, &result));

    // A Qt object's slot is called the same way.
    PageObject page;
    NPObject *pageObject = ScriptValueObject::create(engine.newQObject(&page));
    INT32_TO_NPVARIANT(21, args[0]);
    QVERIFY(npnInvoke(nullptr, pageObject, npnGetStringIdentifier("twice"), args, 1, &result));
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 42.0);
    npnReleaseObject(pageObject);
    npnReleaseObject(object);
}

// The exception must end at the boundary: the plug-in gets false and a void result, and nothing
// stays pending to disturb the next script.
void tst_NPluginScript::throwingFunctionAnswersFailure()
{
    NPluginScriptEngine engine;
    NPObject *object = ScriptValueObject::create(engine.evaluate("({ f: function () { throw new Error('no'); } })"));
    NPVariant result;
    QVERIFY(!npnInvoke(nullptr, object, npnGetStringIdentifier("f"), nullptr, 0, &result));
    QVERIFY(NPVARIANT_IS_VOID(result));
    QVERIFY(!engine.hasUncaughtException());
    npnReleaseObject(object);
}

// The object isn't callable itself. A default call goes to its property named "Function", which
// here answers 1 + 1.
void tst_NPluginScript::invokeDefaultCallsFunction()
{
    NPluginScriptEngine engine;
    NPObject *object = ScriptValueObject::create(engine.evaluate("({ Function: function (a) { return a + 1; } })"));
    NPVariant arg;
    INT32_TO_NPVARIANT(1, arg);
    NPVariant result;
    QVERIFY(npnInvokeDefault(nullptr, object, &arg, 1, &result));
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 2.0);
    npnReleaseObject(object);
}

// The script value and the NPObject refer to one script object, so a change made through either
// shows in the other. The test uses that to check writes and removals.
void tst_NPluginScript::propertyEntriesOfScriptValues()
{
    NPluginScriptEngine engine;
    QScriptValue value = engine.evaluate("var o = [7, 8]; o.name = 'n'; o.nothing = undefined; o");
    value.setProperty("fixed", QScriptValue(1), QScriptValue::ReadOnly | QScriptValue::Undeletable);
    NPObject *object = ScriptValueObject::create(value);
    const NPIdentifier name = npnGetStringIdentifier("name");

    QVERIFY(npnHasProperty(nullptr, object, name));
    QVERIFY(npnHasProperty(nullptr, object, npnGetIntIdentifier(1)));
    QVERIFY(!npnHasProperty(nullptr, object, npnGetIntIdentifier(5)));
    // A property that exists but holds undefined is reported as absent, just like a missing one.
    QVERIFY(!npnHasProperty(nullptr, object, npnGetStringIdentifier("nothing")));
    QVERIFY(!npnHasProperty(nullptr, object, npnGetStringIdentifier("missing")));

    NPVariant result;
    QVERIFY(npnGetProperty(nullptr, object, npnGetIntIdentifier(1), &result));
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 8.0);
    QVERIFY(npnGetProperty(nullptr, object, name, &result));
    QCOMPARE(stringOf(result), QByteArray("n"));
    // Needed for the text only. The numbers read into the same variant own no memory.
    npnReleaseVariantValue(&result);
    // Found on the prototype chain.
    QVERIFY(npnGetProperty(nullptr, object, npnGetStringIdentifier("length"), &result));
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 2.0);

    NPVariant number;
    INT32_TO_NPVARIANT(9, number);
    QVERIFY(npnSetProperty(nullptr, object, npnGetIntIdentifier(0), &number));
    QCOMPARE(value.property(0).toInt32(), 9);
    // Writing to a read-only property still answers true, and the write must leave its flags as
    // they were.
    QVERIFY(npnSetProperty(nullptr, object, npnGetStringIdentifier("fixed"), &number));
    QCOMPARE(int(value.propertyFlags("fixed")), int(QScriptValue::ReadOnly | QScriptValue::Undeletable));

    QVERIFY(npnRemoveProperty(nullptr, object, name));
    QVERIFY(!value.property("name").isValid());
    // The second removal finds nothing left and says so.
    QVERIFY(!npnRemoveProperty(nullptr, object, name));
    npnReleaseObject(object);
}

// Struct version 1 tells a plug-in that the class has no enumerate or construct entries. Calling
// them all the same must answer false.
void tst_NPluginScript::enumerateAndConstructAreRefused()
{
    NPluginScriptEngine engine;
    NPObject *object = ScriptValueObject::create(engine.newObject());
    QCOMPARE(object->_class->structVersion, 1u);
    NPIdentifier *identifiers = nullptr;
    uint32_t count = 0;
    QVERIFY(!npnEnumerate(nullptr, object, &identifiers, &count));
    NPVariant result;
    QVERIFY(!npnConstruct(nullptr, object, nullptr, 0, &result));
    npnReleaseObject(object);
}

// The page object stands in as the global object during the run: y is found there as 7, giving 8,
// and the undeclared x is created there. Afterwards the engine's own global object is back,
// without an x.
void tst_NPluginScript::evaluateRunsWithTheObjectAsGlobal()
{
    NPluginScriptEngine engine;
    const QScriptValue global = engine.globalObject();
    QScriptValue page = engine.newObject();
    page.setProperty("y", QScriptValue(7));
    NPObject *object = ScriptValueObject::create(page);
    const QByteArray text("x = 5; y + 1");
    NPString script = scriptText(text);
    NPVariant result;
    QVERIFY(npnEvaluate(nullptr, object, &script, &result));
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 8.0);
    QCOMPARE(page.property("x").toInt32(), 5);
    QVERIFY(!global.property("x").isValid());
    QVERIFY(engine.globalObject().strictlyEquals(global));

    // Only the given length is run.
    const QByteArray longer("'abc'; garbage after");
    // Five bytes cover 'abc' with its quotes. Running the rest as well would be a syntax error.
    script = NPString {longer.constData(), 5};
    QVERIFY(npnEvaluate(nullptr, object, &script, &result));
    QCOMPARE(stringOf(result), QByteArray("abc"));
    npnReleaseVariantValue(&result);
    npnReleaseObject(object);
}

// Covers a script that throws and one that doesn't parse. Both must clear the result and the
// exception and put the old global object back, since the second round uses the same engine.
void tst_NPluginScript::evaluateFailsOnThrowingText()
{
    NPluginScriptEngine engine;
    const QScriptValue global = engine.globalObject();
    NPObject *object = ScriptValueObject::create(engine.newObject());
    for (const QByteArray &text : {QByteArray("throw new Error('x')"), QByteArray("this is not a script")}) {
        NPString script = scriptText(text);
        NPVariant result;
        INT32_TO_NPVARIANT(3, result);
        QVERIFY(!npnEvaluate(nullptr, object, &script, &result));
        QVERIFY(NPVARIANT_IS_VOID(result));
        QVERIFY(!engine.hasUncaughtException());
        QVERIFY(engine.globalObject().strictlyEquals(global));
    }
    npnReleaseObject(object);
}

// A plug-in's own object has no script value to run the text on, so the call must fail and clear
// the result even though the script is valid.
void tst_NPluginScript::evaluateNeedsAScriptValueObject()
{
    NPObject *object = newFakeObject();
    const QByteArray text("1");
    NPString script = scriptText(text);
    NPVariant result;
    INT32_TO_NPVARIANT(3, result);
    QVERIFY(!npnEvaluate(nullptr, object, &script, &result));
    QVERIFY(NPVARIANT_IS_VOID(result));
    QCOMPARE(result.value.objectValue, nullptr);
    npnReleaseObject(object);
}

namespace {
// Wraps without leaving a reference to the script object on the caller's stack.
Q_NEVER_INLINE void wrapAndForget(NPluginScriptEngine *engine, NPObject *object)
{
    engine->globalObject().setProperty("held", engine->objectClass()->wrap(object));
    // The global property is the last thing keeping the wrapper alive. If it stayed, the collector
    // would keep the wrapper and the count would remain at 2.
    engine->evaluate("held = null");
}
} // namespace

void tst_NPluginScript::collectedHoldersReleaseTheirObjects()
{
    NPObject *object = newFakeObject();
    NPluginScriptEngine engine;
    wrapAndForget(&engine, object);
    // Forgetting the wrapper isn't enough: its reference lasts until the collector has run.
    QCOMPARE(object->referenceCount, 2u);
    engine.collectGarbage();
    QCOMPARE(object->referenceCount, 1u);
    QCOMPARE(engine.livePluginObjectCount(), 0);
    npnReleaseObject(object);
}

// Releasing gives up the references at once, while scripts can still reach the wrappers. The
// plug-in object is then really freed, and the engine lives on.
void tst_NPluginScript::releasePluginObjectsCutsScriptsOff()
{
    NPObject *object = newFakeObject(2);
    NPluginScriptEngine engine;
    engine.globalObject().setProperty("x", engine.objectClass()->wrap(object));
    engine.releasePluginObjects();
    QCOMPARE(object->referenceCount, 1u);
    npnReleaseObject(object);
    QCOMPARE(deallocations, 1);
    // The script object outlives its plug-in object without reaching it.
    QCOMPARE(engine.evaluate("typeof x.sum").toString(), QString("undefined"));
    QVERIFY(engine.evaluate("x.value").isUndefined());
    engine.evaluate("x.value = 3");
    QVERIFY(!engine.hasUncaughtException());
    // Reading, writing and asking for the type all came to nothing without a callback. One that
    // got through would have used freed memory.
    QVERIFY(calls.isEmpty());
}

void tst_NPluginScript::engineReleasesHeldObjectsWhenDestroyed()
{
    NPObject *object = newFakeObject();
    // Created on the heap so that the test can destroy it midway and look at the count afterwards.
    // The wrapper is still held by the global object then, so the destructor itself has to release
    // it.
    auto *engine = new NPluginScriptEngine;
    engine->globalObject().setProperty("x", engine->objectClass()->wrap(object));
    QCOMPARE(object->referenceCount, 2u);
    delete engine;
    QCOMPARE(object->referenceCount, 1u);
    npnReleaseObject(object);
}

TVL_TEST_MAIN(tst_NPluginScript)
#include "tst_npluginscript.moc"
