#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QWidget;

namespace TavlonTest {

// The widget rendered into an image of its own size (no window system needed).
QImage renderWidget(QWidget *widget);

QColor colorAt(const QImage &image, const QPoint &point);

// True when some pixel of the rectangle (clipped to the image) is within
// tolerance of the colour on each of red, green and blue.
bool regionContainsColor(const QImage &image, const QRect &rect, const QColor &color, int tolerance = 0);

// Pixels of the rectangle within tolerance of the colour.
int countColor(const QImage &image, const QRect &rect, const QColor &color, int tolerance = 0);

} // namespace TavlonTest
