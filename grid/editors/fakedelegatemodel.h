#pragma once

#include "tvlexport.h"

#include <QAbstractItemModel>

namespace Tavlon {

// The one-cell model a delegate adapter gives its delegate: one row and one
// column under the invalid parent, holding a display value (role 0) and an
// edit value (role 2). It emits no signals.
class TVL_EXPORT FakeDelegateModel : public QAbstractItemModel
{
public:
    explicit FakeDelegateModel(QObject *parent = nullptr);
    ~FakeDelegateModel() override;

    QVariant displayValue() const { return m_displayValue; }
    void setDisplayValue(const QVariant &value) { m_displayValue = value; }
    QVariant editValue() const { return m_editValue; }
    void setEditValue(const QVariant &value) { m_editValue = value; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isCell(const QModelIndex &index) const;

    QVariant m_displayValue;
    QVariant m_editValue;
};

} // namespace Tavlon
