/*
 * Shows one page per provider and refreshes the pages when the view reports changed columns. The
 * tab widget is the record of the pages: methods walk its tabs and skip any that is not a
 * GridColumnChooseWidget. The provider list is kept apart from it and survives clearPages().
 */
#include "gridfieldchooserwindow.h"

#include "grid.h"
#include "gridcolumnchoosewidget.h"
#include "gridfieldchooserprovider.h"
#include "gridviewbase.h"

#include <QTabWidget>

namespace Tavlon {

// The view must not be null; its grid becomes the parent and so deletes the window.
GridFieldChooserWindow::GridFieldChooserWindow(GridViewBase *view)
    : QWidget(view->grid(), Qt::Tool)
    , m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Field Chooser"));
    connect(view, &GridViewBase::columnsUpdated, this, &GridFieldChooserWindow::columnsUpdated);
}

GridFieldChooserWindow::~GridFieldChooserWindow() = default;

void GridFieldChooserWindow::addProvider(GridFieldChooserProvider *provider)
{
    m_providers.append(provider);
    m_tabs->addTab(new GridColumnChooseWidget(m_tabs, provider), QIcon(), provider->caption());
}

void GridFieldChooserWindow::setCurrentPageFor(QObject *item)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto *page = qobject_cast<GridColumnChooseWidget *>(m_tabs->widget(i));
        // The first match wins; when no page lists the item, the current tab stays.
        if (page && page->provider() && page->provider()->items().contains(item)) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
}

void GridFieldChooserWindow::showDragHighlight()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto *page = qobject_cast<GridColumnChooseWidget *>(m_tabs->widget(i)))
            page->setDragHighlight(true);
}

void GridFieldChooserWindow::hideDragHighlight()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto *page = qobject_cast<GridColumnChooseWidget *>(m_tabs->widget(i)))
            page->setDragHighlight(false);
}

void GridFieldChooserWindow::clearPages()
{
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        // removeTab() takes the page out without deleting it, hence the delete below. The later
        // tabs move down, so index 0 is always the next one.
        m_tabs->removeTab(0);
        delete page;
    }
}

void GridFieldChooserWindow::columnsUpdated(QObject *)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto *page = qobject_cast<GridColumnChooseWidget *>(m_tabs->widget(i)))
            page->updateItems();
}

void GridFieldChooserWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the tab widget, so it is fitted to the window here.
    m_tabs->setGeometry(rect());
}

} // namespace Tavlon
