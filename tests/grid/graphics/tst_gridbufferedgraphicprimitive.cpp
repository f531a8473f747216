/*
 * Checks when a buffered primitive repaints its cached picture and where that picture lands on the
 * site. A counting subclass fills the buffer red with one blue corner pixel, so a grab of the site
 * shows the buffer's extent and origin, while a counter tells how often the buffer was really
 * painted. The caching tests grab once to fill the buffer, change something and grab again; the
 * counter then tells reuse from redraw.
 */
#include "scenesupport.h"

#include "gridbufferedgraphicprimitive.h"
#include "imagetools.h"
#include "testsupport.h"

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Fills its buffer red and marks the buffer's (0, 0) blue.
class CountingBuffered : public GridBufferedGraphicPrimitive
{
public:
    using GridBufferedGraphicPrimitive::GridBufferedGraphicPrimitive;

    int bufferPaints = 0;
    QSize lastDevice;

protected:
    void paintBuffer(QPainter *painter) override
    {
        ++bufferPaints;
        // The device is the buffer, so this records the size the primitive gave it.
        lastDevice = QSize(painter->device()->width(), painter->device()->height());
        painter->fillRect(QRect(QPoint(0, 0), lastDevice), Qt::red);
        // Painted after the red, so it survives; a full buffer therefore shows width * height - 1
        // red pixels.
        painter->fillRect(QRect(0, 0, 1, 1), Qt::blue);
    }
};

struct Scene
{
    TestSite site;
    FillPrimitive *root;
    CountingBuffered *buffered;

    explicit Scene(const QRect &rect = QRect(10, 10, 50, 30))
    {
        site.resize(200, 100);
        root = new FillPrimitive(&site, nullptr, QRect(0, 0, 200, 100));
        site.setRootPrimitive(root);
        // Built with its final rectangle, so a buffer that was set up only on a size change would
        // not show.
        buffered = new CountingBuffered(&site, root, rect);
    }
    QImage paint() { return site.grab().toImage(); }
};

} // namespace

class tst_GridBufferedGraphicPrimitive : public QObject
{
    Q_OBJECT

private slots:
    void primitiveMadeAtFinalSizeShowsItsContent();
    void twoPaintsWithoutUpdateDrawTheBufferOnce();
    void updateRequestRedrawsTheBuffer_data();
    void updateRequestRedrawsTheBuffer();
    void geometryChangeRedrawsOnlyForNewSize_data();
    void geometryChangeRedrawsOnlyForNewSize();
    void bufferFillsTheClientRectangleInsideBorders();
    void emptyClientPaintsNothing_data();
    void emptyClientPaintsNothing();
};

void tst_GridBufferedGraphicPrimitive::primitiveMadeAtFinalSizeShowsItsContent()
{
    Scene s;
    const QImage image = s.paint();
    QCOMPARE(countColor(image, QRect(10, 10, 50, 30), Qt::red), 50 * 30 - 1);
    QCOMPARE(colorAt(image, QPoint(10, 10)), QColor(Qt::blue));
    QCOMPARE(s.buffered->lastDevice, QSize(50, 30));
}

void tst_GridBufferedGraphicPrimitive::twoPaintsWithoutUpdateDrawTheBufferOnce()
{
    Scene s;
    s.paint();
    const QImage second = s.paint();
    QCOMPARE(s.buffered->bufferPaints, 1);
    // The second paint shows the cached picture.
    QCOMPARE(countColor(second, QRect(10, 10, 50, 30), Qt::red), 50 * 30 - 1);
}

void tst_GridBufferedGraphicPrimitive::updateRequestRedrawsTheBuffer_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("visible");
    QTest::newRow("whole, visible") << QRect(0, 0, 50, 30) << true;
    QTest::newRow("one pixel, visible") << QRect(3, 3, 1, 1) << true;
    // A rectangle outside the 50 by 30 primitive still counts: the whole buffer is drawn again,
    // whatever part was asked for.
    QTest::newRow("outside, visible") << QRect(100, 100, 5, 5) << true;
    QTest::newRow("whole, invisible") << QRect(0, 0, 50, 30) << false;
}

void tst_GridBufferedGraphicPrimitive::updateRequestRedrawsTheBuffer()
{
    QFETCH(QRect, rect);
    QFETCH(bool, visible);

    Scene s;
    s.paint();
    s.buffered->setVisible(visible);
    s.buffered->update(rect);
    // Shown again so that the second grab can paint it; the count of 2 expects a redraw for a
    // request made while hidden too.
    s.buffered->setVisible(true);
    s.paint();
    QCOMPARE(s.buffered->bufferPaints, 2);
}

void tst_GridBufferedGraphicPrimitive::geometryChangeRedrawsOnlyForNewSize_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("bufferPaints");
    // The picture depends on the size and not on the position, so a move keeps the count at 1.
    QTest::newRow("moved") << QRect(20, 40, 50, 30) << 1;
    QTest::newRow("same") << QRect(10, 10, 50, 30) << 1;
    QTest::newRow("wider") << QRect(10, 10, 80, 30) << 2;
    QTest::newRow("lower") << QRect(10, 10, 50, 20) << 2;
}

void tst_GridBufferedGraphicPrimitive::geometryChangeRedrawsOnlyForNewSize()
{
    QFETCH(QRect, geometry);
    QFETCH(int, bufferPaints);

    Scene s;
    s.paint();
    s.buffered->setGeometry(geometry);
    const QImage image = s.paint();

    QCOMPARE(s.buffered->bufferPaints, bufferPaints);
    QCOMPARE(s.buffered->lastDevice, geometry.size());
    // For the wider row this is 80 * 30 - 1 = 2399, so the picture must fill the new size.
    QCOMPARE(countColor(image, geometry, Qt::red), geometry.width() * geometry.height() - 1);
}

void tst_GridBufferedGraphicPrimitive::bufferFillsTheClientRectangleInsideBorders()
{
    Scene s;
    // Borders change the client size without a geometry change.
    s.buffered->setBorders(2, 3, 4, 5);
    const QImage image = s.paint();

    // setBorders takes left, right, top, bottom, so the client starts at (12, 14) and has 45 by 21
    // pixels.
    const QRect client(10 + 2, 10 + 4, 50 - 2 - 3, 30 - 4 - 5);
    QCOMPARE(s.buffered->lastDevice, client.size());
    QCOMPARE(colorAt(image, client.topLeft()), QColor(Qt::blue));
    QCOMPARE(countColor(image, client, Qt::red), client.width() * client.height() - 1);
    // Counting over the whole primitive gives the same 944 red pixels, so none of the buffer
    // spills into the borders.
    QCOMPARE(countColor(image, QRect(10, 10, 50, 30), Qt::red), client.width() * client.height() - 1);
}

void tst_GridBufferedGraphicPrimitive::emptyClientPaintsNothing_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("border");
    QTest::newRow("no size") << QRect(10, 10, 0, 0) << 0;
    QTest::newRow("no width") << QRect(10, 10, 0, 20) << 0;
    // 10 - 6 - 6 leaves a client width of -2, which must count as empty just like 0.
    QTest::newRow("borders wider than the primitive") << QRect(10, 10, 10, 10) << 6;
}

void tst_GridBufferedGraphicPrimitive::emptyClientPaintsNothing()
{
    QFETCH(QRect, geometry);
    QFETCH(int, border);

    Scene s(geometry);
    s.buffered->setBorder(border);
    const QImage image = s.paint();

    QCOMPARE(s.buffered->bufferPaints, 0);
    QVERIFY(s.buffered->buffer().image().isNull());
    // A painted buffer would put its blue pixel on the site.
    QVERIFY(!regionContainsColor(image, QRect(0, 0, 200, 100), Qt::blue));
}

TVL_TEST_MAIN(tst_GridBufferedGraphicPrimitive)
#include "tst_gridbufferedgraphicprimitive.moc"
