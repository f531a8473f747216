#pragma once

#include "tvlexport.h"

#include <QMap>
#include <QMenu>

class QAction;

namespace Tavlon {

class GridTableView;

// The popup of a summary cell: the summary kinds, the column's kind checked.
class TVL_EXPORT GridSummaryContextMenu : public QMenu
{
public:
    explicit GridSummaryContextMenu(QWidget *parent);
    ~GridSummaryContextMenu() override;
};

// A new menu on the view's grid with "Sum", "Min", "Max", "Count", "Average",
// a separator and "None", all checkable and connected to nothing; actions
// receives them by GridSummary::SummaryKind. The caller runs and deletes it.
TVL_EXPORT GridSummaryContextMenu *createSummaryContextMenu(GridTableView *view, QMap<int, QAction *> *actions);

} // namespace Tavlon
