// The window's answers to the presentation's URL requests, over a program folder that holds files and links to
// places inside and outside it. Whatever a request names, what is served is the compiled-in picture, the map
// document or a file that really lies in the program folder (all of which start with "INSIDE").

#include "fuzzsupport.h"
#include "mainwindow.h"
#include "npluginstreamargs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <sys/stat.h>

using Tavlon::NPluginStreamArgs;

namespace {

bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// root/program with its files and links, root/outside with what must never be served.
QString makeProgramFolder(const QString &root)
{
    const QString program = root + QLatin1String("/program");
    TVL_FUZZ_CHECK(writeFile(program + QLatin1String("/a.jpg"), "INSIDE a"));
    TVL_FUZZ_CHECK(writeFile(program + QLatin1String("/pics/b.jpg"), "INSIDE b"));
    TVL_FUZZ_CHECK(writeFile(root + QLatin1String("/outside/secret.jpg"), "SECRET"));
    TVL_FUZZ_CHECK(writeFile(root + QLatin1String("/a.jpg"), "SECRET beside"));
    TVL_FUZZ_CHECK(QDir().mkpath(program + QLatin1String("/folder.jpg")));
    TVL_FUZZ_CHECK(mkfifo(QFile::encodeName(program + QLatin1String("/pipe.jpg")).constData(), 0600) == 0);
    const char *const links[][2] = {
        {"out.jpg", "../outside/secret.jpg"},
        {"linkdir", "../outside"},
        {"passwd.jpg", "/etc/passwd"},
        {"environ.jpg", "/proc/self/environ"},
        {"zero.jpg", "/dev/zero"},
        {"chain.jpg", "out.jpg"},
        {"pipelink.jpg", "pipe.jpg"},
        {"up", ".."},
        {"inside.jpg", "a.jpg"},
        {"picslink", "pics"},
        {"back.jpg", "../program/a.jpg"},
    };
    for (const auto &link : links)
        TVL_FUZZ_CHECK(QFile::link(QString::fromLatin1(link[1]), program + QLatin1Char('/') + QLatin1String(link[0])));
    return program;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    static MainWindow *window = new MainWindow(
        makeProgramFolder(root.path()), {QStringLiteral("setup"), QStringLiteral("-noflash2")}, nullptr);

    const QString request = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    NPluginStreamArgs args(QUrl(request), QString(), false, nullptr);
    // "install" opens the directory dialog, which would wait for a user.
    if (args.url().toString() == QLatin1String("install"))
        return 0;
    window->getUrl(args);
    QIODevice *device = args.device();
    if (!device)
        return 0;

    TVL_FUZZ_CHECK(device->isOpen() && device->isReadable());
    // A few bytes say enough, and /dev/zero has no end.
    const QByteArray start = device->read(16);
    const QString answered = args.url().toString();
    if (answered == QLatin1String("theme.jpg"))
        TVL_FUZZ_CHECK(start.startsWith("\xff\xd8"));
    else if (answered == QLatin1String("xml/map.xml"))
        TVL_FUZZ_CHECK(start.startsWith("\xef\xbb\xbf<?xml"));
    else if (!start.startsWith("INSIDE"))
        TVL_FUZZ_CHECK(!"served a file from outside the program folder");
    return 0;
}
