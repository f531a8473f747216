/*
 * Keeps two values behind a one-cell item model, so that code working with a QModelIndex can read
 * and write them. index() hands out the single cell, and data() and setData() test an index with
 * isCell() before they choose the value by its role.
 */
#include "fakedelegatemodel.h"

namespace Tavlon {

FakeDelegateModel::FakeDelegateModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

FakeDelegateModel::~FakeDelegateModel() = default;

QModelIndex FakeDelegateModel::index(int row, int column, const QModelIndex &parent) const
{
    // With both counts at 1, only row 0, column 0 passes; a 1 or a -1 in either place gives an
    // invalid index.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex FakeDelegateModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int FakeDelegateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int FakeDelegateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

bool FakeDelegateModel::isCell(const QModelIndex &index) const
{
    // An index of another model is refused even at row 0, column 0, so its data can't be mixed up
    // with this cell's.
    return index.isValid() && index.model() == this && index.row() < rowCount(index.parent())
        && index.column() < columnCount(index.parent());
}

QVariant FakeDelegateModel::data(const QModelIndex &index, int role) const
{
    if (!isCell(index))
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_displayValue;
    if (role == Qt::EditRole)
        return m_editValue;
    return QVariant();
}

bool FakeDelegateModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isCell(index))
        return false;
    // A role other than these two, such as Qt::CheckStateRole, returns false and leaves both
    // values as they were.
    if (role == Qt::DisplayRole)
        m_displayValue = value;
    else if (role == Qt::EditRole)
        m_editValue = value;
    else
        return false;
    return true;
}

Qt::ItemFlags FakeDelegateModel::flags(const QModelIndex &index) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

} // namespace Tavlon
