/* The installer's window and drawing layer: window classes, child windows with
 * window procedures and properties, device contexts with a selected bitmap and
 * a world transform, bitmaps, rectangle regions and the current cursor, with
 * the meaning of the desktop calls plug-ins are written against.
 *
 * Windows are Qt widgets: a window made here is a child "surface" of a widget
 * the host attached, painted and fed with input through its window procedure.
 * Bitmaps are 32-bit premultiplied ARGB; their pixels are reached only through
 * this layer, rows top to bottom. A new bitmap is opaque white.
 *
 * Handles are never reused, and every call checks its handles against the
 * live ones: a stale or foreign handle makes the call fail (0 or null) and
 * changes nothing. GUI thread only. */
#ifndef TVL_NATIVEWINDOW_H
#define TVL_NATIVEWINDOW_H

#include <stdint.h>

#if defined(TVL_NATIVEWINDOW_LIBRARY)
#define NW_EXPORT __attribute__((visibility("default")))
#else
#define NW_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void *NWHandle;
typedef NWHandle NWWindow;
typedef NWHandle NWDC;
typedef NWHandle NWBitmap;
typedef NWHandle NWRegion;
typedef NWHandle NWCursor;
/* A bitmap or a region, for the calls that take either. */
typedef NWHandle NWObject;

typedef intptr_t (*NWWindowProc)(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/* Right and bottom are exclusive. */
typedef struct NWRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} NWRect;

/* x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy */
typedef struct NWTransform
{
    float m11;
    float m12;
    float m21;
    float m22;
    float dx;
    float dy;
} NWTransform;

typedef struct NWWindowClass
{
    uint32_t style;
    NWWindowProc procedure;
    /* Non-zero: the window's background is erased with the window colour
     * before each paint message. */
    intptr_t background;
    const char *name;
} NWWindowClass;

/* The header of a new bitmap: size 40, planes 1, 32 bits, no compression;
 * the fields after compression are not read. A negative height means the same
 * as a positive one here. Bitmaps of more than 2^26 pixels are refused. */
typedef struct NWBitmapHeader
{
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPixelsPerMeter;
    int32_t yPixelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
} NWBitmapHeader;

/* What nwGetObject tells of a bitmap. */
typedef struct NWBitmapInfo
{
    int32_t type;
    int32_t width;
    int32_t height;
    int32_t widthBytes;
    uint16_t planes;
    uint16_t bitsPixel;
} NWBitmapInfo;

/* Messages. A paint message carries the device context in wParam and the
 * address of the NWRect to paint, in window coordinates, in lParam. */
#define NW_WM_DESTROY 2
#define NW_WM_SETFOCUS 7
#define NW_WM_KILLFOCUS 8
#define NW_WM_PAINT 15
#define NW_WM_KEYDOWN 256
#define NW_WM_KEYUP 257
#define NW_WM_MOUSEMOVE 512
#define NW_WM_LBUTTONDOWN 513
#define NW_WM_LBUTTONUP 514
#define NW_WM_LBUTTONDBLCLK 515
#define NW_WM_RBUTTONDOWN 516
#define NW_WM_RBUTTONUP 517
#define NW_WM_RBUTTONDBLCLK 518
#define NW_WM_MBUTTONDOWN 519
#define NW_WM_MBUTTONUP 520
#define NW_WM_MBUTTONDBLCLK 521

/* Mouse message flags (wParam). */
#define NW_MK_LBUTTON 0x0001
#define NW_MK_RBUTTON 0x0002
#define NW_MK_SHIFT 0x0004
#define NW_MK_CONTROL 0x0008
#define NW_MK_MBUTTON 0x0010

#define NW_CS_DBLCLKS 0x0008

#define NW_WS_CHILD 0x40000000u
#define NW_WS_VISIBLE 0x10000000u

#define NW_SW_HIDE 0
#define NW_SW_SHOW 5

#define NW_SWP_NOSIZE 0x0001
#define NW_SWP_NOMOVE 0x0002
#define NW_SWP_NOZORDER 0x0004
#define NW_SWP_NOACTIVATE 0x0010
#define NW_SWP_SHOWWINDOW 0x0040
#define NW_SWP_HIDEWINDOW 0x0080

/* Window values. */
#define NW_GWL_WNDPROC (-4)
#define NW_GWL_STYLE (-16)
#define NW_GWL_USERDATA (-21)

#define NW_OBJ_BITMAP 7

#define NW_GM_COMPATIBLE 1
#define NW_GM_ADVANCED 2

/* Region kinds (nwGetRgnBox) and combine modes. */
#define NW_ERROR 0
#define NW_NULLREGION 1
#define NW_SIMPLEREGION 2
#define NW_COMPLEXREGION 3
#define NW_RGN_AND 1
#define NW_RGN_OR 2
#define NW_RGN_XOR 3
#define NW_RGN_DIFF 4
#define NW_RGN_COPY 5

/* Cursors. */
#define NW_IDC_ARROW 32512
#define NW_IDC_IBEAM 32513
#define NW_IDC_WAIT 32514
#define NW_IDC_CROSS 32515
#define NW_IDC_SIZEALL 32646
#define NW_IDC_NO 32648
#define NW_IDC_HAND 32649

/* Window classes: a name registers once; registering it again fails. */
NW_EXPORT int nwRegisterClass(const NWWindowClass *windowClass);
NW_EXPORT int nwUnregisterClass(const char *name);

/* A hidden child window of parent (a window of this layer or a widget the host
 * attached) at (x, y) in the parent; style must hold NW_WS_CHILD. Its procedure
 * is the class's. */
NW_EXPORT NWWindow nwCreateWindow(
    const char *className, uint32_t style, int x, int y, int width, int height, NWWindow parent);
/* Sends NW_WM_DESTROY, then destroys the window and its child windows. */
NW_EXPORT int nwDestroyWindow(NWWindow window);
NW_EXPORT int nwIsWindow(NWWindow window);
/* Answers whether the window was visible before. */
NW_EXPORT int nwShowWindow(NWWindow window, int command);
NW_EXPORT int nwSetWindowPos(
    NWWindow window, NWWindow insertAfter, int x, int y, int width, int height, uint32_t flags);
NW_EXPORT int nwGetClientRect(NWWindow window, NWRect *rect);
/* Adds the rectangle (null: the whole window) to the area to paint. */
NW_EXPORT int nwInvalidateRect(NWWindow window, const NWRect *rect, int erase);
/* Paints the area to paint at once, when there is one. */
NW_EXPORT int nwUpdateWindow(NWWindow window);

/* Window values; the setter answers the value before, 0 on failure. */
NW_EXPORT intptr_t nwGetWindowLong(NWWindow window, int index);
NW_EXPORT intptr_t nwSetWindowLong(NWWindow window, int index, intptr_t value);

NW_EXPORT intptr_t nwCallWindowProc(
    NWWindowProc procedure, NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
NW_EXPORT intptr_t nwDefWindowProc(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
/* Through the window's current procedure. */
NW_EXPORT intptr_t nwSendMessage(NWWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/* Named properties of a window, removed with it. */
NW_EXPORT int nwSetProp(NWWindow window, const char *name, void *data);
NW_EXPORT void *nwGetProp(NWWindow window, const char *name);
NW_EXPORT void *nwRemoveProp(NWWindow window, const char *name);

/* Null gives the screen's context, which only serves to make memory contexts;
 * drawing onto a window happens in its paint message. */
NW_EXPORT NWDC nwGetDC(NWWindow window);
NW_EXPORT int nwReleaseDC(NWWindow window, NWDC dc);
/* A memory context holding the 1 x 1 stock bitmap; dc may be null. */
NW_EXPORT NWDC nwCreateCompatibleDC(NWDC dc);
NW_EXPORT int nwDeleteDC(NWDC dc);

NW_EXPORT NWBitmap nwCreateDibSection(NWDC dc, const NWBitmapHeader *header);
/* Selects a bitmap (held by one context at a time) and answers the one it
 * replaces. */
NW_EXPORT NWObject nwSelectObject(NWDC dc, NWObject object);
NW_EXPORT NWObject nwGetCurrentObject(NWDC dc, int type);
/* Fills an NWBitmapInfo; answers the bytes written, or the size needed for a
 * null buffer. */
NW_EXPORT int nwGetObject(NWObject object, int size, void *buffer);
/* Raw pixels, 4 bytes each, rows top to bottom; answer the bytes copied. */
NW_EXPORT int32_t nwGetBitmapBits(NWBitmap bitmap, int32_t size, void *bits);
NW_EXPORT int32_t nwSetBitmapBits(NWBitmap bitmap, uint32_t size, const void *bits);
/* Bitmaps that are not selected, and regions. */
NW_EXPORT int nwDeleteObject(NWObject object);

/* Answers the mode before. */
NW_EXPORT int nwSetGraphicsMode(NWDC dc, int mode);
/* Only in the advanced mode. */
NW_EXPORT int nwSetWorldTransform(NWDC dc, const NWTransform *transform);
NW_EXPORT int nwGetWorldTransform(NWDC dc, NWTransform *transform);

/* Composes the colour (0xAARRGGBB, not premultiplied) over the rectangle of
 * the context's bitmap, through its world transform. */
NW_EXPORT int nwFillRect(NWDC dc, const NWRect *rect, uint32_t argb);

NW_EXPORT NWRegion nwCreateRectRgn(int left, int top, int right, int bottom);
NW_EXPORT int nwCombineRgn(NWRegion target, NWRegion first, NWRegion second, int mode);
/* Answers the region's kind, NW_ERROR for a bad handle. */
NW_EXPORT int nwGetRgnBox(NWRegion region, NWRect *box);

/* Stock cursors, never freed. */
NW_EXPORT NWCursor nwLoadCursor(int id);
/* Answers the cursor before; null hides it. */
NW_EXPORT NWCursor nwSetCursor(NWCursor cursor);
NW_EXPORT NWCursor nwGetCursor(void);

/* The virtual-key code of a Qt key (keypad: the key came from the keypad), 0
 * for keys without one. */
NW_EXPORT int nwVirtualKey(int qtKey, int keypad);

#ifdef __cplusplus
}
#endif

#endif
