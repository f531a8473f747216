/*
 * Paints one summary cell as a sunken frame with right-aligned text and runs its context menu. A
 * paint first calls the subclass's updateText while the text is marked dirty, and then draws the
 * stored text. The menu is modal: the chosen kind goes to one of the view's summary setters, which
 * hands it back to this cell's setSummaryKind.
 */
#include "gridtablesummarycellgraphic.h"

#include "grid.h"
#include "griddrawing.h"
#include "gridsummary.h"
#include "gridsummarycontextmenu.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "modeldatabinding.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

namespace Tavlon {

GridTableSummaryCellGraphic::GridTableSummaryCellGraphic(
    GridTableView *view, GridGraphicPrimitive *parent, ModelDataBinding *binding)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_view(view)
    , m_binding(binding)
{
}

GridTableSummaryCellGraphic::~GridTableSummaryCellGraphic() = default;

void GridTableSummaryCellGraphic::setSummary(const GridSummaryValue &value, const QString &text)
{
    m_value = value;
    m_text = text;
}

void GridTableSummaryCellGraphic::paintEvent(QPainter *painter)
{
    // Never cleared: the value and text follow every recalculation this way.
    if (m_textDirty)
        updateText();
    // An empty text leaves the cell blank, without even the frame.
    if (m_text.isEmpty())
        return;

    Grid *grid = m_view->grid();
    QRect frame = clientRect();
    // The bottom is not inset: a cell 100 wide and 28 high gets a frame 92 wide and 24 high.
    frame.adjust(FrameInset, FrameInset, -FrameInset, 0);

    QStyleOptionFrame option;
    option.initFrom(grid);
    option.rect = frame;
    option.state = QStyle::State_Sunken;
    option.lineWidth = 1;
    option.midLineWidth = 1;
    option.frameShape = QFrame::StyledPanel;
    // The colours follow the window's state, and a disabled grid overrides both active and
    // inactive.
    QPalette::ColorGroup group = grid->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    if (!grid->isEnabled())
        group = QPalette::Disabled;
    painter->fillRect(frame, grid->palette().brush(group, QPalette::Window));
    grid->style()->drawControl(QStyle::CE_ShapedFrame, &option, painter, grid);

    painter->setPen(grid->palette().color(group, QPalette::WindowText));
    // The font of the values the summary is made of.
    painter->setFont(m_view->options()->cellFont());
    gridDrawText(painter, m_text, frame, Qt::AlignRight | Qt::AlignVCenter, true);
}

void GridTableSummaryCellGraphic::contextMenuEvent(const QPoint &, QContextMenuEvent *event)
{
    if (!m_view || m_view->options()->isSummaryMenuDisabled())
        return;
    event->accept();

    QMap<int, QAction *> actions;
    QPointer<GridSummaryContextMenu> menu = createSummaryContextMenu(m_view, &actions);
    const int kind = m_value.kind();
    // Without a binding the mask is 0, which disables the entries of all kinds but NoSummary; the
    // loop leaves that one as it is.
    const int allowed = m_binding ? m_binding->summaryTypes() : 0;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        it.value()->setChecked(it.key() == kind);
        if (it.key() != GridSummary::NoSummary)
            it.value()->setEnabled(allowed & it.key());
    }

    // The nested loop may delete the cell, its view or the menu's grid, or
    // rebind the cell's row to another group.
    const std::weak_ptr<char> alive = m_alive;
    QPointer<GridTableView> view = m_view;
    const QVariant target = summaryTarget();
    QAction *chosen = menu->exec(event->globalPos());
    // The guarded pointer is null when the menu was deleted while it was open, so there is nothing
    // left to apply or delete.
    if (!menu)
        return;
    // The cell's own life is tested first, because summaryTarget() is a call on this cell and must
    // not run once the cell is gone.
    if (!alive.expired() && view && chosen && summaryTarget() == target) {
        if (chosen == actions.value(GridSummary::NoSummary))
            view->setSummaryNone(this);
        else if (chosen == actions.value(GridSummary::Sum))
            view->setSummarySum(this);
        else if (chosen == actions.value(GridSummary::Maximum))
            view->setSummaryMax(this);
        else if (chosen == actions.value(GridSummary::Minimum))
            view->setSummaryMin(this);
        else if (chosen == actions.value(GridSummary::Count))
            view->setSummaryCount(this);
        else if (chosen == actions.value(GridSummary::Average))
            view->setSummaryAverage(this);
    }
    delete menu.data();
}

} // namespace Tavlon
