#include "dbgridbandedtableview.h"
#include "dbgridbandedtableview_p.h"

#include <QSqlTableModel>

namespace Tavlon {

DBGridBandedTableView *DBGridBandedTableView::create(Grid *grid)
{
    auto *view = new DBGridBandedTableView(grid);
    view->createGraphics();
    return view;
}

DBGridBandedTableView::DBGridBandedTableView(Grid *grid)
    : GridBandedTableView(*new DBGridBandedTableViewPrivate(this), grid)
{
}

DBGridBandedTableView::~DBGridBandedTableView()
{
    Q_D(DBGridBandedTableView);
    // The model goes only after the view let go of it.
    d->table.close();
}

QSqlDatabase DBGridBandedTableView::database() const
{
    Q_D(const DBGridBandedTableView);
    return d->table.database;
}

QString DBGridBandedTableView::tableName() const
{
    Q_D(const DBGridBandedTableView);
    return d->table.tableName;
}

bool DBGridBandedTableView::setDatabase(const QSqlDatabase &database)
{
    Q_D(DBGridBandedTableView);
    d->table.close();
    d->table.database = database;
    return openTable();
}

bool DBGridBandedTableView::setTableName(const QString &name)
{
    Q_D(DBGridBandedTableView);
    d->table.close();
    d->table.tableName = name;
    return openTable();
}

bool DBGridBandedTableView::openTable()
{
    Q_D(DBGridBandedTableView);
    // The banded setModel puts the new columns into "Band 1", made when the view has no band.
    return d->table.open();
}

} // namespace Tavlon
