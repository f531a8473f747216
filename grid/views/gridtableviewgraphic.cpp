/*
 * Lays out the table view's parts, turns keys into focus moves and edits, and handles scrolling
 * and the context menu. A size change or relayout() goes through geometryChanged(), which places
 * the footer, new-item row, scroll bars and rows area before the rows are laid out in them.
 * Scrolling takes a shorter way: pixels that stay valid are moved on the site and the rest is
 * painted again. For this, repaint requests raised during the move are collected and replayed once
 * the pixels have moved.
 */
#include "gridtableviewgraphic.h"

#include "gridcontextmenu.h"
#include "grideditorrepository.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridgraphicsite.h"
#include "gridmodelcontroller.h"
#include "gridrowsgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablefootergraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewfixeddecorgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QRegion>
#include <QTimer>

#include <algorithm>

namespace Tavlon {

GridTableViewGraphic::GridTableViewGraphic(GridTableView *view)
    : GridViewGraphic(view)
    , m_view(view)
    , m_timer(new QTimer(this))
{
    // One timeout for each start: verticalScrolled() starts the timer anew when the next scroll
    // comes.
    m_timer->setSingleShot(true);
    m_timer->setInterval(RelayoutDelay);
    connect(m_timer, &QTimer::timeout, this, &GridTableViewGraphic::updateYScrollByTimeout);
    horizontalScrollBar()->setSingleStep(HorizontalScrollStep);
}

GridTableViewGraphic::~GridTableViewGraphic() = default;

// The order matters: the bars are decided from the content width, and viewRect(), which the
// footer, the rows area and the header's width use, follows from the bars. The footer is therefore
// laid out a second time after updateScrollBars(); without that it would keep the place it had
// before a bar came or went.
void GridTableViewGraphic::updateLayout()
{
    GridViewGraphic::updateLayout();
    GridTableHeaderGraphic *header = m_view->tableHeaderGraphic();
    if (!header)
        return;
    // The header knows just the width; the height is carried over unchanged.
    setContentSize(QSize(header->contentWidth(), contentSize().height()));
    if (GridVirtualTableEngine *engine = m_view->engine())
        engine->relayoutRows();
    layoutFooter();
    updateScrollBars();
    if (GridRowsGraphic *rows = m_view->rowsGraphic())
        rows->setGeometry(GridTableViewPrivate::get(m_view)->rowsAreaRect(viewRect().size()));
    layoutFooter();
    m_view->updateScrollableViewport();
    header->setWidth(viewRect().width());
}

void GridTableViewGraphic::geometryChanged(const QRect &rect)
{
    updateLayout();
    GridViewGraphic::geometryChanged(rect);
    updateLayout();
    if (GridGraphicPrimitive *decor = m_view->fixedDecorGraphic())
        decor->setGeometry(rect);
    // Comes last because the rows are fitted into the rows area, which the passes above have only
    // now settled.
    GridTableViewPrivate::get(m_view)->updateLayout(true);
}

void GridTableViewGraphic::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Up:
        m_view->moveUp(modifiers);
        break;
    case Qt::Key_Down:
        m_view->moveDown(modifiers);
        break;
    case Qt::Key_Left:
        m_view->moveLeft(modifiers);
        break;
    case Qt::Key_Right:
        m_view->moveRight(modifiers);
        break;
    case Qt::Key_PageUp:
        m_view->movePageUp(modifiers);
        break;
    case Qt::Key_PageDown:
        m_view->movePageDown(modifiers);
        break;
    case Qt::Key_Tab:
        m_view->moveNext(modifiers);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An editor active whenever its cell has the focus stays open.
        if (m_view->isEditing()) {
            if (!m_view->isEditTrigger(GridEditorRepository::AlwaysActive))
                m_view->stopEditing();
        } else if (m_view->isEditTrigger(GridEditorRepository::ReturnKey)) {
            // Return opens an editor only where the column's policy allows it; the key counts as
            // handled either way.
            m_view->startEditing();
        }
        break;
    case Qt::Key_Escape:
        // A row being added is given up as a whole, even when its editor is always active. In any
        // other row such an editor is left alone.
        if (m_view->isAddingNewRow())
            m_view->cancelNewRow();
        else if (!m_view->isEditTrigger(GridEditorRepository::AlwaysActive))
            m_view->cancelEditing();
        // Left to the window as well, which may close a dialog on it.
        event->ignore();
        return;
    case Qt::Key_A:
        // An exact match: Ctrl+Shift+A selects nothing.
        if (modifiers == Qt::ControlModifier)
            m_view->selectAll();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

// Pass true when row heights or the set of rows may have changed: pixel scrolling takes its range
// from the cached content height, which would otherwise be stale.
void GridTableViewGraphic::relayout(bool invalidateHeight)
{
    if (invalidateHeight)
        GridTableViewPrivate::get(m_view)->invalidateContentHeight();
    // Handing over the present geometry runs the full layout although the size is the same.
    geometryChanged(geometry());
    update();
}

QSize GridTableViewGraphic::layoutFooter()
{
    GridTableFooterGraphic *footer = m_view->tableFooterGraphic();
    if (!footer)
        return QSize();
    footer->applyOptions();
    // Children lie in client coordinates.
    const QRect view = viewRect().translated(-borderLeft(), -borderTop());
    const bool visible = m_view->options()->isFooterVisible();
    const int height = visible ? m_view->summaryRowHeight() : 0;
    // The footer ends on the view's last line: with view.bottom() 299 and a height of 20 it covers
    // 280 to 299. Hidden, it has height 0 and starts at 300.
    footer->setGeometry(QRect(0, view.bottom() + 1 - height, contentSize().width(), height));
    footer->setVisible(visible);
    footer->layoutSummary();
    // A new-item row at the bottom stands on the footer, so it must follow each footer layout.
    layoutRowsArea();
    return footer->geometry().size();
}

void GridTableViewGraphic::layoutRowsArea()
{
    GridVirtualTableEngine *engine = m_view->engine();
    GridTableHeaderGraphic *header = m_view->tableHeaderGraphic();
    if (!engine || !header)
        return;
    GridTableVirtualRow *newRow = engine->newRow();
    const int place = m_view->options()->newRowPlace();
    if (place != GridTableViewOptions::NewRowOnTop && place != GridTableViewOptions::NewRowAtBottom) {
        engine->hideNewRow();
        newRow->setRect(QRect(), false);
        return;
    }
    // Only a free row is shown anew; one already in use is just moved, so a relayout does not
    // start it over.
    if (newRow->type() == GridTableVirtualRow::Free)
        engine->showNewRow();
    // The ones below come from QRect's inclusive bottom: with a height of 25, a row under a header
    // ending at 39 takes 40 to 64, and one above a footer starting at 300 takes 275 to 299.
    const int height = m_view->dataRowHeight() + 5;
    const int left = m_view->quickButtonWidth();
    const int right = contentSize().width() - 1;
    QRect rect;
    if (place == GridTableViewOptions::NewRowOnTop) {
        const int top = header->geometry().bottom() + 1;
        rect = QRect(QPoint(left, top), QPoint(right, top + height - 1));
    } else {
        const int bottom = GridTableViewPrivate::get(m_view)->footerRect().top() - 1;
        rect = QRect(QPoint(left, bottom - height + 1), QPoint(right, bottom));
    }
    newRow->setRect(rect, false);
}

// Each bar takes room from the other's direction, so both are decided together. Each need is first
// found alone as 0 (fits even beside the other bar), 1 (does not fit even without it) or -1
// (depends on it). A -1 then takes the other's answer; when both are -1, neither bar is shown.
void GridTableViewGraphic::updateScrollBars()
{
    GridGraphicPrimitiveScrollBar *horizontal = horizontalScrollBar();
    GridGraphicPrimitiveScrollBar *vertical = verticalScrollBar();
    if (!m_view->tableHeaderGraphic()) {
        GridViewGraphic::updateScrollBars();
        return;
    }
    const QSize avail = availableSize();
    const int g = GridTableViewPrivate::get(m_view)->rowsAreaRect(avail).height();
    const int barWidth = vertical->width();
    const int barHeight = horizontal->height();
    // With 400 available and a vertical bar 16 wide, a content width of 400 gives e = 0, 410 gives
    // -1 and 417 gives 1.
    const int contentWidth = contentSize().width();

    // -1: needed only when the other bar is shown.
    int e = contentWidth <= avail.width() ? 0 : (contentWidth > avail.width() + barWidth ? 1 : -1);
    if (horizontalScrollBarPolicy() == Always)
        e = 1;
    else if (horizontalScrollBarPolicy() == Never)
        e = 0;

    bool showVertical = false;
    bool showHorizontal = false;
    int verticalRange = 0;
    int verticalStep = RowScrollUnit;
    if (m_view->options()->scrollRowMode() == GridViewOptions::ScrollByPixels) {
        const int h = GridTableViewPrivate::get(m_view)->contentHeight();
        int t = h <= g ? 0 : (h > g + barHeight ? 1 : -1);
        if (verticalScrollBarPolicy() == Always)
            t = 1;
        else if (verticalScrollBarPolicy() == Never)
            t = 0;
        showVertical = t == 1 || (t == -1 && e == 1);
        showHorizontal = e == 1 || (e == -1 && t == 1);
        // Without the horizontal bar the area is barHeight taller, which leaves that much less to
        // scroll.
        verticalRange = h - g - (showHorizontal ? 0 : barHeight);
        verticalStep = HorizontalScrollStep;
    } else {
        // Whole rows from the end: those that fit in g, and those that fit with the horizontal bar away.
        const int rowCount = m_view->rowCount();
        // Example: g is 100, the bar 16 high, and there are four rows of 28. Three (84) fit in g
        // and all four (112) in 116, so t is -1. With the horizontal bar shown, the vertical one
        // comes too and one row is left to scroll; otherwise nothing is.
        int fitInArea = 0;
        int fitWithoutBar = 0;
        int sum = 0;
        // Counted from the end because the last scroll position has to show the last rows whole,
        // and heights can differ. The break limits the measuring to about one screenful, however
        // many rows the model has.
        for (int i = rowCount - 1; i >= 0; --i) {
            sum += GridTableViewPrivate::get(m_view)->rowHeightWithFooters(
                GridTableViewPrivate::get(m_view)->rowByIndex(i));
            if (sum > g + barHeight)
                break;
            ++fitWithoutBar;
            if (sum <= g)
                ++fitInArea;
        }
        int t = fitInArea == rowCount ? 0 : (fitWithoutBar < rowCount ? 1 : -1);
        if (verticalScrollBarPolicy() == Always)
            t = 1;
        else if (verticalScrollBarPolicy() == Never)
            t = 0;
        if (e != -1) {
            if (t == -1)
                t = e;
            showHorizontal = e == 1;
        } else if (t != -1) {
            showHorizontal = t == 1;
        }
        showVertical = t == 1;
        int fitting = showHorizontal ? fitInArea : fitWithoutBar;
        // A last row taller than the area counts as fitting, so that the range ends with it at the
        // top and not one row past it.
        if (fitting == 0 && g > 0)
            fitting = 1;
        verticalRange = RowScrollUnit * (rowCount - fitting);
    }
    const int horizontalRange = contentWidth - avail.width() - (showVertical ? 0 : barWidth);

    // A bar that comes or goes changes the visible part, which what is
    // centred in it (the new-row prompt, group captions) follows.
    const bool barsChanged = horizontal->isVisible() != showHorizontal || vertical->isVisible() != showVertical;
    // Visibility is set before viewRect() is read below, since the page steps are the size left
    // between the bars.
    horizontal->setVisible(showHorizontal);
    vertical->setVisible(showVertical);
    updateScrollBarsGeometry();
    if (barsChanged)
        update();
    const QRect view = viewRect();
    // The differences go negative when everything fits; with no rows at all, the one row assumed
    // to fit gives minus one unit. Both end as a range of 0.
    horizontal->setRange(0, std::max(0, horizontalRange));
    vertical->setRange(0, std::max(0, verticalRange));
    vertical->setSingleStep(verticalStep);
    horizontal->setPageStep(view.width());
    vertical->setPageStep(view.height());
}

// The part of the site that moves with the columns: the header's scrolled
// band from the row of sections down to the bottom of the view, between the
// fixed columns and inside the scroll bars.
static QRect scrolledBand(const GridTableViewGraphic *root, const GridTableHeaderGraphic *header)
{
    QRect band = header->viewport()->rect().translated(
        header->mapPointToSite(QPoint(header->borderLeft(), header->borderTop())));
    band.setTop(header->mapPointToSite(QPoint(0, header->borderTop() + header->columnAreaTop())).y());
    return band & root->viewRect().translated(root->mapPointToSite(QPoint(0, 0)));
}

void GridTableViewGraphic::horizontalScrolled(int x)
{
    GridTableHeaderGraphic *header = m_view->tableHeaderGraphic();
    if (!header) {
        GridTableViewPrivate::get(m_view)->setHorizontalOffset(x);
        return;
    }
    // Must be read before setHorizontalOffset() changes the header's position. Scrolling from 0 to
    // 30 gives -30: the picture moves left.
    const int dx = header->scrollX() - x;
    GridGraphicSite *site = this->site();
    site->beginCollectingUpdates();
    GridTableViewPrivate::get(m_view)->setHorizontalOffset(x);
    const QVector<GridGraphicSite::UpdateRequest> requests = site->endCollectingUpdates();

    const QRect band = scrolledBand(this, header);
    // The right-fixed cells draw the grid line at their left inside the band,
    // under the scrolled cells: that seam is painted again, not moved.
    QRect moved = band;
    if (header->fixedRightWidth() > 0)
        moved.setRight(band.right() - m_view->options()->verticalLineWidth());
    // Moving pixels pays only if they are valid and some remain in the band. With a full repaint
    // pending, or a shift as wide as the band, the whole band is painted instead, along with what
    // was asked for meanwhile.
    if (isUpdatePending() || moved.isEmpty() || std::abs(dx) >= moved.width()) {
        for (const GridGraphicSite::UpdateRequest &request : requests)
            site->update(request.rect);
        site->update(band);
        return;
    }
    if (dx != 0)
        site->scroll(dx, 0, moved);
    // The strip the move uncovers: for a band from 100 to 399, dx -30 leaves 370 to 399 to paint
    // and dx 30 leaves 100 to 129. With dx 0 it is empty.
    QRegion dirty(dx < 0 ? QRect(moved.right() + 1 + dx, moved.top(), -dx, moved.height())
                         : QRect(moved.left(), moved.top(), dx, moved.height()));
    dirty += QRegion(band) - moved;
    for (const GridGraphicSite::UpdateRequest &request : requests) {
        // Asked before or after the columns moved: both places, as either may be meant.
        QRegion region(request.rect);
        // With dx -30, a request for 200 to 249 also repaints 170 to 219. Parts outside the band
        // do not move and are taken once.
        region += (region & band).translated(dx, 0) & band;
        dirty += region;
    }
    site->update(dirty);
}

void GridTableViewGraphic::verticalScrolled(int)
{
    if (m_view->options()->scrollRowMode() == GridViewOptions::ScrollByPixels || m_view->options()->isImmediateScroll()) {
        updateYScrollByTimeout();
        return;
    }
    // A running timer is not restarted: during a long drag the rows still follow at each interval,
    // where a restart would put them off until the drag pauses.
    if (!m_timer->isActive())
        m_timer->start();
}

void GridTableViewGraphic::updateYScrollByTimeout()
{
    GridRowsGraphic *rows = m_view->rowsGraphic();
    GridVirtualTableEngine *engine = m_view->engine();
    // With the rows due for a full repaint, or nothing to compare, the layout pass alone is
    // enough.
    if (!rows || !engine || rows->isUpdatePending()) {
        GridTableViewPrivate::get(m_view)->updateLayout(false);
        return;
    }
    // Where each row on the screen was: the rows kept by the pass all move by
    // the same distance.
    m_previousTops.clear();
    for (int i = 0; i < engine->itemCount(); ++i)
        m_previousTops.append({engine->itemRow(i), engine->itemRow(i)->rect().top()});

    // Held back until the pixels are moved: Qt's scroll would move them along
    // with the pixels, although a row bound anew asked at a place it left.
    GridGraphicSite *site = this->site();
    site->beginCollectingUpdates();
    GridTableViewPrivate::get(m_view)->updateLayout(false);
    const QVector<GridGraphicSite::UpdateRequest> requests = site->endCollectingUpdates();

    // Only the visible part of the rows may be moved; scrolling beyond it would drag the pixels of
    // neighbouring parts along.
    const QRect area = QRect(rows->mapPointToSite(QPoint(0, 0)), rows->geometry().size())
        & viewRect().translated(mapPointToSite(QPoint(0, 0)));
    bool kept = false;
    bool uniform = true;
    int dy = 0;
    QRegion rebound;
    for (int i = 0; i < engine->itemCount(); ++i) {
        const GridTableVirtualRow *slot = engine->itemRow(i);
        const QRect rect = slot->rect();
        // A slot now bound to another row has nothing on the screen worth moving; its full width
        // is noted for painting at the new place.
        if (slot->isRebound()) {
            rebound += QRect(rows->mapPointToSite(QPoint(0, rect.top())), QSize(rows->width(), rect.height()));
            continue;
        }
        const auto previous = std::find_if(m_previousTops.cbegin(), m_previousTops.cend(),
            [slot](const QPair<const GridTableVirtualRow *, int> &entry) { return entry.first == slot; });
        // A slot that was not on the screen before has no old place, so the pixels cannot be
        // matched and everything is repainted.
        if (previous == m_previousTops.cend()) {
            uniform = false;
            continue;
        }
        const int shift = rect.top() - previous->second;
        // The first kept row sets dy and the others must agree: tops going from 25 and 50 to 0 and
        // 25 both give -25. If a row between them changed its height, the shifts differ and one
        // scroll cannot serve them all.
        uniform = uniform && (!kept || shift == dy);
        dy = shift;
        kept = true;
    }
    m_previousTops.clear();
    // A full repaint replaces the move when the pass itself asked for one, no row was kept, the
    // shifts differ, or the rows moved by a whole area or more.
    if (rows->isUpdatePending() || !kept || !uniform || std::abs(dy) >= area.height()) {
        for (const GridGraphicSite::UpdateRequest &request : requests)
            site->update(request.rect);
        rows->update();
        return;
    }
    if (dy != 0)
        site->scroll(0, dy, area);
    rebound &= area;
    for (const GridGraphicSite::UpdateRequest &request : requests) {
        // A request without a primitive cannot be tied to a row, so it is always replayed.
        const GridGraphicPrimitive *p = request.primitive;
        // A row bound anew is painted whole at its new place below.
        if (p && rebound.contains(QRect(p->mapPointToSite(QPoint(0, 0)), p->geometry().size()) & area))
            continue;
        // Asked before or after the row moved: both places, as either may be meant.
        QRegion region(request.rect);
        region += (region & area).translated(0, dy) & area;
        site->update(region);
    }
    site->update(rebound);
}

// Enables the items for what lies under the mouse, then opens the menu. The option checked first
// turns the menu off everywhere in the view, not just over the header.
void GridTableViewGraphic::contextMenuEvent(const QPoint &, QContextMenuEvent *event)
{
    GridTableViewPrivate *d = GridTableViewPrivate::get(m_view);
    GridContextMenu *menu = d->contextMenu;
    GridGraphicPrimitive *primitive = site()->primitiveAt(event->pos());
    // Without a menu here the grid's parent may offer its own.
    if (m_view->options()->isHeaderMenuDisabled() || !primitive || !menu) {
        event->ignore();
        return;
    }
    event->accept();
    // Every item used below must have an entry in contextActions: value() gives null for a missing
    // one, and the result is used unchecked.
    const auto action = [d](GridContextMenu::Item item) { return d->contextActions.value(item); };

    const bool grouped = m_view->controller()->isGrouped();
    action(GridContextMenu::ExpandAllItem)->setEnabled(grouped);
    action(GridContextMenu::CollapseAllItem)->setEnabled(grouped);

    // Only a header section yields a column here; over a cell or an empty place it is null and the
    // column items are disabled.
    GridTableColumn *column = d->contextColumn(primitive, false);
    const bool sortable = column && m_view->options()->isSortingEnabled() && column->isSortingEnabled();
    for (GridContextMenu::Item item :
        {GridContextMenu::ClearSortingItem, GridContextMenu::SortAscendingItem, GridContextMenu::SortDescendingItem})
        action(item)->setEnabled(sortable);
    action(GridContextMenu::RemoveColumnItem)->setEnabled(column && m_view->isColumnRemovingAllowed(column));
    action(GridContextMenu::GroupByColumnItem)->setEnabled(column && m_view->isColumnGroupingAllowed(column));
    d->alignmentMenu->menuAction()->setEnabled(column);

    // The flags are separate bits, so a vertical alignment does not disturb the test: AlignLeft
    // with AlignVCenter checks just the left item. Without a column no bit is set and no item is
    // checked.
    const Qt::Alignment alignment = column ? column->textAlignment() : Qt::Alignment();
    const QPair<GridContextMenu::Item, Qt::AlignmentFlag> alignments[] = {
        {GridContextMenu::AlignLeftItem, Qt::AlignLeft},
        {GridContextMenu::AlignRightItem, Qt::AlignRight},
        {GridContextMenu::AlignCenterItem, Qt::AlignHCenter},
    };
    for (const auto &entry : alignments) {
        QAction *item = action(entry.first);
        item->setCheckable(true);
        // setChecked() does not emit triggered(), so showing the present alignment does not count
        // as choosing it.
        item->setChecked(alignment & entry.second);
    }

    // popup() returns before an item is chosen, so the primitive is stored first for the item's
    // slot to find its column.
    menu->setContextObject(primitive);
    menu->popup(event->globalPos());
}

} // namespace Tavlon
