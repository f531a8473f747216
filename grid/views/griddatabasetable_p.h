#pragma once

// Not installed: the database table a database view shows, shared by every view kind that opens one.

#include "tvlexport.h"

#include <QSqlDatabase>
#include <QString>

class QSqlTableModel;

namespace Tavlon {

class GridViewBase;

class TVL_EXPORT GridDatabaseTable
{
public:
    explicit GridDatabaseTable(GridViewBase *view);
    // The view closes the table in its own destructor, while it can still let go of the model.
    ~GridDatabaseTable();

    // Closes what is open, then opens the named table: false for an empty or unknown name, a database
    // that is invalid or does not open, or a table that cannot be read; the view then has no model and
    // no columns.
    bool open();
    // Unbinds the view, removes its columns and deletes the model, in that order.
    void close();

    QSqlDatabase database;
    QString tableName;
    QSqlTableModel *model = nullptr; // owned

private:
    GridViewBase *m_view; // not owned; owns this
};

} // namespace Tavlon
