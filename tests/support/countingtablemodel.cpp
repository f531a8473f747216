/*
 * Serves a flat table whose values come from a function, with edits laid over them, and counts
 * reads per role. Each visible row maps through m_source to a source row number, and both the
 * value function and the edits are addressed by that number. Inserts and removes therefore only
 * reshape m_source, and surviving rows keep their values and edits wherever they move.
 */
#include "countingtablemodel.h"

namespace TavlonTest {

// Packs the source row into the high 32 bits and the column into the low 32, so row 1, column 2
// gives 0x100000002. The quint32 casts stop a negative number from sign-extending into the other
// half.
static quint64 cellKey(int sourceRow, int column)
{
    return (quint64(quint32(sourceRow)) << 32) | quint32(column);
}

CountingTableModel::CountingTableModel(int rows, int columns, QObject *parent)
    : CountingTableModel(rows, columns, &CountingTableModel::defaultValue, parent)
{
}

CountingTableModel::CountingTableModel(int rows, int columns, ValueFunction value, QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(rows)
    , m_columns(columns)
    , m_value(std::move(value))
    , m_nextSource(rows)
{
    m_source.resize(rows);
    for (int i = 0; i < rows; ++i)
        m_source[i] = i;
}

QVariant CountingTableModel::defaultValue(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

int CountingTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CountingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant CountingTableModel::data(const QModelIndex &index, int role) const
{
    // Counted before the checks, so a read through an invalid index adds to the totals too.
    ++m_calls[role];
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return QVariant();
    const int source = m_source.at(index.row());
    // Display and edit roles share one stored edit; other roles go straight to the value function.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        auto it = m_edits.constFind(cellKey(source, index.column()));
        if (it != m_edits.constEnd())
            return it.value();
    }
    return m_value(source, index.column(), role);
}

bool CountingTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_readOnly || !index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_edits.insert(cellKey(m_source.at(index.row()), index.column()), value);
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags CountingTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant CountingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return QStringLiteral("Column %1").arg(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CountingTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // row == m_rows is accepted and appends.
    if (m_readOnly || parent.isValid() || row < 0 || row > m_rows || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    // New rows take fresh source numbers: inserting one row at 1 into a new three-row table turns
    // 0,1,2 into 0,3,1,2, so row 1 then shows source row 3.
    for (int i = 0; i < count; ++i)
        m_source.insert(row + i, m_nextSource++);
    m_rows += count;
    endInsertRows();
    return true;
}

bool CountingTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (m_readOnly || parent.isValid() || row < 0 || count <= 0 || row + count > m_rows)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Edits of removed rows stay in m_edits but cannot resurface, since m_nextSource only grows
    // and their numbers are not handed out again.
    m_source.remove(row, count);
    m_rows -= count;
    endRemoveRows();
    return true;
}

int CountingTableModel::totalDataCalls() const
{
    int total = 0;
    for (int calls : m_calls)
        total += calls;
    return total;
}

} // namespace TavlonTest
