#include "gridmodelcontroller.h"

#include "gridmodelfilter.h"
#include "gridmodelvaluecache.h"
#include "gridsortentry.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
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

// An unsigned key that orders as the value does within its kind.
quint64 numberKey(KeyKind kind, const QVariant &value)
{
    switch (kind) {
    case KeyKind::Signed:
        return quint64(signedKey(value)) ^ (quint64(1) << 63);
    case KeyKind::Unsigned:
        return unsignedKey(value);
    default:
        return orderedBits(value.toDouble());
    }
}

bool isAscii(const QChar *text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i].unicode() >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The texts of one column as 64-bit handles. A short ASCII text is its own
// handle: its characters in lower case, first in the top byte, so that two
// such handles order as their texts. A longer one is stored once, a byte a
// character when it is ASCII, else as UTF-16, in chunks that never move; its
// handle (top bit set) holds chunk, byte offset, length and width.
class TextStore
{
public:
    static constexpr int InlineLength = 8;
    static constexpr int OffsetBits = 22;
    static constexpr int LengthBits = 21;
    static constexpr int ChunkShift = OffsetBits + LengthBits + 1;
    static constexpr int ChunkBytes = 1 << OffsetBits;
    static constexpr int MaxLength = (1 << LengthBits) - 1;
    static constexpr quint64 StoredBit = quint64(1) << 63;
    static constexpr size_t MaxChunks = size_t(1) << (63 - ChunkShift);

    // False when the text is too long for a handle.
    bool add(const QString &text, quint64 *handle)
    {
        const int length = text.size();
        const QChar *in = text.constData();
        const bool ascii = isAscii(in, length);
        if (ascii && length <= InlineLength && !text.contains(QChar(0))) {
            quint64 key = 0;
            for (int i = 0; i < InlineLength; ++i)
                key = (key << 8) | (i < length ? quint8(asciiLower(char(in[i].unicode()))) : 0);
            *handle = key;
            return true;
        }
        if (length > MaxLength || length * 2 > ChunkBytes)
            return false;
        const int bytes = ascii ? length : length * 2;
        m_used = (m_used + 1) & ~1; // UTF-16 wants an even offset
        // An offset must stay below ChunkBytes; chunks grow from small ones
        // so that sorting a few rows costs little.
        if (m_chunks.empty() || m_used + bytes > m_capacity || m_used == ChunkBytes) {
            if (m_chunks.size() == MaxChunks)
                return false;
            m_capacity = std::min(ChunkBytes, std::max({bytes, m_capacity * 2, 4096}));
            m_chunks.emplace_back(new char[size_t(m_capacity)]);
            m_used = 0;
        }
        char *out = m_chunks.back().get() + m_used;
        if (ascii) {
            for (int i = 0; i < length; ++i)
                out[i] = char(in[i].unicode());
        } else {
            std::memcpy(out, in, size_t(bytes));
        }
        *handle = StoredBit | (quint64(m_chunks.size() - 1) << ChunkShift) | (quint64(m_used) << (LengthBits + 1))
            | (quint64(length) << 1) | (ascii ? 0 : 1);
        m_used += bytes;
        return true;
    }

    // The order of QStringView::compare without regard to case, as a sign.
    int compare(quint64 a, quint64 b) const
    {
        if (!(a & StoredBit) && !(b & StoredBit))
            return a == b ? 0 : (a < b ? -1 : 1);
        char bufferA[InlineLength];
        char bufferB[InlineLength];
        const Text x = text(a, bufferA);
        const Text y = text(b, bufferB);
        if (x.wide && y.wide)
            return sign(x.view().compare(y.view(), Qt::CaseInsensitive));
        if (x.wide || y.wide) {
            const QString widened = x.wide ? y.latin1() : x.latin1();
            return sign(x.wide ? x.view().compare(widened, Qt::CaseInsensitive)
                               : QStringView(widened).compare(y.view(), Qt::CaseInsensitive));
        }
        // ASCII folds case by the letters alone.
        const int common = std::min(x.length, y.length);
        for (int i = 0; i < common; ++i) {
            const char p = asciiLower(x.bytes[i]);
            const char q = asciiLower(y.bytes[i]);
            if (p != q)
                return p < q ? -1 : 1;
        }
        return x.length == y.length ? 0 : (x.length < y.length ? -1 : 1);
    }

private:
    struct Text
    {
        const char *bytes;
        int length;
        bool wide;
        QStringView view() const { return QStringView(reinterpret_cast<const QChar *>(bytes), length); }
        QString latin1() const { return QString::fromLatin1(bytes, length); }
    };

    // A short text's characters are unpacked into the buffer.
    Text text(quint64 handle, char *buffer) const
    {
        if (!(handle & StoredBit)) {
            int length = 0;
            for (; length < InlineLength; ++length) {
                const char c = char(handle >> (8 * (InlineLength - 1 - length)));
                if (c == 0)
                    break;
                buffer[length] = c;
            }
            return Text {buffer, length, false};
        }
        const char *chunk = m_chunks[size_t((handle & ~StoredBit) >> ChunkShift)].get();
        return Text {chunk + ((handle >> (LengthBits + 1)) & (ChunkBytes - 1)), int((handle >> 1) & MaxLength),
            bool(handle & 1)};
    }

    std::vector<std::unique_ptr<char[]>> m_chunks;
    int m_capacity = 0; // of the last chunk
    int m_used = 0;
};

// The sort values of one entry, read once per sort straight into keys that
// order as the values do: a number, date or time as an unsigned key, a text
// as a handle into its column's store. Only a column whose values have more
// than one type keeps the values themselves.
struct SortKeyColumn
{
    KeyKind kind = KeyKind::Variant;
    bool descending = false;
    std::vector<quint64> keys; // empty for the first entry: its keys live in the items
    std::vector<bool> valid;
    TextStore texts;
    std::vector<QVariant> values;

    // Reads the column for the rows; store(i, key) takes the key of each
    // valid value. Mixed types or an oversized text leave the values instead.
    template <typename Store>
    void read(const GridModelValueCache *cache, int column, const int *rows, int count, const Store &store)
    {
        int type = QMetaType::UnknownType;
        QVariant value;
        for (int i = 0; i < count; ++i) {
            value = QVariant();
            cache->value(column, rows[i], &value, Qt::DisplayRole);
            const int valueType = value.userType();
            if (valueType == QMetaType::UnknownType)
                continue;
            if (type == QMetaType::UnknownType) {
                type = valueType;
                kind = keyKindOf(type);
            } else if (valueType != type) {
                readValues(cache, column, rows, count);
                return;
            }
            quint64 key = 0;
            if (kind != KeyKind::Text)
                key = numberKey(kind, value);
            else if (!texts.add(value.toString(), &key)) {
                readValues(cache, column, rows, count);
                return;
            }
            store(i, key);
        }
        if (type == QMetaType::UnknownType)
            kind = KeyKind::Signed; // nothing valid: every key is equal
    }

    // A later entry keeps its keys by slot.
    void readKeys(const GridModelValueCache *cache, int column, const int *rows, int count)
    {
        keys.assign(size_t(count), 0);
        valid.assign(size_t(count), false);
        read(cache, column, rows, count, [this](int i, quint64 key) {
            keys[size_t(i)] = key;
            valid[size_t(i)] = true;
        });
    }

    int compareKeys(quint64 a, quint64 b) const
    {
        if (kind == KeyKind::Text)
            return texts.compare(a, b);
        return a == b ? 0 : (a < b ? -1 : 1);
    }

    int compare(int a, int b) const
    {
        if (kind == KeyKind::Variant)
            return GridModelController::compareValues(values[size_t(a)], values[size_t(b)]);
        if (!valid[size_t(a)] || !valid[size_t(b)])
            return int(valid[size_t(a)]) - int(valid[size_t(b)]);
        return compareKeys(keys[size_t(a)], keys[size_t(b)]);
    }

private:
    void readValues(const GridModelValueCache *cache, int column, const int *rows, int count)
    {
        kind = KeyKind::Variant;
        std::vector<quint64>().swap(keys);
        std::vector<bool>().swap(valid);
        texts = TextStore();
        values.assign(size_t(count), QVariant());
        for (int i = 0; i < count; ++i)
            cache->value(column, rows[i], &values[size_t(i)], Qt::DisplayRole);
    }
};

// One row in the sort: the first entry's key, the row and its slot in the
// block (where the other entries' keys are), with the key's validity in the
// slot's top bit, so that most comparisons touch nothing else.
struct SortItem
{
    quint64 key;
    int row;
    quint32 slot;

    static constexpr quint32 ValidBit = quint32(1) << 31;
    int place() const { return int(slot & ~ValidBit); }
    int valid() const { return slot & ValidBit ? 1 : 0; }
};

// A row of a sort by one entry: its key and the row, negated (~row) while
// its value is invalid. A key of 32 bits makes the item 8 bytes; a wider
// one is packed into 12.
struct NarrowItem
{
    quint32 key;
    int row;
};
#pragma pack(push, 4)
struct WideItem
{
    quint64 key;
    int row;
};
#pragma pack(pop)

// Keys of Int-sized values move to 32 bits keeping their order.
const quint64 NarrowSignedBase = (quint64(1) << 63) - (quint64(1) << 31);

bool fitsNarrow(KeyKind kind, quint64 key)
{
    if (kind == KeyKind::Signed)
        return key - NarrowSignedBase <= 0xffffffffULL;
    return kind == KeyKind::Unsigned && key <= 0xffffffffULL;
}

quint32 narrowKey(KeyKind kind, quint64 key)
{
    return quint32(kind == KeyKind::Signed ? key - NarrowSignedBase : key);
}

quint64 widenKey(KeyKind kind, quint32 key)
{
    return kind == KeyKind::Signed ? quint64(key) + NarrowSignedBase : quint64(key);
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
namespace {

// Sorts the valid items by key (ties by row), puts the rows with invalid
// values before them (after them in descending order) in model order, and
// writes the rows back.
template <typename Item, typename CompareKeys>
void sortSingleEntry(std::vector<Item> &items, int *rows, bool descending, const CompareKeys &compareKeys)
{
    std::vector<int> invalid;
    size_t valid = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].row < 0)
            invalid.push_back(~items[i].row);
        else
            items[valid++] = items[i];
    }
    items.resize(valid);
    auto compare = [&](const Item &a, const Item &b) {
        if (a.row == b.row)
            return 0;
        const int result = compareKeys(a.key, b.key);
        if (result != 0)
            return descending ? -result : result;
        return a.row - b.row;
    };
    if (!items.empty())
        quickSort(items.data(), 0, int(items.size()) - 1, compare);
    std::sort(invalid.begin(), invalid.end());
    int *out = rows;
    if (!descending)
        out = std::copy(invalid.begin(), invalid.end(), out);
    for (const Item &item : items)
        *out++ = item.row;
    if (descending)
        std::copy(invalid.begin(), invalid.end(), out);
}

// One entry, the common case: the keys go straight into the smallest items
// that hold them. False when the values have mixed types; column then holds them.
bool sortByOneEntry(
    const GridModelValueCache *cache, const GridSortEntry *entry, int *rows, int count, SortKeyColumn &column)
{
    column.descending = entry->order() != GridSortEntry::Ascending;
    std::vector<NarrowItem> narrow(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        narrow[size_t(i)] = NarrowItem {0, ~rows[i]};
    std::vector<WideItem> wide;
    bool isWide = false;
    bool storedNarrow = false;
    column.read(cache, entry->column(), rows, count, [&](int i, quint64 key) {
        if (!isWide) {
            if (fitsNarrow(column.kind, key)) {
                narrow[size_t(i)] = NarrowItem {narrowKey(column.kind, key), rows[i]};
                storedNarrow = true;
                return;
            }
            // Wider keys than Int: the items grow once, keeping what was read.
            if (!storedNarrow)
                std::vector<NarrowItem>().swap(narrow);
            wide.resize(size_t(count));
            for (int j = 0; j < count; ++j) {
                const bool read = storedNarrow && narrow[size_t(j)].row >= 0;
                wide[size_t(j)] = WideItem {
                    read ? widenKey(column.kind, narrow[size_t(j)].key) : 0, read ? narrow[size_t(j)].row : ~rows[j]};
            }
            std::vector<NarrowItem>().swap(narrow);
            isWide = true;
        }
        wide[size_t(i)] = WideItem {key, rows[i]};
    });
    if (column.kind == KeyKind::Variant)
        return false;
    auto compareNumbers = [](quint64 a, quint64 b) { return a == b ? 0 : (a < b ? -1 : 1); };
    if (!isWide)
        sortSingleEntry(narrow, rows, column.descending, compareNumbers);
    else if (column.kind == KeyKind::Text)
        sortSingleEntry(
            wide, rows, column.descending, [&column](quint64 a, quint64 b) { return column.texts.compare(a, b); });
    else
        sortSingleEntry(wide, rows, column.descending, compareNumbers);
    return true;
}

} // namespace

void GridModelController::sortRowVector(int *rows, int count) const
{
    if (count < 2)
        return;
    const int entries = sortEntryCount();
    std::vector<SortKeyColumn> keys(static_cast<size_t>(std::max(entries, 1)));
    // A single entry whose values turn out mixed keeps them for the general sort.
    const bool firstRead = entries == 1;
    if (firstRead && sortByOneEntry(m_valueCache, sortEntry(0), rows, count, keys.front()))
        return;
    std::vector<SortItem> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items[size_t(i)] = SortItem {0, rows[i], quint32(i)};
    for (int e = firstRead ? 1 : 0; e < entries; ++e) {
        const GridSortEntry *entry = sortEntry(e);
        SortKeyColumn &column = keys[size_t(e)];
        column.descending = entry->order() != GridSortEntry::Ascending;
        if (e > 0) {
            column.readKeys(m_valueCache, entry->column(), rows, count);
            continue;
        }
        column.read(m_valueCache, entry->column(), rows, count, [&items](int i, quint64 key) {
            SortItem &item = items[size_t(i)];
            item.key = key;
            item.slot |= SortItem::ValidBit;
        });
    }

    const SortKeyColumn &first = keys.front();
    const bool inlineKey = entries > 0 && first.kind != KeyKind::Variant;
    const bool inlineText = inlineKey && first.kind == KeyKind::Text;
    const bool firstDescending = inlineKey && first.descending;
    const size_t firstSlow = inlineKey ? 1 : 0;
    auto compare = [&](const SortItem &a, const SortItem &b) {
        if (a.slot == b.slot)
            return 0;
        if (inlineKey) {
            int result = 0;
            if (a.valid() != b.valid())
                result = a.valid() - b.valid();
            else if (inlineText)
                result = a.valid() ? first.texts.compare(a.key, b.key) : 0;
            else if (a.key != b.key)
                result = a.key < b.key ? -1 : 1;
            if (result != 0)
                return firstDescending ? -result : result;
        }
        for (size_t e = firstSlow; e < size_t(entries); ++e) {
            const int result = sign(keys[e].compare(a.place(), b.place()));
            if (result != 0)
                return keys[e].descending ? -result : result;
        }
        return a.row - b.row;
    };
    quickSort(items.data(), 0, count - 1, compare);
    for (int i = 0; i < count; ++i)
        rows[i] = items[size_t(i)].row;
}

void GridModelController::sortRows(int first, int last)
{
    first = qMax(0, first);
    last = qMin(last, m_sortedRows.size() - 1);
    if (last - first < 1)
        return;
    dropLivePositions();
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
    dropLivePositions();
}

void GridModelController::removeSortedRow(int modelRow)
{
    const int position = m_sortedRows.indexOf(modelRow);
    if (position >= 0) {
        m_sortedRows.remove(position);
        dropLivePositions();
    }
}

} // namespace Tavlon
