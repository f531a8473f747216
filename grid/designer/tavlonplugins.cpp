#include "tavlonplugins.h"

#include "griddsgnplugin.h"

namespace Tavlon {

TavlonPlugins::TavlonPlugins(QObject *parent)
    : QObject(parent)
{
    m_widgets.append(new GridDsgnPlugin(this));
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
