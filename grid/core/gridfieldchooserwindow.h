#pragma once

#include "tvlexport.h"

#include <QList>
#include <QWidget>

class QTabWidget;

namespace Tavlon {

class GridFieldChooserProvider;
class GridViewBase;

// The tool window beside the grid that lists what the view does not show,
// one tab per provider. Dragging a box from it into the header shows the
// column again; dragging a header onto it hides one. A child of the grid.
class TVL_EXPORT GridFieldChooserWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GridFieldChooserWindow(GridViewBase *view);
    ~GridFieldChooserWindow() override;

    // Adds a tab for the provider (not owned).
    void addProvider(GridFieldChooserProvider *provider);
    QList<GridFieldChooserProvider *> providers() const { return m_providers; }
    QTabWidget *tabWidget() const { return m_tabs; }
    // Makes current the tab of the first provider that lists the item.
    void setCurrentPageFor(QObject *item);
    void showDragHighlight();
    void hideDragHighlight();
    // Removes every tab; the providers stay registered.
    void clearPages();

public slots:
    // Refreshes every page.
    void columnsUpdated(QObject *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabWidget *m_tabs; // child
    QList<GridFieldChooserProvider *> m_providers; // not owned
};

} // namespace Tavlon
