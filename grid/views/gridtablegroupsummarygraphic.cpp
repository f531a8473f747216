/*
 * Builds and paints the footer that closes a group, with one cell per column it is asked for. A
 * cell finds its group through the footer's row slot, asks the controller's summary for value and
 * text, lets the view's event change the text and stores the result. It trusts the slot only while
 * the engine's rows are current; in between, it keeps its contents and ignores changes of the
 * summary kind.
 */
#include "gridtablegroupsummarygraphic.h"

#include "grid.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridsummary.h"
#include "gridtablecolumnbase.h"
#include "gridtablefootergraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"
#include "modelgroup.h"
#include "summarygrouptexteventargs.h"

namespace Tavlon {

namespace {

// A group footer cell stays put while its row scrolls vertically. Between a
// rebuild of the controller's rows and the view's relayout its row slot may
// answer another group (or none), so it then keeps what it read last.
class GridTableGroupSummaryCellGraphic : public GridTableSummaryCellGraphic
{
public:
    GridTableGroupSummaryCellGraphic(GridTableGroupSummaryGraphic *summary, ModelDataBinding *binding)
        : GridTableSummaryCellGraphic(summary->view(), summary, binding)
        , m_row(summary->virtualRow())
    {
        // One above the footer's own layer, so a footer on layer 5 has its cells on 6.
        setLayer(summary->layer() + 1);
        summary->setFixedVertical(this, true);
    }

    // The setting is keyed by the grouping column, the summarised column and the role, not by this
    // one group. Without a binding or a current group the request is dropped.
    void setSummaryKind(int kind) override
    {
        ModelDataBinding *binding = dataBinding();
        const ModelGroup *group = currentGroup();
        if (!binding || !group)
            return;
        view()->controller()->summary()->setGroupSummary(
            group->column(), binding->column(), binding->summaryRole(), kind);
    }

    void updateText() override
    {
        // Must come before the group lookup: currentGroup() also answers null for stale rows, and
        // the branch below would then blank the cell instead of keeping its text.
        if (m_row->engine()->areRowsStale())
            return;
        ModelDataBinding *binding = dataBinding();
        const ModelGroup *group = currentGroup();
        if (!binding || !group) {
            setSummary(GridSummaryValue(), QString());
            return;
        }
        const GridSummary *summary = view()->controller()->summary();
        const int column = binding->column();
        SummaryGroupTextEventArgs args(binding, summary->groupText(group, column), group->column());
        // The value is copied before the event is raised, so handlers can replace the text while
        // the cell keeps the computed value.
        const GridSummaryValue value = *summary->groupValue(group, column);
        GridTableViewPrivate::get(view())->raiseSummaryGroupTextChanging(&args);
        setSummary(value, args.text());
    }

protected:
    // Names the target by its grouping column; an invalid QVariant means there is no group at
    // present.
    QVariant summaryTarget() const override
    {
        const ModelGroup *group = currentGroup();
        return group ? QVariant(group->column()) : QVariant();
    }

private:
    // The group the footer closes; null while the rows are stale.
    const ModelGroup *currentGroup() const
    {
        // The stale check comes before the slot is asked for its row, which may by then be that of
        // another group.
        if (m_row->engine()->areRowsStale() || !view()->controller())
            return nullptr;
        const GridModelRow *row = m_row->modelRow();
        return row ? row->group() : nullptr;
    }

    GridTableVirtualRow *m_row; // not owned
};

} // namespace

GridTableGroupSummaryGraphic::GridTableGroupSummaryGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridTableSummaryGraphicBase(row->view(), parent)
    , m_row(row)
{
    setLayer(5);
}

GridTableSummaryCellGraphic *GridTableGroupSummaryGraphic::createCell(GridTableColumnBase *column)
{
    // The footer is passed as the cell's parent, and the cell takes its view, row slot and layer
    // from it.
    return new GridTableGroupSummaryCellGraphic(this, column->dataBinding());
}

// Uses the view's own row indent, so the footer is indented like the row it belongs to; a slot
// without a row has no indent.
int GridTableGroupSummaryGraphic::indentWidth() const
{
    const GridModelRow *row = m_row->modelRow();
    return row ? GridTableViewPrivate::get(view())->rowIndentWidth(row) : 0;
}

void GridTableGroupSummaryGraphic::paintEvent(QPainter *painter)
{
    Grid *grid = view()->grid();
    // Shares the table footer's panel drawing, so both kinds of footer look alike.
    GridTableFooterGraphic::paintSummaryPanel(painter, grid->palette(), QRect(0, 0, width(), height()), grid);
}

} // namespace Tavlon
