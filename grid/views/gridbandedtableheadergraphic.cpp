/*
 * Lays out the header of a banded view and keeps the band sections and the band quick button.
 * layoutColumns() drives a pass: it brings section visibility up to date, has layoutBands() place
 * the top-level bands and layoutBand() descend from each, then stacks the columns of the shown
 * leaf bands below. Widths travel downwards, so the bands must be settled before a column is
 * placed. Besides section geometry, a pass leaves the fixed widths, the column area and the view's
 * bandLineCount for later readers.
 */
#include "gridbandedtableheadergraphic.h"

#include "gridbandedtablecolumn.h"
#include "gridbandedtableview.h"
#include "gridbandedtableview_p.h"
#include "gridbandedtableviewoptions.h"
#include "gridcolumnbase_p.h"
#include "gridfieldchooserbandproviderimpl.h"
#include "gridtableband.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtableviewgraphic.h"

#include <algorithm>

namespace Tavlon {

GridBandedTableHeaderGraphic::GridBandedTableHeaderGraphic(GridTableViewGraphic *parent, GridBandedTableView *view)
    : GridTableHeaderGraphic(parent, view)
    , m_bandQuickButton(nullptr)
    , m_view(view)
{
    m_bandQuickButton = new GridTableColumnQuickButtonGraphic(this, view->bandProvider());
    setFixedHorizontal(m_bandQuickButton, true);
    setFixedVertical(m_bandQuickButton, true);
    m_bandQuickButton->setWidth(QuickButtonWidth);
    if (GridBandedTableViewOptions *options = view->bandedOptions())
        m_bandQuickButton->setMaxVisibleRows(options->bandQuickCustomizationMaxRows());
}

GridBandedTableHeaderGraphic::~GridBandedTableHeaderGraphic()
{
    m_bandGraphics.clear();
}

// The new section is entered twice, as the band's columnGraphic and in m_bandGraphics;
// removeBandGraphic() undoes both. A second call for the same band would replace its pointer, so
// setColumnVisible() first checks that the band has no section.
GridTableColumnGraphic *GridBandedTableHeaderGraphic::createBandGraphic(GridTableBand *band)
{
    auto *section = new GridTableColumnGraphic(band);
    GridColumnBasePrivate::get(band)->columnGraphic = section;
    section->createEditorGraphic();
    setFixedVertical(section, true);
    m_bandGraphics.append(section);
    return section;
}

void GridBandedTableHeaderGraphic::removeBandGraphic(GridTableColumnGraphic *section)
{
    if (!m_bandGraphics.removeOne(section))
        return;
    // The band must forget the section before it is deleted; a band that already points to another
    // section keeps that one.
    if (section->column() && section->column()->columnGraphic() == section)
        GridColumnBasePrivate::get(section->column())->columnGraphic = nullptr;
    delete section;
}

void GridBandedTableHeaderGraphic::updateQuickButtons()
{
    const GridBandedTableViewOptions *options = m_view->bandedOptions();
    const bool shown = quickButton()->isEnabled() || m_bandQuickButton->isEnabled();
    quickButton()->setVisible(shown && options->isColumnHeaderVisible());
    m_bandQuickButton->setVisible(shown && options->isBandsHeaderVisible());
    m_view->requestLayout();
    if (GridViewGraphic *root = m_view->viewGraphic()) {
        root->updateLayout();
        root->update();
    }
}

int GridBandedTableHeaderGraphic::quickButtonWidth() const
{
    return quickButton()->isEnabled() || m_bandQuickButton->isEnabled() ? quickButton()->width() : 0;
}

QSize GridBandedTableHeaderGraphic::layoutBands(const QPoint &origin)
{
    GridBandedTableView *view = m_view;
    const QList<GridTableBand *> &tops = view->topLevelBands();
    QList<GridTableColumnBase *> shown;
    int depth = 0;
    for (GridTableBand *band : tops) {
        if (!view->isColumnShown(band))
            continue;
        band->updateWidth();
        shown.append(band);
        depth = std::max(depth, band->visibleNestingDepth());
    }
    // Under auto width the top-level bands share the data area; -1 says that no band was the one
    // just sized. With no width or no shown band nothing is distributed, but the row heights are
    // still dropped.
    if (view->options()->isColumnAutoWidth()) {
        const int available = view->dataAreaWidth();
        GridTableViewPrivate *viewPrivate = GridTableViewPrivate::get(view);
        if (available == 0 || shown.isEmpty() || viewPrivate->distributeColumnWidths(shown, -1, available))
            viewPrivate->resetRowHeightCache();
    }

    // The quick buttons stand at the left edge, so their width counts as left-fixed.
    int fixedLeftWidth = quickButtonWidth();
    int fixedRightWidth = 0;
    int total = origin.x();
    const int rowHeight = shown.isEmpty() ? 0 : view->columnRowHeight(shown.first());
    for (GridTableColumnBase *band : qAsConst(shown)) {
        const int sectionWidth = band->headerGraphic()->width();
        const int kind = band->fixedKind();
        if (kind == GridTableColumnBase::FixedLeft)
            fixedLeftWidth += sectionWidth;
        else if (kind == GridTableColumnBase::FixedRight)
            fixedRightWidth += sectionWidth;
        total += sectionWidth;
    }
    // QRect corners are inclusive, hence the -1. With 100 fixed left, 80 fixed right and a total
    // of 500, the viewport runs from x 100 to 419, which is 320 wide.
    viewport()->setRect(
        QRect(QPoint(fixedLeftWidth, origin.y()), QPoint(total - fixedRightWidth - 1, origin.y() + height() - 1)));
    // Only the fixed widths are new here. The column area is passed back unchanged until
    // layoutColumns() knows it.
    setLayoutResults(fixedLeftWidth, fixedRightWidth, columnAreaTop(), columnAreaHeight());

    int x = origin.x();
    // Set at the first right-fixed band, so x jumps to the right edge once and the later ones
    // follow side by side.
    bool rightFixedStarted = false;
    for (GridTableColumnBase *base : qAsConst(shown)) {
        auto *band = static_cast<GridTableBand *>(base);
        GridTableColumnGraphic *section = band->headerGraphic();
        if (!rightFixedStarted && band->fixedKind() == GridTableColumnBase::FixedRight) {
            rightFixedStarted = true;
            // Right-fixed bands stick to the right edge of the data area once the bands overflow it.
            if (viewRect().width() < x + fixedRightWidth)
                x = origin.x() + view->dataAreaWidth() - fixedRightWidth;
        }
        section->setGeometry(QRect(x, origin.y(), section->width(), rowHeight));
        x += section->width();
        layoutBand(band, QPoint(section->geometry().left(), section->geometry().bottom() + 1), depth, rowHeight);
    }
    // The total starts from origin.x(), so it is a right edge that layoutColumns() can compare
    // with those of the columns.
    return QSize(total, shown.isEmpty() ? 0 : (depth + 1) * rowHeight);
}

// The caller has already placed the band's own section; depth is the number of band rows still
// below it. With rows 20 high and depth 1, a leaf becomes 40 high, while a parent keeps 20 and
// hands depth 0 to its children, whose leaves fill the other 20.
void GridBandedTableHeaderGraphic::layoutBand(GridTableBand *band, const QPoint &origin, int depth, int rowHeight)
{
    band->updateWidth();
    GridTableColumnGraphic *section = band->headerGraphic();
    if (band->isLeafBand()) {
        // A leaf reaches down to the last band row.
        section->setGeometry(QRect(section->geometry().topLeft(), QSize(section->width(), rowHeight * (depth + 1))));
        band->fitColumnWidths(nullptr);
        return;
    }
    // The children must fit the parent's width before they are placed, as each one's x is the sum
    // of the widths before it.
    band->fitChildBandWidths(-1);
    int x = origin.x();
    for (GridTableBand *child : band->childBands()) {
        if (!m_view->isColumnShown(child))
            continue;
        GridTableColumnGraphic *childSection = child->headerGraphic();
        childSection->setGeometry(QRect(x, origin.y(), childSection->width(), rowHeight));
        layoutBand(child, QPoint(x, childSection->geometry().bottom() + 1), depth - 1, rowHeight);
        x += childSection->width();
    }
}

QSize GridBandedTableHeaderGraphic::layoutColumns(const QPoint &origin)
{
    GridBandedTableView *view = m_view;
    const GridBandedTableViewOptions *options = view->bandedOptions();
    // Sections follow what is shown: a band or column may have left the shown tree since the last layout.
    for (int i = 0; i < view->bandCount(); ++i) {
        GridTableBand *band = view->band(i);
        if (GridTableColumnGraphic *section = band->headerGraphic())
            section->setVisible(options->isBandsHeaderVisible() && view->isColumnShown(band));
    }
    for (int i = 0; i < view->columnCount(); ++i) {
        GridColumnBase *column = view->column(i);
        if (GridColumnGraphic *section = column->columnGraphic())
            section->setVisible(options->isColumnHeaderVisible() && view->isColumnShown(column));
    }

    // Bands are laid out even when their header is hidden, since their left edges and widths place
    // the columns. Only then is bandHeight set to 0, which moves the columns up to the origin.
    const QSize bands = layoutBands(origin);
    int total = bands.width();
    int bandHeight = bands.height();
    m_bandQuickButton->setGeometry(
        QRect(QPoint(0, origin.y()), QPoint(QuickButtonWidth - 1, origin.y() + bandHeight - 1)));
    if (!options->isBandsHeaderVisible())
        bandHeight = 0;
    const int top = origin.y() + bandHeight;
    const int rowHeight = view->columnRowHeight(nullptr);

    GridBandedTableViewPrivate *viewPrivate = GridBandedTableViewPrivate::get(view);
    viewPrivate->bandLineCount = 0;
    int columnHeight = 0;
    QList<GridTableBand *> leaves;
    view->collectLeafBands(nullptr, &leaves);
    for (GridTableBand *leaf : qAsConst(leaves)) {
        if (!view->isColumnShown(leaf))
            continue;
        const QList<GridBandedTableColumn *> &columns = leaf->columns();
        const int left = leaf->headerGraphic()->geometry().left();
        int met = 0;
        int y = top;
        int lines = 0;
        // Runs until every column of the leaf is met, hidden ones included, which is why met is
        // counted before the visibility test. It relies on row indexes not being negative. A row
        // with nothing shown adds no height.
        for (int row = 0; met < columns.size(); ++row) {
            int x = left;
            int height = 0;
            int rowLines = 0;
            for (GridBandedTableColumn *column : columns) {
                if (column->rowIndex() != row)
                    continue;
                ++met;
                if (!view->isColumnShown(column))
                    continue;
                GridTableColumnGraphic *section = column->headerGraphic();
                const int span = column->rowSpan();
                section->setGeometry(QRect(x, y, section->width(), span * rowHeight));
                x += section->width();
                // This is the line the row starts at, not its row index: after a row 0 with a span
                // of 2, the columns of row 1 get 2.
                column->setBandRowIndex(lines);
                height = std::max(height, span * rowHeight);
                rowLines = std::max(rowLines, span);
            }
            total = std::max(total, x);
            y += height;
            lines += rowLines;
        }
        viewPrivate->bandLineCount = std::max(viewPrivate->bandLineCount, lines);
        columnHeight = std::max(columnHeight, y - top);
    }
    // With no column shown the area still keeps one row. The height is recorded before a hidden
    // column header sets it to 0 for the returned size.
    columnHeight = std::max(columnHeight, rowHeight);
    quickButton()->setGeometry(QRect(QPoint(0, top), QPoint(QuickButtonWidth - 1, top + columnHeight - 1)));
    setLayoutResults(fixedLeftWidth(), fixedRightWidth(), top, columnHeight);
    if (!options->isColumnHeaderVisible())
        columnHeight = 0;
    return QSize(total, columnHeight + bandHeight);
}

} // namespace Tavlon
