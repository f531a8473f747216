#include "gridtablegrouprowgraphic.h"

#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"

namespace Tavlon {

GridTableGroupRowGraphic::GridTableGroupRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
    , m_branchButton(nullptr)
{
    setLayer(70);
    m_branchButton = new GridTableGroupBranchButton(row, this);
    applyBorders();
}

void GridTableGroupRowGraphic::applyBorders()
{
    const GridTableViewOptions *options = m_row->view()->options();
    setBorderRight(options->verticalLineWidth());
    int bottom = options->horizontalLineWidth();
    if (bottom > 0 && options->appearanceStyle() == GridTableViewOptions::FlatAppearance)
        ++bottom;
    setBorderBottom(bottom);
    setBrush(options->gridLineBrush());
}

void GridTableGroupRowGraphic::geometryChanged(const QRect &rect)
{
    GridGraphicPrimitive::geometryChanged(rect);
    m_branchButton->setGeometry(QRect(0, 0, 20, rect.height()));
}

void GridTableGroupRowGraphic::paintBorder(QPainter *) { }

GridTableGroupBranchButton::GridTableGroupBranchButton(GridTableVirtualRow *row, GridTableGroupRowGraphic *groupRow)
    : GridGraphicPrimitive(groupRow->site(), groupRow, QRect())
    , m_row(row)
{
    setLayer(75);
}

} // namespace Tavlon
