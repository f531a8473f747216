/*
 * Loads a test plug-in through PluginFixture and TestPluginWidget and checks the objects a page
 * offers it: window, document, navigator and the plug-in's element. The tests look from two sides:
 * evaluateScript runs in the page itself, while fixture.run sends a command to the plug-in, which
 * acts on the page and writes its results to a log that the tests read back. The order is the same
 * throughout: the fixture first, then a widget on its log path, then setActive(true) before a
 * script or command is tried. Switching the widget off ends the instance, which the restart and
 * release tests rely on.
 */
#include "testsupport.h"

#include "modalguard.h"
#include "npluginscriptobjects.h"
#include "pluginwidgetfixture.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>

using namespace Tavlon;
using TavlonTest::ModalGuard;
using TavlonTest::PluginFixture;
using TavlonTest::TestPluginWidget;

namespace {

// The id of the object an "object allocate" line made, by its place among them.
QString objectId(const QStringList &log, int index)
{
    int seen = 0;
    for (const QString &line : log) {
        // The counter moves on lines with the prefix alone, because && skips seen++ for the
        // others. Index 1 therefore means the second allocation, whatever was logged between the
        // two.
        if (line.startsWith("object allocate id=") && seen++ == index)
            return line.mid(int(strlen("object allocate id=")));
    }
    // With too few allocations the answer is empty, which the caller has to check before using it
    // as an id.
    return QString();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class tst_NPluginPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void windowIsItsOwnWindowAndTop();
    void documentUrlIsIndexInTheCurrentDirectory();
    void navigatorAnswers_data();
    void navigatorAnswers();
    void elementIsTheWidget();
    void elementSizeFromThePluginIsClamped_data();
    void elementSizeFromThePluginIsClamped();
    void alertShowsACriticalBoxWithoutTitle();
    void functionDoesNothing();
    void restartGivesAFreshPage();
    void pluginObjectsThroughThePage();
    void pageObjectsAreReleasedBeforeShutdown();
};

// Qt Test calls this once, ahead of the first test.
void tst_NPluginPage::initTestCase()
{
    TavlonTest::warmUpScriptEngine();
}

void tst_NPluginPage::windowIsItsOwnWindowAndTop()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QVERIFY(widget.evaluateScript("window.top === window").toBool());
    QVERIFY(widget.evaluateScript("window.window === window && top === window").toBool());
    // strictlyEquals compares objects by identity, so the script's window and the one handed to
    // C++ must be one object, not two that look alike.
    QVERIFY(widget.evaluateScript("window").strictlyEquals(widget.windowScriptObject()));
    // The same through the plug-in's own evaluation on its window object.
    QCOMPARE(fixture.run("eval window.top === window"), 1);
    // Comparing with a whole list also proves that exactly one eval was logged so far. After the
    // next command there are two, hence last() below.
    QCOMPARE(fixture.lines("action eval"), QStringList {"action eval window.top === window result=1 value=bool:1"});
    QVERIFY(fixture.run("eval document.URL == location.href && location.toString() == document.URL") == 1);
    QVERIFY(fixture.lines("action eval").last().endsWith("value=bool:1"));
}

// The working directory is changed for the life of the page's first evaluation, to show that the
// document URL follows it.
void tst_NPluginPage::documentUrlIsIndexInTheCurrentDirectory()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    const QString folder = fixture.path("a page folder");
    QVERIFY(QDir().mkpath(folder));
    const QString saved = QDir::currentPath();
    // The switch comes before the widget exists, so the result holds whether the URL is fixed at
    // construction, at activation or on first use.
    QVERIFY(QDir::setCurrent(folder));
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    const QString url = widget.evaluateScript("document.URL").toString();
    QDir::setCurrent(saved);

    // The current directory is reported with symbolic links resolved, so the expected path has to
    // be canonical too, or a linked temporary folder would not match.
    const QString current = QFileInfo(folder).canonicalFilePath();
    // The folder name contains spaces. QUrl::toString leaves them readable instead of writing %20,
    // which is why the plain concatenation below matches as well.
    QCOMPARE(url, QUrl::fromLocalFile(current + "/index.html").toString());
    // Three slashes before an absolute Unix path.
    QCOMPARE(url, "file://" + current + "/index.html");
    QVERIFY(!url.startsWith("file:////"));
    // Asked again after the old directory is back, the function must give that one: it does not
    // remember the folder the widget saw.
    QCOMPARE(npluginDocumentUrl(), QUrl::fromLocalFile(saved + "/index.html").toString());
}

void tst_NPluginPage::navigatorAnswers_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("answer");

    const QString agent = "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.1) Gecko/20061010 Firefox/2.0";
    QTest::newRow("appName") << "navigator.appName"
                             << "Netscape";
    // The first 8 characters are "Mozilla/", so the expected version starts at "5.0 (Windows".
    QTest::newRow("appVersion") << "navigator.appVersion" << agent.mid(8);
    QTest::newRow("platform") << "navigator.platform"
                              << "Win32";
    QTest::newRow("userAgent") << "navigator.userAgent" << agent;
    // The page has no built-ins such as String: scripts use its objects only.
    QTest::newRow("cookieEnabled") << "navigator.cookieEnabled ? 'on' : 'off'"
                                   << "off";
    // An undefined property would also give 'off' in the row above. The type check tells a real
    // false from a missing answer.
    QTest::newRow("cookieEnabled is a boolean") << "typeof navigator.cookieEnabled"
                                                << "boolean";
}

void tst_NPluginPage::navigatorAnswers()
{
    QFETCH(QString, expression);
    QFETCH(QString, answer);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(widget.evaluateScript(expression).toString(), answer);
}

// Reads and writes the size through the element and expects the widget's own geometry to follow,
// with no copy in between.
void tst_NPluginPage::elementIsTheWidget()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QWidget page;
    page.resize(800, 600);
    auto *widget = new TestPluginWidget(fixture.logPath(), &page);
    widget->setGeometry(10, 20, 469, 332);
    widget->setActive(true);
    QScriptValue element = widget->elementScriptObject();
    QVERIFY(element.isObject());
    QCOMPARE(element.property("clientWidth").toInt32(), 469);
    QCOMPARE(element.property("clientHeight").toInt32(), 332);
    element.setProperty("clientWidth", 300);
    // A new width leaves the position and the height of 332 alone; the next step does the same for
    // the height.
    QCOMPARE(widget->geometry(), QRect(10, 20, 300, 332));
    element.setProperty("clientHeight", 100);
    QCOMPARE(widget->geometry(), QRect(10, 20, 300, 100));

    // A widget can have focus only in an active window, so the page is shown, exposed and
    // activated before focus is called.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    // The element is passed as the script's this, as in element.focus().
    element.property("focus").call(element);
    // Window activation may take some turns of the event loop, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(widget->hasFocus());

    // The plug-in reaches the same element object.
    QCOMPARE(fixture.run("getvalue 16"), 0);
}

// Makes eight rows: four values for the width and the same four for the height.
void tst_NPluginPage::elementSizeFromThePluginIsClamped_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QSize>("size");

    for (const char *property : {"clientWidth", "clientHeight"}) {
        const bool width = QByteArray(property) == "clientWidth";
        // The side not under test keeps its starting extent: 300 gives 300x332 for clientWidth and
        // 469x300 for clientHeight.
        const auto sized = [width](int extent) { return width ? QSize(extent, 332) : QSize(469, extent); };
        QTest::newRow(qPrintable(QString("%1 smallest").arg(property)))
            << property << qint64(std::numeric_limits<int32_t>::min()) << sized(0);
        QTest::newRow(qPrintable(QString("%1 negative").arg(property))) << property << qint64(-1) << sized(0);
        QTest::newRow(qPrintable(QString("%1 ordinary").arg(property))) << property << qint64(300) << sized(300);
        // 2147483647 is beyond what a widget can have, so the size stops at QWIDGETSIZE_MAX, while
        // negative values stop at 0.
        QTest::newRow(qPrintable(QString("%1 largest").arg(property)))
            << property << qint64(std::numeric_limits<int32_t>::max()) << sized(QWIDGETSIZE_MAX);
    }
}

void tst_NPluginPage::elementSizeFromThePluginIsClamped()
{
    QFETCH(QString, property);
    QFETCH(qint64, value);
    QFETCH(QSize, size);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QWidget page;
    auto *widget = new TestPluginWidget(fixture.logPath(), &page);
    // At the left edge a width, and below it a height, that overflow when added to the position.
    widget->setGeometry(0, 20, 469, 332);
    widget->setActive(true);
    QCOMPARE(fixture.run(QString("setelement %1 %2").arg(property).arg(value).toUtf8()), 1);
    // Clamping must not shift the widget: the top left corner stays at (0, 20).
    QCOMPARE(widget->geometry(), QRect(QPoint(0, 20), size));
    // Reading the property gives the size in effect, so after -1 it is 0 and not the number sent.
    QCOMPARE(widget->elementScriptObject().property(property).toInt32(),
        property == "clientWidth" ? size.width() : size.height());
}

void tst_NPluginPage::alertShowsACriticalBoxWithoutTitle()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    // The guard exists before the alert is invoked, so that it can record the box.
    ModalGuard guard;
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(fixture.run("invoke alert <b>hi</b>"), 1);
    QCOMPARE(guard.messageBoxCount(), 1);
    const ModalGuard::MessageBoxRecord box = guard.lastMessageBox();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString());
    QCOMPARE(box.text, QString("<b>hi</b>"));
    // The default text format would detect the tags and show "hi" in bold. Plain text keeps the
    // message as the script wrote it.
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_NPluginPage::functionDoesNothing()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(fixture.run("invoke Function"), 1);
    // The call succeeds, yet hands back no value: result=1 with void.
    QCOMPARE(fixture.lines("action invoke"), QStringList {"action invoke Function result=1 value=void"});
}

// A mark set on the first window shows whether a later window is really new.
void tst_NPluginPage::restartGivesAFreshPage()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    const QScriptValue first = widget.windowScriptObject();
    widget.evaluateScript("window.mark = 1");
    QVERIFY(widget.evaluateScript("window.mark").toInt32() == 1);
    widget.setActive(false);
    // The window is asked for while the widget is inactive, and it is already a different object.
    const QScriptValue second = widget.windowScriptObject();
    QVERIFY(!second.strictlyEquals(first));
    QVERIFY(!widget.evaluateScript("window.mark").isValid() || widget.evaluateScript("window.mark").isUndefined());
    widget.setActive(true);
    // Activating again keeps this page instead of making a third, so scripts set up between the
    // two calls stay in use.
    QVERIFY(widget.windowScriptObject().strictlyEquals(second));
    QVERIFY(widget.evaluateScript("window.top === window && window.document.URL.length > 0").toBool());
    // The new instance gets the new window object.
    QCOMPARE(fixture.run("eval typeof window.mark == 'undefined'"), 1);
    QVERIFY(fixture.lines("action eval").last().endsWith("value=bool:1"));
}

void tst_NPluginPage::pluginObjectsThroughThePage()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    // After expose, the plug-in's object is a global of the page under the given name.
    QCOMPARE(fixture.run("expose x"), 1);
    QCOMPARE(widget.evaluateScript("x.add(1, 2.5)").toNumber(), 3.5);
    // A page object handed to the plug-in and back is the same object.
    QVERIFY(widget.evaluateScript("x.echo(window) === window").toBool());
    QCOMPARE(widget.evaluateScript("x.echo('gr\\u00fc\\u00df')").toString(), QString::fromUtf8("grüß"));
    QCOMPARE(widget.evaluateScript("x.value = 7; x.value").toInt32(), 7);
    // The refused assignment becomes a script exception. The final m is the value of the whole
    // script: the message, or 'none' if nothing was thrown.
    QCOMPARE(widget.evaluateScript("var m = 'none'; try { x.value = 'bad' } catch (e) { m = e.message } m").toString(),
        QString("Error while set property to object"));
    // The same refusal seen from the plug-in is a failed eval, and the value read next is still
    // the 7 set before.
    QCOMPARE(fixture.run("eval x.value = 'bad'"), 0);
    QCOMPARE(fixture.run("eval x.value"), 1);
    // Numbers reach the plug-in as doubles.
    QVERIFY(fixture.lines("action eval").last().endsWith("value=double:7"));
    // A function of the page that throws, called by the plug-in, fails.
    widget.evaluateScript("window.boom = function () { throw new Error('boom'); }");
    QCOMPARE(fixture.run("invoke boom"), 0);
    // The exception from boom must not linger: the next evaluation works.
    QCOMPARE(fixture.run("eval 1 + 1"), 1);
}

// Compares the log positions of two objects' ends, one let go by the page early and one held until
// the instance is gone.
void tst_NPluginPage::pageObjectsAreReleasedBeforeShutdown()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(fixture.run("expose dropped"), 1);
    QCOMPARE(fixture.run("expose kept"), 1);
    // This takes away the page's reference to the first object, so it can be collected while the
    // instance still runs.
    QCOMPARE(fixture.run("eval dropped = null"), 1);
    QCOMPARE(fixture.run("eval kept.value = 3"), 1);
    widget.setActive(false);

    const QStringList log = fixture.log();
    // Ids follow the order of the expose commands: place 0 is dropped, place 1 is kept.
    const QString dropped = objectId(log, 0);
    const QString kept = objectId(log, 1);
    QVERIFY(!dropped.isEmpty() && !kept.isEmpty() && dropped != kept);
    const int destroy = log.indexOf("NPP_Destroy");
    const int shutdown = log.indexOf("NP_Shutdown");
    // indexOf matches whole lines, so id=1 is not found in a line for id=10. A missing line gives
    // -1.
    const int droppedGone = log.indexOf("object deallocate id=" + dropped);
    const int keptGone = log.indexOf("object deallocate id=" + kept);
    // Collected before the instance ends; still held by the page, released
    // before the library shuts down.
    QVERIFY2(droppedGone >= 0 && droppedGone < destroy, qPrintable(log.join('\n')));
    // A missing NP_Shutdown line fails here too, as no position is below -1.
    QVERIFY2(keptGone > destroy && keptGone < shutdown, qPrintable(log.join('\n')));
}

// A Q_OBJECT class defined in a .cpp file needs its .moc file included after it.
TVL_TEST_MAIN(tst_NPluginPage)
#include "tst_npluginpage.moc"
