#pragma once

#include "gridfieldchooserprovider.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableView;

// The field chooser's page of a table view's columns.
class TVL_EXPORT GridFieldChooserColumnProviderImpl : public GridFieldChooserProvider
{
public:
    explicit GridFieldChooserColumnProviderImpl(GridTableView *view);

    QString caption() const override;
    QString hint() const override;
    // The view's columns in visual order.
    QList<QObject *> items() const override;
    GridViewBase *view() const override;

private:
    GridTableView *m_view; // not owned
};

} // namespace Tavlon
