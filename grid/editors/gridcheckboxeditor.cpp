#include "gridcheckboxeditor.h"

#include "checkedit.h"
#include "gridcheckboxeditorrepository.h"

#include <QCheckBox>

namespace Tavlon {

GridCheckBoxEditor::GridCheckBoxEditor(GridCheckBoxEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

GridCheckBoxEditor::~GridCheckBoxEditor()
{
    deleteWidget(m_checkEdit);
}

QWidget *GridCheckBoxEditor::viewWidget() const
{
    return m_checkEdit;
}

QWidget *GridCheckBoxEditor::editWidget() const
{
    return m_checkEdit;
}

bool GridCheckBoxEditor::isTristate() const
{
    auto *settings = static_cast<GridCheckBoxEditorRepository *>(repository());
    return settings && settings->isTristate();
}

QVariant GridCheckBoxEditor::editValue() const
{
    if (!m_checkEdit)
        return QVariant();
    const Qt::CheckState state = m_checkEdit->checkBox()->checkState();
    if (isTristate())
        return int(state);
    return state == Qt::Checked;
}

void GridCheckBoxEditor::setEditValue(const QVariant &value, bool modified)
{
    if (!m_checkEdit) {
        m_checkEdit = new CheckEdit;
        initWidget(m_checkEdit);
        connect(m_checkEdit->checkBox(), &QCheckBox::stateChanged, this, &GridCheckBoxEditor::stateChanged);
    }
    applyRepository();
    if (!m_checkEdit)
        return;
    Qt::CheckState state = Qt::Unchecked;
    if (isTristate()) {
        const int number = value.toInt();
        if (number == 2)
            state = Qt::Checked;
        else if (number == 1)
            state = Qt::PartiallyChecked;
    } else if (value.toBool()) {
        state = Qt::Checked;
    }
    m_checkEdit->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_checkEdit->checkBox()->setCheckState(state);
    m_checkEdit->setAttribute(Qt::WA_UpdatesDisabled, false);
    m_modified = modified;
}

void GridCheckBoxEditor::destroyWidget()
{
    m_modified = false;
    releaseWidget(m_checkEdit);
}

bool GridCheckBoxEditor::hasWidget() const
{
    return m_checkEdit;
}

bool GridCheckBoxEditor::isModified() const
{
    return m_checkEdit && m_modified;
}

void GridCheckBoxEditor::applyRepository()
{
    auto *settings = static_cast<GridCheckBoxEditorRepository *>(repository());
    if (!m_checkEdit || !settings)
        return;
    applyTransparentBackground(m_checkEdit);
    QCheckBox *box = m_checkEdit->checkBox();
    if (box->isTristate() != settings->isTristate())
        box->setTristate(settings->isTristate());
    if (m_checkEdit->alignment() != settings->alignment())
        m_checkEdit->setAlignment(settings->alignment());
    applyEnabled(m_checkEdit);
}

void GridCheckBoxEditor::stateChanged(int)
{
    m_modified = true;
}

} // namespace Tavlon
