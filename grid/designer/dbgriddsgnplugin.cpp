/*
 * Describes the database grid to Qt Designer and builds the instances placed on forms. The strings
 * fill the widget box entry and the form snippet, and createWidget() makes the live grid.
 */
#include "dbgriddsgnplugin.h"

#include "designerdomxml_p.h"
#include "dbgrid.h"

#include <QIcon>

namespace Tavlon {

DBGridDsgnPlugin::DBGridDsgnPlugin(QObject *parent)
    : QObject(parent)
{
}

// domXml() writes this into the snippet's class attribute, so it must be the full class name,
// namespace included.
QString DBGridDsgnPlugin::name() const
{
    return QStringLiteral("Tavlon::DBGrid");
}

QString DBGridDsgnPlugin::group() const
{
    return QStringLiteral("Tavlon DBGrid");
}

QString DBGridDsgnPlugin::toolTip() const
{
    return QStringLiteral("Advanced DBGrid for Nokia-Qt");
}

QString DBGridDsgnPlugin::whatsThis() const
{
    return QStringLiteral("Advanced DBGrid for Nokia-Qt");
}

// Code generated from a form includes this header.
QString DBGridDsgnPlugin::includeFile() const
{
    return QStringLiteral("TavlonDBGrid.h");
}

QIcon DBGridDsgnPlugin::icon() const
{
    return QIcon(QStringLiteral(":res/grid_icon.png"));
}

bool DBGridDsgnPlugin::isContainer() const
{
    return false;
}

QWidget *DBGridDsgnPlugin::createWidget(QWidget *parent)
{
    auto *grid = new DBGrid(parent);
    // Set here because the snippet from domXml() carries no view type.
    grid->setViewType(DBGrid::DBTableView);
    return grid;
}

bool DBGridDsgnPlugin::isInitialized() const
{
    return m_initialized;
}

void DBGridDsgnPlugin::initialize(QDesignerFormEditorInterface *formEditor)
{
    if (m_initialized)
        return;
    m_initialized = true;
    m_formEditor = formEditor;
}

QString DBGridDsgnPlugin::domXml() const
{
    return designerDomXml(name(), toolTip());
}

} // namespace Tavlon
