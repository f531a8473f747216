#pragma once

#include "tvlexport.h"

#include <QMenu>
#include <QPointer>

namespace Tavlon {

// The context menu of a table view's header and rows; a child of the grid.
class TVL_EXPORT GridContextMenu : public QMenu
{
    Q_OBJECT

public:
    explicit GridContextMenu(QWidget *parent);
    ~GridContextMenu() override;

    // The primitive under the cursor when the menu was last opened.
    QObject *contextObject() const { return m_contextObject; }
    void setContextObject(QObject *object) { m_contextObject = object; }

private:
    QPointer<QObject> m_contextObject; // not owned
};

} // namespace Tavlon
