/*
 * Keeps the settings shared by a column's editors in a private object and passes changes on to the
 * live ones. A setter stores the value first and then calls notifyEditors(), which runs
 * applyRepository() on each registered editor; the editors read the settings back through the
 * getters. Editors join and leave the list in their constructor and destructor. Validation goes
 * through validate(), which emits a signal and judges by the error code; the built-in validator
 * calls it too.
 */
#include "grideditorrepository.h"
#include "grideditorrepository_p.h"

#include "grideditor.h"
#include "grideditorvalidator.h"

namespace Tavlon {

namespace {

// Stores before notifying, because the editors fetch the new value from the repository. Calling
// setEnabled(false) twice on an enabled repository notifies once; the second call returns at the
// comparison.
template <typename T> void changeSetting(GridEditorRepositoryPrivate *d, T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    d->notifyEditors();
}

} // namespace

GridEditorRepositoryPrivate::GridEditorRepositoryPrivate() = default;

GridEditorRepositoryPrivate::~GridEditorRepositoryPrivate() = default;

QValidator *GridEditorRepositoryPrivate::editValidator() const
{
    // The application's validator wins even while validation waits for the commit. Once it is
    // deleted its QPointer is null, and the choice falls to the cases below.
    if (validator)
        return validator;
    // With the default settings and no application validator the answer is null, from here.
    if (validateOnPost)
        return nullptr;
    return builtInValidator;
}

void GridEditorRepositoryPrivate::notifyEditors()
{
    // qAsConst keeps the loop from detaching the list. The loop walks the live list, so
    // applyRepository() must not create or delete editors of this repository.
    for (GridEditor *editor : qAsConst(editors))
        editor->applyRepository();
}

void GridEditorRepositoryPrivate::addEditor(GridEditor *editor)
{
    editors.append(editor);
}

void GridEditorRepositoryPrivate::removeEditor(GridEditor *editor)
{
    // One removal is enough, since an editor adds itself once.
    editors.removeOne(editor);
}

GridEditorRepository::GridEditorRepository(GridViewBase *view)
    : GridEditorRepository(*new GridEditorRepositoryPrivate, view)
{
}

// Takes ownership of dd, which must come from new: d_ptr deletes it through the virtual
// destructor, so a subclass can pass a larger private object.
GridEditorRepository::GridEditorRepository(GridEditorRepositoryPrivate &dd, GridViewBase *view)
    : d_ptr(&dd)
{
    Q_D(GridEditorRepository);
    d->q_ptr = this;
    d->view = view;
    // Deleted by QObject as a child; the private object merely points at it.
    d->builtInValidator = new GridEditorValidator(this);
}

// Defined where the private class is complete, as QScopedPointer needs. Editors still alive are
// left alone, and their pointer to the repository turns null.
GridEditorRepository::~GridEditorRepository() = default;

GridViewBase *GridEditorRepository::view() const
{
    Q_D(const GridEditorRepository);
    return d->view;
}

// Refers to the live list: a caller that creates or deletes editors while looping should loop over
// a copy.
const QList<GridEditor *> &GridEditorRepository::editors() const
{
    Q_D(const GridEditorRepository);
    return d->editors;
}

Qt::Alignment GridEditorRepository::alignment() const
{
    Q_D(const GridEditorRepository);
    return d->alignment;
}

void GridEditorRepository::setAlignment(Qt::Alignment alignment)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->alignment, alignment);
}

QIcon GridEditorRepository::icon() const
{
    Q_D(const GridEditorRepository);
    return d->icon;
}

void GridEditorRepository::setIcon(const QIcon &icon)
{
    Q_D(GridEditorRepository);
    // Icons cannot be compared.
    d->icon = icon;
    d->notifyEditors();
}

int GridEditorRepository::iconApperance() const
{
    Q_D(const GridEditorRepository);
    return d->iconApperance;
}

void GridEditorRepository::setIconApperance(int appearance)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->iconApperance, appearance);
}

bool GridEditorRepository::isEnabled() const
{
    Q_D(const GridEditorRepository);
    return d->enabled;
}

void GridEditorRepository::setEnabled(bool enabled)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->enabled, enabled);
}

bool GridEditorRepository::isEditable() const
{
    Q_D(const GridEditorRepository);
    return d->editable;
}

void GridEditorRepository::setEditable(bool editable)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->editable, editable);
}

bool GridEditorRepository::isTransparentBackground() const
{
    Q_D(const GridEditorRepository);
    return d->transparentBackground;
}

void GridEditorRepository::setTransparentBackground(bool transparent)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->transparentBackground, transparent);
}

int GridEditorRepository::editorActivationPolicy() const
{
    Q_D(const GridEditorRepository);
    return d->activationPolicy;
}

// The set is stored as a plain number; DefaultActivation is 8 + 16 + 32 + 128 = 184.
void GridEditorRepository::setEditorActivationPolicy(int policy)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->activationPolicy, policy);
}

bool GridEditorRepository::isPermanentEditor() const
{
    Q_D(const GridEditorRepository);
    return d->permanentEditor;
}

// GridEditor::destroyWidget() asks for this flag when editing ends, so the value at that moment
// decides whether the widget stays.
void GridEditorRepository::setPermanentEditor(bool permanent)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->permanentEditor, permanent);
}

bool GridEditorRepository::isAutoSelect() const
{
    Q_D(const GridEditorRepository);
    return d->autoSelect;
}

void GridEditorRepository::setAutoSelect(bool autoSelect)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->autoSelect, autoSelect);
}

bool GridEditorRepository::isToolTipOnElidedText() const
{
    Q_D(const GridEditorRepository);
    return d->toolTipOnElidedText;
}

void GridEditorRepository::setToolTipOnElidedText(bool toolTip)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->toolTipOnElidedText, toolTip);
}

bool GridEditorRepository::isValidateOnPost() const
{
    Q_D(const GridEditorRepository);
    return d->validateOnPost;
}

// editValidator() depends on this flag: without an application validator, false makes it return
// the built-in one instead of null.
void GridEditorRepository::setValidateOnPost(bool validateOnPost)
{
    Q_D(GridEditorRepository);
    changeSetting(d, d->validateOnPost, validateOnPost);
}

QValidator *GridEditorRepository::validator() const
{
    Q_D(const GridEditorRepository);
    return d->validator;
}

void GridEditorRepository::setValidator(QValidator *validator)
{
    Q_D(GridEditorRepository);
    // changeSetting() does not fit here: the field is a QPointer and the argument a raw pointer,
    // so its single type T cannot be deduced.
    if (d->validator == validator)
        return;
    d->validator = validator;
    d->notifyEditors();
}

bool GridEditorRepository::validationEnabled() const
{
    return true;
}

bool GridEditorRepository::validate(QVariant &value, int &errorCode, QString &errorReason)
{
    // Cleared so that a code left by the caller is not taken for a failure. The reason is not
    // cleared.
    errorCode = 0;
    // Handlers write through references, so they must be connected directly. With none connected
    // the code stays 0 and the value passes; a handler that sets 3 makes it fail, yet its changes
    // to the value remain.
    emit validateValue(value, errorCode, errorReason);
    return errorCode == 0;
}

int GridEditorRepository::heightHint(int, const QVariant &) const
{
    return -1;
}

} // namespace Tavlon
