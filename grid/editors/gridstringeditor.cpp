/*
 * Paints a text cell in clear or masked and edits it in a QLineEdit. loadValue() puts the value
 * into the line edit, its textChanged signal marks the edit as modified, and editValue() reads the
 * text back. applyRepository() brings the line edit in step with the repository and writes only
 * the settings that differ. The echo mode is read from the repository at each use and decides both
 * the painting and the tool tip.
 */
#include "gridstringeditor.h"

#include "grid.h"
#include "gridcellstyleoption.h"
#include "grideditorrepository_p.h"
#include "gridstringeditorrepository.h"
#include "gridviewbase.h"

#include <QApplication>
#include <QStyle>

namespace Tavlon {

namespace {

// The mask as QLineEdit::inputMask() reads it back: a blank character is
// spelled out only when it is not the space.
QString normalizedInputMask(const QString &mask)
{
    // "00.00;_" stays as it is, "00.00;" and "00.00; " both become "00.00", and ";_" counts as no
    // mask. After the separator only one character is kept, so "00;_x" becomes "00;_".
    const int separator = mask.indexOf(QLatin1Char(';'));
    if (mask.isEmpty() || separator == 0)
        return QString();
    if (separator == -1)
        return mask;
    const QChar blank = separator + 1 < mask.size() ? mask.at(separator + 1) : QLatin1Char(' ');
    if (blank == QLatin1Char(' '))
        return mask.left(separator);
    return mask.left(separator) + QLatin1Char(';') + blank;
}

} // namespace

GridStringEditor::GridStringEditor(GridStringEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

int GridStringEditor::echoMode() const
{
    auto *settings = static_cast<GridStringEditorRepository *>(repository());
    return settings ? settings->echoMode() : QLineEdit::Normal;
}

void GridStringEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    const int mode = echoMode();
    if (mode == QLineEdit::Normal) {
        GridEditor::paint(painter, option);
        return;
    }
    // A secret is never painted in clear, also when it is only edited masked.
    QString masked;
    // With NoEcho the string stays empty, so not even the length of the value shows. In the other
    // modes a value of 6 characters is painted as 6 mask characters.
    if (mode != QLineEdit::NoEcho) {
        // repository() is not null here, because echoMode() returns Normal without one and the
        // method has then already returned.
        QWidget *widget = repository()->view() ? repository()->view()->grid() : nullptr;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QChar mask(style->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, widget));
        masked = QString(value().toString().size(), mask);
    }
    paintText(painter, option, masked);
}

void GridStringEditor::mouseOverEvent(const QPoint &point)
{
    // The tool tip would show the whole secret.
    if (echoMode() == QLineEdit::Normal)
        GridEditor::mouseOverEvent(point);
}

QVariant GridStringEditor::editValue() const
{
    return lineEdit() ? QVariant(lineEdit()->text()) : QVariant();
}

QWidget *GridStringEditor::createWidget()
{
    auto *edit = new QLineEdit;
    connect(edit, &QLineEdit::textChanged, this, &GridStringEditor::markModified);
    return edit;
}

void GridStringEditor::loadValue(const QVariant &value, bool)
{
    QLineEdit *edit = lineEdit();
    const QString text = value.toString();
    // setText() moves the cursor to the end and drops the selection, so an equal text must not
    // reach it.
    if (text == edit->text())
        return;
    edit->setText(text);
    if (repository() && repository()->isAutoSelect())
        edit->selectAll();
}

void GridStringEditor::applyRepository()
{
    auto *settings = static_cast<GridStringEditorRepository *>(repository());
    QLineEdit *edit = lineEdit();
    if (!edit || !settings)
        return;
    applyTransparentBackground();
    // Also a null one, which takes away a validator installed earlier.
    QValidator *validator = GridEditorRepositoryPrivate::get(settings)->editValidator();
    if (edit->validator() != validator)
        edit->setValidator(validator);
    // setInputMask() rebuilds the text and moves the cursor, so it runs only for a mask that
    // really differs. The line edit reads "00;" back as "00"; compared with the raw setting, such
    // a mask would look changed on every call.
    if (edit->inputMask() != normalizedInputMask(settings->inputMask()))
        edit->setInputMask(settings->inputMask());
    if (edit->echoMode() != settings->echoMode())
        edit->setEchoMode(QLineEdit::EchoMode(settings->echoMode()));
    // In a QLineEdit an input mask defines the maximum length itself, so the mask is settled
    // before the length is compared.
    if (edit->maxLength() != settings->maxLength())
        edit->setMaxLength(settings->maxLength());
    applyEnabled();
    if (edit->alignment() != settings->alignment())
        edit->setAlignment(settings->alignment());
}

} // namespace Tavlon
