#pragma once

#include "tvlexport.h"

#include <QWidget>

namespace Tavlon {

// A small frameless top-level window without parent that floats over the
// screen during a column drag, so it can show outside the grid too (over
// the field chooser, for instance). Its owner deletes it.
class TVL_EXPORT GridFloatToolWidget : public QWidget
{
public:
    GridFloatToolWidget();
};

} // namespace Tavlon
