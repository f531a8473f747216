/*
 * Holds the settings of a table view and passes changes on to the view where they have to show at
 * once. The values live in a private object reached through Q_D, and the getters read them from
 * there. Setters fall into groups: some only store, some also request a layout, the separator
 * setters repaint the root primitive, and the header and quick customization setters work on the
 * header if there is one. Turning grouping off also ungroups the view's columns.
 * setAppearanceStyle is a preset that overwrites several other settings, so it belongs before any
 * individual adjustment.
 */
#include "gridtableviewoptions.h"
#include "gridtableviewoptions_p.h"

#include "grid.h"
#include "gridmodelcontroller.h"
#include "gridtablecolumnbase.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"

#include <QStyle>
#include <QStyleOptionViewItem>

namespace Tavlon {

GridTableViewOptionsPrivate::GridTableViewOptionsPrivate()
    : fixedSeparatorColor(Qt::black)
    , newRowText(QStringLiteral("Click here to add a new row"))
{
}

GridTableViewOptionsPrivate::~GridTableViewOptionsPrivate() = default;

// Allocates the private object and hands it to the constructor below, which does the real set-up.
GridTableViewOptions::GridTableViewOptions(GridTableView *view)
    : GridTableViewOptions(*new GridTableViewOptionsPrivate, view)
{
}

// Takes the private object from the caller, so a subclass can supply an extended one. The view
// must already belong to a grid, because the grid's style is queried here.
GridTableViewOptions::GridTableViewOptions(GridTableViewOptionsPrivate &dd, GridTableView *view)
    : GridViewOptions(dd, view)
{
    Q_D(GridTableViewOptions);
    Grid *grid = view->grid();
    QStyleOptionViewItem option;
    // Gives the style the grid's palette and state, from which it may derive the line color.
    option.initFrom(grid);
    // A style hint is a plain int, so an opaque color such as 0xFFC0C0C0 arrives as -4144960; the
    // cast brings back the bit pattern, and fromRgba then reads the top byte as alpha. The color
    // is taken once, at construction, and does not follow a later change of style.
    const QRgb color = QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid));
    d->gridLineBrush = QBrush(QColor::fromRgba(color), Qt::SolidPattern);
}

GridTableViewOptions::~GridTableViewOptions() = default;

GridTableView *GridTableViewOptions::tableView() const
{
    // The downcast holds because both constructors accept nothing but a GridTableView.
    return static_cast<GridTableView *>(view());
}

bool GridTableViewOptions::isColumnAutoWidth() const
{
    Q_D(const GridTableViewOptions);
    return d->columnAutoWidth;
}

bool GridTableViewOptions::isColumnHeaderVisible() const
{
    Q_D(const GridTableViewOptions);
    return d->columnHeaderVisible;
}

bool GridTableViewOptions::isQuickCustomizationEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->quickCustomizationEnabled;
}

bool GridTableViewOptions::isColumnToolTipEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->columnToolTipEnabled;
}

// One of the setters that only store: nothing is repainted or laid out here, and the new value
// counts from the next time it is read.
void GridTableViewOptions::setColumnToolTipEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->columnToolTipEnabled = enabled;
}

int GridTableViewOptions::quickCustomizationMaxRows() const
{
    Q_D(const GridTableViewOptions);
    return d->quickCustomizationMaxRows;
}

// The reference leads into the private object, so a caller who keeps it sees later changes and
// must not outlive the options. The other getters that return references behave the same way.
const QColor &GridTableViewOptions::fixedSeparatorColor() const
{
    Q_D(const GridTableViewOptions);
    return d->fixedSeparatorColor;
}

int GridTableViewOptions::fixedSeparatorWidth() const
{
    Q_D(const GridTableViewOptions);
    return d->fixedSeparatorWidth;
}

bool GridTableViewOptions::isColumnRemovingEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->columnRemovingEnabled;
}

void GridTableViewOptions::setColumnRemovingEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->columnRemovingEnabled = enabled;
}

bool GridTableViewOptions::isColumnDraggingEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->columnDraggingEnabled;
}

void GridTableViewOptions::setColumnDraggingEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->columnDraggingEnabled = enabled;
}

bool GridTableViewOptions::isHideGroupedColumns() const
{
    Q_D(const GridTableViewOptions);
    return d->hideGroupedColumns;
}

void GridTableViewOptions::setHideGroupedColumns(bool hide)
{
    Q_D(GridTableViewOptions);
    d->hideGroupedColumns = hide;
}

bool GridTableViewOptions::isColumnSizingEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->columnSizingEnabled;
}

void GridTableViewOptions::setColumnSizingEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->columnSizingEnabled = enabled;
}

bool GridTableViewOptions::isColumnGroupingEnabled() const
{
    Q_D(const GridTableViewOptions);
    return d->columnGroupingEnabled;
}

int GridTableViewOptions::gridLines() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLines;
}

int GridTableViewOptions::gridLineWidth() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLineWidth;
}

const QBrush &GridTableViewOptions::gridLineBrush() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLineBrush;
}

// Replaces pattern and color together, so a color set earlier through setGridLineColor is lost.
void GridTableViewOptions::setGridLineBrush(const QBrush &brush)
{
    Q_D(GridTableViewOptions);
    d->gridLineBrush = brush;
}

// The color has no storage of its own; it is the brush's color, whichever of the two setters was
// used last.
QColor GridTableViewOptions::gridLineColor() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLineBrush.color();
}

// Changes the color inside the brush and keeps its pattern. On a brush with the style Qt::NoBrush
// the color is stored but still paints nothing.
void GridTableViewOptions::setGridLineColor(const QColor &color)
{
    Q_D(GridTableViewOptions);
    d->gridLineBrush.setColor(color);
}

// The width that the horizontal lines really take up, 0 when they are switched off. With a line
// width of 2 and VerticalGridLines this gives 0 and verticalLineWidth gives 2. Geometry should use
// these two methods, because gridLineWidth keeps its value even when no lines are shown.
int GridTableViewOptions::horizontalLineWidth() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLines == BothGridLines || d->gridLines == HorizontalGridLines ? d->gridLineWidth : 0;
}

// The counterpart for vertical lines: with BothGridLines it returns the same width as
// horizontalLineWidth.
int GridTableViewOptions::verticalLineWidth() const
{
    Q_D(const GridTableViewOptions);
    return d->gridLines == BothGridLines || d->gridLines == VerticalGridLines ? d->gridLineWidth : 0;
}

bool GridTableViewOptions::isAlternatingRows() const
{
    Q_D(const GridTableViewOptions);
    return d->alternatingRows;
}

void GridTableViewOptions::setAlternatingRows(bool alternating)
{
    Q_D(GridTableViewOptions);
    d->alternatingRows = alternating;
}

int GridTableViewOptions::minimumHeaderHeight() const
{
    Q_D(const GridTableViewOptions);
    return d->minimumHeaderHeight;
}

int GridTableViewOptions::minimumGroupRowHeight() const
{
    Q_D(const GridTableViewOptions);
    return d->minimumGroupRowHeight;
}

int GridTableViewOptions::appearanceStyle() const
{
    Q_D(const GridTableViewOptions);
    return d->appearanceStyle;
}

int GridTableViewOptions::reservedStyle() const
{
    Q_D(const GridTableViewOptions);
    return d->reservedStyle;
}

const QPalette &GridTableViewOptions::cellPalette() const
{
    Q_D(const GridTableViewOptions);
    return d->cellPalette;
}

void GridTableViewOptions::setCellPalette(const QPalette &palette)
{
    Q_D(GridTableViewOptions);
    d->cellPalette = palette;
}

const QFont &GridTableViewOptions::cellFont() const
{
    Q_D(const GridTableViewOptions);
    return d->cellFont;
}

void GridTableViewOptions::setCellFont(const QFont &font)
{
    Q_D(GridTableViewOptions);
    d->cellFont = font;
}

// Overwrites what is stored for the level, including a palette that groupPalette put there itself.
// Other levels are not affected.
void GridTableViewOptions::setGroupPalette(int level, const QPalette &palette)
{
    Q_D(GridTableViewOptions);
    d->groupPalettes.insert(level, palette);
}

bool GridTableViewOptions::isFooterVisible() const
{
    Q_D(const GridTableViewOptions);
    return d->footerVisible;
}

bool GridTableViewOptions::isGroupFootersVisible() const
{
    Q_D(const GridTableViewOptions);
    return d->groupFootersVisible;
}

int GridTableViewOptions::newRowPlace() const
{
    Q_D(const GridTableViewOptions);
    return d->newRowPlace;
}

const QString &GridTableViewOptions::newRowText() const
{
    Q_D(const GridTableViewOptions);
    return d->newRowText;
}

void GridTableViewOptions::setNewRowText(const QString &text)
{
    Q_D(GridTableViewOptions);
    d->newRowText = text;
}

int GridTableViewOptions::selectionMode() const
{
    Q_D(const GridTableViewOptions);
    return d->selectionMode;
}

// Only records the mode; isMultiSelection and isRowSelection are worked out from it at each call,
// so there are no further flags to keep in step.
void GridTableViewOptions::setSelectionMode(int mode)
{
    Q_D(GridTableViewOptions);
    d->selectionMode = mode;
}

bool GridTableViewOptions::isFocusedRowPanelVisible() const
{
    Q_D(const GridTableViewOptions);
    return d->focusedRowPanelVisible;
}

void GridTableViewOptions::setFocusedRowPanelVisible(bool visible)
{
    Q_D(GridTableViewOptions);
    d->focusedRowPanelVisible = visible;
}

bool GridTableViewOptions::isRowAutoHeight() const
{
    Q_D(const GridTableViewOptions);
    return d->rowAutoHeight;
}

void GridTableViewOptions::setRowAutoHeight(bool autoHeight)
{
    Q_D(GridTableViewOptions);
    d->rowAutoHeight = autoHeight;
}

// Passed as an int here and in the setter, unlike the bool switches around it.
int GridTableViewOptions::isNewRowOpacityFixed() const
{
    Q_D(const GridTableViewOptions);
    return d->newRowOpacityFixed;
}

void GridTableViewOptions::setNewRowOpacityFixed(int fixed)
{
    Q_D(GridTableViewOptions);
    d->newRowOpacityFixed = fixed;
}

int GridTableViewOptions::newRowAnimationInterval() const
{
    Q_D(const GridTableViewOptions);
    return d->newRowAnimationInterval;
}

void GridTableViewOptions::setNewRowAnimationInterval(int interval)
{
    Q_D(GridTableViewOptions);
    d->newRowAnimationInterval = interval;
}

double GridTableViewOptions::newRowOpacity() const
{
    Q_D(const GridTableViewOptions);
    return d->newRowOpacity;
}

void GridTableViewOptions::setNewRowOpacity(double opacity)
{
    Q_D(GridTableViewOptions);
    d->newRowOpacity = opacity;
}

bool GridTableViewOptions::isHeaderMenuDisabled() const
{
    Q_D(const GridTableViewOptions);
    return d->headerMenuDisabled;
}

void GridTableViewOptions::setHeaderMenuDisabled(bool disabled)
{
    Q_D(GridTableViewOptions);
    d->headerMenuDisabled = disabled;
}

bool GridTableViewOptions::isSummaryMenuDisabled() const
{
    Q_D(const GridTableViewOptions);
    return d->summaryMenuDisabled;
}

void GridTableViewOptions::setSummaryMenuDisabled(bool disabled)
{
    Q_D(GridTableViewOptions);
    d->summaryMenuDisabled = disabled;
}

bool GridTableViewOptions::focusFollowsMouse() const
{
    Q_D(const GridTableViewOptions);
    return d->focusFollowsMouse;
}

void GridTableViewOptions::setFocusFollowsMouse(bool follow)
{
    Q_D(GridTableViewOptions);
    d->focusFollowsMouse = follow;
}

bool GridTableViewOptions::isImmediateScroll() const
{
    Q_D(const GridTableViewOptions);
    return d->immediateScroll;
}

void GridTableViewOptions::setImmediateScroll(bool immediate)
{
    Q_D(GridTableViewOptions);
    d->immediateScroll = immediate;
}

// Independent of isRowSelection: MultiRowSelection answers true to both, MultiCellSelection only
// to this one, SingleRowSelection only to the other. A new mode that allows several items has to
// be added here by hand.
bool GridTableViewOptions::isMultiSelection() const
{
    Q_D(const GridTableViewOptions);
    return d->selectionMode == MultiRowSelection || d->selectionMode == MultiCellSelection;
}

// A mode not listed here counts as not selecting rows, so a new row mode must be added to the
// test.
bool GridTableViewOptions::isRowSelection() const
{
    Q_D(const GridTableViewOptions);
    return d->selectionMode == SingleRowSelection || d->selectionMode == MultiRowSelection;
}

void GridTableViewOptions::setColumnAutoWidth(bool autoWidth)
{
    Q_D(GridTableViewOptions);
    // Held until the method returns, so the new flag is stored and the layout requested before the
    // update closes.
    GridViewUpdateLocker lock(tableView());
    d->columnAutoWidth = autoWidth;
    tableView()->requestLayout();
}

void GridTableViewOptions::setColumnHeaderVisible(bool visible)
{
    Q_D(GridTableViewOptions);
    // Stored ahead of everything else, because the sections take their visibility from it further
    // down. Without a header this is all that happens.
    d->columnHeaderVisible = visible;
    GridTableView *view = tableView();
    GridTableHeaderGraphic *header = view->tableHeaderGraphic();
    if (!header)
        return;
    {
        // The inner block ends the update before the quick buttons are refreshed, so they are
        // brought up to date after the sections.
        GridViewUpdateLocker lock(view);
        // The show path of every shown column gives its section the new visibility.
        const QList<GridColumnBase *> columns = view->visualColumns();
        // Walks a local copy of the list, so the loop stays valid if showing a column touches the
        // view's own list.
        for (GridColumnBase *column : columns) {
            // Hidden columns are passed over; calling setColumnVisible for them would bring them
            // into view.
            if (view->isColumnShown(column))
                view->setColumnVisible(column, true);
        }
    }
    header->updateQuickButtons();
}

void GridTableViewOptions::setQuickCustomizationEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->quickCustomizationEnabled = enabled;
    // The button has its own enabled state, which is set before the header refreshes its buttons.
    // With no header yet, only the stored flag changes.
    if (GridTableHeaderGraphic *header = tableView()->tableHeaderGraphic()) {
        header->quickButton()->setEnabled(enabled);
        header->updateQuickButtons();
    }
}

// The limit is kept here and copied to the header's button when a header exists, so changing the
// stored field alone would not reach a button already created.
void GridTableViewOptions::setQuickCustomizationMaxRows(int rows)
{
    Q_D(GridTableViewOptions);
    d->quickCustomizationMaxRows = rows;
    if (GridTableHeaderGraphic *header = tableView()->tableHeaderGraphic())
        header->quickButton()->setMaxVisibleRows(rows);
}

void GridTableViewOptions::setFixedSeparatorColor(const QColor &color)
{
    Q_D(GridTableViewOptions);
    d->fixedSeparatorColor = color;
    // A new color moves nothing, so a repaint of the root primitive is enough. The root may be
    // null, and then the color is just stored.
    if (GridViewGraphic *root = view()->viewGraphic())
        root->update();
}

void GridTableViewOptions::setFixedSeparatorWidth(int width)
{
    Q_D(GridTableViewOptions);
    d->fixedSeparatorWidth = width;
    if (GridViewGraphic *root = view()->viewGraphic())
        root->update();
}

// Turning this off drops the existing groups as well; turning it on again only sets the flag and
// does not bring them back.
void GridTableViewOptions::setColumnGroupingEnabled(bool enabled)
{
    Q_D(GridTableViewOptions);
    d->columnGroupingEnabled = enabled;
    if (!enabled) {
        // Through the view, so that its grouped columns follow the controller.
        tableView()->ungroupAll();
        // Comes second, to clear whatever group columns the controller still holds once the view's
        // columns have been released.
        view()->controller()->clearGroupColumns();
    }
}

// Ungroups before the base class records the change, so the view gives up its groups while
// grouping still counts as enabled. The separate flag of setColumnGroupingEnabled is not touched.
void GridTableViewOptions::setGroupingEnabled(bool enabled)
{
    if (!enabled)
        tableView()->ungroupAll();
    GridViewOptions::setGroupingEnabled(enabled);
}

void GridTableViewOptions::setGridLines(int lines)
{
    Q_D(GridTableViewOptions);
    d->gridLines = lines;
    // Switching lines on or off changes horizontalLineWidth and verticalLineWidth between 0 and
    // the line width, so sizes have to be computed anew and a repaint would not do.
    view()->requestLayout();
}

void GridTableViewOptions::setGridLineWidth(int width)
{
    Q_D(GridTableViewOptions);
    d->gridLineWidth = width;
    view()->requestLayout();
}

void GridTableViewOptions::setMinimumHeaderHeight(int height)
{
    Q_D(GridTableViewOptions);
    d->minimumHeaderHeight = height;
    view()->requestLayout();
}

void GridTableViewOptions::setMinimumGroupRowHeight(int height)
{
    Q_D(GridTableViewOptions);
    d->minimumGroupRowHeight = height;
    view()->requestLayout();
}

// Applies a whole look and overrides earlier choices for the settings it touches. Leaving the flat
// style is not an exact undo: the other branch does not write the grid lines, their color or the
// background color, so these keep their flat values.
void GridTableViewOptions::setAppearanceStyle(int style)
{
    Q_D(GridTableViewOptions);
    d->appearanceStyle = style;
    if (style == FlatAppearance) {
        // Lines and alternating rows are written straight to the fields, as the single layout
        // request at the end covers them.
        d->gridLines = HorizontalGridLines;
        setGridLineColor(QColor(QStringLiteral("#E3EFFF")));
        d->alternatingRows = false;
        // Goes through the setter, not the field, because the header's button has to be switched
        // as well.
        setQuickCustomizationEnabled(false);
        setBackgroundColor(Qt::white);
        setTransparentBackground(false);
    } else {
        d->alternatingRows = true;
        setQuickCustomizationEnabled(true);
        setTransparentBackground(true);
    }
    view()->requestLayout();
}

void GridTableViewOptions::setReservedStyle(int value)
{
    Q_D(GridTableViewOptions);
    d->reservedStyle = value;
    view()->requestLayout();
}

// The first query for a level without a palette stores the grid's current palette under it and
// returns that. From then on the level keeps this copy: after groupPalette(2) has been called, a
// new grid palette no longer shows at level 2 until setGroupPalette replaces it. The map is filled
// from a const method, so it has to stay mutable.
QPalette GridTableViewOptions::groupPalette(int level) const
{
    Q_D(const GridTableViewOptions);
    auto it = d->groupPalettes.find(level);
    if (it == d->groupPalettes.end())
        it = d->groupPalettes.insert(level, view()->grid()->palette());
    return it.value();
}

// Showing or hiding the footer changes the space left for the rows, hence the layout request. The
// same holds for the group footers below.
void GridTableViewOptions::setFooterVisible(bool visible)
{
    Q_D(GridTableViewOptions);
    d->footerVisible = visible;
    view()->requestLayout();
}

void GridTableViewOptions::setGroupFootersVisible(bool visible)
{
    Q_D(GridTableViewOptions);
    d->groupFootersVisible = visible;
    view()->requestLayout();
}

// The place is stored unchecked as an int, and the layout request lets the rows be arranged around
// the new position.
void GridTableViewOptions::setNewRowPlace(int place)
{
    Q_D(GridTableViewOptions);
    d->newRowPlace = place;
    view()->requestLayout();
}

} // namespace Tavlon
