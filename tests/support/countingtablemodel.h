#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

namespace TavlonTest {

// A table whose values are computed from (row, column), with edits kept on
// top; counts its data() calls per role so tests can see what a view reads.
class CountingTableModel : public QAbstractTableModel
{
public:
    using ValueFunction = std::function<QVariant(int row, int column, int role)>;

    CountingTableModel(int rows, int columns, QObject *parent = nullptr);
    CountingTableModel(int rows, int columns, ValueFunction value, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Calls of data() with the role since the last reset of the counts.
    int dataCalls(int role) const { return m_calls.value(role); }
    int totalDataCalls() const;
    void resetCounts() { m_calls.clear(); }

    // setData() answers false while set, leaving the model unchanged.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The default value: "r<row>c<column>" for display and edit roles.
    static QVariant defaultValue(int row, int column, int role);

private:
    int m_rows;
    int m_columns;
    ValueFunction m_value;
    // Rows keep their computed identity across inserts and removes: row i shows source row m_source[i].
    QVector<int> m_source;
    int m_nextSource;
    QHash<quint64, QVariant> m_edits; // (source row, column) -> edited value
    mutable QHash<int, int> m_calls;
    bool m_readOnly = false;
};

} // namespace TavlonTest
