/*
 * Tests a picture widget: scaling, clipboard, context menu, loading, saving and printing. File and
 * print dialogs are virtual calls in the widget, and HookedWidget overrides them to return
 * prepared answers and record the arguments, so these tests run without a user. A test sets the
 * answers first, then calls load(), save() or print(), and checks the picture, the pictureChanged
 * signal or the file on disk. When the widget sits in a combo box popup, that popup has to be
 * marked busy while a dialog runs and released afterwards. ModalGuard counts the message boxes
 * shown meanwhile.
 */
#include "customcomboboxpopup.h"
#include "modalguard.h"
#include "picturecombobox.h"
#include "pictureeditorwidget.h"
#include "testsupport.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A single colour is enough for these tests: the size tells two pictures apart, and any one pixel
// shows whether the content survived.
QPixmap filledPixmap(int width, int height, const QColor &color = Qt::darkCyan)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// Answers the dialogs as a user would, and records what they were asked
// with and whether the parent popup was busy meanwhile.
class HookedWidget : public PictureEditorWidget
{
public:
    using PictureEditorWidget::PictureEditorWidget;

    // An empty name, the default, plays the part of a cancelled file dialog. Both the open and the
    // save hook return this one name.
    QString answerName;
    QString answerFilter;
    bool answerPrint = false;

    int calls = 0;
    QWidget *askedParent = nullptr;
    QString askedCaption;
    QString askedStart;
    QString askedFilter;
    // Overwritten by each hook call, so it describes the latest dialog only.
    bool busyInside = false;
    // Runs while the widget is still waiting for the dialog's answer, which lets a test act in the
    // middle of load(), save() or print().
    std::function<void()> inside;

protected:
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory) override
    {
        record(parent, caption, directory, QString());
        return answerName;
    }
    // Hands back the chosen filter through selectedFilter, which must not be null. The widget uses
    // this text as the format to write.
    QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
        QString *selectedFilter) override
    {
        record(parent, caption, startName, filter);
        *selectedFilter = answerFilter;
        return answerName;
    }
    bool execPrintDialog(QPrinter *, QWidget *parent) override
    {
        record(parent, QString(), QString(), QString());
        return answerPrint;
    }

private:
    void record(QWidget *parent, const QString &caption, const QString &start, const QString &filter)
    {
        ++calls;
        askedParent = parent;
        askedCaption = caption;
        askedStart = start;
        askedFilter = filter;
        // Only a direct parent counts as the popup. With any other parent, or none, the cast gives
        // null and busyInside becomes false. The state is read before inside runs, so nothing done
        // there can influence it.
        auto *popup = qobject_cast<CustomComboBoxPopup *>(parentWidget());
        busyInside = popup && popup->isBusy();
        if (inside)
            inside();
    }
};

// A file that cannot be opened gives an empty array, so the checks on the leading bytes fail for a
// missing file instead of needing a separate test.
QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots, with the _data slots supplying rows to their namesakes. The
// tests share the application's clipboard, so those that depend on its content set it themselves
// first.
class tst_PictureEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomWithoutPictureChangesNothing();
    void newPictureShowsAtNaturalSizeAndKeepsTheScale();
    void adjustSizeFitsTheContentsRectangle();
    void setPixmapAnnouncesOnlyAModifiedPicture();
    void pasteTakesOnlyAnImage();
    void copyPutsThePictureOnTheClipboard();
    void contextMenuOrderAndWidgetActions();
    void saveKeepsTheConfirmedName_data();
    void saveKeepsTheConfirmedName();
    void saveFailureAnswersFalseAndShowsABox_data();
    void saveFailureAnswersFalseAndShowsABox();
    void saveFilterIsUpperCaseInQtsOrder();
    void loadTakesOnlyAReadableFile();
    void dialogHooksGetTheirArguments();
    void popupIsBusyOnlyWhileADialogRuns_data();
    void popupIsBusyOnlyWhileADialogRuns();
    void modalDialogOverABusyPopupReturns();
    void printRejectedPrintsNothing();
    void printAcceptedWritesThePdf();
    void printKeepsProportionsAtTheTopLeft();
};

void tst_PictureEditorWidget::zoomSteps_data()
{
    QTest::addColumn<int>("ins");
    QTest::addColumn<int>("outs");
    QTest::addColumn<bool>("actual");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("labelSize");
    QTest::addColumn<bool>("zoomInEnabled");
    QTest::addColumn<bool>("zoomOutEnabled");
    // A step in multiplies the scale by 1.25 and a step out by 0.8. Five steps in give 1.25^5 =
    // 3.0517578125, so 100x80 becomes 305.18x244.14, rounded to 305x244. Five steps out give
    // 0.32768, or 32.77x26.21, rounded to 33x26. Zooming further is disabled after the fifth step
    // but still allowed after the fourth, and returning to the actual size enables both directions
    // again.
    QTest::newRow("in 5") << 5 << 0 << false << 3.0517578125 << QSize(305, 244) << false << true;
    QTest::newRow("in 4") << 4 << 0 << false << 2.44140625 << QSize(244, 195) << true << true;
    QTest::newRow("in 5, actual") << 5 << 0 << true << 1.0 << QSize(100, 80) << true << true;
    QTest::newRow("out 5") << 0 << 5 << false << 0.32768 << QSize(33, 26) << true << false;
    QTest::newRow("out 4") << 0 << 4 << false << 0.4096 << QSize(41, 33) << true << true;
    QTest::newRow("out 5, actual") << 0 << 5 << true << 1.0 << QSize(100, 80) << true << true;
}

void tst_PictureEditorWidget::zoomSteps()
{
    QFETCH(int, ins);
    QFETCH(int, outs);
    QFETCH(bool, actual);
    QFETCH(double, scale);
    QFETCH(QSize, labelSize);
    PictureEditorWidget w;
    w.loadPixmap(filledPixmap(100, 80));
    for (int i = 0; i < ins; ++i)
        w.zoomIn();
    for (int i = 0; i < outs; ++i)
        w.zoomOut();
    if (actual)
        w.actualSize();
    // The scale is the product of repeated floating-point steps, so it is compared with a
    // tolerance. The label size is whole pixels and has to match exactly.
    QVERIFY(qAbs(w.scale() - scale) < 1e-9);
    QCOMPARE(w.imageLabel()->size(), labelSize);
    QTEST(w.action(PictureEditorWidget::ZoomInAction)->isEnabled(), "zoomInEnabled");
    QTEST(w.action(PictureEditorWidget::ZoomOutAction)->isEnabled(), "zoomOutEnabled");
}

void tst_PictureEditorWidget::zoomWithoutPictureChangesNothing()
{
    PictureEditorWidget w;
    const QSize before = w.imageLabel()->size();
    w.zoomIn();
    w.setScale(2.0);
    // Without a picture even a direct setScale() is ignored, so the scale stays at 1.0. A null
    // pixmap() means that no picture was ever set, which differs from holding an empty one.
    QCOMPARE(w.scale(), 1.0);
    QCOMPARE(w.imageLabel()->size(), before);
    QVERIFY(!w.pixmap());
}

void tst_PictureEditorWidget::newPictureShowsAtNaturalSizeAndKeepsTheScale()
{
    PictureEditorWidget w;
    w.loadPixmap(filledPixmap(100, 80));
    w.zoomIn();
    QCOMPARE(w.scale(), 1.25);
    w.setPixmap(filledPixmap(200, 100), false);
    // The label shows the new picture unscaled while scale() still holds 1.25. The next step
    // continues from that kept value: 1.25 * 1.25 = 1.5625, so the label jumps from 200x100 to
    // 313x156.
    QCOMPARE(w.imageLabel()->size(), QSize(200, 100));
    w.zoomIn();
    QCOMPARE(w.scale(), 1.5625);
    // 312.5 rounds up.
    QCOMPARE(w.imageLabel()->size(), QSize(313, 156));
}

void tst_PictureEditorWidget::adjustSizeFitsTheContentsRectangle()
{
    PictureEditorWidget w;
    // Without a frame the contents rectangle equals the widget's size, which keeps the expected
    // numbers simple.
    w.setFrameShape(QFrame::NoFrame);
    w.resize(200, 300);
    QCOMPARE(w.contentsRect().size(), QSize(200, 300));
    w.loadPixmap(filledPixmap(400, 100));
    w.adjustSize();
    // The width allows 200 / 400 = 0.5 and the height 300 / 100 = 3. The smaller ratio wins, so
    // the whole picture fits and comes out as 200x50.
    QCOMPARE(w.scale(), 0.5);
    QCOMPARE(w.imageLabel()->size(), QSize(200, 50));

    // An empty picture has no ratio: the scale stays and the label keeps a valid size.
    w.loadPixmap(QPixmap());
    // Loading an empty pixmap still counts as having a picture: the pointer is set, but the pixmap
    // it points to is null. Code that divides by the picture's size has to check for this case as
    // well as for a null pointer.
    QVERIFY(w.pixmap());
    QVERIFY(w.pixmap()->isNull());
    w.adjustSize();
    QCOMPARE(w.scale(), 0.5);
    QVERIFY(w.imageLabel()->size().isValid());
}

void tst_PictureEditorWidget::setPixmapAnnouncesOnlyAModifiedPicture()
{
    PictureEditorWidget w;
    QSignalSpy changed(&w, &PictureEditorWidget::pictureChanged);
    w.loadPixmap(filledPixmap(10, 10));
    // loadPixmap() is the silent way in: no signal and no modified flag. Passing true to
    // setPixmap() produces both.
    QCOMPARE(changed.count(), 0);
    QVERIFY(!w.isModified());
    w.setPixmap(filledPixmap(12, 10), true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(w.isModified());
    QCOMPARE(w.pixmap()->size(), QSize(12, 10));
}

void tst_PictureEditorWidget::pasteTakesOnlyAnImage()
{
    PictureEditorWidget w;
    w.loadPixmap(filledPixmap(10, 10, Qt::red));
    QSignalSpy changed(&w, &PictureEditorWidget::pictureChanged);
    // Text on the clipboard must leave the picture, the flag and the signal count alone. Setting
    // it here also replaces whatever an earlier test left behind.
    QApplication::clipboard()->setText(QStringLiteral("not a picture"));
    w.paste();
    QCOMPARE(changed.count(), 0);
    QVERIFY(!w.isModified());
    QCOMPARE(w.pixmap()->size(), QSize(10, 10));

    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QApplication::clipboard()->setImage(image);
    w.paste();
    QCOMPARE(changed.count(), 1);
    QVERIFY(w.isModified());
    QCOMPARE(w.pixmap()->size(), QSize(30, 20));
    // The size alone would not show that the pixels came along, so one of them is checked too.
    QCOMPARE(w.pixmap()->toImage().pixelColor(5, 5), QColor(Qt::blue));
}

void tst_PictureEditorWidget::copyPutsThePictureOnTheClipboard()
{
    PictureEditorWidget w;
    // Puts text on the clipboard first, so the image read below can only come from copy().
    QApplication::clipboard()->setText(QStringLiteral("before"));
    w.loadPixmap(filledPixmap(14, 9, Qt::green));
    w.copy();
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(14, 9));
    QCOMPARE(copied.pixelColor(3, 3), QColor(Qt::green));
}

void tst_PictureEditorWidget::contextMenuOrderAndWidgetActions()
{
    PictureEditorWidget w;
    QStringList texts;
    for (QAction *action : w.contextMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts,
        QStringList({"Load", "Save", "-", "Copy", "Paste", "Zoom In", "Zoom Out", "-", "A&djust Size", "&Actual Size",
            "-", "&Print"}));
    // This list is matched by position with the first six values of the Action enumeration.
    // Reordering the enumeration means reordering the list.
    const QList<QKeySequence::StandardKey> keys {QKeySequence::Open, QKeySequence::Save, QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::ZoomIn, QKeySequence::ZoomOut};
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(w.action(PictureEditorWidget::Action(i))->shortcuts(), QKeySequence::keyBindings(keys.at(i)));
    // Print is the exception: it has no shortcut and appears only in the menu. The actions whose
    // values come before it are added to the widget itself, in the order of the enumeration.
    QVERIFY(w.action(PictureEditorWidget::PrintAction)->shortcuts().isEmpty());
    QList<QAction *> own;
    for (int i = 0; i < PictureEditorWidget::PrintAction; ++i)
        own << w.action(PictureEditorWidget::Action(i));
    QCOMPARE(w.actions(), own);
    // No picture has been loaded, yet all actions are enabled. Methods such as print() therefore
    // have to cope with a missing picture themselves.
    for (int i = 0; i < PictureEditorWidget::ActionCount; ++i)
        QVERIFY(w.action(PictureEditorWidget::Action(i))->isEnabled());
}

void tst_PictureEditorWidget::saveKeepsTheConfirmedName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A name that already has a suffix is kept as confirmed, including its inner dot and its lower
    // case. Only a name without one gets the chosen format appended, as in "shot" becoming
    // "shot.PNG".
    QTest::newRow("two dots") << "photo.old.png"
                              << "photo.old.png";
    QTest::newRow("no suffix") << "shot"
                               << "shot.PNG";
}

void tst_PictureEditorWidget::saveKeepsTheConfirmedName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Cutting "photo.old.png" at its first dot and appending the format would give "photo.PNG".
    // This file occupies that name, so its unchanged content shows that save() wrote only where
    // the user agreed.
    const QString bystander = dir.filePath(QStringLiteral("photo.PNG"));
    {
        // The inner block closes the file, so its content is on disk before save() runs.
        QFile file(bystander);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    HookedWidget w;
    w.loadPixmap(filledPixmap(8, 6));
    w.answerName = dir.filePath(chosen);
    w.answerFilter = QStringLiteral("PNG");
    ModalGuard guard;
    w.save();
    QCOMPARE(guard.messageBoxCount(), 0);
    const QByteArray bytes = fileBytes(dir.filePath(written));
    // Checks the signature at the start of a PNG file, so the format comes from the content and
    // not from the name. The hexadecimal escape ends before the P, which is no hexadecimal digit.
    QVERIFY(bytes.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(8, 6));
    QCOMPARE(fileBytes(bystander), QByteArray("keep me"));
}

void tst_PictureEditorWidget::saveFailureAnswersFalseAndShowsABox_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    // The two rows fail for different reasons: in the first the target cannot be opened, in the
    // second the path is fine but no image writer knows the format.
    QTest::newRow("missing folder") << "missing/sub/shot.png"
                                    << "PNG";
    QTest::newRow("format Qt cannot write") << "shot.xyz"
                                            << "XYZ";
}

void tst_PictureEditorWidget::saveFailureAnswersFalseAndShowsABox()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QTemporaryDir dir;
    HookedWidget w;
    w.loadPixmap(filledPixmap(8, 6));
    // saveToFile() reports the failure through its result. It is called before the guard exists,
    // so the single box counted below belongs to save().
    QVERIFY(!w.saveToFile(dir.filePath(name), format));
    w.answerName = dir.filePath(name);
    w.answerFilter = format;
    ModalGuard guard;
    w.save();
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Save As"));
    QCOMPARE(guard.lastMessageBox().icon, QMessageBox::Critical);
    // The message shows the path with the platform's own separators, so the expected text has to
    // be converted in the same way.
    QCOMPARE(guard.lastMessageBox().text,
        QStringLiteral("Can't save the picture to %1.").arg(QDir::toNativeSeparators(dir.filePath(name))));
    // A failed save must not leave an empty or partial file behind, which matters most for the
    // unknown format, where the folder itself is writable.
    QVERIFY(!QFile::exists(dir.filePath(name)));
}

void tst_PictureEditorWidget::saveFilterIsUpperCaseInQtsOrder()
{
    // The filter consists of bare format names joined by ";;", without patterns such as "*.png".
    // The selected entry can therefore serve directly as the format name when saving.
    const QStringList formats = PictureEditorWidget::saveFilter().split(QStringLiteral(";;"));
    QVERIFY(formats.contains(QStringLiteral("PNG")));
    const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    QCOMPARE(formats.size(), supported.size());
    for (int i = 0; i < formats.size(); ++i) {
        QCOMPARE(formats.at(i), QString::fromLatin1(supported.at(i)).toUpper());
        QCOMPARE(formats.at(i), formats.at(i).toUpper());
    }
}

void tst_PictureEditorWidget::loadTakesOnlyAReadableFile()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.png"));
    QVERIFY(filledPixmap(20, 10, Qt::red).save(good, "PNG"));
    // The suffix promises a PNG but the content is plain text. Such a file must leave the present
    // picture in place and send no signal.
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }
    HookedWidget w;
    w.loadPixmap(filledPixmap(5, 5));
    QSignalSpy changed(&w, &PictureEditorWidget::pictureChanged);
    w.answerName = bad;
    w.load();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.pixmap()->size(), QSize(5, 5));
    w.answerName = good;
    w.load();
    QCOMPARE(changed.count(), 1);
    QVERIFY(w.isModified());
    QCOMPARE(w.pixmap()->size(), QSize(20, 10));
}

void tst_PictureEditorWidget::dialogHooksGetTheirArguments()
{
    QWidget parent;
    // The parent owns this widget and deletes it at the end of the test. No answers are prepared,
    // so every dialog here counts as cancelled or rejected.
    auto *w = new HookedWidget(&parent);
    w->load();
    // load() passes the widget's parent to its dialog, whereas save() and print() pass the widget
    // itself. For the widget without a parent at the end, load() therefore passes null.
    QCOMPARE(w->askedParent, &parent);
    QCOMPARE(w->askedCaption, QStringLiteral("Open File"));
    QCOMPARE(w->askedStart, QDir::currentPath());
    w->save();
    QCOMPARE(w->askedParent, w);
    QCOMPARE(w->askedCaption, QStringLiteral("Save As"));
    QCOMPARE(w->askedStart, QDir::currentPath() + QStringLiteral("/image"));
    QCOMPARE(w->askedFilter, PictureEditorWidget::saveFilter());
    // Printing asks nothing without a picture.
    w->print();
    QCOMPARE(w->calls, 2);
    w->loadPixmap(filledPixmap(4, 4));
    w->print();
    QCOMPARE(w->calls, 3);
    QCOMPARE(w->askedParent, w);

    HookedWidget orphan;
    orphan.load();
    QCOMPARE(orphan.askedParent, nullptr);
}

void tst_PictureEditorWidget::popupIsBusyOnlyWhileADialogRuns_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<bool>("chosen");
    // Combines the three dialogs with both outcomes into six rows. The number in the first column
    // picks the method to call: 0 loads, 1 saves and 2 prints.
    for (int chosen = 0; chosen < 2; ++chosen) {
        const char *suffix = chosen ? ", chosen" : ", cancelled";
        QTest::newRow(qPrintable(QStringLiteral("load%1").arg(suffix))) << 0 << bool(chosen);
        QTest::newRow(qPrintable(QStringLiteral("save%1").arg(suffix))) << 1 << bool(chosen);
        QTest::newRow(qPrintable(QStringLiteral("print%1").arg(suffix))) << 2 << bool(chosen);
    }
}

void tst_PictureEditorWidget::popupIsBusyOnlyWhileADialogRuns()
{
    QFETCH(int, dialog);
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    PictureComboBox box;
    CustomComboBoxPopup *popup = box.popup();
    // The popup has to be the direct parent, because the busy check in record() looks at
    // parentWidget() only.
    auto *w = new HookedWidget(popup);
    w->loadPixmap(filledPixmap(6, 6));
    // For a load the chosen file does not exist, so that row also covers a load that fails after
    // the dialog. The busy mark has to be gone in this case as well.
    w->answerName = chosen ? dir.filePath(QStringLiteral("x.png")) : QString();
    w->answerFilter = QStringLiteral("PNG");
    w->answerPrint = chosen;
    // Sends an accepted print to a file in the temporary directory instead of to a real printer.
    w->printer()->setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    ModalGuard guard;
    if (dialog == 0)
        w->load();
    else if (dialog == 1)
        w->save();
    else
        w->print();
    QCOMPARE(w->calls, 1);
    // Both halves matter: the popup was busy while the hook ran, and it is free again once the
    // method has returned.
    QVERIFY(w->busyInside);
    QVERIFY(!popup->isBusy());

    // Outside a popup nothing is marked.
    QWidget plain;
    auto *free = new HookedWidget(&plain);
    free->load();
    QCOMPARE(free->calls, 1);
    QVERIFY(!free->busyInside);
}

void tst_PictureEditorWidget::modalDialogOverABusyPopupReturns()
{
    PictureComboBox box;
    box.show();
    CustomComboBoxPopup *popup = box.popup();
    auto *w = new HookedWidget(popup);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    // QMessageBox::information() blocks until its box is closed, so the guard has to exist before
    // load() opens one.
    ModalGuard guard;
    bool visibleAfterBox = false;
    // Opens a real modal box from within the hook, while the popup is marked busy, and notes
    // whether the popup is still visible afterwards. The captures by reference are fine because
    // the function runs only during the load() call below.
    w->inside = [&] {
        QMessageBox::information(w, QStringLiteral("Over"), QStringLiteral("a modal box"));
        visibleAfterBox = popup->isVisible();
    };
    w->load();
    QCOMPARE(guard.messageBoxCount(), 1);
    QVERIFY(visibleAfterBox);
    QVERIFY(!popup->isBusy());
    popup->close();
}

void tst_PictureEditorWidget::printRejectedPrintsNothing()
{
    QTemporaryDir dir;
    HookedWidget w;
    w.loadPixmap(filledPixmap(40, 30));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    w.printer()->setOutputFileName(pdf);
    w.answerPrint = false;
    w.print();
    // The dialog was asked once, so the missing file is the result of the rejection and not of
    // print() returning early.
    QCOMPARE(w.calls, 1);
    QVERIFY(!QFile::exists(pdf));
}

void tst_PictureEditorWidget::printAcceptedWritesThePdf()
{
    QTemporaryDir dir;
    HookedWidget w;
    w.loadPixmap(filledPixmap(40, 30));
    QPrinter *printer = w.printer();
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // QPrinter switches to PDF output for a file name ending in .pdf, so no printer has to be
    // installed.
    printer->setOutputFileName(pdf);
    w.answerPrint = true;
    w.print();
    QVERIFY(fileBytes(pdf).startsWith("%PDF"));
    // The same printer serves the next print, its settings kept.
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    printer->setOutputFileName(second);
    w.print();
    // The same object has to be returned after printing, since callers keep their settings in it.
    // The new file name set in between is what directs the second print to its own file.
    QCOMPARE(w.printer(), printer);
    QVERIFY(fileBytes(second).size() > 0);
}

void tst_PictureEditorWidget::printKeepsProportionsAtTheTopLeft()
{
    PictureEditorWidget w;
    w.loadPixmap(filledPixmap(400, 100, Qt::black));
    // The page stands in for the paper. A 400x100 picture on 200x300 is halved by the width to
    // 200x50; centred it would start at y = 125, so the expected rectangle at the origin rules
    // that out.
    QImage page(200, 300, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    w.paintPicture(&painter);
    // Painting has to end before the pixels of the page are read.
    painter.end();
    // Grows into the bounding rectangle of all purely black pixels. Uniting a null rectangle with
    // the first pixel gives just that pixel, so no special start is needed.
    QRect inked;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(Qt::black))
                inked |= QRect(x, y, 1, 1);
    QCOMPARE(inked, QRect(0, 0, 200, 50));
}

// Creates the application object that widgets, pixmaps and the clipboard need, and then runs the
// test class. The generated meta-object code is included below because the class is declared in a
// source file.
QTEST_MAIN(tst_PictureEditorWidget)
#include "tst_pictureeditorwidget.moc"
