#pragma once

#include "tvlexport.h"

#include <QPoint>

namespace Tavlon {

class ModelDataBinding;

// What an editor knows of the cell that hosts it. The table view's cells
// implement it; an editor never reaches its cell any other way.
class TVL_EXPORT GridEditorSite
{
public:
    virtual ~GridEditorSite();

    // Repaints the cell now.
    virtual void repaint() = 0;
    // Schedules a repaint of the cell, or of the whole view.
    virtual void update(bool wholeView) = 0;
    // The cell's top-left corner on the screen; popups open there.
    virtual QPoint globalPosition() const = 0;
    // The binding of the cell's column.
    virtual ModelDataBinding *dataBinding() const = 0;
    // The index of the cell's column in the view's creation order.
    virtual int columnIndex() const = 0;
};

} // namespace Tavlon
