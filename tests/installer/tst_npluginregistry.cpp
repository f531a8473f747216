/*
 * Writes registry texts to a temporary folder, reads them through FileRegistry and checks the
 * keys, sub-keys and values it reports. The first path given to FileRegistry fills the machine
 * root and the second the user root; an empty path leaves that root empty. Lookups ignore letter
 * case, while listings keep the spelling and order of first writing, and one test holds
 * MemoryRegistry to the same rules. The folder is shared by the tests, so they use different file
 * names or overwrite the file before reading it.
 */
#include "testsupport.h"

#include "fileregistry.h"
#include "memoryregistry.h"
#include "testplugin/testpluginfixture.h"

#include <QTemporaryDir>

using namespace Tavlon;

class tst_NPluginRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileKeysAndValues();
    void valueLines_data();
    void valueLines();
    void eachFileHoldsItsOwnRoot_data();
    void eachFileHoldsItsOwnRoot();
    void missingFilesGiveEmptyRoots();
    void memoryRegistryKeepsOrderAndReplacesValues();
    void manySiblingsKeepOrderAndMatchAnyCase_data();
    void manySiblingsKeepOrderAndMatchAnyCase();
    void namesMatchAnyCaseAtEverySize_data();
    void namesMatchAnyCaseAtEverySize();
    void filesComeFromXdgLocations();

private:
    // Returns the full path of the written file, or an empty string if it could not be opened.
    QString writeFile(const QString &name, const QByteArray &text);

    // Lives as long as the test object and removes its files when destroyed.
    QTemporaryDir m_dir;
};

QString tst_NPluginRegistry::writeFile(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(name);
    // Names may contain folders, as in "etc2/tavlon/registry.reg", and QFile does not create these
    // itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncating matters for the data-driven tests, which write the same name once per row: no end
    // of a longer earlier text may remain.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text);
    // The file is closed as the function returns, so the text is fully written before a caller
    // reads it.
    return path;
}

// One text mixes the forms a file may have: CRLF line ends, both comment signs, sections with and
// without a root name, escapes, and a key that is opened twice.
void tst_NPluginRegistry::fileKeysAndValues()
{
    const QString machine = writeFile("machine.reg",
        "Windows Registry Editor Version 5.00\r\n"
        "; plug-ins\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\MozillaPlugins\\@b.example/Second]\r\n"
        "\"Path\"=\"/opt/b/npswf32.dll\"\r\n"
        "\r\n"
        "[Software\\MozillaPlugins\\@a.example/First]\r\n"
        "\"Path\"=\"/opt/a/np\\\"q\\\"\\\\x.dll\"\r\n"
        "@=\"default text\"\r\n"
        "\"Version\"=dword:0000000a\r\n"
        "\"Blob\"=hex:01,ff, 7f\r\n"
        "# another comment\r\n"
        "[software\\mozillaplugins\\@B.EXAMPLE/second]\r\n"
        "\"Description\"=\"grün\"\r\n");
    const FileRegistry registry(machine, QString());

    // Sub-keys in the order first written; a later section of another letter
    // case is the same key.
    QCOMPARE(registry.subKeys(Registry::LocalMachine, "Software"), QStringList {"MozillaPlugins"});
    // The third section spells the second key's name differently, so it adds values to the first
    // entry and no third name to the list.
    QCOMPARE(registry.subKeys(Registry::LocalMachine, "SOFTWARE\\mozillaplugins"),
        (QStringList {"@b.example/Second", "@a.example/First"}));
    QVERIFY(registry.hasKey(Registry::LocalMachine, "software\\MozillaPlugins\\@A.example/first"));
    QVERIFY(!registry.hasKey(Registry::LocalMachine, "Software\\MozillaPlugins\\@c.example/Third"));
    // No user file was given, so the machine file's keys must not show up under the user root.
    QVERIFY(!registry.hasKey(Registry::CurrentUser, "Software"));

    const QString first = "Software\\MozillaPlugins\\@a.example/First";
    QCOMPARE(registry.value(Registry::LocalMachine, first, "path"), QVariant(QString("/opt/a/np\"q\"\\x.dll")));
    // The value written with @ is the key's default, and an empty name asks for it.
    QCOMPARE(registry.value(Registry::LocalMachine, first, QString()), QVariant(QString("default text")));
    // The digits are hexadecimal: 0000000a is 10, kept as an unsigned number.
    QCOMPARE(registry.value(Registry::LocalMachine, first, "Version"), QVariant(10u));
    // The space after a comma in the hex list is skipped. The expected array can be built from a C
    // string because none of its three bytes is zero.
    QCOMPARE(registry.value(Registry::LocalMachine, first, "Blob"), QVariant(QByteArray("\x01\xff\x7f")));
    QVERIFY(!registry.value(Registry::LocalMachine, first, "Missing").isValid());
    const QString second = "Software\\MozillaPlugins\\@b.example/Second";
    // Path comes from the first section of this key and the description from the later one, so
    // reopening a key must not empty it.
    QCOMPARE(registry.value(Registry::LocalMachine, second, "Path"), QVariant(QString("/opt/b/npswf32.dll")));
    QCOMPARE(registry.value(Registry::LocalMachine, second, "DESCRIPTION"), QVariant(QString::fromUtf8("grün")));
}

// An invalid QVariant as the expected value means that the line is passed over and leaves no value
// behind.
void tst_NPluginRegistry::valueLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("text") << QByteArray("\"V\"=\"a b\"") << QVariant(QString("a b"));
    // Empty text is a value of its own and differs from no value.
    QTest::newRow("empty text") << QByteArray("\"V\"=\"\"") << QVariant(QString(""));
    QTest::newRow("spaces around =") << QByteArray("\"V\" = \"x\"") << QVariant(QString("x"));
    // The largest number that fits 32 bits; one more, in the next row, needs a ninth digit and is
    // refused, not cut down.
    QTest::newRow("dword") << QByteArray("\"V\"=dword:FFFFFFFF") << QVariant(0xFFFFFFFFu);
    QTest::newRow("dword too long") << QByteArray("\"V\"=dword:100000000") << QVariant();
    QTest::newRow("dword not hex") << QByteArray("\"V\"=dword:xyz") << QVariant();
    // A list without bytes is valid and gives an empty array.
    QTest::newRow("empty hex") << QByteArray("\"V\"=hex:") << QVariant(QByteArray());
    // One bad item rejects the whole list; the good first byte is not kept.
    QTest::newRow("bad hex") << QByteArray("\"V\"=hex:1,zz") << QVariant();
    QTest::newRow("unterminated text") << QByteArray("\"V\"=\"abc") << QVariant();
    QTest::newRow("text with trailing data") << QByteArray("\"V\"=\"a\"b") << QVariant();
    QTest::newRow("unquoted name") << QByteArray("V=\"a\"") << QVariant();
    // A minus sign in place of the data asks for deletion, so no value results.
    QTest::newRow("deletion") << QByteArray("\"V\"=-") << QVariant();
}

void tst_NPluginRegistry::valueLines()
{
    QFETCH(QByteArray, line);
    QFETCH(QVariant, expected);

    // The leading line stands before any section and belongs to no key. If it leaked into Key, the
    // rows that expect no value would find its text.
    const QString file = writeFile("values.reg", "\"V\"=\"before any key\"\n[Key]\n" + line + "\n");
    const FileRegistry registry(file, QString());
    QCOMPARE(registry.value(Registry::LocalMachine, "Key", "V"), expected);
}

// Rows tell which of the two roots should hold the key when both files contain the same section.
void tst_NPluginRegistry::eachFileHoldsItsOwnRoot_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("inMachine");
    QTest::addColumn<bool>("inUser");

    // The same section is written to both files.
    QTest::newRow("no root name") << "Software\\K" << true << true;
    QTest::newRow("machine root") << "HKEY_LOCAL_MACHINE\\Software\\K" << true << false;
    // Root names also have short forms, and their letter case does not count.
    QTest::newRow("machine short") << "hklm\\Software\\K" << true << false;
    QTest::newRow("user root") << "HKEY_CURRENT_USER\\Software\\K" << false << true;
    QTest::newRow("user short") << "HKCU\\Software\\K" << false << true;
    // A minus before the name marks a deleted key. It is not created, and the value line under it
    // must not create it either.
    QTest::newRow("deleted key") << "-Software\\K" << false << false;
}

void tst_NPluginRegistry::eachFileHoldsItsOwnRoot()
{
    QFETCH(QString, section);
    QFETCH(bool, inMachine);
    QFETCH(bool, inUser);

    const QByteArray text = "[" + section.toUtf8() + "]\n\"V\"=\"x\"\n";
    // The first file is for the machine, the second for the user. A section that names the other
    // root is left out of a file's own root.
    const FileRegistry registry(writeFile("m.reg", text), writeFile("u.reg", text));
    QCOMPARE(registry.hasKey(Registry::LocalMachine, "Software\\K"), inMachine);
    // Key and value are checked apart, since a key could exist while its value was lost.
    QCOMPARE(registry.value(Registry::LocalMachine, "Software\\K", "V").isValid(), inMachine);
    QCOMPARE(registry.hasKey(Registry::CurrentUser, "Software\\K"), inUser);
    QCOMPARE(registry.value(Registry::CurrentUser, "Software\\K", "V").isValid(), inUser);
}

// Covers both ways of having no file: a path where nothing exists, and an empty path.
void tst_NPluginRegistry::missingFilesGiveEmptyRoots()
{
    const FileRegistry registry(m_dir.filePath("none.reg"), QString());
    QVERIFY(!registry.hasKey(Registry::LocalMachine, "Software"));
    // The empty key name stands for the root itself.
    QVERIFY(registry.subKeys(Registry::CurrentUser, QString()).isEmpty());
}

void tst_NPluginRegistry::memoryRegistryKeepsOrderAndReplacesValues()
{
    MemoryRegistry registry;
    // Setting a value creates the keys on its path, here A and then Z.
    registry.setValue(Registry::CurrentUser, "A\\Z", "Path", QString("1"));
    registry.createKey(Registry::CurrentUser, "A\\B\\C");
    // This reaches the same key and value in other letters: the text becomes 2, and Z keeps its
    // first place and spelling.
    registry.setValue(Registry::CurrentUser, "a\\z", "PATH", QString("2"));
    registry.createKey(Registry::CurrentUser, "A\\M");

    // The order is that of creation; sorted names would give B, M, Z.
    QCOMPARE(registry.subKeys(Registry::CurrentUser, "A"), (QStringList {"Z", "B", "M"}));
    QCOMPARE(registry.value(Registry::CurrentUser, "A\\Z", "path"), QVariant(QString("2")));
    QVERIFY(!registry.hasKey(Registry::LocalMachine, "A"));

    registry.clear();
    QVERIFY(!registry.hasKey(Registry::CurrentUser, "A"));
}

void tst_NPluginRegistry::manySiblingsKeepOrderAndMatchAnyCase_data()
{
    QTest::addColumn<QString>("written"); // the sub-key's name, %1 its number
    QTest::addColumn<QString>("otherCase"); // the same name in other letter case

    QTest::newRow("ASCII") << "Player%1"
                           << "pLAYER%1";
    // The names read Äpfel and äPFEL. Folding the letters A to Z alone would leave Ä and ä
    // different.
    QTest::newRow("Latin letters") << QString::fromUtf8("\xc3\x84pfel%1") << QString::fromUtf8("\xc3\xa4PFEL%1");
    // Capital sigma has two small forms, σ and the final ς. Lowering both names gives σσ against
    // σς, so the comparison needs case folding, which maps all three letters to σ.
    QTest::newRow("Greek final sigma") << QString::fromUtf8("\xce\xa3\xce\xa3%1")
                                       << QString::fromUtf8("\xcf\x83\xcf\x82%1");
}

// Checks with 5000 keys under one parent that order, merging and lookup still hold.
void tst_NPluginRegistry::manySiblingsKeepOrderAndMatchAnyCase()
{
    QFETCH(QString, written);
    QFETCH(QString, otherCase);

    // Numbered in an order that is neither sorted nor hash order; each key is written again in the other case.
    const int count = 5000;
    QStringList names;
    QString text;
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with 5000, so each number from 0 to 4999 comes up once: 0, 2919,
        // 838, 3757 and so on.
        names << written.arg((i * 7919) % count);
        text += QLatin1String("[Software\\MozillaPlugins\\") + names.last() + QLatin1String("]\n\"Path\"=\"p")
            + QString::number(i) + QLatin1String("\"\n");
    }
    // The second pass repeats the same sequence, so turn i writes to the key of turn i in the
    // first pass: p0 becomes q0.
    for (int i = 0; i < count; ++i) {
        text += QLatin1String("[software\\mozillaplugins\\") + otherCase.arg((i * 7919) % count)
            + QLatin1String("]\n\"PATH\"=\"q") + QString::number(i) + QLatin1String("\"\n\"Extra\"=dword:1\n");
    }
    const FileRegistry registry(writeFile("siblings.reg", text.toUtf8()), QString());

    const QString parent = QStringLiteral("SOFTWARE\\MozillaPlugins");
    // An exact match shows that the second pass added no names and moved none.
    QCOMPARE(registry.subKeys(Registry::LocalMachine, parent), names);
    for (int i = 0; i < count; ++i) {
        const QString key = parent + QLatin1Char('\\') + otherCase.arg((i * 7919) % count);
        // The later value of the same name in other case replaced the first.
        QCOMPARE(registry.value(Registry::LocalMachine, key, "path"), QVariant(QLatin1Char('q') + QString::number(i)));
        // Extra was written under the other spelling and is found here under the first one.
        QCOMPARE(
            registry.value(Registry::LocalMachine, parent + QLatin1Char('\\') + names.at(i), "EXTRA"), QVariant(1u));
    }
    // The numbers end at 4999, so the name with 5000 was never written.
    QVERIFY(!registry.hasKey(Registry::LocalMachine, parent + QLatin1Char('\\') + written.arg(count)));
}

void tst_NPluginRegistry::namesMatchAnyCaseAtEverySize_data()
{
    // Keys and values get the same count, so one row tests both kinds of lookup at that size.
    QTest::addColumn<int>("count"); // sub-keys of one key, and values of one key

    for (int count : {1, 2, 8, 9, 10, 17, 200})
        QTest::newRow(qPrintable(QString::number(count))) << count;
}

void tst_NPluginRegistry::namesMatchAnyCaseAtEverySize()
{
    QFETCH(int, count);

    // Every name is written in capitals first and in small letters after, which must reach the same key or value.
    QByteArray text = "[K]\n";
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("CHILD%1").arg(i);
        // [K] is opened again after the child, or the value line would land in the child instead
        // of in K.
        text += "[K\\CHILD" + QByteArray::number(i) + "]\n[K]\n\"VALUE" + QByteArray::number(i) + "\"=\"first\"\n";
    }
    for (int i = 0; i < count; ++i) {
        // dword digits are hexadecimal, so the number is written in base 16: child 17 gets 11,
        // which reads back as 17.
        text += "[k\\child" + QByteArray::number(i) + "]\n\"Inner\"=dword:" + QByteArray::number(i, 16) + "\n";
        text += "[k]\n\"value" + QByteArray::number(i) + "\"=\"second\"\n";
    }
    const FileRegistry registry(writeFile("sizes.reg", text), QString());

    // The small-letter sections must add no names, so the list is still the capitals in the order
    // written.
    QCOMPARE(registry.subKeys(Registry::LocalMachine, "K"), names);
    for (int i = 0; i < count; ++i) {
        // Lookups use a third spelling, Child, that is in neither pass.
        const QString child = QStringLiteral("K\\Child%1").arg(i);
        QVERIFY(registry.hasKey(Registry::LocalMachine, child));
        QCOMPARE(registry.value(Registry::LocalMachine, child, "INNER"), QVariant(uint(i)));
        QCOMPARE(registry.value(Registry::LocalMachine, "K", QStringLiteral("Value%1").arg(i)),
            QVariant(QStringLiteral("second")));
    }
    // One past the last number must be missing. With a count of 10, child10 is absent although
    // CHILD1 exists, so a match on the beginning of a name would fail here.
    QVERIFY(!registry.hasKey(Registry::LocalMachine, QStringLiteral("K\\child%1").arg(count)));
    QVERIFY(!registry.value(Registry::LocalMachine, "K", QStringLiteral("value%1").arg(count)).isValid());
}

void tst_NPluginRegistry::filesComeFromXdgLocations()
{
    const QString home = m_dir.filePath("home");
    // XDG_CONFIG_DIRS is a list separated by colons, with the preferred folder first.
    const QString dirs = m_dir.filePath("etc1") + ':' + m_dir.filePath("etc2");
    writeFile("etc2/tavlon/registry.reg", "[Software\\Machine]\n");
    writeFile("home/tavlon/registry.reg", "[Software\\User]\n");
    TavlonTest::EnvironmentGuard environment;
    // Both variables are set before the paths are asked for.
    environment.set("XDG_CONFIG_HOME", home.toUtf8());
    environment.set("XDG_CONFIG_DIRS", dirs.toUtf8());

    // The first machine folder has no file, so the second one's is read.
    QCOMPARE(FileRegistry::machineFilePath(), m_dir.filePath("etc2/tavlon/registry.reg"));
    QCOMPARE(FileRegistry::userFilePath(), m_dir.filePath("home/tavlon/registry.reg"));
    // Without arguments the registry reads the two files found above.
    const FileRegistry registry;
    // Neither section names a root, so each key lands in the root of the file it came from.
    QCOMPARE(registry.subKeys(Registry::LocalMachine, "Software"), QStringList {"Machine"});
    QCOMPARE(registry.subKeys(Registry::CurrentUser, "Software"), QStringList {"User"});
}

TVL_TEST_MAIN(tst_NPluginRegistry)
#include "tst_npluginregistry.moc"
