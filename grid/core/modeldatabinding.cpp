/*
 * Reads and writes one column's cells, either through the controller's value cache or through a
 * relation model. In lookup mode getValue() and setValue() take the row's key from the cache, find
 * the relation row holding it, and then use the column and role mapped for the requested role.
 * That path needs a relation model, a key column and a mapping; if one is absent the call returns
 * false. The setters that take a column name search the relation model at once, so it has to be
 * set before them.
 */
#include "modeldatabinding.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridmodelvaluecache.h"
#include "notifyhelper.h"
#include "relationeventargs.h"

#include <QAbstractItemModel>

namespace Tavlon {

ModelDataBinding::ModelDataBinding(GridModelController *controller, int column)
    : m_controller(controller)
    , m_column(column)
{
}

ModelDataBinding::~ModelDataBinding() = default;

// Key column and role mappings are kept, so they must fit the new model too.
void ModelDataBinding::setRelationModel(QAbstractItemModel *model, const QModelIndex &root)
{
    m_relationModel = model;
    m_relationRoot = root;
}

QAbstractItemModel *ModelDataBinding::relationModel()
{
    // The handler can call setRelationModel() on this binding, so the member is read again
    // afterwards. args lives on the stack and is gone after the call. The const lookups below do
    // not ask for a model; while none is set they find nothing.
    if (!m_relationModel && m_controller && m_controller->notifier()) {
        RelationEventArgs args(m_controller, this);
        m_controller->notifier()->relationConnecting(&args);
    }
    return m_relationModel;
}

void ModelDataBinding::setRelationKey(int keyColumn, int matchRole, int keyRole)
{
    m_keyColumn = keyColumn;
    m_matchRole = matchRole;
    m_keyRole = keyRole;
}

void ModelDataBinding::setRelationKeyByName(const QString &name, int matchRole, int keyRole)
{
    setRelationKey(findRelationColumn(name), matchRole, keyRole);
}

void ModelDataBinding::setRelationColumn(int role, int relationColumn, int relationRole)
{
    m_relationColumns.insert(role, qMakePair(relationColumn, relationRole));
}

void ModelDataBinding::setRelationColumnByName(int role, const QString &name, int relationRole)
{
    setRelationColumn(role, findRelationColumn(name), relationRole);
}

int ModelDataBinding::relationColumn(int role) const
{
    return m_relationColumns.value(role, qMakePair(-1, int(Qt::UserRole))).first;
}

int ModelDataBinding::relationRole(int role) const
{
    return m_relationColumns.value(role, qMakePair(-1, int(Qt::UserRole))).second;
}

QString ModelDataBinding::columnName() const
{
    QAbstractItemModel *model = m_controller ? m_controller->model() : nullptr;
    if (!model || m_column == -1)
        return QString();
    return model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString ModelDataBinding::relationHeader(int column) const
{
    if (!m_relationModel)
        return QString();
    return m_relationModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString ModelDataBinding::relationKeyColumnName() const
{
    return relationHeader(m_keyColumn);
}

QString ModelDataBinding::relationColumnName(int role) const
{
    if (!hasRelationColumn(role))
        return QString();
    return relationHeader(relationColumn(role));
}

int ModelDataBinding::findRelationColumn(const QString &name) const
{
    if (!m_relationModel)
        return -1;
    const int count = m_relationModel->columnCount(QModelIndex());
    for (int column = 0; column < count; ++column) {
        if (relationHeader(column) == name)
            return column;
    }
    return -1;
}

QModelIndex ModelDataBinding::findRelationIndex(const QVariant &key) const
{
    if (m_keyColumn == -1 || !m_relationModel)
        return QModelIndex();
    const QModelIndex start = m_relationModel->index(0, m_keyColumn, m_relationRoot);
    if (!start.isValid())
        return QModelIndex();
    // Stops at the first hit and, without MatchRecursive, does not look into child rows. value(0)
    // turns an empty list into an invalid index.
    const QModelIndexList hits = m_relationModel->match(start, m_matchRole, key, 1, Qt::MatchExactly);
    return hits.value(0);
}

QModelIndex ModelDataBinding::relationIndex(const GridModelRow *row, int role, int &relationRole) const
{
    if (!row || !m_controller)
        return QModelIndex();
    QVariant key;
    if (!m_controller->valueCache()->value(m_column, row->modelRow(), &key, m_keyRole) || !hasRelationColumn(role))
        return QModelIndex();
    const QModelIndex found = findRelationIndex(key);
    // A name that was not found is stored as column -1, so a role can count as mapped and still
    // have no column.
    const int column = relationColumn(role);
    if (!found.isValid() || column == -1)
        return QModelIndex();
    relationRole = this->relationRole(role);
    // With the key found in relation row 4 and the role mapped to column 2, this gives the cell at
    // row 4, column 2. A valid found also proves that the relation model is set.
    return m_relationModel->index(found.row(), column, found.parent());
}

bool ModelDataBinding::getValue(const GridModelRow *row, int role, QVariant &value) const
{
    if (!row || !m_controller)
        return false;
    // With the default key role, Qt::EditRole yields the raw key from the main model even in
    // lookup mode, while Qt::DisplayRole goes to the relation row.
    if (usesMainModel(role))
        return m_controller->valueCache()->value(m_column, row->modelRow(), &value, role);
    if (!m_relationModel)
        return false;
    int relationRole = 0;
    const QModelIndex index = relationIndex(row, role, relationRole);
    if (!index.isValid())
        return false;
    value = m_relationModel->data(index, relationRole);
    return true;
}

bool ModelDataBinding::setValue(const GridModelRow *row, int role, const QVariant &value)
{
    if (!row || !m_controller)
        return false;
    if (usesMainModel(role))
        return m_controller->valueCache()->setValue(m_column, row->modelRow(), value, role);
    if (!m_relationModel)
        return false;
    int relationRole = 0;
    const QModelIndex index = relationIndex(row, role, relationRole);
    if (!index.isValid())
        return false;
    // Changes the relation row itself, which other main rows with the same key share; to point a
    // row at another relation row, write the key role instead.
    return m_relationModel->setData(index, value, relationRole);
}

QVariant ModelDataBinding::newRowValue() const
{
    return m_controller ? m_controller->newRowValue(m_column) : QVariant();
}

void ModelDataBinding::setNewRowValue(const QVariant &value)
{
    if (m_controller)
        m_controller->setNewRowValue(m_column, value);
}

} // namespace Tavlon
