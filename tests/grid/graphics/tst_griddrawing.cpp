/*
 * Checks the drawing helpers against results worked out by hand or drawn with plain QPainter
 * calls. The text tests paint the same string three times on equal white devices: through
 * gridDrawText, through drawText with the flags it should end up using, and through drawText with
 * the flags of a wrong branch. The first two must match pixel for pixel, and the third must differ
 * from the second, or the row would prove nothing. The other tests look at return values, sizes or
 * single pixels.
 */
#include "griddrawing.h"

#include <QIcon>
#include <QTemporaryDir>

#include "imagetools.h"
#include "testsupport.h"

#include <QBitmap>
#include <QBuffer>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Passed through the data tables as an int, because a column's type must be known to Qt's meta
// type system.
enum class Target { Image, Pixmap };

// Draws text the way the tests compare it: on white, in black, DejaVu Sans.
template <typename Draw> QImage drawOn(Target target, qreal opacity, Draw draw)
{
    const QSize size(160, 60);
    QImage result;
    // The painter lives only inside this lambda, so painting has ended before the device is read
    // or converted.
    auto paint = [&](QPaintDevice *device) {
        QPainter painter(device);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        painter.setPen(Qt::black);
        painter.setOpacity(opacity);
        draw(&painter);
    };
    if (target == Target::Image) {
        result = QImage(size, QImage::Format_ARGB32_Premultiplied);
        result.fill(Qt::white);
        paint(&result);
    } else {
        QPixmap pixmap(size);
        pixmap.fill(Qt::white);
        paint(&pixmap);
        result = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return result;
}

// Leaves a margin of 5 pixels on each side of the 160 by 60 device.
const QRect textRect(5, 5, 150, 50);

} // namespace

class tst_GridDrawing : public QObject
{
    Q_OBJECT

private slots:
    void mulDiv_data();
    void mulDiv();
    void variantToPixmap_data();
    void variantToPixmap();
    void mixColorsCmyk();
    void drawFocusRectOutlinesTheRectangleDotted();
    void textBranches_data();
    void textBranches();
    void ampersandIsDrawnAsItStands_data();
    void ampersandIsDrawnAsItStands();
    void maskedIconMakesMagentaTransparent();
    void maskedIconOfAMissingFileIsNull();
};

void tst_GridDrawing::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("d");
    QTest::addColumn<int>("expected");
    // 7 * 3 / 2 is 10.5 and becomes 11; on the negative side -10.5 becomes -11.
    QTest::newRow("half rounds away from zero") << 7 << 3 << 2 << 11;
    QTest::newRow("negative half") << -7 << 3 << 2 << -11;
    QTest::newRow("negative b") << 7 << -3 << 2 << -11;
    QTest::newRow("negative divisor") << 7 << 3 << -2 << -11;
    QTest::newRow("two negatives") << -7 << -3 << 2 << 11;
    QTest::newRow("below half rounds down") << 10 << 10 << 3 << 33;
    QTest::newRow("exact") << 6 << 4 << 8 << 3;
    // Division by zero does not trap: it gives the largest value with the sign of the product.
    QTest::newRow("zero divisor positive") << 5 << 5 << 0 << 2147483647;
    QTest::newRow("zero divisor negative") << -5 << 5 << 0 << -2147483647;
    // The product 10000000000 does not fit 32 bits, though the result does.
    QTest::newRow("64-bit product") << 100000 << 100000 << 100000 << 100000;
    QTest::newRow("saturates high") << 2147483647 << 2147483647 << 1 << 2147483647;
    QTest::newRow("saturates low") << -2147483647 << 2147483647 << 1 << -2147483647;
    // Written as a subtraction because 2147483648 does not fit an int. The result stops at
    // -2147483647, so the lower limit mirrors the upper one.
    QTest::newRow("most negative a") << int(-2147483647 - 1) << 1 << 1 << -2147483647;
}

void tst_GridDrawing::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, d);
    QFETCH(int, expected);
    // Qualified, because inside this class the plain name finds the test slot and not the function
    // under test.
    QCOMPARE(Tavlon::mulDiv(a, b, d), expected);
}

void tst_GridDrawing::variantToPixmap_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<QSize>("expectedSize");

    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QPixmap pixmap = QPixmap::fromImage(image);

    // The returned type tells what the variant held, not whether a picture came out: bad bytes and
    // an empty icon keep their type with a null pixmap, while a string, a number or an invalid
    // variant gives 0.
    QTest::newRow("image bytes") << QVariant(png) << int(QVariant::ByteArray) << QSize(7, 5);
    QTest::newRow("bad bytes") << QVariant(QByteArray("not an image")) << int(QVariant::ByteArray) << QSize();
    // The string is not taken as a file name to load.
    QTest::newRow("string") << QVariant(QStringLiteral("picture.png")) << 0 << QSize();
    QTest::newRow("int") << QVariant(42) << 0 << QSize();
    QTest::newRow("invalid") << QVariant() << 0 << QSize();
    QTest::newRow("pixmap") << QVariant(pixmap) << int(QVariant::Pixmap) << QSize(7, 5);
    QTest::newRow("image") << QVariant(image) << int(QVariant::Image) << QSize(7, 5);
    QTest::newRow("bitmap") << QVariant(QBitmap(4, 3)) << int(QVariant::Bitmap) << QSize(4, 3);
    QTest::newRow("icon") << QVariant(QIcon(pixmap)) << int(QVariant::Icon) << QSize(7, 5);
    QTest::newRow("empty icon") << QVariant(QIcon()) << int(QVariant::Icon) << QSize();
}

void tst_GridDrawing::variantToPixmap()
{
    QFETCH(QVariant, value);
    QFETCH(int, expectedType);
    QFETCH(QSize, expectedSize);
    QPixmap pixmap(3, 3); // reset first, whatever comes out
    QCOMPARE(Tavlon::variantToPixmap(value, pixmap), expectedType);
    // A default QSize is invalid, so QSize() in a row stands for a null pixmap; the 3 by 3 start
    // value must be gone even then.
    QCOMPARE(pixmap.isNull(), !expectedSize.isValid());
    if (expectedSize.isValid())
        QCOMPARE(pixmap.size(), expectedSize);
}

void tst_GridDrawing::mixColorsCmyk()
{
    QColor expected;
    // Each channel is the mean of the two colours below, alpha included: cyan (1.0 + 0.0) / 2 =
    // 0.5, alpha (1.0 + 0.5) / 2 = 0.75.
    expected.setCmykF(0.5, 0.25, 0.0, 0.5, 0.75);
    QColor a;
    a.setCmykF(1.0, 0.5, 0.0, 0.0, 1.0);
    QColor b;
    b.setCmykF(0.0, 0.0, 0.0, 1.0, 0.5);
    const QColor mixed = Tavlon::mixColorsCmyk(a, b);
    // QColor keeps 16 bits a channel.
    const qreal step = 1.0 / 0xffff;
    QVERIFY(qAbs(mixed.cyanF() - expected.cyanF()) <= step);
    QVERIFY(qAbs(mixed.magentaF() - expected.magentaF()) <= step);
    QVERIFY(qAbs(mixed.yellowF() - expected.yellowF()) <= step);
    QVERIFY(qAbs(mixed.blackF() - expected.blackF()) <= step);
    QVERIFY(qAbs(mixed.alphaF() - expected.alphaF()) <= step);
    QCOMPARE(Tavlon::mixColorsCmyk(a, a).rgba(), a.rgba());
}

void tst_GridDrawing::drawFocusRectOutlinesTheRectangleDotted()
{
    QImage image(14, 14, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A QRect made of two corners includes both, so this is 10 by 10 pixels; the 14 by 14 image
    // leaves room to catch stray ones.
    Tavlon::drawFocusRect(&painter, Qt::black, QRect(QPoint(0, 0), QPoint(9, 9)));
    QCOMPARE(painter.pen().brush().style(), Qt::Dense4Pattern);
    QCOMPARE(painter.pen().width(), 1);
    painter.end();

    int onEdge = 0;
    int edgePixels = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            // The outline has 4 * 10 - 4 = 36 pixels, so the check after the loop accepts 13 to 35
            // black ones.
            const bool edge = (x == 0 || x == 9 || y == 0 || y == 9) && x <= 9 && y <= 9;
            const bool black = image.pixelColor(x, y) == QColor(Qt::black);
            QVERIFY2(!black || edge, qPrintable(QStringLiteral("stray pixel at %1,%2").arg(x).arg(y)));
            edgePixels += edge;
            onEdge += black;
        }
    }
    // Dotted: about every other pixel of the outline, on all four sides.
    QVERIFY(onEdge > edgePixels / 3 && onEdge < edgePixels);
    // These strips leave out the corners, so a side cannot pass on a pixel of its neighbour.
    QVERIFY(regionContainsColor(image, QRect(0, 1, 1, 8), Qt::black));
    QVERIFY(regionContainsColor(image, QRect(9, 1, 1, 8), Qt::black));
    QVERIFY(regionContainsColor(image, QRect(1, 0, 8, 1), Qt::black));
    QVERIFY(regionContainsColor(image, QRect(1, 9, 8, 1), Qt::black));
}

void tst_GridDrawing::textBranches_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("expectedFlags");
    QTest::addColumn<int>("wrongFlags"); // what a mistaken branch would draw

    const int lt = Qt::AlignLeft | Qt::AlignTop;
    const int single = Qt::TextSingleLine;
    const int wrap = Qt::TextWordWrap;
    // Without word wrap, an image at full opacity gets TextSingleLine added to the flags; the rows
    // for word wrap, lower opacity and a pixmap expect the flags unchanged.
    QTest::newRow("image at opacity 1 is single-line") << int(Target::Image) << 1.0 << lt << (lt | single) << lt;
    QTest::newRow("image at opacity 1 wraps with word wrap")
        << int(Target::Image) << 1.0 << (lt | wrap) << (lt | wrap) << (lt | wrap | single);
    QTest::newRow("image at opacity 1 keeps centring")
        << int(Target::Image) << 1.0 << int(Qt::AlignCenter) << (int(Qt::AlignCenter) | single) << int(Qt::AlignCenter);
    QTest::newRow("image at opacity 0.5 honours every flag") << int(Target::Image) << 0.5 << lt << lt << (lt | single);
    QTest::newRow("pixmap honours every flag") << int(Target::Pixmap) << 1.0 << lt << lt << (lt | single);
}

void tst_GridDrawing::textBranches()
{
    QFETCH(int, target);
    QFETCH(qreal, opacity);
    QFETCH(int, flags);
    QFETCH(int, expectedFlags);
    QFETCH(int, wrongFlags);
    // The newline and the overlong second line make single-line, multi-line and wrapped drawing
    // look different.
    const QString text = QStringLiteral("first line\nsecond line is longer than the rectangle is wide");
    const Target t = Target(target);

    const QImage drawn = drawOn(t, opacity, [&](QPainter *p) { gridDrawText(p, text, textRect, flags); });
    const QImage expected = drawOn(t, opacity, [&](QPainter *p) { p->drawText(textRect, expectedFlags, text); });
    const QImage wrong = drawOn(t, opacity, [&](QPainter *p) { p->drawText(textRect, wrongFlags, text); });
    QVERIFY(expected != wrong); // the row tells the branches apart
    QCOMPARE(drawn, expected);
}

void tst_GridDrawing::ampersandIsDrawnAsItStands_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extraFlags");
    // With mnemonics on, Qt drops the & of R&D and underlines the D, and it draws A&&B with a
    // single &.
    for (const QString &text : {QStringLiteral("R&D"), QStringLiteral("A&&B")}) {
        QTest::newRow(qPrintable(text + " on image")) << int(Target::Image) << 1.0 << text << 0;
        QTest::newRow(qPrintable(text + " at opacity 0.5")) << int(Target::Image) << 0.5 << text << 0;
        QTest::newRow(qPrintable(text + " on pixmap")) << int(Target::Pixmap) << 1.0 << text << 0;
        // Even a caller that asks for mnemonics gets the text as it stands.
        QTest::newRow(qPrintable(text + " with mnemonic flag"))
            << int(Target::Pixmap) << 1.0 << text << int(Qt::TextShowMnemonic);
    }
}

void tst_GridDrawing::ampersandIsDrawnAsItStands()
{
    QFETCH(int, target);
    QFETCH(qreal, opacity);
    QFETCH(QString, text);
    QFETCH(int, extraFlags);
    const Target t = Target(target);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const QImage drawn = drawOn(t, opacity, [&](QPainter *p) { gridDrawText(p, text, textRect, flags | extraFlags); });
    const QImage literal = drawOn(t, opacity, [&](QPainter *p) { p->drawText(textRect, flags, text); });
    const QImage mnemonic
        = drawOn(t, opacity, [&](QPainter *p) { p->drawText(textRect, flags | Qt::TextShowMnemonic, text); });
    QVERIFY(literal != mnemonic);
    QCOMPARE(drawn, literal);
}

TVL_TEST_MAIN(tst_GridDrawing)
void tst_GridDrawing::maskedIconMakesMagentaTransparent()
{
    // This format has no alpha, so the transparency found later was added by makeMaskedIcon.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixel(0, 0, QColor(Qt::magenta).rgb());
    image.setPixel(3, 1, QColor(Qt::magenta).rgb());
    image.setPixel(1, 0, QColor(254, 0, 255).rgb()); // near magenta stays
    QTemporaryDir dir;
    const QString file = dir.filePath("masked.png");
    QVERIFY(image.save(file));

    const QIcon icon = Tavlon::makeMaskedIcon(file);
    QVERIFY(!icon.isNull());
    // Asked for at the picture's own size, so no scaling blends the pixels; ARGB32 gives alpha and
    // colour unpremultiplied.
    const QImage shown = icon.pixmap(QSize(4, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(4, 2));
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(shown.pixel(3, 1)), 0);
    QCOMPARE(shown.pixel(1, 0), QColor(254, 0, 255).rgba());
    QCOMPARE(shown.pixel(2, 1), QColor(Qt::blue).rgba());
}

void tst_GridDrawing::maskedIconOfAMissingFileIsNull()
{
    // A missing resource and a missing file on disk both give a null result.
    QVERIFY(Tavlon::makeMaskedIcon(":/res/no-such-image.png").isNull());
    QVERIFY(Tavlon::makeMaskedPixmap(QStringLiteral("/nonexistent/x.png")).isNull());
}

#include "tst_griddrawing.moc"
