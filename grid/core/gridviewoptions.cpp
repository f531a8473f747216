/*
 * Keeps a view's settings in a private object and applies those that need action. Some setters
 * only store, and their values show when something next reads them; others store and then act
 * through the root graphic, the header, the view's private part or the controller. The value is
 * stored first because the view is told that something changed, not what. Options are made before
 * the graphics, so code that touches a graphic checks for null and otherwise just leaves the value
 * stored.
 */
#include "gridviewoptions.h"
#include "gridviewoptions_p.h"

#include "grid.h"
#include "gridheaderpanelgraphic.h"
#include "gridmodelcontroller.h"
#include "gridviewbase.h"
#include "gridviewbase_p.h"
#include "gridviewgraphic.h"

#include <QPixmap>

namespace Tavlon {

// Sets what has no default in the class; font and background colour come from the grid in the
// GridViewOptions constructor. Creating a QPixmap needs a QGuiApplication to exist already.
GridViewOptionsPrivate::GridViewOptionsPrivate()
    : pen(Qt::black)
    , borderColor(Qt::black)
    , groupPanelBackground(QPixmap(QStringLiteral(":res/gridgrouppanelbackground.png")))
    , groupPanelTextColor(Qt::lightGray)
    , groupPanelText(QStringLiteral("Drag a column header here to group by that column"))
{
}

GridViewOptionsPrivate::~GridViewOptionsPrivate() = default;

GridViewOptions::GridViewOptions(GridViewBase *view)
    : GridViewOptions(*new GridViewOptionsPrivate, view)
{
}

// Lets a derived options class supply its own private object. dd has to come from new, since d_ptr
// deletes it, and view must not be null because it is dereferenced here.
GridViewOptions::GridViewOptions(GridViewOptionsPrivate &dd, GridViewBase *view)
    : d_ptr(&dd)
{
    Q_D(GridViewOptions);
    d->q_ptr = this;
    d->view = view;
    // Font and colour are copied once, so later changes to the grid's font or palette do not reach
    // the options. Without a grid the font is the application's default and the colour is invalid.
    if (Grid *grid = view->grid()) {
        d->font = grid->font();
        d->backgroundColor = grid->palette().brush(grid->backgroundRole()).color();
    }
}

GridViewOptions::~GridViewOptions() = default;

GridViewBase *GridViewOptions::view() const
{
    Q_D(const GridViewOptions);
    return d->view;
}

int GridViewOptions::scrollBars() const
{
    Q_D(const GridViewOptions);
    return d->scrollBars;
}

bool GridViewOptions::isGroupPanelVisible() const
{
    Q_D(const GridViewOptions);
    return d->groupPanelVisible;
}

int GridViewOptions::scrollRowMode() const
{
    Q_D(const GridViewOptions);
    return d->scrollRowMode;
}

bool GridViewOptions::isDragScrollEnabled() const
{
    Q_D(const GridViewOptions);
    return d->dragScrollEnabled;
}

void GridViewOptions::setDragScrollEnabled(bool enabled)
{
    Q_D(GridViewOptions);
    d->dragScrollEnabled = enabled;
}

// Returns a reference to the stored member: it lives as long as the options and shows later
// setFont() calls, so copy it to keep an old value.
const QFont &GridViewOptions::font() const
{
    Q_D(const GridViewOptions);
    return d->font;
}

void GridViewOptions::setFont(const QFont &font)
{
    Q_D(GridViewOptions);
    d->font = font;
}

const QPen &GridViewOptions::pen() const
{
    Q_D(const GridViewOptions);
    return d->pen;
}

void GridViewOptions::setPen(const QPen &pen)
{
    Q_D(GridViewOptions);
    d->pen = pen;
}

bool GridViewOptions::isSortingEnabled() const
{
    Q_D(const GridViewOptions);
    return d->sortingEnabled;
}

bool GridViewOptions::isGroupingEnabled() const
{
    Q_D(const GridViewOptions);
    return d->groupingEnabled;
}

bool GridViewOptions::isModelDecoration() const
{
    Q_D(const GridViewOptions);
    return d->modelDecoration;
}

bool GridViewOptions::isRubberBandEnabled() const
{
    Q_D(const GridViewOptions);
    return d->rubberBandEnabled;
}

void GridViewOptions::setRubberBandEnabled(bool enabled)
{
    Q_D(GridViewOptions);
    d->rubberBandEnabled = enabled;
}

int GridViewOptions::borderWidth() const
{
    Q_D(const GridViewOptions);
    return d->borderWidth;
}

const QColor &GridViewOptions::borderColor() const
{
    Q_D(const GridViewOptions);
    return d->borderColor;
}

const QBrush &GridViewOptions::groupPanelBackground() const
{
    Q_D(const GridViewOptions);
    return d->groupPanelBackground;
}

void GridViewOptions::setGroupPanelBackground(const QBrush &brush)
{
    Q_D(GridViewOptions);
    d->groupPanelBackground = brush;
}

const QColor &GridViewOptions::groupPanelTextColor() const
{
    Q_D(const GridViewOptions);
    return d->groupPanelTextColor;
}

void GridViewOptions::setGroupPanelTextColor(const QColor &color)
{
    Q_D(GridViewOptions);
    d->groupPanelTextColor = color;
}

const QString &GridViewOptions::groupPanelText() const
{
    Q_D(const GridViewOptions);
    return d->groupPanelText;
}

void GridViewOptions::setGroupPanelText(const QString &text)
{
    Q_D(GridViewOptions);
    d->groupPanelText = text;
}

const QColor &GridViewOptions::backgroundColor() const
{
    Q_D(const GridViewOptions);
    return d->backgroundColor;
}

// Stores without asking for a repaint, and has no visible effect while the background is
// transparent, which is the default.
void GridViewOptions::setBackgroundColor(const QColor &color)
{
    Q_D(GridViewOptions);
    d->backgroundColor = color;
}

bool GridViewOptions::isTransparentBackground() const
{
    Q_D(const GridViewOptions);
    return d->transparentBackground;
}

void GridViewOptions::setTransparentBackground(bool transparent)
{
    Q_D(GridViewOptions);
    d->transparentBackground = transparent;
}

void GridViewOptions::setScrollBars(int mode)
{
    Q_D(GridViewOptions);
    d->scrollBars = mode;
    GridViewGraphic *root = d->view->viewGraphic();
    if (!root)
        return;
    switch (mode) {
    case NoScrollBars:
        root->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Never);
        break;
    case BothScrollBars:
        root->setScrollBarsPolicy(GridScrollableGraphicPrimitive::Always);
        break;
    // The one-direction modes set both policies, because the other one may still be Always: going
    // from BothScrollBars to this mode has to switch the horizontal bar off.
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
    Q_D(GridViewOptions);
    d->groupPanelVisible = visible;
    // The header is told first so that the layout requested below already finds the panel shown or
    // hidden.
    if (GridHeaderPanelGraphic *header = d->view->headerGraphic())
        header->setGroupPanelVisible(visible);
    if (GridViewGraphic *root = d->view->viewGraphic()) {
        root->updateLayout();
        root->update();
    }
}

void GridViewOptions::setScrollRowMode(int mode)
{
    Q_D(GridViewOptions);
    // An unchanged mode returns early, which spares the view a new layout of its rows.
    if (mode == d->scrollRowMode)
        return;
    d->scrollRowMode = mode;
    // Goes through the private class because the view's own controllerChanged() is protected.
    GridViewBasePrivate::get(d->view)->controllerChanged();
}

void GridViewOptions::setSortingEnabled(bool enabled)
{
    Q_D(GridViewOptions);
    d->sortingEnabled = enabled;
    // Only switching off acts: switching on again does not bring back the cleared sort columns.
    // Passing false needs the view's controller to exist.
    if (!enabled)
        d->view->controller()->clearSortColumns();
}

void GridViewOptions::setGroupingEnabled(bool enabled)
{
    Q_D(GridViewOptions);
    d->groupingEnabled = enabled;
    if (!enabled)
        d->view->controller()->clearGroupColumns();
}

void GridViewOptions::setModelDecoration(bool decoration)
{
    Q_D(GridViewOptions);
    d->modelDecoration = decoration;
    if (GridViewGraphic *root = d->view->viewGraphic())
        root->update();
}

void GridViewOptions::setBorderWidth(int width)
{
    Q_D(GridViewOptions);
    d->borderWidth = width;
    // Takes no width, so the new one must be in the options before this call.
    GridViewBasePrivate::get(d->view)->applyBorderOptions();
}

void GridViewOptions::setBorderColor(const QColor &color)
{
    Q_D(GridViewOptions);
    d->borderColor = color;
    GridViewBasePrivate::get(d->view)->applyBorderOptions();
}

} // namespace Tavlon
