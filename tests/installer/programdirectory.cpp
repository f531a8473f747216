/*
 * Builds the directory an installer test runs in and reports what the installer did with its
 * archiver. writeFile() is the base for the settings, the pack's sources and the fake 7za script.
 * That script leaves its traces in files beside itself, which the archiver...() readers parse
 * afterwards, so the script and the C++ code share file names and line formats. writePack() starts
 * the real archiver directly, so packing never counts as a recorded run.
 */
#include "programdirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

namespace TavlonTest {

ProgramDirectory::ProgramDirectory()
{
    if (m_root.isValid())
        QDir(m_root.path()).mkpath(QStringLiteral("program"));
}

bool ProgramDirectory::writeFile(const QString &name, const QByteArray &contents, bool executable) const
{
    // Absolute names are taken as they are; writePack() relies on this to put its sources outside
    // the program directory.
    const QString target = QFileInfo(name).isAbsolute() ? name : filePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
        return false;
    // Flushes the buffered contents before the mode changes and before the file can be run.
    file.close();
    if (!executable)
        return true;
    return file.setPermissions(
        file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

bool ProgramDirectory::writeSettings(const QString &productName, const QString &description) const
{
    // Quoted, so that commas stay part of the value.
    auto quoted = [](QString value) {
        // Backslashes are doubled first, or those added for the quotes would be doubled too: a"b
        // must become a\"b, not a\\"b.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + value + QLatin1Char('"');
    };
    const QString ini = QLatin1String("[product]\nname=") + quoted(productName) + QLatin1String("\ndescription=")
        + quoted(description) + QLatin1Char('\n');
    return writeFile(QStringLiteral("setup.ini"), ini.toUtf8());
}

bool ProgramDirectory::writeArchiver(const QByteArray &body) const
{
    // The records are written before the body runs, so a body that blocks or fails still leaves
    // them. Arguments and working directory are overwritten by each run, while 7za.runs grows. DIR
    // comes from $0, which puts the records beside the script whatever the caller's working
    // directory is.
    const QByteArray script = QByteArray("#!/bin/sh\n"
                                         "DIR=\"$(dirname \"$0\")\"\n"
                                         "REAL=\"" TVL_7ZA_PROGRAM "\"\n"
                                         "printf '%s\\n' \"$@\" > \"$DIR/7za.args\"\n"
                                         "pwd -P > \"$DIR/7za.cwd\"\n"
                                         "echo run >> \"$DIR/7za.runs\"\n")
        + body + '\n';
    return writeFile(QStringLiteral("7za"), script, true);
}

int ProgramDirectory::archiverRuns() const
{
    // The script creates this file on its first run, so a missing file means zero runs.
    QFile file(filePath(QStringLiteral("7za.runs")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().count('\n');
}

QStringList ProgramDirectory::archiverArguments() const
{
    QFile file(filePath(QStringLiteral("7za.args")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Just one newline is removed, the one printf puts after the last argument. "x\na.zip\n" gives
    // "x" and "a.zip", and an empty last argument survives as an empty entry.
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString ProgramDirectory::archiverDirectory() const
{
    QFile file(filePath(QStringLiteral("7za.cwd")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QByteArray ProgramDirectory::recordingArchiverBody()
{
    // The status is saved at once because echo would replace $?, then passed on as the script's
    // own. No exec here: the shell has to outlive the archiver to write the file.
    return QByteArrayLiteral("\"$REAL\" \"$@\"\ncode=$?\necho $code > \"$DIR/7za.exit\"\nexit $code");
}

int ProgramDirectory::archiverExitCode() const
{
    QFile file(filePath(QStringLiteral("7za.exit")));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Tells a recorded 0 from text that is no number, such as a file still empty; that gives -1.
    bool ok = false;
    const int code = file.readAll().trimmed().toInt(&ok);
    return ok ? code : -1;
}

bool ProgramDirectory::copyFiles(const QString &directory, const QStringList &files) const
{
    for (const QString &name : files) {
        // Folders are dropped: "lib/a.so" arrives as "a.so", and a later file of the same name
        // replaces an earlier one.
        const QFileInfo source(directory + QLatin1Char('/') + name);
        const QString target = filePath(source.fileName());
        // QFile::copy() refuses to overwrite, so an old target has to go first.
        QFile::remove(target);
        if (!QFile::copy(source.absoluteFilePath(), target))
            return false;
        // Replaces the mode copied from the source, so the copy is writable by its owner even if
        // the source was read-only.
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (source.isExecutable())
            permissions |= QFileDevice::ExeOwner;
        if (!QFile::setPermissions(target, permissions))
            return false;
    }
    return true;
}

bool ProgramDirectory::writeGatedArchiver() const
{
    const QString gate = filePath(QStringLiteral("gate"));
    // Fails when the gate already exists, so this works once per directory.
    if (mkfifo(QFile::encodeName(gate).constData(), 0600) != 0)
        return false;
    // The run is recorded before the script waits at the gate, so a test can see that it has
    // started. With exec the real 7za takes over the shell's process, and its exit code is the
    // script's.
    return writeArchiver("read line < \"$DIR/gate\"\nexec \"$REAL\" \"$@\"");
}

bool ProgramDirectory::release() const
{
    // Opening blocks until the gated 7za opens its end.
    QFile gate(filePath(QStringLiteral("gate")));
    // The newline completes the script's read; 3 is the length of "go\n". writeGatedArchiver()
    // must have made the pipe beforehand.
    return gate.open(QIODevice::WriteOnly) && gate.write("go\n") == 3;
}

bool ProgramDirectory::writePack(const QMap<QString, QByteArray> &files, const QString &password) const
{
    const QString sources = m_root.path() + QLatin1String("/sources");
    QDir(sources).removeRecursively();
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (!writeFile(sources + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    QStringList arguments {QStringLiteral("a"), QStringLiteral("-tzip")};
    // The password is joined to the switch, so "abc" becomes "-pabc"; without one no switch is
    // passed.
    if (!password.isEmpty())
        arguments << QLatin1String("-p") + password;
    arguments << packPath() << QStringLiteral("./*");
    // The "a" command adds to an existing archive, so the old pack is removed to leave only the
    // given files.
    QFile::remove(packPath());
    QProcess archiver;
    archiver.setWorkingDirectory(sources);
    archiver.start(QStringLiteral(TVL_7ZA_PROGRAM), arguments);
    // Ends the archiver's input, so a prompt meets end of file instead of waiting for an answer.
    archiver.closeWriteChannel();
    return archiver.waitForFinished(60000) && archiver.exitStatus() == QProcess::NormalExit && archiver.exitCode() == 0
        && QFileInfo(packPath()).isFile();
}

QMap<QString, QByteArray> ProgramDirectory::sampleFiles()
{
    QByteArray binary;
    // Each 256-byte block is the previous one with every byte raised by one, modulo 256: byte 0 is
    // 0 and byte 256 is (1792 + 1) & 0xff = 1. Misplaced blocks therefore show up in a comparison.
    for (int i = 0; i < 70000; ++i)
        binary.append(char((i * 7 + i / 256) & 0xff));
    return {
        {QStringLiteral("readme.txt"), QByteArrayLiteral("Tavlon component pack\n")},
        {QStringLiteral("lib/libtvlwidgets.so"), binary},
        {QStringLiteral("doc/read me first.txt"), QStringLiteral("Gr\u00fc\u00dfe \u2014 grid").toUtf8()},
        {QStringLiteral("empty.dat"), QByteArray()},
    };
}

bool ProgramDirectory::containsFiles(const QString &directory, const QMap<QString, QByteArray> &files)
{
    // Extra files in the directory are not noticed, and an empty map gives true. An empty file
    // must still exist, because opening it has to succeed.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        QFile file(directory + QLatin1Char('/') + it.key());
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value())
            return false;
    }
    return true;
}

} // namespace TavlonTest
