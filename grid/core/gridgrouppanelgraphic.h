#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QVector>

namespace Tavlon {

class GridColumnElementGraphic;
class GridViewBase;

// The group-by panel: a textured strip that holds a box for every grouped
// column, and shows a hint while there is none.
class TVL_EXPORT GridGroupPanelGraphic : public GridGraphicPrimitive
{
public:
    GridGroupPanelGraphic(GridViewBase *view, GridGraphicPrimitive *header);

    GridViewBase *view() const { return m_view; }
    // The boxes of the grouped columns, in panel order.
    const QVector<GridColumnElementGraphic *> &columnGraphics() const { return m_columnGraphics; }
    GridColumnElementGraphic *columnGraphicAt(int index) const;

    void paintEvent(QPainter *painter) override;
    virtual bool isGroupingArea() const { return true; }

protected:
    QVector<GridColumnElementGraphic *> m_columnGraphics; // children of the panel

private:
    GridViewBase *m_view; // not owned
};

} // namespace Tavlon
