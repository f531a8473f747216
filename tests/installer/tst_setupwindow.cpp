/*
 * Tests the setup window from outside: which page it shows, where its title and description come
 * from, where it is placed and how it answers requests. Typically a test fills a program directory
 * first and then builds a MainWindow on it, since title and page are ready once the constructor
 * returns. answer() hands getUrl() a stream record and copies the bytes of the device the window
 * attached, and readMap() takes the XML map apart. Requests that end the program run under
 * exitCodeAfter(), because an exit code can be seen only from a running event loop.
 */
#include "mainwindow.h"
#include "modalguard.h"
#include "npluginstreamargs.h"
#include "npluginwidget.h"
#include "programdirectory.h"
#include "scriptenginewarmup.h"
#include "testplugin/testpluginfixture.h"
#include "testsupport.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <sys/stat.h>

using Tavlon::NPluginStreamArgs;
using TavlonTest::ModalGuard;
using TavlonTest::ProgramDirectory;

// A player that starts or not, as told, and remembers its source at the time it was started.
class FakePlayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString source MEMBER m_source)
    Q_PROPERTY(bool active READ isActive WRITE setActive)

public:
    FakePlayer(bool canStart, QWidget *parent)
        : QWidget(parent)
        , m_canStart(canStart)
    {
    }

    bool isActive() const { return m_active; }
    // Source and size are taken down before the state changes, even when the start is refused, so
    // a test can tell whether the window set both before it activated the player. A refusal raises
    // no error: isActive() simply stays false, and that is what a caller has to look at.
    void setActive(bool active)
    {
        m_sourceAtStart = m_source;
        m_sizeAtStart = size();
        m_active = active && m_canStart;
    }
    QString sourceAtStart() const { return m_sourceAtStart; }
    QSize sizeAtStart() const { return m_sizeAtStart; }

signals:
    void getUrl(Tavlon::NPluginStreamArgs &parameters);

private:
    bool m_canStart;
    bool m_active = false;
    QString m_source;
    QString m_sourceAtStart;
    QSize m_sizeAtStart;
};

namespace {

// With this option the window does not call its player factory, so tests that pass these arguments
// can give nullptr as the factory.
const QStringList PlainArguments {QStringLiteral("setup"), QStringLiteral("-noflash2")};

// Runs action inside the application's event loop and answers the code the application was asked to exit with.
int exitCodeAfter(const std::function<void()> &action)
{
    // Ends the loop with -99 after 60 seconds, for an action that gets stuck in a loop of its own,
    // such as an open dialog. Both -99 and 77 differ from the codes the tests expect, 0 and 4.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    watchdog.start(60000);
    // Queued rather than called here, because QCoreApplication::exit() has no effect before exec()
    // has started the loop.
    QTimer::singleShot(0, qApp, [action] {
        action();
        // Reached only when the action itself did not end the loop.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(77); });
    });
    return QCoreApplication::exec();
}

// The data the window attaches to a request for url; null when it attaches none.
std::unique_ptr<QByteArray> answer(MainWindow &window, const QString &url)
{
    // The record owns the device, so the bytes are read out here, before args goes out of scope
    // and deletes it.
    NPluginStreamArgs args(QUrl(url), QString(), false, nullptr);
    window.getUrl(args);
    // Null means that no device was attached. A device without data is a different answer and
    // gives an empty array.
    if (!args.device())
        return nullptr;
    // An unreadable device gives a text of its own instead of null, so that neither a test that
    // expects data nor one that expects a refusal passes by mistake.
    if (!args.device()->isOpen() || !args.device()->isReadable())
        return std::make_unique<QByteArray>("<device not open for reading>");
    return std::make_unique<QByteArray>(args.device()->readAll());
}

// Reads a compiled-in file or one on disk. A file that cannot be opened gives an empty array, the
// same as an empty file, so a caller that compares with the result must also rule out emptiness.
QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of every point's tool tip, CDATA sections joined, and whether each was given as CDATA.
struct MapPoint
{
    QXmlStreamAttributes attributes;
    QString toolTip;
    bool cdata = false;
};

// Reads the root's attributes and the points in document order, and accepts nothing but an
// imagemap element whose point children hold text only. On false, root and points may already be
// partly filled, so check the result first.
bool readMap(const QByteArray &document, QXmlStreamAttributes *root, QList<MapPoint> *points)
{
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("imagemap"))
        return false;
    *root = reader.attributes();
    // readNextStartElement() returns false at the closing imagemap tag and also on an error; the
    // last line of the function tells the two apart.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("point"))
            return false;
        MapPoint point;
        point.attributes = reader.attributes();
        // One text may arrive in several Characters tokens: the sections "x]]" and ">y" are joined
        // to "x]]>y". The loop stops at the first other token, and anything but the end of the
        // point, such as a nested element, is refused below.
        while (reader.readNext() == QXmlStreamReader::Characters) {
            point.cdata = reader.isCDATA();
            point.toolTip += reader.text();
        }
        if (!reader.isEndElement())
            return false;
        points->append(point);
    }
    return !reader.hasError() && reader.isEndElement() && reader.name() == QLatin1String("imagemap");
}

// Keeps document order, so comparing the result with a list checks order, missing names and extra
// names at once.
QStringList attributeNames(const QXmlStreamAttributes &attributes)
{
    QStringList names;
    for (const QXmlStreamAttribute &attribute : attributes)
        names << attribute.name().toString();
    return names;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots and pairs a test with the slot of the
// same name plus "_data", so the two must be renamed together. The class has no fields, so no
// window or directory passes from one test to the next.
class tst_SetupWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TavlonTest::warmUpScriptEngine(); }
    void flashOptionIsExactAndCaseSensitive_data();
    void flashOptionIsExactAndCaseSensitive();
    void plainPageShowsPictureAndButton();
    void defaultWindowShowsPlainPage();
    void titleComesFromSettings_data();
    void titleComesFromSettings();
    void quotedDescriptionKeepsItsCommas();
    void unquotedDescriptionKeepsItsCommas_data();
    void unquotedDescriptionKeepsItsCommas();
    void windowHasFixedSizeAndIsPlacedBySize();
    void initialGeometryIgnoresAreaOrigin_data();
    void initialGeometryIgnoresAreaOrigin();
    void runningPlayerBecomesThePage();
    void playerThatCannotStartGivesPlainPage();

    void getUrlServesPictures_data();
    void getUrlServesPictures();
    void getUrlRefusesNonRegularFiles();
    void getUrlServesLinksOnlyInsideTheProgram_data();
    void getUrlServesLinksOnlyInsideTheProgram();
    void exitRequestQuitsWithZero();
    void installRequestRunsTheInstall();
    void mapDocumentHasItsLayout();
    void mapDocumentCarriesDescription_data();
    void mapDocumentCarriesDescription();
    void mapDocumentDropsWhatXmlCannotCarry_data();
    void mapDocumentDropsWhatXmlCannotCarry();
};

void tst_SetupWindow::flashOptionIsExactAndCaseSensitive_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("disabled");

    QTest::newRow("option") << PlainArguments << true;
    QTest::newRow("option first") << QStringList {QStringLiteral("-noflash2"), QStringLiteral("x")} << true;
    QTest::newRow("option among others") << QStringList {QStringLiteral("setup"), QStringLiteral("-v"),
        QStringLiteral("-noflash2")} << true;
    QTest::newRow("none") << QStringList {QStringLiteral("setup")} << false;
    // Near misses count as absent: whole arguments are compared, so neither a shorter nor a longer
    // text matches.
    QTest::newRow("capitals") << QStringList {QStringLiteral("setup"), QStringLiteral("-NOFLASH2")} << false;
    QTest::newRow("two dashes") << QStringList {QStringLiteral("setup"), QStringLiteral("--noflash2")} << false;
    QTest::newRow("trailing space") << QStringList {QStringLiteral("setup"), QStringLiteral("-noflash2 ")} << false;
    QTest::newRow("prefix") << QStringList {QStringLiteral("setup"), QStringLiteral("-noflash")} << false;
}

void tst_SetupWindow::flashOptionIsExactAndCaseSensitive()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, disabled);

    QCOMPARE(MainWindow::isFlashDisabled(arguments), disabled);

    ProgramDirectory program;
    int factoryCalls = 0;
    // The factory gives no player, so the plain page comes up in both cases and cannot show
    // whether the option was obeyed. The number of calls shows it: 0 with the option, 1 without.
    MainWindow window(program.path(), arguments, [&](MainWindow *) {
        ++factoryCalls;
        return nullptr;
    });
    QCOMPARE(factoryCalls, disabled ? 0 : 1);
    QVERIFY(qobject_cast<QLabel *>(window.centralWidget()));
}

void tst_SetupWindow::plainPageShowsPictureAndButton()
{
    ProgramDirectory program;
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *picture = qobject_cast<QLabel *>(window.centralWidget());
    QVERIFY(picture);
    QVERIFY(picture->hasScaledContents());
    const QImage expected(QStringLiteral(":res/theme.png"));
    QVERIFY(!expected.isNull());
    // QImage compares formats as well as pixels, and a pixmap's format depends on the platform, so
    // both sides are brought to RGB32 first.
    QCOMPARE(picture->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32),
        expected.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(picture->size(), QSize(469, 332));

    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QPushButton *button = buttons.first();
    QCOMPARE(button->parentWidget(), picture);
    QCOMPARE(button->text(), QStringLiteral("Install Now"));
    QCOMPARE(button->pos(), QPoint(16, 70));
    QCOMPARE(button->size(), button->sizeHint());
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
}

void tst_SetupWindow::defaultWindowShowsPlainPage()
{
    // The program's own directory and command line, and no presentation plug-in registered.
    QTemporaryDir registry;
    TavlonTest::EnvironmentGuard environment;
    QVERIFY(TavlonTest::registerPlugin(environment, registry.path(), QString()));
    MainWindow window;
    QCOMPARE(window.applicationDirPath(), QCoreApplication::applicationDirPath());
    QVERIFY(qobject_cast<QLabel *>(window.centralWidget()));
    QCOMPARE(window.findChildren<QPushButton *>().size(), 1);
    QVERIFY(window.findChildren<Tavlon::NPluginWidget *>().isEmpty());
}

void tst_SetupWindow::titleComesFromSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("title");

    QTest::newRow("name") << QByteArray("[product]\nname=Grid Pack\n") << QStringLiteral("Morvane - Install Grid Pack");
    // An empty array means that the test writes no setup.ini at all, so the title ends after its
    // fixed part.
    QTest::newRow("no ini") << QByteArray() << QStringLiteral("Morvane - Install ");
    QTest::newRow("no name") << QByteArray("[product]\ndescription=x\n") << QStringLiteral("Morvane - Install ");
    QTest::newRow("UTF-8") << QStringLiteral("[product]\nname=Gr\u00fcne Tabelle \u8868\n").toUtf8()
                           << QStringLiteral("Morvane - Install Gr\u00fcne Tabelle \u8868");
    // Unquoted, Qt reads a comma as a list; the items come back joined by ", ".
    QTest::newRow("unquoted comma") << QByteArray("[product]\nname=Grid, Pack\n")
                                    << QStringLiteral("Morvane - Install Grid, Pack");
    QTest::newRow("comma without space") << QByteArray("[product]\nname=Grid,Pack\n")
                                         << QStringLiteral("Morvane - Install Grid, Pack");
    // Spaces around an item are lost: "Grid ", " Pack" and "Qt" become three trimmed items, joined
    // to "Grid, Pack, Qt".
    QTest::newRow("three items") << QByteArray("[product]\nname=Grid , Pack,Qt\n")
                                 << QStringLiteral("Morvane - Install Grid, Pack, Qt");
    QTest::newRow("quoted comma") << QByteArray("[product]\nname=\"Grid,  Pack\"\n")
                                  << QStringLiteral("Morvane - Install Grid,  Pack");
    // The quoted comma belongs to the first item, so the list has two items, yet the joined title
    // looks the same as one made of three.
    QTest::newRow("quoted and unquoted items")
        << QByteArray("[product]\nname=\"Grid, Pack\", Qt\n") << QStringLiteral("Morvane - Install Grid, Pack, Qt");
}

void tst_SetupWindow::titleComesFromSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, title);

    ProgramDirectory program;
    if (!ini.isEmpty())
        QVERIFY(program.writeFile(QStringLiteral("setup.ini"), ini));
    MainWindow window(program.path(), PlainArguments, nullptr);
    QCOMPARE(window.windowTitle(), title);
}

void tst_SetupWindow::quotedDescriptionKeepsItsCommas()
{
    ProgramDirectory program;
    QVERIFY(program.writeFile(
        QStringLiteral("setup.ini"), "[product]\nname=Pack\ndescription=\"Sorting, grouping, summaries\"\n"));
    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto map = answer(window, QStringLiteral("xml/map.xml"));
    QVERIFY(map);
    QVERIFY(map->contains("<![CDATA[Sorting, grouping, summaries]]>"));
}

void tst_SetupWindow::unquotedDescriptionKeepsItsCommas_data()
{
    QTest::addColumn<QByteArray>("value"); // as written after "description="
    QTest::addColumn<QString>("description");

    QTest::newRow("unquoted") << QByteArray("Sorting, grouping, summaries")
                              << QStringLiteral("Sorting, grouping, summaries");
    QTest::newRow("no spaces") << QByteArray("Sorting,grouping") << QStringLiteral("Sorting, grouping");
    QTest::newRow("non-ASCII items") << QStringLiteral("Gr\u00fcn, \u8868").toUtf8()
                                     << QStringLiteral("Gr\u00fcn, \u8868");
}

void tst_SetupWindow::unquotedDescriptionKeepsItsCommas()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, description);

    ProgramDirectory program;
    QVERIFY(program.writeFile(QStringLiteral("setup.ini"), "[product]\nname=Pack\ndescription=" + value + '\n'));
    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto map = answer(window, QStringLiteral("xml/map.xml"));
    QVERIFY(map);
    QXmlStreamAttributes root;
    QList<MapPoint> points;
    QVERIFY(readMap(*map, &root, &points));
    QCOMPARE(points.size(), 3);
    QCOMPARE(points.at(2).toolTip, description);
}

void tst_SetupWindow::windowHasFixedSizeAndIsPlacedBySize()
{
    ProgramDirectory program;
    MainWindow window(program.path(), PlainArguments, nullptr);
    QCOMPARE(window.minimumSize(), QSize(469, 332));
    QCOMPARE(window.maximumSize(), QSize(469, 332));
    // Half the window size in whole numbers, 469 / 2 = 234 and 332 / 2 = 166, is taken from half
    // the area's size; the area's own left and top are not added. The position is compared before
    // show(), as a window manager may move the window later, and afterwards the size alone is
    // checked.
    const QRect area = window.screen()->availableGeometry();
    const QRect expected(area.width() / 2 - 234, area.height() / 2 - 166, 469, 332);
    QCOMPARE(window.geometry(), expected);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(469, 332));
}

void tst_SetupWindow::initialGeometryIgnoresAreaOrigin_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("at origin") << QRect(0, 0, 1280, 1024) << QRect(406, 346, 469, 332);
    // The offset 100, 50 plays no part: 1000 / 2 - 234 = 266 and 700 / 2 - 166 = 184.
    QTest::newRow("task bar left and top") << QRect(100, 50, 1000, 700) << QRect(266, 184, 469, 332);
    QTest::newRow("second screen") << QRect(1920, 0, 800, 600) << QRect(166, 134, 469, 332);
    // Halves are cut, not rounded up: 1281 / 2 = 640 and 1025 / 2 = 512, which gives the position
    // of the first row again.
    QTest::newRow("odd size, integer halves") << QRect(7, 9, 1281, 1025) << QRect(406, 346, 469, 332);
    // The position is not held at zero: 400 / 2 - 234 = -34 and 300 / 2 - 166 = -16, so the window
    // sticks out on both sides.
    QTest::newRow("smaller than the window") << QRect(0, 0, 400, 300) << QRect(-34, -16, 469, 332);
}

void tst_SetupWindow::initialGeometryIgnoresAreaOrigin()
{
    QFETCH(QRect, area);
    QFETCH(QRect, geometry);
    QCOMPARE(MainWindow::initialGeometry(area), geometry);
}

void tst_SetupWindow::runningPlayerBecomesThePage()
{
    ProgramDirectory program;
    QPointer<FakePlayer> player;
    MainWindow window(program.path(), {QStringLiteral("setup")}, [&](MainWindow *owner) {
        player = new FakePlayer(true, owner);
        QObject::connect(player.data(), &FakePlayer::getUrl, owner, &MainWindow::getUrl);
        return player.data();
    });
    QVERIFY(player);
    QCOMPARE(window.centralWidget(), player.data());
    QVERIFY(player->isActive());
    QCOMPARE(player->sourceAtStart(), QStringLiteral(":/res/pan.swf"));
    // Started at its final size.
    QCOMPARE(player->sizeAtStart(), QSize(469, 332));
    QVERIFY(window.findChildren<QLabel *>().isEmpty());
    QVERIFY(window.findChildren<QPushButton *>().isEmpty());

    // The presentation's requests reach the window.
    NPluginStreamArgs args(QUrl(QStringLiteral("theme.jpg")), QString(), false, nullptr);
    // The record is passed by reference over a direct connection, since both objects live in one
    // thread, so the window has attached its device by the time emit returns.
    emit player->getUrl(args);
    QVERIFY(args.device());
    QCOMPARE(args.device()->readAll(), resource(QStringLiteral(":/res/theme.jpg")));
}

void tst_SetupWindow::playerThatCannotStartGivesPlainPage()
{
    ProgramDirectory program;
    QPointer<FakePlayer> player;
    MainWindow window(program.path(), {QStringLiteral("setup")}, [&](MainWindow *owner) {
        player = new FakePlayer(false, owner);
        return player.data();
    });
    // The constructor must delete the refused player itself: no event loop has run since, so after
    // a deleteLater() the pointer would not be null yet.
    QVERIFY(!player);
    auto *picture = qobject_cast<QLabel *>(window.centralWidget());
    QVERIFY(picture);
    QCOMPARE(window.findChildren<QPushButton *>().size(), 1);
}

void tst_SetupWindow::getUrlServesPictures_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("served"); // a file below the temporary root, or empty for no device

    QTest::newRow("theme picture") << "theme.jpg"
                                   << ":/res/theme.jpg";
    QTest::newRow("picture beside the program") << "a.jpg"
                                                << "program/a.jpg";
    QTest::newRow("in a folder") << "pics/a.jpg"
                                 << "program/pics/a.jpg";
    // A leading slash does not mean the root of the file system; the path is joined to the program
    // directory.
    QTest::newRow("leading slash joins inside") << "/pics/a.jpg"
                                                << "program/pics/a.jpg";
    QTest::newRow("dot-dot that stays inside") << "pics/../a.jpg"
                                               << "program/a.jpg";
    QTest::newRow("install in capitals") << "Install" << QString();
    QTest::newRow("picture name in capitals") << "THEME.JPG" << QString();
    // The test creates both a.JPG and a.png, so these two are refused for their extension and not
    // because the files are missing.
    QTest::newRow("extension in capitals") << "a.JPG" << QString();
    QTest::newRow("not a jpg") << "a.png" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("unknown") << "xml/other.xml" << QString();
    QTest::newRow("map in capitals") << "XML/MAP.XML" << QString();
    QTest::newRow("missing") << "missing.jpg" << QString();
    QTest::newRow("a folder") << "folder.jpg" << QString();
    // An a.jpg exists above the program directory as well, so a path that got out would find a
    // file and be noticed.
    QTest::newRow("parent") << "../a.jpg" << QString();
    QTest::newRow("encoded parent") << "%2e%2e/a.jpg" << QString();
    QTest::newRow("slash parent") << "/../a.jpg" << QString();
    QTest::newRow("deeper parent") << "pics/../../a.jpg" << QString();
    // The resolved path starts with the same characters as the program directory, so a comparison
    // by prefix has to include the slash after "program".
    QTest::newRow("sibling with the same prefix") << "../program2/a.jpg" << QString();
}

void tst_SetupWindow::getUrlServesPictures()
{
    QFETCH(QString, request);
    QFETCH(QString, served);

    ProgramDirectory program;
    QVERIFY(program.writeFile(QStringLiteral("a.jpg"), "inside"));
    QVERIFY(program.writeFile(QStringLiteral("a.png"), "png"));
    QVERIFY(program.writeFile(QStringLiteral("a.JPG"), "capitals"));
    QVERIFY(program.writeFile(QStringLiteral("pics/a.jpg"), "in a folder"));
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("folder.jpg")));
    QVERIFY(program.writeFile(program.rootPath() + QLatin1String("/a.jpg"), "outside"));
    QVERIFY(program.writeFile(program.rootPath() + QLatin1String("/program2/a.jpg"), "sibling"));

    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto data = answer(window, request);
    if (served.isEmpty()) {
        QVERIFY2(!data, data ? data->constData() : "");
        return;
    }
    QVERIFY(data);
    const QString path = served.startsWith(QLatin1Char(':')) ? served : program.rootPath() + QLatin1Char('/') + served;
    QCOMPARE(*data, resource(path));
    // resource() gives an empty array for a wrong path, so data that is equal but empty must not
    // pass.
    QVERIFY(!data->isEmpty());
}

void tst_SetupWindow::getUrlRefusesNonRegularFiles()
{
    // A pipe named like a picture must neither be served nor block the window while it is opened.
    ProgramDirectory program;
    // An ordinary open of a pipe for reading waits for a writer, and there is none here. The
    // window has to look at the file type first, or this test hangs.
    QVERIFY(mkfifo(QFile::encodeName(program.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600) == 0);
    MainWindow window(program.path(), PlainArguments, nullptr);
    QVERIFY(!answer(window, QStringLiteral("pipe.jpg")));

    // The served theme picture is the compiled-in JPEG.
    const auto theme = answer(window, QStringLiteral("theme.jpg"));
    QVERIFY(theme);
    // Decoding the data shows that it is a usable JPEG; 940 by 664 is twice the 470 by 332 that
    // the map document names.
    QCOMPARE(QImage::fromData(*theme, "JPG").size(), QSize(940, 664));
}

void tst_SetupWindow::getUrlServesLinksOnlyInsideTheProgram_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("served"); // empty: no device

    QTest::newRow("link to a file outside") << "out.jpg" << QByteArray();
    QTest::newRow("absolute link to a file outside") << "absolute.jpg" << QByteArray();
    QTest::newRow("through a linked folder outside") << "linkdir/secret.jpg" << QByteArray();
    QTest::newRow("link to /etc/passwd") << "passwd.jpg" << QByteArray();
    QTest::newRow("link to /proc/self/environ") << "environ.jpg" << QByteArray();
    QTest::newRow("link to a device") << "zero.jpg" << QByteArray();
    // The first hop, out.jpg, lies inside, so following a single link is not enough to see that
    // the chain ends outside.
    QTest::newRow("inside link to a link outside") << "chain.jpg" << QByteArray();
    QTest::newRow("dangling link") << "dangling.jpg" << QByteArray();
    // Both the link and its target lie inside, so the refusal comes from the target being a pipe.
    // The next row is refused in the same way, as its target is a folder.
    QTest::newRow("link to a pipe inside") << "pipelink.jpg" << QByteArray();
    QTest::newRow("link to the program folder") << "self.jpg" << QByteArray();
    QTest::newRow("link to an inside file") << "inside.jpg" << QByteArray("inside");
    QTest::newRow("through a linked folder inside") << "picslink/a.jpg" << QByteArray("in a folder");
    // The link text leaves through the parent folder, but the resolved file is the program's own
    // a.jpg, so it is served.
    QTest::newRow("link out and back in") << "back.jpg" << QByteArray("inside");
    QTest::newRow("plain file") << "a.jpg" << QByteArray("inside");
}

void tst_SetupWindow::getUrlServesLinksOnlyInsideTheProgram()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, served);

    ProgramDirectory program;
    const QString outside = program.rootPath() + QLatin1String("/outside");
    QVERIFY(program.writeFile(outside + QLatin1String("/secret.jpg"), "secret"));
    QVERIFY(program.writeFile(QStringLiteral("a.jpg"), "inside"));
    QVERIFY(program.writeFile(QStringLiteral("pics/a.jpg"), "in a folder"));
    QVERIFY(mkfifo(QFile::encodeName(program.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600) == 0);
    const QList<QPair<QString, QString>> links {
        {"out.jpg", "../outside/secret.jpg"},
        {"absolute.jpg", outside + "/secret.jpg"},
        {"linkdir", "../outside"},
        {"passwd.jpg", "/etc/passwd"},
        {"environ.jpg", "/proc/self/environ"},
        {"zero.jpg", "/dev/zero"},
        {"chain.jpg", "out.jpg"},
        {"dangling.jpg", "missing.jpg"},
        {"pipelink.jpg", "pipe.jpg"},
        {"self.jpg", "."},
        {"inside.jpg", "a.jpg"},
        {"picslink", "pics"},
        {"back.jpg", "../program/a.jpg"},
    };
    for (const auto &link : links)
        QVERIFY2(QFile::link(link.second, program.filePath(link.first)), qPrintable(link.first));
    // The same answers when the program's own folder is reached through a link.
    const QString linkedProgram = program.rootPath() + QLatin1String("/linked program");
    QVERIFY(QFile::link(program.path(), linkedProgram));

    // Through "linked program" the resolved files still lie under the real folder, so the window
    // has to resolve its own directory too before it compares. Otherwise the second round would
    // refuse even a.jpg.
    for (const QString &directory : {program.path(), linkedProgram}) {
        MainWindow window(directory, PlainArguments, nullptr);
        const auto data = answer(window, request);
        if (served.isEmpty()) {
            QVERIFY2(!data, qPrintable(directory + QLatin1String(": ") + QString::fromUtf8(data ? *data : "")));
        } else {
            QVERIFY2(data, qPrintable(directory));
            QCOMPARE(*data, served);
        }
    }
}

void tst_SetupWindow::exitRequestQuitsWithZero()
{
    ProgramDirectory program;
    MainWindow window(program.path(), PlainArguments, nullptr);
    // Starts as true so that the check below also fails if the action did not run.
    bool attached = true;
    QCOMPARE(exitCodeAfter([&] {
        NPluginStreamArgs args(QUrl(QStringLiteral("exit")), QString(), false, nullptr);
        window.getUrl(args);
        attached = args.device();
    }),
        0);
    QVERIFY(!attached);
}

void tst_SetupWindow::installRequestRunsTheInstall()
{
    // Without a pack the install reports error 4 and quits with it; the request itself gets no data.
    ProgramDirectory program;
    ModalGuard guard;
    MainWindow window(program.path(), PlainArguments, nullptr);
    bool attached = true;
    QCOMPARE(exitCodeAfter([&] {
        NPluginStreamArgs args(QUrl(QStringLiteral("install")), QString(), false, nullptr);
        window.getUrl(args);
        attached = args.device();
    }),
        4);
    QVERIFY(!attached);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Install Error"));
    // The box writes the code with two zeros in front, and the exit code is the same number, 4.
    QVERIFY(guard.lastMessageBox().text.contains(QLatin1String("(004)")));
}

void tst_SetupWindow::mapDocumentHasItsLayout()
{
    ProgramDirectory program;
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QStringLiteral("Grid for Qt")));
    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto map = answer(window, QStringLiteral("xml/map.xml"));
    QVERIFY(map);
    QVERIFY(map->startsWith("\xef\xbb\xbf"));

    QXmlStreamAttributes root;
    QList<MapPoint> points;
    QVERIFY(readMap(*map, &root, &points));

    // Names and values are paired by position, so a new attribute needs an entry at the same place
    // in both lists. The picture named here, theme.jpg, is itself a request that getUrl() answers.
    const QStringList rootNames {"widthvar", "heightvar", "imagelink", "zoomandpan", "panningspeed", "panstoponhover",
        "panzoomblur", "panzoomspeed", "tooltipbluramount", "tooltipfadetime", "tooltipstagepadding"};
    const QStringList rootValues {"470", "332", "theme.jpg", "true", "15", "true", "15", "1", "20", "0.6", "5"};
    QCOMPARE(attributeNames(root), rootNames);
    for (int i = 0; i < rootNames.size(); ++i)
        QCOMPARE(root.value(rootNames.at(i)).toString(), rootValues.at(i));

    const QStringList pointNames {"xposition", "yposition", "urllink", "urltarget", "pointtype", "labelsize",
        "labeltext", "labelrounded", "labeltextcolor", "labeltextopacity", "labelbgcolor", "labelbgopacity",
        "tooltiptextsize", "tooltiptextcolor", "tooltipbgcolor", "tooltiprounded", "tooltipbgopacity",
        "tooltiptextopacity", "tooltiptextpadding"};
    struct Expected
    {
        const char *link, *type, *label, *x, *y, *toolTip;
    };
    // The links "install" and "exit" are the very requests on which getUrl() installs and quits.
    // The third point has no link and shows the description from setup.ini.
    const Expected expected[] = {
        {"install", "label", " Install Now ", "203", "332",
            "<b>Click to Install Tavlon Component Pack <br/>to the Your Desktop machine.</b>"},
        {"exit", "label", " Exit ", "210", "490", "<b>Exit setup program.</b>"},
        {"", "dot", "TavlonDataGrid", "850", "410", "Grid for Qt"},
    };
    QCOMPARE(points.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const MapPoint &point = points.at(i);
        QCOMPARE(attributeNames(point.attributes), pointNames);
        QCOMPARE(point.attributes.value("urllink").toString(), QString::fromUtf8(expected[i].link));
        QCOMPARE(point.attributes.value("urltarget").toString(), QStringLiteral("_blank"));
        QCOMPARE(point.attributes.value("pointtype").toString(), QString::fromUtf8(expected[i].type));
        QCOMPARE(point.attributes.value("labeltext").toString(), QString::fromUtf8(expected[i].label));
        QCOMPARE(point.attributes.value("xposition").toString(), QString::fromUtf8(expected[i].x));
        QCOMPARE(point.attributes.value("yposition").toString(), QString::fromUtf8(expected[i].y));
        QVERIFY(point.cdata);
        QCOMPARE(point.toolTip, QString::fromUtf8(expected[i].toolTip));
    }

    // The compiled-in document carries the marker once, in the third point's tool tip.
    const QByteArray compiled = resource(QStringLiteral(":/res/map.xml"));
    // mapDocumentCarriesDescription() replaces every marker it finds in this document, so a second
    // one would go unnoticed there.
    QCOMPARE(compiled.count("__productBannerText__"), 1);
    QVERIFY(compiled.contains("<![CDATA[__productBannerText__]]>"));
}

void tst_SetupWindow::mapDocumentCarriesDescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QByteArray>("inserted"); // the bytes that stand where the marker stood

    // Without a description the marker is removed, which leaves an empty CDATA section.
    QTest::newRow("none") << QString() << QByteArray();
    QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("Gr\u00fcne Tabelle \u2014 \u8868")
                                        << QByteArray("Gr\xc3\xbcne Tabelle \xe2\x80\x94 \xe8\xa1\xa8");
    // The inserted text is not searched again, so a marker inside the description stays as it is.
    QTest::newRow("marker in the description")
        << QStringLiteral("a __productBannerText__ b") << QByteArray("a __productBannerText__ b");
    QTest::newRow("markup stays text") << QStringLiteral("<b>Grid</b> & more") << QByteArray("<b>Grid</b> & more");
    // "]]>" would close the section early, so it is split over two: the first holds "x]]" and the
    // second begins with ">y".
    QTest::newRow("CDATA end") << QStringLiteral("x]]>y</point>") << QByteArray("x]]]]><![CDATA[>y</point>");
}

void tst_SetupWindow::mapDocumentCarriesDescription()
{
    QFETCH(QString, description);
    QFETCH(QByteArray, inserted);

    ProgramDirectory program;
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), description));
    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto map = answer(window, QStringLiteral("xml/map.xml"));
    QVERIFY(map);

    QByteArray expected = resource(QStringLiteral(":/res/map.xml"));
    expected.replace("__productBannerText__", inserted);
    QCOMPARE(*map, expected);

    QXmlStreamAttributes root;
    QList<MapPoint> points;
    QVERIFY(readMap(*map, &root, &points));
    QCOMPARE(points.size(), 3);
    QCOMPARE(points.at(2).toolTip, description);
}

void tst_SetupWindow::mapDocumentDropsWhatXmlCannotCarry_data()
{
    QTest::addColumn<QByteArray>("value"); // the quoted description as written in setup.ini
    QTest::addColumn<QString>("toolTip"); // what the parsed document holds

    // XML 1.0 cannot carry control characters below the space other than tab, line feed and
    // carriage return, not even in CDATA, so they are dropped.
    QTest::newRow("start of heading") << QByteArray("\"a\x01z\"") << QStringLiteral("az");
    QTest::newRow("unit separator") << QByteArray("\"a\x1fz\"") << QStringLiteral("az");
    QTest::newRow("vertical tab") << QByteArray("\"a\x0bz\"") << QStringLiteral("az");
    QTest::newRow("escape") << QByteArray("\"a\x1bz\"") << QStringLiteral("az");
    // Here and in the surrogate rows the backslash sequence is decoded when the settings are read,
    // not by C++.
    QTest::newRow("nul, escaped") << QByteArray("\"a\\0z\"") << QStringLiteral("az");
    QTest::newRow("U+FFFE") << QByteArray("\"a\xef\xbf\xbez\"") << QStringLiteral("az");
    QTest::newRow("U+FFFF") << QByteArray("\"a\xef\xbf\xbfz\"") << QStringLiteral("az");
    // A lone surrogate has no valid UTF-8 form, so the row writes it as an escape. The space after
    // it is part of the text and stays.
    QTest::newRow("lone high surrogate") << QByteArray("\"a\\xd800 z\"") << QStringLiteral("a z");
    QTest::newRow("lone low surrogate") << QByteArray("\"a\\xdc00 z\"") << QStringLiteral("a z");
    QTest::newRow("surrogates in the wrong order") << QByteArray("\"a\\xdc00\\xd800\"") << QStringLiteral("a");
    QTest::newRow("high surrogate at the end") << QByteArray("\"a\\xd83d\"") << QStringLiteral("a");
    // In UTF-16 this character is the surrogate pair D83D and DE00, and a filter that dropped
    // surrogates one by one would lose it.
    QTest::newRow("character beyond the first plane")
        << QByteArray("\"a\xf0\x9f\x98\x80z\"") << QString::fromUtf8("a\xf0\x9f\x98\x80z");
    QTest::newRow("tab and line feed stay") << QByteArray("\"a\\tb\\nz\"") << QStringLiteral("a\tb\nz");
    // The neighbours of the forbidden ranges must stay: U+D7FF and U+E000 around the surrogates,
    // and U+FFFD just before U+FFFE.
    QTest::newRow("last before surrogates and first after")
        << QByteArray("\"\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbd\"") << QStringLiteral("\ud7ff\ue000\ufffd");
    // Dropping the control would join a CDATA end.
    QTest::newRow("control inside a CDATA end") << QByteArray("\"x]]\x01>y\"") << QStringLiteral("x]]>y");
}

void tst_SetupWindow::mapDocumentDropsWhatXmlCannotCarry()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, toolTip);

    ProgramDirectory program;
    QVERIFY(program.writeFile(QStringLiteral("setup.ini"), "[product]\nname=Pack\ndescription=" + value + '\n'));
    MainWindow window(program.path(), PlainArguments, nullptr);
    const auto map = answer(window, QStringLiteral("xml/map.xml"));
    QVERIFY(map);

    // Reads to the very end first: readMap() stops at the closing imagemap tag and gives no reason
    // for a failure, while this shows the parser's message.
    QXmlStreamReader reader(*map);
    while (!reader.atEnd())
        reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    QXmlStreamAttributes root;
    QList<MapPoint> points;
    QVERIFY(readMap(*map, &root, &points));
    QCOMPARE(points.size(), 3);
    // For the control inside "]]>" this holds only when unwanted characters are dropped before the
    // text is searched for "]]>"; the other order would miss it and end the section early.
    QCOMPARE(points.at(2).toolTip, toolTip);
}

// The moc file has to come after FakePlayer and the test class, since both are defined in this
// source file and its code needs their full definitions.
TVL_TEST_MAIN(tst_SetupWindow)
#include "tst_setupwindow.moc"
