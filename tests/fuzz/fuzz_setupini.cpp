// setup.ini on any bytes, read by the window, and the map document it then serves: the document must stay
// well-formed XML whatever the description holds, with its three points.

#include "fuzzsupport.h"
#include "mainwindow.h"
#include "npluginstreamargs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstdint>

using Tavlon::NPluginStreamArgs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A folder of its own each time: QSettings keeps files it read and may take a rewrite of the same size within
    // the same millisecond for the old one.
    QTemporaryDir program;
    TVL_FUZZ_CHECK(program.isValid());
    {
        QFile file(program.filePath(QStringLiteral("setup.ini")));
        TVL_FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        TVL_FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    MainWindow window(program.path(), {QStringLiteral("setup"), QStringLiteral("-noflash2")}, nullptr);
    TVL_FUZZ_CHECK(window.windowTitle().startsWith(QLatin1String("Morvane - Install ")));

    NPluginStreamArgs args(QUrl(QStringLiteral("xml/map.xml")), QString(), false, nullptr);
    window.getUrl(args);
    TVL_FUZZ_CHECK(args.device());
    QXmlStreamReader reader(args.device());
    int points = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("point"))
            ++points;
    }
    if (reader.hasError())
        std::fprintf(stderr, "map document: %s at line %lld\n", qPrintable(reader.errorString()), reader.lineNumber());
    TVL_FUZZ_CHECK(!reader.hasError());
    TVL_FUZZ_CHECK(points == 3);
    return 0;
}
