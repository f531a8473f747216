#pragma once

// Not installed: the banded view's band lists and the state of its bands and columns.

#include "gridbandedtablecolumn.h"
#include "gridbandedtableview.h"
#include "gridtableband.h"
#include "gridtablecolumn_p.h"
#include "gridtableview_p.h"
#include "tvlexport.h"

#include <QFont>
#include <QList>

class QStyle;

namespace Tavlon {

class TVL_EXPORT GridTableBandPrivate : public GridTableColumnBasePrivate
{
    Q_DECLARE_PUBLIC(GridTableBand)

public:
    GridTableBandPrivate();
    ~GridTableBandPrivate() override;

    static GridTableBandPrivate *get(GridTableBand *band) { return band->d_func(); }
    static const GridTableBandPrivate *get(const GridTableBand *band) { return band->d_func(); }

    QList<GridBandedTableColumn *> columns; // the view's
    QList<GridTableBand *> childBands; // the view's
    GridTableBand *parentBand = nullptr;
};

class TVL_EXPORT GridBandedTableColumnPrivate : public GridTableColumnPrivate
{
    Q_DECLARE_PUBLIC(GridBandedTableColumn)

public:
    GridBandedTableColumnPrivate();
    ~GridBandedTableColumnPrivate() override;

    static GridBandedTableColumnPrivate *get(GridBandedTableColumn *column) { return column->d_func(); }
    static const GridBandedTableColumnPrivate *get(const GridBandedTableColumn *column) { return column->d_func(); }

    int rowIndex = 0;
    int rowSpan = 1;
    GridTableBand *band = nullptr; // the view's
    bool rowSizingEnabled = true;
};

class TVL_EXPORT GridBandedTableViewPrivate : public GridTableViewPrivate
{
    Q_DECLARE_PUBLIC(GridBandedTableView)

public:
    GridBandedTableViewPrivate();
    ~GridBandedTableViewPrivate() override;

    static GridBandedTableViewPrivate *get(GridBandedTableView *view) { return view->d_func(); }
    static const GridBandedTableViewPrivate *get(const GridBandedTableView *view) { return view->d_func(); }

    // The band of a column, the parent of a band; null for anything else.
    static GridTableBand *owner(const GridColumnBase *object);
    // The last owner up the chain, the band itself without one; null for a column without band.
    static GridTableBand *topLevelBand(const GridColumnBase *object);
    // The width in use: the section's while there is one.
    static int currentWidth(const GridTableColumnBase *object);
    // Sets the wanted width and the section's as they are, without limits.
    static void setRawWidth(GridTableColumnBase *object, int width);

    // The list that holds the band: its parent's child list or the top-level list.
    QList<GridTableBand *> &siblingList(GridTableBand *band);
    // Takes the band out of its parent's child list or the top-level list.
    void detachBand(GridTableBand *band);
    // Sections of the band's whole subtree take its fixed kind again.
    void reregisterSubtree(GridTableBand *band);
    // Closes the row when no column of the band is left in it.
    void compactRows(GridTableBand *band, int row);
    // Every shown object below the band, depth first.
    void collectSubtree(GridTableBand *band, QList<GridTableColumnBase *> *list) const;
    // The section height of the band font, measured once per font and style.
    int bandSectionHeight() const;

    QList<GridTableBand *> bands; // owned; the position is the band's index
    QList<GridTableBand *> topLevelBands; // the bands'
    GridFieldChooserBandProviderImpl *bandProvider = nullptr; // owned
    int bandLineCount = 0;
    mutable int bandHeight = -1;
    mutable QFont bandHeightFont;
    mutable QStyle *bandHeightStyle = nullptr; // not owned
};

} // namespace Tavlon
