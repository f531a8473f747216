#pragma once

#include "gridmodelrow.h"
#include "gridselectionrange.h"
#include "gridupdateguard.h"
#include "modelgroup.h"
#include "tvlexport.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QVector>

#include <memory>
#include <unordered_map>
#include <vector>

class QAbstractItemModel;

namespace Tavlon {

class GridModelFilter;
class GridModelValueCache;
class GridPersistentRowIndex;
class GridRowIndexList;
class GridSelectedCells;
class GridSortEntry;
class GridSummary;
class NotifyHelper;

// The data controller between one item model and one view. It shows the
// rows directly under a root index that pass its row filter, keeps them in
// sorted order (grouping columns first, then sort columns, ties by model
// row), cuts them into nested groups and lays out the view rows: group rows
// and the data rows of expanded groups. It keeps the focus, the selection
// and the row being added across rebuilds, owns the summaries and follows
// the model's signals. Work is batched inside counted updates; changed()
// tells the view that its rows must be laid out again, selectChanged() that
// the selection changed.
//
// A model that loads in chunks (canFetchMore/fetchMore) is read to its end
// on every reload while sort entries, filter conditions or summaries need
// all rows; otherwise the view asks for more as its last rows come into view.
//
// Values are addressed as (model column, model row); the model is always
// asked for index(row, column, root).
class TVL_EXPORT GridModelController : public QObject
{
    Q_OBJECT

public:
    // How the value cache serves reads; layouts and callers pass the numbers.
    enum CacheMode { NoCache = 0, CacheOnDemand = 1, PreloadCache = 2 };
    Q_ENUM(CacheMode)

    // Takes ownership of the notifier.
    explicit GridModelController(NotifyHelper *notifier);
    ~GridModelController() override;

    // Detaches from the old model (calling its submit() when it is still
    // alive) and, unless model is null, binds the new one and rebuilds. A
    // null model keeps the rows as they are.
    void setModel(QAbstractItemModel *model, const QModelIndex &root = QModelIndex());
    QAbstractItemModel *model() const { return m_model; }
    QModelIndex rootIndex() const { return m_root; }
    // Reloads the rows from the model, sorts and groups them, lays out the
    // view rows, calculates the summaries and emits changed().
    void reset();

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }

    bool modelData(int column, int row, int role, QVariant &value) const;
    bool setModelData(int column, int row, int role, const QVariant &value);
    int columnCount() const;

    GridSummary *summary() const { return m_summary; }
    GridModelFilter *filter() const { return m_filter; }
    GridModelValueCache *valueCache() const { return m_valueCache; }
    NotifyHelper *notifier() const { return m_notifier; }
    // A CacheMode: off, filled on demand, or preloaded on every reload.
    int cacheMode() const { return m_cacheMode; }
    void setCacheMode(int mode);

    // The model rows that passed the filter, in display order.
    int sortedRowCount() const { return m_sortedRows.size(); }
    int sortedRow(int position) const { return m_sortedRows.value(position, -1); }
    int sortedPositionOf(int modelRow) const;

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

    // View rows: group rows, and data rows of expanded groups (every sorted
    // row without grouping). A row pointer is valid until the next layout.
    int rowCount() const { return m_rowCount; }
    GridModelRow *row(int index);
    // The same row as a copy the controller does not keep, for passes over
    // every row; its top is the one row() gives.
    GridModelRow transientRow(int index);
    // The last row whose top is at or above y; -1 above the first row.
    int rowIndexAt(int y);
    // The last view row whose sorted position is at or before the position.
    int rowIndexOfSortedPosition(int position) const;
    // The view row showing the model row, or the group row hiding it.
    GridModelRow *rowOfModelRow(int modelRow);
    void layoutRows();

    // Groups in pre-order; pointers are valid until the next rebuild.
    int groupCount() const { return m_groups.size(); }
    ModelGroup *group(int index);
    const QVector<ModelGroup> &groups() const { return m_groups; }
    // The view's handler may refuse through groupExpanding/groupCollapsing;
    // then nothing changes and the answer is false.
    bool expandGroup(ModelGroup *group, bool noRelayout = false);
    bool collapseGroup(ModelGroup *group, bool noRelayout = false);
    void expandAll();
    void collapseAll();
    // Expands every collapsed group holding the model row; its view index,
    // -1 when it is not shown or an expansion was refused.
    int expandToModelRow(int modelRow);

    // Focus
    int rowIndexOf(const GridPersistentRowIndex *index) const;
    int focusedRowIndex() const;
    GridModelRow *focusedRow();
    void setFocusedRow(const GridModelRow *row);
    void setFocusedRowIndex(int index);
    int focusedColumn() const;
    void setFocusedColumn(int column);
    bool isFocusedRow(const GridModelRow *row) const;
    bool isFocused(const GridModelRow *row, int column) const;

    // Selection: committed ranges and the pending ones being drawn. Changes
    // go inside a counted selection update; the outermost end emits
    // selectChanged() once.
    void beginSelectionUpdate();
    void endSelectionUpdate();
    void clearSelection();
    void setPendingSelection(const QList<GridSelectionRange> &ranges);
    // Pending ranges join the committed ones unless invalid or overlapping one.
    void commitSelection();
    const QList<GridSelectionRange> &committedSelection() const { return m_committedRanges; }
    const QList<GridSelectionRange> &pendingSelection() const { return m_pendingRanges; }
    bool isRowSelected(const GridModelRow *row) const;
    bool isCellSelected(const GridRowCell &cell) const;
    GridSelectedCells *selectedCells();
    GridRowIndexList *rowIndexList() const { return m_rowIndexList; }

    // The row being added skips the filter.
    void setNewRow(int modelRow) { m_newRow = modelRow; }
    void clearNewRow() { m_newRow = -1; }
    int newRow() const { return m_newRow; }
    // Values for the row being added, kept until replaced.
    void setNewRowValue(int column, const QVariant &value) { m_newRowValues.insert(column, value); }
    QVariant newRowValue(int column) const { return m_newRowValues.value(column); }
    // Inserts a model row and writes the stored values into it, in column
    // order; a refused insert or write leaves the model as it was.
    bool insertNewRow(int modelRow);

signals:
    void changed();
    void selectChanged();

protected slots:
    void modelLayoutAboutToBeChanged();
    void modelLayoutChanged();
    void modelReset();
    void modelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void modelRowsInserted(const QModelIndex &parent, int start, int end);
    void modelRowsRemoved(const QModelIndex &parent, int start, int end);
    void modelRowsAboutToBeMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination);
    void modelRowsMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination);
    void modelColumnsChanged(const QModelIndex &parent);
    void modelColumnsMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination);

private:
    friend class GridModelRow;
    friend class GridPersistentRowIndex;
    friend class GridSummary;

    // A group remembered as expanded: values that sort as equal are one key.
    struct ExpansionKey
    {
        QVariant value;
        int column;
        bool operator==(const ExpansionKey &other) const;
        uint hash(uint seed) const;
        friend uint qHash(const ExpansionKey &key, uint seed) { return key.hash(seed); }
    };

    // The records under the indexes and the selected rows, held across a
    // layout change or a move, when row numbers mean other records.
    struct SavedRecords;
    // What live edits keep between changes: where each model row sits, and
    // the rows changed in the open update.
    struct LiveEdits;

    bool isRoot(const QModelIndex &parent) const;
    void saveRecords();
    void restoreRecords();
    void restoreSelection(SavedRecords &saved);
    void reload(SavedRecords *saved);
    bool isRootLost() const { return m_rootWasValid && !m_root.isValid(); }
    bool dropRowsIfRootLost();
    void rebuild(bool reload);
    void finish();
    bool hasSortEntries() const { return !m_sortList.isEmpty() || !m_groupList.isEmpty(); }
    // Sort entries, filter conditions or summaries: the model must be fetched to its end.
    bool needsAllRows() const;
    void fetchAllRows();
    // When every row counts and the model still holds some back: a reset,
    // which fetches them. True when it reset.
    bool resetIfRowsHeldBack();
    void setEntry(QList<GridSortEntry *> &list, int column, int position, int order, bool flagA, bool flagB);
    void sortRowVector(int *rows, int count) const;
    void insertSortedRows(QVector<int> rows);
    void shiftIndexesForInsert(int start, int count);
    void shiftIndexesForRemove(int start, int end);
    bool updateRowInPlace(int modelRow);
    int sharedGroupLevels(int a, int b) const;
    void takeFirstRowValue(ModelGroup &group) const;
    bool groupStartHolds(int position) const;
    bool regroupRow(int modelRow, int from, int to, bool inserted, QVector<int> &oldChain, QVector<int> &chain,
        std::vector<int> &newToOld);
    // What updateRowsInPlace() follows: the rows noted as edited, or rows
    // just inserted or removed.
    enum LiveChange { RowsEdited, RowsInserted, RowsRemoved };
    bool updateRowsInPlace(LiveChange change);
    int livePositionOf(int modelRow);
    void dropLivePositions();
    LiveEdits &liveEdits();
    int compareRowWithKey(int row, const QVector<QVariant> &key, int keyRow) const;
    void saveExpandedGroups();
    void restoreExpandedGroups();
    void saveExpansion();
    void anchorIndexes();
    void buildGroups(bool restoring);
    void anchorGroupRowIndexes();
    void anchorToGroupRow(GridPersistentRowIndex *index);
    void moveIndexesIntoCollapsed(std::vector<GridPersistentRowIndex *> &indexes);
    int groupLevelOf(int column) const;
    int groupAtRow(int rowIndex) const;
    int sortedPositionOfRow(int rowIndex) const;
    bool announceExpansion(ModelGroup *group, bool expand);
    void relayout();
    void setRowCount(int count);
    void makeRow(int index, GridModelRow &row);
    int rowTop(int index) const { return size_t(index) < m_rowTops.size() ? m_rowTops[size_t(index)] : -1; }
    void setRowTop(int index, int top);

    QPointer<QAbstractItemModel> m_model; // not owned; may die first
    // Persistent, so that the root follows moves in a tree model.
    QPersistentModelIndex m_root;
    bool m_rootWasValid = false;
    bool m_rootLost = false;
    QVector<int> m_sortedRows;
    QVector<ModelGroup> m_groups;
    QList<GridSortEntry *> m_sortList; // owned
    QList<GridSortEntry *> m_groupList; // owned
    GridModelValueCache *m_valueCache; // owned
    // The rows asked for, by view index, made again on first use after a
    // layout; a layout frees them once they are many.
    std::unordered_map<int, GridModelRow> m_madeRows;
    // Tops by view index as the view sets them; empty (every top -1) until
    // one is set after a layout.
    std::vector<int> m_rowTops;
    int m_rowCount = 0;
    unsigned m_layoutCount = 1; // rows made since the last layout carry it
    QHash<ExpansionKey, bool> m_savedExpansion;
    GridSummary *m_summary; // owned
    GridModelFilter *m_filter; // owned
    GridPersistentRowIndex *m_focus; // owned
    QList<GridSelectionRange> m_committedRanges;
    QList<GridSelectionRange> m_pendingRanges;
    int m_selectionUpdateCount = 0;
    GridRowIndexList *m_rowIndexList; // owned
    GridSelectedCells *m_selectedCells; // owned
    // Deferred to the end of the outermost update.
    QSet<int> m_insertQueue;
    QSet<int> m_resortQueue;
    // Rows removed, or values changed, while an update is open: the last
    // endUpdate rebuilds and tells the view even when nothing was queued.
    bool m_rowsChangedInUpdate = false;
    // The one row whose values changed in the open update, unless other
    // changes came too: the last endUpdate then moves it in place.
    int m_editedRow = -1;
    bool m_otherChangesInUpdate = false;
    int m_updateCount = 0;
    int m_cacheMode = NoCache;
    QSet<GridPersistentRowIndex *> m_persistentIndexes; // not owned; every live index
    int m_newRow = -1;
    QMap<int, QVariant> m_newRowValues; // model column -> value
    bool m_fetchingAllRows = false;
    NotifyHelper *m_notifier; // owned
    std::unique_ptr<SavedRecords> m_savedRecords; // between the model's about-to and done signals
    std::unique_ptr<LiveEdits> m_liveEdits; // made by the first live edit
};

// Open an update, or a selection update, of the controller for the length of a scope.
using ControllerUpdateLocker
    = GridUpdateGuard<GridModelController, &GridModelController::beginUpdate, &GridModelController::endUpdate>;
using SelectionUpdateLocker = GridUpdateGuard<GridModelController, &GridModelController::beginSelectionUpdate,
    &GridModelController::endSelectionUpdate>;

} // namespace Tavlon
