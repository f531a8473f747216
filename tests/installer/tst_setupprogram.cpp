#include "programdirectory.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QProcess>

using TavlonTest::ProgramDirectory;

// The built setup program itself, copied into a program directory, started offscreen with "-noflash2" and
// installed through its button by the driver plug-in.
class TestSetupProgram : public QObject
{
    Q_OBJECT

private slots:
    void programInstallsThroughTheButton();
};

void TestSetupProgram::programInstallsThroughTheButton()
{
    ProgramDirectory program;
    const auto files = ProgramDirectory::sampleFiles();
    QVERIFY(program.writeSettings(QStringLiteral("Tavlon Grid Pack"), QStringLiteral("Data grid, for Qt")));
    QVERIFY(program.writePack(files));
    QVERIFY(program.writeArchiver("exec \"$REAL\" \"$@\""));
    QVERIFY(QFile::copy(QStringLiteral(TVL_SETUP_PROGRAM), program.filePath(QStringLiteral("setup"))));
    QVERIFY(QFile::setPermissions(program.filePath(QStringLiteral("setup")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString target = program.rootPath() + QLatin1String("/-installed here");
    QVERIFY(QDir().mkpath(target));
    const QString report = program.rootPath() + QLatin1String("/report.txt");

    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TVL_SETUP_DRIVER_PATH));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tvlsetupdriver"));
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_REPORT"), report);
    environment.insert(QStringLiteral("TVL_SETUP_DRIVER_TARGET"), target);
    setup.setProcessEnvironment(environment);
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started from elsewhere: setup must find its files beside itself, not in the working directory.
    setup.setWorkingDirectory(program.rootPath());
    setup.start(program.filePath(QStringLiteral("setup")), {QStringLiteral("-noflash2")});
    setup.closeWriteChannel();
    QVERIFY(setup.waitForFinished(120000));
    QCOMPARE(setup.exitStatus(), QProcess::NormalExit);
    QCOMPARE(setup.exitCode(), 0);

    QFile reportFile(report);
    QVERIFY(reportFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(reportFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected {
        QStringLiteral("window\tMorvane - Install Tavlon Grid Pack\t469x332"),
        QStringLiteral("button\t16,70"),
        QStringLiteral("dialog\tTavlon Install Directory\t/home"),
        QStringLiteral("box\t%1\tInstallation complete\tTavlon Grid Pack was successfully installed.")
            .arg(int(QMessageBox::Information)),
    };
    QCOMPARE(lines, expected);

    const QStringList arguments {
        QStringLiteral("x"), QStringLiteral("-y"), QLatin1String("-o") + target, program.packPath()};
    QCOMPARE(program.archiverArguments(), arguments);
    QVERIFY(ProgramDirectory::containsFiles(target, files));
}

TVL_TEST_MAIN(TestSetupProgram)
#include "tst_setupprogram.moc"
