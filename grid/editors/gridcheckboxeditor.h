#pragma once

#include "checkedit.h"
#include "grideditor.h"

#include <QPointer>

namespace Tavlon {

class GridCheckBoxEditorRepository;

// Edits a Boolean or a check state with a check box that stays in its cell:
// its repository keeps permanent editors, so the cell always embeds the box
// and this editor never paints the value itself.
class GridCheckBoxEditor : public GridEditor
{
    Q_OBJECT

public:
    GridCheckBoxEditor(GridCheckBoxEditorRepository *repository, GridEditorSite *site);
    ~GridCheckBoxEditor() override;

    CheckEdit *checkEdit() const { return m_checkEdit; }

    QWidget *viewWidget() const override;
    QWidget *editWidget() const override;
    // The check state as an int with tristate on, otherwise whether the box is checked.
    QVariant editValue() const override;
    // With tristate on, 2 loads as checked, 1 as partially checked and any
    // other number as unchecked; otherwise the value's truth decides.
    void setEditValue(const QVariant &value, bool modified) override;
    void destroyWidget() override;
    bool hasWidget() const override;
    bool isModified() const override;
    void applyRepository() override;

private slots:
    void stateChanged(int state);

private:
    bool isTristate() const;

    QPointer<CheckEdit> m_checkEdit; // owned; made on first load
    bool m_modified = false;
};

} // namespace Tavlon
