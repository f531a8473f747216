/*
 * Collects the grid's stateless drawing and conversion helpers. Text drawing reduces its flags
 * according to where the painter draws, and the pixmap helpers report failure through a null
 * pixmap or icon. The painter functions work directly on the caller's painter and do not save or
 * restore its state.
 */
#include "griddrawing.h"

#include <QBitmap>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include <cstdlib>

namespace Tavlon {

void gridDrawText(QPainter *painter, const QString &text, const QRect &rect, int flags, bool transparent)
{
    Q_UNUSED(transparent)
    // Mnemonic processing would eat an "&" of the data.
    flags &= ~(Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    // A painter without a device counts as the direct path unless its opacity differs from 1.
    const bool fullPath
        = painter->opacity() != 1.0 || (painter->device() && painter->device()->devType() == QInternal::Pixmap);
    if (!fullPath) {
        // The direct path honours only these flags, and is single-line unless it wraps.
        flags &= Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextDontClip
            | Qt::TextWordWrap;
        // The two alignment masks above include these three flags, so they have to be cleared
        // separately.
        flags &= ~(Qt::AlignJustify | Qt::AlignAbsolute | Qt::AlignBaseline);
        if (!(flags & Qt::TextWordWrap))
            flags |= Qt::TextSingleLine;
    }
    painter->drawText(rect, flags, text);
}

void gridDrawLine(QPainter *painter, const QLineF &line)
{
    painter->drawLines(&line, 1);
}

int mulDiv(int a, int b, int d)
{
    int sign = ((a < 0) != (b < 0)) ? -1 : 1;
    long long divisor = d;
    if (divisor < 0) {
        sign = -sign;
        divisor = -divisor;
    }
    if (divisor == 0)
        return sign > 0 ? 2147483647 : -2147483647;
    // Both factors are widened before llabs, so even the lowest int has a magnitude. Adding half
    // the divisor rounds: for -7 * 1 / 2 the magnitude is (7 + 1) / 2 = 4 and the answer -4.
    const long long product = std::llabs(static_cast<long long>(a)) * std::llabs(static_cast<long long>(b));
    long long result = (product + divisor / 2) / divisor;
    if (result > 2147483647)
        result = 2147483647;
    return int(sign > 0 ? result : -result);
}

int variantToPixmap(const QVariant &value, QPixmap &pixmap)
{
    // Cleared first, so an unsupported type or a failed load does not leave the caller's previous
    // picture behind.
    pixmap = QPixmap();
    switch (value.type()) {
    case QVariant::ByteArray:
        pixmap.loadFromData(value.toByteArray());
        break;
    case QVariant::Pixmap:
        pixmap = value.value<QPixmap>();
        break;
    case QVariant::Icon: {
        // Qt offers no conversion from an icon; take its largest size.
        const QIcon icon = value.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        if (!sizes.isEmpty())
            pixmap = icon.pixmap(sizes.last());
        break;
    }
    case QVariant::Image:
        pixmap = QPixmap::fromImage(value.value<QImage>());
        break;
    case QVariant::Bitmap:
        pixmap = value.value<QBitmap>();
        break;
    default:
        return 0;
    }
    // The type is answered even when the bytes did not load or the icon listed no sizes, so a
    // nonzero result does not prove there is a picture.
    return int(value.type());
}

QColor mixColorsCmyk(const QColor &a, const QColor &b)
{
    qreal c1, m1, y1, k1, a1;
    qreal c2, m2, y2, k2, a2;
    a.getCmykF(&c1, &m1, &y1, &k1, &a1);
    b.getCmykF(&c2, &m2, &y2, &k2, &a2);
    QColor result;
    result.setCmykF((c1 + c2) * 0.5, (m1 + m2) * 0.5, (y1 + y2) * 0.5, (k1 + k2) * 0.5, (a1 + a2) * 0.5);
    return result;
}

void drawFocusRect(QPainter *painter, const QColor &color, const QRect &rect)
{
    QPen pen(QBrush(color, Qt::Dense4Pattern), 1);
    painter->setPen(pen);
    // A one-pixel pen covers one pixel more than the rectangle's width and height. For x from 0 to
    // 9 the outline is 9 wide and its right edge lands on pixel 9, still inside rect.
    const QRect outline(rect.topLeft(), QPoint(rect.right() - 1, rect.bottom() - 1));
    painter->drawRects(&outline, 1);
}

QPoint cursorPos()
{
    return QCursor::pos();
}

QPixmap makeMaskedPixmap(const QString &fileName)
{
    QPixmap pixmap(fileName);
    if (!pixmap.isNull())
        pixmap.setMask(pixmap.createMaskFromColor(Qt::magenta));
    return pixmap;
}

QIcon makeMaskedIcon(const QString &fileName)
{
    const QPixmap pixmap = makeMaskedPixmap(fileName);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace Tavlon
