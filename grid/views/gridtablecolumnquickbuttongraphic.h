#pragma once

#include "gridgraphicprimitive.h"
#include "quickcustomizationpopup.h"
#include "tvlexport.h"

#include <QPixmap>
#include <QPointer>

namespace Tavlon {

class GridFieldChooserProvider;
class GridTableHeaderGraphic;

// The quick-customisation button at the left end of the header's sections,
// 15 pixels wide. A press opens a popup below it that shows and hides the
// provider's columns. While disabled it takes no width in the header.
class TVL_EXPORT GridTableColumnQuickButtonGraphic : public GridGraphicPrimitive
{
public:
    GridTableColumnQuickButtonGraphic(GridTableHeaderGraphic *header, GridFieldChooserProvider *provider);
    ~GridTableColumnQuickButtonGraphic() override;

    GridFieldChooserProvider *provider() const { return m_provider; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Rows the popup shows at most; 0 shows all.
    int maxVisibleRows() const;
    void setMaxVisibleRows(int rows);
    // A child widget of the grid; deleted with the button or the grid, whichever goes first.
    QuickCustomizationPopup *popup() const { return m_popup; }

    void paintEvent(QPainter *painter) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;

private:
    bool m_enabled = true;
    GridFieldChooserProvider *m_provider; // not owned; the view's
    QPointer<QuickCustomizationPopup> m_popup; // owned; a child widget of the grid
    QPixmap m_image;
};

} // namespace Tavlon
