/*
 * Turns a row's indent width into a number of group levels and paints that many strips with their
 * closing lines.
 */
#include "gridtablegroupindentgraphic.h"

#include "gridmodelrow.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QPainter>

namespace Tavlon {

// readRow() divides the row's indent by this and paintEvent() steps by it, so it has to match the
// view's indent per level.
static constexpr int IndentWidth = 20;

GridTableGroupIndentGraphic::GridTableGroupIndentGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
{
    setLayer(70);
}

void GridTableGroupIndentGraphic::readRow()
{
    if (m_row->engine()->areRowsStale())
        return;
    const GridModelRow *row = m_row->modelRow();
    // An indent of 60 gives 3 levels; no row, or one with a negative group level, gives 0.
    m_levels = row && row->groupLevel() >= 0 ? GridTableViewPrivate::get(m_row->view())->rowIndentWidth(row) / IndentWidth : 0;
}

void GridTableGroupIndentGraphic::paintEvent(QPainter *painter)
{
    readRow();
    const GridTableViewOptions *options = m_row->view()->options();
    const int lineWidth = options->gridLineWidth();
    // This only switches the lines on; they are gridLineWidth() thick and lie inside the strip, so
    // a line of width 1 closes the second strip at x = 39.
    const bool lines = options->verticalLineWidth() > 0;
    const int h = height();
    QRect band(0, 0, IndentWidth, h);
    for (int i = 0; i < m_levels; ++i) {
        painter->fillRect(band, options->groupPalette(i).color(QPalette::Dark));
        band.translate(IndentWidth, 0);
        // The line closes the strip at its right edge.
        if (lines && lineWidth > 0)
            painter->fillRect(QRect(IndentWidth * (i + 1) - lineWidth, 0, lineWidth, h), options->gridLineBrush());
    }
}

} // namespace Tavlon
