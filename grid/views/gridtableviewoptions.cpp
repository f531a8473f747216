#include "gridtableviewoptions.h"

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

GridTableViewOptions::GridTableViewOptions(GridTableView *view)
    : GridViewOptions(view)
    , m_fixedSeparatorColor(Qt::black)
    , m_newRowText(QStringLiteral("Click here to add a new row"))
{
    Grid *grid = view->grid();
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const QRgb color = QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid));
    m_gridLineBrush = QBrush(QColor::fromRgba(color), Qt::SolidPattern);
}

GridTableViewOptions::~GridTableViewOptions() = default;

GridTableView *GridTableViewOptions::tableView() const
{
    return static_cast<GridTableView *>(view());
}

void GridTableViewOptions::setColumnAutoWidth(bool autoWidth)
{
    GridViewUpdateLocker lock(tableView());
    m_columnAutoWidth = autoWidth;
    tableView()->requestLayout();
}

void GridTableViewOptions::setColumnHeaderVisible(bool visible)
{
    m_columnHeaderVisible = visible;
    GridTableView *view = tableView();
    GridTableHeaderGraphic *header = view->tableHeaderGraphic();
    if (!header)
        return;
    {
        GridViewUpdateLocker lock(view);
        // The show path of every shown column gives its section the new visibility.
        const QList<GridColumnBase *> columns = view->visualColumns();
        for (GridColumnBase *column : columns) {
            if (view->isColumnShown(column))
                view->setColumnVisible(column, true);
        }
    }
    header->updateQuickButtons();
}

void GridTableViewOptions::setQuickCustomizationEnabled(bool enabled)
{
    m_quickCustomizationEnabled = enabled;
    if (GridTableHeaderGraphic *header = tableView()->tableHeaderGraphic()) {
        header->quickButton()->setEnabled(enabled);
        header->updateQuickButtons();
    }
}

void GridTableViewOptions::setQuickCustomizationMaxRows(int rows)
{
    m_quickCustomizationMaxRows = rows;
    if (GridTableHeaderGraphic *header = tableView()->tableHeaderGraphic())
        header->quickButton()->setMaxVisibleRows(rows);
}

void GridTableViewOptions::setFixedSeparatorColor(const QColor &color)
{
    m_fixedSeparatorColor = color;
    if (GridViewGraphic *root = view()->viewGraphic())
        root->update();
}

void GridTableViewOptions::setFixedSeparatorWidth(int width)
{
    m_fixedSeparatorWidth = width;
    if (GridViewGraphic *root = view()->viewGraphic())
        root->update();
}

void GridTableViewOptions::setColumnGroupingEnabled(bool enabled)
{
    m_columnGroupingEnabled = enabled;
    if (!enabled) {
        // Through the view, so that its grouped columns follow the controller.
        tableView()->ungroupAll();
        view()->controller()->clearGroupColumns();
    }
}

void GridTableViewOptions::setGroupingEnabled(bool enabled)
{
    if (!enabled)
        tableView()->ungroupAll();
    GridViewOptions::setGroupingEnabled(enabled);
}

void GridTableViewOptions::setGridLines(int lines)
{
    m_gridLines = lines;
    view()->requestLayout();
}

void GridTableViewOptions::setGridLineWidth(int width)
{
    m_gridLineWidth = width;
    view()->requestLayout();
}

void GridTableViewOptions::setMinimumHeaderHeight(int height)
{
    m_minimumHeaderHeight = height;
    view()->requestLayout();
}

void GridTableViewOptions::setMinimumGroupRowHeight(int height)
{
    m_minimumGroupRowHeight = height;
    view()->requestLayout();
}

void GridTableViewOptions::setAppearanceStyle(int style)
{
    m_appearanceStyle = style;
    if (style == FlatAppearance) {
        m_gridLines = 2;
        setGridLineColor(QColor(QStringLiteral("#E3EFFF")));
        m_alternatingRows = false;
        setQuickCustomizationEnabled(false);
        setBackgroundColor(Qt::white);
        setTransparentBackground(false);
    } else {
        m_alternatingRows = true;
        setQuickCustomizationEnabled(true);
        setTransparentBackground(true);
    }
    view()->requestLayout();
}

void GridTableViewOptions::setReservedStyle(int value)
{
    m_reservedStyle = value;
    view()->requestLayout();
}

QPalette GridTableViewOptions::groupPalette(int level) const
{
    auto it = m_groupPalettes.find(level);
    if (it == m_groupPalettes.end())
        it = m_groupPalettes.insert(level, view()->grid()->palette());
    return it.value();
}

void GridTableViewOptions::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    view()->requestLayout();
}

void GridTableViewOptions::setGroupFootersVisible(bool visible)
{
    m_groupFootersVisible = visible;
    view()->requestLayout();
}

void GridTableViewOptions::setNewRowPlace(int place)
{
    m_newRowPlace = place;
    view()->requestLayout();
}

} // namespace Tavlon
