/*
 * Runs the setup window's plain page through whole installations and checks what the user and the
 * archiver got to see. The tests fill a ProgramDirectory with settings, a pack and a 7za shell
 * script, put up a ModalGuard whose dialogs a DirectoryAnswerer answers, then create the window
 * and start the installation from inside exitCodeAfter. The window ends the application's event
 * loop itself, so the code exec() returns tells how the installation went. Guard and answerer have
 * to exist before that, since a modal dialog would otherwise wait for a user.
 */
#include "mainwindow.h"
#include "modalguard.h"
#include "programdirectory.h"
#include "testsupport.h"

#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using TavlonTest::ModalGuard;
using TavlonTest::ProgramDirectory;

namespace {

// -noflash2 selects the page with the push button; the tests also pass nullptr where the window
// takes the function that makes its player.
const QStringList PlainArguments {QStringLiteral("setup"), QStringLiteral("-noflash2")};

// Runs action inside the application's event loop and answers the code the application was asked to exit with
// (-99 when nothing asks within a minute).
int exitCodeAfter(const std::function<void()> &action)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(-99); });
    watchdog.start(60000);
    // Queued instead of called here: QCoreApplication::exit() has no effect before exec() is
    // running, so an installation that failed at once would ask too early and the loop would run
    // on until the watchdog.
    QTimer::singleShot(0, qApp, action);
    return QCoreApplication::exec();
}

QString errorText(int code)
{
    // The code follows two fixed zeros, so code 2 reads (002). The address is appended after arg()
    // has run, which keeps any percent sign in it out of the replacement.
    return QStringLiteral("Error while installation process - (00%1). Please contact ").arg(code)
        + QLatin1String(TVL_SUPPORT_ADDRESS);
}

// What the directory dialog was shown with.
struct DialogRecord
{
    QString title;
    QString directory;
    bool directoriesOnly = false;
    bool symlinksUnresolved = false;
};

// Answers directory dialogs: each entry of answers is the directory chosen (empty: cancel); the last entry
// answers every later dialog.
class DirectoryAnswerer
{
public:
    // The handler keeps a pointer to this object, so the answerer must stay alive and in place
    // while the guard can still meet a dialog.
    DirectoryAnswerer(ModalGuard &guard, const QStringList &answers)
        : m_answers(answers)
    {
        guard.setDialogHandler([this](QDialog *dialog) { answer(dialog); });
    }

    QList<DialogRecord> dialogs() const { return m_dialogs; }

private:
    void answer(QDialog *dialog)
    {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        // Another kind of dialog is turned away without a record, so dialogs() counts directory
        // dialogs alone.
        if (!fileDialog) {
            dialog->reject();
            return;
        }
        // Recorded before the answer is given, because answering can change the dialog's
        // directory.
        DialogRecord record;
        record.title = fileDialog->windowTitle();
        record.directory = fileDialog->directory().absolutePath();
        record.directoriesOnly = fileDialog->testOption(QFileDialog::ShowDirsOnly);
        record.symlinksUnresolved = fileDialog->testOption(QFileDialog::DontResolveSymlinks);
        m_dialogs.append(record);

        // The record just added makes size() this dialog's number, counted from one. With two
        // answers, dialogs 1, 2 and 3 take indexes 0, 1 and 1. With no answers the index is -1,
        // for which value() gives an empty string, and the dialog is cancelled.
        const QString choice = m_answers.value(qMin(m_dialogs.size(), m_answers.size()) - 1);
        if (choice.isEmpty()) {
            fileDialog->reject();
            return;
        }
        if (choice.contains(QLatin1Char('"'))) {
            // The name field reads quotes as a list of names: such a folder is chosen by going into it.
            fileDialog->setDirectory(choice);
            fileDialog->selectFile(QString());
        } else {
            fileDialog->selectFile(choice);
        }
        dialog->accept(); // QFileDialog's own accept, which checks the choice, through the public base
    }

    QStringList m_answers;
    QList<DialogRecord> m_dialogs;
};

} // namespace

// QtTest calls the private slots in this order and runs a slot once per row of the _data slot of
// the same name. The tests share no objects: each makes its own directory, guard and window as
// locals, with the window last, so that it is destroyed first.
class tst_SetupInstall : public QObject
{
    Q_OBJECT

private slots:
    void installUnpacksIntoChosenDirectory();
    void installErrorShowsBoxAndQuits_data();
    void installErrorShowsBoxAndQuits();
    void successBoxNamesTheProductAsWritten_data();
    void successBoxNamesTheProductAsWritten();
    void cancelledDialogStartsNothing();
    void installWhileUnpackingAsksAndDoesNothing();
    void installGoesIntoFolderWhateverItsName_data();
    void installGoesIntoFolderWhateverItsName();
    void archiverOutputIsNotKept_data();
    void archiverOutputIsNotKept();
};

// The whole road from the page's button to the exit code. The product name holds markup and an
// ampersand, and the folder's name begins with a dash and holds a space, so a wrong text format or
// careless argument passing shows up in the comparisons.
void tst_SetupInstall::installUnpacksIntoChosenDirectory()
{
    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Grid <b>Pack</b> & Co"), QStringLiteral("Grid")));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeGatedArchiver());
    const QString target = program.rootPath() + QLatin1String("/-target dir");
    QVERIFY(QDir().mkpath(target));

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    // Shown, as setup shows it: with no window left, closing a dialog would quit the application.
    window.show();
    QPushButton *button = window.findChild<QPushButton *>();
    QVERIFY(button);

    // Results leave the lambda in locals and are checked after the loop. A QVERIFY inside would
    // return from the lambda alone, and the test would carry on.
    bool disabledWhileRunning = false;
    bool released = false;
    QCOMPARE(exitCodeAfter([&] {
        // The click returns after the dialog has been answered in its own nested event loop and
        // 7za has been started. The gated script waits for release(), so the button's state is
        // read while unpacking is still going on.
        QTest::mouseClick(button, Qt::LeftButton);
        disabledWhileRunning = !button->isEnabled();
        released = program.release();
    }),
        0);
    QVERIFY(released);
    QVERIFY(disabledWhileRunning);
    QVERIFY(button->isEnabled());

    QCOMPARE(answerer.dialogs().size(), 1);
    const DialogRecord dialog = answerer.dialogs().first();
    QCOMPARE(dialog.title, QStringLiteral("Tavlon Install Directory"));
    QCOMPARE(dialog.directory, QStringLiteral("/home"));
    QVERIFY(dialog.directoriesOnly);
    QVERIFY(dialog.symlinksUnresolved);

    QCOMPARE(program.archiverRuns(), 1);
    // The chosen folder is 7za's working directory, never part of an argument it might read as a pattern.
    const QStringList expectedArguments {
        QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o."), program.packPath()};
    QCOMPARE(program.archiverArguments(), expectedArguments);
    // Compared in canonical form, since the temporary folder may itself be reached through a
    // symbolic link.
    QCOMPARE(program.archiverDirectory(), QFileInfo(target).canonicalFilePath());
    QVERIFY(ProgramDirectory::containsFiles(target, files));

    QCOMPARE(guard.messageBoxCount(), 1);
    const ModalGuard::MessageBoxRecord box = guard.lastMessageBox();
    QCOMPARE(box.title, QStringLiteral("Installation complete"));
    QCOMPARE(box.text, QStringLiteral("Grid <b>Pack</b> & Co was successfully installed."));
    QCOMPARE(box.icon, QMessageBox::Information);
    // Plain text shows the tags in the name as characters; left to detect the format, Qt could
    // render them.
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// One row per way an installation can fail. The code column is the number in the message, exitCode
// what the application ends with, and the two can differ: for a script that exits with 3 the box
// says (002) and the application exits with 3.
void tst_SetupInstall::installErrorShowsBoxAndQuits_data()
{
    QTest::addColumn<QString>("pack"); // "sample", "encrypted", "garbage" or "none"
    QTest::addColumn<QByteArray>("archiver"); // the 7za script's body; empty: no 7za at all
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("target"); // the directory chosen; empty: a new, writable one
    QTest::addColumn<int>("exitCode"); // -1: the code the real 7za ended with, which must not be 0

    const QByteArray real = ProgramDirectory::recordingArchiverBody();
    // A missing pack is noticed before the user is asked anything, hence no dialog in this row; a
    // missing 7za only after a directory has been chosen, hence one.
    QTest::newRow("no pack") << "none" << real << true << 4 << 0 << QString() << 4;
    QTest::newRow("no 7za") << "sample" << QByteArray() << true << 1 << 1 << QString() << 1;
    QTest::newRow("7za not executable") << "sample" << real << false << 1 << 1 << QString() << 1;
    QTest::newRow("7za exits with 3") << "sample" << QByteArray("exit 3") << true << 2 << 1 << QString() << 3;
    // A killed 7za has no exit code: the program's own code stands in.
    QTest::newRow("7za killed") << "sample" << QByteArray("kill -KILL $$") << true << 2 << 1 << QString() << 2;
    QTest::newRow("pack is no archive") << "garbage" << real << true << 2 << 1 << QString() << -1;
    // 7za asks for the password on its standard input, which the installer closes.
    QTest::newRow("pack wants a password") << "encrypted" << real << true << 2 << 1 << QString() << -1;
    // Nobody, root included, can make files in /proc.
    QTest::newRow("read-only target") << "sample" << real << true << 2 << 1 << QStringLiteral("/proc") << -1;
}

void tst_SetupInstall::installErrorShowsBoxAndQuits()
{
    QFETCH(QString, pack);
    QFETCH(QByteArray, archiver);
    QFETCH(bool, executable);
    QFETCH(int, code);
    QFETCH(int, dialogs);
    QFETCH(QString, target);
    QFETCH(int, exitCode);

    ProgramDirectory program;
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    if (pack == QLatin1String("sample"))
        QVERIFY(program.writePack(ProgramDirectory::sampleFiles()));
    else if (pack == QLatin1String("encrypted"))
        QVERIFY(program.writePack(ProgramDirectory::sampleFiles(), QStringLiteral("secret")));
    else if (pack == QLatin1String("garbage"))
        QVERIFY(program.writeFile(QStringLiteral("installpack001.zip"), "this is not a zip file"));
    if (!archiver.isEmpty()) {
        QVERIFY(program.writeArchiver(archiver));
        // With no execute bit left for anyone, not even root can start the script, so the row also
        // holds when the tests run as root.
        if (!executable)
            QVERIFY(QFile::setPermissions(
                program.filePath(QStringLiteral("7za")), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    if (target.isEmpty()) {
        target = program.rootPath() + QLatin1String("/target");
        QVERIFY(QDir().mkpath(target));
    }

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();
    const int exited = exitCodeAfter([&] { window.install(); });
    // Here the exit code is 7za's own choice, so the row cannot name it and the recorded one is
    // used. It must be above zero: with 0 the archiver would have succeeded and the row would have
    // tested no failure.
    if (exitCode == -1) {
        exitCode = program.archiverExitCode();
        QVERIFY2(exitCode > 0, qPrintable(QStringLiteral("7za ended with %1").arg(exitCode)));
    }
    QCOMPARE(exited, exitCode);

    QCOMPARE(answerer.dialogs().size(), dialogs);
    // The guard's own count would be higher if a dialog other than the directory dialog had come
    // up.
    QCOMPARE(guard.dialogCount(), dialogs);
    QCOMPARE(guard.messageBoxCount(), 1);
    const ModalGuard::MessageBoxRecord box = guard.lastMessageBox();
    QCOMPARE(box.title, QStringLiteral("Install Error"));
    QCOMPARE(box.text, errorText(code));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Codes 1 and 4 mean that 7za never started. The rows with code 2 are left out, as some of
    // their scripts do run but keep no record.
    if (code != 2)
        QCOMPARE(program.archiverRuns(), 0);
}

// An unquoted value is expected with one space after its comma however it was written, so
// Grid,Pack comes out as Grid, Pack. A quoted value keeps its text and loses the quotes.
void tst_SetupInstall::successBoxNamesTheProductAsWritten_data()
{
    QTest::addColumn<QByteArray>("value"); // as written after "name="
    QTest::addColumn<QString>("name");

    QTest::newRow("unquoted comma") << QByteArray("Grid, Pack") << QStringLiteral("Grid, Pack");
    QTest::newRow("comma without space") << QByteArray("Grid,Pack") << QStringLiteral("Grid, Pack");
    QTest::newRow("quoted comma") << QByteArray("\"Grid, Pack\"") << QStringLiteral("Grid, Pack");
    QTest::newRow("no comma") << QByteArray("Grid Pack") << QStringLiteral("Grid Pack");
}

void tst_SetupInstall::successBoxNamesTheProductAsWritten()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, name);

    ProgramDirectory program;
    // The spelling in the file is what is tested, so the bytes are written directly instead of
    // through writeSettings, which is given the bare name.
    QVERIFY(program.writeFile(QStringLiteral("setup.ini"), "[product]\nname=" + value + '\n'));
    QVERIFY(program.writePack(ProgramDirectory::sampleFiles()));
    // exec puts the real 7za in the shell's place, so its exit code is the one the window sees.
    // The quoted "$@" passes each argument on whole, spaces included.
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1String("/target");
    QVERIFY(QDir().mkpath(target));

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();
    QCOMPARE(window.windowTitle(), QLatin1String("Morvane - Install ") + name);
    QCOMPARE(exitCodeAfter([&] { window.install(); }), 0);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Installation complete"));
    QCOMPARE(guard.lastMessageBox().text, name + QLatin1String(" was successfully installed."));
}

void tst_SetupInstall::cancelledDialogStartsNothing()
{
    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1String("/target");
    QVERIFY(QDir().mkpath(target));

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {QString(), target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();

    bool stillOpen = false;
    // No real count is -1, so a lambda that never ran cannot pass for one that saw nothing happen.
    int runsAfterCancel = -1;
    int boxesAfterCancel = -1;
    QCOMPARE(exitCodeAfter([&] {
        window.install();
        // The cancel neither quit nor started anything; the window waits for the next install.
        runsAfterCancel = program.archiverRuns();
        boxesAfterCancel = guard.messageBoxCount();
        // Queued, so it runs only if the event loop is still turning after the cancel. The outer
        // lambda has returned by then; the inner one stays valid because its references lead to
        // the test's own locals, which outlive exec().
        QTimer::singleShot(0, &window, [&] {
            stillOpen = true;
            window.install();
        });
    }),
        0);
    QVERIFY(stillOpen);
    QCOMPARE(runsAfterCancel, 0);
    QCOMPARE(boxesAfterCancel, 0);
    QCOMPARE(answerer.dialogs().size(), 2);
    QCOMPARE(program.archiverRuns(), 1);
    QVERIFY(ProgramDirectory::containsFiles(target, files));
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Installation complete"));
}

// Calls install() twice on one window, the second time while 7za is held at the gate. The second
// call still asks for a directory but drops the answer: one run, in the first folder, and the
// second folder stays empty.
void tst_SetupInstall::installWhileUnpackingAsksAndDoesNothing()
{
    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeGatedArchiver());
    const QString first = program.rootPath() + QLatin1String("/first");
    const QString second = program.rootPath() + QLatin1String("/second");
    QVERIFY(QDir().mkpath(first));
    QVERIFY(QDir().mkpath(second));

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {first, second});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();

    int dialogsWhileRunning = 0;
    bool released = false;
    QCOMPARE(exitCodeAfter([&] {
        window.install();
        window.install();
        dialogsWhileRunning = answerer.dialogs().size();
        released = program.release();
    }),
        0);
    QCOMPARE(dialogsWhileRunning, 2);
    QVERIFY(released);
    QCOMPARE(program.archiverRuns(), 1);
    QCOMPARE(program.archiverDirectory(), QFileInfo(first).canonicalFilePath());
    QVERIFY(ProgramDirectory::containsFiles(first, files));
    QVERIFY(QDir(second).isEmpty());
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Installation complete"));
}

void tst_SetupInstall::installGoesIntoFolderWhateverItsName_data()
{
    QTest::addColumn<QString>("name"); // the target folder's name, below the temporary root

    // 7za reads "*" in an output path as the archive's name, and its switches start with "-".
    QTest::newRow("asterisk") << QStringLiteral("pack*here");
    QTest::newRow("asterisk alone") << QStringLiteral("*");
    QTest::newRow("question mark") << QStringLiteral("what?");
    QTest::newRow("leading dash") << QStringLiteral("-y");
    QTest::newRow("leading dash and o") << QStringLiteral("-ofolder");
    QTest::newRow("spaces") << QStringLiteral(" two  spaces ");
    // The one name with double quotes, so the row where the answerer goes into the folder instead
    // of selecting it by name.
    QTest::newRow("quotes") << QStringLiteral("say \"grid\" 'now'");
    QTest::newRow("brackets and at") << QStringLiteral("[a-z]@list!");
    QTest::newRow("non-ASCII letters") << QStringLiteral("Gr\u00fc\u00dfe \u0414\u0430\u043d\u043d\u044b\u0435 \u8868");
    QTest::newRow("nested with asterisk") << QStringLiteral("*/inner?");
}

void tst_SetupInstall::installGoesIntoFolderWhateverItsName()
{
    QFETCH(QString, name);

    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(target));
    // Taken after mkpath(), so the target, or its parent in the nested row, is in both lists.
    // Anything new beside it after the installation makes them differ.
    const QStringList before = QDir(program.rootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();
    QCOMPARE(exitCodeAfter([&] { window.install(); }), 0);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Installation complete"));

    QVERIFY(ProgramDirectory::containsFiles(target, files));
    // The exact listing also catches extra entries at the top of the target.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList {
            QStringLiteral("doc"), QStringLiteral("empty.dat"), QStringLiteral("lib"), QStringLiteral("readme.txt")}));
    // Nothing landed beside the target, in a folder named after the pack, say.
    QCOMPARE(QDir(program.rootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(program.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void tst_SetupInstall::archiverOutputIsNotKept_data()
{
    // Each row writes 50 million bytes before unpacking. The last one alternates: five rounds of 5
    // million on each channel, 25 million apiece.
    QTest::addColumn<QByteArray>("noise"); // shell code run before the real 7za

    QTest::newRow("standard output") << QByteArray("head -c 50000000 /dev/zero | tr '\\0' x");
    QTest::newRow("standard error") << QByteArray("head -c 50000000 /dev/zero | tr '\\0' x >&2");
    QTest::newRow("both, in turns") << QByteArray("for i in 1 2 3 4 5; do head -c 5000000 /dev/zero | tr '\\0' o; "
                                                  "head -c 5000000 /dev/zero | tr '\\0' e >&2; done");
}

// Output left in a pipe nobody empties would stop 7za once the pipe is full, and output that is
// read would pile up in memory. So the installation has to finish, and QProcess must have received
// nothing.
void tst_SetupInstall::archiverOutputIsNotKept()
{
    QFETCH(QByteArray, noise);

    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver(noise + "\nexec \"$REAL\" \"$@\""));
    const QString target = program.rootPath() + QLatin1String("/target");
    QVERIFY(QDir().mkpath(target));

    ModalGuard guard;
    DirectoryAnswerer answerer(guard, {target});
    MainWindow window(program.path(), PlainArguments, nullptr);
    window.show();

    // Turns null if the window deletes the process, so the checks after the loop cannot touch
    // freed memory. They also need the window to keep the process after it has ended.
    QPointer<QProcess> process;
    int readyReads = 0;
    QCOMPARE(exitCodeAfter([&] {
        window.install();
        process = window.archiverProcess();
        if (!process)
            return;
        // Connected before the event loop reads anything from 7za.
        QObject::connect(process, &QProcess::readyReadStandardOutput, [&] { ++readyReads; });
        QObject::connect(process, &QProcess::readyReadStandardError, [&] { ++readyReads; });
    }),
        0);
    QVERIFY(process);
    // No signal means that nothing arrived during the run; the two reads show that nothing is left
    // in the buffers either.
    QCOMPARE(readyReads, 0);
    QCOMPARE(process->readAllStandardOutput().size(), 0);
    QCOMPARE(process->readAllStandardError().size(), 0);
    QVERIFY(ProgramDirectory::containsFiles(target, files));
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Installation complete"));
}

TVL_TEST_MAIN(tst_SetupInstall)
#include "tst_setupinstall.moc"
