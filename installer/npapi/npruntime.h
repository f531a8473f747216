/* The scripting half of the plug-in API: identifiers, variants and objects,
 * with the published numbering. */
#ifndef TVL_NPRUNTIME_H
#define TVL_NPRUNTIME_H

#include "npapi.h"

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef char NPUTF8;

/* Readers must go by UTF8Length, since strlen could run past the end. When a variant holding such
   a string is released through npnReleaseVariantValue, the characters are given to free, so they
   must have come from the host's npnMemAlloc or a matching malloc. */
typedef struct _NPString
{
    const NPUTF8 *UTF8Characters;
    uint32_t UTF8Length; /* in bytes, without a terminating null */
} NPString;

/* The numbers run from 0 for void to 6 for object and are shared with compiled plug-ins, so the
   order must stay as it is. A variant filled with zero bytes therefore reads as void. */
typedef enum {
    NPVariantType_Void,
    NPVariantType_Null,
    NPVariantType_Bool,
    NPVariantType_Int32,
    NPVariantType_Double,
    NPVariantType_String,
    NPVariantType_Object
} NPVariantType;

typedef struct NPObject NPObject;
typedef struct NPClass NPClass;

/* The type tells which member of the union holds the value; reading another one gives unrelated
   bits. A variant with a string or an object owns it, and npnReleaseVariantValue gives it up. */
typedef struct _NPVariant
{
    NPVariantType type;
    union
    {
        bool boolValue;
        int32_t intValue;
        double doubleValue;
        NPString stringValue;
        NPObject *objectValue;
    } value;
} NPVariant;

/* An interned name or integer; compared by pointer. */
typedef void *NPIdentifier;

/* Returns the record for a new object, or null on failure. npnCreateObject writes the class and
   the count of 1 afterwards, so the allocator need not set them. */
typedef NPObject *(*NPAllocateFunctionPtr)(NPP npp, NPClass *aClass);
/* Called when the last reference goes. It has to release the memory too, because npnReleaseObject
   calls free only for classes without this entry. */
typedef void (*NPDeallocateFunctionPtr)(NPObject *npobj);
typedef void (*NPInvalidateFunctionPtr)(NPObject *npobj);
typedef bool (*NPHasMethodFunctionPtr)(NPObject *npobj, NPIdentifier name);
typedef bool (*NPInvokeFunctionPtr)(
    NPObject *npobj, NPIdentifier name, const NPVariant *args, uint32_t argCount, NPVariant *result);
typedef bool (*NPInvokeDefaultFunctionPtr)(
    NPObject *npobj, const NPVariant *args, uint32_t argCount, NPVariant *result);
typedef bool (*NPHasPropertyFunctionPtr)(NPObject *npobj, NPIdentifier name);
typedef bool (*NPGetPropertyFunctionPtr)(NPObject *npobj, NPIdentifier name, NPVariant *result);
typedef bool (*NPSetPropertyFunctionPtr)(NPObject *npobj, NPIdentifier name, const NPVariant *value);
typedef bool (*NPRemovePropertyFunctionPtr)(NPObject *npobj, NPIdentifier name);
typedef bool (*NPEnumerationFunctionPtr)(NPObject *npobj, NPIdentifier **value, uint32_t *count);
typedef bool (*NPConstructFunctionPtr)(NPObject *npobj, const NPVariant *args, uint32_t argCount, NPVariant *result);

/* structVersion tells which of the trailing entries a class has. */
#define NP_CLASS_STRUCT_VERSION_ENUM 2
/* A version 2 class ends at enumerate; version 3 adds construct after it. Reading an entry beyond
   a class's version would read memory outside its record. */
#define NP_CLASS_STRUCT_VERSION_CTOR 3
#define NP_CLASS_STRUCT_VERSION NP_CLASS_STRUCT_VERSION_CTOR

/* The table of functions behind an object. Its field order is the binary layout plug-ins are built
   against, so entries can't be moved. Entries may be null, which is why the npn functions test
   each one before calling it. */
struct NPClass
{
    uint32_t structVersion;
    NPAllocateFunctionPtr allocate;
    NPDeallocateFunctionPtr deallocate;
    NPInvalidateFunctionPtr invalidate;
    NPHasMethodFunctionPtr hasMethod;
    NPInvokeFunctionPtr invoke;
    NPInvokeDefaultFunctionPtr invokeDefault;
    NPHasPropertyFunctionPtr hasProperty;
    NPGetPropertyFunctionPtr getProperty;
    NPSetPropertyFunctionPtr setProperty;
    NPRemovePropertyFunctionPtr removeProperty;
    NPEnumerationFunctionPtr enumerate;
    NPConstructFunctionPtr construct;
};

/* The common head of every scriptable object. A class with data of its own puts these two fields
   first, so that a pointer to its larger record also works as an NPObject pointer. */
struct NPObject
{
    NPClass *_class;
    uint32_t referenceCount;
    /* a class's allocate may make a larger record that begins with these */
};

#define NPVARIANT_IS_VOID(v) ((v).type == NPVariantType_Void)
#define NPVARIANT_IS_NULL(v) ((v).type == NPVariantType_Null)
#define NPVARIANT_IS_BOOLEAN(v) ((v).type == NPVariantType_Bool)
#define NPVARIANT_IS_INT32(v) ((v).type == NPVariantType_Int32)
#define NPVARIANT_IS_DOUBLE(v) ((v).type == NPVariantType_Double)
#define NPVARIANT_IS_STRING(v) ((v).type == NPVariantType_String)
#define NPVARIANT_IS_OBJECT(v) ((v).type == NPVariantType_Object)

/* These read the member without looking at the type, so test with the matching NPVARIANT_IS macro
   first. They take the variant itself, not a pointer to it. */
#define NPVARIANT_TO_BOOLEAN(v) ((v).value.boolValue)
#define NPVARIANT_TO_INT32(v) ((v).value.intValue)
#define NPVARIANT_TO_DOUBLE(v) ((v).value.doubleValue)
#define NPVARIANT_TO_STRING(v) ((v).value.stringValue)
#define NPVARIANT_TO_OBJECT(v) ((v).value.objectValue)

/* The setters clear the value word first, so a void or null variant carries
 * a null pointer. */
#define VOID_TO_NPVARIANT(v) ((v).type = NPVariantType_Void, (v).value.objectValue = (NPObject *)0)
#define NULL_TO_NPVARIANT(v) ((v).type = NPVariantType_Null, (v).value.objectValue = (NPObject *)0)
/* The double negation turns any non-zero value into true, so 5 is stored as 1. Here v is expanded
   three times and must not have side effects. */
#define BOOLEAN_TO_NPVARIANT(val, v)                                                                                   \
    ((v).type = NPVariantType_Bool, (v).value.objectValue = (NPObject *)0, (v).value.boolValue = !!(val))
#define INT32_TO_NPVARIANT(val, v)                                                                                     \
    ((v).type = NPVariantType_Int32, (v).value.objectValue = (NPObject *)0, (v).value.intValue = (val))
#define DOUBLE_TO_NPVARIANT(val, v) ((v).type = NPVariantType_Double, (v).value.doubleValue = (val))
/* Stores the pointer without copying the characters, so they must outlive the variant or pass into
   its ownership. */
#define STRINGN_TO_NPVARIANT(chars, len, v)                                                                            \
    ((v).type = NPVariantType_String, (v).value.stringValue.UTF8Characters = (chars),                                  \
        (v).value.stringValue.UTF8Length = (len))
/* Adds no reference: the variant takes over the caller's one, so retain the object first if the
   caller goes on using its own. */
#define OBJECT_TO_NPVARIANT(obj, v) ((v).type = NPVariantType_Object, (v).value.objectValue = (obj))

#ifdef __cplusplus
}
#endif

#endif
