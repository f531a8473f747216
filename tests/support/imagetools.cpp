/*
 * Paints a widget into an image and compares its pixels with a colour, channel by channel. Both
 * searches clip the rectangle to the image first, so they never read outside it; one counts
 * matches, the other stops at the first.
 */
#include "imagetools.h"

#include <QWidget>
#include <cstdlib>

namespace TavlonTest {

QImage renderWidget(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so anything the widget leaves unpainted would
    // otherwise be random.
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

QColor colorAt(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

// Alpha is not compared, so a fully transparent pixel matches black.
static bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

int countColor(const QImage &image, const QRect &rect, const QColor &color, int tolerance)
{
    // With no overlap the result is empty, the loops do not run and the count is 0.
    const QRect area = rect.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), color, tolerance))
                ++count;
    return count;
}

bool regionContainsColor(const QImage &image, const QRect &rect, const QColor &color, int tolerance)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), color, tolerance))
                return true;
    return false;
}

} // namespace TavlonTest
