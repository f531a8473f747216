#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

namespace Tavlon {

class GridModelFilter;
class GridModelValueCache;
class GridSortEntry;
class NotifyHelper;

// The data controller between one item model and one view. It shows the
// rows directly under a root index that pass its row filter, keeps them in
// sorted order (grouping columns first, then sort columns, ties by model
// row) and follows the model's signals. Work is batched inside counted
// updates; changed() tells the view that its rows must be laid out again.
//
// Values are addressed as (model column, model row); the model is always
// asked for index(row, column, root).
class GridModelController : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of the notifier.
    explicit GridModelController(NotifyHelper *notifier);
    ~GridModelController() override;

    // Detaches from the old model (calling its submit() when it is still
    // alive) and, unless model is null, binds the new one and rebuilds. A
    // null model keeps the rows as they are.
    void setModel(QAbstractItemModel *model, const QModelIndex &root = QModelIndex());
    QAbstractItemModel *model() const { return m_model; }
    QModelIndex rootIndex() const { return m_root; }
    // Reloads the rows from the model, sorts them and emits changed().
    void reset();

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }

    bool modelData(int column, int row, int role, QVariant &value) const;
    bool setModelData(int column, int row, int role, const QVariant &value);
    int columnCount() const;

    GridModelFilter *filter() const { return m_filter; }
    GridModelValueCache *valueCache() const { return m_valueCache; }
    NotifyHelper *notifier() const { return m_notifier; }
    // 0 off, 1 fill on demand, 2 preload on every reload.
    int cacheMode() const { return m_cacheMode; }
    void setCacheMode(int mode);

    // The model rows that passed the filter, in display order.
    int sortedRowCount() const { return m_sortedRows.size(); }
    int sortedRow(int position) const { return m_sortedRows.value(position, -1); }
    int sortedPositionOf(int modelRow) const { return m_sortedRows.indexOf(modelRow); }

    // Sort and grouping columns. Position -1 keeps an entry's place (or
    // appends a new one); order 0 removes the column from the list. Nothing
    // is re-sorted until reset().
    void setSortColumn(int column, int position, int order, bool flagA = false, bool flagB = false);
    void setGroupColumn(int column, int position, int order, bool flagA = false, bool flagB = false);
    void clearSortColumns();
    void clearGroupColumns();
    int columnSortOrder(int column) const;
    int columnGroupSortOrder(int column) const;
    bool isGrouped() const { return !m_groupList.isEmpty(); }
    int groupColumnCount() const { return m_groupList.size(); }
    // Both lists as one sequence, grouping entries first.
    int sortEntryCount() const { return m_groupList.size() + m_sortList.size(); }
    GridSortEntry *sortEntry(int index) const;
    GridSortEntry *findSortEntry(int column) const;

    // Negative, 0 or positive; the first value's type decides how the two
    // compare, and an invalid value comes before every valid one.
    static int compareValues(const QVariant &first, const QVariant &second);
    int compareRows(int a, int b) const;
    void sortRows(int first, int last);
    // Places the row behind every row that compares equal or lower (in model
    // order without sort columns); a row the filter refuses stays out.
    void insertSortedRow(int modelRow);
    void removeSortedRow(int modelRow);

    // The row being added skips the filter.
    void setNewRow(int modelRow) { m_newRow = modelRow; }
    void clearNewRow() { m_newRow = -1; }
    int newRow() const { return m_newRow; }
    // Values for the row being added, kept until replaced.
    void setNewRowValue(int column, const QVariant &value) { m_newRowValues.insert(column, value); }
    QVariant newRowValue(int column) const { return m_newRowValues.value(column); }

signals:
    void changed();

protected slots:
    void modelLayoutChanged();
    void modelReset();
    void modelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void modelRowsInserted(const QModelIndex &parent, int start, int end);
    void modelRowsRemoved(const QModelIndex &parent, int start, int end);
    void modelRowsMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination);
    void modelColumnsChanged(const QModelIndex &parent);
    void modelColumnsMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination);

private:
    bool isRoot(const QModelIndex &parent) const;
    bool isRootLost() const { return m_rootWasValid && !m_root.isValid(); }
    bool dropRowsIfRootLost();
    void rebuild(bool reload);
    void finish();
    bool hasSortEntries() const { return !m_sortList.isEmpty() || !m_groupList.isEmpty(); }
    void setEntry(QList<GridSortEntry *> &list, int column, int position, int order, bool flagA, bool flagB);
    void sortRowVector(int *rows, int count) const;
    void insertSortedRows(QVector<int> rows);

    QPointer<QAbstractItemModel> m_model; // not owned; may die first
    // Persistent, so that the root follows moves in a tree model.
    QPersistentModelIndex m_root;
    bool m_rootWasValid = false;
    bool m_rootLost = false;
    QVector<int> m_sortedRows;
    QList<GridSortEntry *> m_sortList; // owned
    QList<GridSortEntry *> m_groupList; // owned
    GridModelValueCache *m_valueCache; // owned
    GridModelFilter *m_filter; // owned
    // Deferred to the end of the outermost update.
    QSet<int> m_insertQueue;
    QSet<int> m_resortQueue;
    bool m_removedInUpdate = false;
    int m_updateCount = 0;
    int m_cacheMode = 0;
    int m_newRow = -1;
    QMap<int, QVariant> m_newRowValues; // model column -> value
    NotifyHelper *m_notifier; // owned
};

} // namespace Tavlon
