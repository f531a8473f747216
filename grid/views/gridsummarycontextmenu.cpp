/*
 * Builds the popup of summary kinds and returns its actions by kind. A fixed table yields the five
 * kinds, "None" follows after a separator, and all become checkable together. Checking the current
 * kind and reacting to a choice are left to the caller.
 */
#include "gridsummarycontextmenu.h"

#include "grid.h"
#include "griddrawing.h"
#include "gridsummary.h"
#include "gridtableview.h"

#include <QAction>

namespace Tavlon {

GridSummaryContextMenu::GridSummaryContextMenu(QWidget *parent)
    : QMenu(parent)
{
}

GridSummaryContextMenu::~GridSummaryContextMenu() = default;

GridSummaryContextMenu *createSummaryContextMenu(GridTableView *view, QMap<int, QAction *> *actions)
{
    struct Entry
    {
        GridSummary::SummaryKind kind;
        const char *text;
        const char *icon;
    };
    // The texts are only marked for translation here; tr() looks them up later, so the context
    // must stay that of GridTableView. The table's order is the menu's order.
    static const Entry entries[] = {
        {GridSummary::Sum, QT_TRANSLATE_NOOP("Tavlon::GridTableView", "Sum"), ":res/summaryMenuSum.png"},
        {GridSummary::Minimum, QT_TRANSLATE_NOOP("Tavlon::GridTableView", "Min"), ":res/summaryMenuMin.png"},
        {GridSummary::Maximum, QT_TRANSLATE_NOOP("Tavlon::GridTableView", "Max"), ":res/summaryMenuMax.png"},
        {GridSummary::Count, QT_TRANSLATE_NOOP("Tavlon::GridTableView", "Count"), ":res/summaryMenuCount.png"},
        {GridSummary::Average, QT_TRANSLATE_NOOP("Tavlon::GridTableView", "Average"), ":res/summaryMenuAvg.png"},
    };

    // Without a view the menu has no parent, so only the caller's delete frees it.
    auto *menu = new GridSummaryContextMenu(view ? view->grid() : nullptr);
    QMap<int, QAction *> added;
    for (const Entry &entry : entries)
        added.insert(
            entry.kind, menu->addAction(makeMaskedIcon(QLatin1String(entry.icon)), GridTableView::tr(entry.text)));
    menu->addSeparator();
    added.insert(GridSummary::NoSummary, menu->addAction(GridTableView::tr("None")));
    for (QAction *action : qAsConst(added))
        action->setCheckable(true);
    // Assignment replaces whatever the caller's map held before.
    if (actions)
        *actions = added;
    return menu;
}

} // namespace Tavlon
