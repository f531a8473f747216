#pragma once

#include "tvlexport.h"

#include <QList>
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Tavlon {

// The library's entry for Qt Designer: the widgets it offers, the grid first.
class TVL_EXPORT TavlonPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TavlonPlugins(QObject *parent = nullptr);
    ~TavlonPlugins() override;

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets; // the plug-ins are QObject children
};

} // namespace Tavlon
