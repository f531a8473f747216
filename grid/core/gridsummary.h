#pragma once

#include "gridsummarydefinition.h"
#include "gridsummaryvalue.h"
#include "tvlexport.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

namespace Tavlon {

class GridModelController;
class ModelGroup;

// The summaries of a view: per model column one optional summary in the
// footer, over all sorted rows, and per grouping column one optional summary
// per model column in the footer of every group of that column. Everything
// is calculated at once; calculated() tells the view.
class TVL_EXPORT GridSummary : public QObject
{
    Q_OBJECT

public:
    // What a summary computes; a column's binding offers a set of kinds.
    // Layouts store the numbers, which stay as they are.
    enum SummaryKind { NoSummary = 0, Sum = 1, Minimum = 2, Maximum = 4, Count = 8, Average = 16 };
    Q_DECLARE_FLAGS(SummaryKinds, SummaryKind)
    Q_FLAG(SummaryKinds)

    explicit GridSummary(GridModelController *controller);
    ~GridSummary() override;

    GridModelController *controller() const { return m_controller; }

    // The outermost endUpdate calculates again when something changed since
    // the last calculation; otherwise the results stand.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }

    // Each replaces the earlier definition of the column; NoSummary is kept
    // and means none. A group definition of kind 0 for one grouping column hides
    // the definition for every grouping column (-1). Over a model that loads
    // in chunks, a definition resets the controller, which reads every row.
    void setFooterSummary(int column, int role, int kind);
    void setGroupSummary(int groupingColumn, int column, int role, int kind);
    void setGroupSummaryAll(int column, int role, int kind);

    int footerDefinitionCount() const { return m_footerDefinitions.size(); }
    GridSummaryDefinition footerDefinition(int position) const;
    int groupDefinitionCount(int groupingColumn) const;
    GridSummaryDefinition groupDefinition(int groupingColumn, int position) const;

    // A column without a calculated summary has a cell of NoSummary and a null text.
    const GridSummaryValue *footerValue(int column) const;
    const GridSummaryValue *groupValue(const ModelGroup *group, int column) const;
    QString footerText(int column) const;
    QString groupText(const ModelGroup *group, int column) const;
    static QString text(const GridSummaryValue &value);

    // Does nothing while an update is open (the end of it calculates).
    void calculate();

signals:
    void calculated();

private:
    friend class GridModelController;

    // The groups of one grouping column: their cells, a row of the defined
    // columns per group.
    struct GroupCells
    {
        int groupingColumn = -1;
        QVector<int> columns;
        std::vector<GridSummaryValue> cells;
    };

    // What a change of one row's values needs beside the cells: the running
    // sums and extremes, and each row's values as last read.
    struct LiveState;

    void invalidate() { m_dirty = true; }
    // True when the results stand, so that updateRow() can change them in
    // place (the calculation keeps every row's values for it).
    bool canUpdateRow(int row) const;
    // The row's values changed and it moved from the groups of oldChain to
    // those of newChain (group indexes, innermost first; the groups kept
    // their places). Results become those of a full calculation;
    // calculated() follows as it would.
    void updateRow(int row, const QVector<int> &oldChain, const QVector<int> &newChain);
    // The groups were made again around one row: newToOld gives each group's
    // index before (-1 for a group made now). Cells follow their groups; a
    // new group starts empty, for the row to be added to it.
    void remapGroups(const std::vector<int> &newToOld);
    // The leaf of a row not shown before (inserted) or after (removed).
    static constexpr int AbsentLeaf = -2;
    // Many rows at once, each left its old leaf group for its new one (-1
    // without groups); the groups kept their places. A block of removed
    // model rows (removedStart, removedCount) leaves the kept values too.
    void updateRows(const std::vector<int> &rows, const std::vector<int> &oldLeaves, const std::vector<int> &newLeaves,
        int removedStart = -1, int removedCount = 0);
    // Rows inserted into the model: the kept values move with their rows.
    // False when nothing is kept to follow them.
    bool insertRows(int start, int count);
    void fetchAllRowsFor(int kind);
    QVector<GridSummaryDefinition> groupingDefinitions(int groupingColumn) const;
    bool hasDefinitionsToShow() const;

    GridModelController *m_controller; // not owned
    QMap<int, GridSummaryDefinition> m_footerDefinitions; // by model column
    QMap<int, QMap<int, GridSummaryDefinition>> m_groupDefinitions; // grouping column -> model column
    std::vector<GridSummaryValue> m_footerValues; // one per model column
    QVector<GroupCells> m_groupCells; // one per grouping column with definitions
    QVector<int> m_groupSlots; // group index -> its row in its grouping column's cells
    int m_updateCount = 0;
    bool m_dirty = true;
    std::unique_ptr<LiveState> m_live; // from the last calculation
};

Q_DECLARE_OPERATORS_FOR_FLAGS(GridSummary::SummaryKinds)

} // namespace Tavlon
