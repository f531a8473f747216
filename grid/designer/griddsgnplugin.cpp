#include "griddsgnplugin.h"

#include "grid.h"

#include <QIcon>

namespace Tavlon {

GridDsgnPlugin::GridDsgnPlugin(QObject *parent)
    : QObject(parent)
{
}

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
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"Tavlon::Grid\" name=\"grid\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect>\n"
                          "    <x>0</x>\n"
                          "    <y>0</y>\n"
                          "    <width>300</width>\n"
                          "    <height>200</height>\n"
                          "   </rect>\n"
                          "  </property>\n"
                          "  <property name=\"toolTip\">\n"
                          "   <string>Advanced Grid for Nokia-Qt</string>\n"
                          "  </property>\n"
                          "  <property name=\"whatsThis\">\n"
                          "   <string>Advanced Grid for Nokia-Qt.</string>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n");
}

} // namespace Tavlon
