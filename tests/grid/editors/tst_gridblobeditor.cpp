/*
 * Tests the blob editor, which paints an icon in its cell and edits the text in a text combo box's
 * popup. BlobEditors ties a fixture, a site, a repository and one editor together; setEditValue()
 * makes the widget, so it comes before any use of the box. A change goes from the popup's text
 * edit to the editor when the popup closes, and the site counts the resulting update. Repository
 * settings must reach a widget that is already there, and row heights are compared with the memo
 * editor's.
 */
#include "../core/editorfixture.h"

#include "customcomboboxpopup.h"
#include "gridblobeditor.h"
#include "gridblobeditorrepository.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewoptions.h"
#include "gridvirtualtableengine.h"
#include "testsupport.h"
#include "textcombobox.h"

#include <QStandardItemModel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A blob editor over the editor fixture, its widget not made yet.
struct BlobEditors
{
    // The editor is built from the site and the repository, which is why it is declared last:
    // members are made in declaration order and destroyed in reverse, so the editor goes before
    // what it was made from.
    BlobEditors()
        : editor(static_cast<GridBlobEditor *>(repository.createEditor(&site)))
    {
    }
    // Closes open popups before the members, and with them the editor and its box, are destroyed.
    ~BlobEditors()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Usable once the editor has its widget, that is after the first setEditValue().
    TextComboBox *box() const { return editor->comboBox(); }
    QTextEdit *edit() const { return box()->textEdit(); }
    // Opens the popup and types at the end of the text, as the user would.
    void openAndType(const QString &text) const
    {
        box()->showPopup();
        // The cursor need not be at the end after opening; moving it makes "a" plus typed "b" come
        // out as "ab".
        edit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit(), text);
    }

    EditorFixture f;
    TestEditorSite site {f.view, 0};
    GridBlobEditorRepository repository {f.view};
    QScopedPointer<GridBlobEditor> editor;
};

// The heights of the first two rows of a table whose one column has the
// editor type, with auto row height: four lines of text over one.
QPair<int, int> autoRowHeights(int editorType)
{
    // Declared before the grid, so the grid and its view are destroyed while the model still
    // exists.
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QStringLiteral("one\ntwo\nthree\nfour"));
    model.setData(model.index(1, 0), QStringLiteral("one"));
    Grid grid;
    grid.resize(300, 300);
    grid.setViewType(Grid::TableView);
    auto *view = grid.view<GridTableView>();
    view->setModel(&model);
    qobject_cast<GridTableColumn *>(view->column(0))->setEditorType(editorType);
    view->options()->setRowAutoHeight(true);
    grid.show();
    // Forces the new layout and lets pending events run, so the heights read below belong to the
    // auto height setting.
    GridTableViewPrivate::get(view)->updateLayout(true);
    QApplication::processEvents();
    GridVirtualTableEngine *engine = view->engine();
    return qMakePair(engine->cellAt(view->controller()->row(0), 0)->height(),
        engine->cellAt(view->controller()->row(1), 0)->height());
}

enum Closing { ByOk, ByClose, ByClickOutside };

// Every way here keeps the change; cancel is left out because it drops it and has its own test.
void closePopup(CustomComboBoxPopup *popup, Closing closing)
{
    switch (closing) {
    case ByOk:
        popup->ok();
        break;
    case ByClose:
        popup->doClose();
        break;
    case ByClickOutside:
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        break;
    }
}

} // namespace

// Lets QFETCH and the test table carry the enum. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Closing)

class tst_GridBlobEditor : public QObject
{
    Q_OBJECT

private slots:
    void repositoryHasMemoDefaultsAndTextIcon();
    void paintsOnlyTheIconCentred_data();
    void paintsOnlyTheIconCentred();
    void noWidgetBeforeTheFirstEdit();
    void htmlCommitsTheDocumentsHtml();
    void plainCommitsThePlainText();
    void cancelLeavesTheEditorUnmodified();
    void hidingMarksModifiedOnce_data();
    void hidingMarksModifiedOnce();
    void showsOkAndCancelButNeverClose();
    void permanentEditorKeepsTheBox();
    void repositoryReachesTheLiveTextEdit();
    void openingClearsTheDocumentsModifiedFlag();
    void plainCancelKeepsMarkupAsText();
    void heightHintIsTheMemos();
    void autoRowHeightFollowsTheText();
};

void tst_GridBlobEditor::repositoryHasMemoDefaultsAndTextIcon()
{
    BlobEditors e;
    QVERIFY(!e.repository.icon().isNull());
    // The repository gives the mode as a plain int, hence the cast of the enum value.
    QCOMPARE(e.repository.lineWrapMode(), int(QTextEdit::WidgetWidth));
    QCOMPARE(e.repository.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QVERIFY(!e.repository.isHtml());
}

void tst_GridBlobEditor::paintsOnlyTheIconCentred_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void tst_GridBlobEditor::paintsOnlyTheIconCentred()
{
    QFETCH(bool, enabled);
    BlobEditors e;
    const QRect cell(0, 0, 90, 30);
    e.editor->setGeometry(cell);
    // Text this long would leave ink far outside the icon, so painting it by mistake could not go
    // unnoticed.
    e.editor->setValue(QStringLiteral("A long text that would fill the whole cell WWWWWWWW"));
    GridCellStyleOption option = cellOption(&e.f.grid, cell, crispFont());
    // The editor takes the icon's mode from this state flag.
    if (!enabled)
        option.state &= ~QStyle::State_Enabled;
    const QImage painted = paintEditor(e.editor.data(), option).convertToFormat(QImage::Format_ARGB32);

    // The icon's own pixmap in the mode, drawn centred on an empty image, is the oracle.
    const QIcon icon = e.repository.icon();
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    QImage expected(cell.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    const QPixmap pixmap = icon.pixmap(cell.size(), mode);
    {
        // The braces end the painter before the image is converted and compared.
        QPainter painter(&expected);
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pixmap.size(), cell), pixmap);
    }
    QCOMPARE(painted, expected.convertToFormat(QImage::Format_ARGB32));
    QVERIFY(inkedPixels(painted) > 0);
    const QPair<int, int> columns = inkColumns(painted);
    // The ink must stay within the centred pixmap. For one 16 pixels wide in the 90 wide cell, the
    // first inked column is at least 37 and the last is below 54; the extra 1 allows for the
    // rounding of odd widths.
    QVERIFY(columns.first >= (cell.width() - pixmap.width()) / 2);
    QVERIFY(columns.second < (cell.width() + pixmap.width()) / 2 + 1);
    // The other mode paints other pixels: the test sees the mode.
    QImage other(cell.size(), QImage::Format_ARGB32_Premultiplied);
    other.fill(Qt::transparent);
    {
        QPainter painter(&other);
        painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pixmap.size(), cell),
            icon.pixmap(cell.size(), enabled ? QIcon::Disabled : QIcon::Normal));
    }
    QVERIFY(painted != other.convertToFormat(QImage::Format_ARGB32));
}

void tst_GridBlobEditor::noWidgetBeforeTheFirstEdit()
{
    BlobEditors e;
    QVERIFY(!e.editor->viewWidget());
    QVERIFY(!e.editor->editWidget());
    // Without a widget there is no value to give, so the variant is invalid rather than an empty
    // string.
    QVERIFY(!e.editor->editValue().isValid());
    // The first value makes the widget. With false as the second argument it counts as loaded, not
    // as a change.
    e.editor->setEditValue(QStringLiteral("text"), false);
    QVERIFY(qobject_cast<TextComboBox *>(e.editor->editWidget()));
    QVERIFY(e.box()->testAttribute(Qt::WA_DontShowOnScreen));
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("text")));
    QVERIFY(!e.editor->isModified());
}

void tst_GridBlobEditor::htmlCommitsTheDocumentsHtml()
{
    BlobEditors e;
    // Set before the value, so that the value is read as markup when the box is made.
    e.repository.setHtml(true);
    e.editor->setEditValue(QStringLiteral("<b>x</b>"), false);
    QVERIFY(e.box()->isHtml());
    e.openAndType(QStringLiteral("y"));
    e.box()->popup()->ok();
    QVERIFY(e.editor->isModified());
    const QString committed = e.editor->editValue().toString();
    // What is committed is the whole document as Qt writes it, not the original markup with a
    // letter added. Reading it back into a fresh document gives the plain text "xy".
    QCOMPARE(committed, e.edit()->toHtml());
    QTextDocument document;
    document.setHtml(committed);
    QCOMPARE(document.toPlainText(), QStringLiteral("xy"));
    QVERIFY(committed != QStringLiteral("<b>x</b>y"));
}

void tst_GridBlobEditor::plainCommitsThePlainText()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("<b>x</b>"), false);
    // In plain mode the tags are eight ordinary characters with the x, and they come back
    // unchanged with the typed letter after them.
    QCOMPARE(e.edit()->toPlainText(), QStringLiteral("<b>x</b>"));
    e.openAndType(QStringLiteral("y"));
    e.box()->popup()->ok();
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("<b>x</b>y")));
}

void tst_GridBlobEditor::cancelLeavesTheEditorUnmodified()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("a"), false);
    e.openAndType(QStringLiteral("b"));
    e.box()->popup()->cancel();
    QVERIFY(!e.box()->popup()->isVisible());
    QVERIFY(!e.editor->isModified());
    // The change was dropped inside the popup, so the site hears nothing of it.
    QCOMPARE(e.site.updateTrueCount, 0);
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("a")));
}

void tst_GridBlobEditor::hidingMarksModifiedOnce_data()
{
    QTest::addColumn<Closing>("closing");
    QTest::newRow("Ok") << ByOk;
    QTest::newRow("Close") << ByClose;
    QTest::newRow("click outside") << ByClickOutside;
}

void tst_GridBlobEditor::hidingMarksModifiedOnce()
{
    QFETCH(Closing, closing);
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("a"), false);
    e.openAndType(QStringLiteral("b"));
    // Typing alone does not mark the editor; the change arrives when the popup closes.
    QVERIFY(!e.editor->isModified());
    closePopup(e.box()->popup(), closing);
    QVERIFY(!e.box()->popup()->isVisible());
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.site.updateTrueCount, 1);

    e.openAndType(QStringLiteral("c"));
    e.box()->popup()->ok();
    // The editor is already modified, so the second change raises no second update, yet its text
    // still arrives: "ab" has become "abc".
    QCOMPARE(e.site.updateTrueCount, 1);
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("abc")));
}

void tst_GridBlobEditor::showsOkAndCancelButNeverClose()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("a"), false);
    // isHidden() tells the button's own setting. isVisible() would be false for every button here,
    // as the popup is still closed.
    QVERIFY(e.box()->popup()->closeButton()->isHidden());
    e.box()->showPopup();
    QVERIFY(e.box()->isOkVisible());
    QVERIFY(e.box()->isCancelVisible());
    QVERIFY(!e.box()->isCloseVisible());
}

void tst_GridBlobEditor::permanentEditorKeepsTheBox()
{
    BlobEditors e;
    e.repository.setPermanentEditor(true);
    e.editor->setEditValue(QStringLiteral("a"), false);
    TextComboBox *box = e.box();
    e.openAndType(QStringLiteral("b"));
    box->popup()->ok();
    QVERIFY(e.editor->isModified());
    // For a permanent editor this keeps the widget, the same box as before, and just resets the
    // modified flag.
    e.editor->destroyWidget();
    QVERIFY(e.editor->hasWidget());
    QCOMPARE(e.box(), box);
    QVERIFY(!e.editor->isModified());

    e.repository.setPermanentEditor(false);
    QPointer<TextComboBox> watched(box);
    e.editor->destroyWidget();
    QVERIFY(!e.editor->hasWidget());
    // The pointer is null with no event loop run in between, so the box is deleted at once and not
    // later.
    QVERIFY(!watched);
}

void tst_GridBlobEditor::repositoryReachesTheLiveTextEdit()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("some words to wrap"), false);
    QCOMPARE(e.edit()->lineWrapMode(), QTextEdit::WidgetWidth);
    e.repository.setLineWrapMode(QTextEdit::NoWrap);
    QCOMPARE(e.edit()->lineWrapMode(), QTextEdit::NoWrap);

    // Makes sure the text is not right-aligned beforehand, or the check after the setting would
    // prove nothing.
    QVERIFY(!(e.edit()->alignment() & Qt::AlignRight));
    e.repository.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(e.edit()->alignment() & Qt::AlignRight);

    QVERIFY(!e.box()->isHtml());
    e.repository.setHtml(true);
    QVERIFY(e.box()->isHtml());
    // Settings are no change of the user's.
    QVERIFY(!e.box()->isModified());
}

void tst_GridBlobEditor::openingClearsTheDocumentsModifiedFlag()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("a"), false);
    // This is the document's own flag, set by hand here; the box's modified flag is a separate
    // one.
    e.edit()->document()->setModified(true);
    e.box()->showPopup();
    QVERIFY(!e.edit()->document()->isModified());
}

void tst_GridBlobEditor::plainCancelKeepsMarkupAsText()
{
    BlobEditors e;
    e.editor->setEditValue(QStringLiteral("<b>x</b>"), false);
    e.openAndType(QStringLiteral("y"));
    e.box()->popup()->ok();
    QVERIFY(e.editor->isModified());

    // The box still holds "<b>x</b>y" as a pending change, so cancel drops both letters and
    // returns to the value first loaded.
    e.openAndType(QStringLiteral("z"));
    e.box()->popup()->cancel();
    QVERIFY(e.editor->isModified());
    // Restoring has to put the tags back as text. Read as markup, they would leave a plain "x".
    QCOMPARE(e.edit()->toPlainText(), QStringLiteral("<b>x</b>"));
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("<b>x</b>")));
}

void tst_GridBlobEditor::heightHintIsTheMemos()
{
    BlobEditors e;
    GridMemoEditorRepository memo(e.f.view);
    const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    QCOMPARE(e.repository.heightHint(60, text), memo.heightHint(60, text));
    QVERIFY(e.repository.heightHint(60, text) > e.repository.heightHint(60, QStringLiteral("one")));
}

void tst_GridBlobEditor::autoRowHeightFollowsTheText()
{
    // Row 0 holds four lines and row 1 one line, so the first height must be larger although the
    // cells paint just an icon.
    const QPair<int, int> blob = autoRowHeights(BlobEditorType);
    QVERIFY2(blob.first > blob.second, qPrintable(QStringLiteral("%1 / %2").arg(blob.first).arg(blob.second)));
    // Rows as tall as a memo column's, which paints the text it measures.
    QCOMPARE(blob, autoRowHeights(MemoEditorType));
}

TVL_TEST_MAIN(tst_GridBlobEditor)
#include "tst_gridblobeditor.moc"
