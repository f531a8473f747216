#include "gridmodelcontroller.h"

#include "gridmodelfilter.h"
#include "gridmodelvaluecache.h"
#include "gridsortentry.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The controller's sort: the sort and grouping lists, the comparison of
// values and rows, and the quicksort over keys read once per sort.

namespace Tavlon {

namespace {

template <typename T> int compareNumbers(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN sorts before every number, so a double column stays a consistent order.
int compareReals(double a, double b)
{
    if (std::isnan(a))
        return std::isnan(b) ? 0 : -1;
    if (std::isnan(b))
        return 1;
    return compareNumbers(a, b);
}

qint64 dateTimeKey(const QDateTime &dateTime)
{
    return dateTime.isValid() ? dateTime.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// How a column whose valid values all have one type is compared, once the
// values are turned into keys.
enum class KeyKind { Signed, Unsigned, Real, Text, Variant };

KeyKind keyKindOf(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QChar:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
        return KeyKind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return KeyKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return KeyKind::Real;
    default:
        return KeyKind::Text;
    }
}

qint64 signedKey(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::QChar:
        return value.toChar().unicode();
    case QMetaType::QDate:
        return value.toDate().toJulianDay();
    case QMetaType::QTime:
        return value.toTime().msecsSinceStartOfDay();
    case QMetaType::QDateTime:
        return dateTimeKey(value.toDateTime());
    default:
        return value.toLongLong();
    }
}

quint64 unsignedKey(const QVariant &value)
{
    return value.userType() == QMetaType::UInt ? value.toUInt() : value.toULongLong();
}

// The sort values of one entry, read once per sort, indexed by the row's
// slot in the block being sorted.
struct SortKeyColumn
{
    KeyKind kind = KeyKind::Variant;
    bool descending = false;
    std::vector<char> valid;
    std::vector<qint64> signedKeys;
    std::vector<quint64> unsignedKeys;
    std::vector<double> realKeys;
    std::vector<QString> textKeys;
    std::vector<QVariant> values;

    int compare(int a, int b) const
    {
        if (kind == KeyKind::Variant)
            return GridModelController::compareValues(values[a], values[b]);
        if (!valid[a] || !valid[b])
            return int(valid[a]) - int(valid[b]);
        switch (kind) {
        case KeyKind::Signed:
            return compareNumbers(signedKeys[a], signedKeys[b]);
        case KeyKind::Unsigned:
            return compareNumbers(unsignedKeys[a], unsignedKeys[b]);
        case KeyKind::Real:
            return compareReals(realKeys[a], realKeys[b]);
        default:
            return QString::compare(textKeys[a], textKeys[b], Qt::CaseInsensitive);
        }
    }

    void build(std::vector<QVariant> &&read)
    {
        int type = QMetaType::UnknownType;
        bool oneType = true;
        for (const QVariant &value : read) {
            const int valueType = value.userType();
            if (valueType == QMetaType::UnknownType)
                continue;
            if (type == QMetaType::UnknownType)
                type = valueType;
            else if (valueType != type)
                oneType = false;
        }
        if (!oneType || type == QMetaType::UnknownType) {
            kind = KeyKind::Variant;
            values = std::move(read);
            return;
        }
        kind = keyKindOf(type);
        const size_t count = read.size();
        valid.resize(count);
        switch (kind) {
        case KeyKind::Signed:
            signedKeys.resize(count);
            break;
        case KeyKind::Unsigned:
            unsignedKeys.resize(count);
            break;
        case KeyKind::Real:
            realKeys.resize(count);
            break;
        default:
            textKeys.resize(count);
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            const QVariant &value = read[i];
            valid[i] = value.isValid();
            if (!valid[i])
                continue;
            switch (kind) {
            case KeyKind::Signed:
                signedKeys[i] = signedKey(value);
                break;
            case KeyKind::Unsigned:
                unsignedKeys[i] = unsignedKey(value);
                break;
            case KeyKind::Real:
                realKeys[i] = value.toDouble();
                break;
            default:
                textKeys[i] = value.toString();
                break;
            }
        }
    }
};

// One row in the sort: its place in the block and the first entry's value
// (a number, date or time as an unsigned key that orders the same way, or
// the characters of a text), so that most comparisons need no other memory.
struct SortItem
{
    union
    {
        quint64 key;
        const QChar *text;
    };
    int length;
    int row;
    int place;
    int valid;
};

quint64 orderedBits(double value)
{
    if (std::isnan(value))
        return 0;
    if (value == 0)
        value = 0; // -0 and 0 are equal
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
}

// Hoare partition around the middle element. It recurses into the smaller
// part and loops on the larger, so the stack stays logarithmic whatever the
// input order.
template <typename Item, typename Compare> void quickSort(Item *items, int first, int last, const Compare &compare)
{
    while (first < last) {
        const Item pivot = items[(first + last) / 2];
        int i = first;
        int j = last;
        do {
            while (compare(items[i], pivot) < 0)
                ++i;
            while (compare(items[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - first < last - i) {
            if (first < j)
                quickSort(items, first, j, compare);
            first = i;
        } else {
            if (i < last)
                quickSort(items, i, last, compare);
            last = j;
        }
    }
}

} // namespace

// Sort and grouping lists

void GridModelController::setEntry(
    QList<GridSortEntry *> &list, int column, int position, int order, bool flagA, bool flagB)
{
    for (int place = 0; place < list.size(); ++place) {
        if (list.at(place)->column() == column) {
            if (position == -1)
                position = place;
            delete list.takeAt(place);
            break;
        }
    }
    if (order == 0)
        return;
    auto *entry = new GridSortEntry(column, order, flagA, flagB);
    if (position < 0 || position >= list.size())
        list.append(entry);
    else
        list.insert(position, entry);
}

void GridModelController::setSortColumn(int column, int position, int order, bool flagA, bool flagB)
{
    setEntry(m_sortList, column, position, order, flagA, flagB);
    for (GridSortEntry *entry : qAsConst(m_groupList)) {
        if (entry->column() == column) {
            entry->m_order = order == 0 ? 1 : order;
            break;
        }
    }
}

void GridModelController::setGroupColumn(int column, int position, int order, bool flagA, bool flagB)
{
    setEntry(m_groupList, column, position, order, flagA, flagB);
}

void GridModelController::clearSortColumns()
{
    qDeleteAll(m_sortList);
    m_sortList.clear();
}

void GridModelController::clearGroupColumns()
{
    qDeleteAll(m_groupList);
    m_groupList.clear();
}

int GridModelController::columnSortOrder(int column) const
{
    if (GridSortEntry *entry = findSortEntry(column))
        return entry->order();
    return 0;
}

int GridModelController::columnGroupSortOrder(int column) const
{
    for (GridSortEntry *entry : m_groupList) {
        if (entry->column() == column)
            return entry->order();
    }
    return 0;
}

GridSortEntry *GridModelController::sortEntry(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < m_groupList.size())
        return m_groupList.at(index);
    return m_sortList.value(index - m_groupList.size());
}

GridSortEntry *GridModelController::findSortEntry(int column) const
{
    for (int i = 0; i < sortEntryCount(); ++i) {
        GridSortEntry *entry = sortEntry(i);
        if (entry->column() == column)
            return entry;
    }
    return nullptr;
}

// Comparison and sorting

int GridModelController::compareValues(const QVariant &first, const QVariant &second)
{
    const int type = first.userType();
    if (type == QMetaType::UnknownType)
        return second.isValid() ? -1 : 0;
    if (!second.isValid())
        return 1;
    switch (type) {
    case QMetaType::Bool:
        return compareNumbers(int(first.toBool()), int(second.toBool()));
    case QMetaType::Int:
        return compareNumbers(first.toInt(), second.toInt());
    case QMetaType::UInt:
        return compareNumbers(first.toUInt(), second.toUInt());
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
        return compareNumbers(first.toLongLong(), second.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return compareNumbers(first.toULongLong(), second.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return compareReals(first.toDouble(), second.toDouble());
    case QMetaType::QChar:
        return compareNumbers(first.toChar().unicode(), second.toChar().unicode());
    case QMetaType::QDate:
        return compareNumbers(first.toDate().toJulianDay(), second.toDate().toJulianDay());
    case QMetaType::QTime:
        return compareNumbers(first.toTime().msecsSinceStartOfDay(), second.toTime().msecsSinceStartOfDay());
    case QMetaType::QDateTime:
        return compareNumbers(dateTimeKey(first.toDateTime()), dateTimeKey(second.toDateTime()));
    default:
        return sign(QString::compare(first.toString(), second.toString(), Qt::CaseInsensitive));
    }
}

int GridModelController::compareRows(int a, int b) const
{
    if (a == b)
        return 0;
    for (int i = 0; i < sortEntryCount(); ++i) {
        const GridSortEntry *entry = sortEntry(i);
        QVariant first;
        QVariant second;
        m_valueCache->value(entry->column(), a, &first, Qt::DisplayRole);
        m_valueCache->value(entry->column(), b, &second, Qt::DisplayRole);
        const int result = compareValues(first, second);
        if (result != 0)
            return entry->order() == GridSortEntry::Ascending ? result : -result;
    }
    return a - b;
}

// Sorts a block of model rows by compareRows, reading each row's sort values
// once. Ties fall back to the row numbers, so the order is unique and the
// same as comparing the rows value by value.
void GridModelController::sortRowVector(int *rows, int count) const
{
    if (count < 2)
        return;
    const int entries = sortEntryCount();
    std::vector<SortKeyColumn> keys(entries);
    for (int e = 0; e < entries; ++e) {
        const GridSortEntry *entry = sortEntry(e);
        std::vector<QVariant> read(count);
        for (int i = 0; i < count; ++i)
            m_valueCache->value(entry->column(), rows[i], &read[i], Qt::DisplayRole);
        keys[e].descending = entry->order() != GridSortEntry::Ascending;
        keys[e].build(std::move(read));
    }

    const KeyKind firstKind = keys.empty() ? KeyKind::Variant : keys.front().kind;
    const bool inlineKey = firstKind != KeyKind::Variant;
    const bool firstDescending = inlineKey && keys.front().descending;
    std::vector<SortItem> items(count);
    for (int i = 0; i < count; ++i) {
        SortItem &item = items[i];
        item.row = rows[i];
        item.place = i;
        item.valid = inlineKey ? keys.front().valid[i] : 1;
        item.key = 0;
        item.length = 0;
        if (!inlineKey || !item.valid)
            continue;
        switch (firstKind) {
        case KeyKind::Signed:
            item.key = quint64(keys.front().signedKeys[i]) ^ (quint64(1) << 63);
            break;
        case KeyKind::Unsigned:
            item.key = keys.front().unsignedKeys[i];
            break;
        case KeyKind::Real:
            item.key = orderedBits(keys.front().realKeys[i]);
            break;
        default:
            item.text = keys.front().textKeys[i].constData();
            item.length = keys.front().textKeys[i].size();
            break;
        }
    }

    const bool inlineText = firstKind == KeyKind::Text;
    const size_t firstSlow = inlineKey ? 1 : 0;
    auto compare = [&](const SortItem &a, const SortItem &b) {
        if (a.place == b.place)
            return 0;
        if (inlineKey) {
            int result = 0;
            if (a.valid != b.valid)
                result = a.valid - b.valid;
            else if (inlineText)
                result
                    = sign(QStringView(a.text, a.length).compare(QStringView(b.text, b.length), Qt::CaseInsensitive));
            else if (a.key != b.key)
                result = a.key < b.key ? -1 : 1;
            if (result != 0)
                return firstDescending ? -result : result;
        }
        for (size_t e = firstSlow; e < keys.size(); ++e) {
            const int result = sign(keys[e].compare(a.place, b.place));
            if (result != 0)
                return keys[e].descending ? -result : result;
        }
        return a.row - b.row;
    };
    // The common case of one column of numbers gets a comparison of its own.
    auto compareNumbers = [firstDescending](const SortItem &a, const SortItem &b) {
        if (a.place == b.place)
            return 0;
        int result;
        if (a.valid != b.valid)
            result = a.valid - b.valid;
        else if (a.key != b.key)
            result = a.key < b.key ? -1 : 1;
        else
            return a.row - b.row;
        return firstDescending ? -result : result;
    };
    if (inlineKey && !inlineText && keys.size() == 1)
        quickSort(items.data(), 0, count - 1, compareNumbers);
    else
        quickSort(items.data(), 0, count - 1, compare);
    for (int i = 0; i < count; ++i)
        rows[i] = items[i].row;
}

void GridModelController::sortRows(int first, int last)
{
    first = qMax(0, first);
    last = qMin(last, m_sortedRows.size() - 1);
    if (last - first < 1)
        return;
    sortRowVector(m_sortedRows.data() + first, last - first + 1);
}

void GridModelController::insertSortedRow(int modelRow)
{
    insertSortedRows({modelRow});
}

// Inserts a block at once: the block is sorted, each of its rows found by
// bisection behind the previous one, and the vector merged in one pass. The
// result is the one of inserting the rows one by one.
void GridModelController::insertSortedRows(QVector<int> rows)
{
    if (m_filter->conditionCount() > 0) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                       [this](int row) { return row != m_newRow && !m_filter->accepts(row); }),
            rows.end());
    }
    if (rows.isEmpty())
        return;

    const QVector<int> &old = m_sortedRows;
    const int oldCount = old.size();
    QVector<int> positions(rows.size());
    if (hasSortEntries()) {
        sortRowVector(rows.data(), rows.size());
        int lo = -1;
        for (int i = 0; i < rows.size(); ++i) {
            int hi = oldCount;
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                if (compareRows(old.at(mid), rows.at(i)) > 0)
                    hi = mid;
                else
                    lo = mid;
            }
            positions[i] = hi;
            lo = hi - 1;
        }
    } else {
        // Model order: each row goes before the first row with a greater number.
        std::sort(rows.begin(), rows.end());
        int position = 0;
        for (int i = 0; i < rows.size(); ++i) {
            while (position < oldCount && old.at(position) <= rows.at(i))
                ++position;
            positions[i] = position;
        }
    }

    QVector<int> merged(oldCount + rows.size());
    int *out = merged.data();
    const int *in = old.constData();
    int from = 0;
    for (int i = 0; i < rows.size(); ++i) {
        out = std::copy(in + from, in + positions.at(i), out);
        from = positions.at(i);
        *out++ = rows.at(i);
    }
    std::copy(in + from, in + oldCount, out);
    m_sortedRows = merged;
}

void GridModelController::removeSortedRow(int modelRow)
{
    const int position = m_sortedRows.indexOf(modelRow);
    if (position >= 0)
        m_sortedRows.remove(position);
}

} // namespace Tavlon
