#pragma once

#include "tvlexport.h"

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

class QAbstractItemModel;

namespace Tavlon {

class GridModelController;
class GridModelRow;

// The link from one view column to one model column of the controller's
// model: the roles used to show, edit and summarise its cells, the summary
// kinds it offers, and an optional relation (lookup) model. In lookup mode
// the main model holds a key, and the mapped roles show and edit the
// relation row whose key column matches it.
//
// Setters store only; callers refresh the view.
class TVL_EXPORT ModelDataBinding : public QObject
{
    Q_OBJECT

public:
    // Lookup reads and writes the mapped roles through the relation model;
    // the other modes (detail rows are the table editor's) use the main model.
    enum RelationMode { NoRelation = 0, LookupRelation = 1, DetailRelation = 2 };
    Q_ENUM(RelationMode)

    ModelDataBinding(GridModelController *controller, int column);
    ~ModelDataBinding() override;

    GridModelController *controller() const { return m_controller; }

    int column() const { return m_column; }
    void setColumn(int column) { m_column = column; }

    int displayRole() const { return m_displayRole; }
    void setDisplayRole(int role) { m_displayRole = role; }
    int editRole() const { return m_editRole; }
    void setEditRole(int role) { m_editRole = role; }
    int summaryRole() const { return m_summaryRole; }
    void setSummaryRole(int role) { m_summaryRole = role; }
    // Bit set: 1 sum, 2 minimum, 4 maximum, 8 count, 16 average.
    int summaryTypes() const { return m_summaryTypes; }
    void setSummaryTypes(int types) { m_summaryTypes = types; }

    // A RelationMode; a value outside it reads the main model.
    int relationMode() const { return m_relationMode; }
    void setRelationMode(int mode) { m_relationMode = mode; }

    void setRelationModel(QAbstractItemModel *model, const QModelIndex &root = QModelIndex());
    // While no relation model is set, every call asks the view's
    // relationConnecting handler for one.
    QAbstractItemModel *relationModel();
    QModelIndex relationRoot() const { return m_relationRoot; }

    // The relation column holding the keys, the role matched there, and the
    // role with which the key is read from the main model.
    void setRelationKey(int keyColumn, int matchRole = Qt::DisplayRole, int keyRole = Qt::EditRole);
    void setRelationKeyByName(const QString &name, int matchRole = Qt::DisplayRole, int keyRole = Qt::EditRole);
    int relationKeyColumn() const { return m_keyColumn; }
    int matchRole() const { return m_matchRole; }
    int keyRole() const { return m_keyRole; }

    // Which relation column and role answer a role of this column.
    void setRelationColumn(int role, int relationColumn, int relationRole);
    void setRelationColumnByName(int role, const QString &name, int relationRole);
    bool hasRelationColumn(int role) const { return m_relationColumns.contains(role); }
    // -1 for a role that is not mapped.
    int relationColumn(int role) const;
    // Qt::UserRole for a role that is not mapped.
    int relationRole(int role) const;

    // Horizontal header texts; empty without a model or column.
    QString columnName() const;
    QString relationKeyColumnName() const;
    QString relationColumnName(int role) const;
    // The first relation column whose header text equals the text, -1 when none.
    int findRelationColumn(const QString &name) const;
    // The first relation row from the top whose key column matches the key.
    QModelIndex findRelationIndex(const QVariant &key) const;

    // The relation cell answering a role for the row's key, with the role to
    // read it with; invalid without a key, a mapping or a matching row.
    QModelIndex relationIndex(const GridModelRow *row, int role, int &relationRole) const;

    // Read and write the row's cell. In lookup mode every role but the key
    // role goes to the matched relation row; false leaves the value as it was.
    bool getValue(const GridModelRow *row, int role, QVariant &value) const;
    bool setValue(const GridModelRow *row, int role, const QVariant &value);

    // The controller's stored value for this column of the row being added.
    QVariant newRowValue() const;
    void setNewRowValue(const QVariant &value);

private:
    QString relationHeader(int column) const;
    bool usesMainModel(int role) const { return m_relationMode != LookupRelation || role == m_keyRole; }

    GridModelController *m_controller; // not owned
    int m_column;
    int m_displayRole = Qt::DisplayRole;
    int m_editRole = Qt::EditRole;
    int m_summaryRole = Qt::DisplayRole;
    int m_summaryTypes = 0;
    int m_relationMode = NoRelation;
    QPointer<QAbstractItemModel> m_relationModel; // not owned; may die first
    QPersistentModelIndex m_relationRoot;
    int m_keyColumn = -1;
    int m_keyRole = Qt::EditRole;
    int m_matchRole = Qt::DisplayRole;
    QHash<int, QPair<int, int>> m_relationColumns; // role -> (relation column, relation role)
};

} // namespace Tavlon
