/*
 * Checks how a plug-in widget serves the URL requests of the plug-in it hosts and streams the
 * answers back to it. A test sets switches for the test plug-in in a PluginFixture, starts a
 * TestPluginWidget, and lets the plug-in make a request with fixture.run(). The widget emits
 * getUrl or postUrl, where the Answerer may hand over a device; an answered request is queued as a
 * posted event, and sendPostedEvents() delivers it. The plug-in logs the NPP calls it receives,
 * and the tests compare those lines and the dumped bytes. Switches are set before the widget is
 * started, and the fixture is declared first so that it outlives the widget.
 */
#include "testsupport.h"

#include "npluginstreamargs.h"
#include "pluginwidgetfixture.h"

#include <QBuffer>
#include <QRegularExpression>

using namespace Tavlon;
using TavlonTest::PluginFixture;
using TavlonTest::TestPluginWidget;

namespace {

// Makes test data in which a chunk at the wrong offset shows up. The term i * 31 alone repeats
// after 256 bytes, so the chunks at 0 and 32768 would be identical. Adding i / 97 shifts them
// apart: byte 0 is 0, while byte 32768 is (0 + 337) & 0xff = 81.
QByteArray pattern(int size)
{
    // The loop below writes each byte from 0 to size - 1, so no uninitialized byte is left.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 97) & 0xff);
    return bytes;
}

// Answers requests with the data registered for their URL.
class Answerer : public QObject
{
public:
    struct Request
    {
        QString url;
        int method;
        QString target;
        QByteArray postData;
        bool notify;
    };

    // Both signals end in one slot, so a test tells GET from POST by the recorded method. With the
    // Answerer as receiver, the connections end when it is destroyed.
    explicit Answerer(NPluginWidget *widget)
    {
        connect(widget, &NPluginWidget::getUrl, this, &Answerer::answer);
        connect(widget, &NPluginWidget::postUrl, this, &Answerer::answer);
    }

    // Runs inside the widget's signal, while the request is still being made. The request is
    // recorded before the lookup, so refused requests are counted too. Returning without a device
    // is how a request stays unanswered.
    void answer(NPluginStreamArgs &args)
    {
        const QString url = args.url().toString();
        requests.append({url, args.method(), args.target(), args.postData(), args.isNotifyRequested()});
        if (!data.contains(url))
            return;
        auto *buffer = new QBuffer;
        buffer->setData(data.value(url));
        // With openDevices off, the buffer is still set but left closed, which
        // closedDeviceIsNoAnswer uses to show that such a device counts as no answer.
        if (openDevices)
            buffer->open(QIODevice::ReadOnly);
        args.setDevice(buffer);
    }

    // Keyed by the exact text that args.url().toString() gives, query included: an answer stored
    // for "a.xml" is not found for "a.xml?v=2".
    QHash<QString, QByteArray> data;
    bool openDevices = true;
    QList<Request> requests;
};

// The placeholder keeps a file that was never written apart from an empty one, which would
// otherwise compare equal to an empty expectation.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt Test runs these slots in order. A slot whose name ends in _data fills the table for the slot
// of the same name, which then runs once per row and reads its values with QFETCH.
class tst_NPluginStreams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void answerArrivesInChunksAfterTheRequest();
    void fileOnlyModeHandsOneFile();
    void fileModeWritesAndSpools();
    void unansweredRequestFails();
    void closedDeviceIsNoAnswer();
    void refusedNotifyRequest_data();
    void refusedNotifyRequest();
    void answeredNotifyRequestNotifiesAfterTheStream();
    void javascriptUrlsAreEvaluated_data();
    void javascriptUrlsAreEvaluated();
    void requestsAreStreamedUnderFileUrlsWithTheAnchor_data();
    void requestsAreStreamedUnderFileUrlsWithTheAnchor();
    void sourceQueryAndAnchor_data();
    void sourceQueryAndAnchor();
    void stalledStreamEndsWithANetworkError_data();
    void stalledStreamEndsWithANetworkError();
    void negativeAnswersRefuseTheChunk_data();
    void negativeAnswersRefuseTheChunk();
    void abandonedChunkKeepsTheOthersAtTheirOffsets_data();
    void abandonedChunkKeepsTheOthersAtTheirOffsets();
    void stopDropsQueuedDeliveries();
    void postRequestsGoThroughPostUrl();
};

void tst_NPluginStreams::initTestCase()
{
    TavlonTest::warmUpScriptEngine();
}

// Follows one answered request from start to end: the call succeeds, nothing arrives during it,
// and the queued delivery then produces the exact sequence of calls listed below.
void tst_NPluginStreams::answerArrivesInChunksAfterTheRequest()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QDir().mkpath(fixture.path("dump"));
    fixture.set("TVL_TESTPLUGIN_DUMP", QFile::encodeName(fixture.path("dump")));
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("data.bin", pattern(70000));
    widget.setActive(true);

    QCOMPARE(fixture.run("get data.bin"), 0);
    // Delivered from the event loop, not inside the plug-in's own call.
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
    // Sends just the events already posted to this widget, without running an event loop, so the
    // moment of delivery is under the test's control.
    QCoreApplication::sendPostedEvents(&widget);
    const QStringList log = fixture.log();
    // Keeps what follows the request. If the action line were missing, indexOf would give -1 and
    // the whole log would be compared, which fails on the lines from the plug-in's start.
    const QStringList stream = log.mid(log.indexOf("action get data.bin result=0") + 1);
    // 70000 bytes are cut into 32768 + 32768 + 4464. Each write is preceded by a question how much
    // the plug-in can take, and during a write "end" still stands at the start of the chunk; it
    // reaches 70000 when the stream is destroyed.
    const QStringList expected {
        "NPP_NewStream type=application/octet-stream url=file://data.bin seekable=0",
        "NPP_WriteReady",
        "NPP_Write offset=0 len=32768 end=0",
        "NPP_WriteReady",
        "NPP_Write offset=32768 len=32768 end=32768",
        "NPP_WriteReady",
        "NPP_Write offset=65536 len=4464 end=65536",
        "NPP_DestroyStream end=70000 reason=0 stream=1 bytes=70000",
    };
    QCOMPARE(stream, expected);
    QCOMPARE(fileContents(fixture.path("dump/stream1.data")), pattern(70000));
}

// In this mode the data goes to a spool file and no bytes are written to the plug-in, hence
// bytes=0 at the end. The dump still holds all 70000 bytes, because the plug-in could read the
// file during NPP_StreamAsFile.
void tst_NPluginStreams::fileOnlyModeHandsOneFile()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QDir().mkpath(fixture.path("dump"));
    fixture.set("TVL_TESTPLUGIN_DUMP", QFile::encodeName(fixture.path("dump")));
    fixture.set("TVL_TESTPLUGIN_STREAM", "asfileonly");
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("data.bin", pattern(70000));
    widget.setActive(true);
    QCOMPARE(fixture.run("get data.bin"), 0);
    QCoreApplication::sendPostedEvents(&widget);

    // The trailing blank keeps NPP_WriteReady lines out of the match.
    QVERIFY(fixture.lines("NPP_Write ").isEmpty());
    const QStringList files = fixture.lines("NPP_StreamAsFile");
    QCOMPARE(files.size(), 1);
    const QRegularExpression line("^NPP_StreamAsFile file=(.+) size=70000$");
    const QRegularExpressionMatch match = line.match(files.first());
    QVERIFY2(match.hasMatch(), qPrintable(files.first()));
    const QString spool = match.captured(1);
    // In the temporary folder with this platform's separators, and gone afterwards.
    QVERIFY(spool.startsWith(QDir::toNativeSeparators(QDir::tempPath() + "/nplugin_")));
    QVERIFY(spool.endsWith(".data"));
    QVERIFY(!QFile::exists(spool));
    QCOMPARE(fixture.lines("NPP_DestroyStream"), QStringList {"NPP_DestroyStream end=70000 reason=0 stream=1 bytes=0"});
    QCOMPARE(fileContents(fixture.path("dump/stream1.data")), pattern(70000));
}

// Here the plug-in gets the data both ways: 40000 bytes as writes of 32768 and 7232, then the
// complete file, which has to be handed over while the stream still exists.
void tst_NPluginStreams::fileModeWritesAndSpools()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_STREAM", "asfile");
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("data.bin", pattern(40000));
    widget.setActive(true);
    QCOMPARE(fixture.run("get data.bin"), 0);
    QCoreApplication::sendPostedEvents(&widget);
    QCOMPARE(fixture.lines("NPP_Write "),
        (QStringList {"NPP_Write offset=0 len=32768 end=0", "NPP_Write offset=32768 len=7232 end=32768"}));
    QCOMPARE(fixture.lines("NPP_StreamAsFile").size(), 1);
    QVERIFY(fixture.lines("NPP_StreamAsFile").first().endsWith("size=40000"));
    const QStringList log = fixture.log();
    // A missing line has index -1 and would pass as "earlier"; the size check above rules that out
    // for NPP_StreamAsFile.
    QVERIFY(log.indexOf(QRegularExpression("^NPP_StreamAsFile.*"))
        < log.indexOf(QRegularExpression("^NPP_DestroyStream.*")));
}

// The same refusal is looked at from two sides: requestUrl called directly returns 11, the
// plug-in's own call returns 1. Both reach the Answerer, which makes two recorded requests, and
// neither leaves anything queued.
void tst_NPluginStreams::unansweredRequestFails()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    widget.setActive(true);
    QCOMPARE(widget.requestUrl("missing.bin", QString()), 11);
    QCOMPARE(fixture.run("get missing.bin"), 1);
    QCOMPARE(answerer.requests.size(), 2);
    QCoreApplication::sendPostedEvents(&widget);
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
    QVERIFY(fixture.lines("NPP_URLNotify").isEmpty());
}

// The answer holds ten bytes but its device is not open. The results match those of a request
// without an answer: 11 from requestUrl, and 10 for a notify request aimed at "self".
void tst_NPluginStreams::closedDeviceIsNoAnswer()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("data.bin", pattern(10));
    answerer.openDevices = false;
    widget.setActive(true);
    QCOMPARE(widget.requestUrl("data.bin", QString()), 11);
    QCOMPARE(fixture.run("getnotify data.bin self"), 10);
    QCoreApplication::sendPostedEvents(&widget);
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
}

// Of these targets, the exact word "self" makes the call fail with 10 and without a notification.
// The other rows return 0, and the plug-in learns of the outcome through NPP_URLNotify.
void tst_NPluginStreams::refusedNotifyRequest_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("notified");

    QTest::newRow("self") << QByteArray("getnotify missing.bin self") << 10 << false;
    QTest::newRow("blank") << QByteArray("getnotify missing.bin _blank") << 0 << true;
    QTest::newRow("no target") << QByteArray("getnotify missing.bin") << 0 << true;
    QTest::newRow("self in capitals is another target") << QByteArray("getnotify missing.bin SELF") << 0 << true;
}

void tst_NPluginStreams::refusedNotifyRequest()
{
    QFETCH(QByteArray, action);
    QFETCH(int, result);
    QFETCH(bool, notified);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.setActive(true);
    QCOMPARE(fixture.run(action), result);
    const QStringList log = fixture.log();
    // The plug-in logs its action line once the call has returned. Finding that line directly
    // after the notification shows that the notification came from inside the call.
    const int notify = log.indexOf("NPP_URLNotify url=missing.bin reason=0 data=set");
    QCOMPARE(notify >= 0, notified);
    // Before the request returns.
    if (notified)
        QCOMPARE(log.value(notify + 1), QString("action %1 result=0").arg(QString(action)));
    QCoreApplication::sendPostedEvents(&widget);
    // Sending the posted events must not add a second notification to the one made during the
    // call.
    QCOMPARE(fixture.lines("NPP_URLNotify").size(), notified ? 1 : 0);
}

// With an answer, the notification is held back until the stream is over: nothing is logged when
// the call returns, and the last two lines are the end of the six bytes "<map/>" and then the
// notification.
void tst_NPluginStreams::answeredNotifyRequestNotifiesAfterTheStream()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("xml/map.xml", "<map/>");
    widget.setActive(true);
    QCOMPARE(fixture.run("getnotify xml/map.xml"), 0);
    QVERIFY(fixture.lines("NPP_URLNotify").isEmpty());
    QCoreApplication::sendPostedEvents(&widget);
    const QStringList log = fixture.log();
    QCOMPARE(log.mid(log.size() - 2),
        (QStringList {
            "NPP_DestroyStream end=6 reason=0 stream=1 bytes=6", "NPP_URLNotify url=xml/map.xml reason=0 data=set"}));
    QVERIFY(answerer.requests.first().notify);
}

// The scheme is matched without regard to case. In the last row the script throws after its
// assignment; the request still returns 0 and the assignment stays in effect.
void tst_NPluginStreams::javascriptUrlsAreEvaluated_data()
{
    QTest::addColumn<QByteArray>("action");

    QTest::newRow("lower case") << QByteArray("get javascript:window.hits=1");
    QTest::newRow("mixed case") << QByteArray("get JavaScript:window.hits=1");
    QTest::newRow("capitals, with notification") << QByteArray("getnotify JAVASCRIPT:window.hits=1");
    QTest::newRow("throwing text") << QByteArray("get javascript:window.hits=1;throw(2)");
}

// Such a URL is run as a script in the page during the call, so the property can be read at once.
// No getUrl is emitted, no stream follows, and even the getnotify row gets no notification.
void tst_NPluginStreams::javascriptUrlsAreEvaluated()
{
    QFETCH(QByteArray, action);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    widget.setActive(true);
    QCOMPARE(fixture.run(action), 0);
    QCOMPARE(widget.windowScriptObject().property("hits").toInt32(), 1);
    QVERIFY(answerer.requests.isEmpty());
    QCoreApplication::sendPostedEvents(&widget);
    QVERIFY(fixture.lines("NPP_URLNotify").isEmpty());
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
    // The page's global object is back.
    QVERIFY(widget.evaluateScript("window").strictlyEquals(widget.windowScriptObject()));
}

void tst_NPluginStreams::requestsAreStreamedUnderFileUrlsWithTheAnchor_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("streamed");

    QTest::newRow("relative name") << "a.xml" << QString() << "file://a.xml";
    QTest::newRow("relative name, anchor") << "a.xml"
                                           << "frame1"
                                           << "file://a.xml#frame1";
    QTest::newRow("file URL keeps its prefix") << "file:///x/a.xml"
                                               << "f"
                                               << "file:///x/a.xml#f";
    QTest::newRow("with a query") << "a.xml?v=2"
                                  << "f"
                                  << "file://a.xml?v=2#f";
}

void tst_NPluginStreams::requestsAreStreamedUnderFileUrlsWithTheAnchor()
{
    QFETCH(QString, request);
    QFETCH(QString, anchor);
    QFETCH(QString, streamed);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    widget.anchor = anchor;
    Answerer answerer(&widget);
    answerer.data.insert(request, "abc");
    widget.setActive(true);
    QCOMPARE(fixture.run("get " + request.toUtf8()), 0);
    QCoreApplication::sendPostedEvents(&widget);
    QCOMPARE(fixture.lines("NPP_NewStream"),
        QStringList {QString("NPP_NewStream type=application/octet-stream url=%1 seekable=0").arg(streamed)});
}

void tst_NPluginStreams::sourceQueryAndAnchor_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<QString>("opened"); // the file whose bytes arrive; empty: no stream
    QTest::addColumn<QString>("streamed");

    QTest::newRow("file") << "movie.swf" << QString() << "movie.swf"
                          << "movie.swf";
    QTest::newRow("query") << "movie.swf?x=1"
                           << "frame1"
                           << "movie.swf"
                           << "movie.swf?x=1#frame1";
    QTest::newRow("the last question mark") << "a?b?c" << QString() << "a?b"
                                            << "a?b?c";
    QTest::newRow("leading question mark: opened whole") << "?movie" << QString() << "?movie"
                                                         << "?movie";
    QTest::newRow("resource") << ":/res/pan.swf" << QString() << ":/res/pan.swf"
                              << ":/res/pan.swf";
    QTest::newRow("missing file: no stream") << "missing.swf" << QString() << QString() << QString();
}

// Starts a widget with a source in a folder that holds three small files, then compares the URL
// the plug-in was told and the bytes it received with the file that should have been opened.
void tst_NPluginStreams::sourceQueryAndAnchor()
{
    QFETCH(QString, source);
    QFETCH(QString, anchor);
    QFETCH(QString, opened);
    QFETCH(QString, streamed);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QDir().mkpath(fixture.path("dump"));
    fixture.set("TVL_TESTPLUGIN_DUMP", QFile::encodeName(fixture.path("dump")));
    const QString saved = QDir::currentPath();
    QDir().mkpath(fixture.path("page"));
    QVERIFY(QDir::setCurrent(fixture.path("page")));
    for (const QString &name : {QString("movie.swf"), QString("a?b"), QString("?movie")}) {
        // The file object goes out of scope at the end of each turn, which flushes and closes it
        // before the widget reads the folder.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The content carries the file's own name, so opening the wrong file changes the dumped
        // bytes.
        file.write("bytes of " + name.toUtf8());
    }
    {
        // The inner scope destroys the widget while the page folder is still current, and the
        // plug-in is stopped before the log is read.
        TestPluginWidget widget(fixture.logPath());
        widget.anchor = anchor;
        widget.setSource(source);
        widget.setActive(true);
        fixture.mark("started");
    }
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow. From here on the page's files need their full path.
    QDir::setCurrent(saved);

    const QStringList log = fixture.log();
    if (opened.isEmpty()) {
        QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
        return;
    }
    QCOMPARE(fixture.lines("NPP_NewStream"),
        QStringList {QString("NPP_NewStream type=application/octet-stream url=%1 seekable=0").arg(streamed)});
    // Synchronous, inside the start.
    QVERIFY(log.indexOf(QRegularExpression("^NPP_DestroyStream.*reason=0.*")) < log.indexOf("started"));
    // Resource paths start with a colon and are opened as they are; the other names lie in the
    // page folder.
    QFile expected(opened.startsWith(':') ? opened : fixture.path("page/" + opened));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(fileContents(fixture.path("dump/stream1.data")), expected.readAll());
}

void tst_NPluginStreams::stalledStreamEndsWithANetworkError_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<int>("count");

    // 64 times for each of the two streams, or for the first one's chunk.
    QTest::newRow("never ready") << QByteArray("TVL_TESTPLUGIN_WRITEREADY") << QByteArray("0") << "NPP_WriteReady"
                                 << 128;
    // The second stream's single chunk is logged with len=10, so the 64 matching lines all come
    // from the first stream.
    QTest::newRow("takes nothing") << QByteArray("TVL_TESTPLUGIN_WRITE") << QByteArray("0")
                                   << "NPP_Write offset=0 len=32768 end=0" << 64;
}

// Answers two requests for a plug-in that makes no progress. The first stream has to end with
// reason=1, followed by its notification, and only then may the second begin; otherwise a stalled
// stream would block the queue.
void tst_NPluginStreams::stalledStreamEndsWithANetworkError()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, repeated);
    QFETCH(int, count);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set(variable.constData(), value);
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("a.bin", pattern(70000));
    answerer.data.insert("b.bin", pattern(10));
    widget.setActive(true);
    QCOMPARE(fixture.run("getnotify a.bin"), 0);
    QCOMPARE(fixture.run("get b.bin"), 0);
    QCoreApplication::sendPostedEvents(&widget);

    // Asked a bounded number of times, then given up; the next delivery follows.
    QCOMPARE(fixture.log().count(repeated), count);
    const QStringList log = fixture.log();
    const int firstEnd = log.indexOf("NPP_DestroyStream end=0 reason=1 stream=1 bytes=0");
    QVERIFY(firstEnd > 0);
    QCOMPARE(log.value(firstEnd + 1), QString("NPP_URLNotify url=a.bin reason=1 data=set"));
    QCOMPARE(
        log.value(firstEnd + 2), QString("NPP_NewStream type=application/octet-stream url=file://b.bin seekable=0"));
    // The second request was a plain "get", so no notification follows and the end of its stream
    // is the last line.
    QCOMPARE(log.last(), QString("NPP_DestroyStream end=0 reason=1 stream=2 bytes=0"));
}

void tst_NPluginStreams::negativeAnswersRefuseTheChunk_data()
{
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("-1") << QByteArray("-1");
    QTest::newRow("another negative answer") << QByteArray("-7");
}

// A zero from NPP_WriteReady is asked again up to 64 times, but a negative answer gives up the
// chunk at once: three chunks, three questions. The data is still read to its end, hence end=70000
// together with reason=1 and bytes=0.
void tst_NPluginStreams::negativeAnswersRefuseTheChunk()
{
    QFETCH(QByteArray, answer);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    fixture.set("TVL_TESTPLUGIN_WRITEREADY", answer);
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("a.bin", pattern(70000));
    widget.setActive(true);
    QCOMPARE(fixture.run("get a.bin"), 0);
    QCoreApplication::sendPostedEvents(&widget);
    // Each chunk is refused on its own; a stream with refused chunks is not complete.
    QCOMPARE(fixture.calls().count("NPP_WriteReady"), 3);
    QVERIFY(fixture.lines("NPP_Write ").isEmpty());
    QCOMPARE(fixture.lines("NPP_DestroyStream"), QStringList {"NPP_DestroyStream end=70000 reason=1 stream=1 bytes=0"});
}

// Each row names the refusals, the writes the plug-in should then see, the byte ranges it keeps
// and the final reason.
void tst_NPluginStreams::abandonedChunkKeepsTheOthersAtTheirOffsets_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("refuse");
    QTest::addColumn<QByteArray>("most"); // the most each NPP_Write takes; empty: all
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QList<int>>("kept"); // offset, length pairs of the bytes the plug-in took
    QTest::addColumn<int>("reason");

    const QString w = QStringLiteral("NPP_Write offset=%1 len=%2 end=%3");
    const QStringList whole {
        w.arg(0).arg(32768).arg(0), w.arg(32768).arg(32768).arg(32768), w.arg(65536).arg(4464).arg(65536)};
    QTest::newRow("nothing refused") << QByteArray("normal") << QByteArray() << QByteArray() << whole
                                     << QList<int> {0, 70000} << int(NPRES_DONE);
    // A refusal by NPP_WriteReady means that NPP_Write is not called for the chunk, so its line is
    // missing. The remaining 37232 bytes are 32768 + 4464.
    QTest::newRow("ready refuses the first chunk")
        << QByteArray("normal") << QByteArray("writeready:1") << QByteArray() << QStringList(whole.mid(1))
        << QList<int> {32768, 37232} << int(NPRES_NETWORK_ERR);
    // A refusal by NPP_Write comes after the call was logged, so all three writes appear although
    // the first chunk's bytes are not kept.
    QTest::newRow("write refuses the first chunk") << QByteArray("normal") << QByteArray("write:1") << QByteArray()
                                                   << whole << QList<int> {32768, 37232} << int(NPRES_NETWORK_ERR);
    QTest::newRow("write refuses the middle chunk")
        << QByteArray("normal") << QByteArray("write:2") << QByteArray() << whole << QList<int> {0, 32768, 65536, 4464}
        << int(NPRES_NETWORK_ERR);
    // The plug-in takes 10000 bytes at a time and refuses its second write, at offset 10000. The
    // other 22768 bytes of that chunk are dropped and the next write starts at 32768, not at
    // 20000. The last piece of the second chunk is 32768 - 3 * 10000 = 2768 bytes.
    QTest::newRow("refused inside a chunk")
        << QByteArray("normal") << QByteArray("write:2") << QByteArray("10000")
        << QStringList {w.arg(0).arg(32768).arg(0), w.arg(10000).arg(22768).arg(0), w.arg(32768).arg(32768).arg(32768),
               w.arg(42768).arg(22768).arg(32768), w.arg(52768).arg(12768).arg(32768),
               w.arg(62768).arg(2768).arg(32768), w.arg(65536).arg(4464).arg(65536)}
        << QList<int> {0, 10000, 32768, 37232} << int(NPRES_NETWORK_ERR);
    QTest::newRow("file mode, nothing refused")
        << QByteArray("asfile") << QByteArray() << QByteArray() << whole << QList<int> {0, 70000} << int(NPRES_DONE);
    // Losing the last 4464 bytes is enough to withhold the file: 65536 bytes were written, yet
    // NPP_StreamAsFile must not be called.
    QTest::newRow("file mode, a chunk refused") << QByteArray("asfile") << QByteArray("write:3") << QByteArray()
                                                << whole << QList<int> {0, 65536} << int(NPRES_NETWORK_ERR);
}

void tst_NPluginStreams::abandonedChunkKeepsTheOthersAtTheirOffsets()
{
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, refuse);
    QFETCH(QByteArray, most);
    QFETCH(QStringList, writes);
    QFETCH(QList<int>, kept);
    QFETCH(int, reason);

    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    QDir().mkpath(fixture.path("dump"));
    fixture.set("TVL_TESTPLUGIN_DUMP", QFile::encodeName(fixture.path("dump")));
    fixture.set("TVL_TESTPLUGIN_STREAM", mode);
    fixture.set("TVL_TESTPLUGIN_REFUSE", refuse);
    fixture.set("TVL_TESTPLUGIN_WRITE", most);
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    const QByteArray data = pattern(70000);
    answerer.data.insert("a.bin", data);
    widget.setActive(true);
    QCOMPARE(fixture.run("getnotify a.bin"), 0);
    QCoreApplication::sendPostedEvents(&widget);

    // Chunks after a refused one are offered at their own offsets, with their own bytes.
    QCOMPARE(fixture.lines("NPP_Write "), writes);
    QByteArray expected;
    // Joins the kept ranges, two numbers at a time. {0, 10000, 32768, 37232} gives 47232 bytes,
    // which is also the count the plug-in reports when the stream ends.
    for (int i = 0; i + 1 < kept.size(); i += 2)
        expected += data.mid(kept.at(i), kept.at(i + 1));
    QCOMPARE(fileContents(fixture.path("dump/stream1.data")), expected);
    QCOMPARE(fixture.lines("NPP_DestroyStream"),
        QStringList {
            QString("NPP_DestroyStream end=70000 reason=%1 stream=1 bytes=%2").arg(reason).arg(expected.size())});
    QCOMPARE(fixture.lines("NPP_URLNotify"),
        QStringList {QString("NPP_URLNotify url=a.bin reason=%1 data=set").arg(reason)});
    // An incomplete file is not handed over.
    if (mode == "asfile")
        QCOMPARE(fixture.lines("NPP_StreamAsFile").size(), reason == NPRES_DONE ? 1 : 0);
}

// A delivery belongs to the instance that asked for it. After a stop and a new start the queued
// stream must reach neither instance, and its notification is dropped with it.
void tst_NPluginStreams::stopDropsQueuedDeliveries()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("a.bin", pattern(100));
    widget.setActive(true);
    QCOMPARE(fixture.run("getnotify a.bin"), 0);
    widget.setActive(false);
    widget.setActive(true);
    QCOMPARE(fixture.calls().count("NPP_New"), 2);
    QCoreApplication::sendPostedEvents(&widget);
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
    QVERIFY(fixture.lines("NPP_URLNotify").isEmpty());

    // The new instance's own requests are delivered.
    QCOMPARE(fixture.run("get a.bin"), 0);
    // Stopping before the posted events are sent drops this request as well, so the log still
    // holds no NPP_NewStream.
    widget.setActive(false);
    QCoreApplication::sendPostedEvents(&widget);
    QVERIFY(fixture.lines("NPP_NewStream").isEmpty());
}

// Posts take the same path as gets but through the postUrl signal. One request is answered and one
// is not, and the record shows the method, body, target and notify flag that the Answerer
// received.
void tst_NPluginStreams::postRequestsGoThroughPostUrl()
{
    PluginFixture fixture;
    QVERIFY(fixture.isValid());
    TestPluginWidget widget(fixture.logPath());
    Answerer answerer(&widget);
    answerer.data.insert("form.cgi", "answer");
    widget.setActive(true);
    QCOMPARE(fixture.run("postnotify form.cgi name=grid&x=1"), 0);
    QCOMPARE(fixture.run("post other.cgi a=1"), 1);
    QCOMPARE(answerer.requests.size(), 2);
    QCOMPARE(answerer.requests.first().method, int(NPluginStreamArgs::Post));
    QCOMPARE(answerer.requests.first().postData, QByteArray("name=grid&x=1"));
    QCOMPARE(answerer.requests.first().target, QString("_self"));
    QVERIFY(answerer.requests.first().notify);
    QVERIFY(!answerer.requests.last().notify);
    // Post requests are no scripts.
    QCOMPARE(widget.processPostRequest("javascript:window.hits=1", QString(), 0, nullptr, false, false, nullptr), 11);
    // A property that was never assigned reads as invalid, which shows that the text was not run.
    QVERIFY(!widget.windowScriptObject().property("hits").isValid());

    QCoreApplication::sendPostedEvents(&widget);
    const QStringList log = fixture.log();
    QCOMPARE(log.mid(log.size() - 2),
        (QStringList {
            "NPP_DestroyStream end=6 reason=0 stream=1 bytes=6", "NPP_URLNotify url=form.cgi reason=0 data=set"}));
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file rather than in a header.
TVL_TEST_MAIN(tst_NPluginStreams)
#include "tst_npluginstreams.moc"
