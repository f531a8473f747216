#pragma once

#include "gridfieldchooserprovider.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBandedTableView;

// The field chooser's page of a banded view's bands.
class TVL_EXPORT GridFieldChooserBandProviderImpl : public GridFieldChooserProvider
{
public:
    explicit GridFieldChooserBandProviderImpl(GridBandedTableView *view);

    QString caption() const override;
    QString hint() const override;
    // The view's bands in band-list order.
    QList<QObject *> items() const override;
    GridViewBase *view() const override;

private:
    GridBandedTableView *m_view; // not owned
};

} // namespace Tavlon
