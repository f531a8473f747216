#pragma once

#include "gridfloattoolwidget.h"
#include "tvlexport.h"

#include <QPointer>

namespace Tavlon {

class GridColumnBase;
class GridGraphicPrimitive;

// The translucent image of a dragged header section (a column or a band)
// that follows the mouse. It keeps the size the section had when the drag
// began.
class TVL_EXPORT DragColumnWidget : public GridFloatToolWidget
{
public:
    DragColumnWidget(GridColumnBase *column, GridGraphicPrimitive *source);

    GridColumnBase *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GridColumnBase *m_column; // not owned
    QPointer<GridGraphicPrimitive> m_source; // not owned; may go first
};

} // namespace Tavlon
