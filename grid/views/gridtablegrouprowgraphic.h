#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableGroupBranchButton;
class GridTableVirtualRow;

// The row of a group: its caption and the button that expands it.
class TVL_EXPORT GridTableGroupRowGraphic : public GridGraphicPrimitive
{
public:
    GridTableGroupRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);

    GridTableVirtualRow *virtualRow() const { return m_row; }
    GridTableGroupBranchButton *branchButton() const { return m_branchButton; }

    // Grid-line borders from the options.
    void applyBorders();

    void geometryChanged(const QRect &rect) override;
    // The row draws its own lines.
    void paintBorder(QPainter *painter) override;

private:
    GridTableVirtualRow *m_row; // not owned; owns this graphic
    GridTableGroupBranchButton *m_branchButton; // child primitive
};

// The expand button in the first 20 pixels of a group row.
class TVL_EXPORT GridTableGroupBranchButton : public GridGraphicPrimitive
{
public:
    GridTableGroupBranchButton(GridTableVirtualRow *row, GridTableGroupRowGraphic *groupRow);

    GridTableVirtualRow *virtualRow() const { return m_row; }
    // The group row's background, stored before each paint.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

private:
    GridTableVirtualRow *m_row; // not owned
    QColor m_backgroundColor;
};

} // namespace Tavlon
