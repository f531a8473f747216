#pragma once

// Not installed: what a table combo box asks of the table view in its popup.

#include "tvlexport.h"

namespace Tavlon {

class GridColumnBase;
class GridViewBase;

// The table view lives a layer above the editors: it registers these
// operations when the library loads. Each does nothing for a view or column
// of another class.
class TVL_EXPORT TableComboBoxView
{
public:
    virtual ~TableComboBoxView();

    virtual void setColumnAutoWidth(GridViewBase *view, bool autoWidth) const = 0;
    virtual void setFocusFollowsMouse(GridViewBase *view, bool follow) const = 0;
    virtual void setNewRowOnTop(GridViewBase *view) const = 0;
    // Focuses the view row as a keyboard-less move would, with no selection flags.
    virtual void setFocusedRow(GridViewBase *view, int rowIndex) const = 0;
    virtual void setColumnEditorType(GridColumnBase *column, int editorType) const = 0;

    // Null until the views register theirs.
    static const TableComboBoxView *instance();
    static void registerInstance(const TableComboBoxView *view);
};

} // namespace Tavlon
