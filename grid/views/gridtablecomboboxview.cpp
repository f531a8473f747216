// The table view's side of the table combo box, which lives in the layer below.

#include "grideditorrepository.h"
#include "gridtablecolumn.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "tablecomboboxview_p.h"

namespace Tavlon {

namespace {

// Lets the combo box set up a table view through the interface of the lower layer, without that
// layer knowing GridTableView. A view or column of another type fails the cast and the call does
// nothing.
class TableViewAccess : public TableComboBoxView
{
public:
    void setColumnAutoWidth(GridViewBase *view, bool autoWidth) const override
    {
        if (auto *table = qobject_cast<GridTableView *>(view))
            table->options()->setColumnAutoWidth(autoWidth);
    }

    void setFocusFollowsMouse(GridViewBase *view, bool follow) const override
    {
        if (auto *table = qobject_cast<GridTableView *>(view))
            table->options()->setFocusFollowsMouse(follow);
    }

    void setNewRowOnTop(GridViewBase *view) const override
    {
        if (auto *table = qobject_cast<GridTableView *>(view))
            table->options()->setNewRowPlace(GridTableViewOptions::NewRowOnTop);
    }

    void setFocusedRow(GridViewBase *view, int rowIndex) const override
    {
        if (auto *table = qobject_cast<GridTableView *>(view))
            table->setFocusedRow(rowIndex, Qt::NoModifier, GridEditorRepository::NoTrigger);
    }

    void setColumnEditorType(GridColumnBase *column, int editorType) const override
    {
        if (auto *tableColumn = qobject_cast<GridTableColumn *>(column))
            tableColumn->setEditorType(editorType);
    }
};

const TableViewAccess tableViewAccess;
// Exists for its initialiser, which registers the object while static variables are set up. The
// comma expression supplies the value true. It has to follow tableViewAccess, since variables in
// one source file are initialised in order.
[[maybe_unused]] const bool tableViewAccessRegistered = (TableComboBoxView::registerInstance(&tableViewAccess), true);

} // namespace

} // namespace Tavlon
