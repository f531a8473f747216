#pragma once

#include "gridtableviewoptions.h"
#include "tvlexport.h"

#include <QFont>
#include <QPen>

namespace Tavlon {

class GridBandedTableView;
class GridBandedTableViewOptionsPrivate;

// The band settings of a banded table view over the table view's: the band
// header and its quick customisation, what users may do with bands and band
// rows, and the band captions' pen, font and row height.
class TVL_EXPORT GridBandedTableViewOptions : public GridTableViewOptions
{
    Q_OBJECT

public:
    explicit GridBandedTableViewOptions(GridBandedTableView *view);
    ~GridBandedTableViewOptions() override;

    GridBandedTableView *bandedView() const;

    // The band rows are shown above the column rows.
    bool isBandsHeaderVisible() const;
    void setBandsHeaderVisible(bool visible);
    bool isBandQuickCustomizationEnabled() const;
    void setBandQuickCustomizationEnabled(bool enabled);
    // A band section that is cut off shows its caption as tool tip.
    bool isBandToolTipEnabled() const;
    void setBandToolTipEnabled(bool enabled);
    // Rows the band popup shows at most; 0 shows all.
    int bandQuickCustomizationMaxRows() const;
    void setBandQuickCustomizationMaxRows(int rows);
    // Bands may be removed by dragging them out of the view.
    bool isBandRemovingEnabled() const;
    void setBandRemovingEnabled(bool enabled);
    bool isBandDraggingEnabled() const;
    void setBandDraggingEnabled(bool enabled);
    // A dragged band may be dropped above or below another band.
    bool isBandNestingEnabled() const;
    void setBandNestingEnabled(bool enabled);
    // A dragged column may change its band row or open a new one.
    bool isColumnRowChangeEnabled() const;
    void setColumnRowChangeEnabled(bool enabled);
    bool isColumnRowSizingEnabled() const;
    void setColumnRowSizingEnabled(bool enabled);
    bool isBandSizingEnabled() const;
    void setBandSizingEnabled(bool enabled);
    // Band captions; they take effect at the next paint or layout.
    const QPen &bandPen() const;
    void setBandPen(const QPen &pen);
    const QFont &bandFont() const;
    void setBandFont(const QFont &font);
    // Lower bound of a band row's height; -1 sets none.
    int bandMinimumHeight() const;
    void setBandMinimumHeight(int height);

protected:
    GridBandedTableViewOptions(GridBandedTableViewOptionsPrivate &dd, GridBandedTableView *view);

private:
    Q_DECLARE_PRIVATE(GridBandedTableViewOptions)
};

} // namespace Tavlon
