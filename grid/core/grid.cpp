#include "grid.h"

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

Grid::Grid(QWidget *parent)
    : GridGraphicSite(parent)
{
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
    delete m_view;
    m_view = nullptr;
}

void Grid::setViewType(int type)
{
    m_viewType = type;
    delete m_view;
    m_view = nullptr;
    const ViewFactory factory = viewFactories().value(type);
    setView(factory ? factory(this) : nullptr);
}

void Grid::setView(GridViewBase *view)
{
    // The old view owns its root; delete it before the site would.
    if (m_view && m_view != view) {
        GridViewBase *old = m_view;
        m_view = nullptr;
        delete old;
    }
    m_view = view;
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
    if (!m_view)
        return false;
    QXmlStreamReader reader(device);
    return m_view->loadLayout(reader);
}

bool Grid::saveLayoutToDevice(QIODevice *device)
{
    if (!m_view)
        return false;
    QXmlStreamWriter writer(device);
    return m_view->saveLayout(writer);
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
    return saveLayoutToDevice(&file);
}

} // namespace Tavlon
