#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

namespace Tavlon {

class GridFieldChooserProvider;
class GridTableHeaderGraphic;

// The quick-customisation button at the left end of the header's sections,
// 15 pixels wide. While disabled it takes no width in the header.
class TVL_EXPORT GridTableColumnQuickButtonGraphic : public GridGraphicPrimitive
{
public:
    GridTableColumnQuickButtonGraphic(GridTableHeaderGraphic *header, GridFieldChooserProvider *provider);

    GridFieldChooserProvider *provider() const { return m_provider; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Rows the popup shows at most; 0 shows all.
    int maxVisibleRows() const { return m_maxVisibleRows; }
    void setMaxVisibleRows(int rows) { m_maxVisibleRows = rows; }

    void paintEvent(QPainter *painter) override;

private:
    bool m_enabled = true;
    GridFieldChooserProvider *m_provider; // not owned; the view's
    int m_maxVisibleRows = 0;
};

} // namespace Tavlon
