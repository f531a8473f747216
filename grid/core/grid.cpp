#include "grid.h"
#include "grid_p.h"

#include "gridviewbase.h"
#include "gridviewgraphic.h"
#include "gridviewoptions.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Tavlon {

namespace {

// Built on first use: the views register from static initialisers, which run in no fixed order.
QHash<int, Grid::ViewFactory> &viewFactories()
{
    static QHash<int, Grid::ViewFactory> factories;
    return factories;
}

} // namespace

GridPrivate::GridPrivate() = default;

GridPrivate::~GridPrivate() = default;

Grid::Grid(QWidget *parent)
    : Grid(*new GridPrivate, parent)
{
}

Grid::Grid(GridPrivate &dd, QWidget *parent)
    : GridGraphicSite(parent)
    , d_ptr(&dd)
{
    d_ptr->q_ptr = this;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A native window of its own from the start (its ancestors stay alien).
    winId();
}

QSize Grid::sizeHint() const
{
    return QSize(300, 200);
}

Grid::~Grid()
{
    Q_D(Grid);
    delete d->view;
    d->view = nullptr;
}

Grid::GridViewType Grid::viewType() const
{
    Q_D(const Grid);
    return GridViewType(d->viewType);
}

GridViewBase *Grid::view() const
{
    Q_D(const Grid);
    return d->view;
}

void Grid::setViewType(int type)
{
    Q_D(Grid);
    d->viewType = type;
    delete d->view;
    d->view = nullptr;
    const ViewFactory factory = viewFactories().value(type);
    setView(factory ? factory(this) : nullptr);
}

void Grid::setStoredViewType(int type)
{
    Q_D(Grid);
    d->viewType = type;
}

void Grid::setView(GridViewBase *view)
{
    Q_D(Grid);
    // The old view owns its root; delete it before the site would.
    if (d->view && d->view != view) {
        GridViewBase *old = d->view;
        d->view = nullptr;
        delete old;
    }
    d->view = view;
    setRootPrimitive(view ? view->viewGraphic() : nullptr);
    if (view && view->options())
        view->options()->setScrollBars(GridViewOptions::ScrollBarsAsNeeded);
    update();
}

void Grid::registerViewType(int type, ViewFactory factory)
{
    if (factory)
        viewFactories().insert(type, factory);
    else
        viewFactories().remove(type);
}

bool Grid::loadLayoutFromDevice(QIODevice *device)
{
    Q_D(Grid);
    if (!d->view)
        return false;
    QXmlStreamReader reader(device);
    return d->view->loadLayout(reader);
}

bool Grid::saveLayoutToDevice(QIODevice *device)
{
    Q_D(Grid);
    if (!d->view)
        return false;
    QXmlStreamWriter writer(device);
    return d->view->saveLayout(writer);
}

bool Grid::loadLayoutFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadLayoutFromDevice(&file);
}

bool Grid::saveLayoutToFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A buffered file on a full disk reports the failure only when it writes out.
    const bool saved = saveLayoutToDevice(&file);
    const bool flushed = file.flush();
    file.close();
    return saved && flushed && file.error() == QFileDevice::NoError;
}

} // namespace Tavlon
