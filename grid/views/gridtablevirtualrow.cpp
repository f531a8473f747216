/*
 * Turns one bound view row into visible, placed primitives. createGraphics() comes first, as the
 * other methods use the primitives unchecked; then bind() records the row and its kind, and
 * setRect() stores the rectangle and runs layout(), which shows what that kind needs and hides the
 * rest. Binding alone does not place anything, so a new binding needs a layout after it even where
 * the rectangle stays the same. The selection, focus and alternation queries are answered from the
 * binding and the controller, not from stored flags.
 */
#include "gridtablevirtualrow.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridnewrowdelimetergraphic.h"
#include "gridnewrowgraphic.h"
#include "gridrowsgraphic.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablegroupindentgraphic.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablequickrowbuttongraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridvirtualtableengine.h"

namespace Tavlon {

// Height in pixels of the strip between the new-item row and the other rows. It is cut out of the
// slot's own rectangle, so the slot has to be given that much extra height.
static constexpr int NewRowDelimiter = 5;

GridTableVirtualRow::GridTableVirtualRow(GridVirtualTableEngine *engine, bool newItemRow)
    : m_engine(engine)
    , m_newItemRow(newItemRow)
{
}

// Deleting a null pointer does nothing, so a slot whose createGraphics() never ran can be
// destroyed too.
GridTableVirtualRow::~GridTableVirtualRow()
{
    delete m_quickRowButton;
    delete m_dataRow;
    delete m_groupRow;
    delete m_groupIndent;
    delete m_groupFooter;
    delete m_newRowGraphic;
    delete m_newRowDelimeter;
}

// To be called once per slot: a second call would overwrite the pointers and lose the first set of
// primitives.
void GridTableVirtualRow::createGraphics(GridTableView *view)
{
    m_view = view;
    GridScrollableGraphicPrimitive *root = view->tableViewGraphic();
    GridScrollableGraphicPrimitive *rows = view->rowsGraphic();
    // The new-item row hangs on the view's root graphic, apart from the rows. Prompt and delimiter
    // always go to the root and the group primitives always to the rows graphic, whichever kind of
    // slot this is; layout() keeps the unused ones hidden.
    GridScrollableGraphicPrimitive *parent = m_newItemRow ? root : rows;

    m_quickRowButton = new GridTableQuickRowButtonGraphic(this, parent);
    parent->setFixedHorizontal(m_quickRowButton, true);
    parent->setFixedVertical(m_quickRowButton, true);
    m_dataRow = new GridTableDataRowGraphic(this, parent);
    parent->setFixedHorizontal(m_dataRow, true);
    parent->setFixedVertical(m_dataRow, true);

    // Only the vertical fixing is settled here. The horizontal one depends on the header's fixed
    // columns and is decided anew at each layout by applyIndentFixing().
    m_groupRow = new GridTableGroupRowGraphic(this, rows);
    rows->setFixedVertical(m_groupRow, true);
    m_groupIndent = new GridTableGroupIndentGraphic(this, rows);
    rows->setFixedVertical(m_groupIndent, true);

    m_groupFooter = new GridTableGroupSummaryGraphic(this, parent);
    parent->setFixedHorizontal(m_groupFooter, true);
    parent->setFixedVertical(m_groupFooter, true);

    m_newRowGraphic = new GridNewRowGraphic(view, root);
    root->setFixedHorizontal(m_newRowGraphic, true);
    root->setFixedVertical(m_newRowGraphic, true);
    m_newRowDelimeter = new GridNewRowDelimeterGraphic(root);
    root->setFixedHorizontal(m_newRowDelimeter, true);
    root->setFixedVertical(m_newRowDelimeter, true);

    // The type is still Free at this point, so this hides all the primitives just made.
    updateVisibility();
}

GridModelRow *GridTableVirtualRow::modelRow() const
{
    // While the rows are stale the stored pointer is only compared with null and never followed,
    // as its row may be gone. The lookup goes by position, so it can give another record than the
    // one bound; callers also test the result for null.
    if (m_modelRow && m_engine->areRowsStale())
        return m_view->controller()->row(m_viewIndex);
    return m_modelRow;
}

void GridTableVirtualRow::bind(GridModelRow *row, int type)
{
    // Refreshed before the early return below, because the same row object can have got a new
    // index or model row since the last binding.
    if (row) {
        m_modelRowNumber = row->modelRow();
        m_viewIndex = row->index();
    } else {
        m_modelRowNumber = -1;
        m_viewIndex = -1;
    }
    if (row == m_modelRow && type == m_type)
        return;
    m_modelRow = row;
    m_type = type;
    updateVisibility();
}

void GridTableVirtualRow::setRect(const QRect &rect, bool force)
{
    // The force flag is for a slot that got another row at the same place, where the rectangle
    // alone would show no change. A forced call with an equal rectangle also makes previousRect()
    // equal to rect().
    if (rect == m_rect && !force)
        return;
    m_previousRect = m_rect;
    m_rect = rect;
    layout();
}

// Leaves the two shown flags alone. That does no harm, as setDataRowVisible(true) and
// setGroupFooterVisible(true) show their primitive whatever the flag says.
void GridTableVirtualRow::hideAll()
{
    m_quickRowButton->setVisible(false);
    m_groupRow->setVisible(false);
    m_groupIndent->setVisible(false);
    m_dataRow->setVisible(false);
    m_groupFooter->setVisible(false);
    m_newRowGraphic->setVisible(false);
    m_newRowDelimeter->setVisible(false);
}

// Data rows and footers only have their contents marked for renewal here and stay as visible as
// they were. A group row takes the default branch: it is hidden with everything else until
// layout() shows it again.
void GridTableVirtualRow::updateVisibility()
{
    switch (m_type) {
    case NewItemRow:
    case DataRow:
        m_dataRow->invalidateCells();
        break;
    case GroupFooter:
        m_groupFooter->markTextsDirty();
        break;
    default:
        hideAll();
        break;
    }
}

void GridTableVirtualRow::applyIndentFixing(GridGraphicPrimitive *graphic)
{
    // With left-fixed columns the header's scrolled band starts right of the quick button.
    GridTableHeaderGraphic *header = m_view->tableHeaderGraphic();
    const bool fixed = header && header->viewport()->rect().left() > m_view->quickButtonWidth();
    m_view->rowsGraphic()->setFixedHorizontal(graphic, fixed);
}

void GridTableVirtualRow::layout()
{
    const GridTableViewOptions *options = m_view->options();
    const QRect r = m_rect;
    const int place = options->newRowPlace();

    // The left edge of the rectangle is the width kept for the quick button. With a left of 12 the
    // button covers x 0 to 11; with 0 there is no room and it is hidden.
    if (m_type != Free && r.left() > 0) {
        QRect button(QPoint(0, r.top()), QPoint(r.left() - 1, r.bottom()));
        if (m_type == NewItemRow) {
            if (place == GridTableViewOptions::NewRowOnTop)
                button.setBottom(button.bottom() - NewRowDelimiter);
            else
                button.setTop(button.top() + NewRowDelimiter);
        }
        m_quickRowButton->setGeometry(button);
        m_quickRowButton->setVisible(true);
    } else {
        m_quickRowButton->setVisible(false);
    }

    switch (m_type) {
    case NewItemRow:
    case DataRow: {
        // The prompt is wanted only while the new-item row has no record. For a data row this is
        // undone further down.
        m_newRowGraphic->setVisible(!m_modelRow);
        m_groupRow->setVisible(false);
        setDataRowVisible(true);
        setGroupFooterVisible(false);
        if (m_type == NewItemRow) {
            QRect prompt = r;
            QRect delimiter;
            // For a rectangle from y 0 to 24, a row on top gets its prompt at 0 to 19 and the
            // strip at 20 to 24; otherwise the strip is at 0 to 4 and the prompt at 5 to 24. The
            // strip starts at x 0, so it runs below or above the quick button as well.
            if (place == GridTableViewOptions::NewRowOnTop) {
                prompt.setBottom(prompt.bottom() - NewRowDelimiter);
                delimiter = QRect(0, prompt.bottom() + 1, r.right() + 1, NewRowDelimiter);
            } else {
                prompt.setTop(prompt.top() + NewRowDelimiter);
                delimiter = QRect(0, prompt.top() - NewRowDelimiter, r.right() + 1, NewRowDelimiter);
            }
            m_newRowGraphic->setGeometry(prompt);
            m_newRowDelimeter->setGeometry(delimiter);
            m_newRowDelimeter->setBrush(options->gridLineBrush());
            m_newRowDelimeter->setVisible(true);
            m_groupIndent->setVisible(false);
            return;
        }
        m_newRowGraphic->setVisible(false);
        m_newRowDelimeter->setVisible(false);
        break;
    }
    case GroupRow: {
        setDataRowVisible(false);
        setGroupFooterVisible(false);
        const GridModelRow *row = modelRow();
        // Each level moves the group row 20 pixels to the right: level 2 in a slot starting at 12
        // begins at 52. A row that can no longer be found counts as level 0.
        const int level = row ? row->groupLevel() : 0;
        QRect rect = r;
        rect.setLeft(rect.left() + level * 20);
        m_groupRow->setGeometry(rect);
        m_groupRow->setVisible(true);
        m_groupRow->applyBorders();
        m_groupRow->readRow();
        applyIndentFixing(m_groupRow);
        break;
    }
    case GroupFooter:
        setDataRowVisible(false);
        m_groupRow->setVisible(false);
        setGroupFooterVisible(true);
        break;
    default:
        setDataRowVisible(false);
        m_groupRow->setVisible(false);
        m_groupIndent->setVisible(false);
        setGroupFooterVisible(false);
        m_newRowGraphic->setVisible(false);
        m_newRowDelimeter->setVisible(false);
        return;
    }

    const GridModelRow *row = modelRow();
    // Reached by data rows, group rows and footers alike. A missing row or a negative level gives
    // width 0, which hides the indent a former binding may have left.
    const int indent = row && row->groupLevel() >= 0 ? GridTableViewPrivate::get(m_view)->rowIndentWidth(row) : 0;
    if (indent > 0) {
        m_groupIndent->setGeometry(QRect(r.left(), r.top(), indent, r.height()));
        m_groupIndent->setVisible(true);
        m_groupIndent->readRow();
        applyIndentFixing(m_groupIndent);
    } else {
        m_groupIndent->setVisible(false);
    }
}

void GridTableVirtualRow::setDataRowVisible(bool show)
{
    if (!show) {
        if (m_dataRowShown) {
            m_dataRowShown = false;
            m_dataRow->setVisible(false);
        }
        return;
    }
    m_dataRowShown = true;
    m_dataRow->setGeometry(m_rect);
    m_dataRow->setVisible(true);
    // Comes after the data row has its geometry, since it corrects the cells' vertical extent
    // within that row.
    if (m_engine->lineCount() > 0 && m_type == DataRow)
        placeCellsByLines();
}

void GridTableVirtualRow::placeCellsByLines()
{
    const int *lines = m_engine->lineHeights(m_modelRowNumber);
    if (!lines)
        return;
    const int lineWidth = m_view->options()->horizontalLineWidth();
    for (GridTableCellGraphic *cell : m_dataRow->cells()) {
        if (!cell->isVisible())
            continue;
        const int line = GridTableViewPrivate::columnLine(cell->column());
        int top = 0;
        for (int i = 0; i < line; ++i)
            top += lines[i] + lineWidth;
        QRect rect = cell->geometry();
        rect.setTop(top);
        rect.setBottom(top + lines[line] + lineWidth - 1);
        cell->setGeometry(rect);
    }
}

void GridTableVirtualRow::setGroupFooterVisible(bool show)
{
    if (!show) {
        if (m_groupFooterShown) {
            m_groupFooterShown = false;
            m_groupFooter->setVisible(false);
        }
        return;
    }
    m_groupFooterShown = true;
    m_groupFooter->setGeometry(m_rect);
    m_groupFooter->setVisible(true);
    // Read again at each showing, because the slot may have served a footer of another level
    // before.
    m_groupFooter->setViewportShift(m_groupFooter->indentWidth());
    m_groupFooter->layoutCells();
}

void GridTableVirtualRow::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    m_dataRow->setOpacity(opacity);
}

bool GridTableVirtualRow::isSelected() const
{
    // A footer slot is bound to the same row as the record or group it closes, so without this
    // test it would be drawn as selected along with it.
    if (m_type != DataRow && m_type != GroupRow)
        return false;
    const GridModelRow *row = modelRow();
    return row && m_view->controller()->isRowSelected(row);
}

bool GridTableVirtualRow::isCellSelected(int columnIndex) const
{
    if (m_type != DataRow && m_type != GroupRow)
        return false;
    GridModelRow *row = modelRow();
    return row && m_view->controller()->isCellSelected(GridRowCell(row, columnIndex));
}

bool GridTableVirtualRow::isFocused() const
{
    if (m_type != DataRow && m_type != GroupRow)
        return false;
    const GridModelRow *row = modelRow();
    return row && m_view->controller()->isFocusedRow(row);
}

bool GridTableVirtualRow::isAlternate() const
{
    // The -1 has to be ruled out, as its lowest bit is set and it would pass as odd. Parity is
    // that of the view index, in which group rows count too: index 3 is alternate, index 4 is not.
    if (!m_view->options()->isAlternatingRows() || m_type != DataRow || m_viewIndex == -1)
        return false;
    const GridModelRow *row = modelRow();
    return row && !row->isGroupRow() && (m_viewIndex & 1);
}

GridTableCellGraphic *GridTableVirtualRow::cellGraphic(int columnIndex) const
{
    return m_dataRow->cell(m_view->column(columnIndex));
}

void GridTableVirtualRow::columnChanged(GridTableColumnBase *column)
{
    m_dataRow->columnChanged(column);
    m_groupFooter->columnChanged(column);
}

// Data row and footer keep a cell per column side by side, so both are extended here and both are
// cut back in removeColumnCells().
void GridTableVirtualRow::addColumnCells(GridTableColumnBase *column)
{
    m_dataRow->addCell(column);
    m_groupFooter->addCell(column);
}

void GridTableVirtualRow::removeColumnCells(GridTableColumnBase *column)
{
    m_dataRow->removeCell(column);
    m_groupFooter->removeCell(column);
}

void GridTableVirtualRow::destroyEditors(GridTableColumnBase *column)
{
    m_dataRow->destroyEditor(column);
}

} // namespace Tavlon
