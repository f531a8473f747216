#include "gridnumericeditor.h"

#include "grideditorrepository_p.h"
#include "gridnumericeditorrepository.h"

#include <QLineEdit>

namespace Tavlon {

GridNumericEditor::GridNumericEditor(GridNumericEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

QVariant GridNumericEditor::editValue() const
{
    return spinBox() ? QVariant(spinBox()->value()) : QVariant();
}

QWidget *GridNumericEditor::createWidget()
{
    auto *box = new QDoubleSpinBox;
    // Return makes the box emit valueChanged even when nothing changed: only
    // another value, or text the user typed (even the same number), is an edit.
    connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &GridNumericEditor::boxValueChanged);
    if (QLineEdit *lineEdit = box->findChild<QLineEdit *>())
        connect(lineEdit, &QLineEdit::textEdited, this, &GridNumericEditor::markModified);
    return box;
}

void GridNumericEditor::boxValueChanged(double value)
{
    if (value != m_loadedValue)
        markModified();
}

void GridNumericEditor::loadValue(const QVariant &value, bool created)
{
    QDoubleSpinBox *box = spinBox();
    const double number = value.toDouble();
    // A new box shows its first value even when it equals the box's default.
    if (!created && box->value() == number) {
        m_loadedValue = box->value();
        return;
    }
    box->setValue(number);
    m_loadedValue = box->value();
    if (repository() && repository()->isAutoSelect())
        box->selectAll();
}

void GridNumericEditor::applyRepository()
{
    auto *settings = static_cast<GridNumericEditorRepository *>(repository());
    QDoubleSpinBox *box = spinBox();
    if (!box || !settings)
        return;
    applyTransparentBackground();
    if (box->maximum() != settings->maximum())
        box->setMaximum(settings->maximum());
    if (box->minimum() != settings->minimum())
        box->setMinimum(settings->minimum());
    if (box->prefix() != settings->prefix())
        box->setPrefix(settings->prefix());
    if (box->suffix() != settings->suffix())
        box->setSuffix(settings->suffix());
    if (box->decimals() != settings->decimals())
        box->setDecimals(settings->decimals());
    if (box->singleStep() != settings->singleStep())
        box->setSingleStep(settings->singleStep());
    // The spin box validates its own text unless an application's validator,
    // or per-keystroke validation, takes over; it is never given back.
    if (QValidator *validator = GridEditorRepositoryPrivate::get(settings)->editValidator()) {
        if (QLineEdit *lineEdit = box->findChild<QLineEdit *>())
            lineEdit->setValidator(validator);
    }
    applyEnabled();
    if (box->alignment() != settings->alignment())
        box->setAlignment(settings->alignment());
}

} // namespace Tavlon
