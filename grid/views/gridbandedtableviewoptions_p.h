/*
 * Holds the values behind the band options as plain fields, with no logic of its own. It extends
 * the table view's private options, and Q_DECLARE_PUBLIC gives the typed way back to the public
 * class.
 */
#pragma once

// Not installed: the banded view's band settings.

#include "gridbandedtableviewoptions.h"
#include "gridtableviewoptions_p.h"
#include "tvlexport.h"

#include <QFont>
#include <QPen>

namespace Tavlon {

class TVL_EXPORT GridBandedTableViewOptionsPrivate : public GridTableViewOptionsPrivate
{
    Q_DECLARE_PUBLIC(GridBandedTableViewOptions)

public:
    GridBandedTableViewOptionsPrivate();
    ~GridBandedTableViewOptionsPrivate() override;

    // The switches default to on; the two numbers default to the values that set no limit, 0 for
    // rows and -1 for height.
    bool bandsHeaderVisible = true;
    bool bandQuickCustomizationEnabled = true;
    bool bandToolTipEnabled = true;
    int bandQuickCustomizationMaxRows = 0;
    bool bandRemovingEnabled = true;
    bool bandDraggingEnabled = true;
    bool bandNestingEnabled = true;
    bool columnRowChangeEnabled = true;
    bool columnRowSizingEnabled = true;
    bool bandSizingEnabled = true;
    QPen bandPen;
    QFont bandFont;
    int bandMinimumHeight = -1;
};

} // namespace Tavlon
