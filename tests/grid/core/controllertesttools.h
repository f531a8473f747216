#pragma once

#include "vectortablemodel.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "modelgroup.h"
#include "notifyhelper.h"

#include <QStringList>

#include <functional>

namespace TavlonTest {

// Stands in for a view's notifier: records the group announcements and lets
// a test refuse some of them.
class GroupNotifier : public Tavlon::NotifyHelper
{
public:
    std::function<bool(Tavlon::ModelGroup *)> allowExpanding;
    std::function<bool(Tavlon::ModelGroup *)> allowCollapsing;
    QStringList calls;

    void relationConnecting(Tavlon::RelationEventArgs *) override { calls.append(QStringLiteral("relation")); }
    void groupExpanding(Tavlon::ModelGroup *group, bool &allow) override
    {
        calls.append(QStringLiteral("expanding ") + group->value().toString());
        if (allowExpanding)
            allow = allowExpanding(group);
    }
    void groupExpanded(Tavlon::ModelGroup *group) override
    {
        calls.append(QStringLiteral("expanded ") + group->value().toString());
    }
    void groupCollapsing(Tavlon::ModelGroup *group, bool &allow) override
    {
        calls.append(QStringLiteral("collapsing ") + group->value().toString());
        if (allowCollapsing)
            allow = allowCollapsing(group);
    }
    void groupCollapsed(Tavlon::ModelGroup *group) override
    {
        calls.append(QStringLiteral("collapsed ") + group->value().toString());
    }
};

// The view rows as text: "G<level> <value>" for a group row (with "+" when
// expanded), "D <model row>" for a data row.
inline QStringList viewRows(Tavlon::GridModelController &controller)
{
    QStringList rows;
    for (int i = 0; i < controller.rowCount(); ++i) {
        Tavlon::GridModelRow *row = controller.row(i);
        if (row->isGroupRow()) {
            QVariant value;
            row->groupValue(value);
            rows.append(QStringLiteral("G%1 %2%3")
                            .arg(row->groupLevel())
                            .arg(value.toString(), row->isExpanded() ? QStringLiteral("+") : QString()));
        } else {
            rows.append(QStringLiteral("D %1").arg(row->modelRow()));
        }
    }
    return rows;
}

// The group of the top-level group row whose value displays as text.
inline Tavlon::ModelGroup *findGroup(Tavlon::GridModelController &controller, const QString &value, int level = 0)
{
    for (int i = 0; i < controller.groupCount(); ++i) {
        Tavlon::ModelGroup *group = controller.group(i);
        if (group->level() == level && group->value().toString() == value)
            return group;
    }
    return nullptr;
}

// A table of text rows.
inline VectorTableModel *makeTextModel(const QList<QStringList> &rows, int columns, QObject *parent)
{
    auto *model = new VectorTableModel(columns, parent);
    QVector<VectorTableModel::Row> data;
    for (const QStringList &row : rows) {
        VectorTableModel::Row values;
        for (const QString &text : row)
            values.append(text);
        data.append(values);
    }
    model->appendRows(data);
    return model;
}

} // namespace TavlonTest
