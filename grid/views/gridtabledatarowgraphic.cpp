/*
 * Keeps one cell graphic per table column for a data row, lines the cells up with the header
 * sections, and paints their backgrounds, grid lines and the focused-row panel. Cells are added
 * and removed by column, columnChanged() sorts them into fixed and scrolled ones, and
 * layoutCells() gives them the geometry that paintEvent() relies on. All rows share one list view,
 * which is handed to the style for the panel and lives as long as some row holds a use of it.
 */
#include "gridtabledatarowgraphic.h"

#include "grid.h"
#include "griddrawing.h"
#include "gridmodelcontroller.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablerowdecoration_p.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QListView>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleOptionViewItem>

namespace Tavlon {

namespace {

QPointer<QListView> s_panelWidget;
int s_panelUsers = 0;

} // namespace

// Pairs with release(): a row takes its use in the constructor and gives it back in the
// destructor.
void GridTableRowPanel::acquire()
{
    ++s_panelUsers;
}

void GridTableRowPanel::release()
{
    // The last user deletes the widget, if one was ever made. The pointer then becomes null, so a
    // later widget() call creates a new one.
    if (--s_panelUsers == 0)
        delete s_panelWidget.data();
}

QListView *GridTableRowPanel::widget()
{
    if (!s_panelWidget)
        s_panelWidget = new QListView;
    return s_panelWidget;
}

// The cache may drop entries at any time, so the pixmap is made again whenever the lookup fails.
QPixmap cachedMaskedPixmap(const QString &fileName)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(fileName, &pixmap)) {
        pixmap = makeMaskedPixmap(fileName);
        QPixmapCache::insert(fileName, pixmap);
    }
    return pixmap;
}

GridTableDataRowGraphic::GridTableDataRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridScrollableGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
{
    setLayer(5);
    setScrollBarsPolicy(Never);
    GridTableRowPanel::acquire();
}

GridTableDataRowGraphic::~GridTableDataRowGraphic()
{
    // The map is emptied before the cells are deleted, so a lookup made during their destruction
    // finds nothing instead of a dangling pointer.
    const auto cells = m_cells;
    m_cells.clear();
    qDeleteAll(cells);
    GridTableRowPanel::release();
}

void GridTableDataRowGraphic::addCell(GridColumnBase *column)
{
    auto *tableColumn = qobject_cast<GridTableColumn *>(column);
    if (!tableColumn)
        return;
    // Replaces an existing cell of the column, so there is never more than one; take() gives null
    // when there is none, and deleting that does nothing.
    delete m_cells.take(column);
    auto *cell = new GridTableCellGraphic(m_row->view(), this, m_row, column->dataBinding(), tableColumn);
    setFixedVertical(cell, true);
    m_cells.insert(column, cell);
}

void GridTableDataRowGraphic::removeCell(GridColumnBase *column)
{
    delete m_cells.take(column);
}

void GridTableDataRowGraphic::destroyEditor(GridColumnBase *column)
{
    if (GridTableCellGraphic *cell = m_cells.value(column))
        cell->destroyEditor();
}

// A fixed column's cell leaves the viewport and so stays put when the row scrolls sideways; other
// cells are put into it. The cast holds because addCell() accepts table columns only.
void GridTableDataRowGraphic::columnChanged(GridColumnBase *column)
{
    GridTableCellGraphic *cell = m_cells.value(column);
    if (!cell)
        return;
    const bool fixed = static_cast<GridTableColumnBase *>(column)->fixedKind() != GridTableColumnBase::NotFixed;
    setFixedHorizontal(cell, fixed);
    if (fixed)
        viewport()->remove(cell);
    else
        viewport()->add(cell);
}

void GridTableDataRowGraphic::invalidateCells()
{
    for (GridTableCellGraphic *cell : qAsConst(m_cells))
        cell->setDirty(true);
    update();
}

void GridTableDataRowGraphic::layoutCells()
{
    GridTableView *view = m_row->view();
    const GridTableViewOptions *options = view->options();
    setBorderRight(options->verticalLineWidth());
    setBorderBottom(options->horizontalLineWidth());
    setBrush(options->gridLineBrush());

    int indent = 0;
    if (!m_row->isNewItemRow()) {
        const int groups = view->controller()->groupColumnCount();
        // With two group columns the indent is 20 in the flat style and 40 otherwise.
        indent = 20 * (options->appearanceStyle() == GridTableViewOptions::FlatAppearance ? groups - 1 : groups);
    }
    const bool linesByRow = m_row->type() == GridTableVirtualRow::DataRow && m_row->engine()->lineCount() > 0;
    const GridTableHeaderGraphic *header = view->tableHeaderGraphic();
    const int shiftX = view->quickButtonWidth();
    const int shiftY = header->columnAreaTop();
    const int lineWidth = options->horizontalLineWidth();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        GridColumnBase *column = it.key();
        GridTableCellGraphic *cell = it.value();
        const bool visible = column->isVisible();
        cell->setVisible(visible);
        if (!visible || !column->columnGraphic())
            continue;
        // Section rectangles include the quick button and whatever lies above the column area; the
        // row has neither.
        QRect rect = column->columnGraphic()->geometry().translated(-shiftX, -shiftY);
        if (view->columnHasGroupIndent(column))
            rect.setLeft(rect.left() + indent);
        if (linesByRow) {
            // Only the horizontal extent comes from the header here; the cell keeps the top and
            // bottom it already has.
            rect.setTop(cell->geometry().top());
            rect.setBottom(cell->geometry().bottom());
        } else {
            if (m_row->isNewItemRow() && options->newRowPlace() == GridTableViewOptions::NewRowAtBottom)
                rect.translate(0, 5);
            rect.setBottom(rect.bottom() + view->columnRowSpan(column) * lineWidth);
            rect.translate(0, lineWidth * GridTableViewPrivate::columnLine(column));
        }
        cell->applyBorders();
        cell->setGeometry(rect);
        cell->setLayer(10);
    }
}

void GridTableDataRowGraphic::paintEvent(QPainter *painter)
{
    GridTableView *view = m_row->view();
    const GridTableViewOptions *options = view->options();
    const bool rowModes = options->isRowSelection();
    const QRect rowRect(0, 0, width(), height());
    QRect panel = rowRect.translated(scrollX(), 0);
    // Scrolled cells are clipped to this area, so they can't paint over the fixed ones beside it.
    const QRect scrolling = viewport()->rect() & rowRect;
    // A strip uncovered by a scroll paints the few cells it crosses, not the row.
    const QRect painted = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect() : rowRect;
    // The focused row's panel follows the focused cell, wherever that is.
    const bool panelShown = options->isFocusedRowPanelVisible() && m_row->isFocused();
    bool anyHovered = false;

    for (GridTableCellGraphic *cell : qAsConst(m_cells)) {
        if (!cell->isVisible())
            continue;
        // Collected before the skip below, so hovered cells outside the painted strip count too.
        anyHovered |= cell->isHovered();
        const bool scrolls = viewport()->contains(cell);
        QRect rect = cell->geometry();
        if (scrolls)
            rect.translate(-scrollX(), 0);
        QRect filled = rect;
        // Reaches back over the neighbour's grid line. With a line width of 1, a cell starting at
        // 100 fills from 99, where the previous cell draws its right line, so painting either cell
        // alone restores the line.
        if (filled.left() > 0)
            filled.setLeft(filled.left() - cell->borderRight());
        if (filled.top() >= 1)
            filled.setTop(filled.top() - cell->borderBottom());
        const QRect clip = scrolls ? scrolling : filled;
        // With the panel shown no cell is skipped, because the loop has to reach the focused one
        // to learn the panel's rectangle.
        if (!panelShown && !(filled & clip).intersects(painted))
            continue;

        GridCellStyleOption option;
        cell->initStyleOption(&option);
        cell->setPaintOption(option);
        QPalette::ColorRole role = QPalette::Base;
        // Selection wins over State_On when both are set.
        if (option.state & QStyle::State_Selected)
            role = QPalette::Highlight;
        else if (option.state & QStyle::State_On)
            role = QPalette::AlternateBase;
        painter->fillRect(filled & clip, option.palette.brush(option.palette.currentColorGroup(), role));

        const QBrush &lines = cell->brush();
        const int vertical = cell->borderRight();
        const int horizontal = cell->borderBottom();
        if (vertical > 0) {
            // No line is drawn along the outer edge of the row; the tests for the other three
            // sides serve the same purpose.
            if (filled.left() + cell->borderLeft() > 0)
                painter->fillRect(QRect(filled.left(), filled.top(), vertical, filled.height()) & clip, lines);
            if (filled.right() < rowRect.right())
                painter->fillRect(
                    QRect(filled.right() - vertical + 1, filled.top(), vertical, filled.height()) & clip, lines);
        }
        if (horizontal > 0) {
            if (filled.top() + cell->borderTop() > 0)
                painter->fillRect(QRect(filled.left(), filled.top(), filled.width(), horizontal) & clip, lines);
            if (filled.bottom() < rowRect.bottom())
                painter->fillRect(
                    QRect(filled.left(), filled.bottom() - horizontal + 1, filled.width(), horizontal) & clip, lines);
        }
        // With row selection the panel spans the row instead of shrinking to the focused cell.
        if (!rowModes && (option.state & QStyle::State_HasFocus))
            panel = filled;
    }

    // Comes after the loop, since it needs the rectangle found there and has to lie over the cell
    // backgrounds.
    if (options->isFocusedRowPanelVisible() && m_row->isFocused()) {
        QStyleOptionViewItem option;
        Grid *grid = view->grid();
        option.initFrom(grid);
        option.rect = panel;
        if (const GridModelRow *row = m_row->modelRow())
            option.rect.setLeft(option.rect.left() + GridTableViewPrivate::get(view)->rowIndentWidth(row));
        option.state = QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled;
        if (!anyHovered)
            option.state |= QStyle::State_MouseOver;
        option.palette = options->cellPalette();
        option.showDecorationSelected = true;
        grid->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, GridTableRowPanel::widget());
    }
}

} // namespace Tavlon
