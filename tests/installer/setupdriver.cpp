// Loaded into the built setup program as a Qt generic plug-in (QT_QPA_GENERIC_PLUGINS=tvlsetupdriver): presses
// "Install Now" like a user, or clicks the point "x,y" of $TVL_SETUP_DRIVER_CLICK on the window's page, answers the
// directory dialog with $TVL_SETUP_DRIVER_TARGET and every message box with Ok, and writes what it saw, a line each,
// to $TVL_SETUP_DRIVER_REPORT.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QtTest>

namespace {

class SetupDriver : public QObject
{
public:
    SetupDriver()
        : m_report(qEnvironmentVariable("TVL_SETUP_DRIVER_REPORT"))
        , m_target(qEnvironmentVariable("TVL_SETUP_DRIVER_TARGET"))
        , m_click(qEnvironmentVariable("TVL_SETUP_DRIVER_CLICK"))
    {
        qApp->installEventFilter(this);
        // Runs once the program's event loop does, when its window is up.
        QTimer::singleShot(0, this, [this] { pressInstall(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (!dialog || !dialog->isModal())
            return false;
        QPointer<QDialog> guarded(dialog);
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            report(QStringLiteral("box\t%1\t%2\t%3").arg(int(box->icon())).arg(box->windowTitle(), box->text()));
            QTimer::singleShot(0, this, [guarded] {
                if (auto *shown = qobject_cast<QMessageBox *>(guarded.data()))
                    shown->button(QMessageBox::Ok)->click();
            });
        } else if (auto *fileDialog = qobject_cast<QFileDialog *>(dialog)) {
            report(QStringLiteral("dialog\t%1\t%2")
                       .arg(fileDialog->windowTitle(), fileDialog->directory().absolutePath()));
            QTimer::singleShot(0, this, [this, guarded] {
                if (auto *shown = qobject_cast<QFileDialog *>(guarded.data())) {
                    shown->selectFile(m_target);
                    guarded->accept();
                }
            });
        }
        return false;
    }

private:
    void pressInstall()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            report(QStringLiteral("window\t%1\t%2x%3")
                       .arg(window->windowTitle())
                       .arg(window->width())
                       .arg(window->height()));
            if (!m_click.isEmpty()) {
                clickPage(window);
                return;
            }
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                if (button->text() == QLatin1String("Install Now") && button->isVisible()) {
                    report(QStringLiteral("button\t%1,%2").arg(button->x()).arg(button->y()));
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        }
        report(QStringLiteral("no button"));
        QCoreApplication::exit(3);
    }

    // Clicks the page where a user would: on the window the page shows at that point.
    void clickPage(QWidget *window)
    {
        auto *mainWindow = qobject_cast<QMainWindow *>(window);
        QWidget *page = mainWindow ? mainWindow->centralWidget() : nullptr;
        if (!page) {
            report(QStringLiteral("no page"));
            QCoreApplication::exit(3);
            return;
        }
        // What the page asked for at its start arrives first, as it would before a user's click.
        QCoreApplication::sendPostedEvents();
        const QPoint point(
            m_click.section(QLatin1Char(','), 0, 0).toInt(), m_click.section(QLatin1Char(','), 1).toInt());
        QWidget *target = page->childAt(point);
        if (!target)
            target = page;
        report(QStringLiteral("click\t%1\t%2")
                   .arg(QString::fromLatin1(page->metaObject()->className()),
                       target == page ? QStringLiteral("page") : target->objectName()));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(page, point));
    }

    void report(const QString &line) const
    {
        QFile file(m_report);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    QString m_report;
    QString m_target;
    QString m_click;
};

} // namespace

class SetupDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "setupdriver.json")

public:
    QObject *create(const QString &key, const QString &) override
    {
        return key.compare(QLatin1String("tvlsetupdriver"), Qt::CaseInsensitive) == 0 ? new SetupDriver : nullptr;
    }
};

#include "setupdriver.moc"
