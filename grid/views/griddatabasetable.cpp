#include "griddatabasetable_p.h"

#include "gridviewbase.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace Tavlon {

namespace {

// The table model as the grid needs it: every row read, refused changes dropped, and editability that
// does not depend on what is cached.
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

    // While a row is cached (here only a new row not yet submitted), Qt marks every other row read-only.
    // The grid takes a column's editability once, from its first row, when it first needs the column: taken
    // during that lock, a column reached first in a new row would stay read-only for good. The flags tell
    // the editability a row has without the lock, and setData keeps the lock.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QSqlTableModel::flags(index);
        if ((flags & Qt::ItemIsEnabled) && !(flags & Qt::ItemIsEditable) && isLockedByCachedRow(index)
            && !record().field(index.column()).isReadOnly())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::EditRole && isLockedByCachedRow(index))
            return false;
        if (QSqlTableModel::setData(index, value, role))
            return true;
        // A change the database refuses would stay in the cache and block every later edit and insert:
        // drop it, so that the refusal is all that remains. New rows only cache their values, so a refusal
        // here is a written row's.
        if (index.isValid() && isDirty(index))
            revertRow(index.row());
        return false;
    }

private:
    // A row that is not cached itself, while another one is.
    bool isLockedByCachedRow(const QModelIndex &index) const
    {
        return editStrategy() == OnFieldChange && index.isValid() && !isDirty(index) && isDirty();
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
