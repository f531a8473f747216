/*
 * Draws the footer below the rows and holds its summary row as a child. applyOptions() takes the
 * borders from the grid line options, and layoutSummary() gives the summary row its place.
 * paintEvent() draws the background through the static paintSummaryPanel(), which needs no footer
 * object and so can serve other callers too.
 */
#include "gridtablefootergraphic.h"

#include "grid.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>

namespace Tavlon {

// The footer starts 40 pixels high and without a width.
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
    // The row gets its geometry before its cells are laid out, so that layoutCells() runs against
    // the new size.
    m_summary->setGeometry(QRect(m_view->quickButtonWidth(), 0, width(), height()));
    m_summary->layoutCells();
}

void GridTableFooterGraphic::paintEvent(QPainter *painter)
{
    Grid *grid = m_view->grid();
    const QPalette palette = grid->palette();
    paintSummaryPanel(painter, palette, clientRect(), grid);
}

void GridTableFooterGraphic::paintSummaryPanel(
    QPainter *painter, const QPalette &palette, const QRect &rect, QWidget *widget)
{
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Not every style fills the whole panel; the primitive must.
    painter->fillRect(rect, palette.brush(QPalette::Window));

    // The options are filled by hand, as there may be no widget to take them from. Frame and empty
    // area are drawn over the fill above, which therefore has to come first.
    QStyleOptionFrame frame;
    frame.rect = rect;
    frame.palette = palette;
    frame.state = QStyle::State_None;
    frame.lineWidth = style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, widget);
    frame.midLineWidth = 0;
    style->drawPrimitive(QStyle::PE_PanelMenuBar, &frame, painter, widget);

    QStyleOptionMenuItem item;
    item.menuItemType = QStyleOptionMenuItem::EmptyArea;
    item.checkType = QStyleOptionMenuItem::NotCheckable;
    item.palette = palette;
    item.rect = rect;
    item.menuRect = rect;
    item.state = QStyle::State_None;
    style->drawControl(QStyle::CE_MenuBarEmptyArea, &item, painter, widget);
}

} // namespace Tavlon
