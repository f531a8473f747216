#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace TavlonTest {

// A temporary program directory for the installer, "program" below a temporary root (so that "../" leads to a
// directory the tests own too). Holds what setup finds beside itself: setup.ini, the pack, a 7za.
class ProgramDirectory
{
public:
    ProgramDirectory();

    bool isValid() const { return m_root.isValid(); }
    QString path() const { return m_root.path() + QLatin1String("/program"); }
    QString rootPath() const { return m_root.path(); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }
    QString packPath() const { return filePath(QStringLiteral("installpack001.zip")); }

    // Writes the file (making its folders), relative to the program directory or absolute.
    bool writeFile(const QString &name, const QByteArray &contents, bool executable = false) const;
    bool writeSettings(const QString &productName, const QString &description) const;

    // A 7za script that records each run (its arguments, one a line, in 7za.args; its working directory, links
    // resolved, in 7za.cwd; one line per run in 7za.runs) and then runs the shell code body ("$REAL" is the real
    // 7za, "$DIR" the program directory).
    bool writeArchiver(const QByteArray &body) const;
    // The recorded runs of the 7za script, and the arguments of the last one.
    int archiverRuns() const;
    QStringList archiverArguments() const;
    QString archiverDirectory() const;
    // The script body that runs the real 7za and keeps its exit code for archiverExitCode().
    static QByteArray recordingArchiverBody();
    // The exit code of the last run of that body; -1 when it never ended.
    int archiverExitCode() const;

    // A 7za that waits until release() is called, then runs the real one.
    bool writeGatedArchiver() const;
    bool release() const;

    // Copies each file (a path relative to directory) into the program directory under its own name, following
    // links as cp does, and keeps it executable when it was.
    bool copyFiles(const QString &directory, const QStringList &files) const;

    // The pack, made with the real 7za from the files (relative names and contents); password encrypts it.
    bool writePack(const QMap<QString, QByteArray> &files, const QString &password = QString()) const;

    // The known files the install tests pack: text, binary bytes, a folder, a name with a space.
    static QMap<QString, QByteArray> sampleFiles();
    // True when every file lies below directory with exactly its contents.
    static bool containsFiles(const QString &directory, const QMap<QString, QByteArray> &files);

private:
    QTemporaryDir m_root;
};

} // namespace TavlonTest
