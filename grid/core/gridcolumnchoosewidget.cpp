/*
 * Fills a field chooser page with one box for each provider item that is a column and not shown by
 * the view. The boxes are children of the area, the site's root primitive, while the page keeps a
 * list of them to rebuild and resize. Nothing here watches the view, so updateItems must be called
 * again after columns are shown or hidden.
 */
#include "gridcolumnchoosewidget.h"

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridcolumnelementgraphic.h"
#include "gridfieldchooserprovider.h"
#include "gridsectionpainting.h"
#include "gridviewbase.h"

#include <QPainter>
#include <QTextOption>

namespace Tavlon {

GridColumnChooseWidget::GridColumnChooseWidget(QWidget *parent, GridFieldChooserProvider *provider)
    : GridGraphicSite(parent)
    , m_provider(provider)
    , m_area(new GridColumnChooseArea(this))
{
    setRootPrimitive(m_area);
    setAcceptDrops(true);
    updateItems();
}

GridColumnChooseWidget::~GridColumnChooseWidget()
{
    // Emptied first, so the list holds no pointers to boxes that go with the area.
    m_items.clear();
    setRootPrimitive(nullptr); // deletes the area and its boxes
}

void GridColumnChooseWidget::updateItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    if (m_provider) {
        GridViewBase *view = m_provider->view();
        int y = 0;
        for (QObject *item : m_provider->items()) {
            auto *column = dynamic_cast<GridColumnBase *>(item);
            if (!column || view->isColumnShown(column))
                continue;
            auto *box = new GridColumnElementGraphic(m_area, column);
            const int h = sectionHeight(style(), view->columnFont(column));
            // Both corners are inclusive, hence the -1: with h 20, the second box covers rows 20
            // to 39 and the third starts at 40.
            box->setGeometry(QRect(QPoint(0, y), QPoint(m_area->width() - 1, y + h - 1)));
            m_items.append(box);
            y += h;
        }
    }
    repaint();
}

void GridColumnChooseWidget::setDragHighlight(bool highlight)
{
    if (highlight == m_dragHighlight)
        return;
    m_dragHighlight = highlight;
    repaint();
}

void GridColumnChooseWidget::dragMoveTo(const QPoint &point, GridDragDropObject *dragObject)
{
    if (!m_provider || !m_provider->view())
        return;
    Grid *grid = m_provider->view()->grid();
    // The point goes from page to screen to grid coordinates, as the grid looks for targets in its
    // own.
    grid->dragMoveTo(grid->mapFromGlobal(mapToGlobal(point)), dragObject);
}

void GridColumnChooseWidget::paintEvent(QPaintEvent *event)
{
    GridGraphicSite::paintEvent(event);
    if (!m_dragHighlight)
        return;
    QPainter painter(this);
    // The pen draws the outline one pixel past the rectangle's size, so a page of 100 by 50 needs
    // 99 by 49 to show its right and bottom edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void GridColumnChooseWidget::resizeEvent(QResizeEvent *event)
{
    GridGraphicSite::resizeEvent(event);
    // Only the width follows the area; the stacking from updateItems stays.
    for (GridColumnElementGraphic *box : qAsConst(m_items))
        box->setWidth(m_area->width());
}

GridColumnChooseArea::GridColumnChooseArea(QWidget *site)
    : GridScrollableGraphicPrimitive(static_cast<GridGraphicSite *>(site), nullptr, QRect())
{
}

void GridColumnChooseArea::paintEvent(QPainter *painter)
{
    // The cast needs the area's site to be a GridColumnChooseWidget.
    auto *page = static_cast<GridColumnChooseWidget *>(site());
    if (!children().isEmpty() || !page->provider())
        return;
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    painter->drawText(QRectF(0, 0, width(), height()), page->provider()->hint(), option);
}

} // namespace Tavlon
