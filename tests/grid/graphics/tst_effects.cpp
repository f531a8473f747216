/*
 * Checks fades from an old picture to a new one, first on single effects painted into images and
 * then on effects held in the list of a widget or site. Time comes from a clock that reads a
 * member of the test object, so a fade moves on only when a test changes that member. An effect
 * ends when a painted frame finds its time used up, and the next animate call then takes it off
 * the list; the list's timer runs as long as the list has entries. The later tests delete
 * primitives, a site and style options to check what goes with them.
 */
#include "scenesupport.h"

#include "effects.h"
#include "effectsettings.h"
#include "grideffect.h"
#include "testsupport.h"

#include <QPaintEvent>
#include <QPointer>
#include <QStyleOption>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Far enough from midnight that the small steps added by advance do not wrap the QTime round to
// zero.
const QTime startTime(10, 0, 0);

// QImage equality also compares the format, so test pictures and targets share this premultiplied
// one.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The picture one frame draws, on a magenta background.
QImage frame(GridEffect *effect, const QImage &image)
{
    // Four spare pixels on the right and at the bottom stay magenta unless the effect draws
    // outside its image. Tests that compare whole pictures cut this margin off with copy.
    QImage target(image.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::magenta);
    QPainter painter(&target);
    effect->paint(&painter, image);
    return target;
}

// Every pixel of the rectangle has the colour.
bool allPixels(const QImage &image, const QRect &rect, const QColor &color)
{
    // QRect's bottom and right are inclusive, hence <=. An empty rectangle has no pixels to check
    // and gives true.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) != color)
                return false;
    return true;
}

// Collects the regions the site repaints.
class PaintSpy : public QObject
{
public:
    // Adds up over all paint events until a test clears it.
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        // False lets the event go on to the watched widget, which still paints itself.
        return false;
    }
};

// QStyleOption has no virtual destructor, so deleting through a base pointer would not properly
// destroy the counter member. Its destructor therefore shows whether an option was deleted as the
// type it was created with.
struct CountedOption : QStyleOption
{
    struct Counter
    {
        ~Counter() { ++destroyed; }
    } counter;
    static int destroyed;
};
int CountedOption::destroyed = 0;

// Builds an effect on the heap with its time already started. The tests hand it to an Effects list
// and never delete it themselves. The 4 by 4 start image matches the pictures they paint by hand.
GridEffect *makeEffect(GridGraphicPrimitive *primitive, int duration)
{
    auto *effect = new GridEffect;
    effect->setPrimitive(primitive);
    effect->setStartImage(filled(QSize(4, 4), Qt::black));
    effect->start(duration);
    return effect;
}

} // namespace

class tst_Effects : public QObject
{
    Q_OBJECT

private:
    // The current time as the effects see it; it stands still between calls to advance.
    QTime m_now = startTime;
    void advance(int milliseconds) { m_now = m_now.addMSecs(milliseconds); }

private slots:
    void init();
    void cleanup();

    void zeroDurationDrawsExactlyTheNewImage();
    void fadeBlendsEachChannel_data();
    void fadeBlendsEachChannel();
    void startImageOfAnotherSizeIsScaled();
    void restartFromCurrentFrameDoesNotJump();
    void clockSetBackStartsAgainFromNow();
    void timerRunsExactlyWhileEffectsExist();
    void tickDeletesFinishedEffects();
    void tickOfTheTimerAnimates();
    void removeEffectTakesEveryOccurrence();
    void tickRepaintsOnlyAnimatedPrimitives();
    void deletingPrimitiveMidFadeRemovesItsEffects();
    void deletingSiteMidFadeIsSafe();
    void settingsDeleteReplacedOptionAsItsOwnType();
};

void tst_Effects::init()
{
    m_now = startTime;
    // Qt Test calls init before each test function and each data row, so every run begins at
    // startTime.
    Effects::setClock([this] { return m_now; });
}

void tst_Effects::cleanup()
{
    // The installed lambda holds a pointer to this test object, so it is replaced once the test is
    // over.
    Effects::setClock(Effects::Clock());
}

void tst_Effects::zeroDurationDrawsExactlyTheNewImage()
{
    GridEffect effect;
    effect.setStartImage(filled(QSize(8, 6), Qt::black));
    effect.start(0);
    QImage image = filled(QSize(8, 6), QColor(10, 20, 30));
    // One odd pixel shows that the picture arrives pixel by pixel, which a flat colour could not
    // prove.
    image.setPixelColor(3, 2, QColor(200, 100, 50));

    const QImage target = frame(&effect, image);

    QCOMPARE(effect.frameImage(), image);
    QCOMPARE(target.copy(0, 0, 8, 6), image);
    // The target is 12 by 10, so this is the whole margin to the right of the 8 by 6 image.
    QVERIFY(allPixels(target, QRect(8, 0, 4, 10), Qt::magenta));
    QVERIFY(!effect.isRunning());
}

// Supplies the rows for the slot of the same name without _data, which runs once for each.
void tst_Effects::fadeBlendsEachChannel_data()
{
    QTest::addColumn<QColor>("from");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<bool>("running");

    const QColor black(Qt::black);
    const QColor white(Qt::white);
    QTest::newRow("black to white, start") << black << white << 0 << black << true;
    // Channels are rounded down: 50 of 200 ms gives 255 / 4 = 63.75, so 63, and half gives 127.5,
    // so 127.
    QTest::newRow("black to white, quarter") << black << white << 50 << QColor(63, 63, 63) << true;
    QTest::newRow("black to white, half") << black << white << 100 << QColor(127, 127, 127) << true;
    // At exactly 200 ms the new picture is fully shown but the effect still counts as running; it
    // ends only once the duration is exceeded, as in the next row.
    QTest::newRow("black to white, at the end") << black << white << 200 << white << true;
    QTest::newRow("black to white, past the end") << black << white << 250 << white << false;
    // Each channel moves on its own: 10 to 250 gives 130, 200 to 0 gives 100, and 40 to 100 gives
    // 70.
    QTest::newRow("colours, half") << QColor(10, 200, 40) << QColor(250, 0, 100) << 100 << QColor(130, 100, 70) << true;
    // Premultiplied: white fading in from transparent is white at half alpha.
    QTest::newRow("transparent to white, half")
        << QColor(0, 0, 0, 0) << white << 100 << QColor(255, 255, 255, 127) << true;
}

void tst_Effects::fadeBlendsEachChannel()
{
    QFETCH(QColor, from);
    QFETCH(QColor, to);
    QFETCH(int, elapsed);
    QFETCH(QColor, expected);
    QFETCH(bool, running);

    GridEffect effect;
    // No Effects list is involved here, so the test sets the running flag by hand.
    effect.setRunning(true);
    effect.setStartImage(filled(QSize(5, 3), from));
    effect.start(200);
    advance(elapsed);

    QPainter painter;
    const QImage image = filled(QSize(5, 3), to);
    QImage target(5, 3, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before anything is painted.
    target.fill(Qt::transparent);
    painter.begin(&target);
    // Source mode replaces pixels together with their alpha instead of blending them, which
    // matters for the half transparent row.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    effect.paint(&painter, image);
    painter.end();

    // On failure the message shows the colour the first pixel really has, alpha included.
    QVERIFY2(allPixels(effect.frameImage(), QRect(0, 0, 5, 3), expected),
        qPrintable(effect.frameImage().pixelColor(0, 0).name(QColor::HexArgb)));
    QVERIFY(allPixels(target, QRect(0, 0, 5, 3), expected));
    QCOMPARE(effect.isRunning(), running);
}

void tst_Effects::startImageOfAnotherSizeIsScaled()
{
    GridEffect effect;
    effect.setStartImage(filled(QSize(3, 7), Qt::black));
    effect.start(200);
    advance(100);

    const QImage target = frame(&effect, filled(QSize(20, 15), Qt::white));

    QCOMPARE(effect.frameImage().size(), QSize(20, 15));
    // Painting also leaves the stored start image at the new size, not just the frame.
    QCOMPARE(effect.startImage().size(), QSize(20, 15));
    QVERIFY(allPixels(target, QRect(0, 0, 20, 15), QColor(127, 127, 127)));
}

void tst_Effects::restartFromCurrentFrameDoesNotJump()
{
    GridEffect effect;
    effect.setRunning(true);
    effect.setStartImage(filled(QSize(4, 4), Qt::black));
    effect.start(200);
    advance(100);
    // Painted at the halfway point, so the current frame is grey 127 when the fade restarts.
    const QImage shown = frame(&effect, filled(QSize(4, 4), Qt::white));

    // The look changes again halfway: the fade goes on from what is on the screen.
    effect.restartFromCurrentFrame();
    effect.start(200);
    const QImage red = filled(QSize(4, 4), Qt::red);
    // No time has passed since the restart, so the new target colour must not show yet. Both
    // pictures have the same magenta margin and can be compared whole.
    QCOMPARE(frame(&effect, red), shown);

    advance(100);
    // Halfway from grey 127 to red: the red channel is 127 + 128 / 2 = 191, green and blue are
    // 63.5 rounded down to 63.
    QVERIFY(allPixels(frame(&effect, red), QRect(0, 0, 4, 4), QColor(191, 63, 63)));
    // Brings the elapsed time to 201 ms, one more than the duration, so that this frame ends the
    // effect.
    advance(101);
    QCOMPARE(frame(&effect, red).copy(0, 0, 4, 4), red);
    QVERIFY(!effect.isRunning());
}

void tst_Effects::clockSetBackStartsAgainFromNow()
{
    m_now = QTime(23, 59, 59, 900);
    GridEffect effect;
    effect.setRunning(true);
    effect.setStartImage(filled(QSize(2, 2), Qt::black));
    effect.start(200);
    // QTime knows no date, so the time since the start comes out hugely negative, although only
    // 150 ms have passed.
    m_now = QTime(0, 0, 0, 50); // past midnight

    QVERIFY(allPixels(frame(&effect, filled(QSize(2, 2), Qt::white)), QRect(0, 0, 2, 2), Qt::black));
    QVERIFY(effect.isRunning());
    advance(100);
    // The fade counts from the first frame after the jump: 100 of 200 ms gives 127. Counting the
    // real 250 ms would already show white.
    QVERIFY(allPixels(frame(&effect, filled(QSize(2, 2), Qt::white)), QRect(0, 0, 2, 2), QColor(127, 127, 127)));
}

void tst_Effects::timerRunsExactlyWhileEffectsExist()
{
    QWidget widget;
    // Declared after the widget, so it is destroyed before the widget it was given.
    Effects effects(&widget);
    QVERIFY(!effects.isTimerActive());

    GridEffect *first = makeEffect(nullptr, 200);
    GridEffect *second = makeEffect(nullptr, 200);
    effects.addEffect(first);
    // makeEffect does not set the running flag itself, so this checks the state of an effect once
    // it is in the list.
    QVERIFY(first->isRunning());
    QVERIFY(effects.isTimerActive());
    effects.addEffect(second);

    effects.removeEffect(first);
    QVERIFY(effects.isTimerActive());
    effects.removeEffect(second);
    QVERIFY(!effects.isTimerActive());
    QVERIFY(effects.effectList().isEmpty());
}

// The site is never shown and gets no paint events, so frames are drawn only where the test calls
// frame.
void tst_Effects::tickDeletesFinishedEffects()
{
    TestSite site;
    site.resize(100, 100);
    auto *root = new FillPrimitive(&site, nullptr, QRect(0, 0, 100, 100));
    site.setRootPrimitive(root);
    auto *a = new FillPrimitive(&site, root, QRect(0, 0, 10, 10));
    auto *b = new FillPrimitive(&site, root, QRect(20, 0, 10, 10));
    Effects *effects = site.effects();
    GridEffect *quick = makeEffect(a, 0);
    GridEffect *slow = makeEffect(b, 200);
    effects->addEffect(quick);
    effects->addEffect(slow);

    // Still running until a frame finds the time elapsed.
    effects->animate();
    QCOMPARE(effects->effectList().size(), 2);

    // With a duration of 0 the first frame already uses up the time; the next animate call then
    // drops the effect. The quick pointer must not be used after that.
    frame(quick, filled(QSize(4, 4), Qt::white));
    effects->animate();
    QCOMPARE(effects->effectList(), QList<GridEffect *> {slow});
    QCOMPARE(effects->findEffect(a), nullptr);
    QVERIFY(effects->isTimerActive());

    // One millisecond past the duration, since at exactly 200 ms the effect would still run.
    advance(201);
    frame(slow, filled(QSize(4, 4), Qt::white));
    effects->animate();
    QVERIFY(effects->effectList().isEmpty());
    QVERIFY(!effects->isTimerActive());
}

void tst_Effects::tickOfTheTimerAnimates()
{
    QWidget widget;
    Effects effects(&widget);
    // The test clock stands still while the timer runs in real time, so only a zero duration can
    // end here.
    GridEffect *effect = makeEffect(nullptr, 0);
    effects.addEffect(effect);
    frame(effect, filled(QSize(4, 4), Qt::white));

    // The timer's own tick deletes the finished effect and stops.
    QTRY_VERIFY_WITH_TIMEOUT(effects.effectList().isEmpty(), 5000);
    QVERIFY(!effects.isTimerActive());
}

void tst_Effects::removeEffectTakesEveryOccurrence()
{
    QWidget widget;
    Effects effects(&widget);
    FillPrimitive *none = nullptr;
    GridEffect *effect = makeEffect(none, 200);
    effects.addEffect(effect);
    // The list now holds the same pointer twice. An entry left behind by the removal would keep
    // the timer going for an effect that was taken out.
    effects.addEffect(effect);
    QCOMPARE(effects.effectList().size(), 2);

    effects.removeEffect(effect);

    QVERIFY(effects.effectList().isEmpty());
    QVERIFY(!effects.isTimerActive());
}

void tst_Effects::tickRepaintsOnlyAnimatedPrimitives()
{
    TestSite site;
    site.resize(200, 100);
    auto *root = new FillPrimitive(&site, nullptr, QRect(0, 0, 200, 100), Qt::white);
    site.setRootPrimitive(root);
    auto *panel = new FillPrimitive(&site, root, QRect(20, 20, 150, 60));
    panel->setBorders(3, 0, 2, 0);
    auto *animated = new FillPrimitive(&site, panel, QRect(5, 5, 30, 10), Qt::red);
    auto *still = new FillPrimitive(&site, panel, QRect(60, 5, 30, 10), Qt::blue);
    site.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site));
    PaintSpy spy;
    // Installed only after the site is exposed, so its first full paint is not collected.
    site.installEventFilter(&spy);
    site.effects()->addEffect(makeEffect(animated, 200));
    QCoreApplication::processEvents();
    spy.painted = QRegion();
    const int animatedPaints = animated->paints;
    const int stillPaints = still->paints;

    site.effects()->animate();
    QTRY_VERIFY(spy.paints > 0);

    // The site position adds the panel's origin, its borders and the primitive's own origin: x is
    // 20 + 3 + 5 = 28 and y is 20 + 2 + 5 = 27. The neighbour in the same panel lies outside this
    // region.
    QCOMPARE(spy.painted, QRegion(QRect(20 + 3 + 5, 20 + 2 + 5, 30, 10)));
    QCOMPARE(animated->paints, animatedPaints + 1);
    QCOMPARE(still->paints, stillPaints);
}

void tst_Effects::deletingPrimitiveMidFadeRemovesItsEffects()
{
    TestSite site;
    auto *root = new FillPrimitive(&site, nullptr, QRect(0, 0, 100, 100));
    site.setRootPrimitive(root);
    auto *dying = new FillPrimitive(&site, root, QRect(0, 0, 10, 10));
    auto *other = new FillPrimitive(&site, root, QRect(20, 0, 10, 10));
    Effects *effects = site.effects();
    effects->addEffect(makeEffect(dying, 200));
    GridEffect *kept = makeEffect(other, 200);
    effects->addEffect(kept);
    // A second effect for the same primitive, with another one's effect between them, so removal
    // has to go through the whole list.
    effects->addEffect(makeEffect(dying, 200));

    delete dying;

    QCOMPARE(effects->effectList(), QList<GridEffect *> {kept});
    QVERIFY(effects->isTimerActive());
    delete other;
    QVERIFY(effects->effectList().isEmpty());
    QVERIFY(!effects->isTimerActive());
    // A tick on an empty list must do nothing.
    effects->animate();
}

void tst_Effects::deletingSiteMidFadeIsSafe()
{
    // QPointer turns null when its object is destroyed, which the test checks after the delete.
    QPointer<TestSite> site = new TestSite;
    site->resize(100, 100);
    auto *root = new FillPrimitive(site, nullptr, QRect(0, 0, 100, 100));
    site->setRootPrimitive(root);
    auto *cell = new FillPrimitive(site, root, QRect(0, 0, 10, 10));
    site->show();
    QVERIFY(QTest::qWaitForWindowExposed(site));
    site->effects()->addEffect(makeEffect(cell, 200));
    site->effects()->addEffect(makeEffect(root, 200));
    // Asks for repaints just before the site goes, so requests may still be pending when it is
    // deleted.
    site->effects()->animate();

    delete site;
    QVERIFY(site.isNull());
    // Nothing posted for the site or its effects may reach what is gone.
    QCoreApplication::processEvents();
}

void tst_Effects::settingsDeleteReplacedOptionAsItsOwnType()
{
    // The count is static and shared by all options, so it starts again from zero here.
    CountedOption::destroyed = 0;
    {
        EffectSettings settings;
        auto *first = new CountedOption;
        settings.setStyleOption(first);
        QCOMPARE(settings.styleOption(), first);
        // Setting the same option again must not delete it, or the settings would keep a dangling
        // pointer.
        settings.setStyleOption(first);
        QCOMPARE(CountedOption::destroyed, 0);

        settings.setStyleOption(new CountedOption);
        QCOMPARE(CountedOption::destroyed, 1);
        settings.setImage(filled(QSize(7, 3), Qt::red));
        QCOMPARE(settings.imageSize(), QSize(7, 3));
    }
    // Leaving the block destroys the settings and with them the second option, after the first
    // went when it was replaced.
    QCOMPARE(CountedOption::destroyed, 2);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file rather
// than in a header.
TVL_TEST_MAIN(tst_Effects)
#include "tst_effects.moc"
