#pragma once

#include "gridtableview.h"
#include "tvlexport.h"

#include <QSqlDatabase>

namespace Tavlon {

class DBGridTableViewPrivate;

// A table view over one table of a database, read and written through a
// table model the view owns. Every committed value is written at once; a
// new row is written when it is submitted. Otherwise a GridTableView.
class TVL_EXPORT DBGridTableView : public GridTableView
{
    Q_OBJECT

public:
    static DBGridTableView *create(Grid *grid);
    ~DBGridTableView() override;

    QSqlDatabase database() const;
    QString tableName() const;
    // Both store the value and open the table again: see openTable().
    bool setDatabase(const QSqlDatabase &database);
    bool setTableName(const QString &name);
    // Shows the named table, with a column for each of its fields. False, with no model and no columns, for
    // an empty name, an invalid database or one that does not open, a name the database does not list as
    // a table or view (exact case), or a table that cannot be read.
    bool openTable();

protected:
    explicit DBGridTableView(Grid *grid);

private:
    Q_DECLARE_PRIVATE(DBGridTableView)
};

} // namespace Tavlon
