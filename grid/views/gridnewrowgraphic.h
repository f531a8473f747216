#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;

// The prompt of the new-item row; a click on it adds a row.
class TVL_EXPORT GridNewRowGraphic : public GridGraphicPrimitive
{
public:
    GridNewRowGraphic(GridTableView *view, GridGraphicPrimitive *parent);

    GridTableView *view() const { return m_view; }
    // The part of the prompt, in local coordinates, that the view shows; the text is centred in it.
    QRect visibleTextRect() const;

    void paintEvent(QPainter *painter) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
