/*
 * Checks the record that carries one stream request and the device that answers it. The
 * constructor with four arguments must give a Get request, the one with a body pointer and a
 * length a Post request that holds exactly that many bytes, and setDevice() must take ownership of
 * what it is given. The tests read the fields back through the accessors and follow the deletion
 * of devices through QPointer.
 */
#include "npluginstreamargs.h"
#include "testsupport.h"

#include <QBuffer>
#include <QPointer>

using Tavlon::NPluginStreamArgs;

class tst_SetupStreamArgs : public QObject
{
    Q_OBJECT

private slots:
    void getRequestKeepsItsFields();
    void postRequestKeepsBodyBytes_data();
    void postRequestKeepsBodyBytes();
    void postRequestMarksFileBuffers();
    void recordOwnsItsDevice();
    void newDeviceReplacesTheOldOne();
};

void tst_SetupStreamArgs::getRequestKeepsItsFields()
{
    int token = 0;
    NPluginStreamArgs args(QUrl(QStringLiteral("xml/map.xml")), QStringLiteral("_self"), true, &token);
    QCOMPARE(args.method(), NPluginStreamArgs::Get);
    QCOMPARE(args.url(), QUrl(QStringLiteral("xml/map.xml")));
    QCOMPARE(args.target(), QStringLiteral("_self"));
    QCOMPARE(args.mimeType(), QStringLiteral("application/octet-stream"));
    QCOMPARE(args.notifyData(), static_cast<void *>(&token));
    QVERIFY(args.isNotifyRequested());
    QVERIFY(args.postData().isEmpty());
    QVERIFY(!args.isPostFile());
    QCOMPARE(args.device(), nullptr);
}

void tst_SetupStreamArgs::postRequestKeepsBodyBytes_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected");

    // The size is given because the constructor would otherwise stop at the first byte, a NUL, and
    // make an empty array. Four bytes, a space, a NUL and "tail" make 10.
    const QByteArray binary("\x00\xff\xfe\x80 \x00tail", 10);
    QTest::newRow("binary with NULs and invalid UTF-8") << binary << binary.size() << binary;
    QTest::newRow("only the given length") << QByteArray("a=1&b=2") << 3 << QByteArray("a=1");
    QTest::newRow("empty") << QByteArray("ignored") << 0 << QByteArray();
}

void tst_SetupStreamArgs::postRequestKeepsBodyBytes()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);

    NPluginStreamArgs args(
        QUrl(QStringLiteral("submit")), QString(), buffer.constData(), quint32(length), false, false, nullptr);
    QCOMPARE(args.method(), NPluginStreamArgs::Post);
    QCOMPARE(args.postData(), expected);
    QCOMPARE(args.postData().size(), expected.size());
    QVERIFY(!args.isNotifyRequested());
    QVERIFY(args.target().isEmpty());
    QCOMPARE(args.mimeType(), QStringLiteral("application/octet-stream"));
}

void tst_SetupStreamArgs::postRequestMarksFileBuffers()
{
    const QByteArray name("/tmp/body.dat");
    NPluginStreamArgs args(QUrl(QStringLiteral("upload")), QStringLiteral("_blank"), name.constData(),
        quint32(name.size()), true, true, nullptr);
    QVERIFY(args.isPostFile());
    QCOMPARE(args.postData(), name);

    // A null buffer with a length of 16 must give an empty body, so the pointer has to be checked
    // before the length is used.
    NPluginStreamArgs none(QUrl(QStringLiteral("upload")), QString(), nullptr, 16, false, false, nullptr);
    QVERIFY(none.postData().isEmpty());
}

void tst_SetupStreamArgs::recordOwnsItsDevice()
{
    // The QPointer turns null when the buffer is deleted, so it shows whether the record freed it
    // at the end of the inner block.
    QPointer<QBuffer> buffer = new QBuffer;
    {
        NPluginStreamArgs args(QUrl(QStringLiteral("theme.jpg")), QString(), false, nullptr);
        args.setDevice(buffer);
        QCOMPARE(args.device(), buffer.data());
        args.setDevice(buffer); // the same device again is kept, not deleted
        QVERIFY(buffer);
    }
    QVERIFY(!buffer);
}

void tst_SetupStreamArgs::newDeviceReplacesTheOldOne()
{
    QPointer<QBuffer> first = new QBuffer;
    QPointer<QBuffer> second = new QBuffer;
    NPluginStreamArgs args(QUrl(QStringLiteral("a.jpg")), QString(), false, nullptr);
    args.setDevice(first);
    args.setDevice(second);
    QVERIFY(!first);
    QCOMPARE(args.device(), second.data());
    // Setting null also deletes the device held before and leaves the record without one.
    args.setDevice(nullptr);
    QVERIFY(!second);
    QCOMPARE(args.device(), nullptr);
}

TVL_TEST_MAIN(tst_SetupStreamArgs)
#include "tst_setupstreamargs.moc"
