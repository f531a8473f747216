// The Tavlon Grid demo: a window with a database grid and a grid, or a PNG of it with --screenshot FILE;
// --database FILE names the SQLite file of the database grid, --banded shows the products as a banded view.

#include "demowindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLayout>
#include <QStandardPaths>
#include <cstdio>

static bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int main(int argc, char **argv)
{
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--screenshot") && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[i + 1]);
        else if (arg.startsWith(QLatin1String("--screenshot=")))
            screenshot = arg.mid(13);
    }
    if (!screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (screenshot.isEmpty() && !hasDisplay()) {
        std::fprintf(stderr,
            "tavlon-demo: no display found (DISPLAY is not set).\n"
            "Run it on a desktop, or render the window to a picture instead:\n"
            "  scripts/demo --screenshot demo.png\n");
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlon Grid Demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tavlon Grid demo"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("screenshot"), QStringLiteral("Render the window to a PNG file and exit."),
        QStringLiteral("file")});
    parser.addOption({QStringLiteral("banded"), QStringLiteral("Show the products in a banded view.")});
    parser.addOption({QStringLiteral("database"),
        QStringLiteral("The SQLite file of the database tab; made and filled when missing."), QStringLiteral("file")});
    parser.process(app);

    QString database = parser.value(QStringLiteral("database"));
    if (database.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        database = QDir(folder).filePath(QStringLiteral("tavlondemo.sqlite"));
    }
    DemoWindow window(database);
    window.setBanded(parser.isSet(QStringLiteral("banded")));
    // The offscreen platform cannot take a window's size limits (it says so
    // on every show); the picture has the window's own size anyway.
    if (!screenshot.isEmpty() && QGuiApplication::platformName() == QLatin1String("offscreen"))
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window.show();
    if (!screenshot.isEmpty()) {
        QApplication::processEvents();
        if (!window.grab().save(screenshot, "PNG")) {
            std::fprintf(stderr, "tavlon-demo: cannot write %s\n", qPrintable(screenshot));
            return 1;
        }
        std::printf("Saved %s\n", qPrintable(screenshot));
        return 0;
    }
    return app.exec();
}
