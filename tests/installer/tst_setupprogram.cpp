#include "programdirectory.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QProcess>

using TavlonTest::ProgramDirectory;

namespace {

// What the driver saw and how setup ended.
struct SetupRun
{
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QStringList report;
};

// Starts the setup in directory offscreen with "-noflash2"; the driver plug-in presses "Install Now", chooses
// target in the directory dialog and answers every box with Ok.
SetupRun runSetup(const QString &directory, const QString &target, const QString &scratch)
{
    const QString report = scratch + QLatin1String("/report.txt");
    QFile::remove(report);

    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TVL_SETUP_DRIVER_PATH));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tvlsetupdriver"));
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_REPORT"), report);
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_TARGET"), target);
    // Nothing may come from the build tree but what the directory holds.
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    setup.setProcessEnvironment(environment);
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started from elsewhere: setup must find its files beside itself, not in the working directory.
    setup.setWorkingDirectory(scratch);
    setup.start(directory + QLatin1String("/setup"), {QStringLiteral("-noflash2")});
    setup.closeWriteChannel();

    SetupRun run;
    run.finished = setup.waitForFinished(120000);
    run.exitStatus = setup.exitStatus();
    run.exitCode = setup.exitCode();
    QFile reportFile(report);
    if (reportFile.open(QIODevice::ReadOnly))
        run.report = QString::fromUtf8(reportFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QString boxLine(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    return QStringLiteral("box\t%1\t%2\t%3").arg(int(icon)).arg(title, text);
}

QString errorLine(int code)
{
    return boxLine(QMessageBox::Critical, QStringLiteral("Install Error"),
        QStringLiteral("Error while installation process - (00%1). Please contact ").arg(code)
            + QLatin1String(TVL_SUPPORT_ADDRESS));
}

// Installs the installer's part of the build under prefix, as a user's `cmake --install` does.
bool installInto(const QString &prefix)
{
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::ForwardedChannels);
    cmake.start(QStringLiteral(TVL_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(TVL_SETUP_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    return cmake.waitForFinished(120000) && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0;
}

} // namespace

// The built setup program itself, copied into a program directory, started offscreen with "-noflash2" and
// installed through its button by the driver plug-in.
class tst_SetupProgram : public QObject
{
    Q_OBJECT

private slots:
    void programInstallsThroughTheButton();
    void readmeRecipeInstalls_data();
    void readmeRecipeInstalls();
    void exitCodeTellsTheOutcome_data();
    void exitCodeTellsTheOutcome();
};

void tst_SetupProgram::programInstallsThroughTheButton()
{
    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Tavlon Grid Pack"), QStringLiteral("Data grid, for Qt")));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    QVERIFY(program.copyFiles(QFileInfo(QStringLiteral(TVL_SETUP_PROGRAM)).absolutePath(),
        {QStringLiteral("setup"), QStringLiteral("libtvlnativewindow.so")}));
    const QString target = program.rootPath() + QLatin1String("/-installed here");
    QVERIFY(QDir().mkpath(target));

    const SetupRun run = runSetup(program.path(), target, program.rootPath());
    QVERIFY(run.finished);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 0);

    const QStringList expected {
        QStringLiteral("window\tMorvane - Install Tavlon Grid Pack\t469x332"),
        QStringLiteral("button\t16,70"),
        QStringLiteral("dialog\tTavlon Install Directory\t/home"),
        boxLine(QMessageBox::Information, QStringLiteral("Installation complete"),
            QStringLiteral("Tavlon Grid Pack was successfully installed.")),
    };
    QCOMPARE(run.report, expected);

    const QStringList arguments {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o."), program.packPath()};
    QCOMPARE(program.archiverArguments(), arguments);
    QCOMPARE(program.archiverDirectory(), QFileInfo(target).canonicalFilePath());
    QVERIFY(ProgramDirectory::containsFiles(target, files));
}

void tst_SetupProgram::readmeRecipeInstalls_data()
{
    QTest::addColumn<QString>("source"); // "build" (the build tree's installer folder) or "prefix" (installed)
    QTest::addColumn<QStringList>("copied"); // the files the README copies, relative to the source
    QTest::addColumn<bool>("inPlace"); // setup.ini and the pack go into the installed bin/ instead

    QTest::newRow("build tree") << "build"
                                << QStringList {QStringLiteral("setup"), QStringLiteral("libtvlnativewindow.so"),
                                       QStringLiteral("7za")}
                                << false;
    QTest::newRow("installed prefix") << "prefix"
                                      << QStringList {QStringLiteral("bin/setup"), QStringLiteral("bin/7za"),
                                             QStringLiteral("lib/libtvlnativewindow.so")}
                                      << false;
    QTest::newRow("installed prefix, in place") << "prefix" << QStringList() << true;
}

void tst_SetupProgram::readmeRecipeInstalls()
{
    QFETCH(QString, source);
    QFETCH(QStringList, copied);
    QFETCH(bool, inPlace);

    ProgramDirectory program;
    QString from = QFileInfo(QStringLiteral(TVL_SETUP_PROGRAM)).absolutePath();
    if (source == QLatin1String("prefix")) {
        from = program.rootPath() + QLatin1String("/prefix");
        QVERIFY(installInto(from));
    }
    QVERIFY(program.copyFiles(from, copied));
    // A comma needs no quotes: the name shows as it is written.
    const QByteArray ini("[product]\nname=Tavlon Grid, Pack\ndescription=Sorting, grouping\n");
    QVERIFY(program.writeFile(QStringLiteral("setup.ini"), ini));
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writePack(files));
    QString directory = program.path();
    if (inPlace) {
        directory = from + QLatin1String("/bin");
        QVERIFY(QFile::rename(program.filePath(QStringLiteral("setup.ini")), directory + QLatin1String("/setup.ini")));
        QVERIFY(QFile::rename(program.packPath(), directory + QLatin1String("/installpack001.zip")));
    }
    const QString target = program.rootPath() + QLatin1String("/installed");
    QVERIFY(QDir().mkpath(target));

    const SetupRun run = runSetup(directory, target, program.rootPath());
    QVERIFY(run.finished);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    const QStringList expected {
        QStringLiteral("window\tMorvane - Install Tavlon Grid, Pack\t469x332"),
        QStringLiteral("button\t16,70"),
        QStringLiteral("dialog\tTavlon Install Directory\t/home"),
        boxLine(QMessageBox::Information, QStringLiteral("Installation complete"),
            QStringLiteral("Tavlon Grid, Pack was successfully installed.")),
    };
    QCOMPARE(run.report, expected);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(ProgramDirectory::containsFiles(target, files));
}

void tst_SetupProgram::exitCodeTellsTheOutcome_data()
{
    QTest::addColumn<QString>("pack"); // "sample", "garbage" or "none"
    QTest::addColumn<bool>("archiver"); // a 7za beside setup that runs the real one
    QTest::addColumn<QString>("target"); // the directory chosen; empty: a new, writable one
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("exitCode"); // -1: the code the real 7za ended with, which must not be 0

    const QString installed = boxLine(QMessageBox::Information, QStringLiteral("Installation complete"),
        QStringLiteral("Pack was successfully installed."));
    QTest::newRow("installed") << "sample" << true << QString() << installed << 0;
    QTest::newRow("corrupt archive") << "garbage" << true << QString() << errorLine(2) << -1;
    // Nobody, root included, can make files in /proc: a target no permission bits can open.
    QTest::newRow("read-only target") << "sample" << true << QStringLiteral("/proc") << errorLine(2) << -1;
    QTest::newRow("no 7za") << "sample" << false << QString() << errorLine(1) << 1;
    QTest::newRow("no pack") << "none" << true << QString() << errorLine(4) << 4;
}

void tst_SetupProgram::exitCodeTellsTheOutcome()
{
    QFETCH(QString, pack);
    QFETCH(bool, archiver);
    QFETCH(QString, target);
    QFETCH(QString, box);
    QFETCH(int, exitCode);

    ProgramDirectory program;
    QVERIFY(program.copyFiles(QFileInfo(QStringLiteral(TVL_SETUP_PROGRAM)).absolutePath(),
        {QStringLiteral("setup"), QStringLiteral("libtvlnativewindow.so")}));
    QVERIFY(program.writeSettings(QStringLiteral("Pack"), QString()));
    if (pack == QLatin1String("sample"))
        QVERIFY(program.writePack(ProgramDirectory::sampleFiles()));
    else if (pack == QLatin1String("garbage"))
        QVERIFY(program.writeFile(QStringLiteral("installpack001.zip"), "this is not a zip file"));
    if (archiver)
        QVERIFY(program.writeArchiver(ProgramDirectory::recordingArchiverBody()));
    if (target.isEmpty()) {
        target = program.rootPath() + QLatin1String("/target");
        QVERIFY(QDir().mkpath(target));
    }

    const SetupRun run = runSetup(program.path(), target, program.rootPath());
    QVERIFY(run.finished);
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.report.filter(QStringLiteral("box\t")), QStringList {box});
    if (exitCode == -1) {
        exitCode = program.archiverExitCode();
        QVERIFY2(exitCode > 0, qPrintable(QStringLiteral("7za ended with %1").arg(exitCode)));
    }
    QCOMPARE(run.exitCode, exitCode);
}

TVL_TEST_MAIN(tst_SetupProgram)
#include "tst_setupprogram.moc"
