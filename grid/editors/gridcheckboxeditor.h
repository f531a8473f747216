#pragma once

#include "checkedit.h"
#include "grideditor.h"
#include "tvlexport.h"

namespace Tavlon {

class GridCheckBoxEditorRepository;

// Edits a Boolean or a check state with a check box that stays in its cell:
// its repository keeps permanent editors, so the cell always embeds the box
// and this editor never paints the value itself.
class TVL_EXPORT GridCheckBoxEditor : public GridEditor
{
    Q_OBJECT

public:
    GridCheckBoxEditor(GridCheckBoxEditorRepository *repository, GridEditorSite *site);

    // Null until the first load.
    CheckEdit *checkEdit() const { return static_cast<CheckEdit *>(widget()); }

    // The check state as an int with tristate on, otherwise whether the box is checked.
    QVariant editValue() const override;
    void applyRepository() override;

protected:
    QWidget *createWidget() override;
    // With tristate on, 2 loads as checked, 1 as partially checked and any
    // other number as unchecked; otherwise the value's truth decides.
    void loadValue(const QVariant &value, bool created) override;

private:
    bool isTristate() const;
};

} // namespace Tavlon
