#include "tavlonplugins.h"

#include "dbgriddsgnplugin.h"
#include "griddsgnplugin.h"

namespace Tavlon {

TavlonPlugins::TavlonPlugins(QObject *parent)
    : QObject(parent)
{
    // The database plug-in is made first; the widget box lists the grid first.
    auto *dbGrid = new DBGridDsgnPlugin(this);
    auto *grid = new GridDsgnPlugin(this);
    m_widgets.append(grid);
    m_widgets.append(dbGrid);
}

TavlonPlugins::~TavlonPlugins()
{
    m_widgets.clear();
}

QList<QDesignerCustomWidgetInterface *> TavlonPlugins::customWidgets() const
{
    return m_widgets;
}

} // namespace Tavlon
