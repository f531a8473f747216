#pragma once

#include "gridtableheadergraphic.h"
#include "tvlexport.h"

#include <QList>

namespace Tavlon {

class GridBandedTableView;
class GridTableBand;

// The header of a banded table view: the band sections row by row, one row
// per nesting level with leaf bands reaching down to the last band row,
// then each leaf band's columns in its band rows. A second quick button
// shows and hides the bands.
class TVL_EXPORT GridBandedTableHeaderGraphic : public GridTableHeaderGraphic
{
    Q_OBJECT

public:
    GridBandedTableHeaderGraphic(GridTableViewGraphic *parent, GridBandedTableView *view);
    ~GridBandedTableHeaderGraphic() override;

    GridBandedTableView *bandedView() const { return m_view; }
    GridTableColumnQuickButtonGraphic *bandQuickButton() const { return m_bandQuickButton; }
    // One section per shown band, in the order they were made.
    const QList<GridTableColumnGraphic *> &bandGraphics() const { return m_bandGraphics; }

    GridTableColumnGraphic *createBandGraphic(GridTableBand *band);
    // A section not made by this header is left alone.
    void removeBandGraphic(GridTableColumnGraphic *section);

    // Both buttons are shown, each with its header, while either is enabled;
    // a disabled one draws as an empty section.
    void updateQuickButtons() override;
    int quickButtonWidth() const override;
    QSize layoutColumns(const QPoint &origin) override;
    // Places the band sections from origin; answers their total width and the band rows' height.
    virtual QSize layoutBands(const QPoint &origin);

private:
    void layoutBand(GridTableBand *band, const QPoint &origin, int depth, int rowHeight);

    GridTableColumnQuickButtonGraphic *m_bandQuickButton; // child primitive
    GridBandedTableView *m_view; // not owned
    QList<GridTableColumnGraphic *> m_bandGraphics; // children
};

} // namespace Tavlon
