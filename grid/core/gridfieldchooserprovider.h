#pragma once

#include "tvlexport.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Tavlon {

class GridViewBase;

// One tab of the field chooser: what it is called, what it shows when
// empty, which items (columns or bands) it may list and of which view.
class TVL_EXPORT GridFieldChooserProvider : public QObject
{
public:
    using QObject::QObject;

    virtual QString caption() const = 0;
    virtual QString hint() const = 0;
    // Every item the tab may list, in listing order.
    virtual QList<QObject *> items() const = 0;
    virtual GridViewBase *view() const = 0;
};

} // namespace Tavlon
