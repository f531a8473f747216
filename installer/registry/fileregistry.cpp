/*
 * Loads two registry export texts into an in-memory key tree once, at construction, and answers
 * every later query from that tree. readFile walks a file line by line: a section line goes
 * through sectionPath to pick the current key, and a value line goes through readQuoted for its
 * name and readData for its data before it is stored under that key. Lines that do not parse are
 * skipped without a report, so one bad entry costs only itself. Nothing is written back, and later
 * changes to the files are not seen.
 */
#include "fileregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Tavlon {

static const char registryFileName[] = "tavlon/registry.reg";

FileRegistry::FileRegistry()
    : FileRegistry(machineFilePath(), userFilePath())
{
}

FileRegistry::FileRegistry(const QString &machineFile, const QString &userFile)
{
    readFile(LocalMachine, machineFile);
    readFile(CurrentUser, userFile);
}

FileRegistry::~FileRegistry() = default;

QString FileRegistry::machineFilePath()
{
    // The first location is the user's own; the rest are the machine's.
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // Removed by value, wherever it stands in the list; otherwise the user's own file could be
    // read as the machine's.
    dirs.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString name = QLatin1String(registryFileName);
    for (const QString &dir : qAsConst(dirs)) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return dirs.isEmpty() ? QString() : dirs.first() + QLatin1Char('/') + name;
}

QString FileRegistry::userFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QLatin1String(registryFileName);
}

// Reads a quoted text starting at pos (on the opening quote); \\ and \" are
// the escapes. Leaves pos after the closing quote.
static bool readQuoted(const QString &line, int &pos, QString *text)
{
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"'))
        return false;
    text->clear();
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        // A backslash before any other character stays as it is: "a\\b\c" reads as a\b\c. In
        // "dir\" the last quote counts as escaped, so the text has no end and is refused.
        if (c == QLatin1Char('\\') && pos + 1 < line.size()) {
            const QChar next = line.at(pos + 1);
            if (next == QLatin1Char('\\') || next == QLatin1Char('"')) {
                c = next;
                ++pos;
            }
        }
        text->append(c);
    }
    return false;
}

static bool readData(const QString &text, QVariant *value)
{
    const QString data = text.trimmed();
    if (data.startsWith(QLatin1Char('"'))) {
        int pos = 0;
        QString string;
        // Text after the closing quote, even a comment, makes the whole value invalid.
        if (!readQuoted(data, pos, &string) || pos != data.size())
            return false;
        *value = string;
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // toUInt refuses empty, non-hexadecimal and overflowing digits; the length check also
        // refuses longer zero-padded ones. 0000000a gives 10.
        if (!ok || digits.size() > 8)
            return false;
        *value = number;
        return true;
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        QByteArray bytes;
        const QString list = data.mid(4).trimmed();
        // Splitting an empty list would give one empty part, which fails as a number; the check
        // lets "hex:" mean an empty byte array.
        if (!list.isEmpty()) {
            for (const QString &part : list.split(QLatin1Char(','))) {
                const QString digits = part.trimmed();
                bool ok = false;
                const uint byte = digits.toUInt(&ok, 16);
                // One bad part drops the whole value: a trailing comma leaves an empty part, and
                // 1ff has too many digits.
                if (!ok || digits.size() > 2)
                    return false;
                bytes.append(char(byte));
            }
        }
        *value = bytes;
        return true;
    }
    return false;
}

// The key path of a section, without its root name; false when the section
// belongs to the other root or is not a key (a deletion).
static bool sectionPath(const QString &section, Registry::Root root, QString *path)
{
    if (section.startsWith(QLatin1Char('-')))
        return false;
    QString rest = section;
    const int separator = rest.indexOf(QLatin1Char('\\'));
    const QString first = separator < 0 ? rest : rest.left(separator);
    const bool machine = first.compare(QLatin1String("HKEY_LOCAL_MACHINE"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("HKLM"), Qt::CaseInsensitive) == 0;
    const bool user = first.compare(QLatin1String("HKEY_CURRENT_USER"), Qt::CaseInsensitive) == 0
        || first.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0;
    // HKLM\Software\X gives Software\X for the machine's file and false for the user's. A section
    // without a root name, such as Software\X, is taken unchanged for whichever root is being
    // read.
    if (machine || user) {
        if ((root == Registry::LocalMachine) != machine)
            return false;
        // A bare root name gives an empty path, which stands for the root key itself.
        rest = separator < 0 ? QString() : rest.mid(separator + 1);
    }
    *path = rest;
    return true;
}

void FileRegistry::readFile(Root root, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());

    bool inKey = false;
    QString keyPath;
    // Line by line in place: a list of every line would be one more allocation the size of the file.
    for (int start = 0; start <= text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QString line = text.midRef(start, end - start).trimmed().toString();
        // Without a final newline end is text.size(), so start passes it and the loop stops.
        start = end + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A refused section also clears inKey, so the values below it are dropped instead of
            // landing in the previous key.
            inKey = line.endsWith(QLatin1Char(']'))
                && sectionPath(line.mid(1, line.size() - 2).trimmed(), root, &keyPath);
            // Created at once, so a section without values still answers hasKey.
            if (inKey)
                m_keys.createKey(root, keyPath);
            continue;
        }
        if (!inKey)
            continue;
        QString name;
        int pos = 0;
        // The name stays empty for @, the same name that a quoted "" gives.
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!readQuoted(line, pos, &name)) {
            continue;
        }
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue;
        QVariant value;
        // A repeated name, compared without case, overwrites the earlier value.
        if (readData(line.mid(pos + 1), &value))
            m_keys.setValue(root, keyPath, name, value);
    }
}

bool FileRegistry::hasKey(Root root, const QString &path) const
{
    return m_keys.hasKey(root, path);
}

QStringList FileRegistry::subKeys(Root root, const QString &path) const
{
    return m_keys.subKeys(root, path);
}

QVariant FileRegistry::value(Root root, const QString &path, const QString &name) const
{
    return m_keys.value(root, path, name);
}

} // namespace Tavlon
