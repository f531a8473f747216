/*
 * Binds a grid view to one database table. The view keeps the database and the table name in its
 * private data; changing either closes the table, stores the new value and tries to open it again.
 */
#include "dbgridtableview.h"
#include "dbgridtableview_p.h"

#include <QSqlTableModel>

namespace Tavlon {

DBGridTableView *DBGridTableView::create(Grid *grid)
{
    auto *view = new DBGridTableView(grid);
    // Called after construction, so virtual calls made from it reach this class and not just the
    // base.
    view->createGraphics();
    return view;
}

DBGridTableView::DBGridTableView(Grid *grid)
    : GridTableView(*new DBGridTableViewPrivate(this), grid)
{
}

DBGridTableView::~DBGridTableView()
{
    Q_D(DBGridTableView);
    // The model goes only after the view let go of it.
    d->table.close();
}

QSqlDatabase DBGridTableView::database() const
{
    Q_D(const DBGridTableView);
    return d->table.database;
}

QString DBGridTableView::tableName() const
{
    Q_D(const DBGridTableView);
    return d->table.tableName;
}

bool DBGridTableView::setDatabase(const QSqlDatabase &database)
{
    Q_D(DBGridTableView);
    d->table.close();
    d->table.database = database;
    return openTable();
}

bool DBGridTableView::setTableName(const QString &name)
{
    Q_D(DBGridTableView);
    d->table.close();
    d->table.tableName = name;
    return openTable();
}

bool DBGridTableView::openTable()
{
    Q_D(DBGridTableView);
    return d->table.open();
}

} // namespace Tavlon
