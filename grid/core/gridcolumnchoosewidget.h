#pragma once

#include "gridgraphicsite.h"
#include "gridscrollablegraphicprimitive.h"
#include "tvlexport.h"

#include <QVector>

namespace Tavlon {

class GridColumnChooseArea;
class GridColumnElementGraphic;
class GridFieldChooserProvider;

// One page of the field chooser: a site that shows a header-look box for
// every item of its provider the view does not show, stacked top to bottom.
class TVL_EXPORT GridColumnChooseWidget : public GridGraphicSite
{
    Q_OBJECT

public:
    GridColumnChooseWidget(QWidget *parent, GridFieldChooserProvider *provider);
    ~GridColumnChooseWidget() override;

    GridFieldChooserProvider *provider() const { return m_provider; }
    const QVector<GridColumnElementGraphic *> &items() const { return m_items; }
    void updateItems();
    bool dragHighlight() const { return m_dragHighlight; }
    void setDragHighlight(bool highlight);

    // A drag that started on the page finds its drop targets in the grid.
    void dragMoveTo(const QPoint &point, GridDragDropObject *dragObject) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVector<GridColumnElementGraphic *> m_items; // children of the area
    GridFieldChooserProvider *m_provider; // not owned
    GridColumnChooseArea *m_area; // owned; the root primitive
    bool m_dragHighlight = false;
};

// The root primitive of a field-chooser page; shows the provider's hint while empty.
class TVL_EXPORT GridColumnChooseArea : public GridScrollableGraphicPrimitive
{
    Q_OBJECT

public:
    explicit GridColumnChooseArea(QWidget *site);

    void paintEvent(QPainter *painter) override;
};

} // namespace Tavlon
