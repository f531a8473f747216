#include "grideditorrepository.h"

#include "grideditor.h"
#include "grideditorvalidator.h"

namespace Tavlon {

namespace {

template <typename T> void changeSetting(GridEditorRepository *repository, T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    repository->notifyEditors();
}

} // namespace

GridEditorRepository::GridEditorRepository(GridViewBase *view)
    : m_view(view)
    , m_builtInValidator(new GridEditorValidator(this))
{
}

GridEditorRepository::~GridEditorRepository() = default;

void GridEditorRepository::setAlignment(Qt::Alignment alignment)
{
    changeSetting(this, m_alignment, alignment);
}

void GridEditorRepository::setIcon(const QIcon &icon)
{
    // Icons cannot be compared.
    m_icon = icon;
    notifyEditors();
}

void GridEditorRepository::setIconApperance(int appearance)
{
    changeSetting(this, m_iconApperance, appearance);
}

void GridEditorRepository::setEnabled(bool enabled)
{
    changeSetting(this, m_enabled, enabled);
}

void GridEditorRepository::setEditable(bool editable)
{
    changeSetting(this, m_editable, editable);
}

void GridEditorRepository::setTransparentBackground(bool transparent)
{
    changeSetting(this, m_transparentBackground, transparent);
}

void GridEditorRepository::setEditorActivationPolicy(int policy)
{
    changeSetting(this, m_activationPolicy, policy);
}

void GridEditorRepository::setPermanentEditor(bool permanent)
{
    changeSetting(this, m_permanentEditor, permanent);
}

void GridEditorRepository::setAutoSelect(bool autoSelect)
{
    changeSetting(this, m_autoSelect, autoSelect);
}

void GridEditorRepository::setToolTipOnElidedText(bool toolTip)
{
    changeSetting(this, m_toolTipOnElidedText, toolTip);
}

void GridEditorRepository::setValidateOnPost(bool validateOnPost)
{
    changeSetting(this, m_validateOnPost, validateOnPost);
}

void GridEditorRepository::setValidator(QValidator *validator)
{
    if (m_validator == validator)
        return;
    m_validator = validator;
    notifyEditors();
}

QValidator *GridEditorRepository::editValidator() const
{
    if (m_validator)
        return m_validator;
    if (m_validateOnPost)
        return nullptr;
    return m_builtInValidator;
}

void GridEditorRepository::notifyEditors()
{
    for (GridEditor *editor : qAsConst(m_editors))
        editor->applyRepository();
}

void GridEditorRepository::addEditor(GridEditor *editor)
{
    m_editors.append(editor);
}

void GridEditorRepository::removeEditor(GridEditor *editor)
{
    m_editors.removeOne(editor);
}

bool GridEditorRepository::validationEnabled() const
{
    return true;
}

bool GridEditorRepository::validate(QVariant &value, int &errorCode, QString &errorReason)
{
    errorCode = 0;
    emit validateValue(value, errorCode, errorReason);
    return errorCode == 0;
}

int GridEditorRepository::heightHint(int, const QVariant &) const
{
    return -1;
}

} // namespace Tavlon
