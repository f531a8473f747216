/*
 * Paints a memo cell as wrapped text while it is not edited, and edits it in the QTextEdit that
 * createWidget() makes. The repository's HTML flag picks the format both when a value is loaded
 * and when it is read back, so the two stay in step. Text changes mark the editor modified, except
 * while applyRepository() is copying settings.
 */
#include "gridmemoeditor.h"

#include "gridcellstyleoption.h"
#include "griddrawing.h"
#include "gridmemoeditorrepository.h"
#include "gridmemoeditorrepository_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScopedValueRollback>

namespace Tavlon {

GridMemoEditor::GridMemoEditor(GridMemoEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

bool GridMemoEditor::isHtml() const
{
    auto *settings = static_cast<GridMemoEditorRepository *>(repository());
    return settings && settings->isHtml();
}

QWidget *GridMemoEditor::viewWidget() const
{
    return nullptr;
}

void GridMemoEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QPalette::ColorRole role
        = (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const Qt::Alignment alignment = repository() ? repository()->alignment() : Qt::AlignHCenter | Qt::AlignVCenter;
    QRect rect = option.rect.adjusted(MemoTextInset, MemoTextInset, -MemoTextInset, -MemoTextInset);
    const QString text = value().toString();
    int flags = int(alignment) | Qt::TextWordWrap;

    const QFontMetrics metrics(option.font);
    if (metrics.boundingRect(rect, flags, text).height() > rect.height()) {
        // Lines follow each other at the line spacing; a cut line is not shown.
        const int lineHeight = metrics.height();
        // With a height of 50, a line height of 16 and a spacing of 18 this gives 1 + 34 / 18 = 2
        // lines, and the rectangle shrinks to 18 + 16 = 34.
        const int lines = rect.height() < lineHeight ? 0 : 1 + (rect.height() - lineHeight) / metrics.lineSpacing();
        rect.setHeight(lines == 0 ? 0 : (lines - 1) * metrics.lineSpacing() + lineHeight);
        // Centred or bottom-aligned text that overflows would lose its first lines, so the
        // shortened rectangle is filled from the top.
        flags = (flags & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
    }
    // Either no whole line fits or the insets used up the cell.
    if (rect.height() <= 0)
        return;
    painter->save();
    painter->setPen(option.palette.color(group, role));
    painter->setFont(option.font);
    gridDrawText(painter, text, rect, flags, true);
    painter->restore();
}

void GridMemoEditor::mouseOverEvent(const QPoint &) { }

// Gives an invalid QVariant while there is no text edit to read.
QVariant GridMemoEditor::editValue() const
{
    QTextEdit *edit = textEdit();
    if (!edit)
        return QVariant();
    return isHtml() ? edit->document()->toHtml() : edit->document()->toPlainText();
}

QWidget *GridMemoEditor::createWidget()
{
    auto *edit = new QTextEdit;
    connect(edit, &QTextEdit::textChanged, this, &GridMemoEditor::textChanged);
    return edit;
}

void GridMemoEditor::textChanged()
{
    // A setting that reformats the document is no change of the user's.
    if (!m_applying)
        markModified();
}

void GridMemoEditor::loadValue(const QVariant &value, bool)
{
    if (isHtml())
        textEdit()->setHtml(value.toString());
    else
        textEdit()->setPlainText(value.toString());
}

void GridMemoEditor::applyRepository()
{
    auto *settings = static_cast<GridMemoEditorRepository *>(repository());
    QTextEdit *edit = textEdit();
    if (!edit || !settings)
        return;
    // Put back on every way out of the method. New formats or a new alignment can make QTextEdit
    // emit textChanged, which would otherwise mark an untouched cell as edited.
    const QScopedValueRollback<bool> applying(m_applying, true);
    applyTransparentBackground();
    settings->applyToTextEdit(edit);
    applyEnabled();
    // A paragraph has a horizontal alignment only, left when none is given.
    Qt::Alignment horizontal = settings->alignment() & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    // setAlignment() reformats the paragraph at the cursor, so it is called only when there is a
    // difference.
    if ((edit->alignment() & Qt::AlignHorizontal_Mask) != horizontal)
        edit->setAlignment(horizontal);
}

} // namespace Tavlon
