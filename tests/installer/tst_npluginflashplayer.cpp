/*
 * Starts the player widget against a logging test plug-in and compares what reaches NPP_New with
 * what was set on the player, then drives the page's script functions and checks the signals that
 * come back. Tests that start a plug-in create the fixture before the player, so the player is
 * destroyed first and can still stop its plug-in. Settings have to be made before setActive(true),
 * because the embed arguments are handed over at that moment. The expected argument lists are in
 * key order, not in the order of setting.
 */
#include "testsupport.h"

#include "flashplayer.h"
#include "imagetools.h"
#include "pluginwidgetfixture.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>

using namespace Tavlon;
using TavlonTest::PluginFixture;

namespace {

// The embed arguments of the last NPP_New, as "name=value".
QStringList arguments(const PluginFixture &fixture)
{
    // Reads the log from the start and empties the list at each "NPP_New type=" line, so after a
    // restart just the arguments of the newest start are left. The 12 cut off is the length of
    // "NPP_New arg ": the line "NPP_New arg quality=low" yields "quality=low".
    QStringList found;
    for (const QString &line : fixture.log()) {
        if (line.startsWith("NPP_New type="))
            found.clear();
        else if (line.startsWith("NPP_New arg "))
            found << line.mid(12);
    }
    return found;
}

// Removes exact strings, so it suits a player sized 469 x 332 only. With another size the width
// and height stay in the list and the comparison fails.
QStringList withoutSize(QStringList list)
{
    list.removeAll("height=332");
    list.removeAll("width=469");
    list.removeAll("type=application/x-shockwave-flash");
    return list;
}

// What the movie's script functions reported.
struct Reports
{
    // The lambdas capture this but are connected without a context object, so the connections last
    // as long as the player does. A Reports must therefore still exist whenever its player may
    // emit.
    explicit Reports(FlashPlayer *player)
    {
        QObject::connect(player, &FlashPlayer::script_OnProgress, [this](int percent) { progress << percent; });
        QObject::connect(player, &FlashPlayer::script_OnReadyStateChange, [this](int state) { states << state; });
        QObject::connect(
            player, &FlashPlayer::script_FSCommand, [this](const QString &command, const QScriptValue &args) {
                commands << command;
                // An invalid value would turn into an empty string, so it gets a text of its own.
                // That keeps "no argument given" apart from an argument that is empty.
                commandArgs << (args.isValid() ? args.toString() : QString("<invalid>"));
            });
    }

    QList<int> progress;
    QList<int> states;
    QStringList commands;
    QStringList commandArgs;
};

} // namespace

// The class has no data members, so tests share nothing through it. QtTest pairs parameters() with
// parameters_data() by the name suffix and runs it once for each row.
class tst_NPluginFlashPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void defaultsPassSizeAndType();
    void parameters_data();
    void parameters();
    void flashVarsArePercentEncoded();
    void keysOfEarlierStartsStay();
    void secondStartRestarts();
    void enumerationsAndProperties();
    void idlePictureShowsTheFlashBanner();
    void scriptFunctionsEmitSignals();
    void scriptFunctionsNeedThePagesWindow();
    void scriptFunctionsReachTheRestartedPage();
    void destructionStopsWhileThePlayerIsWhole();
};

void tst_NPluginFlashPlayer::initTestCase()
{
    TavlonTest::warmUpScriptEngine();
}

void tst_NPluginFlashPlayer::defaultsPassSizeAndType()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    player.resize(469, 332);
    player.setActive(true);
    QVERIFY(player.isActive());
    // With nothing set on the player there are still three arguments: the height, the type and the
    // width. Mode 1 is NP_EMBED.
    QCOMPARE(fixture.lines("NPP_New type="), QStringList {"NPP_New type=application/x-shockwave-flash mode=1 argc=3"});
    QCOMPARE(arguments(fixture), (QStringList {"height=332", "type=application/x-shockwave-flash", "width=469"}));
}

void tst_NPluginFlashPlayer::parameters_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<QStringList>("passed");

    // A braced list cannot be an operand of <<, so this function gives the rows below their types:
    // the first list becomes a QVariantMap and the second a QStringList.
    auto row = [](const char *name, const QVariantMap &settings, const QStringList &passed) {
        QTest::newRow(name) << settings << passed;
    };
    // The enumerators are stored in the map as plain numbers, so these rows also show that
    // setProperty() accepts a number for an enumeration property.
    row("quality low", {{"quality", FlashPlayer::fqLow}}, {"quality=low"});
    row("quality high", {{"quality", FlashPlayer::fqHigh}}, {"quality=high"});
    row("quality autolow", {{"quality", FlashPlayer::fqAutolow}}, {"quality=autolow"});
    // fgMedium is a value of its own in the enumeration, yet the plug-in sees the same as for
    // fqNone: no quality argument at all.
    row("quality medium passes nothing", {{"quality", FlashPlayer::fgMedium}}, {});
    row("quality autohigh", {{"quality", FlashPlayer::fqAutohigh}}, {"quality=autohigh"});
    // This value is passed with a capital B, unlike the other quality names, and the comparison is
    // case sensitive.
    row("quality best", {{"quality", FlashPlayer::fqBest}}, {"quality=Best"});
    row("quality none", {{"quality", FlashPlayer::fqNone}}, {});
    row("scale show all", {{"scale", FlashPlayer::fsShowAll}}, {"scale=showall"});
    row("scale no border", {{"scale", FlashPlayer::fsNoBorder}}, {"scale=noborder"});
    row("scale exact fit", {{"scale", FlashPlayer::fsExactfit}}, {"scale=exactfit"});
    row("align left", {{"align", FlashPlayer::faLeft}}, {"align=l"});
    row("align bottom", {{"align", FlashPlayer::faBottom}}, {"align=b"});
    row("salign left", {{"salign", FlashPlayer::fslLelf}}, {"salign=l"});
    row("salign top left", {{"salign", FlashPlayer::fslTopLeft}}, {"salign=tl"});
    row("salign bottom right", {{"salign", FlashPlayer::fslBottmRight}}, {"salign=br"});
    // The setting has three states. False and true are both passed on explicitly, while the
    // default leaves the argument out and so leaves the choice to the plug-in.
    row("play false", {{"autoStart", NPluginWidget::falseValue}}, {"play=false"});
    row("play true", {{"autoStart", NPluginWidget::trueValue}}, {"play=true"});
    row("play default", {{"autoStart", NPluginWidget::defaultValue}}, {});
    // The bare 0 and 1 equal falseValue and trueValue. The names passed differ from the property
    // names, as showMenu becomes menu, and the result is sorted by the passed name.
    row("menu, loop, full screen", {{"showMenu", 0}, {"loop", 1}, {"allowFullScreen", 1}},
        {"allowFullScreen=true", "loop=true", "menu=false"});
    // Both flags map to the one wmode argument, so they cannot both be passed. Transparent wins.
    row("transparent before opaque", {{"transparentMode", true}, {"opaqueMode", true}}, {"wmode=transparent"});
    row("opaque", {{"opaqueMode", true}}, {"wmode=opaque"});
    row("background colour", {{"backgroundColor", "#336699"}}, {"bgcolor=#336699"});
    row("base", {{"base", "http://example.com/movies/"}}, {"base=http://example.com/movies/"});
    row("script access always", {{"allowScriptAccess", FlashPlayer::fsaAlways}}, {"allowScriptAccess=always"});
    row("script access same domain", {{"allowScriptAccess", FlashPlayer::fsaSameDomain}},
        {"allowScriptAccess=sameDomain"});
    row("script access never", {{"allowScriptAccess", FlashPlayer::fsaNever}}, {"allowScriptAccess=never"});
}

void tst_NPluginFlashPlayer::parameters()
{
    QFETCH(QVariantMap, settings);
    QFETCH(QStringList, passed);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    player.resize(469, 332);
    // The base and the script access are not declared as properties, so they go through their
    // setters. For the rest, setProperty() returns false when the name is not a declared property,
    // which makes a misspelt row fail instead of passing nothing unnoticed.
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (it.key() == "base")
            player.setBase(it.value().toString());
        else if (it.key() == "allowScriptAccess")
            player.setAllowScriptAccess(FlashPlayer::FlashScriptAccess(it.value().toInt()));
        else
            QVERIFY2(player.setProperty(it.key().toLatin1(), it.value()), qPrintable(it.key()));
    }
    player.setActive(true);
    QCOMPARE(withoutSize(arguments(fixture)), passed);
}

void tst_NPluginFlashPlayer::flashVarsArePercentEncoded()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    player.resize(469, 332);
    // Keys are sorted by character code, so "Name" comes before "a". Values are encoded as UTF-8:
    // the space becomes %20 and "ä" becomes %C3%A4. The characters - . _ ~ stay as they are, but &
    // and = must be encoded, or a value could be read as the start of another variable.
    player.setFlashVars({{"b", QString::fromUtf8("ä")}, {"a", "x y"}, {"c", "-._~!*&="}, {"Name", "A1"}});
    player.setActive(true);
    QCOMPARE(withoutSize(arguments(fixture)), QStringList {"flashvars=Name=A1&a=x%20y&b=%C3%A4&c=-._~%21%2A%26%3D"});
}

void tst_NPluginFlashPlayer::keysOfEarlierStartsStay()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    player.resize(469, 332);
    // Inserts into the player's own map, not into a copy, which is why the entry shows up in both
    // starts below.
    player.parameters().insert("custom", "1");
    player.setQuality(FlashPlayer::fqHigh);
    player.setActive(true);
    QCOMPARE(withoutSize(arguments(fixture)), (QStringList {"custom=1", "quality=high"}));
    player.setActive(false);
    player.setQuality(FlashPlayer::fqNone);
    player.resize(300, 200);
    player.setActive(true);
    // The whole list is compared here, because withoutSize() would not recognise the new size. The
    // custom entry survives the restart, the size is replaced rather than added, and quality is
    // gone because it was set back to fqNone.
    QCOMPARE(arguments(fixture),
        (QStringList {"custom=1", "height=200", "type=application/x-shockwave-flash", "width=300"}));
    QVERIFY(!player.parameters().contains("quality"));
}

void tst_NPluginFlashPlayer::secondStartRestarts()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    QSignalSpy started(&player, &NPluginWidget::started);
    QSignalSpy stopped(&player, &NPluginWidget::stoped);
    player.setActive(true);
    player.setActive(true);
    QVERIFY(player.isActive());
    QCOMPARE(started.count(), 2);
    QCOMPARE(stopped.count(), 1);
    // The two order checks below prove the sequence New, Destroy, New. If NPP_Destroy were
    // missing, indexOf() would give -1 and the first of them would fail.
    const QStringList calls = fixture.calls();
    QCOMPARE(fixture.lines("NPP_New type=").size(), 2);
    QVERIFY(calls.indexOf("NPP_Destroy") > calls.indexOf("NPP_New"));
    QVERIFY(calls.lastIndexOf("NPP_New") > calls.indexOf("NPP_Destroy"));
}

void tst_NPluginFlashPlayer::enumerationsAndProperties()
{
    const QMetaObject *meta = &FlashPlayer::staticMetaObject;
    // The search by name includes base classes, which is how BoolValue is found through
    // FlashPlayer's meta object. An unknown name gives an enumeration without keys, so the list is
    // empty and the comparison fails.
    auto keys = [meta](const char *name) {
        const QMetaEnum e = meta->enumerator(meta->indexOfEnumerator(name));
        QStringList list;
        for (int i = 0; i < e.keyCount(); ++i)
            list << QString("%1=%2").arg(e.key(i)).arg(e.value(i));
        return list;
    };
    QCOMPARE(keys("FlashQuality"),
        (QStringList {"fqNone=0", "fqLow=1", "fqHigh=2", "fqAutolow=3", "fgMedium=4", "fqAutohigh=5", "fqBest=6"}));
    QCOMPARE(keys("FlashScale"), (QStringList {"fsNone=0", "fsShowAll=1", "fsNoBorder=2", "fsExactfit=3"}));
    QCOMPARE(keys("FlashAlign"), (QStringList {"faNone=0", "faLeft=1", "faTop=2", "faRight=3", "faBottom=4"}));
    QCOMPARE(keys("FlashSAlign"),
        (QStringList {"fslNone=0", "fslLelf=1", "fslTop=2", "fslRight=3", "fslBottom=4", "fslTopLeft=5",
            "fslTopRight=6", "fslBottmLeft=7", "fslBottmRight=8"}));
    QCOMPARE(keys("FlashScriptAccess"), (QStringList {"fsaNone=0", "fsaAlways=1", "fsaSameDomain=2", "fsaNever=3"}));
    QCOMPARE(keys("BoolValue"), (QStringList {"defaultValue=-1", "falseValue=0", "trueValue=1"}));

    QStringList names;
    // Starting at propertyOffset() leaves out the inherited properties, so the expected names are
    // those FlashPlayer declares itself, in the order of declaration.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        names << property.name();
        QVERIFY(property.isReadable() && property.isWritable() && property.isDesignable() && property.isScriptable()
            && property.isStored());
    }
    QCOMPARE(names,
        (QStringList {"autoStart", "showMenu", "loop", "quality", "transparentMode", "opaqueMode", "scale", "align",
            "salign", "backgroundColor", "allowFullScreen"}));
    QVERIFY(meta->property(meta->indexOfProperty("autoStart")).isEnumType());
    QVERIFY(meta->property(meta->indexOfProperty("salign")).isEnumType());

    FlashPlayer player;
    QCOMPARE(player.quality(), FlashPlayer::fqNone);
    QCOMPARE(player.autoStart(), NPluginWidget::defaultValue);
    QCOMPARE(player.allowScriptAccess(), FlashPlayer::fsaNone);
    QVERIFY(player.isWindowlessEnabled());
    // Class info indexes count from the root of the class hierarchy, so 0 is the first entry
    // declared by the superclass or by one of its own bases.
    QCOMPARE(QString(player.metaObject()->superClass()->classInfo(0).value()), QString("1.3"));
}

void tst_NPluginFlashPlayer::idlePictureShowsTheFlashBanner()
{
    PluginFixture fixture;
    FlashPlayer player;
    player.resize(469, 332);
    const QImage image = TavlonTest::renderWidget(&player);
    const QImage banner = QImage(":res/vmx_flash_banner.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!banner.isNull());
    // The banner is painted over white, so that its translucent pixels have the same blended
    // colours as in the widget. The painter is a temporary and finishes at the end of its
    // statement, before the image is compared.
    QImage expected(banner.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(0, 0, banner);
    // Both halves are rounded down separately. For a banner 101 high this gives 166 - 50 = 116,
    // while (332 - 101) / 2 would give 115, so the formula must not be shortened.
    const QPoint at(469 / 2 - banner.width() / 2, 332 / 2 - banner.height() / 2);
    QCOMPARE(image.copy(QRect(at, banner.size())), expected);
}

void tst_NPluginFlashPlayer::scriptFunctionsEmitSignals()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    Reports reports(&player);
    player.setActive(true);
    // The fraction is cut off, not rounded: 55.7 is reported as 55.
    QCOMPARE(fixture.run("invoke _OnProgress 55.7"), 1);
    QCOMPARE(fixture.run("eval _OnProgress(12)"), 1);
    QCOMPARE(reports.progress, (QList<int> {55, 12}));
    QCOMPARE(fixture.run("invoke _OnReadyStateChange 4"), 1);
    QCOMPARE(reports.states, QList<int> {4});
    // Without arguments the signal is still emitted, with an empty command and an invalid value.
    QCOMPARE(fixture.run("invoke _DoFSCommand"), 1);
    QCOMPARE(fixture.run("invoke _DoFSCommand quit now"), 1);
    QCOMPARE(reports.commands, (QStringList {"", "quit"}));
    QCOMPARE(reports.commandArgs, (QStringList {"<invalid>", "now"}));
    // The functions answer nothing, and declare one argument.
    QVERIFY(fixture.lines("action invoke _OnProgress").first().endsWith("value=void"));
    QCOMPARE(player.evaluateScript("_OnProgress.length").toInt32(), 1);
}

void tst_NPluginFlashPlayer::scriptFunctionsNeedThePagesWindow()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    Reports reports(&player);
    player.setActive(true);
    // Called as o.f(10), the function has o as its this object instead of the window. The script
    // itself still succeeds, hence the 1, but no signal is emitted. The next line does the same
    // with document.
    QCOMPARE(fixture.run("eval var o = {f: _OnProgress, g: _DoFSCommand}; o.f(10); o.g('x')"), 1);
    QCOMPARE(fixture.run("eval _OnReadyStateChange.call(document, 3)"), 1);
    QVERIFY(reports.progress.isEmpty());
    QVERIFY(reports.states.isEmpty());
    QVERIFY(reports.commands.isEmpty());
}

void tst_NPluginFlashPlayer::scriptFunctionsReachTheRestartedPage()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    FlashPlayer player;
    Reports reports(&player);
    player.setActive(true);
    // Holding the first page's window as a script value keeps its functions callable after the
    // restart, so that a late call from the old page can be imitated below.
    const QScriptValue oldWindow = player.windowScriptObject();
    player.setActive(false);
    player.setActive(true);
    QCOMPARE(fixture.run("invoke _OnProgress 70"), 1);
    QCOMPARE(reports.progress, QList<int> {70});
    // A function of the page before is no longer the page's.
    oldWindow.property("_OnProgress").call(oldWindow, QScriptValueList {QScriptValue(5)});
    QCOMPARE(reports.progress, QList<int> {70});
}

void tst_NPluginFlashPlayer::destructionStopsWhileThePlayerIsWhole()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    // These script calls are made while the plug-in is being destroyed. The scenario has to be in
    // place before the player starts.
    QVERIFY(TavlonTest::writeScenario(
        fixture.path("scenario"), {"destroy: invoke _OnReadyStateChange 4", "destroy: invoke _DoFSCommand bye"}));
    fixture.set("TVL_TESTPLUGIN_SCENARIO", QFile::encodeName(fixture.path("scenario")));
    auto *player = new FlashPlayer;
    // Created on the heap so that it outlives the player, whose destructor still emits signals
    // into it. If stopping were left to a base class destructor, the FlashPlayer part would be
    // gone before the script functions were called.
    auto *reports = new Reports(player);
    QSignalSpy stopped(player, &NPluginWidget::stoped);
    player->setActive(true);
    delete player;
    QCOMPARE(reports->states, QList<int> {4});
    QCOMPARE(reports->commands, QStringList {"bye"});
    QCOMPARE(stopped.count(), 1);
    delete reports;
}

TVL_TEST_MAIN(tst_NPluginFlashPlayer)
#include "tst_npluginflashplayer.moc"
