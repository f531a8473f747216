#pragma once

#include "tvlexport.h"

#include <QColor>
#include <QLineF>
#include <QPoint>
#include <QRect>

class QIcon;
class QPainter;
class QPixmap;
class QString;
class QVariant;

namespace Tavlon {

// Draws text in a rectangle with Qt alignment and text flags. At an opacity
// other than 1, or on a pixmap, every flag counts; otherwise only the
// alignment, Qt::TextSingleLine, Qt::TextDontClip and Qt::TextWordWrap do,
// and a text without Qt::TextWordWrap is single-line. "&" is always drawn as
// it stands: the grid draws data, not labels with mnemonics. transparent has
// no effect here: the text never paints a background of its own.
TVL_EXPORT void gridDrawText(
    QPainter *painter, const QString &text, const QRect &rect, int flags, bool transparent = true);

TVL_EXPORT void gridDrawLine(QPainter *painter, const QLineF &line);

// a * b / d rounded half away from zero through a 64-bit product; a zero d
// gives 2147483647, or -2147483647 for a negative product.
TVL_EXPORT int mulDiv(int a, int b, int d);

// Fills pixmap from a cell value (image bytes, pixmap, icon, image or bitmap)
// and answers the value's type number, or 0 for any other type. The pixmap
// is null when nothing could be made of the value.
TVL_EXPORT int variantToPixmap(const QVariant &value, QPixmap &pixmap);

// The mean of two colours in CMYK, alpha included.
TVL_EXPORT QColor mixColorsCmyk(const QColor &a, const QColor &b);

// A dotted outline of rect, its right and bottom edges drawn one pixel in.
// The painter keeps the dotted pen.
TVL_EXPORT void drawFocusRect(QPainter *painter, const QColor &color, const QRect &rect);

TVL_EXPORT QPoint cursorPos();

// The image file (usually a compiled-in resource) with its Qt::magenta
// pixels transparent; null when the file cannot be read.
TVL_EXPORT QPixmap makeMaskedPixmap(const QString &fileName);
TVL_EXPORT QIcon makeMaskedIcon(const QString &fileName);

} // namespace Tavlon
