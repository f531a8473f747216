#include "mainwindow.h"

#include "flashplayer.h"
#include "npluginstreamargs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

static void initSetupResources()
{
    // The resources live in a static library, whose initialiser the linker would otherwise drop.
    Q_INIT_RESOURCE(setup);
}

namespace {

const int WindowWidth = 469;
const int WindowHeight = 332;
const int StartTimeout = 10000;

const char BannerMarker[] = "__productBannerText__";

// The text without the characters XML 1.0 cannot carry, not even in CDATA: controls other than tab and line ends,
// U+FFFE, U+FFFF and surrogates without their other half.
QString xmlCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            continue;
        }
        const ushort u = c.unicode();
        if (u == 0x9 || u == 0xa || u == 0xd || (u >= 0x20 && u < 0xd800) || (u >= 0xe000 && u <= 0xfffd))
            result += c;
    }
    return result;
}

// The file at path when it is a regular file, opened without following a last link and without waiting for a
// writer: what was checked by name may have been replaced since.
QFile *openRegularFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat status;
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file.release();
}

QString withSlash(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

} // namespace

MainWindow::MainWindow()
    : MainWindow(QCoreApplication::applicationDirPath(), QCoreApplication::arguments(), createFlashPlayer)
{
}

QWidget *MainWindow::createFlashPlayer(MainWindow *window)
{
    auto *player = new Tavlon::FlashPlayer(window);
    connect(player, &Tavlon::FlashPlayer::getUrl, window, &MainWindow::getUrl);
    return player;
}

MainWindow::MainWindow(
    const QString &programDirectory, const QStringList &arguments, const PlayerFactory &playerFactory)
    : m_programDirectory(programDirectory)
{
    initSetupResources();

    m_settings = new QSettings(applicationDirPath() + QLatin1String("/setup.ini"), QSettings::IniFormat, this);
    m_settings->setIniCodec("UTF-8");

    setMinimumSize(WindowWidth, WindowHeight);
    setMaximumSize(WindowWidth, WindowHeight);
    const QScreen *desktop = screen();
    setGeometry(initialGeometry(desktop ? desktop->availableGeometry() : QRect()));

    setWindowTitle(tr("Morvane - Install %1").arg(productName()));
    m_description = settingText(QStringLiteral("product/description"));

    if (isFlashDisabled(arguments)) {
        createFallbackPage();
        return;
    }

    m_player = playerFactory ? playerFactory(this) : nullptr;
    if (m_player) {
        // The player tells the plug-in its size when it starts: the size it will have as the central widget.
        m_player->resize(WindowWidth, WindowHeight);
        m_player->setProperty("source", QStringLiteral(":/res/pan.swf"));
        m_player->setProperty("active", true);
        if (!m_player->property("active").toBool()) {
            delete m_player;
            m_player = nullptr;
        }
    }
    if (m_player)
        setCentralWidget(m_player);
    else
        createFallbackPage();
}

MainWindow::~MainWindow()
{
    // The player ends after this window's own part is gone; its last requests must not reach it.
    if (m_player)
        m_player->disconnect(this);
    if (m_process) {
        // A 7za still running is killed; its end must not reach a window that is going away.
        m_process->disconnect(this);
        delete m_process;
    }
}

bool MainWindow::isFlashDisabled(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("-noflash2"), Qt::CaseSensitive);
}

QRect MainWindow::initialGeometry(const QRect &availableGeometry)
{
    return QRect(availableGeometry.width() / 2 - 234, availableGeometry.height() / 2 - 166, WindowWidth, WindowHeight);
}

void MainWindow::createFallbackPage()
{
    m_picture = new QLabel(this);
    m_picture->setScaledContents(true);
    m_picture->setPixmap(QPixmap(QStringLiteral(":res/theme.png")));
    setCentralWidget(m_picture);

    m_installButton = new QPushButton(tr("Install Now"), m_picture);
    connect(m_installButton, &QPushButton::clicked, this, &MainWindow::install);
    m_installButton->move(16, 70);
}

void MainWindow::getUrl(Tavlon::NPluginStreamArgs &parameters)
{
    const QString request = parameters.url().toString();
    if (request == QLatin1String("install")) {
        install();
    } else if (request == QLatin1String("exit")) {
        QCoreApplication::exit(0);
    } else if (request == QLatin1String("xml/map.xml")) {
        parameters.setDevice(openMapDocument());
    } else if (request == QLatin1String("theme.jpg")) {
        auto file = std::make_unique<QFile>(QStringLiteral(":/res/theme.jpg"));
        if (file->open(QIODevice::ReadOnly))
            parameters.setDevice(file.release());
    } else if (request.endsWith(QLatin1String(".jpg"), Qt::CaseSensitive)) {
        parameters.setDevice(openProgramFile(request));
    }
}

QIODevice *MainWindow::openMapDocument() const
{
    QFile file(QStringLiteral(":/res/map.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray document = file.readAll();

    // The description lands inside a CDATA section; a "]]>" of its own would end that section early. Dropping
    // characters can make one, so they go first.
    QByteArray banner = xmlCharacters(m_description).toUtf8();
    banner.replace("]]>", "]]]]><![CDATA[>");
    document.replace(BannerMarker, banner);

    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(document);
    if (!buffer->open(QIODevice::ReadOnly))
        return nullptr;
    return buffer.release();
}

QIODevice *MainWindow::openProgramFile(const QString &name) const
{
    // The request comes from the presentation: serve only regular files that stay inside the program's directory,
    // by name and, links resolved, by where they really are.
    const QString directory = withSlash(QDir::cleanPath(QFileInfo(applicationDirPath()).absoluteFilePath()));
    const QString path = QDir::cleanPath(directory + name);
    if (!path.startsWith(directory))
        return nullptr;
    const QString realDirectory = QFileInfo(directory).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    if (realDirectory.isEmpty() || !realPath.startsWith(withSlash(realDirectory)))
        return nullptr;
    return openRegularFile(realPath);
}

void MainWindow::install()
{
    const QString pack = applicationDirPath() + QLatin1String("/installpack001.zip");
    if (!QFile::exists(pack)) {
        showInstallError(PackMissing);
        QCoreApplication::exit(PackMissing);
        return;
    }

    const QString directory = QFileDialog::getExistingDirectory(this, tr("Tavlon Install Directory"),
        QStringLiteral("/home"), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (directory.isEmpty())
        return;

    if (!m_process) {
        m_process = new QProcess;
        connect(m_process, &QProcess::started, this, &MainWindow::installStarted);
        connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MainWindow::installFinished);
    }
    if (m_process->state() != QProcess::NotRunning)
        return;

    // 7za reads "*" in an output folder as the archive's name, so the folder goes in as the working directory,
    // never as text; the other paths are made absolute to survive the change.
    m_process->setWorkingDirectory(directory);
    // Nobody answers 7za's questions: a pack that prompts (a password, say) must fail instead of waiting for ever.
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Nobody reads its talk either, which a pipe would keep in memory however much there is.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    const QStringList arguments {
        QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o."), QFileInfo(pack).absoluteFilePath()};
    m_process->start(
        QFileInfo(applicationDirPath() + QLatin1String("/7za")).absoluteFilePath(), arguments, QIODevice::ReadWrite);
    if (!m_process->waitForStarted(StartTimeout)) {
        showInstallError(ArchiverNotStarted);
        QCoreApplication::exit(ArchiverNotStarted);
    }
}

void MainWindow::installStarted()
{
    if (m_installButton)
        m_installButton->setEnabled(false);
}

void MainWindow::installFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_installButton)
        m_installButton->setEnabled(true);
    // The exit code of a crashed 7za means nothing: only a normal exit with 0 says the files are there.
    if (exitStatus == QProcess::NormalExit && exitCode == 0) {
        showMessage(QMessageBox::Information, QStringLiteral("Installation complete"),
            productName() + QLatin1String(" was successfully installed."));
        QCoreApplication::exit(0);
        return;
    }
    showInstallError(ArchiverFailed);
    // A script that ran setup learns what went wrong: 7za's own code, or ours when it has none.
    QCoreApplication::exit(exitStatus == QProcess::NormalExit ? exitCode : int(ArchiverFailed));
}

void MainWindow::showInstallError(int code)
{
    showMessage(QMessageBox::Critical, QStringLiteral("Install Error"),
        QStringLiteral("Error while installation process - (00%1). Please contact ").arg(code)
            + QLatin1String(TVL_SUPPORT_ADDRESS));
}

void MainWindow::showMessage(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // The product name comes from setup.ini: show it as it is written, never as markup.
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString MainWindow::productName() const
{
    return settingText(QStringLiteral("product/name"));
}

QString MainWindow::settingText(const QString &key) const
{
    // Unquoted, "Grid, Pack" reads as a list of two; what the author wrote was one text.
    const QVariant value = m_settings->value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}
