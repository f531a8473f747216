/*
 * Keeps the settings of a memo column and hands them to its editors. A setter stores the value in
 * the private object first and then calls notifyEditors(), so an editor that reads the settings
 * back finds the new one. GridMemoEditor::applyRepository() passes its widget to
 * applyToTextEdit(), which does the copying; alignment and the HTML flag are read by the editor
 * itself. heightHint() has to measure text the way GridMemoEditor::paint() lays it out.
 */
#include "gridmemoeditorrepository.h"
#include "gridmemoeditorrepository_p.h"

#include "grid.h"
#include "gridmemoeditor.h"
#include "gridviewbase.h"

#include <QApplication>
#include <QFontMetrics>

namespace Tavlon {

namespace {

// Qt's tab stop when none is given.
constexpr qreal DefaultTabStopDistance = 80;

} // namespace

GridMemoEditorRepositoryPrivate::GridMemoEditorRepositoryPrivate() = default;

GridMemoEditorRepositoryPrivate::~GridMemoEditorRepositoryPrivate() = default;

GridMemoEditorRepository::GridMemoEditorRepository(GridViewBase *view)
    : GridMemoEditorRepository(*new GridMemoEditorRepositoryPrivate, view)
{
}

// Lets a derived repository supply its own extended private object; the public constructor comes
// through here too.
GridMemoEditorRepository::GridMemoEditorRepository(GridMemoEditorRepositoryPrivate &dd, GridViewBase *view)
    : GridEditorRepositoryBase(dd, view)
{
    // Set here so that derived repositories start centred as well. Painting uses both directions,
    // the text edit only the horizontal one.
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

GridMemoEditorRepository::~GridMemoEditorRepository() = default;

GridEditor *GridMemoEditorRepository::createEditor(GridEditorSite *site)
{
    // Passing this repository is what makes the editor's static_cast to GridMemoEditorRepository
    // valid.
    return new GridMemoEditor(this, site);
}

int GridMemoEditorRepository::heightHint(int width, const QVariant &value) const
{
    Grid *grid = view() ? view()->grid() : nullptr;
    // Without a view or grid the application font stands in. paint() draws with the font of its
    // style option, so the hint is exact only while that is the same font.
    const QFontMetrics metrics(grid ? grid->font() : QApplication::font());
    // Measured as the cell paints it: inside its grid line and the insets, which
    // the height must hold too, or the last line would be dropped as cut.
    const QRect bounds(0, 0, width - 1 - 2 * MemoTextInset, 999);
    // Must stay the same flags that paint() starts from, or the text would wrap differently there.
    const int flags = int(alignment()) | Qt::TextWordWrap;
    // A width of 100 leaves 100 - 1 - 4 = 95 pixels for the text; if it wraps to a height of 48,
    // the hint is 48 + 4 = 52. The 999 of the bounds does not cap the result, since the measured
    // height may exceed the rectangle.
    return metrics.boundingRect(bounds, flags, value.toString()).height() + 2 * MemoTextInset;
}

QTextCharFormat GridMemoEditorRepository::currentCharFormat() const
{
    Q_D(const GridMemoEditorRepository);
    return d->currentCharFormat;
}

void GridMemoEditorRepository::setCurrentCharFormat(const QTextCharFormat &format)
{
    Q_D(GridMemoEditorRepository);
    d->currentCharFormat = format;
    d->notifyEditors();
}

QTextEdit::AutoFormatting GridMemoEditorRepository::autoFormatting() const
{
    Q_D(const GridMemoEditorRepository);
    return d->autoFormatting;
}

void GridMemoEditorRepository::setAutoFormatting(QTextEdit::AutoFormatting features)
{
    Q_D(GridMemoEditorRepository);
    d->autoFormatting = features;
    d->notifyEditors();
}

bool GridMemoEditorRepository::tabChangesFocus() const
{
    Q_D(const GridMemoEditorRepository);
    return d->tabChangesFocus;
}

void GridMemoEditorRepository::setTabChangesFocus(bool changesFocus)
{
    Q_D(GridMemoEditorRepository);
    d->tabChangesFocus = changesFocus;
    d->notifyEditors();
}

QString GridMemoEditorRepository::documentTitle() const
{
    Q_D(const GridMemoEditorRepository);
    return d->documentTitle;
}

// QTextDocument::toHtml() writes a title that is not empty into the HTML head, so it can become
// part of the value read back from an HTML column.
void GridMemoEditorRepository::setDocumentTitle(const QString &title)
{
    Q_D(GridMemoEditorRepository);
    d->documentTitle = title;
    d->notifyEditors();
}

bool GridMemoEditorRepository::isUndoRedoEnabled() const
{
    Q_D(const GridMemoEditorRepository);
    return d->undoRedoEnabled;
}

// Switching this off makes the document drop the undo steps it already has.
void GridMemoEditorRepository::setUndoRedoEnabled(bool enabled)
{
    Q_D(GridMemoEditorRepository);
    d->undoRedoEnabled = enabled;
    d->notifyEditors();
}

int GridMemoEditorRepository::lineWrapMode() const
{
    Q_D(const GridMemoEditorRepository);
    return d->lineWrapMode;
}

// Stored unchecked and cast to the enum in applyToTextEdit(), so the number must be a valid
// QTextEdit::LineWrapMode.
void GridMemoEditorRepository::setLineWrapMode(int mode)
{
    Q_D(GridMemoEditorRepository);
    d->lineWrapMode = mode;
    d->notifyEditors();
}

int GridMemoEditorRepository::lineWrapColumnOrWidth() const
{
    Q_D(const GridMemoEditorRepository);
    return d->lineWrapColumnOrWidth;
}

// Takes effect only in the fixed wrap modes: pixels for FixedPixelWidth, characters for
// FixedColumnWidth.
void GridMemoEditorRepository::setLineWrapColumnOrWidth(int width)
{
    Q_D(GridMemoEditorRepository);
    d->lineWrapColumnOrWidth = width;
    d->notifyEditors();
}

int GridMemoEditorRepository::wordWrapMode() const
{
    Q_D(const GridMemoEditorRepository);
    return d->wordWrapMode;
}

// Cast unchecked like the line wrap mode; it must be a valid QTextOption::WrapMode. It does not
// affect the painted cell, which wraps at words.
void GridMemoEditorRepository::setWordWrapMode(int mode)
{
    Q_D(GridMemoEditorRepository);
    d->wordWrapMode = mode;
    d->notifyEditors();
}

bool GridMemoEditorRepository::overwriteMode() const
{
    Q_D(const GridMemoEditorRepository);
    return d->overwriteMode;
}

void GridMemoEditorRepository::setOverwriteMode(bool overwrite)
{
    Q_D(GridMemoEditorRepository);
    d->overwriteMode = overwrite;
    d->notifyEditors();
}

int GridMemoEditorRepository::tabStopWidth() const
{
    Q_D(const GridMemoEditorRepository);
    return d->tabStopWidth;
}

void GridMemoEditorRepository::setTabStopWidth(int width)
{
    Q_D(GridMemoEditorRepository);
    d->tabStopWidth = width;
    d->notifyEditors();
}

int GridMemoEditorRepository::cursorWidth() const
{
    Q_D(const GridMemoEditorRepository);
    return d->cursorWidth;
}

void GridMemoEditorRepository::setCursorWidth(int width)
{
    Q_D(GridMemoEditorRepository);
    d->cursorWidth = width;
    d->notifyEditors();
}

bool GridMemoEditorRepository::acceptRichText() const
{
    Q_D(const GridMemoEditorRepository);
    return d->acceptRichText;
}

// Concerns rich text the user inserts, for example by pasting. How the value itself is loaded
// depends on isHtml().
void GridMemoEditorRepository::setAcceptRichText(bool accept)
{
    Q_D(GridMemoEditorRepository);
    d->acceptRichText = accept;
    d->notifyEditors();
}

bool GridMemoEditorRepository::isHtml() const
{
    Q_D(const GridMemoEditorRepository);
    return d->html;
}

// Not copied by applyToTextEdit(). GridMemoEditor asks for it at each load and each read, so a
// change between the two alters the format of the value read back.
void GridMemoEditorRepository::setHtml(bool html)
{
    Q_D(GridMemoEditorRepository);
    d->html = html;
    d->notifyEditors();
}

// Compares before each set, because several of these calls touch the document or the cursor even
// when the value is the same. A null edit is ignored.
void GridMemoEditorRepository::applyToTextEdit(QTextEdit *edit) const
{
    Q_D(const GridMemoEditorRepository);
    if (!edit)
        return;
    // If the edit has a selection, the format is applied to the selected text and not just to what
    // is typed next.
    if (edit->currentCharFormat() != d->currentCharFormat)
        edit->setCurrentCharFormat(d->currentCharFormat);
    if (edit->autoFormatting() != d->autoFormatting)
        edit->setAutoFormatting(d->autoFormatting);
    if (edit->tabChangesFocus() != d->tabChangesFocus)
        edit->setTabChangesFocus(d->tabChangesFocus);
    QTextDocument *document = edit->document();
    if (document->metaInformation(QTextDocument::DocumentTitle) != d->documentTitle)
        document->setMetaInformation(QTextDocument::DocumentTitle, d->documentTitle);
    if (document->isUndoRedoEnabled() != d->undoRedoEnabled)
        document->setUndoRedoEnabled(d->undoRedoEnabled);
    if (edit->lineWrapMode() != d->lineWrapMode)
        edit->setLineWrapMode(QTextEdit::LineWrapMode(d->lineWrapMode));
    if (edit->lineWrapColumnOrWidth() != d->lineWrapColumnOrWidth)
        edit->setLineWrapColumnOrWidth(d->lineWrapColumnOrWidth);
    if (edit->wordWrapMode() != d->wordWrapMode)
        edit->setWordWrapMode(QTextOption::WrapMode(d->wordWrapMode));
    if (edit->overwriteMode() != d->overwriteMode)
        edit->setOverwriteMode(d->overwriteMode);
    // Any negative width selects the default, not just -1; 0 is passed on as it is. So -1 gives
    // 80.0 and 40 gives 40.0.
    const qreal tabStop = d->tabStopWidth < 0 ? DefaultTabStopDistance : qreal(d->tabStopWidth);
    if (edit->tabStopDistance() != tabStop)
        edit->setTabStopDistance(tabStop);
    if (edit->cursorWidth() != d->cursorWidth)
        edit->setCursorWidth(d->cursorWidth);
    if (edit->acceptRichText() != d->acceptRichText)
        edit->setAcceptRichText(d->acceptRichText);
}

} // namespace Tavlon
