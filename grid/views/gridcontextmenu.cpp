/*
 * Hands the parent to QMenu, which ties the menu's lifetime to it.
 */
#include "gridcontextmenu.h"

namespace Tavlon {

GridContextMenu::GridContextMenu(QWidget *parent)
    : QMenu(parent)
{
}

GridContextMenu::~GridContextMenu() = default;

} // namespace Tavlon
