/*
 * Checks the plain picture editor and the picture combo box editor: the form in which a picture is
 * committed, how it is painted, and when an edit counts as one. Most tests drive a lone editor
 * over a stub site that counts update calls. Tests that need a real commit or key routing use a
 * shown grid with a model instead. Edits are mostly made by putting an image of a telling size on
 * the clipboard and pasting it, and that size is then looked for in the editor, the committed
 * value or the model. The clipboard is shared by the tests, so each paste is preceded by its own
 * image.
 */
#include "../core/editorfixture.h"

#include "customcomboboxpopup.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridpicturecomboboxeditor.h"
#include "gridpicturecomboboxeditorrepository.h"
#include "gridpictureeditor.h"
#include "gridpictureeditorrepository.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridvirtualtableengine.h"
#include "picturecombobox.h"
#include "pictureeditorwidget.h"
#include "testsupport.h"

#include <QBitmap>
#include <QBuffer>
#include <QClipboard>
#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

QPixmap filledPixmap(int width, int height, const QColor &color = Qt::darkCyan)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// The buffer writes straight into bytes, so the encoded picture is complete there once save()
// returns, with no file involved.
QByteArray encoded(const QPixmap &pixmap, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, format);
    return bytes;
}

void putImageOnClipboard(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QApplication::clipboard()->setImage(image);
}

// The bounding rectangle of the painted pixels.
QRect inkedRect(const QImage &image)
{
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. An image
    // without ink therefore returns a null rectangle.
    QRect rect;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                rect |= QRect(x, y, 1, 1);
    return rect;
}

// An editor of one kind with its repository, stub site and fixture. The members depend on each
// other from top to bottom, so the editor is destroyed before the repository that made it.
template <typename Repository, typename Editor> struct Editors
{
    // The cast is unchecked: Repository must be the one whose createEditor() makes an Editor, as
    // the two aliases below pair them.
    Editors()
        : editor(static_cast<Editor *>(repository.createEditor(&site)))
    {
    }
    ~Editors()
    {
        // A failed check returns from the test early and can leave a popup open. Closing happens
        // in the destructor body, while the editor still exists, and loops because popups can be
        // stacked.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    Repository repository {f.view};
    QScopedPointer<Editor> editor;
};

using PictureEditors = Editors<GridPictureEditorRepository, GridPictureEditor>;
using ComboEditors = Editors<GridPictureComboBoxEditorRepository, GridPictureComboBoxEditor>;

// A shown grid over a one-column model whose column has the editor type,
// editing row 1.
struct EditingGrid
{
    // Both rows get the same value, so an edit of row 1 starts from a known picture. The column
    // needs its editor type before startEditing() is called.
    explicit EditingGrid(int editorType, const QVariant &value)
        : model(2, 1)
    {
        model.setData(model.index(0, 0), value, Qt::EditRole);
        model.setData(model.index(1, 0), value, Qt::EditRole);
        grid.resize(300, 300);
        grid.setViewType(Grid::TableView);
        view = grid.view<GridTableView>();
        view->setModel(&model);
        qobject_cast<GridTableColumn *>(view->column(0))->setEditorType(editorType);
        grid.show();
        grid.activateWindow();
    }
    // The body runs before the members are destroyed, so the view type is reset while the model is
    // still alive.
    ~EditingGrid() { grid.setViewType(Grid::UndefinedView); }
    // Returns the editor of the cell in row 1, or null if editing did not start or no cell graphic
    // is found. Callers check the result before using it.
    GridEditor *startEditing()
    {
        // The call reports in two ways, by its result and through this flag, and both must be
        // true.
        bool started = false;
        if (!view->startCellEditing(1, 0, &started) || !started)
            return nullptr;
        // The layout is brought up to date first, since the next line asks the engine for the
        // cell's graphic.
        GridTableViewPrivate::get(view)->updateLayout(true);
        GridTableCellGraphic *cell = view->engine()->cellAt(view->controller()->row(1), 0);
        return cell ? cell->currentEditor() : nullptr;
    }
    // Declared before the grid so that it outlives it: members are destroyed in reverse order.
    QStandardItemModel model;
    Grid grid;
    GridTableView *view = nullptr;
};

} // namespace

// Slots starting with combo test the combo box editor, the others mainly the plain picture editor.
// Slots ending in _data supply the rows for their namesakes.
class tst_GridPictureEditor : public QObject
{
    Q_OBJECT

private slots:
    void pixmapToValueKeepsTheForm_data();
    void pixmapToValueKeepsTheForm();
    void byteArrayCellIsCommittedAsPng();
    void paintScalesAndAligns();
    void paintUnscaledAlignsTheWholePicture();
    void cellWithoutPictureShowsTheText_data();
    void cellWithoutPictureShowsTheText();
    void heightHintFollowsThePicture_data();
    void heightHintFollowsThePicture();
    void transparentBackgroundOffClearsBothAttributes();
    void unchangedSettingReappliesTheRepository();
    void pasteMarksTheEditorModifiedWithoutUpdatingTheView();
    void hidePictureEditorCommits();
    void copyShortcutReachesTheEditedCell();

    void comboCellPaintsOnlyTheIcon_data();
    void comboCellPaintsOnlyTheIcon();
    void comboOkCommitsPngBytes_data();
    void comboOkCommitsPngBytes();
    void comboCancelReturnsToTheStoredPicture_data();
    void comboCancelReturnsToTheStoredPicture();
    void comboPopupHidesClose();
    void comboModeChangeReappliesAndChangesNothingVisible();
};

void tst_GridPictureEditor::pixmapToValueKeepsTheForm_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("nullPicture");
    QTest::addColumn<int>("resultType");
    QTest::newRow("byte array") << int(QMetaType::QByteArray) << false << int(QMetaType::QByteArray);
    QTest::newRow("pixmap") << int(QMetaType::QPixmap) << false << int(QMetaType::QPixmap);
    QTest::newRow("icon") << int(QMetaType::QIcon) << false << int(QMetaType::QIcon);
    QTest::newRow("image") << int(QMetaType::QImage) << false << int(QMetaType::QImage);
    QTest::newRow("bitmap") << int(QMetaType::QBitmap) << false << int(QMetaType::QBitmap);
    // Type 0 is the type of an invalid QVariant, a cell with no value yet. A new picture is then
    // stored as bytes, and no picture leaves the value invalid.
    QTest::newRow("no picture before, one now") << 0 << false << int(QMetaType::QByteArray);
    QTest::newRow("no picture before or now") << 0 << true << int(QMetaType::UnknownType);
}

// The type passed in is that of the old cell value, and the result must keep it, so that editing
// does not change what kind of data the model holds.
void tst_GridPictureEditor::pixmapToValueKeepsTheForm()
{
    QFETCH(int, type);
    QFETCH(bool, nullPicture);
    QFETCH(int, resultType);
    const QPixmap pixmap = nullPicture ? QPixmap() : filledPixmap(12, 8);
    const QVariant value = GridPictureEditor::pixmapToValue(type, pixmap);
    QCOMPARE(value.userType(), resultType);
    if (resultType == QMetaType::QByteArray) {
        // PNG data begins with the byte 0x89 and the letters PNG, which shows the encoding without
        // decoding the picture.
        QVERIFY(value.toByteArray().startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(value.toByteArray()).size(), QSize(12, 8));
    }
    if (resultType == QMetaType::QImage)
        QCOMPARE(value.value<QImage>().size(), QSize(12, 8));
}

// What is kept is the byte array, not its encoding: JPEG bytes go in and PNG bytes come out, with
// the same size in pixels. This holds even without an edit.
void tst_GridPictureEditor::byteArrayCellIsCommittedAsPng()
{
    PictureEditors e;
    const QByteArray jpeg = encoded(filledPixmap(16, 12), "JPEG");
    // Makes sure that the source is not PNG already, or the check on the committed bytes would
    // show nothing.
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    e.editor->setEditValue(jpeg, false);
    QVERIFY(e.editor->hasWidget());
    QVERIFY(!e.editor->isModified());
    const QVariant committed = e.editor->editValue();
    QCOMPARE(committed.userType(), int(QMetaType::QByteArray));
    QVERIFY(committed.toByteArray().startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(committed.toByteArray()).size(), QSize(16, 12));
}

// The picture is 200 x 100 and the cell 50 x 50. Keeping the proportions, the width limits the
// scale to 50 / 200, which gives 50 x 25. Those 25 rows are 13 to 37.
void tst_GridPictureEditor::paintScalesAndAligns()
{
    PictureEditors e;
    e.editor->setValue(filledPixmap(200, 100, Qt::black));
    e.editor->setGeometry(QRect(0, 0, 50, 50));
    const QImage painted = paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, 50, 50), crispFont()));
    // 50 x 25, centred as QStyle::alignedRect centres: 50 / 2 - 25 / 2 = 13.
    QCOMPARE(inkedRect(painted), QRect(QPoint(0, 13), QPoint(49, 37)));
}

void tst_GridPictureEditor::paintUnscaledAlignsTheWholePicture()
{
    PictureEditors e;
    // Scaling is on by default, so it has to be turned off for the picture to keep its size.
    e.repository.setScaled(false);
    // Quadrants tell where the picture's centre lands.
    QImage quadrants(200, 100, QImage::Format_RGB32);
    QPainter painter(&quadrants);
    painter.fillRect(0, 0, 100, 50, Qt::red);
    painter.fillRect(100, 0, 100, 50, Qt::blue);
    painter.fillRect(0, 50, 100, 50, Qt::green);
    painter.fillRect(100, 50, 100, 50, Qt::yellow);
    // The painter must be finished before the image it draws on is used.
    painter.end();
    e.editor->setValue(QPixmap::fromImage(quadrants));
    e.editor->setGeometry(QRect(0, 0, 50, 50));
    const QImage painted = paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, 50, 50), crispFont()));
    // Top-left at (-75, -25): picture point (100, 50) is cell point (25, 25).
    QCOMPARE(painted.pixelColor(24, 24), QColor(Qt::red));
    QCOMPARE(painted.pixelColor(25, 24), QColor(Qt::blue));
    QCOMPARE(painted.pixelColor(24, 25), QColor(Qt::green));
    QCOMPARE(painted.pixelColor(25, 25), QColor(Qt::yellow));
    // The cell is filled to its edges: it shows columns 75 to 124 and rows 25 to 74 of the
    // picture, and the rest is cut off.
    QCOMPARE(inkedRect(painted), QRect(0, 0, 50, 50));
}

void tst_GridPictureEditor::cellWithoutPictureShowsTheText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("selected");
    QTest::newRow("string") << QVariant(QStringLiteral("not a picture")) << false;
    QTest::newRow("invalid, selected") << QVariant() << true;
}

// A cell whose value is no picture paints nothing until the repository has a text, and then paints
// that text in the palette colour for its state.
void tst_GridPictureEditor::cellWithoutPictureShowsTheText()
{
    QFETCH(QVariant, value);
    QFETCH(bool, selected);
    PictureEditors e;
    GridCellStyleOption option = cellOption(&e.f.grid, QRect(0, 0, 60, 20), crispFont());
    // The two test colours are set for the active group, so the option has to be in the active
    // state for them to be used.
    option.state |= QStyle::State_Active;
    option.palette.setColor(QPalette::Active, QPalette::Text, Qt::red);
    option.palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::blue);
    if (selected)
        option.state |= QStyle::State_Selected;
    e.editor->setValue(value);
    e.editor->setGeometry(option.rect);
    // No ink in the selected case either, so the editor itself does not paint a selection
    // background.
    QCOMPARE(inkedPixels(paintEditor(e.editor.data(), option)), 0);
    e.repository.setText(QStringLiteral("n/a"));
    const QImage painted = paintEditor(e.editor.data(), option);
    QVERIFY(inkedPixels(painted) > 0);
    // Every inked pixel must match this colour exactly. Smoothed letter edges would blend it with
    // the background, hence the font from crispFont().
    const QColor expected = selected ? QColor(Qt::blue) : QColor(Qt::red);
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (qAlpha(painted.pixel(x, y)) != 0)
                QCOMPARE(painted.pixelColor(x, y), expected);
}

void tst_GridPictureEditor::heightHintFollowsThePicture_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("height");
    // At a column width of 100 the picture is halved, so the height is 150 * 100 / 200 = 75.
    const QPixmap picture = filledPixmap(200, 150);
    QTest::newRow("PNG bytes") << QVariant(encoded(picture, "PNG")) << 75;
    QTest::newRow("pixmap") << QVariant(picture) << 75;
    QTest::newRow("image") << QVariant(picture.toImage()) << 75;
    // -1 stands for no hint of its own. Bytes that cannot be decoded, a text and an icon all give
    // it.
    QTest::newRow("bytes that hold no picture") << QVariant(QByteArray("x")) << -1;
    QTest::newRow("text") << QVariant(QStringLiteral("x")) << -1;
    QTest::newRow("icon") << QVariant(QIcon(picture)) << -1;
}

void tst_GridPictureEditor::heightHintFollowsThePicture()
{
    QFETCH(QVariant, value);
    PictureEditors e;
    QTEST(e.repository.heightHint(100, value), "height");
}

// The setting is turned on before the widget exists and off while it is live, so both ways of
// reaching the widget are covered. Turning it off must clear the two attributes together.
void tst_GridPictureEditor::transparentBackgroundOffClearsBothAttributes()
{
    PictureEditors e;
    e.repository.setTransparentBackground(true);
    e.editor->setEditValue(encoded(filledPixmap(4, 4), "PNG"), false);
    QWidget *widget = e.editor->editWidget();
    QVERIFY(widget);
    QVERIFY(widget->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(widget->testAttribute(Qt::WA_OpaquePaintEvent));
    e.repository.setTransparentBackground(false);
    QVERIFY(!widget->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(!widget->testAttribute(Qt::WA_OpaquePaintEvent));
}

// Disabling the widget behind the repository's back serves as a probe: the widget becomes enabled
// again only if the repository's settings are applied anew.
void tst_GridPictureEditor::unchangedSettingReappliesTheRepository()
{
    PictureEditors e;
    e.editor->setEditValue(encoded(filledPixmap(4, 4), "PNG"), false);
    QVERIFY(!e.editor->viewWidget());
    QWidget *widget = e.editor->editWidget();
    widget->setEnabled(false);
    // Shows that the next call sets the value already held, so the probe answers for an unchanged
    // setting.
    QVERIFY(e.repository.isScaled());
    e.repository.setScaled(true);
    QVERIFY(widget->isEnabled());
    widget->setEnabled(false);
    // The same probe with another setter, again passing the value it already has.
    e.repository.setText(e.repository.text());
    QVERIFY(widget->isEnabled());
}

// A paste changes the picture and the modified flag but does not ask the site for an update of
// either kind. The new picture is still there to be committed, as the edit value shows.
void tst_GridPictureEditor::pasteMarksTheEditorModifiedWithoutUpdatingTheView()
{
    PictureEditors e;
    e.editor->setEditValue(encoded(filledPixmap(4, 4), "PNG"), false);
    putImageOnClipboard(30, 20, Qt::magenta);
    e.editor->pictureWidget()->paste();
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.editor->picture().size(), QSize(30, 20));
    QCOMPARE(e.site.updateTrueCount, 0);
    QCOMPARE(e.site.updateFalseCount, 0);
    QCOMPARE(QImage::fromData(e.editor->editValue().toByteArray()).size(), QSize(30, 20));
}

// Follows an edit into the model. Calling hidePictureEditor on the column's repository must end
// the editing and store the pasted picture as PNG bytes.
void tst_GridPictureEditor::hidePictureEditorCommits()
{
    EditingGrid g(PictureEditorType, encoded(filledPixmap(8, 8), "PNG"));
    auto *editor = dynamic_cast<GridPictureEditor *>(g.startEditing());
    QVERIFY(editor);
    putImageOnClipboard(24, 18, Qt::blue);
    editor->pictureWidget()->paste();
    auto *repository = dynamic_cast<GridPictureEditorRepository *>(
        qobject_cast<GridTableColumn *>(g.view->column(0))->editorRepository());
    QVERIFY(repository);
    // Called by name through the meta-object, which returns false if there is no such invokable
    // method.
    QVERIFY(QMetaObject::invokeMethod(repository, "hidePictureEditor"));
    QVERIFY(!g.view->isEditing());
    const QByteArray stored = g.model.data(g.model.index(1, 0), Qt::EditRole).toByteArray();
    QVERIFY(stored.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(stored).size(), QSize(24, 18));
}

void tst_GridPictureEditor::copyShortcutReachesTheEditedCell()
{
    EditingGrid g(PictureEditorType, encoded(filledPixmap(9, 7, Qt::green), "PNG"));
    // Key presses depend on focus, so the window has to be active before the editor is opened.
    QVERIFY(QTest::qWaitForWindowActive(&g.grid));
    auto *editor = dynamic_cast<GridPictureEditor *>(g.startEditing());
    QVERIFY(editor);
    // Replaces any image an earlier test left behind, so an image found afterwards comes from this
    // copy.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The keys go to the grid and not to the editor's widget; the test is about the grid passing
    // the shortcut on.
    QTest::keyClick(&g.grid, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(9, 7));
    QCOMPARE(copied.pixelColor(2, 2), QColor(Qt::green));
}

void tst_GridPictureEditor::comboCellPaintsOnlyTheIcon_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

// Compares the painted cell with the repository's icon drawn alone in the same rectangle. The
// picture itself must not show, and the icon has to follow the enabled state.
void tst_GridPictureEditor::comboCellPaintsOnlyTheIcon()
{
    QFETCH(bool, enabled);
    ComboEditors e;
    QVERIFY(!e.editor->viewWidget());
    const QRect cell(0, 0, 40, 30);
    e.editor->setValue(filledPixmap(40, 30, Qt::black));
    e.editor->setGeometry(cell);
    GridCellStyleOption option = cellOption(&e.f.grid, cell, crispFont());
    if (enabled)
        option.state |= QStyle::State_Enabled;
    else
        option.state &= ~QStyle::State_Enabled;
    // QImage comparison also compares formats, so both sides are converted to the same one.
    const QImage painted = paintEditor(e.editor.data(), option).convertToFormat(QImage::Format_ARGB32);
    auto iconImage = [&](QIcon::Mode mode) {
        QImage image(cell.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        e.repository.icon().paint(&painter, cell, Qt::AlignCenter, mode, QIcon::Off);
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    QVERIFY(inkedPixels(painted) > 0);
    // The black picture is as large as the cell and would ink all 40 * 30 = 1200 pixels. Fewer
    // means that it was not painted.
    QVERIFY(inkedPixels(painted) < cell.width() * cell.height());
    QCOMPARE(painted, iconImage(enabled ? QIcon::Normal : QIcon::Disabled));
    // If the normal and disabled icons looked alike, the comparison above could not tell the modes
    // apart.
    QVERIFY(painted != iconImage(enabled ? QIcon::Disabled : QIcon::Normal));
    QVERIFY(!e.editor->viewWidget());
}

void tst_GridPictureEditor::comboOkCommitsPngBytes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("byte array") << QVariant(encoded(filledPixmap(5, 5), "JPEG"));
    // The old value is a text and so gives no picture form to keep; the result is a byte array all
    // the same.
    QTest::newRow("no picture before") << QVariant(QStringLiteral("text"));
}

// The picture is pasted inside the popup and accepted with OK. That must signal one change, mark
// the editor modified and ask the site for one update, unlike a paste in the plain editor, which
// asks for none.
void tst_GridPictureEditor::comboOkCommitsPngBytes()
{
    QFETCH(QVariant, value);
    ComboEditors e;
    e.editor->setEditValue(value, false);
    PictureComboBox *box = e.editor->comboBox();
    QVERIFY(box);
    QSignalSpy changed(box, &CustomComboBox::dataChanged);
    box->showPopup();
    putImageOnClipboard(21, 13, Qt::red);
    box->pictureWidget()->paste();
    // Clicking a disabled button does nothing, so this check separates a button that was not
    // enabled from a commit that failed.
    QVERIFY(box->popup()->okButton()->isEnabled());
    box->popup()->okButton()->click();
    QCOMPARE(changed.count(), 1);
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.site.updateTrueCount, 1);
    const QVariant committed = e.editor->editValue();
    QCOMPARE(committed.userType(), int(QMetaType::QByteArray));
    QVERIFY(committed.toByteArray().startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(committed.toByteArray()).size(), QSize(21, 13));
}

void tst_GridPictureEditor::comboCancelReturnsToTheStoredPicture_data()
{
    QTest::addColumn<bool>("byFile");
    QTest::addColumn<bool>("modifiedBefore");
    QTest::newRow("paste") << false << false;
    QTest::newRow("file") << true << false;
    // Cancel must not clear a modified flag that was set before the popup opened.
    QTest::newRow("paste, modified before") << false << true;
}

// Cancel has to undo all that was done in the popup: the picture, pasted or loaded from a file,
// and the zoom. No change may be signalled and the site gets no update.
void tst_GridPictureEditor::comboCancelReturnsToTheStoredPicture()
{
    QFETCH(bool, byFile);
    QFETCH(bool, modifiedBefore);
    ComboEditors e;
    e.editor->setEditValue(QVariant(filledPixmap(10, 10, Qt::green)), modifiedBefore);
    PictureComboBox *box = e.editor->comboBox();
    QSignalSpy changed(box, &CustomComboBox::dataChanged);
    box->showPopup();
    // Moves the scale away from 1.0, so the later check shows that Cancel resets it.
    box->pictureWidget()->zoomIn();
    if (byFile) {
        // The directory and its file are removed at the end of this block, so the picture must be
        // fully loaded by then.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(filledPixmap(33, 22, Qt::red).save(file, "PNG"));
        box->pictureWidget()->loadFile(file);
    } else {
        putImageOnClipboard(33, 22, Qt::red);
        box->pictureWidget()->paste();
    }
    // The new picture is already in the box before Cancel, so the old size seen later was really
    // restored.
    QCOMPARE(box->pixmap()->size(), QSize(33, 22));
    box->popup()->cancelButton()->click();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(e.editor->isModified(), modifiedBefore);
    QCOMPARE(box->pixmap()->size(), QSize(10, 10));
    QCOMPARE(box->pictureWidget()->scale(), 1.0);
    QCOMPARE(box->pictureWidget()->imageLabel()->size(), QSize(10, 10));
    // The value is still a pixmap, as it was loaded, and not PNG bytes.
    QCOMPARE(e.editor->editValue().value<QPixmap>().size(), QSize(10, 10));
    QCOMPARE(e.site.updateTrueCount, 0);
}

// The popup offers OK and Cancel but no Close, so it is left by accepting or by discarding the
// change.
void tst_GridPictureEditor::comboPopupHidesClose()
{
    ComboEditors e;
    e.editor->setEditValue(QVariant(filledPixmap(10, 10)), false);
    PictureComboBox *box = e.editor->comboBox();
    box->showPopup();
    QVERIFY(box->popup()->isVisible());
    QVERIFY(box->isOkVisible());
    QVERIFY(box->isCancelVisible());
    QVERIFY(!box->isCloseVisible());
}

// A new transformation mode is applied to the live widget but must not alter the painted cell or
// the picture held by the box.
void tst_GridPictureEditor::comboModeChangeReappliesAndChangesNothingVisible()
{
    ComboEditors e;
    const QRect cell(0, 0, 40, 30);
    e.editor->setGeometry(cell);
    e.editor->setEditValue(QVariant(filledPixmap(10, 10)), false);
    const GridCellStyleOption option = cellOption(&e.f.grid, cell, crispFont());
    const QImage before = paintEditor(e.editor.data(), option);
    QWidget *widget = e.editor->editWidget();
    // The same probe as for the plain editor: the widget is enabled again if the settings are
    // applied.
    widget->setEnabled(false);
    e.repository.setTransformationMode(Qt::SmoothTransformation);
    QCOMPARE(e.repository.transformationMode(), int(Qt::SmoothTransformation));
    QVERIFY(widget->isEnabled());
    // Painted with the same option as before the change, so a difference could come only from the
    // new mode.
    QCOMPARE(paintEditor(e.editor.data(), option), before);
    QCOMPARE(e.editor->comboBox()->pixmap()->size(), QSize(10, 10));
}

QTEST_MAIN(tst_GridPictureEditor)
#include "tst_gridpictureeditor.moc"
