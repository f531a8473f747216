/*
 * Implements the function table through which a plug-in calls its host. initBrowserFuncs fills the
 * table; after that, control enters from the plug-in through its pointers. Calls that name an
 * instance are checked for host data, then passed to that instance, its window or the plug-in
 * manager. Scripting calls go through the class table of the object they are given, with reference
 * counts kept in the object itself. Identifiers are interned in two process-wide tables that take
 * no lock, so the calls have to stay on one thread.
 */
#include "npluginbrowserfuncs.h"

#include "nplugininstance.h"
#include "npluginmanager.h"
#include "npluginwindowabstract.h"
#include "scriptvalueobject.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <stdlib.h>
#include <string.h>

namespace Tavlon {

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be private to this unit. npnUserAgent hands out the pointer itself, so the
// plug-in must not free it.
const char npluginUserAgent[] = "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0";

namespace {

// Names and integers have separate tables, so the name "1" and the integer 1 are different
// identifiers. The records are allocated once and not deleted, which keeps pointers already handed
// out valid.
struct IdentifierTables
{
    QHash<QByteArray, NPluginIdentifier *> strings;
    QHash<int32_t, NPluginIdentifier *> integers;
};

// Never destroyed: plug-ins may hold identifiers until the process ends.
IdentifierTables &identifierTables()
{
    // Held through a pointer so that no destructor runs at exit; a static object would be torn
    // down while a plug-in could still use its identifiers.
    static IdentifierTables *tables = new IdentifierTables;
    return *tables;
}

// Doesn't test for null; callers do so before they follow the result.
const NPluginIdentifier *identifierOf(NPIdentifier identifier)
{
    return static_cast<const NPluginIdentifier *>(identifier);
}

// The calling instance: the host keeps its record in ndata.
bool hasInstance(NPP instance)
{
    return instance && instance->ndata;
}

void setVoid(NPVariant *variant)
{
    if (variant)
        VOID_TO_NPVARIANT(*variant);
}

// The calling instance's window interface, null when the NPP has no instance.
NPluginWindowAbstract *windowOf(NPP instance)
{
    NPluginInstance *pluginInstance = NPluginInstance::fromNpp(instance);
    return pluginInstance ? pluginInstance->window() : nullptr;
}

// Addresses, targets and status texts are read in the system's 8-bit encoding, unlike identifier
// names, which are UTF-8. A null pointer gives a null QString, so a call without a target needs no
// special case.
QString text8(const char *text)
{
    return QString::fromLocal8Bit(text);
}

// Reduces the window's answer to success or the generic error, so a plug-in doesn't see any other
// number the window may return.
NPError fromRequest(int result)
{
    return result == NPERR_NO_ERROR ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}

// A variable number as the plug-in passed it; any number may come.
template <typename Enum> int32_t numberOf(const Enum &value)
{
    // The copy below takes exactly four bytes, so an enum of another size has to stop the build.
    // Copying the bits avoids reading an out-of-range number as an enum, which C++ leaves
    // undefined.
    static_assert(sizeof(Enum) == sizeof(int32_t), "NPAPI enums are 32-bit");
    int32_t number;
    memcpy(&number, &value, sizeof(number));
    return number;
}

} // namespace

int32_t variantTypeOf(const NPVariant &variant)
{
    return numberOf(variant.type);
}

// Takes the first byte and counts any non-zero value as true, so a plug-in's 2 reads as true just
// as 1 does.
bool variantBoolOf(const NPVariant &variant)
{
    unsigned char byte;
    memcpy(&byte, &variant.value.boolValue, sizeof(byte));
    return byte != 0;
}

// A missing instance and an instance without a window give different errors: the first is
// NPERR_INVALID_INSTANCE_ERROR, the second NPERR_GENERIC_ERROR.
NPError npnGetUrl(NPP instance, const char *url, const char *target)
{
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    NPluginWindowAbstract *window = windowOf(instance);
    if (!window)
        return NPERR_GENERIC_ERROR;
    return fromRequest(window->requestUrl(text8(url), text8(target)));
}

NPError npnPostUrl(NPP instance, const char *url, const char *target, uint32_t len, const char *buf, NPBool file)
{
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    NPluginWindowAbstract *window = windowOf(instance);
    if (!window)
        return NPERR_GENERIC_ERROR;
    return fromRequest(window->requestPost(text8(url), text8(target), len, buf, file));
}

// Streams are not seekable. ndata counts the bytes delivered, so a stream
// that has received nothing yet cannot be read from either.
NPError npnRequestRead(NPStream *stream, NPByteRange *rangeList)
{
    // Since ndata is a byte count kept in a pointer, null means zero bytes. A stream that has
    // received 100 bytes passes this test and gets the generic error below; a fresh one gets
    // NPERR_INVALID_PARAM.
    if (!stream || !rangeList || !stream->ndata)
        return NPERR_INVALID_PARAM;
    return NPERR_GENERIC_ERROR;
}

// Streams from the plug-in to the host are not supported.
NPError npnNewStream(NPP instance, NPMIMEType, const char *, NPStream **)
{
    return hasInstance(instance) ? NPERR_GENERIC_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

int32_t npnWrite(NPP instance, NPStream *, int32_t, void *)
{
    return hasInstance(instance) ? NPERR_GENERIC_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

NPError npnDestroyStream(NPP instance, NPStream *, NPReason)
{
    return hasInstance(instance) ? NPERR_GENERIC_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

// Without an instance or a window the message is dropped, as the function has no result to report
// it in.
void npnStatus(NPP instance, const char *message)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->showStatus(text8(message));
}

const char *npnUserAgent(NPP instance)
{
    return hasInstance(instance) ? npluginUserAgent : nullptr;
}

// Memory from here may come back through npnMemFree or inside a string variant through
// npnReleaseVariantValue. Both use free, so changing the allocator means changing all three
// together, along with npnUtf8FromIdentifier.
void *npnMemAlloc(uint32_t size)
{
    return malloc(size);
}

void npnMemFree(void *ptr)
{
    if (ptr)
        free(ptr);
}

// The host keeps no cache it could give up, so the answer is that zero bytes were freed.
uint32_t npnMemFlush(uint32_t)
{
    return 0;
}

void npnReloadPlugins(NPBool) { }

void *npnGetJavaEnv()
{
    return nullptr;
}

void *npnGetJavaPeer(NPP)
{
    return nullptr;
}

// Goes to the instance rather than straight to its window, and the texts are passed on undecoded.
// The instance's own error number is returned, without the narrowing fromRequest does.
NPError npnGetUrlNotify(NPP instance, const char *url, const char *target, void *notifyData)
{
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    return NPluginInstance::fromNpp(instance)->getUrlNotify(url, target, notifyData);
}

// Unlike npnGetUrlNotify, this goes straight to the window, with notifyData handed along as an
// opaque pointer.
NPError npnPostUrlNotify(
    NPP instance, const char *url, const char *target, uint32_t len, const char *buf, NPBool file, void *notifyData)
{
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    NPluginWindowAbstract *window = windowOf(instance);
    if (!window)
        return NPERR_GENERIC_ERROR;
    return fromRequest(window->requestPostNotify(text8(url), text8(target), len, buf, file, notifyData));
}

// The result pointer is checked before the instance, so a call with both null answers
// NPERR_INVALID_PARAM. The variable goes on as a plain number, leaving it to the instance to turn
// down unknown ones.
NPError npnGetValue(NPP instance, NPNVariable variable, void *value)
{
    const int32_t number = numberOf(variable);
    if (!value)
        return NPERR_INVALID_PARAM;
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    return NPluginInstance::fromNpp(instance)->getValue(number, value) ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}

NPError npnSetValue(NPP instance, NPPVariable variable, void *value)
{
    const int32_t number = numberOf(variable);
    if (!hasInstance(instance))
        return NPERR_INVALID_INSTANCE_ERROR;
    // The library's business, not the instance's.
    if (number == NPPVpluginKeepLibraryInMemory) {
        // The boolean travels in the pointer itself: null means false and any other value true,
        // and it is not followed. The setting is made on the shared manager, not on the calling
        // instance.
        NPluginManager::instance()->setKeepLibrariesLoaded(value != nullptr);
        return NPERR_NO_ERROR;
    }
    return NPluginInstance::fromNpp(instance)->setValue(number, value) ? NPERR_NO_ERROR : NPERR_GENERIC_ERROR;
}

// The rectangle is passed on as it came, a null one included.
void npnInvalidateRect(NPP instance, NPRect *rect)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->invalidateRect(rect);
}

void npnInvalidateRegion(NPP instance, NPRegion region)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->invalidateRegion(region);
}

void npnForceRedraw(NPP instance)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->forceRedraw();
}

// Interns a name: the first call makes the record, later calls with an equal name return the same
// pointer, so plug-ins can compare identifiers by address. The decode and encode round trip
// replaces malformed bytes, so different malformed names can end up as one identifier.
NPIdentifier npnGetStringIdentifier(const NPUTF8 *name)
{
    if (!name)
        return nullptr;
    // Looked up by the key it is stored under, so that a name that is not
    // valid UTF-8 still finds its one identifier.
    const QByteArray key = QString::fromUtf8(name).toUtf8();
    IdentifierTables &tables = identifierTables();
    auto it = tables.strings.constFind(key);
    if (it != tables.strings.constEnd())
        return it.value();
    auto *identifier = new NPluginIdentifier;
    identifier->kind = NPluginIdentifier::StringKind;
    it = tables.strings.insert(key, identifier);
    // Points into the key held by the table, not the caller's text, which may vanish after the
    // call. The bytes stay put when the hash grows, because the key's QByteArray keeps them in a
    // separate buffer, and entries are not removed.
    identifier->name = it.key().constData();
    return identifier;
}

// A null name in the list gives a null identifier at its position and the rest are still filled. A
// zero or negative count writes nothing.
void npnGetStringIdentifiers(const NPUTF8 **names, int32_t nameCount, NPIdentifier *identifiers)
{
    if (!names || !identifiers)
        return;
    for (int32_t i = 0; i < nameCount; ++i)
        identifiers[i] = npnGetStringIdentifier(names[i]);
}

NPIdentifier npnGetIntIdentifier(int32_t intid)
{
    IdentifierTables &tables = identifierTables();
    // The lookup gives null for a missing key, and stored pointers are not null, so one call both
    // tests and fetches. This holds for the integer 0 too, as the test is on the pointer and not
    // the number.
    if (NPluginIdentifier *identifier = tables.integers.value(intid))
        return identifier;
    auto *identifier = new NPluginIdentifier;
    identifier->kind = NPluginIdentifier::IntegerKind;
    identifier->value = intid;
    tables.integers.insert(intid, identifier);
    return identifier;
}

bool npnIdentifierIsString(NPIdentifier identifier)
{
    return identifier && identifierOf(identifier)->kind == NPluginIdentifier::StringKind;
}

// The caller owns the copy and gives it back with npnMemFree. For "abc" four bytes are allocated,
// the terminator included. Null means an integer identifier, a null one or failed allocation.
NPUTF8 *npnUtf8FromIdentifier(NPIdentifier identifier)
{
    if (!npnIdentifierIsString(identifier))
        return nullptr;
    const char *name = identifierOf(identifier)->name;
    const size_t size = strlen(name) + 1;
    auto *copy = static_cast<NPUTF8 *>(malloc(size));
    if (copy)
        memcpy(copy, name, size);
    return copy;
}

// The 0 for a null or string identifier looks the same as the integer 0; npnIdentifierIsString
// tells a string apart.
int32_t npnIntFromIdentifier(NPIdentifier identifier)
{
    if (!identifier || identifierOf(identifier)->kind != NPluginIdentifier::IntegerKind)
        return 0;
    return identifierOf(identifier)->value;
}

// The caller receives the first reference and must release it.
NPObject *npnCreateObject(NPP npp, NPClass *aClass)
{
    if (!aClass)
        return nullptr;
    NPObject *object
        = aClass->allocate ? aClass->allocate(npp, aClass) : static_cast<NPObject *>(malloc(sizeof(NPObject)));
    if (!object)
        return nullptr;
    // Set after allocate has run, so values it put in these two fields are overwritten. Plain
    // malloc leaves them undefined, which makes this step necessary there.
    object->_class = aClass;
    object->referenceCount = 1;
    return object;
}

NPObject *npnRetainObject(NPObject *object)
{
    if (object)
        ++object->referenceCount;
    return object;
}

// Drops one reference and destroys the object at zero: a count of 2 becomes 1 and the object
// stays, a count of 1 becomes 0 and it goes. The test for 0 keeps the unsigned count from wrapping
// to 4294967295, and also ends a nested release of the same object made while deallocate runs.
void npnReleaseObject(NPObject *object)
{
    if (!object || object->referenceCount == 0)
        return;
    if (--object->referenceCount > 0)
        return;
    if (object->_class && object->_class->deallocate)
        object->_class->deallocate(object);
    else
        free(object);
}

// The entries with a result refuse a call without a place for it.
bool npnInvoke(
    NPP, NPObject *object, NPIdentifier methodName, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    if (!result || !object || !object->_class)
        return false;
    // A class without an invoke entry counts as a successful call with a void result, whereas a
    // missing object or class is a failure.
    if (!object->_class->invoke) {
        setVoid(result);
        return true;
    }
    return object->_class->invoke(object, methodName, args, argCount, result);
}

bool npnInvokeDefault(NPP, NPObject *object, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    if (!result || !object || !object->_class)
        return false;
    if (!object->_class->invokeDefault) {
        setVoid(result);
        return true;
    }
    return object->_class->invokeDefault(object, args, argCount, result);
}

// Scripts run only against the host's own script-value objects.
bool npnEvaluate(NPP, NPObject *object, NPString *script, NPVariant *result)
{
    if (!result)
        return false;
    // Only the result pointer is checked here; object and script are passed on as they came.
    return evaluateScript(object, script, result);
}

bool npnGetProperty(NPP, NPObject *object, NPIdentifier propertyName, NPVariant *result)
{
    if (!result)
        return false;
    // Both entries must be present although only getProperty is called. The result is made void on
    // refusal, so a plug-in that ignores the return value doesn't read an uninitialised variant.
    if (!object || !object->_class || !object->_class->hasProperty || !object->_class->getProperty) {
        setVoid(result);
        return false;
    }
    return object->_class->getProperty(object, propertyName, result);
}

// The value stays the caller's: nothing is released here, whether the class accepts it or not.
bool npnSetProperty(NPP, NPObject *object, NPIdentifier propertyName, const NPVariant *value)
{
    if (!object || !object->_class || !object->_class->setProperty)
        return false;
    return object->_class->setProperty(object, propertyName, value);
}

bool npnRemoveProperty(NPP, NPObject *object, NPIdentifier propertyName)
{
    if (!object || !object->_class || !object->_class->removeProperty)
        return false;
    return object->_class->removeProperty(object, propertyName);
}

bool npnHasProperty(NPP, NPObject *object, NPIdentifier propertyName)
{
    if (!object || !object->_class || !object->_class->hasProperty)
        return false;
    return object->_class->hasProperty(object, propertyName);
}

bool npnHasMethod(NPP, NPObject *object, NPIdentifier methodName)
{
    if (!object || !object->_class || !object->_class->hasMethod)
        return false;
    return object->_class->hasMethod(object, methodName);
}

// Gives up what the variant owns and leaves it void. A string's characters are freed and an object
// loses one reference, while the other types own nothing. As the type ends as void, releasing the
// same variant again does nothing. The variant record itself isn't freed.
void npnReleaseVariantValue(NPVariant *variant)
{
    if (!variant)
        return;
    // Read as a number because the plug-in may have put anything there; an unknown type falls
    // through both branches and just becomes void.
    const int32_t type = variantTypeOf(*variant);
    if (type == NPVariantType_String) {
        free(const_cast<NPUTF8 *>(variant->value.stringValue.UTF8Characters));
        variant->value.stringValue.UTF8Characters = nullptr;
        variant->value.stringValue.UTF8Length = 0;
    } else if (type == NPVariantType_Object) {
        npnReleaseObject(variant->value.objectValue);
        variant->value.objectValue = nullptr;
    }
    variant->type = NPVariantType_Void;
}

// Exceptions raised by a plug-in are dropped without a trace.
void npnSetException(NPObject *, const NPUTF8 *) { }

// Any non-zero byte counts as enabled. The window keeps the pushed states, so each push should be
// matched by a pop from the same instance.
void npnPushPopupsEnabledState(NPP instance, NPBool enabled)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->pushPopupsEnabledState(enabled != 0);
}

void npnPopPopupsEnabledState(NPP instance)
{
    if (NPluginWindowAbstract *window = hasInstance(instance) ? windowOf(instance) : nullptr)
        window->popPopupsEnabledState();
}

bool npnEnumerate(NPP, NPObject *object, NPIdentifier **identifiers, uint32_t *count)
{
    // The version has to be compared before enumerate is read: a version 1 class ends earlier, and
    // the field would lie outside its record.
    if (!object || !object->_class || object->_class->structVersion < NP_CLASS_STRUCT_VERSION_ENUM
        || !object->_class->enumerate)
        return false;
    return object->_class->enumerate(object, identifiers, count);
}

// Plug-ins here call from the GUI thread only; the function is never run.
void npnPluginThreadAsyncCall(NPP, void (*)(void *), void *) { }

bool npnConstruct(NPP, NPObject *object, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    // A version 2 class is refused before its construct field is touched. Unlike npnInvoke, a
    // missing entry is a failure here, and the result is left unwritten.
    if (!result || !object || !object->_class || object->_class->structVersion < NP_CLASS_STRUCT_VERSION_CTOR
        || !object->_class->construct)
        return false;
    return object->_class->construct(object, args, argCount, result);
}

// The table must have room for the whole NPNetscapeFuncs record, since all of it is cleared first;
// an entry not assigned below stays null.
void initBrowserFuncs(NPNetscapeFuncs *funcs)
{
    memset(funcs, 0, sizeof(*funcs));
    funcs->size = sizeof(*funcs);
    // The major number sits in the high byte and the minor in the low one: 0 and 22 give 22.
    funcs->version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    funcs->geturl = npnGetUrl;
    funcs->posturl = npnPostUrl;
    funcs->requestread = npnRequestRead;
    funcs->newstream = npnNewStream;
    funcs->write = npnWrite;
    funcs->destroystream = npnDestroyStream;
    funcs->status = npnStatus;
    funcs->uagent = npnUserAgent;
    funcs->memalloc = npnMemAlloc;
    funcs->memfree = npnMemFree;
    funcs->memflush = npnMemFlush;
    funcs->reloadplugins = npnReloadPlugins;
    funcs->getJavaEnv = npnGetJavaEnv;
    funcs->getJavaPeer = npnGetJavaPeer;
    funcs->geturlnotify = npnGetUrlNotify;
    funcs->posturlnotify = npnPostUrlNotify;
    funcs->getvalue = npnGetValue;
    funcs->setvalue = npnSetValue;
    funcs->invalidaterect = npnInvalidateRect;
    funcs->invalidateregion = npnInvalidateRegion;
    funcs->forceredraw = npnForceRedraw;
    funcs->getstringidentifier = npnGetStringIdentifier;
    funcs->getstringidentifiers = npnGetStringIdentifiers;
    funcs->getintidentifier = npnGetIntIdentifier;
    funcs->identifierisstring = npnIdentifierIsString;
    funcs->utf8fromidentifier = npnUtf8FromIdentifier;
    funcs->intfromidentifier = npnIntFromIdentifier;
    funcs->createobject = npnCreateObject;
    funcs->retainobject = npnRetainObject;
    funcs->releaseobject = npnReleaseObject;
    funcs->invoke = npnInvoke;
    funcs->invokeDefault = npnInvokeDefault;
    funcs->evaluate = npnEvaluate;
    funcs->getproperty = npnGetProperty;
    funcs->setproperty = npnSetProperty;
    funcs->removeproperty = npnRemoveProperty;
    funcs->hasproperty = npnHasProperty;
    funcs->hasmethod = npnHasMethod;
    funcs->releasevariantvalue = npnReleaseVariantValue;
    funcs->setexception = npnSetException;
    funcs->pushpopupsenabledstate = npnPushPopupsEnabledState;
    funcs->poppopupsenabledstate = npnPopPopupsEnabledState;
    funcs->enumerate = npnEnumerate;
    funcs->pluginthreadasynccall = npnPluginThreadAsyncCall;
    funcs->construct = npnConstruct;
}

} // namespace Tavlon
