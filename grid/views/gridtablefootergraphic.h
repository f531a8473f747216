#pragma once

#include "gridfooterpanelgraphic.h"
#include "tvlexport.h"

class QPalette;
class QWidget;

namespace Tavlon {

class GridTableFooterSummaryGraphic;
class GridTableView;

// The footer of a table view below the rows, holding the footer summary row.
class TVL_EXPORT GridTableFooterGraphic : public GridFooterPanelGraphic
{
public:
    explicit GridTableFooterGraphic(GridTableView *view);

    GridTableView *tableView() const { return m_view; }
    GridTableFooterSummaryGraphic *summaryGraphic() const { return m_summary; }

    // Grid-line borders at the top, right and bottom.
    void applyOptions() override;
    // The summary row fills the footer right of the quick button.
    virtual void layoutSummary();
    void paintEvent(QPainter *painter) override;

    // The menu-bar panel that footers and group footers show behind their cells.
    static void paintSummaryPanel(QPainter *painter, const QPalette &palette, const QRect &rect, QWidget *widget);

private:
    GridTableView *m_view; // not owned
    GridTableFooterSummaryGraphic *m_summary; // child primitive
};

} // namespace Tavlon
