#include "griddatabasetable_p.h"

#include "gridviewbase.h"

#include <QSqlTableModel>

namespace Tavlon {

namespace {

// A change the database refuses would stay in the model's cache and block every later edit and insert:
// drop it, so that the refusal is all that remains.
class GridSqlTableModel : public QSqlTableModel
{
public:
    using QSqlTableModel::QSqlTableModel;

    // The grid sorts, groups and sums over every row: it reads the whole table, not the first batch.
    bool select() override
    {
        if (!QSqlTableModel::select())
            return false;
        while (canFetchMore())
            fetchMore();
        return true;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (QSqlTableModel::setData(index, value, role))
            return true;
        // New rows only cache their values, so a refusal here is a written row's.
        if (index.isValid() && isDirty(index))
            revertRow(index.row());
        return false;
    }
};

} // namespace

GridDatabaseTable::GridDatabaseTable(GridViewBase *view)
    : m_view(view)
{
}

GridDatabaseTable::~GridDatabaseTable()
{
    delete model;
}

bool GridDatabaseTable::open()
{
    close();
    if (tableName.isEmpty() || !database.isValid())
        return false;
    if (!database.isOpen() && !database.open())
        return false;
    // The name reaches SQL only as the model's escaped identifier, and only when the database lists it:
    // system tables and anything with SQL in it are refused here.
    if (!database.tables(QSql::Tables).contains(tableName, Qt::CaseSensitive)
        && !database.tables(QSql::Views).contains(tableName, Qt::CaseSensitive))
        return false;
    auto *tableModel = new GridSqlTableModel(nullptr, database);
    // The grid submits only new rows; every other commit must reach the database at once.
    tableModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    tableModel->setTable(tableName);
    if (!tableModel->select()) {
        delete tableModel;
        return false;
    }
    model = tableModel;
    m_view->setModel(model, QModelIndex(), true);
    return true;
}

void GridDatabaseTable::close()
{
    if (!model && m_view->columnCount() == 0)
        return;
    m_view->setModel(nullptr, QModelIndex(), true);
    m_view->removeColumns();
    delete model;
    model = nullptr;
}

} // namespace Tavlon
