#include "grid.h"

#include "gridtableview.h"
#include "gridviewbase.h"
#include "gridviewgraphic.h"
#include "gridviewoptions.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Tavlon {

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
    GridViewBase *view = nullptr;
    if (type == TableView)
        view = GridTableView::create(this);
    setView(view);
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
        view->options()->setScrollBars(4);
    update();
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
