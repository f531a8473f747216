/*
 * Keeps a flat table in memory and announces its changes with the signals Qt expects of a model,
 * so tests can drive views and controllers through each of them. Every structural change follows
 * the same path: the begin call, the change to m_rows, then the end call. Rows pass through
 * padded() on their way in, so each holds exactly m_columns values, which the unchecked cell
 * writes rely on. A QTest::toString overload makes failed comparisons of row lists readable.
 */
#pragma once

#include <QAbstractTableModel>
#include <QVector>
#include <QtTest/QtTest>

#include <algorithm>

namespace TavlonTest {

// A table of stored values with every kind of structural change a model can
// signal: inserts, removes, moves, layout changes and resets. Display and
// edit roles share one value.
class VectorTableModel : public QAbstractTableModel
{
public:
    using Row = QVector<QVariant>;

    explicit VectorTableModel(int columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent)
        , m_columns(columns)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and cells of a table have no children.
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        // The row must exist, while a column out of range gives an empty variant.
        return m_rows.at(index.row()).value(index.column());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        m_rows[index.row()][index.column()] = value;
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsEditable : Qt::NoItemFlags;
    }
    bool submit() override
    {
        // Nothing is buffered, so submitting only counts; tests read the number through
        // submitCount().
        ++m_submits;
        return true;
    }

    int submitCount() const { return m_submits; }
    QVariant value(int row, int column) const { return m_rows.at(row).value(column); }
    // Changes a value without telling anyone, as a model with a missing signal would.
    void setValueSilently(int row, int column, const QVariant &value) { m_rows[row][column] = value; }

    void insertRowsWith(int row, const QVector<Row> &rows)
    {
        // An empty insert must not reach beginInsertRows, whose last row would then lie before the
        // first.
        if (rows.isEmpty())
            return;
        // The range is inclusive: two rows inserted at 3 are announced as 3 to 4. The row itself
        // is not checked here; insertRows does that for outside callers.
        beginInsertRows(QModelIndex(), row, row + rows.size() - 1);
        for (int i = 0; i < rows.size(); ++i)
            m_rows.insert(row + i, padded(rows.at(i)));
        endInsertRows();
    }
    void appendRows(const QVector<Row> &rows) { insertRowsWith(m_rows.size(), rows); }
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        // A row equal to the current size is allowed and appends.
        if (parent.isValid() || row < 0 || row > m_rows.size() || count <= 0)
            return false;
        // The rows start without cells and are filled with empty variants by padded().
        insertRowsWith(row, QVector<Row>(count));
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        m_rows.remove(row, count);
        endRemoveRows();
        return true;
    }
    // Moves count rows starting at source so that they stand before the row
    // that was at destination.
    bool moveRowsTo(int source, int count, int destination)
    {
        // Qt refuses a destination inside the moved block or directly behind it, as nothing would
        // move. endMoveRows must not be called then.
        if (!beginMoveRows(QModelIndex(), source, source + count - 1, QModelIndex(), destination))
            return false;
        QVector<Row> moved = m_rows.mid(source, count);
        m_rows.remove(source, count);
        // The destination counts in the old numbering. With A B C D, moving 2 rows from 0 to 4
        // gives 4 - 2 = 2 once the block is taken out, hence C D A B. Moving up needs no
        // correction.
        const int at = destination > source ? destination - count : destination;
        for (int i = 0; i < count; ++i)
            m_rows.insert(at + i, moved.at(i));
        endMoveRows();
        return true;
    }
    // Row i of the new layout is the old row order[i]; persistent indexes
    // follow their rows, as Qt asks of every model.
    void permute(const QVector<int> &order)
    {
        emit layoutAboutToBeChanged();
        // The inverse of order: for {2, 0, 1} it becomes {1, 2, 0}, so old row 0 now stands at row
        // 1. Each row must be named exactly once.
        QVector<int> place(order.size());
        QVector<Row> rows;
        rows.reserve(order.size());
        for (int i = 0; i < order.size(); ++i) {
            rows.append(m_rows.at(order.at(i)));
            place[order.at(i)] = i;
        }
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        // Rows outside the new order get an invalid index. The loop variable hides the index()
        // method, hence this->.
        for (const QModelIndex &index : from)
            to.append(index.row() < place.size() ? this->index(place.at(index.row()), index.column()) : QModelIndex());
        // The rows are replaced before layoutChanged, so listeners already read the new order.
        m_rows = rows;
        changePersistentIndexList(from, to);
        emit layoutChanged();
    }
    void resetRows(const QVector<Row> &rows)
    {
        beginResetModel();
        m_rows.clear();
        for (const Row &row : rows)
            m_rows.append(padded(row));
        endResetModel();
    }
    void insertColumnAtEnd()
    {
        beginInsertColumns(QModelIndex(), m_columns, m_columns);
        ++m_columns;
        // Existing rows grow along with m_columns to keep the common width.
        for (Row &row : m_rows)
            row.append(QVariant());
        endInsertColumns();
    }

private:
    Row padded(Row row) const
    {
        // Short rows gain empty variants and long ones are cut: with two columns {1, 2, 3} becomes
        // {1, 2}.
        row.resize(m_columns);
        return row;
    }

    int m_columns;
    QVector<Row> m_rows;
    int m_submits = 0;
};

} // namespace TavlonTest

namespace QTest {
// Row vectors print as lists when a comparison fails.
template <> inline char *toString(const QVector<int> &rows)
{
    QByteArray text = "(";
    for (int i = 0; i < rows.size(); ++i)
        text += (i ? ", " : "") + QByteArray::number(rows.at(i));
    // QTest frees the text with delete[], which matches qstrdup. {3, 1} prints as (3, 1) and an
    // empty list as ().
    return qstrdup(text + ")");
}
} // namespace QTest
