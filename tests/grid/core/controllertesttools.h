#pragma once

#include "vectortablemodel.h"

#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridsummary.h"
#include "modelgroup.h"
#include "notifyhelper.h"

#include <QStringList>

#include <cmath>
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

// One summary a test defines: a model column and the kind computed over it
// (display role).
struct SummaryCheck
{
    int column;
    int kind;
};

// Sums and averages may differ from a fresh calculation in their last bits
// (an incremental sum adds in another order), so their values may differ by
// this share and their texts by what that does at the text's six digits;
// everything else must match exactly.
constexpr double SummaryRelativeTolerance = 1e-9;

// A fresh calculation over the sorted positions first to last, from the
// model's values: minimum keeps the first of equal values, maximum the last,
// empty cells are no candidates. The number is the sum or average.
struct FreshSummary
{
    QString text;
    double number = 0;
};

inline QString sumText(int kind, double number)
{
    return QStringLiteral("%1=%2")
        .arg(kind == Tavlon::GridSummary::Sum ? QStringLiteral("SUM") : QStringLiteral("AVG"))
        .arg(number, 0, 'g', -1);
}

inline FreshSummary freshSummary(const Tavlon::GridModelController &controller, const VectorTableModel &model,
    SummaryCheck check, int first, int last)
{
    using Tavlon::GridSummary;
    double total = 0;
    int count = 0;
    QVariant extreme;
    for (int position = first; position <= last; ++position) {
        const QVariant value = model.value(controller.sortedRow(position), check.column);
        ++count;
        total += value.toDouble();
        if (value.isNull())
            continue;
        const int order = extreme.isNull() ? 0 : Tavlon::GridModelController::compareValues(value, extreme);
        if (extreme.isNull() || (check.kind == GridSummary::Minimum ? order < 0 : order >= 0))
            extreme = value;
    }
    switch (check.kind) {
    case GridSummary::Sum:
        return {sumText(check.kind, total), total};
    case GridSummary::Minimum:
        return {QStringLiteral("MIN=%1").arg(extreme.toString())};
    case GridSummary::Maximum:
        return {QStringLiteral("MAX=%1").arg(extreme.toString())};
    case GridSummary::Count:
        return {QString::number(count)};
    case GridSummary::Average:
        if (count == 0)
            return {QString()};
        return {sumText(check.kind, total / count), total / count};
    default:
        return {QString()};
    }
}

// Empty when the cell matches the fresh calculation; otherwise both texts.
inline QString summaryCellMismatch(const Tavlon::GridSummaryValue &cell, const FreshSummary &expected, int kind)
{
    const QString text = Tavlon::GridSummary::text(cell);
    const bool numeric
        = (kind == Tavlon::GridSummary::Sum || kind == Tavlon::GridSummary::Average) && !expected.text.isEmpty();
    if (!numeric)
        return text == expected.text ? QString() : QStringLiteral("\"%1\", expected \"%2\"").arg(text, expected.text);
    const double value
        = kind == Tavlon::GridSummary::Sum ? cell.value().toDouble() : cell.value().toDouble() / cell.count();
    const double slack = SummaryRelativeTolerance * std::max(1.0, std::abs(expected.number));
    if (std::isnan(value) && std::isnan(expected.number))
        return text == expected.text ? QString() : QStringLiteral("\"%1\", expected \"%2\"").arg(text, expected.text);
    if (!(std::abs(value - expected.number) <= slack))
        return QStringLiteral("%1, expected %2").arg(value, 0, 'g', 17).arg(expected.number, 0, 'g', 17);
    if (text != expected.text && text != sumText(kind, expected.number - slack)
        && text != sumText(kind, expected.number + slack))
        return QStringLiteral("\"%1\", expected \"%2\"").arg(text, expected.text);
    return QString();
}

// Checks the footer summaries over every sorted row and, for the groups of
// each grouping level that has checks, the group summaries over the group's
// rows. Empty when all match; otherwise the first difference.
inline QString summaryMismatch(const Tavlon::GridModelController &controller, const VectorTableModel &model,
    const QVector<SummaryCheck> &footer, const QVector<QVector<SummaryCheck>> &groupsByLevel)
{
    const Tavlon::GridSummary *summary = controller.summary();
    const int last = controller.sortedRowCount() - 1;
    for (const SummaryCheck &check : footer) {
        const QString problem = summaryCellMismatch(
            *summary->footerValue(check.column), freshSummary(controller, model, check, 0, last), check.kind);
        if (!problem.isEmpty())
            return QStringLiteral("footer column %1: %2").arg(check.column).arg(problem);
    }
    for (const Tavlon::ModelGroup &group : controller.groups()) {
        if (group.level() >= groupsByLevel.size())
            continue;
        for (const SummaryCheck &check : groupsByLevel.at(group.level())) {
            const QString problem = summaryCellMismatch(*summary->groupValue(&group, check.column),
                freshSummary(controller, model, check, group.first(), group.last()), check.kind);
            if (!problem.isEmpty())
                return QStringLiteral("group %1 (level %2, rows %3 to %4) column %5: %6")
                    .arg(group.index())
                    .arg(group.level())
                    .arg(group.first())
                    .arg(group.last())
                    .arg(check.column)
                    .arg(problem);
        }
    }
    return QString();
}

} // namespace TavlonTest
