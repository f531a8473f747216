#include "gridtablefootergraphic.h"

#include "gridtablefootersummarygraphic.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

namespace Tavlon {

GridTableFooterGraphic::GridTableFooterGraphic(GridTableView *view)
    : GridFooterPanelGraphic(view, QRect(0, 0, 0, 40))
    , m_view(view)
    , m_summary(new GridTableFooterSummaryGraphic(this, view))
{
}

void GridTableFooterGraphic::applyOptions()
{
    const GridTableViewOptions *options = m_view->options();
    setBrush(options->gridLineBrush());
    const int width = options->gridLineWidth();
    setBorderTop(width);
    setBorderBottom(width);
    setBorderRight(width);
}

void GridTableFooterGraphic::layoutSummary()
{
    m_summary->setGeometry(QRect(m_view->quickButtonWidth(), 0, width(), height()));
    m_summary->layoutCells();
}

} // namespace Tavlon
