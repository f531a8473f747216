#pragma once

#include "gridtabledragcolumnobject.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBandedTableView;

// The drag of a banded column's or a band's header section. Besides what the
// column drag does, a column may change band, band row or open a new band row,
// and a band may be reordered among its siblings, moved to another parent, or
// put above or below another band.
class TVL_EXPORT GridBandedTableDragColumnObject : public GridTableDragColumnObject
{
public:
    // The band drop mode of a drop beside a band, or of a column.
    static constexpr int NoBandMove = 0;

    GridBandedTableDragColumnObject(
        GridBandedTableView *view, const QPoint &pressPoint, GridColumnBase *column, GridGraphicPrimitive *source);

    GridBandedTableView *bandedView() const;

    // The band (index in the band list) the dragged object goes to, -1 for none.
    int targetBandIndex() const { return m_targetBandIndex; }
    void setTargetBandIndex(int index) { m_targetBandIndex = index; }
    // The band row the dragged column moves to, -1 for none.
    int targetRowIndex() const { return m_targetRowIndex; }
    void setTargetRowIndex(int row) { m_targetRowIndex = row; }
    // The band row at which a new row opens for the dragged column, -1 for none.
    int newRowIndex() const { return m_newRowIndex; }
    void setNewRowIndex(int row) { m_newRowIndex = row; }
    // NoBandMove, or a GridBandedTableView::BandMove for a band dropped above or below the target band.
    int bandDropMode() const { return m_bandDropMode; }
    void setBandDropMode(int mode) { m_bandDropMode = mode; }

    void dropped() override;
    bool dragOverColumn(const QPoint &point, GridColumnBase *target) override;
    void resetTarget() override;
    // The base answer for the object's top-level band.
    void horizontalScrollArea(GridColumnBase *column, QPoint *topLeft, int *width) const override;

private:
    bool dragBandOverColumn(const QPoint &point, GridColumnBase *target);
    bool dragBandOverBand(const QPoint &point, GridColumnBase *target);
    bool dragColumnOverColumn(const QPoint &point, GridColumnBase *target);
    bool dragColumnOverBand(const QPoint &point, GridColumnBase *target);
    // The left and right arrows along the top (DropAbove) or bottom (DropBelow)
    // edge of the target's section, over the target band's extent.
    void showVerticalArrows(GridColumnBase *target, int zone);

    int m_targetBandIndex = -1;
    int m_targetRowIndex = -1;
    int m_newRowIndex = -1;
    int m_bandDropMode = NoBandMove;
};

} // namespace Tavlon
