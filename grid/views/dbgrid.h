#pragma once

#include "grid.h"
#include "tvlexport.h"

namespace Tavlon {

// The grid for database tables: besides the plain views it shows database
// views, which open a table of a QSqlDatabase (see DBGridTableView).
class TVL_EXPORT DBGrid : public Grid
{
    Q_OBJECT
    Q_CLASSINFO("Version", "1.1")
    Q_PROPERTY(GridViewType viewType READ viewType WRITE setViewType DESIGNABLE true SCRIPTABLE true STORED true)

public:
    enum GridViewType { TableView = 0, BandedTableView = 1, DBTableView = 2, DBBandedTableView = 3 };
    Q_ENUM(GridViewType)

    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    // The value last set, also one without a name of its own.
    GridViewType viewType() const;
    // Replaces the view: a plain view for TableView and BandedTableView, a DBGridBandedTableView for
    // DBBandedTableView and a DBGridTableView for every other value. The old view's columns, options, layout
    // and table are lost.
    void setViewType(int type);
};

} // namespace Tavlon
