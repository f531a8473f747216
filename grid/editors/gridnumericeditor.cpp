#include "gridnumericeditor.h"

#include "gridnumericeditorrepository.h"

#include <QLineEdit>

namespace Tavlon {

GridNumericEditor::GridNumericEditor(GridNumericEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

GridNumericEditor::~GridNumericEditor()
{
    deleteWidget(m_spinBox);
}

QWidget *GridNumericEditor::viewWidget() const
{
    return m_spinBox;
}

QWidget *GridNumericEditor::editWidget() const
{
    return m_spinBox;
}

QVariant GridNumericEditor::editValue() const
{
    return m_spinBox ? QVariant(m_spinBox->value()) : QVariant();
}

void GridNumericEditor::setEditValue(const QVariant &value, bool modified)
{
    const bool created = !m_spinBox;
    if (created) {
        m_spinBox = new QDoubleSpinBox;
        connect(m_spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &GridNumericEditor::valueChanged);
        initWidget(m_spinBox);
    }
    applyRepository();
    const double number = value.toDouble();
    // A new box shows its first value even when it equals the box's default.
    if (m_spinBox && (created || m_spinBox->value() != number)) {
        m_spinBox->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_spinBox->setValue(number);
        if (repository() && repository()->isAutoSelect())
            m_spinBox->selectAll();
        m_spinBox->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    m_modified = modified;
}

void GridNumericEditor::destroyWidget()
{
    m_modified = false;
    releaseWidget(m_spinBox);
}

bool GridNumericEditor::hasWidget() const
{
    return m_spinBox;
}

bool GridNumericEditor::isModified() const
{
    return m_spinBox && m_modified;
}

void GridNumericEditor::applyRepository()
{
    auto *settings = static_cast<GridNumericEditorRepository *>(repository());
    if (!m_spinBox || !settings)
        return;
    applyTransparentBackground(m_spinBox);
    if (m_spinBox->maximum() != settings->maximum())
        m_spinBox->setMaximum(settings->maximum());
    if (m_spinBox->minimum() != settings->minimum())
        m_spinBox->setMinimum(settings->minimum());
    if (m_spinBox->prefix() != settings->prefix())
        m_spinBox->setPrefix(settings->prefix());
    if (m_spinBox->suffix() != settings->suffix())
        m_spinBox->setSuffix(settings->suffix());
    if (m_spinBox->decimals() != settings->decimals())
        m_spinBox->setDecimals(settings->decimals());
    if (m_spinBox->singleStep() != settings->singleStep())
        m_spinBox->setSingleStep(settings->singleStep());
    // The spin box validates its own text unless an application's validator,
    // or per-keystroke validation, takes over; it is never given back.
    if (QValidator *validator = settings->editValidator()) {
        if (QLineEdit *lineEdit = m_spinBox->findChild<QLineEdit *>())
            lineEdit->setValidator(validator);
    }
    applyEnabled(m_spinBox);
    if (m_spinBox->alignment() != settings->alignment())
        m_spinBox->setAlignment(settings->alignment());
}

void GridNumericEditor::valueChanged(double)
{
    m_modified = true;
}

} // namespace Tavlon
