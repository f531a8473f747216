#pragma once

#include "tvlexport.h"

#include <QMenu>
#include <QPointer>

namespace Tavlon {

// The context menu of a table view's header and rows; a child of the grid.
// The view fills it once and keeps its actions by Item.
class TVL_EXPORT GridContextMenu : public QMenu
{
    Q_OBJECT

public:
    // The ids of the menu's items; there is no item 11.
    enum Item {
        ExpandAllItem = 0,
        CollapseAllItem = 1,
        ClearSortingItem = 2,
        SortAscendingItem = 3,
        SortDescendingItem = 4,
        RemoveColumnItem = 5,
        GroupByColumnItem = 6,
        GroupByBoxItem = 7,
        FieldChooserItem = 8,
        FooterItem = 9,
        GroupFootersItem = 10,
        AlignLeftItem = 12,
        AlignRightItem = 13,
        AlignCenterItem = 14
    };
    Q_ENUM(Item)

    explicit GridContextMenu(QWidget *parent);
    ~GridContextMenu() override;

    // The primitive under the cursor when the menu was last opened.
    QObject *contextObject() const { return m_contextObject; }
    void setContextObject(QObject *object) { m_contextObject = object; }

private:
    QPointer<QObject> m_contextObject; // not owned
};

} // namespace Tavlon
