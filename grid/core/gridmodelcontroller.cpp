#include "gridmodelcontroller.h"

#include "autooverridecursor.h"
#include "gridmodelfilter.h"
#include "gridmodelvaluecache.h"
#include "gridpersistentrowindex.h"
#include "gridrowindexlist.h"
#include "gridselectedcells.h"
#include "gridsortentry.h"
#include "gridsummary.h"
#include "gridupdateguard.h"
#include "notifyhelper.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <vector>

namespace Tavlon {

namespace {

// The most rows changed in one update that still move in place rather than
// through a full rebuild: past this share the rebuild's single pass is cheaper.
int inPlaceLimit(int count)
{
    return count / 8;
}

} // namespace

struct GridModelController::SavedRecords
{
    // One selected view row: the range it came from gives its columns.
    struct SelectedRow
    {
        std::unique_ptr<GridPersistentRowIndex> row;
        int firstColumn;
        int lastColumn;
        bool pending;
    };
    // A range over every view row stays over every row.
    struct WholeRange
    {
        int firstColumn;
        int lastColumn;
        bool pending;
    };

    std::vector<std::pair<GridPersistentRowIndex *, QPersistentModelIndex>> indexes;
    QPersistentModelIndex newRow;
    std::vector<SelectedRow> selectedRows;
    std::vector<WholeRange> wholeRanges;
};

struct GridModelController::LiveEdits
{
    // Model row -> sorted position when built (-1: not shown), corrected by
    // the single-row moves made since.
    std::vector<int> inverse;
    std::vector<std::pair<int, int>> moves; // (from, to)
    bool valid = false;
    // The rows whose values changed in the open update (repeats allowed),
    // and a scratch mark per model row.
    std::vector<int> editedRows;
    std::vector<char> marks;
    // The rows that stay while others leave; kept for its capacity.
    std::vector<int> kept;

    void clearEdited()
    {
        for (int row : editedRows) {
            if (row >= 0 && size_t(row) < marks.size())
                marks[size_t(row)] = 0;
        }
        editedRows.clear();
    }

    // Records the rows as changed; false when they would be too many.
    bool noteEdited(int first, int last, int modelRows, int limit)
    {
        if (marks.size() < size_t(modelRows))
            marks.resize(size_t(modelRows), 0);
        for (int row = first; row <= last; ++row) {
            if (row < 0 || size_t(row) >= marks.size() || marks[size_t(row)])
                continue;
            if (int(editedRows.size()) >= limit)
                return false;
            marks[size_t(row)] = 1;
            editedRows.push_back(row);
        }
        return true;
    }

    int maxMoves(int count) const { return qMax(64, int(std::sqrt(double(count)))); }

    // The position the inverse and the moves give; -1 when unknown.
    int positionOf(int modelRow) const
    {
        if (!valid || modelRow < 0 || size_t(modelRow) >= inverse.size())
            return -1;
        int position = inverse[size_t(modelRow)];
        if (position < 0)
            return -1;
        for (const auto &move : moves) {
            const int from = move.first;
            const int to = move.second;
            if (position == from)
                position = to;
            else if (from < to && position > from && position <= to)
                --position;
            else if (to < from && position >= to && position < from)
                ++position;
        }
        return position;
    }

    void build(const QVector<int> &rows, int modelRows)
    {
        int size = modelRows;
        for (int row : rows)
            size = qMax(size, row + 1);
        inverse.assign(size_t(qMax(0, size)), -1);
        const int *data = rows.constData();
        for (int position = 0; position < rows.size(); ++position)
            inverse[size_t(data[position])] = position;
        moves.clear();
        valid = true;
    }
};

bool GridModelController::ExpansionKey::operator==(const ExpansionKey &other) const
{
    return column == other.column && compareValues(value, other.value) == 0 && compareValues(other.value, value) == 0;
}

// Values that sort as equal hash alike: text without regard to case.
uint GridModelController::ExpansionKey::hash(uint seed) const
{
    return ::qHash(value.toString().toCaseFolded(), seed) ^ uint(column);
}

GridModelController::GridModelController(NotifyHelper *notifier)
    : m_notifier(notifier)
{
    // The set of persistent indexes exists by now, so the focus can register.
    m_focus = new GridPersistentRowIndex(this);
    m_valueCache = new GridModelValueCache(this);
    m_summary = new GridSummary(this);
    m_filter = new GridModelFilter(this);
    m_rowIndexList = new GridRowIndexList(this);
    m_selectedCells = new GridSelectedCells(this);
}

GridModelController::~GridModelController()
{
    setModel(nullptr);
    m_madeRows.clear();
    m_rowCount = 0;
    // Copies of ranges and indexes may outlive the controller; they go inert.
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes))
        index->m_controller = nullptr;
    m_persistentIndexes.clear();
    qDeleteAll(m_sortList);
    qDeleteAll(m_groupList);
    delete m_valueCache;
    delete m_summary;
    delete m_filter;
    delete m_rowIndexList;
    delete m_selectedCells;
    delete m_focus;
    delete m_notifier;
}

void GridModelController::setModel(QAbstractItemModel *model, const QModelIndex &root)
{
    if (m_model) {
        disconnect(m_model, nullptr, this, nullptr);
        m_model->submit();
    }
    m_model = model;
    m_savedRecords.reset();
    if (!model)
        return;

    using Model = QAbstractItemModel;
    connect(model, &Model::layoutAboutToBeChanged, this, &GridModelController::modelLayoutAboutToBeChanged);
    connect(model, &Model::layoutChanged, this, &GridModelController::modelLayoutChanged);
    connect(model, &Model::modelReset, this, &GridModelController::modelReset);
    connect(model, &Model::dataChanged, this, &GridModelController::modelDataChanged);
    connect(model, &Model::rowsInserted, this, &GridModelController::modelRowsInserted);
    connect(model, &Model::rowsRemoved, this, &GridModelController::modelRowsRemoved);
    connect(model, &Model::rowsAboutToBeMoved, this, &GridModelController::modelRowsAboutToBeMoved);
    connect(model, &Model::rowsMoved, this, &GridModelController::modelRowsMoved);
    connect(model, &Model::columnsInserted, this, &GridModelController::modelColumnsChanged);
    connect(model, &Model::columnsRemoved, this, &GridModelController::modelColumnsChanged);
    connect(model, &Model::columnsMoved, this, &GridModelController::modelColumnsMoved);

    m_root = root;
    m_rootWasValid = root.isValid();
    m_rootLost = false;
    reset();
}

void GridModelController::reset()
{
    reload(nullptr);
}

// A reset that puts saved selected rows back before the view hears of it.
void GridModelController::reload(SavedRecords *saved)
{
    AutoOverrideCursor cursor;
    rebuild(true);
    layoutRows();
    if (saved)
        restoreSelection(*saved);
    m_summary->calculate();
    emit changed();
}

void GridModelController::rebuild(bool reload)
{
    if (!m_model)
        return;
    AutoOverrideCursor cursor;
    saveExpansion();
    dropLivePositions();
    if (reload) {
        fetchAllRows();
        // A reload supersedes whatever an open update had queued.
        m_insertQueue.clear();
        m_resortQueue.clear();
        m_rowsChangedInUpdate = false;
        m_otherChangesInUpdate = true;
        // A reload may bring another model's worth of rows: the inverse goes.
        if (m_liveEdits)
            std::vector<int>().swap(m_liveEdits->inverse);

        const int rows = isRootLost() ? 0 : m_model->rowCount(m_root);
        // The cache is sized before the filter reads through it.
        m_valueCache->clear();
        m_valueCache->resize(columnCount(), rows);
        m_sortedRows.resize(rows);
        std::iota(m_sortedRows.begin(), m_sortedRows.end(), 0);
        if (m_filter->conditionCount() > 0) {
            m_sortedRows.erase(std::remove_if(m_sortedRows.begin(), m_sortedRows.end(),
                                   [this](int row) { return !m_filter->accepts(row); }),
                m_sortedRows.end());
        }
        if (hasSortEntries())
            sortRows(0, m_sortedRows.size() - 1);
    }
    m_groups.clear();
    anchorIndexes();
    buildGroups(true);
    anchorGroupRowIndexes();
    m_savedExpansion.clear();
    m_summary->invalidate();
}

bool GridModelController::needsAllRows() const
{
    if (hasSortEntries() || m_filter->conditionCount() > 0)
        return true;
    // A definition of NoSummary is kept, and shows nothing.
    auto defines = [](const QMap<int, GridSummaryDefinition> &definitions) {
        return std::any_of(definitions.cbegin(), definitions.cend(),
            [](const GridSummaryDefinition &definition) { return definition.kind() != GridSummary::NoSummary; });
    };
    if (defines(m_summary->m_footerDefinitions))
        return true;
    return std::any_of(m_summary->m_groupDefinitions.cbegin(), m_summary->m_groupDefinitions.cend(), defines);
}

bool GridModelController::resetIfRowsHeldBack()
{
    if (!m_model || isRootLost() || !needsAllRows() || !m_model->canFetchMore(m_root))
        return false;
    reset();
    return true;
}

// A model that loads in chunks (canFetchMore/fetchMore) is read to its end
// when every row counts. Each fetch reports its rows through rowsInserted,
// which the flag turns away: the reload that follows reads them.
void GridModelController::fetchAllRows()
{
    if (m_fetchingAllRows || !m_model || isRootLost() || !needsAllRows())
        return;
    QScopedValueRollback<bool> fetching(m_fetchingAllRows, true);
    AutoOverrideCursor cursor;
    while (m_model && m_model->canFetchMore(m_root)) {
        const int before = m_model->rowCount(m_root);
        m_model->fetchMore(m_root);
        // A model that answers yes yet brings nothing would never end the loop.
        if (!m_model || m_model->rowCount(m_root) == before)
            break;
    }
}

void GridModelController::finish()
{
    if (isUpdating())
        return;
    rebuild(false);
    layoutRows();
    m_summary->calculate();
    emit changed();
}

void GridModelController::beginUpdate()
{
    if (m_updateCount == 0) {
        m_insertQueue.clear();
        m_resortQueue.clear();
        m_rowsChangedInUpdate = false;
        m_editedRow = -1;
        m_otherChangesInUpdate = false;
        if (m_liveEdits)
            m_liveEdits->clearEdited();
    }
    ++m_updateCount;
    m_summary->beginUpdate();
}

void GridModelController::endUpdate()
{
    if (m_updateCount > 0)
        --m_updateCount;
    if (m_updateCount > 0) {
        m_summary->endUpdate();
        return;
    }

    // An update that changed many rows' values and nothing else: they move
    // in place when they are few enough.
    const bool burst = m_liveEdits && !m_liveEdits->editedRows.empty();
    if (burst && !m_otherChangesInUpdate && m_summary->m_updateCount == 1) {
        const QSet<int> inserts = m_insertQueue;
        const QSet<int> resorts = m_resortQueue;
        m_insertQueue.clear();
        m_resortQueue.clear();
        m_rowsChangedInUpdate = false;
        m_editedRow = -1;
        --m_summary->m_updateCount;
        if (updateRowsInPlace(RowsEdited))
            return;
        ++m_summary->m_updateCount;
        m_insertQueue = inserts;
        m_resortQueue = resorts;
        m_rowsChangedInUpdate = true;
    }
    if (burst) {
        m_liveEdits->clearEdited();
        m_summary->invalidate();
    }

    // An update that changed one row's values and nothing else (a committed
    // edit): the row moves in place, and the summary's update ends there.
    const int edited = m_editedRow;
    m_editedRow = -1;
    if (edited >= 0) {
        auto onlyEdited = [edited](const QSet<int> &queue) {
            return queue.isEmpty() || (queue.size() == 1 && queue.contains(edited));
        };
        if (!m_otherChangesInUpdate && onlyEdited(m_insertQueue) && onlyEdited(m_resortQueue)
            && m_summary->m_updateCount == 1) {
            const QSet<int> inserts = m_insertQueue;
            const QSet<int> resorts = m_resortQueue;
            m_insertQueue.clear();
            m_resortQueue.clear();
            m_rowsChangedInUpdate = false;
            --m_summary->m_updateCount;
            if (updateRowInPlace(edited))
                return;
            ++m_summary->m_updateCount;
            m_insertQueue = inserts;
            m_resortQueue = resorts;
            m_rowsChangedInUpdate = true;
        }
        m_summary->invalidate();
    }

    const bool pending = !m_insertQueue.isEmpty() || !m_resortQueue.isEmpty() || m_rowsChangedInUpdate;
    if (!m_resortQueue.isEmpty()) {
        // One pass with a mark per row rather than a lookup per row.
        const int highest = *std::max_element(m_resortQueue.cbegin(), m_resortQueue.cend());
        std::vector<char> resorted(size_t(qMax(0, highest + 1)), 0);
        for (int row : qAsConst(m_resortQueue)) {
            if (row >= 0)
                resorted[size_t(row)] = 1;
        }
        m_sortedRows.erase(std::remove_if(m_sortedRows.begin(), m_sortedRows.end(),
                               [&](int row) { return row >= 0 && row <= highest && resorted[size_t(row)]; }),
            m_sortedRows.end());
    }
    if (!m_insertQueue.isEmpty())
        insertSortedRows(m_insertQueue.values().toVector());
    m_insertQueue.clear();
    m_resortQueue.clear();
    m_rowsChangedInUpdate = false;
    if (pending) {
        rebuild(false);
        layoutRows();
        m_summary->endUpdate();
        emit changed();
    } else {
        m_summary->endUpdate();
    }
}

bool GridModelController::modelData(int column, int row, int role, QVariant &value) const
{
    if (!m_model || isRootLost())
        return false;
    const QModelIndex index = m_model->index(row, column, m_root);
    if (!index.isValid())
        return false;
    value = m_model->data(index, role);
    return true;
}

bool GridModelController::setModelData(int column, int row, int role, const QVariant &value)
{
    if (!m_model || isRootLost())
        return false;
    const QModelIndex index = m_model->index(row, column, m_root);
    if (!index.isValid())
        return false;
    return m_model->setData(index, value, role);
}

int GridModelController::columnCount() const
{
    if (!m_model || isRootLost())
        return 0;
    return m_model->columnCount(m_root);
}

void GridModelController::setCacheMode(int mode)
{
    if (mode == m_cacheMode)
        return;
    m_cacheMode = mode;
    // Cells kept while the cache was off no longer match the model's rows.
    m_valueCache->clear();
    if (m_model && !isRootLost())
        m_valueCache->resize(columnCount(), m_model->rowCount(m_root));
}

bool GridModelController::isRoot(const QModelIndex &parent) const
{
    return !m_rootLost && parent == m_root;
}

// Once a real root index is gone (its row removed, the model reset) the
// controller shows nothing and ignores the model until setModel() again;
// comparing signals against the now invalid index would adopt the model's
// top level instead.
bool GridModelController::dropRowsIfRootLost()
{
    if (m_rootLost)
        return true;
    if (!isRootLost())
        return false;
    m_rootLost = true;
    m_sortedRows.clear();
    m_insertQueue.clear();
    m_resortQueue.clear();
    m_valueCache->clear();
    m_otherChangesInUpdate = true;
    if (isUpdating())
        m_rowsChangedInUpdate = true;
    finish();
    return true;
}

void GridModelController::modelLayoutAboutToBeChanged()
{
    saveRecords();
}

void GridModelController::modelLayoutChanged()
{
    if (dropRowsIfRootLost()) {
        m_savedRecords.reset();
        return;
    }
    restoreRecords();
}

void GridModelController::modelReset()
{
    // A reset keeps no persistent index, so there is nothing to map.
    m_savedRecords.reset();
    if (dropRowsIfRootLost())
        return;
    reset();
}

void GridModelController::modelRowsAboutToBeMoved(
    const QModelIndex &parent, int, int, const QModelIndex &destination)
{
    if (isRoot(parent) || isRoot(destination))
        saveRecords();
}

void GridModelController::modelRowsMoved(const QModelIndex &parent, int, int, const QModelIndex &destination)
{
    if (dropRowsIfRootLost()) {
        m_savedRecords.reset();
        return;
    }
    if (isRoot(parent) || isRoot(destination))
        restoreRecords();
}

// Row numbers are about to mean other records: the model's own persistent
// indexes follow each record across the change, as Qt's item views keep
// their current index and selection. Selected rows are held one by one,
// since the rows of one range need not stay together.
void GridModelController::saveRecords()
{
    if (m_savedRecords || !m_model || isRootLost())
        return;
    auto saved = std::make_unique<SavedRecords>();
    auto saveRanges = [&](const QList<GridSelectionRange> &ranges, bool pending) {
        for (const GridSelectionRange &range : ranges) {
            const int first = range.startRowIndex();
            const int last = range.endRowIndex();
            if (first < 0 || last < first)
                continue;
            const int firstColumn = range.start().column();
            const int lastColumn = range.end().column();
            if (first == 0 && last == m_rowCount - 1 && m_rowCount > 1) {
                saved->wholeRanges.push_back({firstColumn, lastColumn, pending});
                continue;
            }
            for (int index = first; index <= last; ++index) {
                auto row = std::make_unique<GridPersistentRowIndex>(this);
                row->setRow(this->row(index));
                saved->selectedRows.push_back({std::move(row), firstColumn, lastColumn, pending});
            }
        }
    };
    saveRanges(m_committedRanges, false);
    saveRanges(m_pendingRanges, true);

    saved->indexes.reserve(size_t(m_persistentIndexes.size()));
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow >= 0)
            saved->indexes.emplace_back(index, QPersistentModelIndex(m_model->index(index->m_modelRow, 0, m_root)));
    }
    if (m_newRow >= 0)
        saved->newRow = m_model->index(m_newRow, 0, m_root);
    m_savedRecords = std::move(saved);
}

void GridModelController::restoreRecords()
{
    std::unique_ptr<SavedRecords> saved = std::move(m_savedRecords);
    if (!saved) {
        reload(nullptr);
        return;
    }
    const QModelIndex root = m_root;
    auto rowOf = [&](const QPersistentModelIndex &record) {
        return record.isValid() && record.parent() == root ? record.row() : -1;
    };
    for (auto &entry : saved->indexes) {
        GridPersistentRowIndex *index = entry.first;
        // An index made before the change and gone since is not touched.
        if (!m_persistentIndexes.contains(index) || !entry.second.isValid())
            continue;
        index->m_modelRow = rowOf(entry.second);
        index->m_sortedPosition = -1;
    }
    if (m_newRow >= 0 && saved->newRow.isValid())
        m_newRow = rowOf(saved->newRow);
    reload(saved.get());
}

// Consecutive view rows with the same columns become one range again.
void GridModelController::restoreSelection(SavedRecords &saved)
{
    if (saved.selectedRows.empty() && saved.wholeRanges.empty())
        return;
    struct Placed
    {
        bool pending;
        int firstColumn;
        int lastColumn;
        int index;
        bool operator<(const Placed &other) const
        {
            return std::tie(pending, firstColumn, lastColumn, index)
                < std::tie(other.pending, other.firstColumn, other.lastColumn, other.index);
        }
    };
    std::vector<Placed> placed;
    placed.reserve(saved.selectedRows.size());
    for (const SavedRecords::SelectedRow &selected : saved.selectedRows) {
        const int index = rowIndexOf(selected.row.get());
        if (index >= 0)
            placed.push_back({selected.pending, selected.firstColumn, selected.lastColumn, index});
    }
    saved.selectedRows.clear();
    std::sort(placed.begin(), placed.end());

    QList<GridSelectionRange> committed;
    QList<GridSelectionRange> pending;
    auto append = [&](bool isPending, int firstColumn, int lastColumn, int first, int last) {
        GridModelRow *top = row(first);
        GridModelRow *bottom = row(last);
        if (!top || !bottom)
            return;
        (isPending ? pending : committed)
            .append(GridSelectionRange(this, top->cell(firstColumn), bottom->cell(lastColumn)));
    };
    for (size_t i = 0; i < placed.size();) {
        size_t j = i + 1;
        while (j < placed.size() && placed[j].pending == placed[i].pending
            && placed[j].firstColumn == placed[i].firstColumn && placed[j].lastColumn == placed[i].lastColumn
            && placed[j].index <= placed[j - 1].index + 1)
            ++j;
        append(placed[i].pending, placed[i].firstColumn, placed[i].lastColumn, placed[i].index, placed[j - 1].index);
        i = j;
    }
    for (const SavedRecords::WholeRange &whole : saved.wholeRanges)
        append(whole.pending, whole.firstColumn, whole.lastColumn, 0, m_rowCount - 1);

    SelectionUpdateLocker locker(this);
    m_committedRanges = committed;
    m_pendingRanges = pending;
}

void GridModelController::modelColumnsChanged(const QModelIndex &parent)
{
    if (dropRowsIfRootLost())
        return;
    if (isRoot(parent))
        reset();
}

void GridModelController::modelColumnsMoved(const QModelIndex &parent, int, int, const QModelIndex &destination)
{
    if (dropRowsIfRootLost())
        return;
    if (isRoot(parent) || isRoot(destination))
        reset();
}

void GridModelController::modelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (dropRowsIfRootLost() || !isRoot(topLeft.parent()))
        return;
    const int first = qMax(0, topLeft.row());
    const int last = qMin(bottomRight.row(), m_model->rowCount(m_root) - 1);
    m_valueCache->clearCells(topLeft.column(), first, bottomRight.column(), last);
    if (!isUpdating() && first == last && updateRowInPlace(first))
        return;
    if (!isUpdating() && first < last && last - first + 1 <= inPlaceLimit(m_sortedRows.size())) {
        LiveEdits &live = liveEdits();
        live.clearEdited();
        if (live.noteEdited(first, last, m_model->rowCount(m_root), last - first + 1) && updateRowsInPlace(RowsEdited))
            return;
        live.clearEdited();
    }
    // Inside an update the first edited row is remembered, and the summary
    // follows it at the end unless something else changes too.
    // Several rows are remembered too, up to the share that still moves in
    // place.
    bool deferred = false;
    if (isUpdating() && first <= last && !m_otherChangesInUpdate) {
        const bool many = m_liveEdits && !m_liveEdits->editedRows.empty();
        if (first == last && !many && (m_editedRow < 0 || m_editedRow == first)) {
            m_editedRow = first;
            deferred = true;
        } else {
            LiveEdits &live = liveEdits();
            const int rows = m_model->rowCount(m_root);
            const int limit = qMax(1, inPlaceLimit(m_sortedRows.size()));
            if (m_editedRow >= 0 && !live.noteEdited(m_editedRow, m_editedRow, rows, limit)) {
                m_otherChangesInUpdate = true;
            } else {
                m_editedRow = -1;
                m_otherChangesInUpdate = !live.noteEdited(first, last, rows, limit);
            }
            if (m_otherChangesInUpdate)
                live.clearEdited();
            else
                deferred = true;
        }
    } else if (isUpdating() && first <= last) {
        m_otherChangesInUpdate = true;
    }
    if (!deferred)
        m_summary->invalidate();
    // Without sort entries nothing is queued, yet the view must still show the new values.
    if (isUpdating() && first <= last)
        m_rowsChangedInUpdate = true;
    if (hasSortEntries() && first <= last) {
        if (isUpdating()) {
            for (int row = first; row <= last; ++row) {
                m_resortQueue.insert(row);
                m_insertQueue.insert(row);
            }
        } else {
            m_sortedRows.erase(std::remove_if(m_sortedRows.begin(), m_sortedRows.end(),
                                   [=](int row) { return row >= first && row <= last; }),
                m_sortedRows.end());
            QVector<int> rows(last - first + 1);
            std::iota(rows.begin(), rows.end(), first);
            insertSortedRows(rows);
        }
    }
    finish();
}

void GridModelController::modelRowsInserted(const QModelIndex &parent, int start, int end)
{
    if (dropRowsIfRootLost() || !isRoot(parent) || end < start)
        return;
    const int count = end - start + 1;
    auto shifted = [=](int row) { return row >= start ? row + count : row; };
    std::transform(m_sortedRows.begin(), m_sortedRows.end(), m_sortedRows.begin(), shifted);
    dropLivePositions();
    QSet<int> inserts;
    for (int row : qAsConst(m_insertQueue))
        inserts.insert(shifted(row));
    m_insertQueue = inserts;
    QSet<int> resorts;
    for (int row : qAsConst(m_resortQueue))
        resorts.insert(shifted(row));
    m_resortQueue = resorts;
    // A new row marked before the model inserted it (at or past the old end)
    // is the row arriving now, not one to move.
    const int oldRowCount = m_model->rowCount(m_root) - count;
    if (m_newRow >= 0 && m_newRow < oldRowCount)
        m_newRow = shifted(m_newRow);
    shiftIndexesForInsert(start, count);
    // The summary keeps its row values in step, for the rows to join in place.
    if (!m_summary->insertRows(start, count) || isUpdating() || m_fetchingAllRows)
        m_summary->invalidate();
    m_otherChangesInUpdate = true;
    // Rows fetched for a reload are read by that reload.
    if (m_fetchingAllRows)
        return;
    // Sorting, filtering or summaries see every row: what is left to fetch comes in with a reload.
    if (resetIfRowsHeldBack())
        return;

    m_valueCache->insertRows(start, count);
    if (isUpdating()) {
        for (int row = start; row <= end; ++row)
            m_insertQueue.insert(row);
    } else {
        if (count <= inPlaceLimit(m_sortedRows.size())) {
            LiveEdits &live = liveEdits();
            live.clearEdited();
            if (live.noteEdited(start, end, m_model->rowCount(m_root), count) && updateRowsInPlace(RowsInserted))
                return;
            live.clearEdited();
        }
        QVector<int> rows(count);
        std::iota(rows.begin(), rows.end(), start);
        insertSortedRows(rows);
    }
    finish();
}

void GridModelController::modelRowsRemoved(const QModelIndex &parent, int start, int end)
{
    if (dropRowsIfRootLost() || !isRoot(parent) || end < start)
        return;
    const int count = end - start + 1;
    m_valueCache->removeRows(start, count);
    // Without groups or summaries the compaction below is all there is to do.
    if (!isUpdating() && count <= inPlaceLimit(m_sortedRows.size())
        && (isGrouped() || m_summary->hasDefinitionsToShow())) {
        LiveEdits &live = liveEdits();
        live.clearEdited();
        if (live.noteEdited(start, end, m_model->rowCount(m_root) + count, count) && updateRowsInPlace(RowsRemoved))
            return;
        live.clearEdited();
    }

    // One pass: removed rows leave, the rows behind them move up.
    auto compact = [=](QVector<int> &rows) {
        int *data = rows.data();
        int kept = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const int row = data[i];
            if (row < start || row > end)
                data[kept++] = row > end ? row - count : row;
        }
        rows.resize(kept);
    };
    compact(m_sortedRows);
    dropLivePositions();
    auto compactSet = [=](QSet<int> &set) {
        QSet<int> kept;
        for (int row : qAsConst(set)) {
            if (row < start || row > end)
                kept.insert(row > end ? row - count : row);
        }
        set = kept;
    };
    compactSet(m_insertQueue);
    compactSet(m_resortQueue);
    if (m_newRow >= start && m_newRow <= end)
        m_newRow = -1;
    else if (m_newRow > end)
        m_newRow -= count;
    shiftIndexesForRemove(start, end);
    m_summary->invalidate();
    m_otherChangesInUpdate = true;

    if (isUpdating())
        m_rowsChangedInUpdate = true;
    finish();
}

// Persistent indexes

void GridModelController::shiftIndexesForInsert(int start, int count)
{
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow >= start)
            index->m_modelRow += count;
    }
}

// An index on a removed row keeps its number: the next rebuild attaches it
// to the row that has the number then, if any.
void GridModelController::shiftIndexesForRemove(int start, int end)
{
    const int count = end - start + 1;
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow > end)
            index->m_modelRow -= count;
    }
}

// One row's values changed outside an update. It moves to its new sorted
// place by bisection; when it stays in its group or joins a neighbouring
// one, the groups, indexes, view rows and summaries follow in place, as a
// full rebuild would leave them. False, with nothing changed, when the case
// needs the full rebuild.
bool GridModelController::updateRowInPlace(int modelRow)
{
    if (!m_model || m_fetchingAllRows || m_savedRecords || m_filter->conditionCount() > 0
        || m_model->canFetchMore(m_root) || !m_summary->canUpdateRow(modelRow))
        return false;
    const int count = m_sortedRows.size();
    const int *rows = m_sortedRows.constData();
    const int from = livePositionOf(modelRow);
    if (from < 0)
        return false;
    // Every index must sit where the last rebuild put it.
    for (const GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        const int position = index->m_sortedPosition;
        if (index->m_modelRow >= 0 && (position < 0 || position >= count || rows[position] != index->m_modelRow))
            return false;
    }

    // The new place, searched as if the row had left the vector.
    int to = from;
    if (hasSortEntries()) {
        auto without = [&](int i) { return rows[i < from ? i : i + 1]; };
        int lo = -1;
        int hi = count - 1;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (compareRows(without(mid), modelRow) > 0)
                hi = mid;
            else
                lo = mid;
        }
        to = hi;
    }
    auto moved = [&](int i) {
        if (i == to)
            return modelRow;
        if (from < to && i >= from && i < to)
            return rows[i + 1];
        if (to < from && i > to && i <= from)
            return rows[i - 1];
        return rows[i];
    };

    // Where a row at an old sorted position is once the row has moved.
    auto shifted = [&](int position) {
        if (position == from)
            return to;
        if (from < to && position > from && position <= to)
            return position - 1;
        if (to < from && position >= to && position < from)
            return position + 1;
        return position;
    };

    // The groups holding the row before and after, innermost first. It may
    // leave one group for a neighbouring one that already exists; a group
    // made or emptied needs the rebuild.
    QVector<int> oldChain;
    QVector<int> chain;
    // A group made or emptied: the groups as they were, and where each group
    // now was (-1 for one made).
    bool regrouped = false;
    QVector<ModelGroup> oldGroups;
    std::vector<int> newToOld;
    const int levels = m_groupList.size();
    if (levels > 0 && !m_groups.isEmpty()) {
        auto leafAt = [&](int position) {
            auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), position,
                [](int position, const ModelGroup &group) { return position < group.m_first; });
            return it == m_groups.cbegin() ? -1 : int(it - m_groups.cbegin()) - 1;
        };
        auto chainOf = [&](int leaf) {
            QVector<int> result;
            for (int index = leaf; index >= 0; index = m_groups.at(index).m_parent)
                result.append(index);
            return result;
        };
        // The first grouping level at which the two rows' values differ.
        auto splitLevel = [this](int a, int b) { return sharedGroupLevels(a, b); };
        const int oldLeaf = leafAt(from);
        if (oldLeaf < 0 || m_groups.at(oldLeaf).m_level != levels - 1)
            return false;
        const ModelGroup &leaf = m_groups.at(oldLeaf);
        int newLeaf = -1;
        if (to > 0) {
            const int left = to - 1 < from ? to - 1 : to;
            if (splitLevel(rows[left], modelRow) == levels)
                newLeaf = leafAt(left);
        }
        if (newLeaf < 0 && to < count - 1) {
            const int right = to < from ? to : to + 1;
            if (splitLevel(modelRow, rows[right]) == levels)
                newLeaf = leafAt(right);
        }
        if (newLeaf < 0 && to >= leaf.m_first && to <= leaf.m_last)
            newLeaf = oldLeaf;
        if (newLeaf < 0 || (newLeaf != oldLeaf && leaf.m_first == leaf.m_last)) {
            oldGroups = m_groups;
            if (!regroupRow(modelRow, from, to, false, oldChain, chain, newToOld))
                return false;
            regrouped = true;
        } else {
            oldChain = chainOf(oldLeaf);
            chain = chainOf(newLeaf);
        }

        std::vector<std::pair<int, int>> bounds;
        if (!regrouped && newLeaf != oldLeaf) {
            bounds.reserve(size_t(m_groups.size()));
            for (int i = 0; i < m_groups.size(); ++i) {
                ModelGroup &group = m_groups[i];
                bounds.emplace_back(group.m_first, group.m_last);
                if (group.m_first <= from && from <= group.m_last) {
                    --group.m_last;
                } else if (group.m_first > from) {
                    --group.m_first;
                    --group.m_last;
                }
            }
            for (int i = 0; i < m_groups.size(); ++i) {
                ModelGroup &group = m_groups[i];
                if (chain.contains(i)) {
                    ++group.m_last;
                } else if (group.m_first >= to) {
                    ++group.m_first;
                    ++group.m_last;
                }
            }
        }

        // A boundary holds when the values first differ at the level of the
        // outermost group starting there (or nowhere inside a group).
        auto boundaryHolds = [&](int position) {
            if (position <= 0 || position >= count)
                return true;
            auto starting = std::lower_bound(m_groups.cbegin(), m_groups.cend(), position,
                [](const ModelGroup &group, int position) { return group.m_first < position; });
            const int expected
                = starting != m_groups.cend() && starting->m_first == position ? starting->m_level : levels;
            return splitLevel(moved(position - 1), moved(position)) == expected;
        };
        const int seam = from < to ? from : from + 1;
        auto seamsHold = [&] {
            return boundaryHolds(to) && boundaryHolds(to + 1) && (from == to || boundaryHolds(seam));
        };
        if (!seamsHold()) {
            if (!regrouped) {
                for (size_t i = 0; i < bounds.size(); ++i) {
                    m_groups[int(i)].m_first = bounds[i].first;
                    m_groups[int(i)].m_last = bounds[i].second;
                }
                // Within its old group's range, yet no longer of it: a
                // group of its own at the place.
                oldGroups = m_groups;
                regrouped = regroupRow(modelRow, from, to, false, oldChain, chain, newToOld);
                if (!regrouped)
                    return false;
            }
            if (!seamsHold()) {
                m_groups = oldGroups;
                m_savedExpansion.clear();
                return false;
            }
        }
    }

    // Committed from here on.
    if (from != to) {
        int *data = m_sortedRows.data();
        if (from < to)
            std::move(data + from + 1, data + to + 1, data + from);
        else
            std::move_backward(data + to, data + from, data + from + 1);
        data[to] = modelRow;
        m_liveEdits->moves.emplace_back(from, to);
    }
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow < 0) {
            index->m_sortedPosition = -1;
            continue;
        }
        index->m_sortedPosition = shifted(index->m_sortedPosition);
        if (!chain.isEmpty())
            anchorToGroupRow(index);
    }

    if (!chain.isEmpty()) {
        // The expansion a rebuild would restore: keyed by the old values,
        // then the groups take the values of their (maybe new) first rows.
        if (!regrouped)
            saveExpandedGroups();
        for (const QVector<int> *groups : {&oldChain, &chain}) {
            for (int index : *groups)
                takeFirstRowValue(m_groups[index]);
        }
        restoreExpandedGroups();
    }
    layoutRows();
    if (regrouped)
        m_summary->remapGroups(newToOld);
    m_summary->updateRow(modelRow, oldChain, chain);
    emit changed();
    return true;
}

// A group shows the grouping value of its first row, as the cut gives it.
void GridModelController::takeFirstRowValue(ModelGroup &group) const
{
    QVariant value;
    m_valueCache->value(group.m_column, m_sortedRows.at(group.m_first), &value, Qt::DisplayRole);
    group.m_value = value;
}

// How many grouping levels, from the outermost, the two model rows share.
int GridModelController::sharedGroupLevels(int a, int b) const
{
    const int levels = m_groupList.size();
    int level = 0;
    for (; level < levels; ++level) {
        const int column = m_groupList.at(level)->column();
        QVariant first;
        QVariant second;
        m_valueCache->value(column, a, &first, Qt::DisplayRole);
        m_valueCache->value(column, b, &second, Qt::DisplayRole);
        if (compareValues(first, second) != 0)
            break;
    }
    return level;
}

// The sorted rows on both sides of the position first differ at the level
// of the outermost group starting there (or nowhere, inside a group).
bool GridModelController::groupStartHolds(int position) const
{
    if (position <= 0 || position >= m_sortedRows.size())
        return true;
    auto starting = std::lower_bound(m_groups.cbegin(), m_groups.cend(), position,
        [](const ModelGroup &group, int position) { return group.m_first < position; });
    const int expected
        = starting != m_groups.cend() && starting->m_first == position ? starting->m_level : m_groupList.size();
    return sharedGroupLevels(m_sortedRows.at(position - 1), m_sortedRows.at(position)) == expected;
}

// The row at old position from goes to place to (counted without it) and
// makes or empties groups (an inserted row sits at from already and is in
// no group): the groups it leaves empty go, those it needs are
// made at its place, and the groups it shares with its closest neighbour
// take it in. The expansion is saved first, as a rebuild saves it. oldChain
// gets the groups it left that remain and chain those it is in now
// (innermost first, new indexes). False, with the groups as they were, when
// the neighbour's groups are not where the cut would have put them.
bool GridModelController::regroupRow(int modelRow, int from, int to, bool inserted, QVector<int> &oldChain,
    QVector<int> &chain, std::vector<int> &newToOld)
{
    const int levels = m_groupList.size();
    const int count = m_sortedRows.size();
    const int *rows = m_sortedRows.constData();
    auto without = [&](int i) { return rows[i < from ? i : i + 1]; };
    auto sharedLevels = [this](int a, int b) { return sharedGroupLevels(a, b); };
    // Positions from here on count the rows without the moved one.
    // A removed row (to -1) only leaves.
    const bool leaving = to < 0;
    int shared = leaving ? levels : 0;
    int neighbour = -1;
    if (to > 0) {
        shared = sharedLevels(without(to - 1), modelRow);
        neighbour = to - 1;
    }
    if (!leaving && to < count - 1) {
        const int right = sharedLevels(modelRow, without(to));
        if (neighbour < 0 || right > shared) {
            shared = right;
            neighbour = to;
        }
    }
    saveExpandedGroups();
    // The row leaves: groups after it move up, those it alone made go.
    std::vector<int> oldToNew(size_t(m_groups.size()), -1);
    QVector<ModelGroup> groups;
    groups.reserve(m_groups.size() + levels);
    QVector<int> leftChain;
    for (int i = 0; i < m_groups.size(); ++i) {
        ModelGroup group = m_groups.at(i);
        // An inserted row is in no group yet.
        const bool held = !inserted && group.m_first <= from && from <= group.m_last;
        if (inserted) {
        } else if (held) {
            --group.m_last;
        } else if (group.m_first > from) {
            --group.m_first;
            --group.m_last;
        }
        if (group.m_last < group.m_first)
            continue;
        oldToNew[size_t(i)] = groups.size();
        if (held)
            leftChain.prepend(groups.size());
        groups.append(group);
    }
    // The neighbour's groups of the shared levels take the row in.
    QVector<int> joined;
    if (shared > 0 && neighbour >= 0) {
        auto it = std::upper_bound(groups.cbegin(), groups.cend(), neighbour,
            [](int position, const ModelGroup &group) { return position < group.m_first; });
        if (it == groups.cbegin())
            return false;
        for (int index = int(it - groups.cbegin()) - 1; index >= 0; --index) {
            const ModelGroup &group = groups.at(index);
            if (group.m_level < shared && group.m_first <= neighbour && neighbour <= group.m_last) {
                joined.prepend(index);
                if (group.m_level == 0)
                    break;
            }
        }
        if (joined.size() != shared)
            return false;
    }
    for (int i = 0; i < groups.size() && !leaving; ++i) {
        ModelGroup &group = groups[i];
        if (joined.contains(i)) {
            ++group.m_last;
        } else if (group.m_first >= to) {
            ++group.m_first;
            ++group.m_last;
        }
    }
    // The groups made for it, in pre-order: after every group that starts
    // before it and the joined ones that start with it.
    auto place = std::lower_bound(groups.cbegin(), groups.cend(), std::make_pair(to, shared),
        [](const ModelGroup &group, const std::pair<int, int> &key) {
            return group.m_first < key.first || (group.m_first == key.first && group.m_level < key.second);
        });
    const int insertAt = leaving ? groups.size() : int(place - groups.cbegin());
    for (int level = levels - 1; level >= shared; --level) {
        ModelGroup group;
        group.m_column = m_groupList.at(level)->column();
        group.m_level = level;
        group.m_first = to;
        group.m_last = to;
        QVariant value;
        m_valueCache->value(group.m_column, modelRow, &value, Qt::DisplayRole);
        group.m_value = value;
        groups.insert(insertAt, group);
    }
    const int made = levels - shared;
    newToOld.assign(size_t(groups.size()), -1);
    for (size_t i = 0; i < oldToNew.size(); ++i) {
        int index = oldToNew[i];
        if (index < 0)
            continue;
        if (index >= insertAt)
            index += made;
        oldToNew[i] = index;
        newToOld[size_t(index)] = int(i);
    }
    // Indexes, parents and last children as the cut would set them.
    std::vector<int> open(size_t(levels), -1);
    for (int i = 0; i < groups.size(); ++i) {
        ModelGroup &group = groups[i];
        group.m_index = i;
        group.m_parent = group.m_level > 0 ? open[size_t(group.m_level - 1)] : -1;
        open[size_t(group.m_level)] = i;
        group.m_lastChild = group.m_level == 0 || groups.at(group.m_parent).m_last == group.m_last;
    }

    oldChain.clear();
    for (int index : qAsConst(leftChain))
        oldChain.append(index >= insertAt ? index + made : index);
    chain.clear();
    for (int i = insertAt + made - 1; i >= insertAt; --i)
        chain.append(i);
    for (int i = joined.size() - 1; i >= 0; --i) {
        const int index = joined.at(i);
        chain.append(index >= insertAt ? index + made : index);
    }
    m_groups = groups;
    return true;
}

GridModelController::LiveEdits &GridModelController::liveEdits()
{
    if (!m_liveEdits)
        m_liveEdits = std::make_unique<LiveEdits>();
    return *m_liveEdits;
}

// Any change of the sorted rows but a single move: the inverse is built
// again when next asked.
void GridModelController::dropLivePositions()
{
    if (!m_liveEdits)
        return;
    m_liveEdits->valid = false;
    m_liveEdits->moves.clear();
}

// The sorted position of a shown model row, -1 for one not shown. Every
// answer is checked against the sorted rows, so a stale inverse only costs
// the time to build it again.
int GridModelController::livePositionOf(int modelRow)
{
    LiveEdits &live = liveEdits();
    const int count = m_sortedRows.size();
    const int *rows = m_sortedRows.constData();
    auto checked = [&](int position) { return position >= 0 && position < count && rows[position] == modelRow; };
    if (live.valid && int(live.moves.size()) <= live.maxMoves(count)) {
        const int position = live.positionOf(modelRow);
        if (checked(position))
            return position;
    }
    live.build(m_sortedRows, m_model && !isRootLost() ? m_model->rowCount(m_root) : 0);
    const int position = live.positionOf(modelRow);
    return checked(position) ? position : -1;
}

int GridModelController::sortedPositionOf(int modelRow) const
{
    if (m_liveEdits && m_liveEdits->valid) {
        const int position = m_liveEdits->positionOf(modelRow);
        if (position >= 0 && position < m_sortedRows.size() && m_sortedRows.at(position) == modelRow)
            return position;
    }
    return m_sortedRows.indexOf(modelRow);
}

// compareRows(row, keyRow) with keyRow's sort values read beforehand.
int GridModelController::compareRowWithKey(int row, const QVector<QVariant> &key, int keyRow) const
{
    if (row == keyRow)
        return 0;
    for (int i = 0; i < key.size(); ++i) {
        const GridSortEntry *entry = sortEntry(i);
        QVariant value;
        m_valueCache->value(entry->column(), row, &value, Qt::DisplayRole);
        const int result = compareValues(value, key.at(i));
        if (result != 0)
            return entry->order() == GridSortEntry::Ascending ? result : -result;
    }
    return row - keyRow;
}

// Many rows' values changed in one update, and nothing else, or rows just
// inserted join, or a block just removed leaves. Changed and removed rows
// leave the sorted rows in one pass; changed and inserted ones are merged in
// by bisection. When each joins a group that already exists and none is
// emptied, the groups keep their places with shifted bounds and the
// indexes, view rows and summaries follow by difference; otherwise the
// groups are cut again and the summaries calculated. The result is the full
// rebuild's. False, with nothing changed, when the rebuild is needed.
bool GridModelController::updateRowsInPlace(LiveChange change)
{
    LiveEdits &live = liveEdits();
    std::vector<int> rows = live.editedRows;
    live.clearEdited();
    const int count = m_sortedRows.size();
    if (!m_model || m_fetchingAllRows || m_savedRecords || m_filter->conditionCount() > 0
        || m_model->canFetchMore(m_root) || rows.empty() || int(rows.size()) > inPlaceLimit(count))
        return false;
    const bool removing = change == RowsRemoved;
    // Removed rows count in the old numbers, the rows behind them move up.
    const int modelRows = m_model->rowCount(m_root) + (removing ? int(rows.size()) : 0);
    const int removedStart = removing ? rows.front() : -1;
    const int removedEnd = removing ? rows.back() : -1;
    const int removedCount = removing ? int(rows.size()) : 0;
    const int *data = m_sortedRows.constData();
    for (const GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        const int position = index->m_sortedPosition;
        if (index->m_modelRow >= 0 && (position < 0 || position >= count || data[position] != index->m_modelRow))
            return false;
    }

    // The changed rows leave in one pass.
    for (int row : rows) {
        if (row < 0 || row >= modelRows)
            return false;
    }
    if (live.marks.size() < size_t(modelRows))
        live.marks.resize(size_t(modelRows), 0);
    for (int row : rows)
        live.marks[size_t(row)] = 1;
    std::vector<int> oldPositions;
    oldPositions.reserve(rows.size());
    std::vector<int> &kept = live.kept;
    kept.resize(size_t(count));
    int keptCount = 0;
    {
        int *out = kept.data();
        const char *marks = live.marks.data();
        for (int position = 0; position < count; ++position) {
            const int row = data[position];
            if (row >= 0 && row < modelRows && marks[row])
                oldPositions.push_back(position);
            else
                out[keptCount++] = row > removedEnd && removing ? row - removedCount : row;
        }
    }
    for (int row : rows)
        live.marks[size_t(row)] = 0;
    if (oldPositions.size() != (change == RowsInserted ? 0 : rows.size()))
        return false;

    // Committed from here on. Each row's place among the kept rows, behind
    // the previous one's, by galloping and bisection.
    std::vector<int> oldRows(oldPositions.size()); // by old position
    for (size_t i = 0; i < oldPositions.size(); ++i)
        oldRows[i] = data[oldPositions[i]];
    // Removed rows enter nowhere.
    if (removing)
        rows.clear();
    const int changedCount = int(rows.size());
    sortRowVector(rows.data(), changedCount);
    std::vector<int> places(rows.size());
    const int entries = sortEntryCount();
    QVector<QVariant> key(entries);
    const int *keptRows = kept.data();
    int lo = -1;
    for (int i = 0; i < changedCount; ++i) {
        const int row = rows[size_t(i)];
        for (int e = 0; e < entries; ++e) {
            key[e] = QVariant();
            m_valueCache->value(sortEntry(e)->column(), row, &key[e], Qt::DisplayRole);
        }
        auto after = [&](int place) { return compareRowWithKey(keptRows[place], key, row) > 0; };
        int hi = lo + 1;
        for (int step = 1; hi < keptCount && !after(hi); step *= 2) {
            lo = hi;
            hi = lo + step;
        }
        hi = qMin(hi, keptCount);
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (after(mid))
                hi = mid;
            else
                lo = mid;
        }
        places[size_t(i)] = hi;
        lo = hi - 1;
    }
    const int newCount = keptCount + changedCount;
    m_sortedRows.resize(newCount);
    {
        int *out = m_sortedRows.data();
        int from = 0;
        for (int i = 0; i < changedCount; ++i) {
            out = std::copy(keptRows + from, keptRows + places[size_t(i)], out);
            from = places[size_t(i)];
            *out++ = rows[size_t(i)];
        }
        std::copy(keptRows + from, keptRows + keptCount, out);
    }
    dropLivePositions();
    const int *now = m_sortedRows.constData();

    // How many changed or removed rows were before an old position.
    auto leftBefore = [&](int position) {
        return int(std::lower_bound(oldPositions.begin(), oldPositions.end(), position) - oldPositions.begin());
    };
    // Where a kept row at an old position is now.
    auto shifted = [&](int position) {
        const int keptPlace = position - leftBefore(position);
        return keptPlace + int(std::upper_bound(places.begin(), places.end(), keptPlace) - places.begin());
    };
    // The changed rows' new positions by model row.
    std::vector<std::pair<int, int>> newPositions(rows.size());
    for (int i = 0; i < changedCount; ++i)
        newPositions[size_t(i)] = {rows[size_t(i)], places[size_t(i)] + i};
    std::sort(newPositions.begin(), newPositions.end());
    auto newPositionOf = [&](int modelRow) {
        auto it = std::lower_bound(newPositions.begin(), newPositions.end(), std::make_pair(modelRow, -1));
        return it != newPositions.end() && it->first == modelRow ? it->second : -1;
    };

    // The leaf groups before and after, kept apart from the groups until
    // every boundary touched is checked.
    const int levels = m_groupList.size();
    std::vector<int> oldLeaves(oldPositions.size(), -1); // by old position
    std::vector<int> newLeaves(rows.size(), -1); // by sorted new place
    bool groupsKept = levels == 0;
    std::vector<std::pair<int, int>> bounds;
    if (levels > 0 && !m_groups.isEmpty()) {
        groupsKept = true;
        auto splitLevel = [this](int a, int b) { return sharedGroupLevels(a, b); };
        auto groupAt = [&](int position) {
            auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), position,
                [](int position, const ModelGroup &group) { return position < group.m_first; });
            return it == m_groups.cbegin() ? -1 : int(it - m_groups.cbegin()) - 1;
        };
        // Leaves in order, with their first places among the kept rows.
        std::vector<int> leaves;
        std::vector<int> keptFirst;
        std::vector<int> sizes;
        std::vector<int> leafOf(size_t(m_groups.size()), -1);
        for (int i = 0; i < m_groups.size(); ++i) {
            const ModelGroup &group = m_groups.at(i);
            if (group.m_level != levels - 1)
                continue;
            leafOf[size_t(i)] = int(leaves.size());
            leaves.push_back(i);
            keptFirst.push_back(group.m_first - leftBefore(group.m_first));
            sizes.push_back(group.m_last - group.m_first + 1);
        }
        for (size_t i = 0; i < oldPositions.size() && groupsKept; ++i) {
            const int leaf = groupAt(oldPositions[i]);
            if (leaf < 0 || leafOf[size_t(leaf)] < 0) {
                groupsKept = false;
                break;
            }
            oldLeaves[size_t(i)] = leaf;
            --sizes[size_t(leafOf[size_t(leaf)])];
        }
        for (size_t l = 0; l < sizes.size() && groupsKept; ++l)
            groupsKept = sizes[l] > 0;
        auto leafOfKept = [&](int place) {
            return int(std::upper_bound(keptFirst.begin(), keptFirst.end(), place) - keptFirst.begin()) - 1;
        };
        for (int i = 0; i < changedCount && groupsKept; ++i) {
            const int place = places[size_t(i)];
            const int row = rows[size_t(i)];
            int leaf = -1;
            if (place > 0 && splitLevel(keptRows[place - 1], row) == levels)
                leaf = leafOfKept(place - 1);
            else if (place < keptCount && splitLevel(row, keptRows[place]) == levels)
                leaf = leafOfKept(place);
            if (leaf < 0) {
                groupsKept = false;
                break;
            }
            newLeaves[size_t(i)] = leaves[size_t(leaf)];
            ++sizes[size_t(leaf)];
        }
        if (groupsKept) {
            bounds.resize(size_t(m_groups.size()));
            int position = 0;
            for (int i = 0; i < m_groups.size(); ++i) {
                const ModelGroup &group = m_groups.at(i);
                bounds[size_t(i)].first = position;
                if (group.m_level != levels - 1)
                    continue;
                const int last = position + sizes[size_t(leafOf[size_t(i)])] - 1;
                for (int index = i; index >= 0; index = m_groups.at(index).m_parent)
                    bounds[size_t(index)].second = last;
                position = last + 1;
            }
            // The level at which the values must first differ at a position.
            auto expected = [&](int position) {
                auto it = std::lower_bound(bounds.cbegin(), bounds.cend(), position,
                    [](const std::pair<int, int> &bound, int position) { return bound.first < position; });
                return it != bounds.cend() && it->first == position ? m_groups.at(int(it - bounds.cbegin())).m_level
                                                                    : levels;
            };
            std::vector<int> seams;
            seams.reserve(rows.size() * 3);
            for (int i = 0; i < changedCount; ++i) {
                seams.push_back(places[size_t(i)] + i);
                seams.push_back(places[size_t(i)] + i + 1);
            }
            for (int position : oldPositions)
                seams.push_back(shifted(position));
            std::sort(seams.begin(), seams.end());
            seams.erase(std::unique(seams.begin(), seams.end()), seams.end());
            for (int seam : seams) {
                if (seam > 0 && seam < newCount && splitLevel(now[seam - 1], now[seam]) != expected(seam)) {
                    groupsKept = false;
                    break;
                }
            }
        }
    }

    if (removing) {
        if (m_newRow >= removedStart && m_newRow <= removedEnd)
            m_newRow = -1;
        else if (m_newRow > removedEnd)
            m_newRow -= removedCount;
    }
    // One inserted row that makes groups: they are made at its place.
    bool regrouped = false;
    std::vector<int> newToOld;
    if (!groupsKept && change == RowsInserted && changedCount == 1 && levels > 0 && !m_groups.isEmpty()) {
        const QVector<ModelGroup> oldGroups = m_groups;
        QVector<int> oldChain;
        QVector<int> chain;
        const int place = places[0];
        if (regroupRow(rows[0], place, place, true, oldChain, chain, newToOld)) {
            // Both of its seams must be where the groups now start.
            if (groupStartHolds(place) && groupStartHolds(place + 1)) {
                regrouped = true;
                groupsKept = true;
                newLeaves[0] = chain.front();
            } else {
                m_groups = oldGroups;
                m_savedExpansion.clear();
            }
        }
    }
    // One removed row that empties groups: they go.
    if (!groupsKept && removing && oldPositions.size() == 1 && levels > 0 && !m_groups.isEmpty()) {
        const QVector<ModelGroup> oldGroups = m_groups;
        QVector<int> oldChain;
        QVector<int> chain;
        const int from = oldPositions[0];
        if (regroupRow(oldRows[0], from, -1, false, oldChain, chain, newToOld)) {
            if (groupStartHolds(from)) {
                regrouped = true;
                groupsKept = true;
                // In no group when every group holding it went.
                oldLeaves[0] = oldChain.isEmpty() ? -1 : oldChain.front();
            } else {
                m_groups = oldGroups;
                m_savedExpansion.clear();
            }
        }
    }
    if (!groupsKept) {
        // Indexes find their rows again by model row.
        if (removing)
            shiftIndexesForRemove(removedStart, removedEnd);
        rebuild(false);
        layoutRows();
        m_summary->calculate();
        emit changed();
        return true;
    }

    for (size_t i = 0; i < bounds.size() && !regrouped; ++i) {
        m_groups[int(i)].m_first = bounds[i].first;
        m_groups[int(i)].m_last = bounds[i].second;
    }
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow < 0) {
            index->m_sortedPosition = -1;
            continue;
        }
        if (removing && index->m_modelRow >= removedStart && index->m_modelRow <= removedEnd) {
            // It keeps its number, now the number of the row behind the block.
            index->m_sortedPosition = m_sortedRows.indexOf(index->m_modelRow);
            if (index->m_sortedPosition < 0)
                continue;
        } else {
            if (removing && index->m_modelRow > removedEnd)
                index->m_modelRow -= removedCount;
            // Checked above: the index's row is the one at its old position.
            const int moved = newPositionOf(index->m_modelRow);
            index->m_sortedPosition = moved >= 0 ? moved : shifted(index->m_sortedPosition);
        }
        anchorToGroupRow(index);
    }
    if (!m_groups.isEmpty()) {
        // Made again around the row, the groups were saved as they were.
        if (!regrouped)
            saveExpandedGroups();
        for (ModelGroup &group : m_groups)
            takeFirstRowValue(group);
        restoreExpandedGroups();
    }
    layoutRows();
    if (regrouped)
        m_summary->remapGroups(newToOld);
    // The summary pairs each row with its old and new leaf.
    if (removing) {
        m_summary->updateRows(
            oldRows, oldLeaves, std::vector<int>(oldRows.size(), GridSummary::AbsentLeaf), removedStart, removedCount);
        emit changed();
        return true;
    }
    std::vector<int> leftLeaves(rows.size(), GridSummary::AbsentLeaf);
    if (change == RowsEdited) {
        std::vector<std::pair<int, int>> byRow(rows.size()); // model row -> old slot
        for (int i = 0; i < changedCount; ++i)
            byRow[size_t(i)] = {oldRows[size_t(i)], i};
        std::sort(byRow.begin(), byRow.end());
        for (int i = 0; i < changedCount; ++i) {
            auto it = std::lower_bound(byRow.begin(), byRow.end(), std::make_pair(rows[size_t(i)], -1));
            leftLeaves[size_t(i)] = oldLeaves[size_t(it->second)];
        }
    }
    m_summary->updateRows(rows, leftLeaves, newLeaves);
    emit changed();
    return true;
}

// Sets every group's expansion as building the groups would: saved as
// expanded, or holding the focus.
void GridModelController::restoreExpandedGroups()
{
    const int focusPosition = m_focus->m_sortedPosition;
    int focusLevels = m_groupList.size();
    if (m_focus->m_groupColumn != -1)
        focusLevels = qMax(0, groupLevelOf(m_focus->m_groupColumn));
    for (ModelGroup &group : m_groups) {
        group.m_expanded = !m_savedExpansion.isEmpty() && m_savedExpansion.contains({group.m_value, group.m_column});
        if (group.m_level < focusLevels && focusPosition >= group.m_first && focusPosition <= group.m_last)
            group.m_expanded = true;
    }
    m_savedExpansion.clear();
}

// Remembers the expanded groups whose ancestors are expanded too.
void GridModelController::saveExpandedGroups()
{
    m_savedExpansion.clear();
    for (int i = 0; i < m_groups.size();) {
        const ModelGroup &group = m_groups.at(i++);
        if (group.m_expanded) {
            m_savedExpansion.insert({group.m_value, group.m_column}, true);
            continue;
        }
        while (i < m_groups.size() && m_groups.at(i).m_level > group.m_level)
            ++i;
    }
}

// Lets every index lose its place until the groups are built again.
void GridModelController::saveExpansion()
{
    saveExpandedGroups();
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes))
        index->m_sortedPosition = -1;
}

// Gives every index whose model row is shown that row's sorted position, in
// one pass over the sorted rows.
void GridModelController::anchorIndexes()
{
    std::vector<std::pair<int, GridPersistentRowIndex *>> byRow;
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_modelRow >= 0)
            byRow.emplace_back(index->m_modelRow, index);
    }
    if (byRow.empty())
        return;
    std::sort(byRow.begin(), byRow.end());
    const int lowest = byRow.front().first;
    const int highest = byRow.back().first;
    std::vector<bool> wanted(size_t(highest - lowest + 1));
    int remaining = 0;
    for (const auto &entry : byRow) {
        if (!wanted[size_t(entry.first - lowest)]) {
            wanted[size_t(entry.first - lowest)] = true;
            ++remaining;
        }
    }
    const int *rows = m_sortedRows.constData();
    for (int position = 0; position < m_sortedRows.size() && remaining > 0; ++position) {
        const int row = rows[position];
        if (row < lowest || row > highest || !wanted[size_t(row - lowest)])
            continue;
        --remaining;
        auto it = std::lower_bound(byRow.begin(), byRow.end(), std::make_pair(row, (GridPersistentRowIndex *)nullptr));
        for (; it != byRow.end() && it->first == row; ++it)
            it->second->m_sortedPosition = position;
    }
}

int GridModelController::groupLevelOf(int column) const
{
    for (int level = 0; level < m_groupList.size(); ++level) {
        if (m_groupList.at(level)->column() == column)
            return level;
    }
    return -1;
}

// Cuts the sorted rows into nested groups. A group ends where the sort's own
// comparison tells a value of its level, or of an outer level, from the next
// row's, so each group holds exactly the rows that sort as equal. Each value
// is read once.
void GridModelController::buildGroups(bool restoring)
{
    const int levels = m_groupList.size();
    const int count = m_sortedRows.size();
    if (levels == 0 || count == 0)
        return;

    // The groups holding the focus open: all of them for a data row, only
    // the outer ones for a group row, which stays where it is.
    const int focusPosition = restoring ? m_focus->m_sortedPosition : -1;
    int focusLevels = levels;
    if (m_focus->m_groupColumn != -1)
        focusLevels = qMax(0, groupLevelOf(m_focus->m_groupColumn));

    std::vector<int> columns(static_cast<size_t>(levels));
    for (int level = 0; level < levels; ++level)
        columns[size_t(level)] = m_groupList.at(level)->column();
    std::vector<QVariant> previous(static_cast<size_t>(levels));
    std::vector<QVariant> current(static_cast<size_t>(levels));
    std::vector<int> open(size_t(levels), -1);

    auto close = [&](int from, int last) {
        for (int level = levels - 1; level >= from; --level) {
            ModelGroup &group = m_groups[open[size_t(level)]];
            group.m_last = last;
            group.m_lastChild = level > from || level == 0;
            if (level < focusLevels && focusPosition >= group.m_first && focusPosition <= last)
                group.m_expanded = true;
            open[size_t(level)] = -1;
        }
    };

    for (int position = 0; position < count; ++position) {
        const int row = m_sortedRows.at(position);
        for (int level = 0; level < levels; ++level) {
            QVariant &value = current[size_t(level)];
            value = QVariant();
            m_valueCache->value(columns[size_t(level)], row, &value, Qt::DisplayRole);
        }
        if (position > 0) {
            for (int level = 0; level < levels; ++level) {
                if (compareValues(previous[size_t(level)], current[size_t(level)]) != 0) {
                    close(level, position - 1);
                    break;
                }
            }
        }
        for (int level = 0; level < levels; ++level) {
            if (open[size_t(level)] != -1)
                continue;
            ModelGroup group;
            group.m_column = columns[size_t(level)];
            group.m_level = level;
            group.m_index = m_groups.size();
            group.m_parent = level > 0 ? open[size_t(level - 1)] : -1;
            group.m_first = position;
            group.m_value = current[size_t(level)];
            group.m_expanded = restoring && !m_savedExpansion.isEmpty()
                && m_savedExpansion.contains({group.m_value, group.m_column});
            open[size_t(level)] = group.m_index;
            m_groups.append(std::move(group));
        }
        previous.swap(current);
    }
    close(0, count - 1);
}

// A group-row index stays on the group that holds its model row, even when
// a re-sort or a change made another row the group's first.
void GridModelController::anchorGroupRowIndexes()
{
    if (m_groups.isEmpty())
        return;
    for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
        if (index->m_sortedPosition >= 0)
            anchorToGroupRow(index);
    }
}

// A group-row index goes to the first row of the group of its level that
// holds its position; any other index stays.
void GridModelController::anchorToGroupRow(GridPersistentRowIndex *index)
{
    const int level = index->m_groupColumn == -1 ? -1 : groupLevelOf(index->m_groupColumn);
    if (level < 0 || m_groups.isEmpty())
        return;
    // The last group starting at or before the position is the deepest holding it.
    auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), index->m_sortedPosition,
        [](int position, const ModelGroup &group) { return position < group.m_first; });
    if (it == m_groups.cbegin())
        return;
    const ModelGroup *group = &*(it - 1);
    while (group->m_level > level && group->m_parent >= 0)
        group = &m_groups.at(group->m_parent);
    index->m_sortedPosition = group->m_first;
    index->m_modelRow = m_sortedRows.at(group->m_first);
}

// View rows

void GridModelController::layoutRows()
{
    if (++m_layoutCount == 0)
        m_layoutCount = 1;
    if (m_groupList.isEmpty()) {
        setRowCount(m_sortedRows.size());
        return;
    }

    const int levels = m_groupList.size();
    std::vector<GridPersistentRowIndex *> indexes;
    bool indexesSorted = false;
    size_t nextIndex = 0;
    int last = -1;
    for (int i = 0; i < m_groups.size();) {
        ModelGroup &group = m_groups[i++];
        const int header = last + 1;
        group.m_headerRow = header;
        if (group.m_expanded) {
            last = group.m_level + 1 == levels ? last + (group.m_last - group.m_first) + 2 : header;
            continue;
        }
        last = header;
        while (i < m_groups.size() && m_groups.at(i).m_level > group.m_level)
            m_groups[i++].m_headerRow = header;

        // Indexes on rows the group now hides move onto its group row. The
        // collapsed groups met here are disjoint and ascending, so one walk
        // over the indexes sorted by position serves them all.
        if (!indexesSorted) {
            for (GridPersistentRowIndex *index : qAsConst(m_persistentIndexes)) {
                if (index->m_sortedPosition >= 0)
                    indexes.push_back(index);
            }
            std::sort(
                indexes.begin(), indexes.end(), [](const GridPersistentRowIndex *a, const GridPersistentRowIndex *b) {
                    return a->m_sortedPosition < b->m_sortedPosition;
                });
            indexesSorted = true;
        }
        while (nextIndex < indexes.size() && indexes[nextIndex]->m_sortedPosition < group.m_first)
            ++nextIndex;
        for (; nextIndex < indexes.size() && indexes[nextIndex]->m_sortedPosition <= group.m_last; ++nextIndex) {
            GridPersistentRowIndex *index = indexes[nextIndex];
            if (index->m_groupColumn != -1 && groupLevelOf(index->m_groupColumn) <= group.m_level)
                continue;
            index->m_groupColumn = group.m_column;
            index->m_sortedPosition = group.m_first;
            index->m_modelRow = m_sortedRows.value(group.m_first, -1);
        }
    }
    setRowCount(last + 1);

    if (m_focus->m_sortedPosition == -1) {
        if (columnCount() > 0)
            m_focus->setRow(row(0));
        else
            m_focus->reset();
    }
}

void GridModelController::setRowCount(int count)
{
    // Past this many the made rows are freed rather than kept for reuse.
    const size_t MadeRowsKept = 4096;
    if (m_madeRows.size() > MadeRowsKept)
        m_madeRows = std::unordered_map<int, GridModelRow>();
    m_rowTops.clear();
    if (m_rowTops.capacity() / 2 > size_t(count))
        m_rowTops.shrink_to_fit();
    m_rowCount = count;
}

void GridModelController::setRowTop(int index, int top)
{
    if (index < 0 || index >= m_rowCount)
        return;
    if (m_rowTops.size() != size_t(m_rowCount))
        m_rowTops.assign(size_t(m_rowCount), -1);
    m_rowTops[size_t(index)] = top;
}

void GridModelController::relayout()
{
    layoutRows();
    emit changed();
}

// The group whose rows hold the view index: the first of those sharing the
// last header row at or before it (a collapsed group's descendants share its
// header row). -1 when nothing is grouped.
int GridModelController::groupAtRow(int rowIndex) const
{
    if (m_groupList.isEmpty() || m_groups.isEmpty())
        return -1;
    auto after = std::upper_bound(m_groups.cbegin(), m_groups.cend(), rowIndex,
        [](int index, const ModelGroup &group) { return index < group.m_headerRow; });
    if (after == m_groups.cbegin())
        return -1;
    const int header = (after - 1)->m_headerRow;
    auto first = std::lower_bound(
        m_groups.cbegin(), after, header, [](const ModelGroup &group, int index) { return group.m_headerRow < index; });
    return int(first - m_groups.cbegin());
}

int GridModelController::sortedPositionOfRow(int rowIndex) const
{
    const int index = groupAtRow(rowIndex);
    if (index < 0)
        return rowIndex;
    const ModelGroup &group = m_groups.at(index);
    if (group.m_headerRow == rowIndex)
        return group.m_first;
    return rowIndex + group.m_first - group.m_headerRow - 1;
}

void GridModelController::makeRow(int index, GridModelRow &row)
{
    row.m_controller = this;
    row.m_index = index;
    row.m_type = GridModelRow::DataRow;
    row.m_group = nullptr;
    const int group = groupAtRow(index);
    if (group >= 0) {
        row.m_group = &m_groups[group];
        if (row.m_group->m_headerRow == index)
            row.m_type = GridModelRow::GroupRow;
    }
    row.m_layout = m_layoutCount;
}

GridModelRow *GridModelController::row(int index)
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    GridModelRow &row = m_madeRows[index];
    if (row.m_layout != m_layoutCount)
        makeRow(index, row);
    return &row;
}

GridModelRow GridModelController::transientRow(int index)
{
    GridModelRow row;
    if (index >= 0 && index < rowCount())
        makeRow(index, row);
    return row;
}

int GridModelController::rowIndexAt(int y)
{
    int lo = -1;
    int hi = rowCount();
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (rowTop(mid) <= y)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int GridModelController::rowIndexOfSortedPosition(int position) const
{
    int lo = -1;
    int hi = rowCount();
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (sortedPositionOfRow(mid) <= position)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

GridModelRow *GridModelController::rowOfModelRow(int modelRow)
{
    const int position = sortedPositionOf(modelRow);
    if (position < 0)
        return nullptr;
    return row(rowIndexOfSortedPosition(position));
}

// Groups

ModelGroup *GridModelController::group(int index)
{
    if (index < 0 || index >= m_groups.size())
        return nullptr;
    return &m_groups[index];
}

bool GridModelController::announceExpansion(ModelGroup *group, bool expand)
{
    bool allow = true;
    if (m_notifier) {
        if (expand)
            m_notifier->groupExpanding(group, allow);
        else
            m_notifier->groupCollapsing(group, allow);
    }
    if (!allow)
        return false;
    group->m_expanded = expand;
    if (m_notifier) {
        if (expand)
            m_notifier->groupExpanded(group);
        else
            m_notifier->groupCollapsed(group);
    }
    return true;
}

bool GridModelController::expandGroup(ModelGroup *group, bool noRelayout)
{
    if (!group)
        return false;
    if (group->m_expanded)
        return true;
    if (!announceExpansion(group, true))
        return false;
    if (!noRelayout)
        relayout();
    return true;
}

bool GridModelController::collapseGroup(ModelGroup *group, bool noRelayout)
{
    if (!group)
        return false;
    if (!group->m_expanded)
        return true;
    if (!announceExpansion(group, false))
        return false;
    if (!noRelayout)
        relayout();
    return true;
}

void GridModelController::expandAll()
{
    for (int i = 0; i < m_groups.size(); ++i)
        expandGroup(&m_groups[i], true);
    relayout();
}

void GridModelController::collapseAll()
{
    for (int i = 0; i < m_groups.size(); ++i)
        collapseGroup(&m_groups[i], true);
    relayout();
}

// Opens the deepest group holding the row and every collapsed group around
// it, outermost first.
int GridModelController::expandToModelRow(int modelRow)
{
    const int position = sortedPositionOf(modelRow);
    if (position < 0)
        return -1;
    if (!m_groupList.isEmpty() && !m_groups.isEmpty()) {
        auto it = std::upper_bound(m_groups.cbegin(), m_groups.cend(), position,
            [](int position, const ModelGroup &group) { return position < group.m_first; });
        QVector<int> chain;
        for (int index = it == m_groups.cbegin() ? -1 : int(it - m_groups.cbegin()) - 1; index >= 0;
             index = m_groups.at(index).m_parent)
            chain.prepend(index);
        for (int index : qAsConst(chain)) {
            if (!m_groups.at(index).m_expanded && !expandGroup(&m_groups[index]))
                return -1;
        }
    }
    return rowIndexOfSortedPosition(position);
}

// Focus

int GridModelController::rowIndexOf(const GridPersistentRowIndex *index) const
{
    if (!index || index->m_sortedPosition < 0)
        return -1;
    const int position = index->m_sortedPosition;
    // A group row and the data rows that start at its first row share one
    // position: the walk up meets the data row, then the group rows of the
    // groups beginning there, innermost first.
    for (int n = rowIndexOfSortedPosition(position); n >= 0; --n) {
        if (sortedPositionOfRow(n) != position)
            return -1;
        if (index->m_groupColumn == -1)
            return n;
        const int group = groupAtRow(n);
        if (group >= 0 && m_groups.at(group).m_headerRow == n && m_groups.at(group).m_column == index->m_groupColumn)
            return n;
    }
    return -1;
}

int GridModelController::focusedRowIndex() const
{
    return rowIndexOf(m_focus);
}

GridModelRow *GridModelController::focusedRow()
{
    return row(focusedRowIndex());
}

void GridModelController::setFocusedRow(const GridModelRow *row)
{
    if ((row ? row->index() : -1) != focusedRowIndex())
        m_focus->setRow(row);
}

void GridModelController::setFocusedRowIndex(int index)
{
    setFocusedRow(row(index));
}

int GridModelController::focusedColumn() const
{
    return m_focus->column();
}

void GridModelController::setFocusedColumn(int column)
{
    m_focus->setColumn(column);
}

bool GridModelController::isFocusedRow(const GridModelRow *row) const
{
    return m_focus->isRow(row);
}

bool GridModelController::isFocused(const GridModelRow *row, int column) const
{
    return isFocusedRow(row) && m_focus->column() == column;
}

// Selection

void GridModelController::beginSelectionUpdate()
{
    ++m_selectionUpdateCount;
}

void GridModelController::endSelectionUpdate()
{
    if (m_selectionUpdateCount > 0)
        --m_selectionUpdateCount;
    if (m_selectionUpdateCount == 0)
        emit selectChanged();
}

void GridModelController::clearSelection()
{
    SelectionUpdateLocker locker(this);
    m_committedRanges.clear();
    m_pendingRanges.clear();
}

void GridModelController::setPendingSelection(const QList<GridSelectionRange> &ranges)
{
    SelectionUpdateLocker locker(this);
    m_pendingRanges = ranges;
}

void GridModelController::commitSelection()
{
    SelectionUpdateLocker locker(this);
    for (const GridSelectionRange &range : qAsConst(m_pendingRanges)) {
        if (!range.isValid())
            continue;
        const bool overlaps = std::any_of(m_committedRanges.cbegin(), m_committedRanges.cend(),
            [&](const GridSelectionRange &committed) { return committed.intersects(range); });
        if (!overlaps)
            m_committedRanges.append(range);
    }
    m_pendingRanges.clear();
}

bool GridModelController::isRowSelected(const GridModelRow *row) const
{
    auto contains = [row](const GridSelectionRange &range) { return range.containsRow(row); };
    return std::any_of(m_committedRanges.cbegin(), m_committedRanges.cend(), contains)
        || std::any_of(m_pendingRanges.cbegin(), m_pendingRanges.cend(), contains);
}

bool GridModelController::isCellSelected(const GridRowCell &cell) const
{
    auto contains = [&cell](const GridSelectionRange &range) { return range.containsCell(cell); };
    return std::any_of(m_committedRanges.cbegin(), m_committedRanges.cend(), contains)
        || std::any_of(m_pendingRanges.cbegin(), m_pendingRanges.cend(), contains);
}

GridSelectedCells *GridModelController::selectedCells()
{
    m_selectedCells->update();
    return m_selectedCells;
}

// New row

bool GridModelController::insertNewRow(int modelRow)
{
    if (!m_model || isRootLost())
        return false;
    if (!m_model->insertRows(modelRow, 1, m_root))
        return false;
    for (auto it = m_newRowValues.cbegin(); it != m_newRowValues.cend(); ++it) {
        if (!m_valueCache->setValue(it.key(), modelRow, it.value(), Qt::EditRole)) {
            // No half-written row stays behind.
            if (m_model)
                m_model->removeRows(modelRow, 1, m_root);
            return false;
        }
    }
    return true;
}

} // namespace Tavlon
