// A plug-in library for the host's tests. It logs every call it receives, one
// line each, to the file named by TVL_TESTPLUGIN_LOG when the library was
// loaded, and obeys switches read from the environment:
//   TVL_TESTPLUGIN_FAIL        comma-separated calls that answer an error:
//                              getentrypoints, initialize, new
//   TVL_TESTPLUGIN_KEEP        non-empty: NPP_New asks the host to keep the
//                              library loaded (NPN_SetValue 13)
//   TVL_TESTPLUGIN_SETVALUE    NPN_SetValue calls NPP_New makes, as
//                              "variable:null" or "variable:set", comma-separated
//   TVL_TESTPLUGIN_GETVALUE    NPN_GetValue variables NPP_New asks for,
//                              comma-separated; objects are kept until NPP_Destroy
//   TVL_TESTPLUGIN_SUBCLASS    "first" or "late": a windowed instance puts its
//                              procedure on its window at the first (or the
//                              second) NPP_SetWindow with a window
//   TVL_TESTPLUGIN_FILL        "#aarrggbb": what every paint fills the window with
//   TVL_TESTPLUGIN_UNHANDLED   event numbers NPP_HandleEvent leaves unhandled,
//                              comma-separated, or "all"
//   TVL_TESTPLUGIN_STREAM      how streams are taken: normal, asfile, asfileonly
//   TVL_TESTPLUGIN_WRITEREADY  what NPP_WriteReady answers (default 32768)
//   TVL_TESTPLUGIN_WRITE       the most NPP_Write takes of a chunk
//   TVL_TESTPLUGIN_REFUSE      calls of each stream that answer -1, as
//                              "writeready:<n>" or "write:<n>" (the n-th call,
//                              from 1), comma-separated
//   TVL_TESTPLUGIN_DUMP        a folder: the bytes of stream n go to stream<n>.data
//   TVL_TESTPLUGIN_SCENARIO    a scenario file (below)
// Built a second time without NP_Shutdown.
//
// A scenario is a list of lines "trigger: action"; "#" starts a comment.
// Triggers:
//   start                  at the end of NPP_New
//   notify <url>           on NPP_URLNotify for that URL
//   click <l>,<t>,<r>,<b>  on a left press inside the rectangle (window
//                          coordinates, right and bottom exclusive)
//   destroy                at the beginning of NPP_Destroy
//   paint [<n>]            inside the n-th paint (default the first), windowed
//                          or windowless, after the fill
//   write [<n>]            inside the n-th NPP_Write of the instance (default
//                          the first)
// Actions (also run by the exported tvlTestPluginRun on the newest instance):
//   get <url> [target]             NPN_GetURL
//   getnotify <url> [target]       NPN_GetURLNotify
//   post <url> <data>              NPN_PostURL
//   postnotify <url> <data>        NPN_PostURLNotify
//   eval <script>                  NPN_Evaluate on the page's window
//   invoke <method> [arguments]    NPN_Invoke on the page's window; arguments
//                                  are integers, numbers with ".", true, false,
//                                  null, self (the plug-in's object) or text
//   set <property> <value>         NPN_SetProperty on the page's window
//   setelement <property> <value>  NPN_SetProperty on the plug-in's element
//   expose <name>                  a new object of the plug-in as window[name],
//                                  held by the page only
//   status <text>                  NPN_Status
//   cursor <arrow|hand|ibeam|wait|cross|none>
//   fill <#aarrggbb> [l,t,r,b]     what later paints fill; invalidates
//   invalidate all|<l>,<t>,<r>,<b> NPN_InvalidateRect
//   invalidateregion <l>,<t>,<r>,<b>[+<l>,<t>,<r>,<b>]|empty|bad
//   redraw                         NPN_ForceRedraw
//   updatewindow                   nwUpdateWindow on the plug-in's own window
//   popups                         NPN_PushPopupsEnabledState, then pop
//   getvalue <variable>            NPN_GetValue
//   setvalue <variable> null|set   NPN_SetValue

#include "nativewindow.h"
#include "npfunctions.h"

#include <map>
#include <string>
#include <vector>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Records what a host asks of a plug-in and answers as the environment and a scenario file direct.
// NP_Initialize stores the host's table, through which every call back to the host goes, and
// NP_GetEntryPoints hands out the plugin functions. pluginNew attaches an InstanceData to the
// instance, and later calls find it through pdata, or through the window handle in
// windowProcedure. Paints, presses, writes and notifications pass through runRules, which picks
// matching rules and lets runAction call the host. That can re-enter the plug-in, so state is
// registered before rules run. pluginDestroy undoes what pluginNew set up.
#define TP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A plain array needs no construction or destruction, so it is usable in both loaded() and
// unloaded(), whatever order the library's other globals are set up and torn down in. An empty
// string means that logging is off.
char logPath[4096];
// The pointer is kept, not a copy of the table, so the host's table has to stay valid until
// NP_Shutdown clears it.
NPNetscapeFuncs *browser; // the host's table, from NP_Initialize

// The attribute makes the compiler check the arguments against the format: the format is parameter
// 1 and its values start at parameter 2.
void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

void logLine(const char *format, ...)
{
    if (!logPath[0])
        return;
    // Opened for appending and closed again for each line, so a test can read the line as soon as
    // the call returns, and lines written before a crash or an unload are kept.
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

// An unset variable and an empty one both give an empty string. Nothing is cached, so a test may
// change most switches between calls; the log path is fixed at load, and the scenario is read once
// per instance.
std::string environment(const char *name)
{
    const char *value = getenv(name);
    return value ? value : "";
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is inclusive so that a start just past a trailing separator is still a valid
    // position for find and substr. Empty parts are dropped: "a,,b," gives "a" and "b", and an
    // empty text gives no parts.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Besides an exact match, an entry "all" matches every item. Items are compared as text, so an
// event number has to be written in plain decimal.
bool listed(const char *variable, const std::string &item)
{
    for (const std::string &entry : split(environment(variable), ','))
        if (entry == item || entry == "all")
            return true;
    return false;
}

// Compares entries exactly and, unlike listed(), gives "all" no special meaning: each failing call
// has to be named.
bool failing(const char *call)
{
    for (const std::string &entry : split(environment("TVL_TESTPLUGIN_FAIL"), ','))
        if (entry == call)
            return true;
    return false;
}

bool parseRect(const std::string &text, NWRect *rect)
{
    return sscanf(text.c_str(), "%d,%d,%d,%d", &rect->left, &rect->top, &rect->right, &rect->bottom) == 4;
}

bool parseColor(const std::string &text, uint32_t *color)
{
    if (text.size() != 9 || text[0] != '#')
        return false;
    *color = uint32_t(strtoul(text.c_str() + 1, nullptr, 16));
    return true;
}

// Runs while the library is being loaded, before the host can call an entry point, so the load
// line comes first in the log. The path has to be copied before the first logLine, which writes
// nothing while logPath is empty.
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
    // Has to stay the first member: the host only knows the NPObject pointer, and the callbacks
    // cast it straight back to TestObject.
    NPObject header;
    int32_t value;
    int id;
};

// Only ever counts up, so an id is not used twice while the library stays loaded, and each
// deallocate line can be paired with its allocate line.
int objectCount;

// The identifier's name, or "#<n>" for an integer identifier.
void identifierText(NPIdentifier identifier, char *text, size_t size)
{
    if (browser->identifierisstring(identifier)) {
        NPUTF8 *name = browser->utf8fromidentifier(identifier);
        snprintf(text, size, "%s", name ? name : "");
        // The name was allocated by the host for the caller, so it goes back through the host's
        // memfree and not through free().
        browser->memfree(name);
    } else {
        snprintf(text, size, "#%d", browser->intfromidentifier(identifier));
    }
}

// The host gives the same identifier for the same name, so comparing the two values is enough and
// no text needs fetching.
bool isName(NPIdentifier identifier, const char *name)
{
    return identifier == browser->getstringidentifier(name);
}

NPObject *objectAllocate(NPP, NPClass *)
{
    // Zeroed memory gives value its starting 0. It comes from calloc, so objectDeallocate has to
    // use free(); the host calls that once the last reference is gone.
    auto *object = static_cast<TestObject *>(calloc(1, sizeof(TestObject)));
    object->id = ++objectCount;
    logLine("object allocate id=%d", object->id);
    return &object->header;
}

void objectDeallocate(NPObject *object)
{
    logLine("object deallocate id=%d", reinterpret_cast<TestObject *>(object)->id);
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
        // Integers and doubles may be mixed: 2 and 1.5 give 3.5, and no arguments give 0. One
        // argument of another type fails the whole call and leaves result unset.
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
            // The caller will release the result through the host, so the copy has to come from
            // the host's allocator; handing back the argument's own characters would free them
            // twice. The extra byte holds the terminator, which UTF8Length does not count.
            char *copy = static_cast<char *>(browser->memalloc(string.UTF8Length + 1));
            memcpy(copy, string.UTF8Characters, string.UTF8Length);
            copy[string.UTF8Length] = 0;
            STRINGN_TO_NPVARIANT(copy, string.UTF8Length, *result);
        } else if (NPVARIANT_IS_OBJECT(arg)) {
            // Releasing the result drops one reference, so one is added here; otherwise the
            // argument's own reference would be used up.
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
    // A double is cut towards zero, so setting 2.9 stores 2 and reading it gives the integer 2.
    // Other types return false and leave the old value in place.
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

// Filled by position, so the order has to follow NPClass. The two null slots at the end mean that
// the object offers neither enumeration nor construction.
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

// One line of a scenario.
struct Rule
{
    enum Trigger { Start, Notify, Click, Destroy, Paint, Write };

    // Decides which of the other fields count: url for Notify, area for Click, count for Paint and
    // Write. The rest keep the neutral values readScenario gave them.
    Trigger trigger;
    std::string url;
    NWRect area;
    std::string action;
    int count; // paint and write: which call
};

// The n of "paint <n>" or "write <n>": the text after the trigger's word.
bool parseCount(const std::string &text, int *count)
{
    // No number means the first call. "3" gives 3, while "0", "-1" and "2x" are refused, which
    // makes readScenario log the line as bad.
    if (text.empty()) {
        *count = 1;
        return true;
    }
    char *end = nullptr;
    const long value = strtol(text.c_str(), &end, 10);
    if (*end != 0 || value < 1)
        return false;
    *count = int(value);
    return true;
}

// A missing switch or an unreadable file gives no rules and no error. Rules keep the order of the
// file, which is also the order in which runRules runs them.
std::vector<Rule> readScenario()
{
    std::vector<Rule> rules;
    const std::string path = environment("TVL_TESTPLUGIN_SCENARIO");
    FILE *file = path.empty() ? nullptr : fopen(path.c_str(), "r");
    if (!file)
        return rules;
    char buffer[4096];
    while (fgets(buffer, sizeof(buffer), file)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // The separator is a colon followed by a space, so a colon inside a URL does not end the
        // trigger: "notify about:blank: status done" gives the URL "about:blank" and the action
        // "status done". Lines without the separator are skipped silently.
        const size_t colon = line.find(": ");
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        const std::string trigger = line.substr(0, colon);
        Rule rule {Rule::Start, std::string(), NWRect {0, 0, 0, 0}, line.substr(colon + 2), 0};
        if (trigger == "start") {
            rule.trigger = Rule::Start;
        } else if (trigger == "destroy") {
            rule.trigger = Rule::Destroy;
        } else if (trigger.compare(0, 7, "notify ") == 0) {
            rule.trigger = Rule::Notify;
            rule.url = trigger.substr(7);
        } else if (trigger.compare(0, 6, "click ") == 0 && parseRect(trigger.substr(6), &rule.area)) {
            rule.trigger = Rule::Click;
        } else if ((trigger == "paint" || trigger.compare(0, 6, "paint ") == 0)
            && parseCount(trigger.substr(trigger.size() > 5 ? 6 : 5), &rule.count)) {
            // The bare word is five characters long, so the test takes substr(5), which is empty
            // and counts as 1; substr(6) would throw there. With "paint 3" the text from position
            // 6 is "3".
            rule.trigger = Rule::Paint;
        } else if ((trigger == "write" || trigger.compare(0, 6, "write ") == 0)
            && parseCount(trigger.substr(trigger.size() > 5 ? 6 : 5), &rule.count)) {
            rule.trigger = Rule::Write;
        } else {
            logLine("scenario bad line=%s", line.c_str());
            continue;
        }
        rules.push_back(rule);
    }
    fclose(file);
    return rules;
}

// One per live instance, owned through pdata from pluginNew to pluginDestroy; the instances list
// only borrows it. pluginNew fills it by position, so a field added or moved here has to be
// matched there.
struct InstanceData
{
    NPP npp;
    NPObject *object; // one reference, dropped in NPP_Destroy
    std::vector<NPObject *> held; // objects the GETVALUE switch asked for
    std::vector<Rule> rules;
    // Stays null for a windowless instance; invalidateWhole uses that to choose between the native
    // call and the host's.
    NWWindow window;
    int windowCount; // NPP_SetWindow calls with a window
    uint32_t width;
    uint32_t height;
    bool filling;
    uint32_t fill;
    // True when the fill covers the whole area and fillArea is to be ignored, which is how an
    // instance starts out.
    bool fillAll;
    NWRect fillArea;
    int paints; // paints so far, windowed or windowless
    int writes; // NPP_Write calls so far
};

// In order of creation, so the last entry is the newest instance, the one tvlTestPluginRun acts
// on.
std::vector<InstanceData *> instances;
// The procedures the plug-in replaced, by window; they outlive the instance,
// since the host destroys the window after NPP_Destroy.
std::map<NWWindow, NWWindowProc> savedProcedures;
// Numbers the streams of all instances together from 1; the number names the dump file and appears
// in the NPP_DestroyStream line.
int streamCount;
// Only its address is used, as a non-null pointer to hand to the host; the value is never read.
int notifyMarker;

// Lives from pluginNewStream to pluginDestroyStream, hung on the stream's pdata. The call counters
// start at 0 and are raised before use, so the first call is number 1.
struct StreamData
{
    int number;
    // Counts the bytes pluginWrite accepted, not those offered, and not what is read back from a
    // file.
    uint32_t bytes;
    FILE *dump;
    int writeReadyCalls;
    int writeCalls;
};

// Whether the n-th call of that name answers -1 (TVL_TESTPLUGIN_REFUSE).
bool refused(const char *call, int n)
{
    // The third write of a stream is looked up as "write:3". The entry "all", which listed() also
    // accepts, refuses every call.
    return listed("TVL_TESTPLUGIN_REFUSE", std::string(call) + ":" + std::to_string(n));
}

// Null for a missing instance, and for one with nothing attached, such as after pluginDestroy has
// cleared pdata. Callers have to check, and then mostly just log the call.
InstanceData *dataOf(NPP instance)
{
    return instance ? static_cast<InstanceData *>(instance->pdata) : nullptr;
}

InstanceData *findByWindow(NWWindow window)
{
    for (InstanceData *data : instances)
        if (data->window == window)
            return data;
    return nullptr;
}

FILE *openDump(int number)
{
    const std::string folder = environment("TVL_TESTPLUGIN_DUMP");
    if (folder.empty())
        return nullptr;
    const std::string path = folder + "/stream" + std::to_string(number) + ".data";
    // An old file of that name is emptied. The folder has to exist already; if the open fails the
    // result is null, and the stream runs without a dump.
    return fopen(path.c_str(), "wb");
}

std::string variantText(const NPVariant &variant)
{
    char text[512];
    switch (variant.type) {
    case NPVariantType_Void:
        return "void";
    case NPVariantType_Null:
        return "null";
    case NPVariantType_Bool:
        return std::string("bool:") + (variant.value.boolValue ? "1" : "0");
    case NPVariantType_Int32:
        snprintf(text, sizeof(text), "int:%d", variant.value.intValue);
        return text;
    case NPVariantType_Double:
        // %g keeps six significant digits, so 0.1234567 is logged as 0.123457 and 3.0 as 3.
        // Expected values in tests have to be written that way.
        snprintf(text, sizeof(text), "double:%g", variant.value.doubleValue);
        return text;
    case NPVariantType_String:
        // The length is passed explicitly because an NPString need not end in a zero byte.
        return "string:" + std::string(variant.value.stringValue.UTF8Characters, variant.value.stringValue.UTF8Length);
    case NPVariantType_Object:
        return "object";
    }
    return "?";
}

// An argument of invoke or set: the text's own kind.
NPVariant argumentOf(InstanceData *data, const std::string &text)
{
    // The result borrows: a string points into text and "self" adds no reference. So text has to
    // outlive the call it is used in, and the variant must not be released.
    NPVariant variant;
    char *end = nullptr;
    // The integer reading is tried first, since strtod would take "12" as well. "12" becomes an
    // integer; "1.5" and "1e3" stop strtol early and become doubles; "12px" stops both and ends up
    // as text.
    const long integer = strtol(text.c_str(), &end, 10);
    if (!text.empty() && *end == 0) {
        INT32_TO_NPVARIANT(int32_t(integer), variant);
        return variant;
    }
    const double number = strtod(text.c_str(), &end);
    if (!text.empty() && *end == 0) {
        DOUBLE_TO_NPVARIANT(number, variant);
        return variant;
    }
    if (text == "true" || text == "false") {
        BOOLEAN_TO_NPVARIANT(text == "true", variant);
    } else if (text == "null") {
        NULL_TO_NPVARIANT(variant);
    } else if (text == "self" && data->object) {
        // Before the host has asked for the scriptable object there is none, and "self" is then
        // passed as the plain text.
        OBJECT_TO_NPVARIANT(data->object, variant);
    } else {
        STRINGN_TO_NPVARIANT(text.c_str(), uint32_t(text.size()), variant);
    }
    return variant;
}

// The object comes with a reference that the caller has to release. Null means that the host
// refused the variable.
NPObject *pageWindow(InstanceData *data, NPNVariable variable = NPNVWindowNPObject)
{
    NPObject *window = nullptr;
    if (browser->getvalue(data->npp, variable, &window) != NPERR_NO_ERROR)
        return nullptr;
    return window;
}

void invalidateWhole(InstanceData *data)
{
    if (data->window)
        nwInvalidateRect(data->window, nullptr, 0);
    else
        browser->invalidaterect(data->npp, nullptr);
}

NWRegion regionOf(const std::string &text)
{
    // This handle was never created, so it must not be deleted; runAction leaves out
    // nwDeleteObject for "bad".
    if (text == "bad")
        return reinterpret_cast<NWRegion>(uintptr_t(0x7fff0004));
    if (text == "empty")
        return nwCreateRectRgn(0, 0, 0, 0);
    // The union starts from an empty region, so "0,0,10,10+20,0,30,10" becomes two separate
    // squares. Parts that are not rectangles are skipped, which can leave the region empty. The
    // caller deletes the result.
    NWRegion region = nwCreateRectRgn(0, 0, 0, 0);
    for (const std::string &part : split(text, '+')) {
        NWRect rect;
        if (!parseRect(part, &rect))
            continue;
        NWRegion piece = nwCreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
        nwCombineRgn(region, region, piece, NW_RGN_OR);
        nwDeleteObject(piece);
    }
    return region;
}

// Any unknown name gives the arrow. "none" does not get this far: runAction turns it into a null
// cursor.
int cursorId(const std::string &name)
{
    if (name == "hand")
        return NW_IDC_HAND;
    if (name == "ibeam")
        return NW_IDC_IBEAM;
    if (name == "wait")
        return NW_IDC_WAIT;
    if (name == "cross")
        return NW_IDC_CROSS;
    return NW_IDC_ARROW;
}

// Runs one action and answers its result (an error number, or 1 / 0).
int runAction(InstanceData *data, const std::string &line)
{
    // Without a space, find gives npos and the verb is the whole line. rest keeps its inner spaces
    // for scripts, status texts and post data, while words is split at them, so "set title a b"
    // only sets "a".
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    const std::vector<std::string> words = split(rest, ' ');
    const std::string first = words.empty() ? std::string() : words[0];
    const std::string second = words.size() > 1 ? words[1] : std::string();
    // Null when no target was given, which asks the host to deliver the answer to the plug-in as a
    // stream instead of loading it into a frame.
    const char *target = words.size() > 1 ? words[1].c_str() : nullptr;
    NPP npp = data->npp;
    int result = 0;

    if (verb == "get") {
        result = browser->geturl(npp, first.c_str(), target);
    } else if (verb == "getnotify") {
        result = browser->geturlnotify(npp, first.c_str(), target, &notifyMarker);
    } else if (verb == "post" || verb == "postnotify") {
        // Skips the URL and the one space behind it, so the data may contain spaces. With no data
        // rest is as long as first, and adding the 1 would take substr past the end, which throws.
        const std::string body = rest.substr(first.size() + (rest.size() > first.size() ? 1 : 0));
        // The false passed in both calls says that the buffer holds the data itself and not the
        // name of a file to send.
        if (verb == "post")
            result = browser->posturl(npp, first.c_str(), "_self", uint32_t(body.size()), body.c_str(), false);
        else
            result = browser->posturlnotify(
                npp, first.c_str(), "_self", uint32_t(body.size()), body.c_str(), false, &notifyMarker);
    } else if (verb == "eval" || verb == "invoke" || verb == "set" || verb == "setelement" || verb == "expose") {
        NPObject *window = pageWindow(data, verb == "setelement" ? NPNVPluginElementNPObject : NPNVWindowNPObject);
        if (!window) {
            logLine("action %s result=nowindow", line.c_str());
            return -1;
        }
        NPVariant answer;
        // Set to void first because the property calls never write an answer, yet the answer is
        // logged and released in every case.
        VOID_TO_NPVARIANT(answer);
        bool done = false;
        if (verb == "eval") {
            NPString script {rest.c_str(), uint32_t(rest.size())};
            done = browser->evaluate(npp, window, &script, &answer);
        } else if (verb == "invoke") {
            std::vector<NPVariant> arguments;
            // Starts at 1, since word 0 is the method's name. The string arguments point into
            // words, which lives until the end of the function.
            for (size_t i = 1; i < words.size(); ++i)
                arguments.push_back(argumentOf(data, words[i]));
            done = browser->invoke(npp, window, browser->getstringidentifier(first.c_str()),
                arguments.empty() ? nullptr : arguments.data(), uint32_t(arguments.size()), &answer);
        } else if (verb == "set" || verb == "setelement") {
            const NPVariant value = argumentOf(data, second);
            done = browser->setproperty(npp, window, browser->getstringidentifier(first.c_str()), &value);
        } else {
            NPObject *object = browser->createobject(npp, &objectClass);
            NPVariant value;
            OBJECT_TO_NPVARIANT(object, value);
            done = browser->setproperty(npp, window, browser->getstringidentifier(first.c_str()), &value);
            // Drops the reference createobject gave, which leaves the page as the only holder. If
            // setting the property failed, this release ends the object's life at once.
            browser->releaseobject(object);
        }
        logLine("action %s result=%d value=%s", line.c_str(), int(done), variantText(answer).c_str());
        browser->releasevariantvalue(&answer);
        browser->releaseobject(window);
        // Returns here because these verbs have already logged their line, with the answer's
        // value; falling through would log a second one.
        return done;
    } else if (verb == "status") {
        browser->status(npp, rest.c_str());
    } else if (verb == "cursor") {
        nwSetCursor(first == "none" ? nullptr : nwLoadCursor(cursorId(first)));
    } else if (verb == "fill") {
        // A text that is not a colour switches filling off, and a missing or malformed rectangle
        // means the whole area. The fill only shows with the next paint, so everything is
        // invalidated.
        data->filling = parseColor(first, &data->fill);
        data->fillAll = !parseRect(second, &data->fillArea);
        invalidateWhole(data);
        result = data->filling;
    } else if (verb == "invalidate") {
        NWRect area;
        if (first == "all" || !parseRect(first, &area)) {
            browser->invalidaterect(npp, nullptr);
        } else {
            // NPRect is ordered top, left, bottom, right, and the action left, top, right, bottom:
            // "1,2,3,4" becomes top 2, left 1, bottom 4, right 3. The values are narrowed to 16
            // bits.
            NPRect rect {uint16_t(area.top), uint16_t(area.left), uint16_t(area.bottom), uint16_t(area.right)};
            browser->invalidaterect(npp, &rect);
        }
    } else if (verb == "invalidateregion") {
        NWRegion region = regionOf(first);
        browser->invalidateregion(npp, region);
        if (first != "bad")
            nwDeleteObject(region);
    } else if (verb == "redraw") {
        browser->forceredraw(npp);
    } else if (verb == "updatewindow") {
        result = nwUpdateWindow(data->window);
    } else if (verb == "popups") {
        browser->pushpopupsenabledstate(npp, true);
        browser->poppopupsenabledstate(npp);
    } else if (verb == "getvalue") {
        // Zeroed because a boolean variable writes only one byte of it: true then logs as "set"
        // and false as "null".
        void *value = nullptr;
        result = browser->getvalue(npp, NPNVariable(atoi(first.c_str())), &value);
        logLine("action %s value=%s", line.c_str(), value ? "set" : "null");
        // These two variables answer with an object that carries a reference. Nothing keeps it
        // here, so it is released at once, unlike in getValues.
        if (result == NPERR_NO_ERROR && (first == "15" || first == "16"))
            browser->releaseobject(static_cast<NPObject *>(value));
    } else if (verb == "setvalue") {
        result = browser->setvalue(npp, NPPVariable(atoi(first.c_str())), second == "set" ? &notifyMarker : nullptr);
    } else {
        logLine("action %s result=unknown", line.c_str());
        return -1;
    }
    logLine("action %s result=%d", line.c_str(), result);
    return result;
}

// Runs the actions of all matching rules in file order. Each trigger looks only at its own
// parameters; Start and Destroy match on the trigger alone.
void runRules(InstanceData *data, Rule::Trigger trigger, const std::string &url = std::string(), int x = 0, int y = 0,
    int count = 0)
{
    // Copied: an action may end the instance.
    const std::vector<Rule> rules = data->rules;
    for (const Rule &rule : rules) {
        if (rule.trigger != trigger)
            continue;
        if ((trigger == Rule::Paint || trigger == Rule::Write) && rule.count != count)
            continue;
        if (trigger == Rule::Notify && rule.url != url)
            continue;
        // The right and bottom edges are outside: "click 10,10,20,20" matches x from 10 to 19, so
        // rectangles that touch never both match.
        if (trigger == Rule::Click
            && (x < rule.area.left || x >= rule.area.right || y < rule.area.top || y >= rule.area.bottom))
            continue;
        runAction(data, rule.action);
    }
}

// Shared by windowed and windowless painting. rect, the part to repaint, is only logged; the fill
// uses whole or the instance's own fillArea.
void paint(InstanceData *data, NWDC dc, const NWRect *rect, const NWRect &whole)
{
    NWBitmapInfo info;
    memset(&info, 0, sizeof(info));
    nwGetObject(nwGetCurrentObject(dc, NW_OBJ_BITMAP), sizeof(info), &info);
    NWTransform transform;
    memset(&transform, 0, sizeof(transform));
    nwGetWorldTransform(dc, &transform);
    logLine("paint rect=%d,%d,%d,%d bitmap=%dx%d shift=%g,%g", rect->left, rect->top, rect->right, rect->bottom,
        info.width, info.height, double(transform.dx), double(transform.dy));
    if (data->filling) {
        const NWRect area = data->fillAll ? whole : data->fillArea;
        nwFillRect(dc, &area, data->fill);
    }
    // Kept in a local because an action may cause another paint inside this one and raise the
    // counter. The closing line then still names the right paint, and nested paints show as nested
    // pairs in the log.
    const int number = ++data->paints;
    runRules(data, Rule::Paint, std::string(), 0, 0, number);
    logLine("end of paint %d", number);
}

// Input of either kind: a left press may trigger click rules.
void input(InstanceData *data, uint32_t message, intptr_t lParam)
{
    if (message == NW_WM_LBUTTONDOWN) {
        // The low 16 bits hold x and the next 16 hold y, so 0x0014000A is x 10, y 20. The cast to
        // int16_t keeps the sign: 0xFFFF is -1, not 65535.
        const int x = int(int16_t(lParam & 0xFFFF));
        const int y = int(int16_t((lParam >> 16) & 0xFFFF));
        runRules(data, Rule::Click, std::string(), x, y);
    }
}

intptr_t windowProcedure(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Null once pluginDestroy has run, since the window outlives the instance. Messages are then
    // still logged and passed on, but nothing is painted and no rule runs.
    InstanceData *data = findByWindow(window);
    const auto saved = savedProcedures.find(window);
    // Copied out of the map because the entry is erased during NW_WM_DESTROY, while the procedure
    // is still needed for the final call.
    const NWWindowProc next = saved == savedProcedures.end() ? nullptr : saved->second;
    if (message == NW_WM_PAINT) {
        logLine("wndproc message=15");
        if (data) {
            NWRect whole;
            nwGetClientRect(window, &whole);
            paint(data, reinterpret_cast<NWDC>(wParam), reinterpret_cast<const NWRect *>(lParam), whole);
        }
    } else {
        logLine("wndproc message=%u wParam=%#lx lParam=%#lx", message, static_cast<unsigned long>(wParam),
            static_cast<unsigned long>(lParam));
        if (data)
            input(data, message, lParam);
    }
    // The original procedure is put back and its entry dropped, so that a later window with the
    // same handle does not inherit it. The destroy message itself still goes to that procedure
    // below.
    if (message == NW_WM_DESTROY && saved != savedProcedures.end()) {
        nwSetWindowLong(window, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(next));
        savedProcedures.erase(saved);
    }
    return next ? nwCallWindowProc(next, window, message, wParam, lParam) : 0;
}

// Setting the procedure returns the one it replaces. That one has to be remembered, as
// windowProcedure passes every message on to it; a null answer is logged as a failure.
void subclass(NWWindow window)
{
    const auto previous = reinterpret_cast<NWWindowProc>(
        nwSetWindowLong(window, NW_GWL_WNDPROC, reinterpret_cast<intptr_t>(windowProcedure)));
    if (previous)
        savedProcedures[window] = previous;
    logLine("subclass %s", previous ? "done" : "failed");
}

void setValues(NPP instance)
{
    for (const std::string &entry : split(environment("TVL_TESTPLUGIN_SETVALUE"), ',')) {
        // "13:set" passes a non-null pointer for variable 13, while "13:null" and a plain "13"
        // pass null. Without a colon, substr takes the whole entry as the number.
        const size_t colon = entry.find(':');
        const int variable = atoi(entry.substr(0, colon).c_str());
        const bool set = colon != std::string::npos && entry.substr(colon + 1) == "set";
        const NPError error = browser->setvalue(instance, NPPVariable(variable), set ? &notifyMarker : nullptr);
        logLine("setvalue %d error=%d", variable, int(error));
    }
}

void getValues(InstanceData *data)
{
    for (const std::string &entry : split(environment("TVL_TESTPLUGIN_GETVALUE"), ',')) {
        const int variable = atoi(entry.c_str());
        // Variables answer with either a pointer or a single boolean byte, so one slot is read
        // both ways. It is zeroed first so that a host writing more than one byte for a boolean
        // shows up as a non-zero rest.
        union
        {
            void *pointer;
            NPBool flag;
            unsigned char bytes[sizeof(void *)];
        } value;
        memset(&value, 0, sizeof(value));
        const NPError error = browser->getvalue(data->npp, NPNVariable(variable), &value);
        if (error != NPERR_NO_ERROR) {
            logLine("getvalue %d error=%d", variable, int(error));
        } else if (variable == NPNVWindowNPObject || variable == NPNVPluginElementNPObject) {
            auto *object = static_cast<NPObject *>(value.pointer);
            // Kept with the reference the host gave, so the objects stay alive for the whole life
            // of the instance; pluginDestroy releases them.
            data->held.push_back(object);
            logLine("getvalue %d error=0 object=%p refs=%u", variable, static_cast<void *>(object),
                object ? object->referenceCount : 0u);
        } else if (variable == NPNVnetscapeWindow) {
            logLine("getvalue %d error=0 window=%p live=%d", variable, value.pointer, nwIsWindow(value.pointer));
        } else {
            // One byte is written; the rest stays zero.
            logLine("getvalue %d error=0 bool=%d rest=%d", variable, int(value.bytes[0]),
                int(value.bytes[1] | value.bytes[sizeof(void *) - 1]));
        }
    }
}

NPError pluginNew(
    NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char *argn[], char *argv[], NPSavedData *)
{
    logLine("NPP_New type=%s mode=%u argc=%d", pluginType ? pluginType : "", unsigned(mode), int(argc));
    for (int16_t i = 0; i < argc; ++i)
        logLine("NPP_New arg %s=%s", argn[i], argv[i]);
    // Tested before anything is allocated or attached, so a refused instance leaves nothing to
    // clean up.
    if (failing("new"))
        return NPERR_GENERIC_ERROR;
    const char *keep = getenv("TVL_TESTPLUGIN_KEEP");
    // An empty value counts as unset. The 1 passed as a pointer stands for true, since the host
    // receives the boolean in the pointer itself.
    if (keep && *keep) {
        const NPError error = browser->setvalue(instance, NPPVpluginKeepLibraryInMemory, reinterpret_cast<void *>(1));
        logLine("NPP_New keep=%d", int(error));
    }
    auto *data = new InstanceData {instance, nullptr, {}, readScenario(), nullptr, 0, 0, 0, false, 0, true, {}, 0, 0};
    // Attached and listed before the host is called below, because the host may call back into the
    // plug-in, which then has to find the data.
    instance->pdata = data;
    instances.push_back(data);
    const std::string fill = environment("TVL_TESTPLUGIN_FILL");
    if (!fill.empty())
        data->filling = parseColor(fill, &data->fill);
    setValues(instance);
    getValues(data);
    // Comes last, so start actions find the instance complete and a "fill" action overrides the
    // colour from the environment.
    runRules(data, Rule::Start);
    return NPERR_NO_ERROR;
}

NPError pluginDestroy(NPP instance, NPSavedData **)
{
    logLine("NPP_Destroy");
    InstanceData *data = dataOf(instance);
    if (!data)
        return NPERR_NO_ERROR;
    // Runs while the object, the held references and the window are all still there, so destroy
    // actions can use them.
    runRules(data, Rule::Destroy);
    for (NPObject *object : data->held)
        browser->releaseobject(object);
    if (data->object)
        browser->releaseobject(data->object);
    // Taken off the list before the delete, or findByWindow and tvlTestPluginRun would reach freed
    // memory. savedProcedures keeps its entry for the messages still to come.
    for (auto it = instances.begin(); it != instances.end(); ++it) {
        if (*it == data) {
            instances.erase(it);
            break;
        }
    }
    delete data;
    instance->pdata = nullptr;
    return NPERR_NO_ERROR;
}

NPError pluginSetWindow(NPP instance, NPWindow *window)
{
    if (!window) {
        logLine("NPP_SetWindow null");
        return NPERR_NO_ERROR;
    }
    logLine("NPP_SetWindow type=%d window=%s width=%u height=%u clip=%u,%u,%u,%u handle=%p", int(window->type),
        window->window ? "set" : "null", window->width, window->height, unsigned(window->clipRect.top),
        unsigned(window->clipRect.left), unsigned(window->clipRect.bottom), unsigned(window->clipRect.right),
        window->window);
    InstanceData *data = dataOf(instance);
    if (!data)
        return NPERR_NO_ERROR;
    data->width = window->width;
    data->height = window->height;
    // A windowless instance keeps only the size, which pluginHandleEvent needs for the area to
    // fill.
    if (window->type == NPWindowTypeWindow) {
        data->window = window->window;
        if (data->window) {
            ++data->windowCount;
            const std::string mode = environment("TVL_TESTPLUGIN_SUBCLASS");
            // Calls with a null window are not counted. The exact comparison makes the switch act
            // at most once per instance, however many resizes follow.
            if ((mode == "first" && data->windowCount == 1) || (mode == "late" && data->windowCount == 2))
                subclass(data->window);
        }
    }
    return NPERR_NO_ERROR;
}

NPError pluginNewStream(NPP, NPMIMEType type, NPStream *stream, NPBool seekable, uint16_t *stype)
{
    logLine("NPP_NewStream type=%s url=%s seekable=%d", type ? type : "", stream && stream->url ? stream->url : "",
        int(seekable));
    const std::string mode = environment("TVL_TESTPLUGIN_STREAM");
    *stype = mode == "asfile" ? NP_ASFILE : mode == "asfileonly" ? NP_ASFILEONLY : NP_NORMAL;
    const int number = ++streamCount;
    // The dump file is opened right away, so a stream that delivers nothing still leaves an empty
    // file behind. Any mode other than the two file modes means normal delivery.
    stream->pdata = new StreamData {number, 0, openDump(number), 0, 0};
    return NPERR_NO_ERROR;
}

NPError pluginDestroyStream(NPP, NPStream *stream, NPReason reason)
{
    auto *data = stream ? static_cast<StreamData *>(stream->pdata) : nullptr;
    logLine("NPP_DestroyStream end=%u reason=%d stream=%d bytes=%u", stream ? stream->end : 0u, int(reason),
        data ? data->number : 0, data ? data->bytes : 0u);
    // Closing the dump writes out what is still buffered, so the file is complete when this call
    // returns. pdata is cleared so that nothing finds the deleted record.
    if (data) {
        if (data->dump)
            fclose(data->dump);
        delete data;
        stream->pdata = nullptr;
    }
    return NPERR_NO_ERROR;
}

void pluginStreamAsFile(NPP, NPStream *stream, const char *fname)
{
    // Read back at once: the host removes the file afterwards.
    long size = -1;
    auto *data = stream ? static_cast<StreamData *>(stream->pdata) : nullptr;
    if (FILE *file = fname ? fopen(fname, "rb") : nullptr) {
        size = 0;
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0) {
            size += long(count);
            // In this mode the data comes only as a file, so the dump is filled from it. In
            // "asfile" mode pluginWrite has already written the same bytes, and copying them here
            // would double them.
            if (data && data->dump && environment("TVL_TESTPLUGIN_STREAM") == "asfileonly")
                fwrite(buffer, 1, count, data->dump);
        }
        fclose(file);
    }
    logLine("NPP_StreamAsFile file=%s size=%ld", fname ? fname : "", size);
}

int32_t pluginWriteReady(NPP, NPStream *stream)
{
    logLine("NPP_WriteReady");
    auto *data = stream ? static_cast<StreamData *>(stream->pdata) : nullptr;
    // With "writeready:2" the first call answers normally and the second answers -1. Each stream
    // counts its own calls.
    if (data && refused("writeready", ++data->writeReadyCalls))
        return -1;
    const std::string ready = environment("TVL_TESTPLUGIN_WRITEREADY");
    return ready.empty() ? 0x8000 : int32_t(atoi(ready.c_str()));
}

int32_t pluginWrite(NPP instance, NPStream *stream, int32_t offset, int32_t len, void *buffer)
{
    logLine("NPP_Write offset=%d len=%d end=%u", offset, len, stream ? stream->end : 0u);
    // Counts writes over all streams of the instance, while writeCalls counts per stream. The rule
    // also runs for a write that is then refused.
    if (InstanceData *owner = dataOf(instance))
        runRules(owner, Rule::Write, std::string(), 0, 0, ++owner->writes);
    auto *data = stream ? static_cast<StreamData *>(stream->pdata) : nullptr;
    if (data && refused("write", ++data->writeCalls))
        return -1;
    const std::string most = environment("TVL_TESTPLUGIN_WRITE");
    // With a limit of 100, a chunk of 4096 takes 100 and a chunk of 50 takes 50. Answering less
    // than len leaves the host to offer the rest again.
    const int32_t taken = most.empty() ? len : (len < atoi(most.c_str()) ? len : int32_t(atoi(most.c_str())));
    if (data && taken > 0) {
        data->bytes += uint32_t(taken);
        if (data->dump)
            fwrite(buffer, 1, size_t(taken), data->dump);
    }
    return taken;
}

void pluginPrint(NPP, NPPrint *)
{
    logLine("NPP_Print");
}

int16_t pluginHandleEvent(NPP instance, void *event)
{
    auto *npEvent = static_cast<NPEvent *>(event);
    if (!npEvent) {
        logLine("NPP_HandleEvent event=0");
        return 0;
    }
    InstanceData *data = dataOf(instance);
    if (npEvent->event == NW_WM_PAINT) {
        logLine("NPP_HandleEvent event=15");
        if (data) {
            // A windowless plug-in has no window to ask, so the area starts at 0,0 and has the
            // size from the last NPP_SetWindow; before that call it is empty.
            const NWRect whole {0, 0, int32_t(data->width), int32_t(data->height)};
            paint(data, reinterpret_cast<NWDC>(npEvent->wParam), reinterpret_cast<const NWRect *>(npEvent->lParam),
                whole);
        }
    } else {
        logLine("NPP_HandleEvent event=%u wParam=%#lx lParam=%#lx", unsigned(npEvent->event),
            static_cast<unsigned long>(npEvent->wParam), static_cast<unsigned long>(npEvent->lParam));
        if (data)
            input(data, npEvent->event, npEvent->lParam);
    }
    // 1 tells the host that the event was handled. The answer depends only on the switch, not on
    // whether a rule matched or the event was used.
    return listed("TVL_TESTPLUGIN_UNHANDLED", std::to_string(npEvent->event)) ? 0 : 1;
}

void pluginUrlNotify(NPP instance, const char *url, NPReason reason, void *notifyData)
{
    logLine("NPP_URLNotify url=%s reason=%d data=%s", url ? url : "", int(reason), notifyData ? "set" : "null");
    // The URL has to equal the rule's text exactly, in the form the host reports it. Every reason
    // triggers the rule, failures included.
    if (InstanceData *data = dataOf(instance))
        runRules(data, Rule::Notify, url ? url : "");
}

NPError pluginGetValue(NPP instance, NPPVariable variable, void *value)
{
    logLine("NPP_GetValue variable=%d", int(variable));
    InstanceData *data = dataOf(instance);
    if (variable == NPPVpluginScriptableNPObject && data && value) {
        // Created on the first request and then reused, so the page sees the same object each
        // time. The instance keeps the reference from createobject and pluginDestroy drops it; the
        // caller gets another one.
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
    // A smaller table would be written past its end below. A larger one is accepted, and the
    // fields this plug-in does not know are left alone.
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
    // The major version sits above the low byte: 27 >> 8 is 0 and 256 >> 8 is 1. Only a newer
    // major is refused; a newer minor passes.
    if ((funcs->version >> 8) > NP_VERSION_MAJOR)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    browser = funcs;
    return NPERR_NO_ERROR;
}

#ifndef TVL_TESTPLUGIN_NO_SHUTDOWN
// Instances have to be destroyed before this, since pluginDestroy releases objects through the
// table. Afterwards tvlTestPluginRun answers -1000.
TP_EXPORT NPError NP_Shutdown()
{
    logLine("NP_Shutdown");
    browser = nullptr;
    return NPERR_NO_ERROR;
}
#endif

// For tests: runs one scenario action on the newest live instance; -1000
// without one.
TP_EXPORT int tvlTestPluginRun(const char *action)
{
    if (instances.empty() || !browser || !action)
        return -1000;
    return runAction(instances.back(), action);
}
