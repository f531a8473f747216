#pragma once

#include "npfunctions.h"

namespace Tavlon {

// The host's NPIdentifier: an interned name or integer. Identifiers live for
// the whole process; equal names (or integers) give the same pointer.
struct NPluginIdentifier
{
    enum Kind { StringKind = 0, IntegerKind = 1 };

    int32_t kind;
    union
    {
        const char *name; // UTF-8, null-terminated; the bytes the table keeps as its key
        int32_t value;
    };
};

// The text the host gives as its user agent.
extern const char npluginUserAgent[];

// The type and the boolean of a variant a plug-in filled, read as the plain
// bits they are: a plug-in may put any number in the type and any byte in
// the boolean, neither of which C++ may read as its enum or bool.
int32_t variantTypeOf(const NPVariant &variant);
bool variantBoolOf(const NPVariant &variant);

// Zeroes the table and fills its size, version and host entries.
void initBrowserFuncs(NPNetscapeFuncs *funcs);

// The entries of the browser table, in table order. Entries that name an
// instance answer NPERR_INVALID_INSTANCE_ERROR (or nothing) for a null NPP
// or one without host data.
NPError npnGetUrl(NPP instance, const char *url, const char *target);
NPError npnPostUrl(NPP instance, const char *url, const char *target, uint32_t len, const char *buf, NPBool file);
NPError npnRequestRead(NPStream *stream, NPByteRange *rangeList);
NPError npnNewStream(NPP instance, NPMIMEType type, const char *target, NPStream **stream);
int32_t npnWrite(NPP instance, NPStream *stream, int32_t len, void *buffer);
NPError npnDestroyStream(NPP instance, NPStream *stream, NPReason reason);
void npnStatus(NPP instance, const char *message);
const char *npnUserAgent(NPP instance);
void *npnMemAlloc(uint32_t size);
void npnMemFree(void *ptr);
uint32_t npnMemFlush(uint32_t size);
void npnReloadPlugins(NPBool reloadPages);
void *npnGetJavaEnv();
void *npnGetJavaPeer(NPP instance);
NPError npnGetUrlNotify(NPP instance, const char *url, const char *target, void *notifyData);
NPError npnPostUrlNotify(
    NPP instance, const char *url, const char *target, uint32_t len, const char *buf, NPBool file, void *notifyData);
NPError npnGetValue(NPP instance, NPNVariable variable, void *value);
NPError npnSetValue(NPP instance, NPPVariable variable, void *value);
void npnInvalidateRect(NPP instance, NPRect *rect);
void npnInvalidateRegion(NPP instance, NPRegion region);
void npnForceRedraw(NPP instance);
NPIdentifier npnGetStringIdentifier(const NPUTF8 *name);
void npnGetStringIdentifiers(const NPUTF8 **names, int32_t nameCount, NPIdentifier *identifiers);
NPIdentifier npnGetIntIdentifier(int32_t intid);
bool npnIdentifierIsString(NPIdentifier identifier);
NPUTF8 *npnUtf8FromIdentifier(NPIdentifier identifier);
int32_t npnIntFromIdentifier(NPIdentifier identifier);
NPObject *npnCreateObject(NPP npp, NPClass *aClass);
NPObject *npnRetainObject(NPObject *object);
void npnReleaseObject(NPObject *object);
bool npnInvoke(
    NPP npp, NPObject *object, NPIdentifier methodName, const NPVariant *args, uint32_t argCount, NPVariant *result);
bool npnInvokeDefault(NPP npp, NPObject *object, const NPVariant *args, uint32_t argCount, NPVariant *result);
bool npnEvaluate(NPP npp, NPObject *object, NPString *script, NPVariant *result);
bool npnGetProperty(NPP npp, NPObject *object, NPIdentifier propertyName, NPVariant *result);
bool npnSetProperty(NPP npp, NPObject *object, NPIdentifier propertyName, const NPVariant *value);
bool npnRemoveProperty(NPP npp, NPObject *object, NPIdentifier propertyName);
bool npnHasProperty(NPP npp, NPObject *object, NPIdentifier propertyName);
bool npnHasMethod(NPP npp, NPObject *object, NPIdentifier methodName);
void npnReleaseVariantValue(NPVariant *variant);
void npnSetException(NPObject *object, const NPUTF8 *message);
void npnPushPopupsEnabledState(NPP instance, NPBool enabled);
void npnPopPopupsEnabledState(NPP instance);
bool npnEnumerate(NPP npp, NPObject *object, NPIdentifier **identifiers, uint32_t *count);
void npnPluginThreadAsyncCall(NPP instance, void (*func)(void *), void *userData);
bool npnConstruct(NPP npp, NPObject *object, const NPVariant *args, uint32_t argCount, NPVariant *result);

} // namespace Tavlon
