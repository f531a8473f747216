/*
 * Checks a memo editor from three sides: the settings its repository passes to the live QTextEdit,
 * the value it gives back after loading and typing, and what it paints into a cell. A fixture
 * object owns the repository and the editor made from it, so state does not carry over between
 * tests. setEditValue() creates the edit widget, so it has to run before the widget is looked at.
 * Paint tests use setValue() instead, render through paintEditor() and then judge the image by the
 * rows or pixels that hold ink. Height hints are compared with font metrics and with what a cell
 * of that height shows.
 */
#include "../core/editorfixture.h"

#include "gridmemoeditor.h"
#include "gridmemoeditorrepository.h"
#include "testsupport.h"

#include <QTextEdit>
#include <functional>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A memo editor over the editor fixture, its widget not made yet.
struct MemoEditors
{
    // The editor is made here but its widget is not; edit() gives null until a value has been set
    // with setEditValue().
    MemoEditors()
        : editor(repository.createEditor(&site))
    {
    }
    QTextEdit *edit() const { return qobject_cast<QTextEdit *>(editor->editWidget()); }
    // Types a character at the end of the text, as the user would.
    void typeAtEnd(QChar c) const
    {
        // Loading text leaves the cursor at the start, so without this move the character would
        // land in front of the text. The widget must exist by now.
        edit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit(), QString(c));
    }

    // The order matters: site and repository are built from f.view, and the editor from the
    // repository and the site. Destruction runs backwards, so the editor goes first and the
    // fixture last.
    EditorFixture f;
    TestEditorSite site {f.view, 0};
    GridMemoEditorRepository repository {f.view};
    QScopedPointer<GridEditor> editor;
};

// The rows of the image holding any painted pixel: first and last, or (-1, -1).
QPair<int, int> inkRows(const QImage &image)
{
    // -1 means no inked row was seen yet, and both stay -1 for a blank image.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                if (first < 0)
                    first = y;
                // Overwritten at each inked row, so it ends as the lowest one. One pixel settles a
                // row, hence the break.
                last = y;
                break;
            }
        }
    }
    return qMakePair(first, last);
}

// One row of the settings test. The value written by set must differ from the one a fresh
// QTextEdit has, and disturb must leave a value that applied rejects, or the test could pass
// without the repository doing anything.
struct MemoSetting
{
    const char *name;
    // Sets the value a widget is then checked for, also when the repository holds it already.
    std::function<void(GridMemoEditorRepository &)> set;
    // Changes the widget behind the repository's back.
    std::function<void(QTextEdit *)> disturb;
    // Reads the widget, not the repository, so it tells whether the value really arrived.
    std::function<bool(QTextEdit *)> applied;
};

const QList<MemoSetting> &memoSettings()
{
    // Built once, on the first call. The data function and the test both index this one table, so
    // a row number means the same setting in both.
    static const QList<MemoSetting> table = {
        {"current char format",
            [](GridMemoEditorRepository &r) {
                QTextCharFormat format;
                // The weight is the one property set, and applied compares just that, so other
                // properties of the widget's format do not matter.
                format.setFontWeight(QFont::Bold);
                r.setCurrentCharFormat(format);
            },
            [](QTextEdit *e) { e->setCurrentCharFormat(QTextCharFormat()); },
            [](QTextEdit *e) { return e->currentCharFormat().fontWeight() == QFont::Bold; }},
        {"auto formatting", [](GridMemoEditorRepository &r) { r.setAutoFormatting(QTextEdit::AutoBulletList); },
            [](QTextEdit *e) { e->setAutoFormatting(QTextEdit::AutoNone); },
            [](QTextEdit *e) { return e->autoFormatting() == QTextEdit::AutoBulletList; }},
        {"tab changes focus", [](GridMemoEditorRepository &r) { r.setTabChangesFocus(true); },
            [](QTextEdit *e) { e->setTabChangesFocus(false); }, [](QTextEdit *e) { return e->tabChangesFocus(); }},
        {"document title", [](GridMemoEditorRepository &r) { r.setDocumentTitle(QStringLiteral("Notes")); },
            [](QTextEdit *e) { e->document()->setMetaInformation(QTextDocument::DocumentTitle, QString()); },
            [](QTextEdit *e) { return e->documentTitle() == QLatin1String("Notes"); }},
        {"undo/redo", [](GridMemoEditorRepository &r) { r.setUndoRedoEnabled(false); },
            [](QTextEdit *e) { e->document()->setUndoRedoEnabled(true); },
            [](QTextEdit *e) { return !e->document()->isUndoRedoEnabled(); }},
        {"line wrap mode", [](GridMemoEditorRepository &r) { r.setLineWrapMode(QTextEdit::NoWrap); },
            [](QTextEdit *e) { e->setLineWrapMode(QTextEdit::WidgetWidth); },
            [](QTextEdit *e) { return e->lineWrapMode() == QTextEdit::NoWrap; }},
        {"line wrap column", [](GridMemoEditorRepository &r) { r.setLineWrapColumnOrWidth(40); },
            [](QTextEdit *e) { e->setLineWrapColumnOrWidth(0); },
            [](QTextEdit *e) { return e->lineWrapColumnOrWidth() == 40; }},
        {"word wrap mode", [](GridMemoEditorRepository &r) { r.setWordWrapMode(QTextOption::WordWrap); },
            [](QTextEdit *e) { e->setWordWrapMode(QTextOption::WrapAnywhere); },
            [](QTextEdit *e) { return e->wordWrapMode() == QTextOption::WordWrap; }},
        {"overwrite mode", [](GridMemoEditorRepository &r) { r.setOverwriteMode(true); },
            [](QTextEdit *e) { e->setOverwriteMode(false); }, [](QTextEdit *e) { return e->overwriteMode(); }},
        {"tab stop width", [](GridMemoEditorRepository &r) { r.setTabStopWidth(24); },
            [](QTextEdit *e) { e->setTabStopDistance(80); }, [](QTextEdit *e) { return e->tabStopDistance() == 24; }},
        {"cursor width", [](GridMemoEditorRepository &r) { r.setCursorWidth(3); },
            [](QTextEdit *e) { e->setCursorWidth(1); }, [](QTextEdit *e) { return e->cursorWidth() == 3; }},
        {"accept rich text", [](GridMemoEditorRepository &r) { r.setAcceptRichText(false); },
            [](QTextEdit *e) { e->setAcceptRichText(true); }, [](QTextEdit *e) { return !e->acceptRichText(); }},
    };
    return table;
}

} // namespace

// Qt Test runs the private slots; a slot ending in _data fills the table of rows for the slot of
// the same name without that ending.
class tst_GridMemoEditor : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void settingsReachTheLiveWidgetEveryTime_data();
    void settingsReachTheLiveWidgetEveryTime();
    void lineWrapModeRewrapsAtOnce();
    void alignmentReachesTheLiveParagraph();
    void typingSetsModifiedAndSettingsDoNot();
    void htmlRoundTrips();
    void plainTextKeepsMarkupAsText_data();
    void plainTextKeepsMarkupAsText();

    void tallTextPaintsWholeLinesFromTheTop();
    void shortTextIsCentredVertically();
    void paintShowsNoToolTip();
    void heightHintGrowsByALinePerLine();
    void heightHintHoldsEveryPaintedLine_data();
    void heightHintHoldsEveryPaintedLine();
};

// Pins the values of an untouched repository, then loads a text and checks that the widget starts
// out with matching ones. The other tests lean on these, for example on centred alignment and on
// plain text.
void tst_GridMemoEditor::defaults()
{
    MemoEditors e;
    const GridMemoEditorRepository &r = e.repository;
    QCOMPARE(r.currentCharFormat(), QTextCharFormat());
    QCOMPARE(r.autoFormatting(), QTextEdit::AutoFormatting(QTextEdit::AutoNone));
    QVERIFY(!r.tabChangesFocus());
    QCOMPARE(r.documentTitle(), QString());
    QVERIFY(r.isUndoRedoEnabled());
    QCOMPARE(r.lineWrapMode(), int(QTextEdit::WidgetWidth));
    QCOMPARE(r.lineWrapColumnOrWidth(), 0);
    QCOMPARE(r.wordWrapMode(), int(QTextOption::WrapAtWordBoundaryOrAnywhere));
    QVERIFY(!r.overwriteMode());
    QCOMPARE(r.tabStopWidth(), -1);
    QCOMPARE(r.cursorWidth(), 1);
    QVERIFY(r.acceptRichText());
    QVERIFY(!r.isHtml());
    QCOMPARE(r.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(r.editorActivationPolicy(), int(GridEditorRepository::DefaultActivation));

    // Creating the editor makes no widget. The edit widget appears with the first setEditValue(),
    // while the view widget is still null after it.
    QCOMPARE(e.editor->viewWidget(), nullptr);
    QCOMPARE(e.editor->editWidget(), nullptr);
    QCOMPARE(e.editor->editValue(), QVariant());
    // The second argument is the modified state the editor has after loading, so false gives an
    // unmodified editor.
    e.editor->setEditValue(QStringLiteral("first\nsecond"), false);
    QTextEdit *edit = e.edit();
    QVERIFY(edit);
    QCOMPARE(e.editor->viewWidget(), nullptr);
    QCOMPARE(edit->toPlainText(), QStringLiteral("first\nsecond"));
    QCOMPARE(edit->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // -1 keeps Qt's own tab stop.
    QCOMPARE(edit->tabStopDistance(), 80.0);
    QVERIFY(edit->testAttribute(Qt::WA_NoSystemBackground));
    QVERIFY(!e.editor->isModified());
}

void tst_GridMemoEditor::settingsReachTheLiveWidgetEveryTime_data()
{
    // The column carries an index into memoSettings(), as the rows there hold functions, which are
    // awkward to pass as test data.
    QTest::addColumn<int>("setting");
    for (int i = 0; i < memoSettings().size(); ++i)
        QTest::newRow(memoSettings().at(i).name) << i;
}

// Runs one setting through four stages: not applied at first, applied by the setter, undone
// directly on the widget, and applied again by the same setter with the same value. A setter that
// returned early on an unchanged value would fail the last stage.
void tst_GridMemoEditor::settingsReachTheLiveWidgetEveryTime()
{
    QFETCH(int, setting);
    const MemoSetting &s = memoSettings().at(setting);

    MemoEditors e;
    e.editor->setEditValue(QStringLiteral("text"), false);
    // Guards the table: if the widget already had the value, the check after set would prove
    // nothing.
    QVERIFY(!s.applied(e.edit()));
    s.set(e.repository);
    QVERIFY(s.applied(e.edit()));
    // The value the repository holds already is applied again.
    s.disturb(e.edit());
    QVERIFY(!s.applied(e.edit()));
    s.set(e.repository);
    QVERIFY(s.applied(e.edit()));

    // Any text edit takes the settings, as a popup's does.
    QTextEdit other;
    QVERIFY(!s.applied(&other));
    e.repository.applyToTextEdit(&other);
    QVERIFY(s.applied(&other));
}

// Changes the mode after the widget is made and loaded, and reads it back from the widget with no
// reload in between. The text is 40 letters without a break, then a short word.
void tst_GridMemoEditor::lineWrapModeRewrapsAtOnce()
{
    MemoEditors e;
    e.editor->setEditValue(QString(40, QLatin1Char('w')).append(QStringLiteral(" end")), false);
    QTextEdit *edit = e.edit();
    QCOMPARE(edit->lineWrapMode(), QTextEdit::WidgetWidth);
    e.repository.setLineWrapMode(QTextEdit::NoWrap);
    QCOMPARE(edit->lineWrapMode(), QTextEdit::NoWrap);
}

void tst_GridMemoEditor::alignmentReachesTheLiveParagraph()
{
    MemoEditors e;
    e.editor->setEditValue(QStringLiteral("text"), false);
    QTextEdit *edit = e.edit();
    e.repository.setAlignment(Qt::AlignRight);
    // The mask drops vertical flags, so the comparison is about the horizontal part alone.
    QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
    // Alignment is stored in the document's paragraphs, so setting it changes the document. That
    // must not count as an edit by the user.
    QVERIFY(!e.editor->isModified());
}

// Separates the two sources of document changes: settings made through the repository leave the
// modified flag off, and a key press turns it on.
void tst_GridMemoEditor::typingSetsModifiedAndSettingsDoNot()
{
    MemoEditors e;
    e.editor->setEditValue(QStringLiteral("text"), false);
    e.repository.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    e.repository.setDocumentTitle(QStringLiteral("title"));
    QVERIFY(!e.editor->isModified());
    e.typeAtEnd(QLatin1Char('s'));
    QVERIFY(e.editor->isModified());
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("texts")));
    // Loading with false clears the flag that typing set, and the typed character is gone from the
    // value too.
    e.editor->setEditValue(QStringLiteral("text"), false);
    QVERIFY(!e.editor->isModified());
    QCOMPARE(e.editor->editValue(), QVariant(QStringLiteral("text")));
}

// In HTML mode the edit value is the document's full toHtml() output, not the fragment that was
// loaded. So the test compares with the widget's own HTML, and then loads that into a second
// editor to show that text and formatting survive.
void tst_GridMemoEditor::htmlRoundTrips()
{
    MemoEditors e;
    e.repository.setHtml(true);
    e.editor->setEditValue(QStringLiteral("<p><b>bold</b> words</p>"), false);
    QTextEdit *edit = e.edit();
    QCOMPARE(edit->toPlainText(), QStringLiteral("bold words"));
    e.typeAtEnd(QLatin1Char('z'));
    QVERIFY(e.editor->isModified());
    const QString html = e.editor->editValue().toString();
    QCOMPARE(html, edit->toHtml());
    QVERIFY(html.contains(QLatin1String("words")));

    // What was committed loads back to the same text and bold run.
    MemoEditors again;
    again.repository.setHtml(true);
    again.editor->setEditValue(html, false);
    QCOMPARE(again.edit()->toPlainText(), QStringLiteral("bold wordsz"));
    QTextCursor cursor(again.edit()->document());
    // A cursor's charFormat() describes the character before it. Position 2 lies behind the "o" of
    // "bold", well inside the bold run.
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

// Apart from the two lines, these values would read differently as HTML: the tags would vanish,
// and the entity would turn into a plain ampersand.
void tst_GridMemoEditor::plainTextKeepsMarkupAsText_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("two lines") << "a\nb";
    QTest::newRow("bold tags") << "<b>x</b>";
    QTest::newRow("a whole page") << "<html><body><p>hello</p></body></html>";
    QTest::newRow("entities") << "a &amp; b";
}

// Loaded as rich text, markup would be lost from the stored value at the first edit.
void tst_GridMemoEditor::plainTextKeepsMarkupAsText()
{
    QFETCH(QString, value);

    MemoEditors e;
    e.editor->setEditValue(value, false);
    QCOMPARE(e.edit()->toPlainText(), value);
    QCOMPARE(e.editor->editValue(), QVariant(value));
    // Typing makes the value come from an edited document, so the result must be the original
    // markup, character for character, plus the "y".
    e.typeAtEnd(QLatin1Char('y'));
    QCOMPARE(e.editor->editValue(), QVariant(value + QLatin1Char('y')));
}

// The text wraps to more lines than the cell can hold. Painting must then start at the top despite
// the centred default, and must leave out a line that would be cut off.
void tst_GridMemoEditor::tallTextPaintsWholeLinesFromTheTop()
{
    MemoEditors e;
    const QFont font = crispFont();
    const QFontMetrics metrics(font);
    // Lines follow at the line spacing; each is the font's height tall.
    const int line = metrics.lineSpacing();
    // Room for two and a half lines. With a spacing and a height of 16, this is 16 * 5 / 2 = 40:
    // two lines take 32 and a third would need 48. The rectangle adds 2 pixels of inset above and
    // 2 below, making 44.
    const int innerHeight = qMax(line, metrics.height()) * 5 / 2;
    const QRect rect(0, 0, 160, innerHeight + 4);
    e.editor->setValue(QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen "
                                      "fourteen fifteen sixteen seventeen eighteen nineteen twenty"));
    const QImage image = paintEditor(e.editor.data(), cellOption(&e.f.grid, rect, font));

    const QPair<int, int> rows = inkRows(image);
    // This also fails for a blank image, where the first row is -1. With a line of 16, ink has to
    // start in rows 2 to 17 and end in rows 18 to 33.
    QVERIFY(rows.first >= 2);
    // The first line starts at the top; the second is there; nothing below it.
    QVERIFY2(rows.first < 2 + line, qPrintable(QString::number(rows.first)));
    QVERIFY2(rows.second >= 2 + line, qPrintable(QString::number(rows.second)));
    QVERIFY2(rows.second < 2 + line + metrics.height(), qPrintable(QString::number(rows.second)));
}

void tst_GridMemoEditor::shortTextIsCentredVertically()
{
    MemoEditors e;
    const QFont font = crispFont();
    const int line = QFontMetrics(font).lineSpacing();
    // Five lines high for one line of text, so centred text is clearly apart from text at the top
    // or the bottom.
    const QRect rect(0, 0, 160, line * 5);
    e.editor->setValue(QStringLiteral("short"));
    const QImage image = paintEditor(e.editor.data(), cellOption(&e.f.grid, rect, font));
    const QPair<int, int> rows = inkRows(image);
    // Text at the top would have its first ink within the first line.
    QVERIFY(rows.first > line);
    // Compares the empty rows above and below the ink. In a height of 80, ink in rows 34 to 45
    // leaves 34 above and 80 - 1 - 45 = 34 below. Half a line of slack is allowed, since letters
    // do not fill their line evenly.
    QVERIFY2(qAbs(rows.first - (rect.height() - 1 - rows.second)) <= line / 2,
        qPrintable(QStringLiteral("%1..%2").arg(rows.first).arg(rows.second)));
    const QPair<int, int> columns = inkColumns(image);
    QVERIFY(qAbs(columns.first - (rect.width() - 1 - columns.second)) <= 2);
}

// The cell is far too small for the text. Painting it and then moving the mouse over it must leave
// the grid's tool tip empty.
void tst_GridMemoEditor::paintShowsNoToolTip()
{
    MemoEditors e;
    const QString text = QStringLiteral("a rather long text that cannot fit in a tiny cell at all");
    e.editor->setValue(text);
    paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, 30, 16), crispFont()));
    e.editor->mouseOverEvent(QPoint(3, 3));
    QCOMPARE(e.f.grid.toolTip(), QString());
}

// Measures the hint by its growth. With a height and a spacing of 16, one line gives about 20, two
// give 36 and three give 52. One text grows by line breaks and another by wrapping, and both must
// grow by the same step. A pixel of slack covers rounding.
void tst_GridMemoEditor::heightHintGrowsByALinePerLine()
{
    MemoEditors e;
    const QFontMetrics metrics(e.f.grid.font());
    const int width = 150;
    // One line and the insets.
    QVERIFY(qAbs(e.repository.heightHint(width, QStringLiteral("one")) - (metrics.height() + 4)) <= 1);

    // Every further line, given or wrapped, adds a line.
    int previous = e.repository.heightHint(width, QStringLiteral("a"));
    QString lines = QStringLiteral("a");
    QString words = QStringLiteral("word");
    int previousWrapped = e.repository.heightHint(width, words);
    for (int i = 0; i < 4; ++i) {
        lines += QStringLiteral("\na");
        const int height = e.repository.heightHint(width, lines);
        QVERIFY(qAbs(height - previous - metrics.lineSpacing()) <= 1);
        previous = height;

        // Words until the text takes one more line in the cell.
        const int before = e.repository.heightHint(width, words);
        // Adds one word at a time and stops as soon as the hint changes, so the text has just
        // begun one more line. That makes the difference to previousWrapped a single line.
        while (e.repository.heightHint(width, words) == before)
            words += QStringLiteral(" word");
        const int wrapped = e.repository.heightHint(width, words);
        QVERIFY(qAbs(wrapped - previousWrapped - metrics.lineSpacing()) <= 1);
        previousWrapped = wrapped;
    }
}

void tst_GridMemoEditor::heightHintHoldsEveryPaintedLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("three lines") << 170 << "Fragile\nKeep dry\nAssembly required";
    QTest::newRow("wrapped words") << 120 << "one two three four five six seven eight nine ten eleven twelve";
    QTest::newRow("one line") << 170 << "Bestseller";
    // A word this long puts the break at the very edge of the column, where the hint and the
    // painting agree only if both wrap at the same width.
    QTest::newRow("a word as wide as the column") << 60 << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa bb";
}

// A cell as high as the hint, inside its grid line, shows what a cell of any height shows.
void tst_GridMemoEditor::heightHintHoldsEveryPaintedLine()
{
    QFETCH(int, width);
    QFETCH(QString, text);

    MemoEditors e;
    // With centred text, the 200 extra pixels below would move the lines down by 100, and the two
    // images could not be compared.
    e.repository.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    e.editor->setValue(text);
    // The hint is given the whole column width, while the cells are painted one pixel narrower
    // because of the grid line: 169 for a column of 170.
    const int hint = e.repository.heightHint(width, text);
    const QImage fitted
        = paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, width - 1, hint), e.f.grid.font()));
    const QImage roomy
        = paintEditor(e.editor.data(), cellOption(&e.f.grid, QRect(0, 0, width - 1, hint + 200), e.f.grid.font()));
    // Two blank images would be equal as well, so there must be some ink first.
    QVERIFY(inkedPixels(fitted) > 0);
    QCOMPARE(fitted, roomy.copy(0, 0, width - 1, hint));
    // The 200 rows below the hint stay empty, so no line was left out of the fitted cell for lack
    // of height.
    QCOMPARE(inkedPixels(roomy.copy(0, hint, width - 1, 200)), 0);
}

TVL_TEST_MAIN(tst_GridMemoEditor)
#include "tst_gridmemoeditor.moc"
