/*
 * Checks the plug-in widget itself: starting and stopping an instance, the values the plug-in may
 * set and query, painting, and input. The tests run it in two modes: windowless, where the plug-in
 * paints into bitmaps and gets input through NPP_HandleEvent, and windowed, where it owns a child
 * widget with a window procedure. A test sets switches in a PluginFixture, starts a
 * TestPluginWidget and lets the plug-in act through fixture.run(). It then compares the plug-in's
 * log, the calls and paints recorded by the widget, or rendered pixels. Switches must be set
 * before setActive(true), and the fixture must outlive the widget, whose stop is logged too.
 */
#include "testsupport.h"

#include "imagetools.h"
#include "nativewindowqt.h"
#include "nplugininstance.h"
#include "npluginstreamargs.h"
#include "pluginwidgetfixture.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace Tavlon;
using TavlonTest::PluginFixture;
using TavlonTest::TestPluginWidget;

namespace {

// Uses the same "%p" form in which the plug-in logs pointers, so the two texts can be compared
// directly.
QString pointerText(const void *pointer)
{
    return QString::asprintf("%p", pointer);
}

// As the plug-in prints with "%#lx": 0 without a prefix.
QString hex(quintptr value)
{
    return value ? "0x" + QString::number(value, 16) : QString("0");
}

// Builds the line the plug-in logs for one event. eventLine(514, 8, (40 << 16) | 30) ends in
// "wParam=0x8 lParam=0x28001e".
QString eventLine(uint event, quintptr wParam, quintptr lParam)
{
    return QString("NPP_HandleEvent event=%1 wParam=%2 lParam=%3").arg(event).arg(hex(wParam), hex(lParam));
}

// The value after "key=" in a log line.
QString field(const QString &line, const QString &key)
{
    // Takes the first "key=" in the line and reads up to the next blank, so "window" in "type=2
    // window=null width=469" gives "null". A missing key gives a null string, which differs from
    // the expected texts.
    const int at = line.indexOf(key + QLatin1Char('='));
    if (at < 0)
        return QString();
    return line.mid(at + key.size() + 1).section(QLatin1Char(' '), 0, 0);
}

// The rectangle of an image whose pixels are not white.
QRect inkBounds(const QImage &image, const QRect &area)
{
    // Starts as a null rectangle: uniting it with the first inked pixel gives just that pixel, and
    // an all-white area returns it unchanged, so callers can test isEmpty().
    QRect bounds;
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A started instance in a widget of the size: where most windowed tests begin.
std::unique_ptr<TestPluginWidget> startedWidget(const PluginFixture &fixture, const QSize &size)
{
    auto widget = std::make_unique<TestPluginWidget>(fixture.logPath());
    // The size is set before the start, so the first NPP_SetWindow already carries it and tests
    // can expect a single call.
    widget->resize(size);
    widget->setActive(true);
    return widget;
}

} // namespace

// Qt Test runs the private slots in order, with initTestCase first. A slot ending in _data
// supplies the rows for its namesake; startWindowless is a plain helper, not a test, because it is
// no slot.
class tst_NPluginWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void parametersReachNewAsArguments();
    void setValue_data();
    void setValue();
    void getValue_data();
    void getValue();
    void idlePicture();
    void startErrors_data();
    void startErrors();
    void refusedInstanceShutsTheLibraryDown();
    void setActiveTwiceStartsOneInstance();
    void stopOnAnIdleWidgetEmitsNothing();
    void deletingARunningWidgetStopsIt();

    void windowlessGetsADrawableWindow();
    void windowlessFillShowsInGrab();
    void paintOfAnAreaHandsABitmapOfItsSize();
    void transparentModeStartsClearAndComposes_data();
    void transparentModeStartsClearAndComposes();
    void invalidateRectUpdatesExclusiveCorners();
    void invalidateRegionUsesTheBox_data();
    void invalidateRegionUsesTheBox();
    void forceRedrawPaintsAtOnce();
    void paintingCallsInsideHandlersNeverNest_data();
    void paintingCallsInsideHandlersNeverNest();
    void statusAndPopupsReachTheWidget();

    void windowedInstanceGetsASurface();
    void windowedPaintGoesThroughHostThenPlugin();
    void windowedWithoutSubclassPaintsTheBackground();
    void windowedPressReachesThePluginProcedure();
    void lateSubclassDoesNotLoop();
    void windowedStopWithdrawsAndDestroysTheWindow();
    void windowedInputIsNotTranslated();

    void mouseInput_data();
    void mouseInput();
    void keysAndFocus();
    void unhandledEventsStayUnaccepted();
    void eventsWithoutInstanceKeepTheirState();
    void cursorFollowsThePlugin();

private:
    void startWindowless(PluginFixture &fixture, TestPluginWidget &widget, const QByteArray &extra = QByteArray());
};

void tst_NPluginWidget::initTestCase()
{
    TavlonTest::warmUpScriptEngine();
}

// Makes the plug-in set variable 3 to null, which selects windowless mode. The extra text is
// appended as it stands, so it has to begin with a comma: ",4:set" gives "3:null,4:set". The
// result of the start is not checked here.
void tst_NPluginWidget::startWindowless(PluginFixture &fixture, TestPluginWidget &widget, const QByteArray &extra)
{
    fixture.set("TVL_TESTPLUGIN_SETVALUE", "3:null" + extra);
    widget.setActive(true);
}

void tst_NPluginWidget::parametersReachNewAsArguments()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.parameters().insert("menu", "true");
    widget.parameters().insert("loop", "true");
    QSignalSpy started(&widget, &NPluginWidget::started);
    widget.setActive(true);
    QVERIFY(widget.isActive());
    QCOMPARE(widget.lastError(), 0);
    QCOMPARE(started.count(), 1);
    const QStringList log = fixture.lines("NPP_New ");
    // "menu" was inserted first, but the arguments arrive in the order of their keys.
    QCOMPARE(log,
        (QStringList {
            "NPP_New type=application/octet-stream mode=1 argc=2", "NPP_New arg loop=true", "NPP_New arg menu=true"}));
}

// Calls are written as variable:value, separated by commas, and are answered one by one. The
// window type the plug-in is given afterwards is 2 for windowless and 1 for windowed, so each row
// also shows which answers took effect.
void tst_NPluginWidget::setValue_data()
{
    QTest::addColumn<QByteArray>("calls");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("windowType");

    QTest::newRow("windowless when null") << QByteArray("3:null") << QStringList {"setvalue 3 error=0"} << 2;
    QTest::newRow("windowed when set") << QByteArray("3:set") << QStringList {"setvalue 3 error=0"} << 1;
    // Setting variable 3 to null first and then to a value ends in windowed mode, so the mode must
    // not be fixed at the first call.
    QTest::newRow("last answer counts") << QByteArray("3:null,3:set")
                                        << QStringList {"setvalue 3 error=0", "setvalue 3 error=0"} << 1;
    QTest::newRow("transparent") << QByteArray("3:null,4:set")
                                 << QStringList {"setvalue 3 error=0", "setvalue 4 error=0"} << 2;
    QTest::newRow("others refused") << QByteArray("7:set,1:set,15:set")
                                    << QStringList {"setvalue 7 error=1", "setvalue 1 error=1", "setvalue 15 error=1"}
                                    << 1;
    QTest::newRow("keep library is the table's") << QByteArray("13:null") << QStringList {"setvalue 13 error=0"} << 1;
    // Numbers no variable has are refused as numbers.
    QTest::newRow("numbers beyond the variables")
        << QByteArray("1000:null,-1:null,2147483647:set")
        << QStringList {"setvalue 1000 error=1", "setvalue -1 error=1", "setvalue 2147483647 error=1"} << 1;
}

// The start hands over exactly one window. Its type and its window field go together: a windowed
// plug-in gets a window at once, a windowless one gets null and receives its drawing context with
// a later paint.
void tst_NPluginWidget::setValue()
{
    QFETCH(QByteArray, calls);
    QFETCH(QStringList, answers);
    QFETCH(int, windowType);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_SETVALUE", calls);
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(120, 80));
    QVERIFY(widget->isActive());
    QCOMPARE(fixture.lines("setvalue"), answers);
    const QStringList windows = fixture.lines("NPP_SetWindow");
    QCOMPARE(windows.size(), 1);
    QCOMPARE(field(windows.first(), "type"), QString::number(windowType));
    QCOMPARE(field(windows.first(), "window"), QString(windowType == 1 ? "set" : "null"));
}

void tst_NPluginWidget::getValue_data()
{
    QTest::addColumn<bool>("windowlessEnabled");
    QTest::addColumn<QString>("supportsWindowless");

    QTest::newRow("windowless allowed") << true << "bool=1 rest=0";
    QTest::newRow("windowless not allowed") << false << "bool=0 rest=0";
}

void tst_NPluginWidget::getValue()
{
    QFETCH(bool, windowlessEnabled);
    QFETCH(QString, supportsWindowless);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    // The answers come back in this order, so answers.at(n) belongs to the n-th number. 15 is
    // asked twice on purpose of comparing the two objects; the last four numbers are refused.
    fixture.set("TVL_TESTPLUGIN_GETVALUE", "3,4,5,15,15,16,17,99,1,1000,-1");
    TestPluginWidget widget(fixture.logPath());
    widget.setWindowlessEnabled(windowlessEnabled);
    widget.setActive(true);
    QVERIFY(widget.isActive());

    const QStringList answers = fixture.lines("getvalue");
    QCOMPARE(answers.size(), 11);
    // The widget's own handle, the one its windows take as parent.
    const NWWindow handle = NativeWindow::attachWidget(&widget);
    QCOMPARE(answers.at(0), QString("getvalue 3 error=0 window=%1 live=1").arg(pointerText(handle)));
    QCOMPARE(answers.at(1), QString("getvalue 4 error=0 bool=0 rest=0"));
    QCOMPARE(answers.at(2), QString("getvalue 5 error=0 bool=0 rest=0"));
    // The same window object each time, retained once more for each answer.
    const QString window = field(answers.at(3), "object");
    QCOMPARE(field(answers.at(3), "refs"), QString("2"));
    QCOMPARE(field(answers.at(4), "object"), window);
    QCOMPARE(field(answers.at(4), "refs"), QString("3"));
    // Variable 16 has to give an object of its own, with its own reference count starting at 2,
    // not the window object handed out for 15.
    const QString element = field(answers.at(5), "object");
    QVERIFY(element != window && element != "(nil)");
    QCOMPARE(field(answers.at(5), "refs"), QString("2"));
    QCOMPARE(answers.at(6), "getvalue 17 error=0 " + supportsWindowless);
    QCOMPARE(answers.at(7), QString("getvalue 99 error=1"));
    QCOMPARE(answers.at(8), QString("getvalue 1 error=1"));
    QCOMPARE(answers.at(9), QString("getvalue 1000 error=1"));
    QCOMPARE(answers.at(10), QString("getvalue -1 error=1"));

    // The objects are the page's window and element.
    QCOMPARE(fixture.run("getvalue 15"), 0);
    QVERIFY(widget.windowScriptObject().strictlyEquals(widget.evaluateScript("window")));
}

// Renders a widget that was never started and checks its placeholder picture piece by piece:
// banner, frame, text and the empty space above. No plug-in is needed, so fixture.isValid() is not
// asked.
void tst_NPluginWidget::idlePicture()
{
    PluginFixture fixture;
    TestPluginWidget widget(fixture.logPath());
    widget.resize(401, 241);
    const QImage image = TavlonTest::renderWidget(&widget);
    const QImage banner = QImage(":res/npluginicon.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!banner.isNull());

    // The banner centred, at integer halves.
    const QPoint bannerAt(401 / 2 - banner.width() / 2, 241 / 2 - banner.height() / 2);
    QImage shown = image.copy(QRect(bannerAt, banner.size()));
    QImage expected(banner.size(), QImage::Format_ARGB32_Premultiplied);
    // The widget's ground is white, so the banner is drawn onto white before the comparison;
    // translucent pixels then have the same blended colour in both images.
    expected.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.drawImage(0, 0, banner);
    }
    QCOMPARE(shown, expected);

    // The frame covers the outermost pixels.
    for (int x = 0; x < 401; ++x) {
        QCOMPARE(image.pixelColor(x, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(x, 240), QColor(Qt::black));
    }
    for (int y = 0; y < 241; ++y) {
        QCOMPARE(image.pixelColor(0, y), QColor(Qt::black));
        QCOMPARE(image.pixelColor(400, y), QColor(Qt::black));
    }
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));

    // The text, centred, its baseline 10 pixels below the banner.
    // "Arial" at the size the painter resolves from the widget's font.
    const QFontMetrics metrics(QFont("Arial").resolve(widget.font()), &image);
    const QString text = "Netscape Plugin container is not initialized.";
    const int baseline = bannerAt.y() + banner.height() + 10;
    // Starts on the row below the banner and ends at row 238, columns 1 to 399. This leaves out
    // the black frame, which would otherwise count as ink.
    const QRect below(1, bannerAt.y() + banner.height(), 399, 240 - bannerAt.y() - banner.height() - 1);
    const QRect ink = inkBounds(image, below);
    QVERIFY(!ink.isEmpty());
    // The "g" in "Plugin" reaches below the baseline, so the ink must go past it, but by no more
    // than the font's descent.
    QVERIFY2(ink.bottom() > baseline && ink.bottom() <= baseline + metrics.descent(),
        qPrintable(QString::number(ink.bottom())));
    QVERIFY(ink.top() >= baseline - metrics.ascent() && ink.top() < baseline - metrics.ascent() / 2);
    const int left = 401 / 2 - metrics.horizontalAdvance(text) / 2;
    // Glyphs do not fill their advance width exactly, so the edges of the ink may differ from the
    // computed text position by a few pixels.
    QVERIFY2(qAbs(ink.left() - left) <= 2, qPrintable(QString("%1 %2").arg(ink.left()).arg(left)));
    QVERIFY(qAbs(ink.right() - (left + metrics.horizontalAdvance(text))) <= 3);
    // Nothing above the banner.
    QVERIFY(inkBounds(image, QRect(1, 1, 399, bannerAt.y() - 1)).isEmpty());
}

// The error number tells how far the start got: 1 no plug-in found, 2 library not loaded, 3 entry
// point missing, 4 initialisation failed, 5 instance refused.
void tst_NPluginWidget::startErrors_data()
{
    QTest::addColumn<int>("kind"); // 0 none registered, 1 not a library, 2 no NP_Shutdown, 3 switches
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<int>("error");

    QTest::newRow("no plug-in registered") << 0 << QByteArray() << 1;
    QTest::newRow("file is no library") << 1 << QByteArray() << 2;
    QTest::newRow("entry point missing") << 2 << QByteArray() << 3;
    QTest::newRow("initialisation fails") << 3 << QByteArray("initialize") << 4;
    QTest::newRow("instance refused") << 3 << QByteArray("new") << 5;
}

void tst_NPluginWidget::startErrors()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, failing);
    QFETCH(int, error);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    // Declared after the fixture, so it is destroyed first. Kinds 0 to 2 point the registration at
    // another registry folder; kind 3 has no branch below, because it uses the fixture's own
    // plug-in and fails by a switch.
    TavlonTest::EnvironmentGuard environment;
    const QString registry = fixture.path("other-registry");
    if (kind == 0) {
        // An empty file name sets up a registry without a plug-in.
        QVERIFY(TavlonTest::registerPlugin(environment, registry, QString()));
    } else if (kind == 1) {
        const QString file = fixture.path("broken/npswf32.dll");
        QDir().mkpath(fixture.path("broken"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a library") > 0);
        broken.close();
        QVERIFY(TavlonTest::registerPlugin(environment, registry, file));
    } else if (kind == 2) {
        const QString file = TavlonTest::installTestPlugin(fixture.path("noshutdown"), "npswf32.dll", false);
        QVERIFY(TavlonTest::registerPlugin(environment, registry, file));
    }
    fixture.set("TVL_TESTPLUGIN_FAIL", failing);

    TestPluginWidget widget(fixture.logPath());
    widget.resize(300, 200);
    QSignalSpy started(&widget, &NPluginWidget::started);
    QSignalSpy stopped(&widget, &NPluginWidget::stoped);
    widget.setActive(true);
    QVERIFY(!widget.isActive());
    QCOMPARE(widget.lastError(), error);
    // A failed start is neither a start nor a stop, so both signals stay silent.
    QCOMPARE(started.count(), 0);
    QCOMPARE(stopped.count(), 0);
    // Still the idle picture.
    const QImage image = TavlonTest::renderWidget(&widget);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    // Whatever step failed, no library may remain listed with the manager.
    QCOMPARE(NPluginManager::instance()->libraryPaths(), QStringList());
}

// When NPP_New fails there is no instance to destroy, so NPP_Destroy is not called. The library
// was initialised, though, and has to be shut down before it is unloaded.
void tst_NPluginWidget::refusedInstanceShutsTheLibraryDown()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_FAIL", "new");
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(widget.lastError(), 5);
    QCOMPARE(fixture.calls(),
        (QStringList {"load", "NP_GetEntryPoints", "NP_Initialize", "NPP_New", "NP_Shutdown", "unload"}));
    QVERIFY(NPluginManager::instance()->libraryPaths().isEmpty());
}

// The second call finds the widget active and changes nothing: no second instance, no restart of
// the first and no further signal.
void tst_NPluginWidget::setActiveTwiceStartsOneInstance()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    QSignalSpy started(&widget, &NPluginWidget::started);
    widget.setActive(true);
    widget.setActive(true);
    QCOMPARE(started.count(), 1);
    QCOMPARE(fixture.calls().count("NPP_New"), 1);
    QCOMPARE(fixture.calls().count("NPP_Destroy"), 0);
}

// Both ways of stopping are tried on a widget without an instance. The empty log shows that not
// even the library was loaded.
void tst_NPluginWidget::stopOnAnIdleWidgetEmitsNothing()
{
    PluginFixture fixture;
    TestPluginWidget widget(fixture.logPath());
    QSignalSpy stopped(&widget, &NPluginWidget::stoped);
    widget.setActive(false);
    widget.stop();
    QCOMPARE(stopped.count(), 0);
    QVERIFY(fixture.log().isEmpty());
}

// Destroying the widget has to stop the instance early enough for the signal to reach the spy,
// which is still connected at that moment.
void tst_NPluginWidget::deletingARunningWidgetStopsIt()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    auto *widget = new TestPluginWidget(fixture.logPath());
    widget->setActive(true);
    QVERIFY(widget->isActive());
    QSignalSpy stopped(widget, &NPluginWidget::stoped);
    delete widget;
    QCOMPARE(stopped.count(), 1);
    const QStringList calls = fixture.calls();
    // Compares everything from the instance's end to the end of the log, so the library is shut
    // down and unloaded after NPP_Destroy and nothing else is called.
    QCOMPARE(calls.mid(calls.indexOf("NPP_Destroy")), (QStringList {"NPP_Destroy", "NP_Shutdown", "unload"}));
}

void tst_NPluginWidget::windowlessGetsADrawableWindow()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(469, 332);
    startWindowless(fixture, widget);
    // The clip is logged as top, left, bottom, right, so 469 by 332 appears as 0,0,332,469. Window
    // and handle stay empty because no child widget is made in this mode.
    QCOMPARE(fixture.lines("NPP_SetWindow"),
        QStringList {"NPP_SetWindow type=2 window=null width=469 height=332 clip=0,0,332,469 handle=(nil)"});
    QVERIFY(widget.findChildren<QWidget *>().isEmpty());
}

void tst_NPluginWidget::windowlessFillShowsInGrab()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_FILL", "#ffff0000");
    TestPluginWidget widget(fixture.logPath());
    widget.resize(60, 40);
    startWindowless(fixture, widget);
    const QImage image = widget.grab().toImage();
    // The fill colour has its alpha first and is opaque, so all 2400 pixels have to be pure red.
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::red), 60 * 40);
    QCOMPARE(fixture.lines("paint"), QStringList {"paint rect=0,0,60,40 bitmap=60x40 shift=0,0"});
    // Each paint hands the plug-in the context as the window.
    QCOMPARE(field(fixture.lines("NPP_SetWindow").last(), "window"), QString("set"));
}

// Paints just a part of the widget into a larger image. The plug-in gets a bitmap of that part's
// size and must still be able to draw in the widget's coordinates.
void tst_NPluginWidget::paintOfAnAreaHandsABitmapOfItsSize()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(100, 80);
    startWindowless(fixture, widget);
    // The numbers are left, top, right, bottom with the far edges excluded, so this fills 5 by 5
    // pixels.
    QCOMPARE(fixture.run("fill #ff0000ff 15,25,20,30"), 1);

    QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::green);
    // The area's top-left lands at the offset.
    widget.render(&image, QPoint(10, 20), QRegion(10, 20, 30, 40));
    // The part starts at 10,20 and measures 30 by 40, logged as corners 10,20,40,60. The shift of
    // -10,-20 moves widget coordinates onto the bitmap: the fill at 15,25 lands on its pixel 5,5.
    QCOMPARE(fixture.lines("paint"), QStringList {"paint rect=10,20,40,60 bitmap=30x40 shift=-10,-20"});
    // The fill lands where the plug-in put it; the rest of the area is the
    // bitmap's own white, and nothing outside the area is painted.
    QCOMPARE(TavlonTest::countColor(image, QRect(15, 25, 5, 5), Qt::blue), 25);
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::blue), 25);
    QCOMPARE(TavlonTest::countColor(image, QRect(10, 20, 30, 40), Qt::white), 30 * 40 - 25);
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::green), 100 * 80 - 30 * 40);
}

// The fill has alpha 128 of 255. Over the blue page that gives red 128 and blue 127; in opaque
// mode the bitmap starts white, so green and blue are left at 127 beside full red. Where nothing
// is painted, the page or the white shows.
void tst_NPluginWidget::transparentModeStartsClearAndComposes_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("painted");
    QTest::addColumn<QColor>("unpainted");

    // Half-transparent red over a blue page.
    QTest::newRow("transparent") << true << QColor(128, 0, 127) << QColor(Qt::blue);
    QTest::newRow("opaque") << false << QColor(255, 127, 127) << QColor(Qt::white);
}

void tst_NPluginWidget::transparentModeStartsClearAndComposes()
{
    QFETCH(bool, transparent);
    QFETCH(QColor, painted);
    QFETCH(QColor, unpainted);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_FILL", "#80ff0000");
    QWidget page;
    page.resize(100, 100);
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    page.setPalette(palette);
    // The page owns the widget. It is declared after the fixture, so the plug-in is stopped while
    // the fixture still exists.
    auto *widget = new TestPluginWidget(fixture.logPath(), &page);
    widget->setGeometry(0, 0, 100, 100);
    startWindowless(fixture, *widget, transparent ? ",4:set" : "");
    QCOMPARE(fixture.run("fill #80ff0000 0,0,50,50"), 1);
    const QImage image = TavlonTest::renderWidget(&page);
    // A tolerance of 2 per channel allows for rounding in the blending.
    QVERIFY2(TavlonTest::countColor(image, QRect(0, 0, 50, 50), painted, 2) == 2500,
        qPrintable(QVariant(image.pixelColor(10, 10)).toString()));
    QCOMPARE(TavlonTest::countColor(image, QRect(60, 60, 40, 40), unpainted), 1600);
}

void tst_NPluginWidget::invalidateRectUpdatesExclusiveCorners()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(200, 100);
    startWindowless(fixture, widget);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(!widget.paints.isEmpty());
    // Takes care of paints still pending from show() before the list is cleared, so that the next
    // entry comes from the invalidation.
    QCoreApplication::processEvents();
    widget.paints.clear();

    // Left 20, top 10, right 40, bottom 30.
    QCOMPARE(fixture.run("invalidate 20,10,40,30"), 0);
    // The rectangle reaches the widget as top, left, bottom, right, so the first two and the last
    // two numbers appear swapped against the action's text.
    QCOMPARE(widget.calls, QStringList {"invalidateRect 10,20,30,40"});
    QTRY_COMPARE(widget.paints.size(), 1);
    // Right 40 and bottom 30 lie outside the rectangle, while QRect's corner is its last pixel:
    // 39,29, which makes 20 by 20.
    QCOMPARE(widget.paints.first(), QRect(QPoint(20, 10), QPoint(39, 29)));
    QCOMPARE(fixture.lines("paint").last(), QString("paint rect=20,10,40,30 bitmap=20x20 shift=-20,-10"));

    widget.paints.clear();
    QCOMPARE(fixture.run("invalidate all"), 0);
    QTRY_COMPARE(widget.paints.size(), 1);
    QCOMPARE(widget.paints.first(), widget.rect());
}

// Regions are given as rectangles of left, top, right, bottom joined with "+". The painted area is
// the box around them: 0,0,10,10 and 20,30,40,50 give 40 by 50 pixels from the origin. An empty
// region and a bad handle also return 0 but paint nothing.
void tst_NPluginWidget::invalidateRegionUsesTheBox_data()
{
    QTest::addColumn<QByteArray>("region");
    QTest::addColumn<int>("result");
    QTest::addColumn<QRect>("painted"); // empty: nothing painted

    QTest::newRow("rectangle") << QByteArray("5,6,15,26") << 0 << QRect(5, 6, 10, 20);
    QTest::newRow("two rectangles: their box") << QByteArray("0,0,10,10+20,30,40,50") << 0 << QRect(0, 0, 40, 50);
    QTest::newRow("empty region") << QByteArray("empty") << 0 << QRect();
    QTest::newRow("bad handle") << QByteArray("bad") << 0 << QRect();
}

void tst_NPluginWidget::invalidateRegionUsesTheBox()
{
    QFETCH(QByteArray, region);
    QFETCH(int, result);
    QFETCH(QRect, painted);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(200, 100);
    startWindowless(fixture, widget);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(!widget.paints.isEmpty());
    QCoreApplication::processEvents();
    widget.paints.clear();

    QCOMPARE(fixture.run("invalidateregion " + region), 0);
    QCOMPARE(widget.calls, QStringList {QString("invalidateRegion %1").arg(result)});
    // An update is delivered with the next pass of the event loop.
    QCoreApplication::processEvents();
    // The passes are made explicitly because the rows without a paint have nothing to wait for.
    QCoreApplication::processEvents();
    if (painted.isEmpty())
        QVERIFY(widget.paints.isEmpty());
    else
        QCOMPARE(widget.paints, QList<QRect> {painted});
}

void tst_NPluginWidget::forceRedrawPaintsAtOnce()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(50, 50);
    startWindowless(fixture, widget);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(!widget.paints.isEmpty());
    widget.paints.clear();
    QCOMPARE(fixture.run("redraw"), 0);
    QCOMPARE(widget.calls, QStringList {"forceRedraw"});
    // No event loop runs between the call and this check, so the paint must have happened inside
    // forceRedraw, and over the whole widget.
    QCOMPARE(widget.paints, QList<QRect> {widget.rect()});
}

// A row names the mode, the handler in which the plug-in acts, and the actions it takes there.
// Windowed rows with a bare redraw are missing, since without an invalidation or a fill there
// would be nothing to paint.
void tst_NPluginWidget::paintingCallsInsideHandlersNeverNest_data()
{
    QTest::addColumn<bool>("windowed");
    QTest::addColumn<QString>("trigger"); // the handler the actions run in
    QTest::addColumn<QStringList>("actions");

    const QStringList redraw {"redraw"};
    // A window paints now only what was invalidated before.
    const QStringList invalidateAndRedraw {"invalidate all", "redraw"};
    QTest::newRow("windowless paint: redraw") << false << "paint" << redraw;
    QTest::newRow("windowless paint: invalidate, redraw") << false << "paint" << invalidateAndRedraw;
    QTest::newRow("windowless paint: region, redraw")
        << false << "paint" << QStringList {"invalidateregion 0,0,20,20", "redraw"};
    QTest::newRow("windowless paint: fill") << false << "paint" << QStringList {"fill #ff0000ff"};
    QTest::newRow("windowed paint: invalidate, redraw") << true << "paint" << invalidateAndRedraw;
    QTest::newRow("windowed paint: invalidate, update window")
        << true << "paint" << QStringList {"invalidate all", "updatewindow"};
    QTest::newRow("windowed paint: fill, redraw") << true << "paint" << QStringList {"fill #ff0000ff", "redraw"};
    QTest::newRow("windowless press: redraw") << false << "click 0,0,100,100" << redraw;
    QTest::newRow("windowed press: invalidate, redraw") << true << "click 0,0,100,100" << invalidateAndRedraw;
    QTest::newRow("windowless write: redraw") << false << "write" << redraw;
    QTest::newRow("windowed write: invalidate, redraw") << true << "write" << invalidateAndRedraw;
}

// Runs painting actions from inside the plug-in's own handlers, then reads the log as a sequence
// of begin and end lines. Two things must hold: the requested paint does take place, and it does
// not start while another is in progress.
void tst_NPluginWidget::paintingCallsInsideHandlersNeverNest()
{
    QFETCH(bool, windowed);
    QFETCH(QString, trigger);
    QFETCH(QStringList, actions);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    // Each line reads "handler: action", such as "paint: redraw", and tells the plug-in what to do
    // when that handler runs.
    QStringList scenario;
    for (const QString &action : actions)
        scenario << trigger + ": " + action;
    QVERIFY(TavlonTest::writeScenario(fixture.path("scenario"), scenario));
    fixture.set("TVL_TESTPLUGIN_SCENARIO", QFile::encodeName(fixture.path("scenario")));
    fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    fixture.set("TVL_TESTPLUGIN_FILL", "#ff00ff00");
    TestPluginWidget widget(fixture.logPath());
    // Answers each request with 100 bytes, so the rows with the "write" trigger get an NPP_Write
    // in which to act.
    connect(&widget, &NPluginWidget::getUrl, &widget, [](NPluginStreamArgs &args) {
        auto *buffer = new QBuffer;
        buffer->setData(QByteArray(100, 'x'));
        buffer->open(QIODevice::ReadOnly);
        args.setDevice(buffer);
    });
    widget.resize(100, 100);
    if (windowed)
        widget.setActive(true);
    else
        startWindowless(fixture, widget);
    QVERIFY(widget.isActive());
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(!fixture.lines("end of paint 1").isEmpty());

    // Inside a paint the asked paint follows it; elsewhere a redraw paints inside the call.
    QString handlerDone = "end of paint 1";
    if (trigger != "paint") {
        handlerDone = "handler";
        fixture.mark(handlerDone);
    }
    if (trigger.startsWith("click")) {
        // In windowed mode the press has to go to the plug-in's surface, because the host widget
        // does not pass its own input on.
        QWidget *target = windowed ? widget.findChild<QWidget *>("NetscapeWindowClass") : &widget;
        QVERIFY(target);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    } else if (trigger == "write") {
        QCOMPARE(fixture.run("get a.bin"), 0);
        QCoreApplication::sendPostedEvents(&widget);
    }
    QTRY_VERIFY(!fixture.lines(QString("action %1 result=").arg(actions.last())).isEmpty());

    // What the handler asked for is painted, and never inside a paint in progress.
    const auto paintsAfterTheHandler = [&fixture, &handlerDone] {
        const QStringList log = fixture.log();
        return log.mid(log.indexOf(handlerDone)).filter(QRegularExpression("^paint rect=")).size();
    };
    QTRY_VERIFY(paintsAfterTheHandler() > 0);
    // Each begin raises the depth and each end lowers it. A nested paint would reach 2, and a
    // paint without an end would leave the final depth above 0.
    int depth = 0;
    for (const QString &line : fixture.log()) {
        if (line.startsWith("paint rect="))
            QVERIFY2(++depth == 1, "a paint began inside another");
        else if (line.startsWith("end of paint"))
            --depth;
    }
    QCOMPARE(depth, 0);
    // The plug-in started out with a green fill. A blue grab shows that the colour set inside the
    // handler is the one painted afterwards.
    if (actions.first().startsWith("fill")) {
        const QImage image = widget.grab().toImage();
        QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::blue), 100 * 100);
    }
}

// The status text arrives complete, blank included. The popup action shows up as a pair, so an
// enabled state that was pushed is popped again.
void tst_NPluginWidget::statusAndPopupsReachTheWidget()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    startWindowless(fixture, widget);
    QSignalSpy status(&widget, &NPluginWidget::setStatus);
    QCOMPARE(fixture.run("status Loading movie"), 0);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toString(), QString("Loading movie"));
    QCOMPARE(fixture.run("popups"), 0);
    QCOMPARE(widget.calls, (QStringList {"pushPopupsEnabledState 1", "popPopupsEnabledState"}));
}

// Checks that the plug-in gets a child widget of the host as its window, and that the native
// handle in the log leads back to that widget.
void tst_NPluginWidget::windowedInstanceGetsASurface()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(469, 332));
    const QStringList windows = fixture.lines("NPP_SetWindow");
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first().startsWith("NPP_SetWindow type=1 window=set width=469 height=332 clip=0,0,332,469"));

    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    QCOMPARE(children.size(), 1);
    QWidget *surface = children.first();
    QCOMPARE(surface->objectName(), QString("NetscapeWindowClass"));
    QCOMPARE(surface->geometry(), QRect(0, 0, 469, 332));
    QVERIFY(!surface->isHidden());
    // The plug-in's window is the surface, carrying its instance; the parent
    // window the plug-in is told of is the widget's own.
    bool ok = false;
    // The log holds the handle as text; base 16 accepts its "0x" prefix, and ok tells whether a
    // number was found at all.
    const auto handle = reinterpret_cast<NWWindow>(field(windows.first(), "handle").toULongLong(&ok, 16));
    QVERIFY(ok);
    QCOMPARE(NativeWindow::widget(handle), surface);
    QVERIFY(nwGetProp(handle, "nplugin-prop"));
    QVERIFY(handle != NativeWindow::attachWidget(widget.get()));
    // This plug-in has not put its own procedure on the window, so the host's is still the one
    // installed.
    QCOMPARE(nwGetWindowLong(handle, NW_GWL_WNDPROC), reinterpret_cast<intptr_t>(NPluginInstance::pluginWindowProc));

    // A resize reaches window and plug-in at the next paint.
    widget->resize(300, 200);
    // Resizing the host is not enough by itself; rendering it is what adjusts the surface and
    // calls NPP_SetWindow again.
    TavlonTest::renderWidget(widget.get());
    QCOMPARE(surface->geometry(), QRect(0, 0, 300, 200));
    QVERIFY(fixture.lines("NPP_SetWindow").last().startsWith("NPP_SetWindow type=1 window=set width=300 height=200"));
}

// With a subclassed window, message 15 passes the host's hook, then the plug-in's procedure, and
// the plug-in paints from there. The three lines must follow each other directly.
void tst_NPluginWidget::windowedPaintGoesThroughHostThenPlugin()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    fixture.set("TVL_TESTPLUGIN_FILL", "#ff00ff00");
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(80, 60));
    // The mark separates the messages of the start from those caused by the grab.
    fixture.mark("grab");
    const QImage image = widget->grab().toImage();
    QCOMPARE(TavlonTest::countColor(image, image.rect(), Qt::green), 80 * 60);
    const QStringList log = fixture.log();
    const QStringList afterGrab = log.mid(log.indexOf("grab") + 1);
    const int hook = afterGrab.indexOf("hook message=15");
    QVERIFY(hook >= 0);
    QCOMPARE(afterGrab.value(hook + 1), QString("wndproc message=15"));
    QCOMPARE(afterGrab.value(hook + 2), QString("paint rect=0,0,80,60 bitmap=80x60 shift=0,0"));
}

// The fill colour is set, but the plug-in has no procedure on the window and so gets no chance to
// paint it: all 1200 pixels keep the palette's window colour.
void tst_NPluginWidget::windowedWithoutSubclassPaintsTheBackground()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_FILL", "#ff00ff00");
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(40, 30));
    const QImage image = widget->grab().toImage();
    // The window class's background, through the host's procedure only.
    QCOMPARE(TavlonTest::countColor(image, image.rect(), widget->palette().color(QPalette::Window)), 40 * 30);
    QVERIFY(fixture.lines("hook message=15").size() >= 1);
    QVERIFY(fixture.lines("wndproc").isEmpty());
}

void tst_NPluginWidget::windowedPressReachesThePluginProcedure()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(80, 60));
    QWidget *surface = widget->findChild<QWidget *>("NetscapeWindowClass");
    QVERIFY(surface);
    QTest::mousePress(surface, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    QCOMPARE(fixture.lines("hook message=513").size(), 1);
    // The position is packed with y in the upper 16 bits and x in the lower: (9 << 16) | 7 is
    // 0x90007. The shift key gives wParam 4.
    QCOMPARE(fixture.lines("wndproc message=513"), QStringList {"wndproc message=513 wParam=0x4 lParam=0x90007"});
    QVERIFY(fixture.lines("NPP_HandleEvent").isEmpty());
}

// The plug-in installs its procedure when it is handed the window a second time, after the host's
// is in place. If the two procedures passed a message back and forth, the press would be logged
// more than once or not return.
void tst_NPluginWidget::lateSubclassDoesNotLoop()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_SUBCLASS", "late");
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(80, 60));
    // The second window handed over comes with the next paint.
    TavlonTest::renderWidget(widget.get());
    QCOMPARE(fixture.lines("subclass"), QStringList {"subclass done"});
    QWidget *surface = widget->findChild<QWidget *>("NetscapeWindowClass");
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(1, 2));
    // Once each: the plug-in's procedure in front, then the host's.
    QCOMPARE(fixture.lines("wndproc message=513").size(), 1);
    QCOMPARE(fixture.lines("hook message=513").size(), 1);
    const QStringList log = fixture.log();
    // The order is the reverse of the early subclass, where the hook is logged first: the
    // procedure installed last is the first to see the message.
    QVERIFY(log.indexOf(QRegularExpression("^wndproc message=513.*")) < log.indexOf("hook message=513"));
}

void tst_NPluginWidget::windowedStopWithdrawsAndDestroysTheWindow()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    const std::unique_ptr<TestPluginWidget> widget = startedWidget(fixture, QSize(80, 60));
    // The guarded pointer becomes null when the surface is deleted, which is how the test sees
    // that the stop destroyed it.
    QPointer<QWidget> surface = widget->findChild<QWidget *>("NetscapeWindowClass");
    QVERIFY(surface);
    fixture.mark("stop");
    widget->setActive(false);
    QVERIFY(!surface);
    const QStringList log = fixture.log();
    const QStringList afterStop = log.mid(log.indexOf("stop") + 1);
    // The order matters. The window is withdrawn first, with its last size, and then the instance
    // is destroyed. The surface goes next and still sends message 2 through the plug-in's
    // procedure, so this has to come before the library is shut down and its code unloaded.
    QCOMPARE(
        afterStop.value(0), QString("NPP_SetWindow type=1 window=null width=80 height=60 clip=0,0,60,80 handle=(nil)"));
    QCOMPARE(afterStop.value(1), QString("NPP_Destroy"));
    QCOMPARE(afterStop.value(2), QString("hook message=2"));
    QCOMPARE(afterStop.value(3), QString("wndproc message=2 wParam=0 lParam=0"));
    QCOMPARE(afterStop.value(4), QString("NP_Shutdown"));
}

void tst_NPluginWidget::windowedInputIsNotTranslated()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    // Qt creates input events as accepted, so finding them unaccepted afterwards shows that the
    // widget declined them instead of leaving them alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QVERIFY(!press.isAccepted());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&widget, &key);
    QVERIFY(!key.isAccepted());
    QVERIFY(fixture.lines("NPP_HandleEvent").isEmpty());
}

// Button messages carry just the modifiers in wParam: 4 for shift, 8 for ctrl, 12 for both. Moves
// add the held buttons: 0x10 for the middle one, 3 for left and right together, so with ctrl that
// is 0xB. The position 30,40 is packed as (40 << 16) | 30.
void tst_NPluginWidget::mouseInput_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");

    const int press = QEvent::MouseButtonPress, release = QEvent::MouseButtonRelease;
    const int dbl = QEvent::MouseButtonDblClick, move = QEvent::MouseMove;
    const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    const quintptr point = (40 << 16) | 30;
    QTest::newRow("left press") << press << left << left << 0 << QStringList {eventLine(513, 0, point)};
    QTest::newRow("left release, ctrl") << release << left << 0 << ctrl << QStringList {eventLine(514, 8, point)};
    QTest::newRow("left double click") << dbl << left << left << 0 << QStringList {eventLine(515, 0, point)};
    QTest::newRow("right press, shift") << press << right << right << shift << QStringList {eventLine(516, 4, point)};
    QTest::newRow("right release") << release << right << 0 << 0 << QStringList {eventLine(517, 0, point)};
    QTest::newRow("right double click") << dbl << right << right << 0 << QStringList {eventLine(518, 0, point)};
    QTest::newRow("middle press, ctrl and shift, held flags not sent")
        << press << middle << (middle | left) << (ctrl | shift) << QStringList {eventLine(519, 12, point)};
    QTest::newRow("middle release") << release << middle << 0 << 0 << QStringList {eventLine(520, 0, point)};
    QTest::newRow("middle double click") << dbl << middle << middle << 0 << QStringList {eventLine(521, 0, point)};
    QTest::newRow("move") << move << 0 << 0 << 0 << QStringList {eventLine(512, 0, point)};
    QTest::newRow("move, middle held") << move << 0 << middle << 0 << QStringList {eventLine(512, 0x10, point)};
    QTest::newRow("move, left and right held, ctrl")
        << move << 0 << (left | right) << ctrl << QStringList {eventLine(512, 0xB, point)};
    // The back and forward buttons have no message here, so the plug-in hears nothing of them and
    // the event is left unaccepted.
    QTest::newRow("extra button press") << press << int(Qt::BackButton) << int(Qt::BackButton) << 0 << QStringList();
    QTest::newRow("extra button double click")
        << dbl << int(Qt::ForwardButton) << int(Qt::ForwardButton) << 0 << QStringList();
}

// Sends one event built from the row to a windowless plug-in. An empty list of expected lines also
// means that the event must end up unaccepted.
void tst_NPluginWidget::mouseInput()
{
    QFETCH(int, type);
    QFETCH(int, button);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(QStringList, expected);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.resize(100, 100);
    startWindowless(fixture, widget);
    QMouseEvent event(QEvent::Type(type), QPointF(30, 40), Qt::MouseButton(button), Qt::MouseButtons(buttons),
        Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(&widget, &event);
    QCOMPARE(fixture.lines("NPP_HandleEvent"), expected);
    // Accepted only when the plug-in handled it.
    QCOMPARE(event.isAccepted(), !expected.isEmpty());
}

// Keys are translated to other codes: A to 0x41, the left arrow to 0x25, and 5 with the keypad
// modifier to 0x65. Events 256 and 257 are press and release, and the release carries 0x8000 in
// lParam. The shift key held with A does not appear in the event. Focus in and out arrive as 7 and
// 8.
void tst_NPluginWidget::keysAndFocus()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    startWindowless(fixture, widget);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    QApplication::sendEvent(&widget, &press);
    QVERIFY(press.isAccepted());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5");
    QApplication::sendEvent(&widget, &keypad);
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(&widget, &focusIn);
    QVERIFY(focusIn.isAccepted());
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(&widget, &focusOut);
    QCOMPARE(fixture.lines("NPP_HandleEvent"),
        (QStringList {eventLine(256, 0x41, 0), eventLine(257, 0x25, 0x8000), eventLine(256, 0x65, 0),
            eventLine(7, 0, 0), eventLine(8, 0, 0)}));
}

// The plug-in declines events 513 and 256 but still receives them, so three events are logged. The
// release between them is accepted, which shows that one refusal does not affect the events after
// it.
void tst_NPluginWidget::unhandledEventsStayUnaccepted()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_UNHANDLED", "513,256");
    TestPluginWidget widget(fixture.logPath());
    startWindowless(fixture, widget);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QVERIFY(!press.isAccepted());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    QVERIFY(release.isAccepted());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QApplication::sendEvent(&widget, &key);
    QVERIFY(!key.isAccepted());
    QCOMPARE(fixture.lines("NPP_HandleEvent").size(), 3);
}

// Without an instance a press keeps the accepted state it was created with, unlike a press on a
// widget with a running windowed plug-in, which comes back unaccepted.
void tst_NPluginWidget::eventsWithoutInstanceKeepTheirState()
{
    PluginFixture fixture;
    TestPluginWidget widget(fixture.logPath());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(press.isAccepted());
    QApplication::sendEvent(&widget, &press);
    QVERIFY(press.isAccepted());
}

// The plug-in chooses a cursor by an action, and the widget's cursor is checked after the next
// mouse event. Enter and leave reach the plug-in as event 512 as well, so the count goes from 1
// after the move to 2 and then 3.
void tst_NPluginWidget::cursorFollowsThePlugin()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    startWindowless(fixture, widget);
    QCOMPARE(fixture.run("cursor hand"), 0);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QCOMPARE(widget.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(fixture.run("cursor ibeam"), 0);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&widget, &enter);
    QCOMPARE(widget.cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(fixture.lines("NPP_HandleEvent event=512").size(), 2);
    QCOMPARE(fixture.run("cursor arrow"), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    QCOMPARE(widget.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(fixture.lines("NPP_HandleEvent event=512").size(), 3);
}

// As the class with Q_OBJECT is defined in this source file, its moc output has to be included
// after it.
TVL_TEST_MAIN(tst_NPluginWidget)
#include "tst_npluginwidget.moc"
