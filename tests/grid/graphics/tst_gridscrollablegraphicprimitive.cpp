/*
 * Checks how a GridScrollableGraphicPrimitive places its two scroll bars, sets their ranges, moves
 * its children and shares mouse and wheel input with the site around it. The bars are real widgets
 * lying over the site, so the mouse tests send events to a bar and look at what the site or the
 * primitives make of them. Expected sizes come from barExtent(), which follows the current style.
 * Layout is checked on a site that stays hidden; the tests that send mouse events show it first.
 */
#include "scenesupport.h"

#include "griddragdropobject.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridscrollablegraphicprimitive.h"
#include "imagetools.h"
#include "testsupport.h"

#include <QScrollBar>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

class RecordingScrollable : public GridScrollableGraphicPrimitive
{
public:
    using GridScrollableGraphicPrimitive::GridScrollableGraphicPrimitive;

    QList<int> verticalValues;
    QList<int> horizontalValues;
    bool horizontalEnabled = true;
    bool verticalEnabled = true;
    int presses = 0;

    bool isHorizontalScrollEnabled() const override { return horizontalEnabled; }
    bool isVerticalScrollEnabled() const override { return verticalEnabled; }
    // Notes each value the scroll bar reports, without calling the base class. scrollY() and the
    // place of the children must therefore be right without any help from this hook.
    void verticalScrolled(int value) override { verticalValues << value; }
    void horizontalScrolled(int value) override { horizontalValues << value; }
    void mousePressEvent(const QPoint &, QMouseEvent *) override { ++presses; }
};

class DragSite : public TestSite
{
public:
    QList<QPoint> dragMoves;
    void dragMoveTo(const QPoint &point, GridDragDropObject *dragObject) override
    {
        dragMoves << point;
        // Passed on after noting the point, so the drag still finds its target and cursor as
        // usual.
        TestSite::dragMoveTo(point, dragObject);
    }
};

class DraggablePrimitive : public FillPrimitive
{
public:
    using FillPrimitive::FillPrimitive;
    bool checkDragStart(const QPoint &) override { return true; }
};

// A 300x200 scrollable at (0,0) of a 400x300 site; its bars not yet placed.
struct Scene
{
    DragSite site;
    FillPrimitive *root;
    RecordingScrollable *scrollable;

    Scene()
    {
        site.resize(400, 300);
        root = new FillPrimitive(&site, nullptr, QRect(0, 0, 400, 300), Qt::white);
        site.setRootPrimitive(root);
        scrollable = new RecordingScrollable(&site, root, QRect(0, 0, 300, 200));
    }
    GridGraphicPrimitiveScrollBar *horizontal() const { return scrollable->horizontalScrollBar(); }
    GridGraphicPrimitiveScrollBar *vertical() const { return scrollable->verticalScrollBar(); }
    // Tells whether the bar would be visible if the site were, so the tests can ask about it
    // without showing a window. isVisible() would be false for both bars on a hidden site.
    bool shown(QWidget *bar) const { return bar->isVisibleTo(const_cast<DragSite *>(&site)); }
    void showSite()
    {
        site.show();
        QVERIFY(QTest::qWaitForWindowExposed(&site));
    }
};

// Bar thickness depends on the style, so it is taken from real scroll bars: the width of an
// upright one and the height of a flat one.
QSize barExtent()
{
    QScrollBar vertical(Qt::Vertical);
    QScrollBar horizontal(Qt::Horizontal);
    return QSize(vertical.sizeHint().width(), horizontal.sizeHint().height());
}

} // namespace

class tst_GridScrollableGraphicPrimitive : public QObject
{
    Q_OBJECT

private slots:
    void firstUpdateDecidesBarsAsNeeded_data();
    void firstUpdateDecidesBarsAsNeeded();
    void alwaysShowsBothBarsWithEmptyRanges();
    void neverShowsBarsButSetsRanges();
    void barsLieOverTheClientArea();
    void scrollingMovesChildrenButNotFixedOnes();
    void pressOnBarOfDisabledDirectionIsSwallowed_data();
    void pressOnBarOfDisabledDirectionIsSwallowed();
    void wheelScrollsUntilTheEndThenReachesParent_data();
    void wheelScrollsUntilTheEndThenReachesParent();
    void dragOverBarReachesDragMoveTo();
    void hoverFollowsMouseOverBar();
};

void tst_GridScrollableGraphicPrimitive::firstUpdateDecidesBarsAsNeeded_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("horizontalShown");
    QTest::addColumn<bool>("verticalShown");

    const QSize bar = barExtent();
    QTest::newRow("fits") << QSize(100, 100) << false << false;
    QTest::newRow("wider") << QSize(400, 100) << true << false;
    QTest::newRow("higher") << QSize(100, 400) << false << true;
    QTest::newRow("wider, and higher than the room above the bar")
        << QSize(400, 200 - bar.height() + 1) << true << true;
    // One bar takes room from the other direction, so the limit is 200 less the bar height. With a
    // bar 17 pixels high, content of 183 still fits above it, while the 184 of the row before
    // brings up the second bar as well.
    QTest::newRow("wider, as high as the room above the bar") << QSize(400, 200 - bar.height()) << true << false;
    // Fits beside the real vertical bar, though not beside a 100 pixel wide one.
    QTest::newRow("higher, as wide as the room beside the bar") << QSize(300 - bar.width(), 400) << false << true;
    QTest::newRow("fits only without bars") << QSize(299, 199) << false << false;
}

void tst_GridScrollableGraphicPrimitive::firstUpdateDecidesBarsAsNeeded()
{
    QFETCH(QSize, content);
    QFETCH(bool, horizontalShown);
    QFETCH(bool, verticalShown);

    Scene s;
    s.scrollable->setContentSize(content);

    QCOMPARE(s.shown(s.horizontal()), horizontalShown);
    QCOMPARE(s.shown(s.vertical()), verticalShown);
    const QSize bar = barExtent();
    // The upright bar narrows the view and the flat one lowers it. For content of 400 by 100 only
    // the flat bar shows: the view stays 300 wide, so the horizontal maximum is 400 - 300 = 100,
    // and the vertical one is held at 0 by qMax.
    const int viewWidth = 300 - (verticalShown ? bar.width() : 0);
    const int viewHeight = 200 - (horizontalShown ? bar.height() : 0);
    QCOMPARE(s.scrollable->viewRect(), QRect(0, 0, viewWidth, viewHeight));
    QCOMPARE(s.horizontal()->minimum(), 0);
    QCOMPARE(s.horizontal()->maximum(), qMax(0, content.width() - viewWidth));
    QCOMPARE(s.horizontal()->pageStep(), viewWidth);
    QCOMPARE(s.vertical()->minimum(), 0);
    QCOMPARE(s.vertical()->maximum(), qMax(0, content.height() - viewHeight));
    QCOMPARE(s.vertical()->pageStep(), viewHeight);
}

void tst_GridScrollableGraphicPrimitive::alwaysShowsBothBarsWithEmptyRanges()
{
    Scene s;
    s.scrollable->setContentSize(QSize(50, 50));
    // Set after the content size, so the change of policy alone must bring up bars that 50 by 50
    // content does not need.
    s.scrollable->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Always);

    QVERIFY(s.shown(s.horizontal()));
    QVERIFY(s.shown(s.vertical()));
    QCOMPARE(s.horizontal()->maximum(), 0);
    QCOMPARE(s.vertical()->maximum(), 0);
}

void tst_GridScrollableGraphicPrimitive::neverShowsBarsButSetsRanges()
{
    Scene s;
    s.scrollable->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Never);
    s.scrollable->setContentSize(QSize(1000, 900));

    QVERIFY(!s.shown(s.horizontal()));
    QVERIFY(!s.shown(s.vertical()));
    // No bar takes any room, so the view is the full 300 by 200: 1000 - 300 and 900 - 200 both
    // give 700. The page steps tell the two directions apart.
    QCOMPARE(s.horizontal()->maximum(), 700);
    QCOMPARE(s.horizontal()->pageStep(), 300);
    QCOMPARE(s.vertical()->maximum(), 700);
    QCOMPARE(s.vertical()->pageStep(), 200);
}

void tst_GridScrollableGraphicPrimitive::barsLieOverTheClientArea()
{
    Scene s;
    // Moved and bordered: the bars follow the client rectangle on the site.
    s.root->setBorders(5, 0, 7, 0);
    s.scrollable->setBorders(2, 3, 4, 6);
    s.scrollable->setContentSize(QSize(1000, 1000));
    s.scrollable->setGeometry(QRect(20, 30, 300, 200));

    const QSize bar = barExtent();
    // setBorders() takes left, right, top, bottom. The corner adds up the root's border, the
    // scrollable's position and its own border, which gives (27,41), and the borders leave 295 by
    // 190. Each bar stops short of the corner where the two would meet.
    const QPoint client(5 + 20 + 2, 7 + 30 + 4);
    const QSize clientSize(300 - 2 - 3, 200 - 4 - 6);
    QCOMPARE(s.horizontal()->geometry(),
        QRect(client.x(), client.y() + clientSize.height() - bar.height(), clientSize.width() - bar.width(),
            bar.height()));
    QCOMPARE(s.vertical()->geometry(),
        QRect(client.x() + clientSize.width() - bar.width(), client.y(), bar.width(),
            clientSize.height() - bar.height()));
}

void tst_GridScrollableGraphicPrimitive::scrollingMovesChildrenButNotFixedOnes()
{
    Scene s;
    // A parent paints over its children on the same layer.
    s.root->fill = QColor();
    s.scrollable->setContentSize(QSize(100, 1000));
    auto *moving = new FillPrimitive(&s.site, s.scrollable, QRect(10, 100, 50, 20), Qt::red);
    auto *fixed = new FillPrimitive(&s.site, s.scrollable, QRect(100, 100, 50, 20), Qt::blue);
    s.scrollable->setFixedVertical(fixed, true);
    QVERIFY(s.scrollable->isFixedVertical(fixed));
    QVERIFY(!s.scrollable->isFixedVertical(moving));

    // The moving child goes up by 30, from row 100 to row 70, and now covers rows 70 to 89. The
    // fixed one stays at row 100. The hit test and the painted picture below must both agree with
    // that.
    s.vertical()->setValue(30);

    QCOMPARE(s.scrollable->verticalValues, QList<int> {30});
    QCOMPARE(s.scrollable->scrollY(), 30);
    QCOMPARE(s.scrollable->horizontalValues, QList<int>());
    QCOMPARE(moving->mapToSite(moving->geometry()).topLeft(), QPoint(10, 70));
    QCOMPARE(fixed->mapToSite(fixed->geometry()).topLeft(), QPoint(100, 100));
    QCOMPARE(s.site.primitiveAt(QPoint(15, 75)), moving);
    // The moving child was here before the scroll; now the point belongs to the scrollable itself.
    QCOMPARE(s.site.primitiveAt(QPoint(15, 105)), s.scrollable);
    QCOMPARE(s.site.primitiveAt(QPoint(105, 105)), fixed);

    const QImage image = s.site.grab().toImage();
    QCOMPARE(colorAt(image, QPoint(15, 75)), QColor(Qt::red));
    QVERIFY(colorAt(image, QPoint(15, 95)) != QColor(Qt::red));
    QCOMPARE(colorAt(image, QPoint(105, 105)), QColor(Qt::blue));
}

void tst_GridScrollableGraphicPrimitive::pressOnBarOfDisabledDirectionIsSwallowed_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("vertical enabled") << true << true;
    QTest::newRow("vertical disabled") << true << false;
    QTest::newRow("horizontal enabled") << false << true;
    QTest::newRow("horizontal disabled") << false << false;
}

void tst_GridScrollableGraphicPrimitive::pressOnBarOfDisabledDirectionIsSwallowed()
{
    QFETCH(bool, vertical);
    QFETCH(bool, enabled);

    Scene s;
    s.scrollable->setContentSize(QSize(1000, 1000));
    if (vertical)
        s.scrollable->verticalEnabled = enabled;
    else
        s.scrollable->horizontalEnabled = enabled;
    s.showSite();
    QScrollBar *bar = vertical ? static_cast<QScrollBar *>(s.vertical()) : s.horizontal();
    QVERIFY(bar->isVisible());

    // Near the far end, past the slider.
    const QPoint point
        = vertical ? QPoint(bar->width() / 2, bar->height() - 25) : QPoint(bar->width() - 25, bar->height() / 2);
    // The bar stands at 0 with its slider at the near end, so a press here pages forward if the
    // direction is enabled. A value above 0 therefore means that the bar took the press.
    sendMouse(bar, QEvent::MouseButtonPress, point);
    sendMouse(bar, QEvent::MouseButtonRelease, point);

    QCOMPARE(bar->value() > 0, enabled);
    // A press the bar refuses must not fall through to the primitives beneath it.
    QCOMPARE(s.scrollable->presses, 0);
    QCOMPARE(s.root->presses, 0);
}

void tst_GridScrollableGraphicPrimitive::wheelScrollsUntilTheEndThenReachesParent_data()
{
    QTest::addColumn<int>("startValue");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("down from the top") << 0 << -120 << true;
    QTest::newRow("up from the top") << 0 << 120 << false;
    // The maximum is 1000 - 200 = 800, as content 100 wide needs no flat bar. At either end a step
    // outward changes nothing.
    QTest::newRow("down at the bottom") << 800 << -120 << false;
    QTest::newRow("up from the bottom") << 800 << 120 << true;
}

void tst_GridScrollableGraphicPrimitive::wheelScrollsUntilTheEndThenReachesParent()
{
    QFETCH(int, startValue);
    QFETCH(int, delta);
    QFETCH(bool, scrolls);

    Scene s;
    s.scrollable->setContentSize(QSize(100, 1000));
    QCOMPARE(s.vertical()->maximum(), 800);
    s.vertical()->setValue(startValue);

    sendWheel(&s.site, QPoint(50, 50), delta);

    QCOMPARE(s.vertical()->value() != startValue, scrolls);
    QCOMPARE(s.scrollable->scrollY(), s.vertical()->value());
    // A wheel step is used once: either the scrollable moves, or the step reaches the parent.
    QCOMPARE(s.root->wheels, scrolls ? 0 : 1);
}

void tst_GridScrollableGraphicPrimitive::dragOverBarReachesDragMoveTo()
{
    Scene s;
    s.scrollable->setContentSize(QSize(1000, 1000));
    auto *source = new DraggablePrimitive(&s.site, s.root, QRect(320, 10, 50, 50), Qt::green);
    s.showSite();
    QScrollBar *bar = s.vertical();

    sendMouse(&s.site, QEvent::MouseButtonPress, QPoint(330, 20));
    // Goes 40 pixels down and stays on the source, which lies to the right of the scrollable. That
    // is enough travel to start the drag.
    sendMouse(&s.site, QEvent::MouseMove, QPoint(330, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::Dragging));
    QCOMPARE(s.site.dragDropObject()->source(), source);
    s.site.dragMoves.clear();

    const QPoint onBar(bar->width() / 2, 40);
    // Sent to the bar, not the site, with a point relative to the bar. The site must see it in its
    // own coordinates: for a bar 17 wide at x = 283, (8,40) becomes (291,40).
    sendMouse(bar, QEvent::MouseMove, onBar, Qt::NoButton, Qt::LeftButton);

    QCOMPARE(s.site.dragMoves, QList<QPoint> {bar->mapTo(&s.site, onBar)});
    sendMouse(&s.site, QEvent::MouseButtonRelease, QPoint(330, 20));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::NoDrag));
}

void tst_GridScrollableGraphicPrimitive::hoverFollowsMouseOverBar()
{
    Scene s;
    s.scrollable->setContentSize(QSize(1000, 1000));
    s.showSite();
    QScrollBar *bar = s.vertical();
    sendMouse(&s.site, QEvent::MouseMove, QPoint(350, 250), Qt::NoButton);
    QCOMPARE(s.site.hoveredPrimitive(), s.root);

    // The bar is a widget of its own and gets this move in place of the site. The hover must still
    // change, to the scrollable the bar lies over, and not stay on the root.
    sendMouse(bar, QEvent::MouseMove, QPoint(bar->width() / 2, 40), Qt::NoButton);

    QCOMPARE(s.site.hoveredPrimitive(), s.scrollable);
}

TVL_TEST_MAIN(tst_GridScrollableGraphicPrimitive)
#include "tst_gridscrollablegraphicprimitive.moc"
