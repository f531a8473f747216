/*
 * Calls the browser-side NPAPI entries directly, the way a plug-in would, and checks the answer,
 * the output arguments and the reference counts. Most object tests hand the entries a class built
 * by fakeClass, whose functions append their names to the shared fakeCalls list, so a test can
 * tell which class entries the host went through. init empties that list and makes a new folder
 * before a test or data row runs, and cleanup unloads the libraries and removes the folder
 * afterwards. The two testPlugin tests at the end load a real copy of the test plug-in through
 * NPluginManager instead.
 */
#include "testsupport.h"

#include "npluginbrowserfuncs.h"
#include "npluginlibrary.h"
#include "npluginmanager.h"
#include "npluginscriptengine.h"
#include "scriptenginewarmup.h"
#include "scriptvalueobject.h"
#include "testplugin/testpluginfixture.h"

#include <QTemporaryDir>

#include <stdlib.h>
#include <string.h>

using namespace Tavlon;
using TavlonTest::EnvironmentGuard;

namespace {

// A class whose entries record that they ran; each answers true and, where
// it has a result, the number 7.
QStringList fakeCalls;
// What the latest fakeAllocate call was given. init does not reset these two, so they mean
// something only when fakeCalls shows an "allocate" in the same test.
NPP fakeAllocateNpp;
NPClass *fakeAllocateClass;

// The memory comes back zeroed, with no class and a count of 0. The class pointer and the count of
// 1 that objectLifeCycle sees must therefore have been filled in by npnCreateObject.
NPObject *fakeAllocate(NPP npp, NPClass *aClass)
{
    fakeCalls << "allocate";
    fakeAllocateNpp = npp;
    fakeAllocateClass = aClass;
    return static_cast<NPObject *>(calloc(1, sizeof(NPObject)));
}

// Pairs with the calloc in fakeAllocate. An object that a test keeps on the stack must never get
// this far, since free would then be handed memory that is not from the heap.
void fakeDeallocate(NPObject *object)
{
    fakeCalls << "deallocate";
    free(object);
}

bool fakeHasMethod(NPObject *, NPIdentifier)
{
    fakeCalls << "hasMethod";
    return true;
}

// Writes through result without a check, as a plug-in's class may do. The host has to turn away a
// null result before it calls here, which nullResultIsRefused tests.
bool fakeInvoke(NPObject *, NPIdentifier, const NPVariant *, uint32_t, NPVariant *result)
{
    fakeCalls << "invoke";
    INT32_TO_NPVARIANT(7, *result);
    return true;
}

bool fakeInvokeDefault(NPObject *, const NPVariant *, uint32_t, NPVariant *result)
{
    fakeCalls << "invokeDefault";
    INT32_TO_NPVARIANT(7, *result);
    return true;
}

bool fakeHasProperty(NPObject *, NPIdentifier)
{
    fakeCalls << "hasProperty";
    return true;
}

bool fakeGetProperty(NPObject *, NPIdentifier, NPVariant *result)
{
    fakeCalls << "getProperty";
    INT32_TO_NPVARIANT(7, *result);
    return true;
}

bool fakeSetProperty(NPObject *, NPIdentifier, const NPVariant *)
{
    fakeCalls << "setProperty";
    return true;
}

bool fakeRemoveProperty(NPObject *, NPIdentifier)
{
    fakeCalls << "removeProperty";
    return true;
}

// Reports no names and leaves the array pointer alone, so the caller is given no memory to free.
bool fakeEnumerate(NPObject *, NPIdentifier **, uint32_t *count)
{
    fakeCalls << "enumerate";
    *count = 0;
    return true;
}

bool fakeConstruct(NPObject *, const NPVariant *, uint32_t, NPVariant *result)
{
    fakeCalls << "construct";
    INT32_TO_NPVARIANT(7, *result);
    return true;
}

// A class of the given structure version with the named entries only.
NPClass fakeClass(uint32_t version, const QStringList &entries)
{
    // An unknown name in entries is passed over silently, so a misspelt one shows up as a missing
    // class entry.
    NPClass c;
    // Entries that are not named stay null, which is how the host sees that a class lacks them.
    memset(&c, 0, sizeof(c));
    // The version is set independently of the entries, so a class can carry a function that its
    // declared version does not cover.
    c.structVersion = version;
    if (entries.contains("allocate"))
        c.allocate = fakeAllocate;
    if (entries.contains("deallocate"))
        c.deallocate = fakeDeallocate;
    if (entries.contains("hasMethod"))
        c.hasMethod = fakeHasMethod;
    if (entries.contains("invoke"))
        c.invoke = fakeInvoke;
    if (entries.contains("invokeDefault"))
        c.invokeDefault = fakeInvokeDefault;
    if (entries.contains("hasProperty"))
        c.hasProperty = fakeHasProperty;
    if (entries.contains("getProperty"))
        c.getProperty = fakeGetProperty;
    if (entries.contains("setProperty"))
        c.setProperty = fakeSetProperty;
    if (entries.contains("removeProperty"))
        c.removeProperty = fakeRemoveProperty;
    if (entries.contains("enumerate"))
        c.enumerate = fakeEnumerate;
    if (entries.contains("construct"))
        c.construct = fakeConstruct;
    // The class is returned by value while an NPObject keeps only a pointer to it. The caller's
    // local variable must outlive the objects made from it.
    return c;
}

// A result variable that holds something before the call. isVoid fails on it, and so does the
// check for the number 7, so an entry that forgets to write its result is noticed.
NPVariant garbageVariant()
{
    NPVariant v;
    v.type = NPVariantType_Int32;
    // The pointer shares its storage with the other value members and leads nowhere. The type says
    // Int32, so code that goes by the type does not follow it.
    v.value.objectValue = reinterpret_cast<NPObject *>(0x1234);
    return v;
}

// Stricter than a look at the type: the value must be cleared too, so a stale pointer left behind
// a void type counts as a failure.
bool isVoid(const NPVariant &v)
{
    return v.type == NPVariantType_Void && v.value.objectValue == nullptr;
}

// Borrows the bytes of text without copying them. The array must live as long as the variant is in
// use, and the variant must not go to npnReleaseVariantValue, because the bytes did not come from
// npnMemAlloc.
NPVariant stringVariant(const QByteArray &text)
{
    NPVariant v;
    STRINGN_TO_NPVARIANT(text.constData(), uint32_t(text.size()), v);
    return v;
}

// Host data that is not an instance: entries that must not reach one leave
// it alone.
int notAnInstance;

} // namespace

// Qt Test runs init and cleanup around each data row, not just around each function, so rows do
// not see each other's calls or files.
class tst_NPluginBrowserFuncs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TavlonTest::warmUpScriptEngine(); }
    void init();
    void cleanup();

    void stringIdentifiersAreInterned();
    void identifierKinds_data();
    void identifierKinds();
    void intIdentifiersAreInterned();
    void nameCopyBelongsToTheCaller();
    void invalidUtf8NameKeepsOneIdentifier();
    void stringIdentifiersFillTheArray();

    void objectLifeCycle();
    void objectWithoutAllocatorIsMallocked();
    void releaseOfDeadObjectIsIgnored();
    void objectEntriesFollowTheClass_data();
    void objectEntriesFollowTheClass();
    void releaseVariantValue_data();
    void releaseVariantValue();
    void nullResultIsRefused_data();
    void nullResultIsRefused();

    void streamEntriesRefuse_data();
    void streamEntriesRefuse();
    void requestRead_data();
    void requestRead();
    void getValueChecksItsArguments_data();
    void getValueChecksItsArguments();
    void instanceEntriesCheckTheInstance_data();
    void instanceEntriesCheckTheInstance();
    void userAgentNeedsAnInstance();
    void keepLibraryInMemory();
    void tableSizeVersionAndEmptyEntries();

    void testPluginScriptableObject();
    void testPluginRefusesNewWhenAsked();

private:
    // Answers null when the copy could not be made; callers check the pointer before using it.
    NPluginLibrary *loadTestPlugin();

    QTemporaryDir *m_dir = nullptr;
};

void tst_NPluginBrowserFuncs::init()
{
    fakeCalls.clear();
    // A new folder for each run keeps the plug-in copy and its log apart from those of earlier
    // tests.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

// Runs after a failed test as well, so it has to undo whatever state the test stopped in.
void tst_NPluginBrowserFuncs::cleanup()
{
    NPluginManager *manager = NPluginManager::instance();
    // The manager is shared by the tests. If keepLibraryInMemory stops between its two calls the
    // flag is still on, and instanceEntriesCheckTheInstance would then fail for a reason of its
    // own.
    manager->setKeepLibrariesLoaded(false);
    for (const QString &library : manager->libraryPaths())
        manager->unloadLibrary(library);
    // Deleting the object removes the folder from disk, so this comes after the libraries loaded
    // from it have been unloaded.
    delete m_dir;
    m_dir = nullptr;
}

// Uses the default file name of installTestPlugin. A test that steers the plug-in through
// environment variables sets them before it calls this, so they are in place from the plug-in's
// first call.
NPluginLibrary *tst_NPluginBrowserFuncs::loadTestPlugin()
{
    const QString plugin = TavlonTest::installTestPlugin(m_dir->filePath("flash"));
    return plugin.isEmpty() ? nullptr : NPluginManager::instance()->loadLibrary(plugin);
}

// Plug-ins compare identifiers by pointer, so equal text has to give the same pointer whichever
// buffer it was read from, and different text a different one.
void tst_NPluginBrowserFuncs::stringIdentifiersAreInterned()
{
    const QByteArray name("alpha");
    const QByteArray sameName(name.constData(), name.size()); // other bytes, same text
    NPIdentifier alpha = npnGetStringIdentifier(name.constData());
    QVERIFY(alpha);
    QCOMPARE(npnGetStringIdentifier(sameName.constData()), alpha);
    QVERIFY(npnGetStringIdentifier("beta") != alpha);
    QCOMPARE(npnGetStringIdentifier(nullptr), NPIdentifier(nullptr));
    QCOMPARE(QByteArray(static_cast<NPluginIdentifier *>(alpha)->name), name);
}

// The rows put the text "1" next to the number 1, because the two look alike but must stay
// different identifiers.
void tst_NPluginBrowserFuncs::identifierKinds_data()
{
    QTest::addColumn<bool>("isString");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("number");

    QTest::newRow("string \"1\"") << true << QByteArray("1") << 0;
    QTest::newRow("empty string") << true << QByteArray("") << 0;
    QTest::newRow("integer 1") << false << QByteArray() << 1;
    QTest::newRow("integer -5") << false << QByteArray() << -5;
    // Zero is also what npnIntFromIdentifier answers for a string, so only npnIdentifierIsString
    // tells the two cases apart.
    QTest::newRow("integer 0") << false << QByteArray() << 0;
}

void tst_NPluginBrowserFuncs::identifierKinds()
{
    QFETCH(bool, isString);
    QFETCH(QByteArray, name);
    QFETCH(int, number);

    NPIdentifier identifier = isString ? npnGetStringIdentifier(name.constData()) : npnGetIntIdentifier(number);
    QCOMPARE(npnIdentifierIsString(identifier), isString);
    // A string identifier gives 0 even when its text is a number: "1" is not parsed.
    QCOMPARE(npnIntFromIdentifier(identifier), isString ? 0 : number);
    // Only string identifiers have a text; for an integer the answer must be null, not the digits.
    NPUTF8 *copy = npnUtf8FromIdentifier(identifier);
    QCOMPARE(copy == nullptr, !isString);
    if (copy)
        QCOMPARE(QByteArray(copy), name);
    // Also reached with null in the integer rows, so npnMemFree has to accept it.
    npnMemFree(copy);
    // A numeric name is not the integer.
    if (isString)
        QVERIFY(identifier != npnGetIntIdentifier(name.toInt()));
}

void tst_NPluginBrowserFuncs::intIdentifiersAreInterned()
{
    NPIdentifier fortyTwo = npnGetIntIdentifier(42);
    QCOMPARE(npnGetIntIdentifier(42), fortyTwo);
    QVERIFY(npnGetIntIdentifier(43) != fortyTwo);
    // The sign is part of the number's identity, so -42 must not share an identifier with 42.
    QVERIFY(npnGetIntIdentifier(-42) != fortyTwo);
}

void tst_NPluginBrowserFuncs::nameCopyBelongsToTheCaller()
{
    NPIdentifier identifier = npnGetStringIdentifier("gamma");
    NPUTF8 *copy = npnUtf8FromIdentifier(identifier);
    QVERIFY(copy);
    // Handing out the stored name itself would let a plug-in change or free the text behind a
    // shared identifier.
    QVERIFY(copy != static_cast<NPluginIdentifier *>(identifier)->name);
    // Spoils the copy, which now reads "Xamma". The second request below must still give "gamma",
    // which proves that the stored name was not touched.
    copy[0] = 'X';
    npnMemFree(copy);
    NPUTF8 *again = npnUtf8FromIdentifier(identifier);
    QCOMPARE(QByteArray(again), QByteArray("gamma"));
    npnMemFree(again);
}

void tst_NPluginBrowserFuncs::invalidUtf8NameKeepsOneIdentifier()
{
    // The bytes 0xFF and 0xFE never occur in valid UTF-8. The name must still get an identifier,
    // and asking again must find that same one.
    NPIdentifier first = npnGetStringIdentifier("\xff\xfe");
    QVERIFY(first);
    QCOMPARE(npnGetStringIdentifier("\xff\xfe"), first);
}

void tst_NPluginBrowserFuncs::stringIdentifiersFillTheArray()
{
    // "one" appears twice in a single call, so interning has to work inside the array as well:
    // slots 0 and 2 end up equal.
    const NPUTF8 *names[] = {"one", "two", "one"};
    NPIdentifier identifiers[3] = {nullptr, nullptr, nullptr};
    npnGetStringIdentifiers(names, 3, identifiers);
    QCOMPARE(identifiers[0], npnGetStringIdentifier("one"));
    QCOMPARE(identifiers[1], npnGetStringIdentifier("two"));
    QCOMPARE(identifiers[2], identifiers[0]);

    NPIdentifier untouched[1] = {nullptr};
    // Without a name list there is nothing to look up; the call must return without reading
    // through the null pointer, and the slot stays null.
    npnGetStringIdentifiers(nullptr, 1, untouched);
    QCOMPARE(untouched[0], NPIdentifier(nullptr));
}

void tst_NPluginBrowserFuncs::objectLifeCycle()
{
    NPClass c = fakeClass(NP_CLASS_STRUCT_VERSION, {"allocate", "deallocate"});
    // The second member is the host's own data pointer. A non-null address is enough here, since
    // making an object does not need a real instance.
    NPP_t npp {nullptr, &notAnInstance};
    NPObject *object = npnCreateObject(&npp, &c);
    QVERIFY(object);
    QCOMPARE(fakeCalls, QStringList {"allocate"});
    QCOMPARE(fakeAllocateNpp, &npp);
    QCOMPARE(fakeAllocateClass, &c);
    QCOMPARE(object->_class, &c);
    // The creator holds the first reference, so one release without a retain would already destroy
    // the object.
    QCOMPARE(object->referenceCount, 1u);

    QCOMPARE(npnRetainObject(object), object);
    QCOMPARE(object->referenceCount, 2u);
    npnReleaseObject(object);
    QCOMPARE(object->referenceCount, 1u);
    QCOMPARE(fakeCalls, QStringList {"allocate"});
    // The count drops from 1 to 0 here and fakeDeallocate frees the memory, so object must not be
    // read after this line.
    npnReleaseObject(object);
    QCOMPARE(fakeCalls, (QStringList {"allocate", "deallocate"}));

    // A null class gives no object, and retain and release accept a null object without doing
    // anything.
    QCOMPARE(npnCreateObject(&npp, nullptr), nullptr);
    QCOMPARE(npnRetainObject(nullptr), nullptr);
    npnReleaseObject(nullptr);
}

void tst_NPluginBrowserFuncs::objectWithoutAllocatorIsMallocked()
{
    // Made with malloc and, at the last release, freed: the sanitizer sees
    // a leak or a mismatched free.
    NPClass c = fakeClass(1, {});
    // Neither an instance nor an allocate entry is given, so the host has to provide the memory
    // itself. The count then goes 1, 2, 1, 0 through the calls below.
    NPObject *object = npnCreateObject(nullptr, &c);
    QVERIFY(object);
    QCOMPARE(object->_class, &c);
    QCOMPARE(object->referenceCount, 1u);
    npnRetainObject(object);
    npnReleaseObject(object);
    npnReleaseObject(object);
    QVERIFY(fakeCalls.isEmpty());
}

void tst_NPluginBrowserFuncs::releaseOfDeadObjectIsIgnored()
{
    NPClass c = fakeClass(NP_CLASS_STRUCT_VERSION, {"deallocate"});
    // A count of 0 stands for an object that is already gone. Subtracting one more would wrap the
    // unsigned count to 4294967295, and calling deallocate would pass this stack object to free.
    NPObject object {&c, 0};
    npnReleaseObject(&object);
    QCOMPARE(object.referenceCount, 0u);
    QVERIFY(fakeCalls.isEmpty());
}

// Each row names the host entry to call, the class it meets, the expected answer, the exact list
// of class functions that may run and the type the result must have.
void tst_NPluginBrowserFuncs::objectEntriesFollowTheClass_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("classEntries");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("called");
    QTest::addColumn<int>("resultType"); // -1: the entry has no result

    const int none = -1;
    const int v = NPVariantType_Void;
    const int i = NPVariantType_Int32;
    // Leaves out allocate and deallocate, because the test object lives on the stack and is never
    // released to zero.
    const QStringList all {"hasMethod", "invoke", "invokeDefault", "hasProperty", "getProperty", "setProperty",
        "removeProperty", "enumerate", "construct"};
    QTest::newRow("invoke") << "invoke" << 1 << all << true << QStringList {"invoke"} << i;
    // A missing invoke or invokeDefault still answers true, with a void result. The property rows
    // without their entry answer false instead.
    QTest::newRow("invoke missing") << "invoke" << 1 << QStringList {} << true << QStringList {} << v;
    QTest::newRow("invokeDefault") << "invokeDefault" << 1 << all << true << QStringList {"invokeDefault"} << i;
    QTest::newRow("invokeDefault missing") << "invokeDefault" << 1 << QStringList {} << true << QStringList {} << v;
    // The class has hasProperty as well, yet only getProperty may be recorded: the host does not
    // ask first whether the property exists.
    QTest::newRow("getProperty") << "getProperty" << 1 << all << true << QStringList {"getProperty"} << i;
    // The host wants the hasProperty entry to be present before it reads a property, although it
    // does not call it. With only one of the two entries the answer is false and the result void.
    QTest::newRow("getProperty without hasProperty")
        << "getProperty" << 1 << QStringList {"getProperty"} << false << QStringList {} << v;
    QTest::newRow("getProperty missing") << "getProperty" << 1 << QStringList {"hasProperty"} << false << QStringList {}
                                         << v;
    QTest::newRow("setProperty") << "setProperty" << 1 << all << true << QStringList {"setProperty"} << none;
    QTest::newRow("setProperty missing") << "setProperty" << 1 << QStringList {} << false << QStringList {} << none;
    QTest::newRow("removeProperty") << "removeProperty" << 1 << all << true << QStringList {"removeProperty"} << none;
    QTest::newRow("removeProperty missing")
        << "removeProperty" << 1 << QStringList {"hasProperty"} << false << QStringList {} << none;
    QTest::newRow("hasProperty") << "hasProperty" << 1 << all << true << QStringList {"hasProperty"} << none;
    QTest::newRow("hasProperty missing") << "hasProperty" << 1 << QStringList {} << false << QStringList {} << none;
    QTest::newRow("hasMethod") << "hasMethod" << 1 << all << true << QStringList {"hasMethod"} << none;
    QTest::newRow("hasMethod missing") << "hasMethod" << 1 << QStringList {} << false << QStringList {} << none;
    // The enumerate entry joined the class structure in version 2 and construct in version 3. The
    // function is filled in here, but a class that declares version 1 need not have the field at
    // all, so the host must not look at it.
    QTest::newRow("enumerate version 1") << "enumerate" << 1 << all << false << QStringList {} << none;
    QTest::newRow("enumerate version 2") << "enumerate" << 2 << all << true << QStringList {"enumerate"} << none;
    QTest::newRow("enumerate missing") << "enumerate" << 3 << QStringList {} << false << QStringList {} << none;
    QTest::newRow("construct version 2") << "construct" << 2 << all << false << QStringList {} << none;
    QTest::newRow("construct version 3") << "construct" << 3 << all << true << QStringList {"construct"} << i;
    QTest::newRow("construct missing") << "construct" << 3 << QStringList {} << false << QStringList {} << none;
    // The class structure has no entry for running script, so evaluate fails on a plug-in's object
    // whatever the class holds, and the result is void.
    QTest::newRow("evaluate on a plug-in object") << "evaluate" << 3 << all << false << QStringList {} << v;
}

void tst_NPluginBrowserFuncs::objectEntriesFollowTheClass()
{
    QFETCH(QString, entry);
    QFETCH(int, version);
    QFETCH(QStringList, classEntries);
    QFETCH(bool, answer);
    QFETCH(QStringList, called);
    QFETCH(int, resultType);

    NPClass c = fakeClass(uint32_t(version), classEntries);
    // On the stack with one reference. The check at the end wants the count still at 1, so an
    // entry may not keep or drop a reference to the object it works on.
    NPObject object {&c, 1};
    NPIdentifier name = npnGetStringIdentifier("name");
    NPVariant args[1];
    INT32_TO_NPVARIANT(1, args[0]);
    // Starts out non-void, so a void result after the call was written by the entry and not left
    // over.
    NPVariant result = garbageVariant();
    NPIdentifier *identifiers = nullptr;
    uint32_t count = 99;
    NPString script {"1", 1};

    bool got = false;
    if (entry == "invoke")
        got = npnInvoke(nullptr, &object, name, args, 1, &result);
    else if (entry == "invokeDefault")
        got = npnInvokeDefault(nullptr, &object, args, 1, &result);
    else if (entry == "getProperty")
        got = npnGetProperty(nullptr, &object, name, &result);
    else if (entry == "setProperty")
        got = npnSetProperty(nullptr, &object, name, &args[0]);
    else if (entry == "removeProperty")
        got = npnRemoveProperty(nullptr, &object, name);
    else if (entry == "hasProperty")
        got = npnHasProperty(nullptr, &object, name);
    else if (entry == "hasMethod")
        got = npnHasMethod(nullptr, &object, name);
    else if (entry == "enumerate")
        got = npnEnumerate(nullptr, &object, &identifiers, &count);
    else if (entry == "construct")
        got = npnConstruct(nullptr, &object, args, 1, &result);
    else if (entry == "evaluate")
        got = npnEvaluate(nullptr, &object, &script, &result);
    else
        QFAIL("unknown entry");

    QCOMPARE(got, answer);
    // Compares the whole list, so an extra call, such as hasMethod ahead of invoke, fails as much
    // as a missing one.
    QCOMPARE(fakeCalls, called);
    // Rows with -1 match neither branch, and their result is not looked at.
    if (resultType == NPVariantType_Void)
        QVERIFY(isVoid(result));
    else if (resultType == NPVariantType_Int32)
        QVERIFY(NPVARIANT_IS_INT32(result) && NPVARIANT_TO_INT32(result) == 7);
    QCOMPARE(object.referenceCount, 1u);
}

// The references column counts only for the object rows; the other rows carry 0. A release takes
// away one reference, so 1 ends in deallocate and 2 does not.
void tst_NPluginBrowserFuncs::releaseVariantValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("references");
    QTest::addColumn<QStringList>("called");

    QTest::newRow("string") << "string" << 0u << QStringList {};
    QTest::newRow("last object reference") << "object" << 1u << QStringList {"deallocate"};
    QTest::newRow("shared object") << "object" << 2u << QStringList {};
    QTest::newRow("number") << "int" << 0u << QStringList {};
    QTest::newRow("void") << "void" << 0u << QStringList {};
    // A plug-in may put any number in the type: nothing is freed for it.
    QTest::newRow("type beyond the last") << "type 7" << 0u << QStringList {};
    QTest::newRow("type far beyond") << "type 77" << 0u << QStringList {};
    QTest::newRow("negative type") << "type -1" << 0u << QStringList {};
}

void tst_NPluginBrowserFuncs::releaseVariantValue()
{
    QFETCH(QString, kind);
    QFETCH(uint, references);
    QFETCH(QStringList, called);

    NPClass c = fakeClass(NP_CLASS_STRUCT_VERSION, {"allocate", "deallocate"});
    NPObject *object = nullptr;
    // For the rows with an odd type the value stays the made-up pointer, so a host that tried to
    // free it would be caught.
    NPVariant variant = garbageVariant();
    if (kind == "string") {
        // Taken from the host's allocator because the release gives it back there. The 4 bytes are
        // "abc" and its end mark, while the variant's length is 3.
        char *text = static_cast<char *>(npnMemAlloc(4));
        memcpy(text, "abc", 4);
        STRINGN_TO_NPVARIANT(text, 3, variant);
    } else if (kind == "object") {
        object = npnCreateObject(nullptr, &c);
        // Sets the count directly, so 2 looks like an object that somebody else holds too, without
        // a second owner in the test.
        object->referenceCount = references;
        OBJECT_TO_NPVARIANT(object, variant);
        // Drops the "allocate" from making the object, so that only calls caused by the release
        // are compared.
        fakeCalls.clear();
    } else if (kind == "int") {
        INT32_TO_NPVARIANT(5, variant);
    } else if (kind.startsWith("type ")) {
        // Takes the number after the word: "type 77" gives 77 and "type -1" gives -1.
        const int32_t type = kind.mid(5).toInt();
        // Copied in as bytes because the enumeration has no such value to assign.
        memcpy(&variant.type, &type, sizeof(type));
    } else {
        VOID_TO_NPVARIANT(variant);
    }

    npnReleaseVariantValue(&variant);
    // Whatever the type was, the variant ends up void, so a second release of it would find
    // nothing to free.
    QCOMPARE(variant.type, NPVariantType_Void);
    if (kind == "string") {
        QCOMPARE(variant.value.stringValue.UTF8Characters, nullptr);
        QCOMPARE(variant.value.stringValue.UTF8Length, 0u);
    } else if (kind == "object") {
        QCOMPARE(variant.value.objectValue, nullptr);
    }
    QCOMPARE(fakeCalls, called);
    // Only the shared object is still alive here. With one reference it was freed by the release
    // above, and reading its count would touch freed memory.
    if (object && references > 1) {
        QCOMPARE(object->referenceCount, references - 1);
        // Leaves this as the last reference, so the release below frees the object and the
        // sanitizer sees no leak.
        object->referenceCount = 1;
        npnReleaseObject(object);
    }
    npnReleaseVariantValue(nullptr);
}

void tst_NPluginBrowserFuncs::nullResultIsRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("scriptValue"); // the host's own object, or a plug-in's of a class with every entry

    // Five entries with two kinds of object each make ten rows.
    for (const char *entry : {"invoke", "invokeDefault", "getProperty", "evaluate", "construct"}) {
        QTest::newRow(qPrintable(QString("%1, plug-in object").arg(entry))) << entry << false;
        QTest::newRow(qPrintable(QString("%1, script value").arg(entry))) << entry << true;
    }
}

void tst_NPluginBrowserFuncs::nullResultIsRefused()
{
    QFETCH(QString, entry);
    QFETCH(bool, scriptValue);

    const QStringList all {"hasMethod", "invoke", "invokeDefault", "hasProperty", "getProperty", "construct"};
    NPClass c = fakeClass(NP_CLASS_STRUCT_VERSION, all);
    NPObject pluginObject {&c, 1};
    NPluginScriptEngine engine;
    // Holds a property and a function under the names that the test asks for, so getProperty and
    // invoke have something to find and the refusal comes from the null result.
    QScriptValue page = engine.evaluate("({ name: 1, Function: function () { return 2; } })");
    NPObject *object = scriptValue ? ScriptValueObject::create(page) : &pluginObject;
    NPIdentifier name = npnGetStringIdentifier("name");
    NPVariant args[1];
    INT32_TO_NPVARIANT(1, args[0]);
    NPString script {"name", 4};

    // Starts as true, the opposite of the wanted answer.
    bool got = true;
    if (entry == "invoke")
        got = npnInvoke(nullptr, object, npnGetStringIdentifier("Function"), args, 1, nullptr);
    else if (entry == "invokeDefault")
        got = npnInvokeDefault(nullptr, object, args, 1, nullptr);
    else if (entry == "getProperty")
        got = npnGetProperty(nullptr, object, name, nullptr);
    else if (entry == "evaluate")
        got = npnEvaluate(nullptr, object, &script, nullptr);
    else
        got = npnConstruct(nullptr, object, args, 1, nullptr);
    QVERIFY(!got);
    // Refused before the class is asked.
    QCOMPARE(fakeCalls, QStringList());
    // Only the script value object was made on the heap for this test; the plug-in object is a
    // local variable and must not be released.
    if (scriptValue)
        npnReleaseObject(object);
}

// The numbers are NPAPI error codes: 2 for an invalid instance and 1 for a general error. The
// instance is checked first, and with a usable one the entries still refuse.
void tst_NPluginBrowserFuncs::streamEntriesRefuse_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("instance"); // 0 null NPP, 1 no host data, 2 valid
    QTest::addColumn<int>("error");

    for (const char *entry : {"newstream", "write", "destroystream"}) {
        QTest::newRow(qPrintable(QString("%1 null").arg(entry))) << entry << 0 << 2;
        QTest::newRow(qPrintable(QString("%1 no host data").arg(entry))) << entry << 1 << 2;
        QTest::newRow(qPrintable(QString("%1 valid").arg(entry))) << entry << 2 << 1;
    }
}

void tst_NPluginBrowserFuncs::streamEntriesRefuse()
{
    QFETCH(QString, entry);
    QFETCH(int, instance);
    QFETCH(int, error);

    NPP_t npp {nullptr, instance == 2 ? &notAnInstance : nullptr};
    NPP handle = instance == 0 ? nullptr : &npp;
    NPStream stream;
    memset(&stream, 0, sizeof(stream));
    NPStream *created = &stream;
    char data[4] = {1, 2, 3, 4};
    // Not one of the expected codes, so it cannot pass for an answer.
    int result = -100;
    if (entry == "newstream")
        result = npnNewStream(handle, const_cast<char *>("text/plain"), "_blank", &created);
    else if (entry == "write")
        result = npnWrite(handle, &stream, 4, data);
    else
        result = npnDestroyStream(handle, &stream, NPRES_DONE);
    QCOMPARE(result, error);
    // A refused npnNewStream must leave the caller's stream pointer as it was.
    QCOMPARE(created, &stream);
}

// Code 9 is the NPAPI invalid parameter error and 1 the general one. Only a call with a stream, a
// range and a non-zero delivered value gets as far as the general error.
void tst_NPluginBrowserFuncs::requestRead_data()
{
    QTest::addColumn<bool>("hasStream");
    QTest::addColumn<bool>("hasRanges");
    QTest::addColumn<quintptr>("delivered");
    QTest::addColumn<int>("error");

    QTest::newRow("no stream") << false << true << quintptr(10) << 9;
    QTest::newRow("no ranges") << true << false << quintptr(10) << 9;
    QTest::newRow("nothing delivered yet") << true << true << quintptr(0) << 9;
    QTest::newRow("not seekable") << true << true << quintptr(10) << 1;
}

void tst_NPluginBrowserFuncs::requestRead()
{
    QFETCH(bool, hasStream);
    QFETCH(bool, hasRanges);
    QFETCH(quintptr, delivered);
    QFETCH(int, error);

    NPStream stream;
    memset(&stream, 0, sizeof(stream));
    // The number itself becomes the pointer: 0 gives a null ndata and the answer 9, while 10 gives
    // a non-null one and the answer 1. It points at nothing, so the entry must not follow it.
    stream.ndata = reinterpret_cast<void *>(delivered);
    NPByteRange range {0, 4, nullptr};
    QCOMPARE(int(npnRequestRead(hasStream ? &stream : nullptr, hasRanges ? &range : nullptr)), error);
}

// The first two rows fix the order of the checks: with the value pointer and the instance both
// missing the answer is 9, the parameter error, and not 2.
void tst_NPluginBrowserFuncs::getValueChecksItsArguments_data()
{
    QTest::addColumn<int>("instance"); // 0 null NPP, 1 no host data
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<int>("error");

    QTest::newRow("null value, null instance") << 0 << false << 9;
    QTest::newRow("null value, no host data") << 1 << false << 9;
    QTest::newRow("null instance") << 0 << true << 2;
    QTest::newRow("no host data") << 1 << true << 2;
}

void tst_NPluginBrowserFuncs::getValueChecksItsArguments()
{
    QFETCH(int, instance);
    QFETCH(bool, hasValue);
    QFETCH(int, error);

    NPP_t npp {nullptr, nullptr};
    // A marker that must survive the call, since a refused request may not write to the caller's
    // variable.
    void *value = reinterpret_cast<void *>(0x55);
    QCOMPARE(int(npnGetValue(instance == 0 ? nullptr : &npp, NPNVnetscapeWindow, hasValue ? &value : nullptr)), error);
    QCOMPARE(value, reinterpret_cast<void *>(0x55));
}

void tst_NPluginBrowserFuncs::instanceEntriesCheckTheInstance_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("nullNpp");

    // These five entries reject a null handle and a handle without host data with the same error,
    // so the rows differ only in nullNpp.
    for (const char *entry : {"geturl", "posturl", "geturlnotify", "posturlnotify", "setvalue"}) {
        QTest::newRow(qPrintable(QString("%1 null").arg(entry))) << entry << true;
        QTest::newRow(qPrintable(QString("%1 no host data").arg(entry))) << entry << false;
    }
}

void tst_NPluginBrowserFuncs::instanceEntriesCheckTheInstance()
{
    QFETCH(QString, entry);
    QFETCH(bool, nullNpp);

    NPP_t npp {nullptr, nullptr};
    NPP handle = nullNpp ? nullptr : &npp;
    // The length passed with it is 3, which leaves out the end mark.
    const char body[] = "a=1";
    NPError result = 0;
    if (entry == "geturl")
        result = npnGetUrl(handle, "file.xml", nullptr);
    else if (entry == "posturl")
        result = npnPostUrl(handle, "file.xml", "_self", 3, body, false);
    else if (entry == "geturlnotify")
        result = npnGetUrlNotify(handle, "file.xml", "self", nullptr);
    else if (entry == "posturlnotify")
        result = npnPostUrlNotify(handle, "file.xml", nullptr, 3, body, false, nullptr);
    else
        result = npnSetValue(handle, NPPVpluginKeepLibraryInMemory, reinterpret_cast<void *>(1));
    QCOMPARE(int(result), NPERR_INVALID_INSTANCE_ERROR);
    // The setvalue rows ask for the flag to be switched on. A refused call must not have changed
    // the manager, which the tests share.
    QVERIFY(!NPluginManager::instance()->keepLibrariesLoaded());
}

void tst_NPluginBrowserFuncs::userAgentNeedsAnInstance()
{
    NPP_t npp {nullptr, nullptr};
    QCOMPARE(npnUserAgent(nullptr), nullptr);
    QCOMPARE(npnUserAgent(&npp), nullptr);
    // A non-null host pointer is enough to get the text. It leads to a plain int, so the entry
    // must not use it as a real instance.
    npp.ndata = &notAnInstance;
    QCOMPARE(QByteArray(npnUserAgent(&npp)),
        QByteArray("Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0"));
}

void tst_NPluginBrowserFuncs::keepLibraryInMemory()
{
    NPluginManager *manager = NPluginManager::instance();
    NPP_t npp {nullptr, &notAnInstance};
    // The setting travels in the pointer itself and not in memory behind it: 1 switches it on and
    // null switches it off.
    QCOMPARE(int(npnSetValue(&npp, NPPVpluginKeepLibraryInMemory, reinterpret_cast<void *>(1))), 0);
    QVERIFY(manager->keepLibrariesLoaded());
    QCOMPARE(int(npnSetValue(&npp, NPPVpluginKeepLibraryInMemory, nullptr)), 0);
    QVERIFY(!manager->keepLibrariesLoaded());
}

void tst_NPluginBrowserFuncs::tableSizeVersionAndEmptyEntries()
{
    NPNetscapeFuncs funcs;
    // Fills the table with non-zero bytes first. An entry that initBrowserFuncs skipped would then
    // look set, so the null checks below prove that it cleared those entries.
    memset(&funcs, 0xAB, sizeof(funcs));
    initBrowserFuncs(&funcs);
    QCOMPARE(int(funcs.size), int(sizeof(NPNetscapeFuncs)));
    QCOMPARE(int(funcs.version), 22);
    QVERIFY(!funcs.getvalueforurl);
    QVERIFY(!funcs.setvalueforurl);
    QVERIFY(!funcs.getauthenticationinfo);
    QVERIFY(funcs.construct);
}

void tst_NPluginBrowserFuncs::testPluginScriptableObject()
{
    EnvironmentGuard environment("TVL_TESTPLUGIN_LOG", m_dir->filePath("plugin.log").toUtf8());
    NPluginLibrary *library = loadTestPlugin();
    QVERIFY(library);
    const NPPluginFuncs *plugin = library->pluginFuncs();

    NPP_t npp {nullptr, &notAnInstance};
    // Writable arrays, because the plug-in's entry takes char pointers that are not const.
    char loop[] = "loop", menu[] = "menu", yes[] = "true", no[] = "false";
    char *argn[] = {loop, menu};
    char *argv[] = {yes, no};
    QCOMPARE(plugin->newp(const_cast<char *>("application/x-shockwave-flash"), &npp, NP_EMBED, 2, argn, argv, nullptr),
        NPERR_NO_ERROR);
    NPObject *object = nullptr;
    QCOMPARE(plugin->getvalue(&npp, NPPVpluginScriptableNPObject, &object), NPERR_NO_ERROR);
    QVERIFY(object);
    QCOMPARE(object->referenceCount, 2u); // the plug-in's and ours

    QVERIFY(npnHasMethod(&npp, object, npnGetStringIdentifier("add")));
    // "value" is a property of the object, so it must not be reported as a method too.
    QVERIFY(!npnHasMethod(&npp, object, npnGetStringIdentifier("value")));

    NPVariant args[2];
    INT32_TO_NPVARIANT(2, args[0]);
    DOUBLE_TO_NPVARIANT(3.5, args[1]);
    NPVariant result = garbageVariant();
    QVERIFY(npnInvoke(&npp, object, npnGetStringIdentifier("add"), args, 2, &result));
    QVERIFY(NPVARIANT_IS_DOUBLE(result));
    // An integer and a double are added: 2 + 3.5 = 5.5, so both argument types have to arrive
    // intact.
    QCOMPARE(NPVARIANT_TO_DOUBLE(result), 5.5);

    // The plug-in allocates the answer with the host's allocator; the host's
    // release frees it.
    const QByteArray text = QString::fromUtf8("grüß").toUtf8();
    args[0] = stringVariant(text);
    QVERIFY(npnInvoke(&npp, object, npnGetStringIdentifier("echo"), args, 1, &result));
    QVERIFY(NPVARIANT_IS_STRING(result));
    // The length counts bytes and not letters: the four letters take six bytes in UTF-8, two each
    // for the last two.
    QCOMPARE(QByteArray(result.value.stringValue.UTF8Characters, int(result.value.stringValue.UTF8Length)), text);
    QVERIFY(result.value.stringValue.UTF8Characters != text.constData());
    npnReleaseVariantValue(&result);

    // The argument only borrows the object. The echoed result carries its own reference, which
    // takes the count from 2 to 3, and releasing the result brings it back to 2.
    OBJECT_TO_NPVARIANT(object, args[0]);
    QVERIFY(npnInvoke(&npp, object, npnGetStringIdentifier("echo"), args, 1, &result));
    QVERIFY(NPVARIANT_IS_OBJECT(result) && NPVARIANT_TO_OBJECT(result) == object);
    QCOMPARE(object->referenceCount, 3u);
    npnReleaseVariantValue(&result);
    QCOMPARE(object->referenceCount, 2u);

    QVERIFY(!npnInvoke(&npp, object, npnGetStringIdentifier("missing"), args, 0, &result));
    QVERIFY(!npnInvokeDefault(&npp, object, args, 0, &result));

    NPIdentifier value = npnGetStringIdentifier("value");
    QVERIFY(npnHasProperty(&npp, object, value));
    QVERIFY(npnGetProperty(&npp, object, value, &result));
    QVERIFY(NPVARIANT_IS_INT32(result) && NPVARIANT_TO_INT32(result) == 0);
    INT32_TO_NPVARIANT(7, args[0]);
    QVERIFY(npnSetProperty(&npp, object, value, &args[0]));
    // A named array, because stringVariant only points into it and the bytes must still be there
    // during the call.
    const QByteArray bad("bad");
    args[0] = stringVariant(bad);
    // The property takes the number but refuses the text, and the refused write must leave the 7
    // in place.
    QVERIFY(!npnSetProperty(&npp, object, value, &args[0]));
    QVERIFY(npnGetProperty(&npp, object, value, &result));
    QCOMPARE(NPVARIANT_TO_INT32(result), 7);
    QVERIFY(!npnRemoveProperty(&npp, object, value));
    NPIdentifier *identifiers = nullptr;
    uint32_t count = 0;
    QVERIFY(!npnEnumerate(&npp, object, &identifiers, &count));

    // Gives back our reference while the instance still lives. The plug-in's own is then the last
    // one, so the object goes away with the instance.
    npnReleaseObject(object);
    QCOMPARE(plugin->destroy(&npp, nullptr), NPERR_NO_ERROR);

    const QStringList log = TavlonTest::readPluginLog(m_dir->filePath("plugin.log"));
    QVERIFY(log.contains("NPP_New type=application/x-shockwave-flash mode=1 argc=2"));
    const int firstArgument = log.indexOf("NPP_New arg loop=true");
    // Zero is refused as well as -1, since the line with the type is expected ahead of the
    // arguments.
    QVERIFY(firstArgument > 0);
    QCOMPARE(log.value(firstArgument + 1), QString("NPP_New arg menu=false"));
    QVERIFY(log.contains("object invoke name=add argc=2"));
    // Type 5 is the NPAPI number for a string, so this line comes from the refused write: the call
    // reached the object and was turned down there.
    QVERIFY(log.contains("object setProperty name=value type=5"));
    // The last two lines fix the order of the teardown: the destroy call is logged first, and the
    // object is deallocated as a result of it.
    QCOMPARE(log.value(log.size() - 2), QString("NPP_Destroy"));
    QVERIFY(log.last().startsWith("object deallocate id="));
}

void tst_NPluginBrowserFuncs::testPluginRefusesNewWhenAsked()
{
    // Makes the plug-in fail its NPP_New on request; the guard puts the variable back when the
    // test ends, so later tests are not affected.
    EnvironmentGuard environment("TVL_TESTPLUGIN_FAIL", "new");
    NPluginLibrary *library = loadTestPlugin();
    QVERIFY(library);
    NPP_t npp {nullptr, &notAnInstance};
    QCOMPARE(library->pluginFuncs()->newp(
                 const_cast<char *>("application/x-test"), &npp, NP_EMBED, 0, nullptr, nullptr, nullptr),
        NPERR_GENERIC_ERROR);
    // A refused instance must not leave plug-in data behind in the handle.
    QCOMPARE(npp.pdata, nullptr);
}

TVL_TEST_MAIN(tst_NPluginBrowserFuncs)
#include "tst_npluginbrowserfuncs.moc"
