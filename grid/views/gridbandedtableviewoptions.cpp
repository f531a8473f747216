/*
 * Holds the settings that a banded view adds to the table view's options: the look of the bands,
 * and what may be done with bands and column rows. Each setter stores its value in the private
 * object first, so it is kept even while the view has no header graphic. The setters for the bands
 * header and the band quick button then pass the change on to the header graphic if there is one,
 * and the minimum height asks the view for a new layout. The other setters only store, and their
 * value counts from the next time it is read.
 */
#include "gridbandedtableviewoptions.h"
#include "gridbandedtableviewoptions_p.h"

#include "gridbandedtableheadergraphic.h"
#include "gridbandedtableview.h"
#include "gridtableband.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnquickbuttongraphic.h"

namespace Tavlon {

GridBandedTableViewOptionsPrivate::GridBandedTableViewOptionsPrivate() = default;

GridBandedTableViewOptionsPrivate::~GridBandedTableViewOptionsPrivate() = default;

// Creates the private object and delegates, so that the starting pen and font are set in one
// place, also for a subclass that brings its own private object.
GridBandedTableViewOptions::GridBandedTableViewOptions(GridBandedTableView *view)
    : GridBandedTableViewOptions(*new GridBandedTableViewOptionsPrivate, view)
{
}

GridBandedTableViewOptions::GridBandedTableViewOptions(GridBandedTableViewOptionsPrivate &dd, GridBandedTableView *view)
    : GridTableViewOptions(dd, view)
{
    Q_D(GridBandedTableViewOptions);
    // The pen and font start as copies of the table view options' own, which the base constructor
    // has to set up first. Later changes to those do not reach the bands, and the bold weight goes
    // to the copy only.
    d->bandPen = pen();
    d->bandFont = font();
    d->bandFont.setWeight(QFont::Bold);
}

GridBandedTableViewOptions::~GridBandedTableViewOptions() = default;

GridBandedTableView *GridBandedTableViewOptions::bandedView() const
{
    // The cast needs no check because both constructors accept only a banded view.
    return static_cast<GridBandedTableView *>(tableView());
}

bool GridBandedTableViewOptions::isBandsHeaderVisible() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandsHeaderVisible;
}

// Switches the sections of the existing bands one by one; the bands' own shown state is not
// changed.
void GridBandedTableViewOptions::setBandsHeaderVisible(bool visible)
{
    Q_D(GridBandedTableViewOptions);
    d->bandsHeaderVisible = visible;
    GridBandedTableView *view = bandedView();
    GridBandedTableHeaderGraphic *header = view->bandedHeaderGraphic();
    if (!header)
        return;
    // The lock lasts until the method returns, so all section changes and the quick button update
    // fall under one lock.
    GridViewUpdateLocker lock(view);
    for (int i = 0; i < view->bandCount(); ++i) {
        GridTableBand *band = view->band(i);
        // Bands without a section are passed over, and so are bands that are not shown. If the
        // second of three bands is hidden, turning the header on shows the first and third
        // sections and does not bring back the second.
        if (band->headerGraphic() && view->isColumnShown(band))
            band->headerGraphic()->setVisible(visible);
    }
    // Comes after the loop so that the quick buttons are updated against the final state of the
    // sections.
    header->updateQuickButtons();
}

bool GridBandedTableViewOptions::isBandQuickCustomizationEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandQuickCustomizationEnabled;
}

void GridBandedTableViewOptions::setBandQuickCustomizationEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandQuickCustomizationEnabled = enabled;
    if (GridBandedTableHeaderGraphic *header = bandedView()->bandedHeaderGraphic()) {
        // The button takes its new state before updateQuickButtons runs, so the update already
        // sees it. Only the header is tested for null; a header is expected to have its band quick
        // button.
        header->bandQuickButton()->setEnabled(enabled);
        header->updateQuickButtons();
    }
}

bool GridBandedTableViewOptions::isBandToolTipEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandToolTipEnabled;
}

void GridBandedTableViewOptions::setBandToolTipEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandToolTipEnabled = enabled;
}

int GridBandedTableViewOptions::bandQuickCustomizationMaxRows() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandQuickCustomizationMaxRows;
}

// The number is stored and handed to the button as it is, without a range check.
void GridBandedTableViewOptions::setBandQuickCustomizationMaxRows(int rows)
{
    Q_D(GridBandedTableViewOptions);
    d->bandQuickCustomizationMaxRows = rows;
    if (GridBandedTableHeaderGraphic *header = bandedView()->bandedHeaderGraphic())
        header->bandQuickButton()->setMaxVisibleRows(rows);
}

bool GridBandedTableViewOptions::isBandRemovingEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandRemovingEnabled;
}

void GridBandedTableViewOptions::setBandRemovingEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandRemovingEnabled = enabled;
}

bool GridBandedTableViewOptions::isBandDraggingEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandDraggingEnabled;
}

void GridBandedTableViewOptions::setBandDraggingEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandDraggingEnabled = enabled;
}

bool GridBandedTableViewOptions::isBandNestingEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandNestingEnabled;
}

// Bands that are already nested stay where they are; the band tree is not touched.
void GridBandedTableViewOptions::setBandNestingEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandNestingEnabled = enabled;
}

bool GridBandedTableViewOptions::isColumnRowChangeEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->columnRowChangeEnabled;
}

// Columns keep the band rows they are in when this is turned off.
void GridBandedTableViewOptions::setColumnRowChangeEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->columnRowChangeEnabled = enabled;
}

bool GridBandedTableViewOptions::isColumnRowSizingEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->columnRowSizingEnabled;
}

void GridBandedTableViewOptions::setColumnRowSizingEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->columnRowSizingEnabled = enabled;
}

bool GridBandedTableViewOptions::isBandSizingEnabled() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandSizingEnabled;
}

void GridBandedTableViewOptions::setBandSizingEnabled(bool enabled)
{
    Q_D(GridBandedTableViewOptions);
    d->bandSizingEnabled = enabled;
}

// The reference points into the options, so it shows the new pen after setBandPen. Copy it to keep
// the old one.
const QPen &GridBandedTableViewOptions::bandPen() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandPen;
}

void GridBandedTableViewOptions::setBandPen(const QPen &pen)
{
    Q_D(GridBandedTableViewOptions);
    d->bandPen = pen;
}

const QFont &GridBandedTableViewOptions::bandFont() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandFont;
}

// There is no measured height to clear here: the view keeps the font it measured with beside the
// band height.
void GridBandedTableViewOptions::setBandFont(const QFont &font)
{
    Q_D(GridBandedTableViewOptions);
    d->bandFont = font;
}

int GridBandedTableViewOptions::bandMinimumHeight() const
{
    Q_D(const GridBandedTableViewOptions);
    return d->bandMinimumHeight;
}

// The layout is requested on each call, even when the height stays the same.
void GridBandedTableViewOptions::setBandMinimumHeight(int height)
{
    Q_D(GridBandedTableViewOptions);
    d->bandMinimumHeight = height;
    bandedView()->requestLayout();
}

} // namespace Tavlon
