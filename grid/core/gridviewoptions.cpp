#include "gridviewoptions.h"

#include "grid.h"
#include "gridheaderpanelgraphic.h"
#include "gridmodelcontroller.h"
#include "gridviewbase.h"
#include "gridviewgraphic.h"

#include <QPixmap>

namespace Tavlon {

GridViewOptions::GridViewOptions(GridViewBase *view)
    : m_view(view)
    , m_pen(Qt::black)
    , m_borderColor(Qt::black)
    , m_groupPanelBackground(QPixmap(QStringLiteral(":res/gridgrouppanelbackground.png")))
    , m_groupPanelTextColor(Qt::lightGray)
    , m_groupPanelText(QStringLiteral("Drag a column header here to group by that column"))
{
    if (Grid *grid = view->grid()) {
        m_font = grid->font();
        m_backgroundColor = grid->palette().brush(grid->backgroundRole()).color();
    }
}

GridViewOptions::~GridViewOptions() = default;

void GridViewOptions::setScrollBars(int mode)
{
    m_scrollBars = mode;
    GridViewGraphic *root = m_view->viewGraphic();
    if (!root)
        return;
    switch (mode) {
    case NoScrollBars:
        root->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Never);
        break;
    case BothScrollBars:
        root->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Always);
        break;
    case VerticalScrollBarOnly:
        root->setHorizontalScrollBarPolicy(GridScrollableGraphicPrimitive::Never);
        root->setVerticalScrollBarPolicy(GridScrollableGraphicPrimitive::Always);
        break;
    case HorizontalScrollBarOnly:
        root->setHorizontalScrollBarPolicy(GridScrollableGraphicPrimitive::Always);
        root->setVerticalScrollBarPolicy(GridScrollableGraphicPrimitive::Never);
        break;
    case ScrollBarsAsNeeded:
        root->setScrollBarsPolicy(GridScrollableGraphicPrimitive::AsNeeded);
        break;
    default:
        break;
    }
}

void GridViewOptions::setGroupPanelVisible(bool visible)
{
    m_groupPanelVisible = visible;
    if (GridHeaderPanelGraphic *header = m_view->headerGraphic())
        header->setGroupPanelVisible(visible);
    if (GridViewGraphic *root = m_view->viewGraphic()) {
        root->updateLayout();
        root->update();
    }
}

void GridViewOptions::setScrollRowMode(int mode)
{
    if (mode == m_scrollRowMode)
        return;
    m_scrollRowMode = mode;
    m_view->controllerChanged();
}

void GridViewOptions::setSortingEnabled(bool enabled)
{
    m_sortingEnabled = enabled;
    if (!enabled)
        m_view->controller()->clearSortColumns();
}

void GridViewOptions::setGroupingEnabled(bool enabled)
{
    m_groupingEnabled = enabled;
    if (!enabled)
        m_view->controller()->clearGroupColumns();
}

void GridViewOptions::setModelDecoration(bool decoration)
{
    m_modelDecoration = decoration;
    if (GridViewGraphic *root = m_view->viewGraphic())
        root->update();
}

void GridViewOptions::setBorderWidth(int width)
{
    m_borderWidth = width;
    m_view->applyBorderOptions();
}

void GridViewOptions::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    m_view->applyBorderOptions();
}

} // namespace Tavlon
