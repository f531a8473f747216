#pragma once

#include "gridheaderpanelgraphic.h"
#include "tvlexport.h"

#include <QList>

class QFont;

namespace Tavlon {

class GridTableColumnBase;
class GridTableColumnGraphic;
class GridTableColumnQuickButtonGraphic;
class GridTableGroupPanelGraphic;
class GridTableView;
class GridTableViewGraphic;

// The header band of a table view: the group-by panel with a staircase of
// boxes for the grouped columns, then the row of column sections in visual
// order with the quick-customisation button at its left end. Fixed columns
// stay out of horizontal scrolling: left-fixed ones at the left, right-fixed
// ones at the right edge of the data area.
class TVL_EXPORT GridTableHeaderGraphic : public GridHeaderPanelGraphic
{
    Q_OBJECT

public:
    GridTableHeaderGraphic(GridTableViewGraphic *parent, GridTableView *view);
    ~GridTableHeaderGraphic() override;

    GridTableView *view() const { return m_view; }
    GridTableColumnQuickButtonGraphic *quickButton() const { return m_quickButton; }
    GridTableGroupPanelGraphic *groupPanel() const { return m_groupPanel; }
    // One section per shown column, in the order they were made.
    const QList<GridTableColumnGraphic *> &columnGraphics() const { return m_columnGraphics; }

    bool isGroupPanelVisible() const override;
    // Sets the panel's flag only; the caller lays the view out.
    void setGroupPanelVisible(bool visible) override;

    // The quick button is shown with the column header while enabled.
    virtual void updateQuickButtons();
    // 15 while the quick button is enabled, else 0.
    virtual int quickButtonWidth() const;
    // Places the quick button and the shown sections from origin; answers
    // the total width and the height the sections take (0 with the column
    // header hidden).
    virtual QSize layoutColumns(const QPoint &origin);
    void updateLayout() override;

    // Results of the last layout.
    int contentWidth() const { return m_contentWidth; }
    int fixedLeftWidth() const { return m_fixedLeftWidth; }
    int fixedRightWidth() const { return m_fixedRightWidth; }
    // Where the row of sections starts (below the group panel) and how high it is, shown or not.
    int columnAreaTop() const { return m_columnAreaTop; }
    int columnAreaHeight() const { return m_columnAreaHeight; }

    GridTableColumnGraphic *createColumnGraphic(GridTableColumnBase *column);
    // A section not made by this header is left alone.
    void removeColumnGraphic(GridTableColumnGraphic *section);

    // The caption's width in the font plus 30.
    static int captionWidth(const QFont &font, const QString &caption);

    static constexpr int GroupPanelHeight = 40;
    static constexpr int StairStep = 7;
    static constexpr int StairGap = 5;
    static constexpr int QuickButtonWidth = 15;

protected:
    // For a header that places its sections its own way: the results the last layout answers.
    void setLayoutResults(int fixedLeftWidth, int fixedRightWidth, int columnAreaTop, int columnAreaHeight);

private:
    void layoutGroupPanel(int *panelHeight);

    GridTableColumnQuickButtonGraphic *m_quickButton; // child primitive
    int m_fixedLeftWidth = -1;
    int m_fixedRightWidth = -1;
    GridTableView *m_view; // not owned
    GridTableGroupPanelGraphic *m_groupPanel; // child primitive; deleted first by the destructor
    QList<GridTableColumnGraphic *> m_columnGraphics; // children
    int m_contentWidth = -1;
    int m_columnAreaTop = 0;
    int m_columnAreaHeight = 0;
    QList<GridTableColumnBase *> m_shownColumns; // reused by every layout
};

} // namespace Tavlon
