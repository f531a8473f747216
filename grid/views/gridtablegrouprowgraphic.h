#pragma once

#include "gridgraphicprimitive.h"
#include "tvlexport.h"

#include <QColor>
#include <QString>

namespace Tavlon {

class GridTableGroupBranchButton;
class GridTableVirtualRow;

// The row of a group: its caption and the button that expands it.
//
// What it shows is read from the bound view row when the slot is laid out
// and at every paint; while the controller's rows are newer than the slot's
// binding it paints what it read last and ignores the mouse.
class TVL_EXPORT GridTableGroupRowGraphic : public GridGraphicPrimitive
{
public:
    GridTableGroupRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent);
    ~GridTableGroupRowGraphic() override;

    GridTableVirtualRow *virtualRow() const { return m_row; }
    GridTableGroupBranchButton *branchButton() const { return m_branchButton; }

    // " Caption: value" for the grouping column of the bound row; empty
    // without a row or when the view has no column for it.
    QString groupText() const;
    // What the row read last: its group's level and expanded state.
    int groupLevel() const { return m_level; }
    bool isExpanded() const { return m_expanded; }
    // Reads the bound row again, unless the slot's binding is stale.
    void readRow();

    // Grid-line borders from the options.
    void applyBorders();

    void geometryChanged(const QRect &rect) override;
    void paintEvent(QPainter *painter) override;
    // The row draws its own lines.
    void paintBorder(QPainter *painter) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseMoveEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;
    // A selection drag of whole rows, in the multiple selection modes while nothing is edited or added.
    bool checkDragStart(const QPoint &point) override;
    GridDragDropObject *createDragDropObject(const QPoint &point) override;

private:
    QString readGroupText() const;
    bool isStale() const;

    GridTableVirtualRow *m_row; // not owned; owns this graphic
    GridTableGroupBranchButton *m_branchButton; // child primitive
    // Read from the bound row, kept while the binding is stale.
    QString m_text;
    int m_level = 0;
    bool m_expanded = false;
    bool m_selected = false;
    bool m_focused = false;
    // The view row under the last press; the press's focus change may bind this slot to another row.
    int m_pressedRow = -1;
};

// The expand button in the first 20 pixels of a group row.
class TVL_EXPORT GridTableGroupBranchButton : public GridGraphicPrimitive
{
public:
    GridTableGroupBranchButton(GridTableVirtualRow *row, GridTableGroupRowGraphic *groupRow);

    GridTableVirtualRow *virtualRow() const { return m_row; }
    // The group row's background, stored before each paint.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

    void paintEvent(QPainter *painter) override;
    void mousePressEvent(const QPoint &point, QMouseEvent *event) override;
    void mouseOverEvent(const QPoint &point) override;
    void mouseOutEvent() override;

private:
    GridTableVirtualRow *m_row; // not owned
    GridTableGroupRowGraphic *m_groupRow; // not owned; the parent
    QColor m_backgroundColor;
};

} // namespace Tavlon
