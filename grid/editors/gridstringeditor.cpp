#include "gridstringeditor.h"

#include "grid.h"
#include "gridcellstyleoption.h"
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

GridStringEditor::~GridStringEditor()
{
    deleteWidget(m_lineEdit);
}

QWidget *GridStringEditor::viewWidget() const
{
    return m_lineEdit;
}

QWidget *GridStringEditor::editWidget() const
{
    return m_lineEdit;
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
    if (mode != QLineEdit::NoEcho) {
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
    return m_lineEdit ? QVariant(m_lineEdit->text()) : QVariant();
}

void GridStringEditor::setEditValue(const QVariant &value, bool modified)
{
    if (!m_lineEdit) {
        m_lineEdit = new QLineEdit;
        initWidget(m_lineEdit);
        connect(m_lineEdit, &QLineEdit::textChanged, this, &GridStringEditor::textChanged);
    }
    applyRepository();
    const QString text = value.toString();
    if (m_lineEdit && text != m_lineEdit->text()) {
        m_lineEdit->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_lineEdit->setText(text);
        if (repository() && repository()->isAutoSelect())
            m_lineEdit->selectAll();
        m_lineEdit->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    m_modified = modified;
}

void GridStringEditor::destroyWidget()
{
    m_modified = false;
    releaseWidget(m_lineEdit);
}

bool GridStringEditor::hasWidget() const
{
    return m_lineEdit;
}

bool GridStringEditor::isModified() const
{
    return m_lineEdit && m_modified;
}

void GridStringEditor::applyRepository()
{
    auto *settings = static_cast<GridStringEditorRepository *>(repository());
    if (!m_lineEdit || !settings)
        return;
    applyTransparentBackground(m_lineEdit);
    // Also a null one, which takes away a validator installed earlier.
    QValidator *validator = settings->editValidator();
    if (m_lineEdit->validator() != validator)
        m_lineEdit->setValidator(validator);
    if (m_lineEdit->inputMask() != normalizedInputMask(settings->inputMask()))
        m_lineEdit->setInputMask(settings->inputMask());
    if (m_lineEdit->echoMode() != settings->echoMode())
        m_lineEdit->setEchoMode(QLineEdit::EchoMode(settings->echoMode()));
    if (m_lineEdit->maxLength() != settings->maxLength())
        m_lineEdit->setMaxLength(settings->maxLength());
    applyEnabled(m_lineEdit);
    if (m_lineEdit->alignment() != settings->alignment())
        m_lineEdit->setAlignment(settings->alignment());
}

void GridStringEditor::textChanged(const QString &)
{
    m_modified = true;
}

} // namespace Tavlon
