#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <functional>

class QIODevice;
class QLabel;
class QPushButton;
class QSettings;

namespace Tavlon {
class NPluginStreamArgs;
}

// The setup program's window. It plays the presentation, or shows the plain install page when no player can run
// (or "-noflash2" is given), answers the presentation's requests and unpacks the install pack with the 7za that
// lies beside the program.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Makes the presentation player as a child of the window, its getUrl requests connected to the window's
    // getUrl(); the window then gives it its final size and sets its "source" and "active" properties. Null when no
    // player is available.
    using PlayerFactory = std::function<QWidget *(MainWindow *window)>;

    // The program's own directory, command line and Flash player.
    MainWindow();
    // Reads setup.ini from and unpacks the pack found in programDirectory; arguments as on a command line.
    MainWindow(const QString &programDirectory, const QStringList &arguments, const PlayerFactory &playerFactory);
    ~MainWindow() override;

    // The directory holding setup.ini, the install pack and 7za.
    QString applicationDirPath() const { return m_programDirectory; }
    // The 7za process of the last install; null before the first one.
    QProcess *archiverProcess() const { return m_process; }

    // True when some argument is exactly "-noflash2".
    static bool isFlashDisabled(const QStringList &arguments);
    // The window's geometry on a desktop with that available area: placed by the area's size alone.
    static QRect initialGeometry(const QRect &availableGeometry);
    // The program's player: a FlashPlayer.
    static QWidget *createFlashPlayer(MainWindow *window);

public slots:
    void install();
    void getUrl(Tavlon::NPluginStreamArgs &parameters);
    void installFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void installStarted();

private:
    // The codes of the error box; a failed install also ends the program with one when 7za gave none.
    enum InstallError { ArchiverNotStarted = 1, ArchiverFailed = 2, PackMissing = 4 };

    void createFallbackPage();
    void showInstallError(int code);
    void showMessage(QMessageBox::Icon icon, const QString &title, const QString &text);
    QIODevice *openMapDocument() const;
    QIODevice *openProgramFile(const QString &name) const;
    QString productName() const;
    QString settingText(const QString &key) const;

    QWidget *m_player = nullptr; // owned (child); the presentation, null on the plain page
    QLabel *m_picture = nullptr; // owned (child); the plain page
    QPushButton *m_installButton = nullptr; // owned (child of m_picture)
    QProcess *m_process = nullptr; // owned; made on the first install, then reused
    QString m_description;
    QSettings *m_settings = nullptr; // owned (child)
    QString m_programDirectory;
};
