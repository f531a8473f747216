#pragma once

#include "gridembedwidgetgraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableColumnBase;
class GridTableColumnGraphic;

// Embeds a column's header-editor widget inside its header section, framed
// white, blue while the mouse is over it.
class TVL_EXPORT GridColumnEditorGraphic : public GridEmbedWidgetGraphic
{
public:
    GridColumnEditorGraphic(GridTableColumnGraphic *section, GridTableColumnBase *column);

    GridTableColumnBase *column() const { return m_column; }

    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;

private:
    GridTableColumnBase *m_column; // not owned
};

} // namespace Tavlon
