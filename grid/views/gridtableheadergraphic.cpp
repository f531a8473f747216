/*
 * Lays out the header band of a table view and manages the sections in it. A layout pass first
 * rebuilds the group panel, whose height becomes the top of the column row, then sizes and places
 * the shown columns, and finally sets the header's own height from both. The fixed widths and
 * column area found on the way are kept as results of that pass. Sections are made and removed
 * here, and each column's pointer to its section is kept in step.
 */
#include "gridtableheadergraphic.h"

#include "grid.h"
#include "gridcolumnbase_p.h"
#include "gridfieldchoosercolumnproviderimpl.h"
#include "gridsectionpainting.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtablegrouppanelcolumngraphic.h"
#include "gridtablegrouppanelgraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace Tavlon {

GridTableHeaderGraphic::GridTableHeaderGraphic(GridTableViewGraphic *parent, GridTableView *view)
    : GridHeaderPanelGraphic(parent)
    , m_quickButton(nullptr)
    , m_view(view)
    , m_groupPanel(nullptr)
{
    setLayer(50);
    // The header scrolls with the view's bar; it never shows bars of its own.
    setScrollBarsPolicy(Never);
    m_groupPanel = new GridTableGroupPanelGraphic(view, this);
    // The panel and the quick button are fixed on both axes, so they stay in place while the
    // sections scroll.
    setFixedHorizontal(m_groupPanel, true);
    setFixedVertical(m_groupPanel, true);
    m_quickButton = new GridTableColumnQuickButtonGraphic(this, view->fieldChooserProvider());
    setFixedHorizontal(m_quickButton, true);
    setFixedVertical(m_quickButton, true);
    m_quickButton->setWidth(QuickButtonWidth);
    // The view may not have its options yet when the header is built.
    if (view->options())
        m_quickButton->setMaxVisibleRows(view->options()->quickCustomizationMaxRows());
}

GridTableHeaderGraphic::~GridTableHeaderGraphic()
{
    // Deleted while the header's members are still alive. Clearing the list only drops pointers;
    // the sections themselves are child primitives.
    delete m_groupPanel;
    m_groupPanel = nullptr;
    m_columnGraphics.clear();
}

bool GridTableHeaderGraphic::isGroupPanelVisible() const
{
    return m_groupPanel->isVisible();
}

void GridTableHeaderGraphic::setGroupPanelVisible(bool visible)
{
    m_groupPanel->setVisible(visible);
}

void GridTableHeaderGraphic::updateQuickButtons()
{
    m_quickButton->setVisible(m_view->options()->isColumnHeaderVisible() && m_quickButton->isEnabled());
    // Showing or hiding the button can move the sections, so the view has to be laid out again.
    m_view->requestLayout();
}

int GridTableHeaderGraphic::quickButtonWidth() const
{
    // Depends on the enabled flag, not on visibility, so the space stays reserved while the column
    // header is hidden.
    return m_quickButton->isEnabled() ? m_quickButton->width() : 0;
}

int GridTableHeaderGraphic::captionWidth(const QFont &font, const QString &caption)
{
    return QFontMetrics(font).horizontalAdvance(caption) + 30;
}

// Works in two passes: the boxes are first made and sized at the origin, then placed, because the
// top of the staircase depends on its total height. A hidden panel takes no height and its boxes
// are left untouched.
void GridTableHeaderGraphic::layoutGroupPanel(int *panelHeight)
{
    if (!isGroupPanelVisible()) {
        *panelHeight = 0;
        return;
    }
    const GridTableViewOptions *options = m_view->options();
    QStyle *style = site()->style();
    m_groupPanel->clearColumnGraphics();
    const int boxHeight = sectionHeight(style, options->font());
    for (int i = 0; i < m_view->groupColumnCount(); ++i) {
        GridTableColumn *column = m_view->groupColumn(i);
        auto *box = new GridTableGroupPanelColumnGraphic(m_groupPanel, column);
        QStyleOptionHeader option;
        option.rect = QRect(0, 0, captionWidth(options->font(), column->caption()), boxHeight);
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, &option, nullptr);
        box->setGeometry(QRect(0, 0, option.rect.width() + margin + 3, boxHeight));
        m_groupPanel->addColumnGraphic(box);
    }
    const QVector<GridColumnElementGraphic *> &boxes = m_groupPanel->columnGraphics();
    // Each box after the first adds one step: three boxes 20 high need 20 + 2 * 7 = 34. An empty
    // panel is handled apart because there is no first box to measure.
    const int stair = boxes.isEmpty() ? 0 : boxes.first()->height() + StairStep * (boxes.size() - 1);
    int height = GroupPanelHeight;
    int top = (GroupPanelHeight - stair) / 2;
    // Keeps at least one step of room above and below. One box of 20 gets a top of 10 in the
    // normal 40; three such boxes would get 3, so the panel grows to 34 + 14 = 48 and the top
    // becomes 7.
    if (top < StairStep) {
        height = stair + 2 * StairStep;
        top = StairStep;
    }
    m_groupPanel->setGeometry(QRect(0, 0, width(), height));
    int left = StairGap;
    for (GridColumnElementGraphic *box : boxes) {
        box->setGeometry(QRect(QPoint(left, top), box->geometry().size()));
        // right() is the box's last pixel, so a box over 5 to 84 puts the next one at 89, with
        // four pixels between them.
        left = box->geometry().right() + StairGap;
        top += StairStep;
    }
    *panelHeight = height;
}

// The group panel goes first because its height is the origin of the column row. The base class
// runs last, when the header has its final size.
void GridTableHeaderGraphic::updateLayout()
{
    int panelHeight = 0;
    layoutGroupPanel(&panelHeight);
    const QSize size = layoutColumns(QPoint(quickButtonWidth(), panelHeight));
    m_contentWidth = size.width();
    setGeometry(QRect(geometry().topLeft(), QSize(width(), size.height() + panelHeight)));
    GridHeaderPanelGraphic::updateLayout();
}

QSize GridTableHeaderGraphic::layoutColumns(const QPoint &origin)
{
    const GridTableViewOptions *options = m_view->options();
    const int rowHeight = m_view->columnRowHeight(nullptr);

    // Collects the shown columns once; the width and placement loops below both rely on this list
    // and its order.
    m_shownColumns.clear();
    for (GridColumnBase *base : m_view->visualColumns()) {
        if (!m_view->isColumnShown(base))
            continue;
        auto *column = static_cast<GridTableColumnBase *>(base);
        // The first shown column carries the group indent, whose minimum may have changed.
        if (!options->isColumnAutoWidth() && m_shownColumns.isEmpty())
            column->updateWidth();
        m_shownColumns.append(column);
    }
    if (options->isColumnAutoWidth()) {
        const int available = m_view->dataAreaWidth();
        // The tests short-circuit, so widths are distributed only when there is room and a column
        // to give it to. Cached row heights are dropped if that call answers true, and also when
        // it is skipped.
        if (available == 0 || m_shownColumns.isEmpty()
            || GridTableViewPrivate::get(m_view)->distributeColumnWidths(m_shownColumns, -1, available))
            GridTableViewPrivate::get(m_view)->resetRowHeightCache();
    }

    // The quick button counts as part of the left fixed area. The running total starts at the
    // origin's x, which updateLayout() sets to the same button width.
    m_fixedLeftWidth = quickButtonWidth();
    m_fixedRightWidth = 0;
    int total = origin.x();
    for (GridTableColumnBase *column : qAsConst(m_shownColumns)) {
        const int sectionWidth = column->headerGraphic()->width();
        if (column->fixedKind() == GridTableColumnBase::FixedLeft)
            m_fixedLeftWidth += sectionWidth;
        else if (column->fixedKind() == GridTableColumnBase::FixedRight)
            m_fixedRightWidth += sectionWidth;
        total += sectionWidth;
    }
    // The scrolling part lies between the fixed columns. With a button of 15 and columns of 50
    // left-fixed, 100 free and 40 right-fixed, it runs from 65 to 205 - 40 - 1 = 164, which is 100
    // pixels.
    viewport()->setRect(
        QRect(QPoint(m_fixedLeftWidth, origin.y()), QPoint(total - m_fixedRightWidth - 1, origin.y() + height() - 1)));

    int x = origin.x();
    int headerHeight = rowHeight;
    bool rightFixedStarted = false;
    for (GridTableColumnBase *column : qAsConst(m_shownColumns)) {
        GridTableColumnGraphic *section = column->headerGraphic();
        // The flag lets only the first right-fixed column move x; the later ones follow on from
        // it. With an origin of 15, a data area of 300 and 40 pixels of fixed columns, x becomes
        // 275.
        if (!rightFixedStarted && column->fixedKind() == GridTableColumnBase::FixedRight) {
            rightFixedStarted = true;
            // Right-fixed columns stick to the right edge of the data area once the columns overflow it.
            if (viewRect().width() < x + m_fixedRightWidth)
                x = origin.x() + m_view->dataAreaWidth() - m_fixedRightWidth;
        }
        // A column may span several header rows, and the tallest section sets the height of the
        // band: spans of 1 and 2 with rows of 20 give 40.
        const int sectionHeight = m_view->columnRowSpan(column) * rowHeight;
        section->setGeometry(QRect(x, origin.y(), section->width(), sectionHeight));
        x += section->width();
        headerHeight = std::max(headerHeight, sectionHeight);
    }
    m_quickButton->setGeometry(
        QRect(QPoint(0, origin.y()), QPoint(QuickButtonWidth - 1, origin.y() + headerHeight - 1)));
    // Stored before the height is zeroed for a hidden header, so the column area keeps its real
    // height while the returned size takes no room.
    m_columnAreaTop = origin.y();
    m_columnAreaHeight = headerHeight;
    if (!options->isColumnHeaderVisible())
        headerHeight = 0;
    return QSize(total, headerHeight);
}

// Leaves the content width alone: updateLayout() takes that from the size layoutColumns() returns,
// so an override must still answer the right total.
void GridTableHeaderGraphic::setLayoutResults(
    int fixedLeftWidth, int fixedRightWidth, int columnAreaTop, int columnAreaHeight)
{
    m_fixedLeftWidth = fixedLeftWidth;
    m_fixedRightWidth = fixedRightWidth;
    m_columnAreaTop = columnAreaTop;
    m_columnAreaHeight = columnAreaHeight;
}

GridTableColumnGraphic *GridTableHeaderGraphic::createColumnGraphic(GridTableColumnBase *column)
{
    auto *section = new GridTableColumnGraphic(column);
    // The column gets its section before the editor graphic is created, so the two are already
    // linked at that point.
    GridColumnBasePrivate::get(column)->columnGraphic = section;
    section->createEditorGraphic();
    setFixedVertical(section, true);
    m_columnGraphics.append(section);
    return section;
}

void GridTableHeaderGraphic::removeColumnGraphic(GridTableColumnGraphic *section)
{
    // Taking the section out of the list also serves as the ownership test, and leaves no dangling
    // entry behind after the delete.
    if (!m_columnGraphics.removeOne(section))
        return;
    // Cleared only if the column still points at this section; a column that already has another
    // one keeps it.
    if (section->column() && section->column()->columnGraphic() == section)
        GridColumnBasePrivate::get(section->column())->columnGraphic = nullptr;
    delete section;
}

} // namespace Tavlon
