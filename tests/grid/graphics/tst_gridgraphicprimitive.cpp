/*
 * Pins the rules by which a tree of primitives paints, takes mouse hits, maps coordinates, asks
 * for updates, draws borders and owns its children. The tree tests build recording primitives
 * under one root, give the root to a site, and compare the names logged or hit, or the pixels
 * rendered, with positions worked out from geometry, borders and scroll offsets. The site deletes
 * its root on setRootPrimitive(nullptr), and these tests end with that call because the primitives
 * hold a pointer to the log, which is declared after the site and would otherwise go first.
 */
#include "recordingprimitive.h"

#include "imagetools.h"
#include "testsupport.h"

#include <QPaintEvent>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A site that remembers the regions it was asked to paint.
class RecordingSite : public GridGraphicSite
{
public:
    // Grows with each paint event until a test resets it, so both members are cleared right before
    // the step to measure.
    QRegion painted;
    int paints = 0;

protected:
    // Notes the region, then lets the site paint as usual, since that painting clears the pending
    // flag of the primitives it reaches.
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        ++paints;
        GridGraphicSite::paintEvent(event);
    }
};

// The hit-test tree: names and rectangles chosen so each rule has a point of its own.
struct HitScene
{
    GridGraphicSite site;
    QStringList log;
    RecordingPrimitive *root;

    HitScene()
    {
        site.resize(300, 200);
        root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 300, 200), "R", &log);
        auto *a = new RecordingPrimitive(root, QRect(10, 10, 100, 100), "A", &log);
        // The border moves the client's origin, and so the top left corner of A1, to site (15,
        // 15).
        a->setBorder(5);
        new RecordingPrimitive(a, QRect(0, 0, 20, 20), "A1", &log);
        // Reaches outside A's client rectangle, which ends at site (104, 104).
        new RecordingPrimitive(a, QRect(80, 80, 50, 50), "A2", &log);
        // Given in A's client coordinates, so it ends at site (44, 44); it clips only the
        // primitives added to it, not A1 or A2.
        a->viewport()->setRect(QRect(0, 0, 30, 30));
        // Covers site x 40 to 59, but the viewport cuts it after 44: (42, 20) hits it and (50, 20)
        // does not.
        auto *a3 = new RecordingPrimitive(a, QRect(25, 0, 20, 10), "A3", &log);
        a->viewport()->add(a3);
        auto *b = new RecordingPrimitive(root, QRect(200, 10, 50, 50), "B", &log);
        // Takes its child B1 out of the hit test as well.
        b->setTransparentForMouse(true);
        new RecordingPrimitive(b, QRect(0, 0, 10, 10), "B1", &log);
        auto *h = new RecordingPrimitive(root, QRect(150, 100, 40, 40), "H", &log);
        // Raises H above its child H1 and above L, which lies wholly inside it, so H wins at both
        // of their points.
        h->setLayer(1);
        new RecordingPrimitive(h, QRect(0, 0, 10, 10), "H1", &log); // lower layer than its parent
        new RecordingPrimitive(root, QRect(160, 110, 20, 20), "L", &log); // after a higher layer
        auto *hidden = new RecordingPrimitive(root, QRect(250, 150, 40, 40), "Hidden", &log);
        hidden->setVisible(false);
        site.setRootPrimitive(root);
    }
    ~HitScene() { site.setRootPrimitive(nullptr); }
};

QString nameAt(GridGraphicSite &site, const QPoint &point)
{
    // The cast is unchecked, so use this only on sites whose whole tree is made of
    // RecordingPrimitive.
    auto *hit = static_cast<RecordingPrimitive *>(site.primitiveAt(point));
    return hit ? hit->name : QStringLiteral("none");
}

QImage paintPrimitive(GridGraphicPrimitive *primitive, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Called directly and without a site's translation, so the border appears in local coordinates
    // at the image's origin.
    primitive->paintBorder(&painter);
    return image;
}

} // namespace

class tst_GridGraphicPrimitive : public QObject
{
    Q_OBJECT

private slots:
    void paintOrderByLayerAndSibling();
    void hitTest_data();
    void hitTest();
    void paintIsClippedToParentClientAndViewport();
    void scrolledChildrenMapPaintAndHitAlike();
    void contentMappingRoundTrips_data();
    void contentMappingRoundTrips();
    void updateIsGuardedUntilPainted();
    void updateOfInvisiblePrimitiveDoesNothingButRepaintPaints();
    void borderWidths_data();
    void borderWidths();
    void noBorderLeavesPainterUntouched();
    void clipLineToRect_data();
    void clipLineToRect();
    void reparentingClearsFixedAndViewportFlags();
    void deletingAPrimitiveDeletesItsSubtreeAndLeavesItsParent();
};

void tst_GridGraphicPrimitive::paintOrderByLayerAndSibling()
{
    GridGraphicSite site;
    site.resize(200, 100);
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 200, 100), "R", &log);
    auto *a = new RecordingPrimitive(root, QRect(10, 10, 50, 50), "A", &log);
    a->fill = Qt::red;
    new RecordingPrimitive(a, QRect(0, 0, 10, 10), "A1", &log);
    auto *b = new RecordingPrimitive(root, QRect(30, 30, 50, 50), "B", &log);
    b->fill = Qt::blue;
    auto *c = new RecordingPrimitive(root, QRect(100, 10, 20, 20), "C", &log);
    c->setLayer(1);
    auto *d = new RecordingPrimitive(root, QRect(150, 10, 20, 20), "D", &log);
    d->setLayer(-1);
    site.setRootPrimitive(root);

    const QImage image = renderWidget(&site);
    // Layers go from low to high: D at -1, then layer 0, then C at 1. Within a layer later
    // siblings come first and children come before their parent, so B precedes A1, A and R.
    QCOMPARE(log, QStringList({"D:paint", "B:paint", "A1:paint", "A:paint", "R:paint", "C:paint"}));
    // The earlier sibling paints over the later one where they overlap ...
    QCOMPARE(colorAt(image, QPoint(40, 40)), QColor(Qt::red));
    // ... but the later one wins the hit test there.
    QCOMPARE(nameAt(site, QPoint(40, 40)), QStringLiteral("B"));
    // B reaches to 79 while A ends at 59, so only B colours this point.
    QCOMPARE(colorAt(image, QPoint(70, 70)), QColor(Qt::blue));
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::hitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");
    QTest::newRow("deepest child") << QPoint(16, 16) << "A1";
    // A's border is 5 wide, so (12, 12) lies in A but before its client and A1, which begin at 15.
    QTest::newRow("border of a parent is the parent") << QPoint(12, 12) << "A";
    QTest::newRow("child inside parent's client rect") << QPoint(100, 100) << "A2";
    // A2's rectangle runs to (144, 144) on the site, but its parent A ends at 109, so the point
    // falls to the root.
    QTest::newRow("child outside parent's client rect") << QPoint(120, 120) << "R";
    QTest::newRow("transparent subtree falls to parent") << QPoint(205, 15) << "R";
    QTest::newRow("child on lower layer than parent") << QPoint(155, 105) << "H";
    QTest::newRow("later sibling on lower layer") << QPoint(165, 115) << "H";
    QTest::newRow("inside viewport") << QPoint(42, 20) << "A3";
    QTest::newRow("outside viewport") << QPoint(50, 20) << "A";
    QTest::newRow("invisible skipped") << QPoint(260, 160) << "R";
    QTest::newRow("root") << QPoint(5, 5) << "R";
    QTest::newRow("right and bottom edge included") << QPoint(299, 199) << "R";
    // The site is 300 wide, so x 299 is the last column inside and 300 the first outside.
    QTest::newRow("outside the widget") << QPoint(300, 50) << "none";
}

void tst_GridGraphicPrimitive::hitTest()
{
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    HitScene scene;
    QCOMPARE(nameAt(scene.site, point), expected);
}

void tst_GridGraphicPrimitive::paintIsClippedToParentClientAndViewport()
{
    GridGraphicSite site;
    site.resize(100, 100);
    QStringList log;
    // The root paints after its children on the same layer, so it stays unfilled.
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 100, 100), "R", &log);
    auto *parent = new RecordingPrimitive(root, QRect(10, 10, 40, 40), "P", &log);
    parent->setBorder(5); // client on the site: (15, 15) to (44, 44)
    // Would cover site (35, 35) to (84, 84); the parent's client cuts it after 44.
    auto *child = new RecordingPrimitive(parent, QRect(20, 20, 50, 50), "C", &log);
    child->fill = Qt::red;
    parent->viewport()->setRect(QRect(0, 0, 10, 10)); // site (15, 15) to (24, 24)
    // Covers site x 15 to 34, of which the viewport shows only the part up to 24.
    auto *clipped = new RecordingPrimitive(parent, QRect(0, 0, 20, 5), "V", &log);
    clipped->fill = Qt::blue;
    parent->viewport()->add(clipped);
    site.setRootPrimitive(root);

    const QImage image = renderWidget(&site);
    QCOMPARE(colorAt(image, QPoint(40, 40)), QColor(Qt::red));
    QCOMPARE(colorAt(image, QPoint(44, 44)), QColor(Qt::red));
    QVERIFY(!regionContainsColor(image, QRect(45, 0, 55, 100), Qt::red));
    QVERIFY(!regionContainsColor(image, QRect(0, 45, 100, 55), Qt::red));
    QCOMPARE(colorAt(image, QPoint(24, 16)), QColor(Qt::blue));
    QVERIFY(!regionContainsColor(image, QRect(25, 15, 20, 5), Qt::blue));

    // Leaving the viewport removes the clip.
    parent->viewport()->remove(clipped);
    QVERIFY(!parent->viewport()->contains(clipped));
    // x 30 was cut off before but lies inside the client, so it shows now.
    QCOMPARE(colorAt(renderWidget(&site), QPoint(30, 16)), QColor(Qt::blue));
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::scrolledChildrenMapPaintAndHitAlike()
{
    GridGraphicSite site;
    site.resize(200, 200);
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 200, 200), "R", &log);
    auto *scroller = new RecordingPrimitive(root, QRect(50, 50, 100, 100), "S", &log);
    scroller->setBorder(2);
    scroller->scrollable = true;
    scroller->offset = QPoint(10, 20);
    auto *child = new RecordingPrimitive(scroller, QRect(30, 40, 10, 10), "K", &log);
    child->fill = Qt::red;
    site.setRootPrimitive(root);

    // 50 + 2 + 30 - 10 and 50 + 2 + 40 - 20.
    QCOMPARE(child->mapPointToSite(QPoint(0, 0)), QPoint(72, 72));
    // mapToSite takes a rectangle in the parent's coordinates, as geometry() is, while
    // mapPointToSite takes a point in the primitive's own; both find the same corner.
    QCOMPARE(child->mapToSite(child->geometry()).topLeft(), QPoint(72, 72));
    QCOMPARE(nameAt(site, QPoint(72, 72)), QStringLiteral("K"));
    QCOMPARE(nameAt(site, QPoint(71, 72)), QStringLiteral("S"));
    const QImage image = renderWidget(&site);
    QCOMPARE(colorAt(image, QPoint(72, 72)), QColor(Qt::red));
    // 72 + 10 - 1 = 81 is the last pixel of the child and 82 the first beyond it.
    QCOMPARE(colorAt(image, QPoint(81, 81)), QColor(Qt::red));
    QVERIFY(colorAt(image, QPoint(82, 82)) != QColor(Qt::red));
    // The scrollable primitive's own content point includes its offsets.
    QCOMPARE(scroller->contentPointFromSite(QPoint(72, 72)), QPoint(32, 42));
    // 72 - 50 + 10 = 32 and 72 - 50 + 20 = 42: the content point is measured from the outer
    // corner, so the border of 2 is not taken off.
    QCOMPARE(scroller->mapContentFromSite(QPoint(72, 72)), QPoint(32, 42));
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::contentMappingRoundTrips_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("not scrolled") << QPoint(0, 0) << QPoint(3, 4);
    QTest::newRow("scrolled") << QPoint(17, 250) << QPoint(3, 4);
    // Lies outside the primitive; the mappings must not clamp it.
    QTest::newRow("negative point") << QPoint(5, 5) << QPoint(-20, -1);
}

void tst_GridGraphicPrimitive::contentMappingRoundTrips()
{
    QFETCH(QPoint, offset);
    QFETCH(QPoint, point);
    GridGraphicSite site;
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 400, 400), "R", &log);
    root->setBorder(1);
    auto *outer = new RecordingPrimitive(root, QRect(33, 21, 200, 200), "O", &log);
    // The borders are uneven and the levels nested, so a term added one way and not taken off the
    // other way breaks the round trip.
    outer->setBorders(3, 1, 7, 2);
    outer->scrollable = true;
    outer->offset = offset;
    auto *inner = new RecordingPrimitive(outer, QRect(12, 9, 100, 100), "I", &log);
    inner->scrollable = true;
    // QPoint rounds when it is divided: (17, 250) / 2 gives (9, 125), so the two levels scroll by
    // different amounts.
    inner->offset = offset / 2;
    site.setRootPrimitive(root);

    for (GridGraphicPrimitive *p :
        {static_cast<GridGraphicPrimitive *>(outer), static_cast<GridGraphicPrimitive *>(inner)}) {
        QCOMPARE(p->mapContentFromSite(p->mapContentToSite(point)), point);
        QCOMPARE(p->mapPointFromSite(p->mapPointToSite(point)), point);
        QCOMPARE(p->mapFromSite(p->mapToSite(QRect(point, QSize(5, 5)))), QRect(point, QSize(5, 5)));
        // The site's content point agrees with the mapping.
        QCOMPARE(p->contentPointFromSite(p->mapContentToSite(point)), point);
    }
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::updateIsGuardedUntilPainted()
{
    RecordingSite site;
    site.resize(200, 100);
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 200, 100), "R", &log);
    site.setRootPrimitive(root);
    site.show();
    // Paint events reach only a shown window. The first ones are drained here, so the counts below
    // hold just what the test causes.
    QVERIFY(QTest::qWaitForWindowExposed(&site));
    QCoreApplication::processEvents();

    auto *p = new RecordingPrimitive(root, QRect(40, 40, 10, 10), "P", &log);
    // A new primitive starts out pending, and while that flag is set update() asks the site for
    // nothing.
    QVERIFY(p->isUpdatePending());
    site.painted = QRegion();
    site.paints = 0;
    p->update(); // never painted: nothing happens
    QCoreApplication::processEvents();
    QCOMPARE(site.paints, 0);

    // repaint() paints at once, without the event loop, and painting the primitive clears its
    // flag.
    site.repaint();
    QVERIFY(!p->isUpdatePending());
    site.painted = QRegion();
    site.paints = 0;
    p->update();
    QVERIFY(p->isUpdatePending());
    // Moving asks for no paint of its own: the one paint that follows covers the old place, where
    // the request was made, and not (120, 40).
    p->setGeometry(QRect(120, 40, 10, 10));
    p->update(); // still pending: no second widget update
    QCoreApplication::processEvents();
    QCOMPARE(site.paints, 1);
    QVERIFY(site.painted.contains(QRect(40, 40, 10, 10)));
    QVERIFY(!site.painted.intersects(QRect(120, 40, 10, 10)));
    // That paint did not reach the moved primitive, so its request still stands.
    QVERIFY(p->isUpdatePending());
    site.repaint();
    QVERIFY(!p->isUpdatePending());
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::updateOfInvisiblePrimitiveDoesNothingButRepaintPaints()
{
    RecordingSite site;
    site.resize(200, 100);
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 200, 100), "R", &log);
    auto *p = new RecordingPrimitive(root, QRect(40, 40, 10, 10), "P", &log);
    site.setRootPrimitive(root);
    site.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site));
    QCoreApplication::processEvents();

    p->setVisible(false);
    // Cleared after hiding with no events run in between, so the zero below also means that hiding
    // itself queued no paint.
    site.painted = QRegion();
    site.paints = 0;
    p->update(QRect(0, 0, 5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(site.paints, 0);

    // Ignores visibility and paints before it returns. The rectangle is local, so (1, 2) on a
    // primitive at (40, 40) is site (41, 42).
    p->repaint(QRect(1, 2, 5, 5));
    QCOMPARE(site.paints, 1);
    QVERIFY(site.painted.contains(QRect(41, 42, 5, 5)));
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::borderWidths_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("width 1 on the outermost pixels") << 1 << 1 << 1 << 1;
    QTest::newRow("width 2") << 2 << 2 << 2 << 2;
    QTest::newRow("width 4") << 4 << 4 << 4 << 4;
    // Each side stands on its own: columns 0, 1 and 9 and rows 8 to 11 are red, and the top has no
    // band.
    QTest::newRow("mixed") << 2 << 1 << 0 << 4;
}

void tst_GridGraphicPrimitive::borderWidths()
{
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    GridGraphicSite site;
    // The position (5, 5) must not show in the picture, because borders are painted from the local
    // origin.
    GridGraphicPrimitive p(&site, nullptr, QRect(5, 5, 10, 12));
    p.setBorders(left, right, top, bottom);
    p.setColor(Qt::red);
    const QImage image = paintPrimitive(&p, QSize(20, 20));

    // Every pixel of the local rectangle is red exactly when it lies in a border band.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x < 10 && y < 12;
            // The bands lie inside the rectangle, so with width 1 they are its first and last rows
            // and columns: x 0 and 9, y 0 and 11.
            const bool band = inside && (x < left || x >= 10 - right || y < top || y >= 12 - bottom);
            QVERIFY2((image.pixelColor(x, y) == QColor(Qt::red)) == band,
                qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_GridGraphicPrimitive::noBorderLeavesPainterUntouched()
{
    GridGraphicSite site;
    GridGraphicPrimitive p(&site, nullptr, QRect(0, 0, 10, 10));
    p.setColor(Qt::red);
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Differs from the primitive's red, so a pen left behind by paintBorder would be noticed.
    const QPen before(Qt::green, 3);
    painter.setPen(before);
    p.paintBorder(&painter);
    QCOMPARE(painter.pen(), before);
    // Must end before the next painter starts, as an image takes one painter at a time.
    painter.end();
    QVERIFY(!regionContainsColor(image, image.rect(), Qt::red));

    // With borders the painter's pen comes back too.
    p.setBorder(2);
    QPainter again(&image);
    again.setPen(before);
    p.paintBorder(&again);
    QCOMPARE(again.pen(), before);
}

void tst_GridGraphicPrimitive::clipLineToRect_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QLineF>("expected");
    const QLineF zero(0, 0, 0, 0);
    QTest::newRow("both inside") << QLineF(1, 1, 8, 1) << true << QLineF(1, 1, 8, 1);
    QTest::newRow("edges included") << QLineF(0, 9, 9, 9) << true << QLineF(0, 9, 9, 9);
    // Crosses the rectangle, yet two outside ends are enough to drop it; a dropped line is set to
    // all zeros.
    QTest::newRow("both outside crossing") << QLineF(-5, 5, 20, 5) << false << zero;
    QTest::newRow("both outside apart") << QLineF(-5, -5, -1, -1) << false << zero;
    // The cut is at left + width = 10, one beyond column 9, the last that counts as inside.
    QTest::newRow("end outside right") << QLineF(2, 3, 30, 3) << true << QLineF(2, 3, 10, 3);
    QTest::newRow("start outside left") << QLineF(-4, 3, 5, 3) << true << QLineF(0, 3, 5, 3);
    QTest::newRow("start outside top") << QLineF(4, -6, 4, 7) << true << QLineF(4, 0, 4, 7);
    QTest::newRow("end outside bottom") << QLineF(4, 2, 4, 40) << true << QLineF(4, 2, 4, 10);
    // 9.7 and 9.9 lie past column 9 but count as 9 once truncated, so both ends are inside and
    // keep their fractions.
    QTest::newRow("fraction truncated inside") << QLineF(9.7, 2, 9.9, 2) << true << QLineF(9.7, 2, 9.9, 2);
}

void tst_GridGraphicPrimitive::clipLineToRect()
{
    QFETCH(QLineF, line);
    QFETCH(bool, kept);
    QFETCH(QLineF, expected);
    QCOMPARE(GridGraphicPrimitive::clipLineToRect(&line, QRect(0, 0, 10, 10)), kept);
    QCOMPARE(line, expected);
}

void tst_GridGraphicPrimitive::reparentingClearsFixedAndViewportFlags()
{
    GridGraphicSite site;
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 100, 100), "R", &log);
    auto *first = new RecordingPrimitive(root, QRect(0, 0, 50, 50), "F", &log);
    auto *second = new RecordingPrimitive(root, QRect(50, 0, 50, 50), "S", &log);
    auto *child = new RecordingPrimitive(first, QRect(0, 0, 10, 10), "C", &log);
    // Membership belongs to this parent's viewport and must not follow the child to the next
    // parent.
    first->viewport()->add(child);
    QVERIFY(first->viewport()->contains(child));

    child->setParent(second);
    QCOMPARE(child->parent(), second);
    QVERIFY(!first->children().contains(child));
    QCOMPARE(second->children().last(), child);
    QVERIFY(!second->viewport()->contains(child));
    QVERIFY(!child->isFixedHorizontal());
    QVERIFY(!child->isFixedVertical());

    second->viewport()->add(child);
    second->viewport()->clear();
    QVERIFY(!second->viewport()->contains(child));
    // Handing the tree to the site and taking it back is what deletes it.
    site.setRootPrimitive(root);
    site.setRootPrimitive(nullptr);
}

void tst_GridGraphicPrimitive::deletingAPrimitiveDeletesItsSubtreeAndLeavesItsParent()
{
    GridGraphicSite site;
    QStringList log;
    auto *root = new RecordingPrimitive(&site, nullptr, QRect(0, 0, 100, 100), "R", &log);
    auto *a = new RecordingPrimitive(root, QRect(0, 0, 50, 50), "A", &log);
    auto *b = new RecordingPrimitive(root, QRect(50, 0, 50, 50), "B", &log);
    auto *a1 = new RecordingPrimitive(a, QRect(0, 0, 10, 10), "A1", &log);
    auto *a2 = new RecordingPrimitive(a, QRect(10, 0, 10, 10), "A2", &log);
    QStringList destroyed;
    // Each hook reads p->name, so it has to run while the primitive's own members still exist.
    for (RecordingPrimitive *p : {a, a1, a2})
        p->onDestroy = [&destroyed, p] { destroyed << p->name; };

    delete a;
    // The parent reports before its children, and these in the order they were made.
    QCOMPARE(destroyed, QStringList({"A", "A1", "A2"}));
    // Deleting a also takes it out of the root's list, so deleting the root later does not reach
    // it again.
    QCOMPARE(root->children(), QVector<GridGraphicPrimitive *>({b}));
    site.setRootPrimitive(root);
    site.setRootPrimitive(nullptr); // deletes the root and b
}

TVL_TEST_MAIN(tst_GridGraphicPrimitive)
#include "tst_gridgraphicprimitive.moc"
