#pragma once

#include "tvlexport.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace Tavlon {

// Offers Grid in Qt Designer's widget box; a new grid shows a table view.
class TVL_EXPORT GridDsgnPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit GridDsgnPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    // Only the first call counts.
    void initialize(QDesignerFormEditorInterface *formEditor) override;
    QString domXml() const override;

    QDesignerFormEditorInterface *formEditor() const { return m_formEditor; }

private:
    bool m_initialized = false;
    QDesignerFormEditorInterface *m_formEditor = nullptr; // not owned
};

} // namespace Tavlon
