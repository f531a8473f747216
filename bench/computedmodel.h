#pragma once

// A table whose values are computed from the row number when asked for, so
// that it holds nothing per row: what a view over it keeps is all its own.
// Columns: 0 int, 1 eight-letter mixed-case text, 2 double, 3 int of 10 values.

#include <QAbstractTableModel>
#include <QString>

class ComputedModel : public QAbstractTableModel
{
public:
    enum Column { IntColumn, TextColumn, RealColumn, TenColumn, ColumnCount };

    explicit ComputedModel(int rows)
        : m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const quint32 hash = mix(quint32(index.row()));
        switch (index.column()) {
        case IntColumn:
            return int(hash % 1000000);
        case TextColumn: {
            static const char letters[] = "abcdefghABCDEFGH";
            QString text(8, Qt::Uninitialized);
            quint32 bits = hash;
            for (int i = 0; i < 8; ++i, bits >>= 4)
                text[i] = QLatin1Char(letters[bits & 15]);
            return text;
        }
        case RealColumn:
            return double(hash) / 4294967296.0;
        default:
            return int(hash % 10);
        }
    }

private:
    // A bijective integer hash, so the values look random but need no storage.
    static quint32 mix(quint32 x)
    {
        x ^= x >> 16;
        x *= 0x7feb352dU;
        x ^= x >> 15;
        x *= 0x846ca68bU;
        x ^= x >> 16;
        return x;
    }

    int m_rows;
};
