#pragma once

#include "tvlexport.h"

#include <QObject>

class QWidget;

namespace Tavlon {

class GridTableColumnBase;

// Supplies the widget a column shows inside its header section (a filter
// box, for instance). A column holds one as its header editor; the header
// section embeds the widget it creates.
class TVL_EXPORT GridTableColumnEditor : public QObject
{
public:
    using QObject::QObject;

    // A new widget without parent; the header section owns it from then on.
    virtual QWidget *createWidget(GridTableColumnBase *column) = 0;
};

} // namespace Tavlon
