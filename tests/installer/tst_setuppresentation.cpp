/*
 * Checks the setup window with its movie: a test plug-in plays a scripted scenario and logs the
 * calls it gets, and the tests compare that log, the dumped streams and the outcome of the clicks.
 * Presentation prepares the plug-in's environment variables, the scenario and the program
 * directory, and has to be complete before a MainWindow is made, because the window starts the
 * player while it is built. The first tests drive a window in this process. The last two start the
 * built setup as a child, where a driver plug-in clicks, answers dialogs and writes a report.
 */
#include "testsupport.h"

#include "flashplayer.h"
#include "mainwindow.h"
#include "modalguard.h"
#include "pluginwidgetfixture.h"
#include "programdirectory.h"

#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using Tavlon::FlashPlayer;
using TavlonTest::ModalGuard;
using TavlonTest::PluginFixture;
using TavlonTest::ProgramDirectory;

namespace {

const QString ProductName = QStringLiteral("Tavlon Grid Pack");
// The one letter outside ASCII makes the encoding visible: it must arrive in the map as the two
// UTF-8 bytes C3 BC.
const QString Description = QStringLiteral("Grid f\u00fcr Qt");

// Runs action inside the application's event loop and answers the code the application was asked to exit with
// (-99 when nothing asks within a minute).
int exitCodeAfter(const std::function<void()> &action)
{
    // Works while a modal dialog is open too: the dialog's nested loop runs timers, and
    // QCoreApplication::exit() ends nested loops together with the outer one.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    watchdog.start(60000);
    QTimer::singleShot(0, qApp, action);
    return QCoreApplication::exec();
}

QByteArray fileContents(const QString &path)
{
    // A file that cannot be opened gives a marker instead of an empty array, so a failed
    // comparison tells a missing file from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray expectedMap()
{
    // What the window has to make of its map before streaming it: the placeholder gives way to the
    // description from the settings, encoded as UTF-8.
    QByteArray map = fileContents(QStringLiteral(":/res/map.xml"));
    map.replace("__productBannerText__", Description.toUtf8());
    return map;
}

// The presentation: the test plug-in playing the tests' scenario, its streams dumped, in a program directory.
struct Presentation
{
    // The extra steps come after the standard scenario. A constructor cannot fail a test, so the
    // outcome goes into valid, which the tests check before they make a window.
    Presentation(const QStringList &extraScenario = QStringList())
    {
        QDir().mkpath(fixture.path("dump"));
        fixture.set("TVL_TESTPLUGIN_DUMP", QFile::encodeName(fixture.path("dump")));
        fixture.set("TVL_TESTPLUGIN_SCENARIO", QFile::encodeName(fixture.path("scenario")));
        // The chain stops at the first failure, so no scenario or settings are written when the
        // fixture or the directory could not be set up.
        valid = fixture.isValid() && program.isValid()
            && TavlonTest::writeScenario(fixture.path("scenario"), TavlonTest::presentationScenario() + extraScenario)
            && program.writeSettings(ProductName, Description);
    }

    // Streams are numbered from 1 in the order they open: the movie, the map, the picture.
    QByteArray stream(int number) const
    {
        return fileContents(fixture.path(QString("dump/stream%1.data").arg(number)));
    }

    PluginFixture fixture;
    ProgramDirectory program;
    bool valid = false;
};

// The widget a user's click at the point of the player lands on.
QWidget *clickTarget(QWidget *player, const QPoint &point, QPoint *local)
{
    // childAt() finds a plug-in window lying over the player, or nothing when the player itself
    // covers the spot. The point is then turned into the target's own coordinates: for a child at
    // (10, 20), point (30, 50) becomes (20, 30).
    QWidget *target = player->childAt(point);
    if (!target)
        target = player;
    *local = target->mapFrom(player, point);
    return target;
}

// The leak checker's suppressions for a child setup: QtScript's few process-wide allocations cannot be made with
// the checker looking away there.
QString childSuppressions(const QString &folder)
{
    QByteArray suppressions;
    const QString options = qEnvironmentVariable("LSAN_OPTIONS");
    // A suppressions file this process was given is carried over, since runSetup replaces
    // LSAN_OPTIONS for the child. An unset variable splits into one empty option, which matches
    // nothing. The 13 below is the length of "suppressions=", so mid() leaves the path.
    for (const QString &option : options.split(QLatin1Char(':'))) {
        if (option.startsWith(QLatin1String("suppressions=")))
            suppressions = fileContents(option.mid(13));
    }
    // The newline in front keeps the entry on a line of its own when the text before it does not
    // end with one.
    suppressions += "\nleak:libQt5Script.so\n";
    const QString path = folder + QLatin1String("/lsan-child.supp");
    QFile file(path);
    // An empty result makes runSetup give up. On success the file is closed as the function
    // returns, before the child starts and reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(suppressions) != suppressions.size())
        return QString();
    return path;
}

} // namespace

class tst_SetupPresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void presentationStreamsItsData();
    void clickOnTheInstallAreaInstalls();
    void clickOnTheExitAreaQuits_data();
    void clickOnTheExitAreaQuits();
    void teardownReleasesTheObjectsInOrder();
    void roadsToThePlainPage_data();
    void roadsToThePlainPage();

    void builtSetupInstallsThroughThePresentation();
    void builtSetupQuitsThroughThePresentation();

private:
    // Not a slot, so QtTest does not take it for a test.
    bool runSetup(
        Presentation &presentation, const QPoint &click, const QString &target, QStringList *report, int *exitCode);
};

void tst_SetupPresentation::initTestCase()
{
    // QtTest calls this slot once, ahead of the tests, so the warm-up is over before a player is
    // made in this process.
    TavlonTest::warmUpScriptEngine();
}

// The window is not shown and no event loop runs, which lets the test see the streams in two
// stages: the movie during construction, the map and the picture once posted events are delivered.
void tst_SetupPresentation::presentationStreamsItsData()
{
    Presentation presentation;
    QVERIFY(presentation.valid);
    MainWindow window(presentation.program.path(), {"setup"}, MainWindow::createFlashPlayer);
    auto *player = qobject_cast<FlashPlayer *>(window.centralWidget());
    QVERIFY(player);
    QVERIFY(player->isActive());
    QVERIFY(window.findChildren<QLabel *>().isEmpty());

    const PluginFixture &fixture = presentation.fixture;
    // The trailing blank in the prefix keeps the NPP_NewStream lines out of the result.
    QCOMPARE(fixture.lines("NPP_New "),
        (QStringList {"NPP_New type=application/x-shockwave-flash mode=1 argc=3", "NPP_New arg height=332",
            "NPP_New arg type=application/x-shockwave-flash", "NPP_New arg width=469"}));
    // The movie is streamed while the player starts; what it asks for follows from the event loop.
    QCOMPARE(fixture.lines("NPP_NewStream"),
        QStringList {"NPP_NewStream type=application/octet-stream url=:/res/pan.swf seekable=0"});
    QCOMPARE(presentation.stream(1), fileContents(":/res/pan.swf"));
    // The movie's requests wait in the event queue; this delivers them without running a loop.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(fixture.lines("NPP_NewStream"),
        (QStringList {"NPP_NewStream type=application/octet-stream url=:/res/pan.swf seekable=0",
            "NPP_NewStream type=application/octet-stream url=file://xml/map.xml seekable=0",
            "NPP_NewStream type=application/octet-stream url=file://theme.jpg seekable=0"}));
    // The plug-in asked for file URLs but is given the built-in resources, the map with its
    // placeholder filled in.
    QCOMPARE(presentation.stream(2), expectedMap());
    QCOMPARE(presentation.stream(3), fileContents(":/res/theme.jpg"));
    // Three streams opened, three closed. Reason 0 is NPAPI's NPRES_DONE, for a stream that ran to
    // its end.
    QCOMPARE(fixture.lines("NPP_DestroyStream").size(), 3);
    for (const QString &line : fixture.lines("NPP_DestroyStream"))
        QVERIFY2(line.contains("reason=0"), qPrintable(line));
}

// Follows a click from the player through the movie's install action to the dialog, 7za, the
// message box and exit code 0. The log line checked last shows that the movie asked for the
// installation.
void tst_SetupPresentation::clickOnTheInstallAreaInstalls()
{
    Presentation presentation;
    QVERIFY(presentation.valid);
    // The plug-in's switches are environment variables, so they are set before the window is made
    // and the plug-in loaded.
    presentation.fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    ProgramDirectory &program = presentation.program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1String("/installed");
    QVERIFY(QDir().mkpath(target));

    ModalGuard guard;
    guard.setDialogHandler([target](QDialog *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        if (!fileDialog) {
            dialog->reject();
            return;
        }
        fileDialog->selectFile(target);
        dialog->accept();
    });
    MainWindow window(program.path(), {"setup"}, MainWindow::createFlashPlayer);
    window.show();
    // childAt() considers visible widgets only, so the click's target cannot be looked up before
    // the window is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *player = qobject_cast<FlashPlayer *>(window.centralWidget());
    QVERIFY(player);

    QCOMPARE(exitCodeAfter([&] {
        QPoint local;
        QWidget *surface = clickTarget(player, TavlonTest::installArea(), &local);
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, local);
    }),
        0);
    QCOMPARE(guard.dialogCount(), 1);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QString("Installation complete"));
    QCOMPARE(guard.lastMessageBox().text, ProductName + " was successfully installed.");
    QVERIFY(ProgramDirectory::containsFiles(target, files));
    QVERIFY(!presentation.fixture.lines("action get install result=1").isEmpty());
}

void tst_SetupPresentation::clickOnTheExitAreaQuits_data()
{
    QTest::addColumn<QByteArray>("setValues");

    QTest::newRow("windowed") << QByteArray();
    // Changes where the click lands: with this value the built setup, in the last test, reports
    // the click on "page" and not on a NetscapeWindowClass.
    QTest::newRow("windowless") << QByteArray("3:null");
}

void tst_SetupPresentation::clickOnTheExitAreaQuits()
{
    QFETCH(QByteArray, setValues);

    Presentation presentation;
    QVERIFY(presentation.valid);
    presentation.fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    presentation.fixture.set("TVL_TESTPLUGIN_SETVALUE", setValues);
    ModalGuard guard;
    MainWindow window(presentation.program.path(), {"setup"}, MainWindow::createFlashPlayer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *player = qobject_cast<FlashPlayer *>(window.centralWidget());
    QVERIFY(player);
    QCOMPARE(exitCodeAfter([&] {
        QPoint local;
        QWidget *target = clickTarget(player, TavlonTest::exitArea(), &local);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, local);
    }),
        0);
    // Quitting gives exit code 0, just as a finished installation does, so the missing message box
    // and the logged actions have to tell the two apart.
    QCOMPARE(guard.messageBoxCount(), 0);
    QCOMPARE(presentation.fixture.lines("action get exit"), QStringList {"action get exit result=1"});
    QVERIFY(presentation.fixture.lines("action get install").isEmpty());
}

void tst_SetupPresentation::teardownReleasesTheObjectsInOrder()
{
    // Two objects are exposed, with ids 1 and 2 in that order, and the first then loses its
    // reference. One can thus be collected during play while the other lasts until the end.
    Presentation presentation({"start: expose dropped", "start: expose kept", "start: eval dropped = null"});
    QVERIFY(presentation.valid);
    {
        // The enclosing block ends the window's life, and the plug-in's with it, before the log is
        // read.
        MainWindow window(presentation.program.path(), {"setup"}, MainWindow::createFlashPlayer);
        QVERIFY(qobject_cast<FlashPlayer *>(window.centralWidget()));
        QCoreApplication::sendPostedEvents();
    }
    const QStringList log = presentation.fixture.log();
    const int destroy = log.indexOf("NPP_Destroy");
    const int shutdown = log.indexOf("NP_Shutdown");
    // indexOf() gives -1 for a missing entry, so this also shows that both calls were logged.
    QVERIFY(destroy > 0 && shutdown > destroy);
    // The dropped object (the first made) is collected before the instance ends, the kept one released before the
    // library shuts down; nothing of the plug-in's runs after.
    QVERIFY2(log.indexOf("object deallocate id=1") < destroy, qPrintable(log.join('\n')));
    const int kept = log.indexOf("object deallocate id=2");
    QVERIFY2(kept > destroy && kept < shutdown, qPrintable(log.join('\n')));
    // Taken to the very end of the log, so a call after NP_Shutdown other than the unloading would
    // fail it.
    QCOMPARE(log.mid(shutdown), (QStringList {"NP_Shutdown", "unload"}));
}

void tst_SetupPresentation::roadsToThePlainPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("registration"); // 0 the test plug-in, 1 none, 2 a file that is no library
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("the option") << QStringList {"setup", "-noflash2"} << 0 << QByteArray() << false << QStringList();
    // The option's case counts, which makes this the one row where the movie plays.
    QTest::newRow("the option in capitals is none") << QStringList {"setup", "-NOFLASH2"} << 0 << QByteArray() << true
                                                    << QStringList {"load", "NP_GetEntryPoints", "NP_Initialize"};
    QTest::newRow("no registry entry") << QStringList {"setup"} << 1 << QByteArray() << false << QStringList();
    QTest::newRow("library fails to load") << QStringList {"setup"} << 2 << QByteArray() << false << QStringList();
    // A library whose NP_Initialize failed is unloaded without NP_Shutdown. In the next row the
    // library did start, so NP_Shutdown is due, but there is no NPP_Destroy for an instance that
    // was refused.
    QTest::newRow("initialisation fails") << QStringList {"setup"} << 0 << QByteArray("initialize") << false
                                          << QStringList {"load", "NP_GetEntryPoints", "NP_Initialize", "unload"};
    QTest::newRow("instance refused") << QStringList {"setup"} << 0 << QByteArray("new") << false
                                      << QStringList {"load", "NP_GetEntryPoints", "NP_Initialize", "NPP_New",
                                             "NP_Shutdown", "unload"};
}

void tst_SetupPresentation::roadsToThePlainPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, registration);
    QFETCH(QByteArray, failing);
    QFETCH(bool, plays);
    QFETCH(QStringList, calls);

    Presentation presentation;
    QVERIFY(presentation.valid);
    // Declared after the presentation and so destroyed before it. The registrations below are made
    // on top of the fixture's own.
    TavlonTest::EnvironmentGuard environment;
    if (registration == 1) {
        QVERIFY(TavlonTest::registerPlugin(environment, presentation.fixture.path("empty"), QString()));
    } else if (registration == 2) {
        // The registry entry leads to an existing file, but one that cannot be loaded as a
        // library.
        const QString broken = presentation.program.filePath("npswf32.dll");
        QVERIFY(presentation.program.writeFile("npswf32.dll", "no library"));
        QVERIFY(TavlonTest::registerPlugin(environment, presentation.fixture.path("broken"), broken));
    }
    presentation.fixture.set("TVL_TESTPLUGIN_FAIL", failing);
    {
        MainWindow window(presentation.program.path(), arguments, MainWindow::createFlashPlayer);
        QCOMPARE(qobject_cast<FlashPlayer *>(window.centralWidget()) != nullptr, plays);
        QCOMPARE(qobject_cast<QLabel *>(window.centralWidget()) != nullptr, !plays);
        // A player that did not start is gone.
        QCOMPARE(window.findChildren<FlashPlayer *>().size(), plays ? 1 : 0);
        QCOMPARE(window.findChildren<QPushButton *>().size(), plays ? 0 : 1);
        // Repeats are dropped and the first of each call keeps its place. A playing movie goes on
        // calling, so only its first three calls are compared; the other rows must match to the
        // end.
        QStringList seen = presentation.fixture.calls();
        seen.removeDuplicates();
        QCOMPARE(plays ? seen.mid(0, 3) : seen, calls);
    }
    // The window is gone by here, so the manager must have let go of the library however the start
    // went.
    QVERIFY(Tavlon::NPluginManager::instance()->libraryPaths().isEmpty());
}

// Runs the built setup in the presentation's program directory and waits for it. False means that
// it could not be prepared or started, crashed, or took more than two minutes; report and exitCode
// are then left as they were.
bool tst_SetupPresentation::runSetup(
    Presentation &presentation, const QPoint &click, const QString &target, QStringList *report, int *exitCode)
{
    ProgramDirectory &program = presentation.program;
    const QString setupPath = program.filePath(QStringLiteral("setup"));
    // The program and its window layer, as the README has them copied.
    if (!program.copyFiles(QFileInfo(QStringLiteral(TVL_SETUP_PROGRAM)).absolutePath(),
            {QStringLiteral("setup"), QStringLiteral("libtvlnativewindow.so")}))
        return false;
    const QString reportPath = program.rootPath() + QLatin1String("/report.txt");
    const QString suppressions = childSuppressions(program.rootPath());
    if (suppressions.isEmpty())
        return false;

    QProcess setup;
    // The test plug-in's switches and the registry are the fixture's, in this process's environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TVL_SETUP_DRIVER_PATH));
    // Qt loads the plug-ins named here when the application starts, which brings the driver into
    // the setup process.
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tvlsetupdriver"));
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_REPORT"), reportPath);
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_TARGET"), target);
    // Passed as two numbers with a comma, so the point (40, 60) becomes 40,60.
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_CLICK"), QString("%1,%2").arg(click.x()).arg(click.y()));
    // Takes the place of an inherited value, whose suppressions childSuppressions has already
    // merged into this file.
    environment.insert(QStringLiteral("LSAN_OPTIONS"), "suppressions=" + suppressions + ":print_suppressions=0");
    setup.setProcessEnvironment(environment);
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This is not the program directory, so setup cannot rely on the working directory to find its
    // settings and pack.
    setup.setWorkingDirectory(program.rootPath());
    setup.start(setupPath, {QStringLiteral("setup")});
    // With its input closed, a child that reads from it gets end of file instead of waiting.
    setup.closeWriteChannel();
    // After a timeout the QProcess is destroyed on the way out, which kills the child.
    if (!setup.waitForFinished(120000) || setup.exitStatus() != QProcess::NormalExit)
        return false;
    *exitCode = setup.exitCode();
    *report = QString::fromUtf8(fileContents(reportPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}

void tst_SetupPresentation::builtSetupInstallsThroughThePresentation()
{
    Presentation presentation;
    QVERIFY(presentation.valid);
    presentation.fixture.set("TVL_TESTPLUGIN_SUBCLASS", "first");
    ProgramDirectory &program = presentation.program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1String("/installed");
    QVERIFY(QDir().mkpath(target));

    QStringList report;
    int exitCode = -1;
    QVERIFY(runSetup(presentation, TavlonTest::installArea(), target, &report, &exitCode));
    QCOMPARE(exitCode, 0);
    // Compared whole, so a second dialog or an unexpected box would fail the test. Fields are
    // separated by tabs, and the box's icon is written as a number.
    const QStringList expected {
        "window\tMorvane - Install " + ProductName + "\t469x332",
        "click\tTavlon::FlashPlayer\tNetscapeWindowClass",
        "dialog\tTavlon Install Directory\t/home",
        QString("box\t%1\tInstallation complete\t%2 was successfully installed.")
            .arg(int(QMessageBox::Information))
            .arg(ProductName),
    };
    QCOMPARE(report, expected);
    QVERIFY(ProgramDirectory::containsFiles(target, files));

    // The movie, the map and the picture reached the player.
    QCOMPARE(presentation.stream(1), fileContents(":/res/pan.swf"));
    QCOMPARE(presentation.stream(2), expectedMap());
    QCOMPARE(presentation.stream(3), fileContents(":/res/theme.jpg"));
    const QStringList calls = presentation.fixture.calls();
    // The pattern is anchored at both ends; without that, NPP_DestroyStream would pass the filter
    // as well.
    QCOMPARE(calls.mid(calls.indexOf("NPP_Destroy")).filter(QRegularExpression("^(NPP_Destroy|NP_Shutdown|unload)$")),
        (QStringList {"NPP_Destroy", "NP_Shutdown", "unload"}));
}

void tst_SetupPresentation::builtSetupQuitsThroughThePresentation()
{
    // The only object exposed here, so it has id 1 in the log, where
    // teardownReleasesTheObjectsInOrder finds its kept object under id 2.
    Presentation presentation({"start: expose kept"});
    QVERIFY(presentation.valid);
    presentation.fixture.set("TVL_TESTPLUGIN_SETVALUE", "3:null");
    QStringList report;
    int exitCode = -1;
    // No target is given, as no directory dialog is expected; a report line for one would fail the
    // comparison below.
    QVERIFY(runSetup(presentation, TavlonTest::exitArea(), QString(), &report, &exitCode));
    QCOMPARE(exitCode, 0);
    QCOMPARE(report,
        (QStringList {"window\tMorvane - Install " + ProductName + "\t469x332", "click\tTavlon::FlashPlayer\tpage"}));
    const QStringList log = presentation.fixture.log();
    QVERIFY(log.contains("action get exit result=1"));
    const int destroy = log.indexOf("NPP_Destroy");
    QVERIFY(destroy > 0);
    // Nothing is filtered out here: from NPP_Destroy on, the log must hold just these four
    // entries, with the object released after the instance ends and before the library shuts down.
    QCOMPARE(log.mid(destroy), (QStringList {"NPP_Destroy", "object deallocate id=1", "NP_Shutdown", "unload"}));
}

TVL_TEST_MAIN(tst_SetupPresentation)
#include "tst_setuppresentation.moc"
