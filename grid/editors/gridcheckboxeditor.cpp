/*
 * Edits a truth value or a three-state number in a check box. loadValue() turns the value into a
 * check state and editValue() turns the state back, both asking isTristate() so that the two
 * directions agree. A state change in the box marks the edit as modified.
 */
#include "gridcheckboxeditor.h"

#include "checkedit.h"
#include "gridcheckboxeditorrepository.h"

#include <QCheckBox>

namespace Tavlon {

GridCheckBoxEditor::GridCheckBoxEditor(GridCheckBoxEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

bool GridCheckBoxEditor::isTristate() const
{
    auto *settings = static_cast<GridCheckBoxEditorRepository *>(repository());
    // Without a repository the editor counts as two-state.
    return settings && settings->isTristate();
}

QVariant GridCheckBoxEditor::editValue() const
{
    if (!checkEdit())
        return QVariant();
    const Qt::CheckState state = checkEdit()->checkBox()->checkState();
    if (isTristate())
        return int(state);
    // With tristate off, a partially checked box also gives false.
    return state == Qt::Checked;
}

QWidget *GridCheckBoxEditor::createWidget()
{
    auto *edit = new CheckEdit;
    connect(edit->checkBox(), &QCheckBox::stateChanged, this, &GridCheckBoxEditor::markModified);
    return edit;
}

void GridCheckBoxEditor::loadValue(const QVariant &value, bool)
{
    Qt::CheckState state = Qt::Unchecked;
    if (isTristate()) {
        // toInt() gives 0 for a null value or a text that is no number, so both load as unchecked.
        const int number = value.toInt();
        if (number == 2)
            state = Qt::Checked;
        else if (number == 1)
            state = Qt::PartiallyChecked;
    } else if (value.toBool()) {
        state = Qt::Checked;
    }
    checkEdit()->checkBox()->setCheckState(state);
}

void GridCheckBoxEditor::applyRepository()
{
    auto *settings = static_cast<GridCheckBoxEditorRepository *>(repository());
    CheckEdit *edit = checkEdit();
    if (!edit || !settings)
        return;
    applyTransparentBackground();
    QCheckBox *box = edit->checkBox();
    // QCheckBox switches its own tristate on when it is set to partially checked, so the box's
    // flag is compared here, not a remembered setting.
    if (box->isTristate() != settings->isTristate())
        box->setTristate(settings->isTristate());
    if (edit->alignment() != settings->alignment())
        edit->setAlignment(settings->alignment());
    applyEnabled();
}

} // namespace Tavlon
