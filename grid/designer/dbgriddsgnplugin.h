#pragma once

#include "tvlexport.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace Tavlon {

// Offers DBGrid in Qt Designer's widget box; a new grid shows a database table view.
class TVL_EXPORT DBGridDsgnPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit DBGridDsgnPlugin(QObject *parent = nullptr);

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
