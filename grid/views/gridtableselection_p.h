#pragma once

// Not installed: the table view's focus, selection and new-item row. It
// stands beside the view as a selection model stands beside an item view;
// the view's public functions hand their calls to it.

#include "tvlexport.h"

#include <QList>
#include <QPersistentModelIndex>

#include <memory>

namespace Tavlon {

class GridPersistentRowIndex;
class GridTableView;
class GridTableViewPrivate;

class TVL_EXPORT GridTableSelection
{
public:
    explicit GridTableSelection(GridTableView *view);
    ~GridTableSelection();

    bool setFocusedCell(int rowIndex, int columnIndex, Qt::KeyboardModifiers modifiers, int trigger);
    bool setFocusedRow(int rowIndex, Qt::KeyboardModifiers modifiers, int trigger);
    void selectRange(int rowA, int rowB, int columnA, int columnB, Qt::KeyboardModifiers modifiers);
    // As selectRange without modifiers, for exactly these columns (creation-order
    // indexes), which need not be neighbours; whole rows when none is given.
    void selectColumns(int rowA, int rowB, const QList<int> &columns);
    void selectAll();
    void selectRows(int rowA, int rowB, Qt::KeyboardModifiers modifiers);
    void selectRow(int row, Qt::KeyboardModifiers modifiers);

    bool addNewRow();
    bool submitRow();
    void cancelNewRow();

    void movePageUp(Qt::KeyboardModifiers modifiers);
    void movePageDown(Qt::KeyboardModifiers modifiers);
    void moveUp(Qt::KeyboardModifiers modifiers);
    void moveDown(Qt::KeyboardModifiers modifiers);
    void moveLeft(Qt::KeyboardModifiers modifiers);
    void moveRight(Qt::KeyboardModifiers modifiers);
    void moveNext(Qt::KeyboardModifiers modifiers);

    // What the focus stood on after the last focus move or controller change.
    void rememberFocus();
    bool hasFocusedRecordMoved() const;
    void moveColumn(bool forwards, Qt::KeyboardModifiers modifiers);
    // The model row being added, -1 when none.
    int newRowModelRow() const;

    QPersistentModelIndex focusRecord;
    int focusRowSeen = -1;
    bool newRowAdding = false;
    bool newRowModified = false;
    int anchorColumn = -1;
    int anchorRow = -1;
    int focusNesting = 0;
    // The row focused when the new row was added, focused again when it is cancelled.
    std::unique_ptr<GridPersistentRowIndex> newRowReturnFocus; // owned

private:
    // For Q_Q and Q_D, as in the view's own private class.
    GridTableView *q_func() { return q_ptr; }
    const GridTableView *q_func() const { return q_ptr; }
    GridTableViewPrivate *d_func();
    const GridTableViewPrivate *d_func() const;

    GridTableView *const q_ptr; // not owned; the view that owns this
};

} // namespace Tavlon
