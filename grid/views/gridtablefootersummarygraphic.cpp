/*
 * Builds the summary row of the footer from cells that read and write the footer part of the
 * controller's summary. createCell() hands each new cell its column's binding, and the cell finds
 * its summary through it in both directions. setSummaryKind() stores a chosen kind, while
 * updateText() fetches the value and text to show.
 */
#include "gridtablefootersummarygraphic.h"

#include "gridmodelcontroller.h"
#include "gridsummary.h"
#include "gridtablecolumnbase.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview_p.h"
#include "modeldatabinding.h"
#include "summarytexteventargs.h"

namespace Tavlon {

namespace {

// A footer cell stays put while its row scrolls vertically.
class GridTableFooterSummaryCellGraphic : public GridTableSummaryCellGraphic
{
public:
    GridTableFooterSummaryCellGraphic(GridTableView *view, GridTableSummaryGraphicBase *row, ModelDataBinding *binding)
        : GridTableSummaryCellGraphic(view, row, binding)
    {
        setLayer(1000000);
        row->setFixedVertical(this, true);
    }

    void setSummaryKind(int kind) override
    {
        ModelDataBinding *binding = dataBinding();
        if (!binding || !view()->controller())
            return;
        view()->controller()->summary()->setFooterSummary(binding->column(), binding->summaryRole(), kind);
    }

    void updateText() override
    {
        ModelDataBinding *binding = dataBinding();
        GridModelController *controller = view()->controller();
        if (!binding || !controller) {
            // A cell without a binding or a controller is emptied, so that it does not keep an
            // earlier text.
            setSummary(GridSummaryValue(), QString());
            return;
        }
        const GridSummary *summary = controller->summary();
        const int column = binding->column();
        SummaryTextEventArgs args(binding, summary->footerText(column));
        // Handlers of the event below may replace the text but not the value, which is copied to a
        // local before they run.
        const GridSummaryValue value = *summary->footerValue(column);
        GridTableViewPrivate::get(view())->raiseSummaryFooterTextChanging(&args);
        setSummary(value, args.text());
    }
};

} // namespace

GridTableFooterSummaryGraphic::GridTableFooterSummaryGraphic(GridGraphicPrimitive *footer, GridTableView *view)
    : GridTableSummaryGraphicBase(view, footer)
{
    setLayer(115);
}

GridTableSummaryCellGraphic *GridTableFooterSummaryGraphic::createCell(GridTableColumnBase *column)
{
    return new GridTableFooterSummaryCellGraphic(view(), this, column->dataBinding());
}

} // namespace Tavlon
