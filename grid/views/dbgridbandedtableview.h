#pragma once

#include "gridbandedtableview.h"
#include "tvlexport.h"

#include <QSqlDatabase>

namespace Tavlon {

class DBGridBandedTableViewPrivate;

// A banded view over one table of a database, opened as DBGridTableView
// opens it; a view without bands puts the table's columns into "Band 1".
// It has no meta-object of its own: find it with dynamic_cast.
class TVL_EXPORT DBGridBandedTableView : public GridBandedTableView
{
public:
    static DBGridBandedTableView *create(Grid *grid);
    ~DBGridBandedTableView() override;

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
    explicit DBGridBandedTableView(Grid *grid);

private:
    Q_DECLARE_PRIVATE(DBGridBandedTableView)
};

} // namespace Tavlon
