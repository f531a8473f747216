// A plug-in library for the host's tests. It logs every call it receives, one
// line each, to the file named by TVL_TESTPLUGIN_LOG when the library was
// loaded, and obeys switches read from the environment at each call:
//   TVL_TESTPLUGIN_FAIL  comma-separated calls that answer an error:
//                        getentrypoints, initialize, new
//   TVL_TESTPLUGIN_KEEP  non-empty: NPP_New asks the host to keep the library
//                        loaded (NPN_SetValue 13)
// Built a second time without NP_Shutdown.

#include "npfunctions.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define TP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

char logPath[4096];
NPNetscapeFuncs *browser; // the host's table, from NP_Initialize

void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

void logLine(const char *format, ...)
{
    if (!logPath[0])
        return;
    FILE *file = fopen(logPath, "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(file, format, args);
    va_end(args);
    fputc('\n', file);
    fclose(file);
}

bool failing(const char *call)
{
    const char *list = getenv("TVL_TESTPLUGIN_FAIL");
    if (!list)
        return false;
    const size_t length = strlen(call);
    for (const char *item = list; *item;) {
        const char *end = strchr(item, ',');
        const size_t size = end ? size_t(end - item) : strlen(item);
        if (size == length && strncmp(item, call, length) == 0)
            return true;
        if (!end)
            break;
        item = end + 1;
    }
    return false;
}

__attribute__((constructor)) void loaded()
{
    const char *path = getenv("TVL_TESTPLUGIN_LOG");
    if (path)
        snprintf(logPath, sizeof(logPath), "%s", path);
    char cwd[4096];
    logLine("load cwd=%s", getcwd(cwd, sizeof(cwd)) ? cwd : "?");
}

__attribute__((destructor)) void unloaded()
{
    logLine("unload");
}

// The scriptable object: methods add (the sum of its numeric arguments as a
// double) and echo (its first argument back, strings copied), and a property
// "value" that takes numbers only.
struct TestObject
{
    NPObject header;
    int32_t value;
};

// The identifier's name, or "#<n>" for an integer identifier.
void identifierText(NPIdentifier identifier, char *text, size_t size)
{
    if (browser->identifierisstring(identifier)) {
        NPUTF8 *name = browser->utf8fromidentifier(identifier);
        snprintf(text, size, "%s", name ? name : "");
        browser->memfree(name);
    } else {
        snprintf(text, size, "#%d", browser->intfromidentifier(identifier));
    }
}

bool isName(NPIdentifier identifier, const char *name)
{
    return identifier == browser->getstringidentifier(name);
}

NPObject *objectAllocate(NPP, NPClass *)
{
    logLine("object allocate");
    return static_cast<NPObject *>(calloc(1, sizeof(TestObject)));
}

void objectDeallocate(NPObject *object)
{
    logLine("object deallocate");
    free(object);
}

void objectInvalidate(NPObject *)
{
    logLine("object invalidate");
}

bool objectHasMethod(NPObject *, NPIdentifier name)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object hasMethod name=%s", text);
    return isName(name, "add") || isName(name, "echo");
}

bool objectInvoke(NPObject *, NPIdentifier name, const NPVariant *args, uint32_t argCount, NPVariant *result)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object invoke name=%s argc=%u", text, argCount);
    if (isName(name, "add")) {
        double sum = 0;
        for (uint32_t i = 0; i < argCount; ++i) {
            if (NPVARIANT_IS_INT32(args[i]))
                sum += NPVARIANT_TO_INT32(args[i]);
            else if (NPVARIANT_IS_DOUBLE(args[i]))
                sum += NPVARIANT_TO_DOUBLE(args[i]);
            else
                return false;
        }
        DOUBLE_TO_NPVARIANT(sum, *result);
        return true;
    }
    if (isName(name, "echo") && argCount >= 1) {
        const NPVariant &arg = args[0];
        if (NPVARIANT_IS_STRING(arg)) {
            const NPString &string = NPVARIANT_TO_STRING(arg);
            char *copy = static_cast<char *>(browser->memalloc(string.UTF8Length + 1));
            memcpy(copy, string.UTF8Characters, string.UTF8Length);
            copy[string.UTF8Length] = 0;
            STRINGN_TO_NPVARIANT(copy, string.UTF8Length, *result);
        } else if (NPVARIANT_IS_OBJECT(arg)) {
            OBJECT_TO_NPVARIANT(browser->retainobject(NPVARIANT_TO_OBJECT(arg)), *result);
        } else {
            *result = arg;
        }
        return true;
    }
    return false;
}

bool objectInvokeDefault(NPObject *, const NPVariant *, uint32_t argCount, NPVariant *)
{
    logLine("object invokeDefault argc=%u", argCount);
    return false;
}

bool objectHasProperty(NPObject *, NPIdentifier name)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object hasProperty name=%s", text);
    return isName(name, "value");
}

bool objectGetProperty(NPObject *object, NPIdentifier name, NPVariant *result)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object getProperty name=%s", text);
    if (!isName(name, "value"))
        return false;
    INT32_TO_NPVARIANT(reinterpret_cast<TestObject *>(object)->value, *result);
    return true;
}

bool objectSetProperty(NPObject *object, NPIdentifier name, const NPVariant *value)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object setProperty name=%s type=%d", text, int(value->type));
    if (!isName(name, "value"))
        return false;
    if (NPVARIANT_IS_INT32(*value))
        reinterpret_cast<TestObject *>(object)->value = NPVARIANT_TO_INT32(*value);
    else if (NPVARIANT_IS_DOUBLE(*value))
        reinterpret_cast<TestObject *>(object)->value = int32_t(NPVARIANT_TO_DOUBLE(*value));
    else
        return false;
    return true;
}

bool objectRemoveProperty(NPObject *, NPIdentifier name)
{
    char text[256];
    identifierText(name, text, sizeof(text));
    logLine("object removeProperty name=%s", text);
    return false;
}

NPClass objectClass = {
    NP_CLASS_STRUCT_VERSION,
    objectAllocate,
    objectDeallocate,
    objectInvalidate,
    objectHasMethod,
    objectInvoke,
    objectInvokeDefault,
    objectHasProperty,
    objectGetProperty,
    objectSetProperty,
    objectRemoveProperty,
    nullptr,
    nullptr,
};

struct InstanceData
{
    NPObject *object; // one reference, dropped in NPP_Destroy
};

NPError pluginNew(
    NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char *argn[], char *argv[], NPSavedData *)
{
    logLine("NPP_New type=%s mode=%u argc=%d", pluginType ? pluginType : "", unsigned(mode), int(argc));
    for (int16_t i = 0; i < argc; ++i)
        logLine("NPP_New arg %s=%s", argn[i], argv[i]);
    if (failing("new"))
        return NPERR_GENERIC_ERROR;
    const char *keep = getenv("TVL_TESTPLUGIN_KEEP");
    if (keep && *keep) {
        const NPError error = browser->setvalue(instance, NPPVpluginKeepLibraryInMemory, reinterpret_cast<void *>(1));
        logLine("NPP_New keep=%d", int(error));
    }
    instance->pdata = calloc(1, sizeof(InstanceData));
    return NPERR_NO_ERROR;
}

NPError pluginDestroy(NPP instance, NPSavedData **)
{
    logLine("NPP_Destroy");
    auto *data = static_cast<InstanceData *>(instance->pdata);
    if (data) {
        if (data->object)
            browser->releaseobject(data->object);
        free(data);
        instance->pdata = nullptr;
    }
    return NPERR_NO_ERROR;
}

NPError pluginSetWindow(NPP, NPWindow *window)
{
    if (window)
        logLine("NPP_SetWindow type=%d window=%s width=%u height=%u", int(window->type),
            window->window ? "set" : "null", window->width, window->height);
    else
        logLine("NPP_SetWindow null");
    return NPERR_NO_ERROR;
}

NPError pluginNewStream(NPP, NPMIMEType type, NPStream *stream, NPBool seekable, uint16_t *stype)
{
    logLine("NPP_NewStream type=%s url=%s seekable=%d", type ? type : "", stream && stream->url ? stream->url : "",
        int(seekable));
    *stype = NP_NORMAL;
    return NPERR_NO_ERROR;
}

NPError pluginDestroyStream(NPP, NPStream *stream, NPReason reason)
{
    logLine("NPP_DestroyStream end=%u reason=%d", stream ? stream->end : 0u, int(reason));
    return NPERR_NO_ERROR;
}

void pluginStreamAsFile(NPP, NPStream *, const char *fname)
{
    logLine("NPP_StreamAsFile file=%s", fname ? fname : "");
}

int32_t pluginWriteReady(NPP, NPStream *)
{
    logLine("NPP_WriteReady");
    return 0x8000;
}

int32_t pluginWrite(NPP, NPStream *, int32_t offset, int32_t len, void *)
{
    logLine("NPP_Write offset=%d len=%d", offset, len);
    return len;
}

void pluginPrint(NPP, NPPrint *)
{
    logLine("NPP_Print");
}

int16_t pluginHandleEvent(NPP, void *event)
{
    logLine("NPP_HandleEvent event=%u", event ? unsigned(static_cast<NPEvent *>(event)->event) : 0u);
    return 0;
}

void pluginUrlNotify(NPP, const char *url, NPReason reason, void *notifyData)
{
    logLine("NPP_URLNotify url=%s reason=%d data=%s", url ? url : "", int(reason), notifyData ? "set" : "null");
}

NPError pluginGetValue(NPP instance, NPPVariable variable, void *value)
{
    logLine("NPP_GetValue variable=%d", int(variable));
    auto *data = static_cast<InstanceData *>(instance->pdata);
    if (variable == NPPVpluginScriptableNPObject && data && value) {
        if (!data->object)
            data->object = browser->createobject(instance, &objectClass);
        // The caller owns the reference it is handed.
        *static_cast<NPObject **>(value) = browser->retainobject(data->object);
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

NPError pluginSetValue(NPP, NPNVariable variable, void *)
{
    logLine("NPP_SetValue variable=%d", int(variable));
    return NPERR_GENERIC_ERROR;
}

} // namespace

TP_EXPORT NPError NP_GetEntryPoints(NPPluginFuncs *funcs)
{
    logLine("NP_GetEntryPoints size=%u version=%u", funcs ? unsigned(funcs->size) : 0u,
        funcs ? unsigned(funcs->version) : 0u);
    if (failing("getentrypoints"))
        return NPERR_GENERIC_ERROR;
    if (!funcs || funcs->size < sizeof(NPPluginFuncs))
        return NPERR_INVALID_FUNCTABLE_ERROR;
    funcs->newp = pluginNew;
    funcs->destroy = pluginDestroy;
    funcs->setwindow = pluginSetWindow;
    funcs->newstream = pluginNewStream;
    funcs->destroystream = pluginDestroyStream;
    funcs->asfile = pluginStreamAsFile;
    funcs->writeready = pluginWriteReady;
    funcs->write = pluginWrite;
    funcs->print = pluginPrint;
    funcs->event = pluginHandleEvent;
    funcs->urlnotify = pluginUrlNotify;
    funcs->javaClass = nullptr;
    funcs->getvalue = pluginGetValue;
    funcs->setvalue = pluginSetValue;
    return NPERR_NO_ERROR;
}

TP_EXPORT NPError NP_Initialize(NPNetscapeFuncs *funcs)
{
    logLine(
        "NP_Initialize size=%u version=%u", funcs ? unsigned(funcs->size) : 0u, funcs ? unsigned(funcs->version) : 0u);
    if (failing("initialize"))
        return NPERR_GENERIC_ERROR;
    if (!funcs || funcs->size < sizeof(NPNetscapeFuncs))
        return NPERR_INVALID_FUNCTABLE_ERROR;
    if ((funcs->version >> 8) > NP_VERSION_MAJOR)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    browser = funcs;
    return NPERR_NO_ERROR;
}

#ifndef TVL_TESTPLUGIN_NO_SHUTDOWN
TP_EXPORT NPError NP_Shutdown()
{
    logLine("NP_Shutdown");
    browser = nullptr;
    return NPERR_NO_ERROR;
}
#endif
