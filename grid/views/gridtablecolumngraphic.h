#pragma once

#include "effectsettings.h"
#include "gridcolumngraphic.h"
#include "tvlexport.h"

namespace Tavlon {

class GridColumnEditorGraphic;
class GridTableColumnBase;
class GridTableView;

// The header section of one column (or band): painted through the style,
// cross-faded over 200 ms when pressed or hovered. A press in the 4-pixel
// zones at its edges sizes a column, elsewhere it drags the column; a left
// click sorts. A caption cut off by the view shows as tool tip.
class TVL_EXPORT GridTableColumnGraphic : public GridColumnGraphic
{
    Q_OBJECT

public:
    enum SizingKind { NoSizing = 0, WidthSizing = 1, RowSpanSizing = 2 };

    explicit GridTableColumnGraphic(GridTableColumnBase *column);
    ~GridTableColumnGraphic() override;

    GridTableColumnBase *tableColumn() const;
    GridTableView *view() const;
    GridGraphicPrimitive *editorGraphic() const override;
    // The last painted look, for the cross-fade of the next paint.
    const EffectSettings &effectSettings() const { return m_effectSettings; }

    // A fixed section does not scroll and is not clipped to the header's scrolled band.
    void updateFixedKind();
    void createEditorGraphic();
    void deleteEditorGraphic();
    // The column a press at the local point sizes and how; false outside the zones.
    bool sizingHitTest(const QPoint &point, GridTableColumnBase **column, int *kind) const;

    void updateLayout() override;
    void paintEvent(QPainter *painter) override;
    void mouseMoveEvent(const QPoint &point, QMouseEvent *event) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseReleaseEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    bool checkDragStart(const QPoint &point) override;
    void startDragDrop() override;
    // A column drag answers where it would drop over this section.
    bool acceptDrop(const QPoint &point, GridDragDropObject *dragObject) override;
    GridDragDropObject *createDragDropObject(const QPoint &point) override;

    static constexpr int SizingZone = 4;
    static constexpr int FadeDuration = 200; // milliseconds

private:
    EffectSettings m_effectSettings;
    GridColumnEditorGraphic *m_editorGraphic = nullptr; // child primitive
};

} // namespace Tavlon
