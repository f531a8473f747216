/*
 * Describes the plain grid to Qt Designer and builds the instances placed on forms. The strings
 * fill the widget box entry and the form snippet, and createWidget() makes the live grid.
 */
#include "griddsgnplugin.h"

#include "designerdomxml_p.h"
#include "grid.h"

#include <QIcon>

namespace Tavlon {

GridDsgnPlugin::GridDsgnPlugin(QObject *parent)
    : QObject(parent)
{
}

// Has to name the class that createWidget() makes, with its namespace, as domXml() writes it into
// the snippet.
QString GridDsgnPlugin::name() const
{
    return QStringLiteral("Tavlon::Grid");
}

QString GridDsgnPlugin::group() const
{
    return QStringLiteral("Tavlon Grid");
}

QString GridDsgnPlugin::toolTip() const
{
    return QStringLiteral("Advanced Grid for Nokia-Qt");
}

QString GridDsgnPlugin::whatsThis() const
{
    return QStringLiteral("Advanced Grid for Nokia-Qt");
}

// Code generated from a form includes this header.
QString GridDsgnPlugin::includeFile() const
{
    return QStringLiteral("TavlonGrid.h");
}

QIcon GridDsgnPlugin::icon() const
{
    return QIcon(QStringLiteral(":res/grid_icon.png"));
}

bool GridDsgnPlugin::isContainer() const
{
    return false;
}

QWidget *GridDsgnPlugin::createWidget(QWidget *parent)
{
    auto *grid = new Grid(parent);
    // The snippet from domXml() sets no view type, so it is chosen here.
    grid->setViewType(Grid::TableView);
    return grid;
}

bool GridDsgnPlugin::isInitialized() const
{
    return m_initialized;
}

void GridDsgnPlugin::initialize(QDesignerFormEditorInterface *formEditor)
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_formEditor = formEditor;
}

QString GridDsgnPlugin::domXml() const
{
    return designerDomXml(name(), toolTip());
}

} // namespace Tavlon
