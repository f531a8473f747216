#pragma once

// Not installed: the view's state, and how it follows the model's columns.

#include "gridviewbase.h"
#include "tvlexport.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

namespace Tavlon {

class TVL_EXPORT GridViewBasePrivate
{
    Q_DECLARE_PUBLIC(GridViewBase)

public:
    GridViewBasePrivate();
    virtual ~GridViewBasePrivate();

    static GridViewBasePrivate *get(GridViewBase *view) { return view->d_func(); }
    static const GridViewBasePrivate *get(const GridViewBase *view) { return view->d_func(); }

    // For the options, whose settings change how the rows are laid out.
    void controllerChanged();
    void applyBorderOptions();
    // Groups (index >= 0) or ungroups (-1) the column and rebuilds; a grouped column always sorts.
    void applyColumnGroupIndex(GridColumnBase *column, int groupIndex, bool flagA, bool flagB);

    // For the cells and editors, which raise the view's editor signals.
    void raiseEditorCreated(EditorEventArgs *args);
    void raiseEditorDestroying(EditorEventArgs *args);
    void raiseEditorEditingStarted(EditorEventArgs *args);
    void raiseEditorEditingStoping(EditorEventArgs *args);

    // A column made from the model, which follows the model's columns.
    void addAutomaticColumn(int modelColumn);
    void connectModelColumns(QAbstractItemModel *model);
    QStringList modelColumnNames() const;
    void modelColumnsInserted(const QModelIndex &parent, int first, int last);
    void modelColumnsRemoved(const QModelIndex &parent, int first, int last);
    void modelColumnsMoved(const QModelIndex &parent, int start, int end, const QModelIndex &destination, int column);
    void modelColumnsReset();
    void modelHeaderChanged(Qt::Orientation orientation, int first, int last);
    void followModelColumns(const std::function<int(GridColumnBase *, int)> &position, const QVector<int> &added,
        const QVector<int> &moved);
    void placeAutomaticColumns(QVector<int> modelColumns);

    GridViewBase *q_ptr = nullptr;
    QList<GridColumnBase *> visualColumns; // owned, with creationColumns
    QList<GridColumnBase *> creationColumns; // owned
    int deferredWork = 0;
    Grid *grid = nullptr; // not owned; the parent
    GridModelController *controller = nullptr; // owned
    // A child widget of the grid, deleted with the view: its boxes hold the view's columns.
    QPointer<GridFieldChooserWindow> fieldChooser;
    GridViewOptions *options = nullptr; // owned
    GridViewGraphic *viewGraphic = nullptr; // owned; the grid's root primitive
    GridHeaderPanelGraphic *headerGraphic = nullptr; // child of the root graphic
    GridFooterPanelGraphic *footerGraphic = nullptr; // child of the root graphic
    GridRowsGraphic *rowsGraphic = nullptr; // child of the root graphic
    int updateCount = 0;
    // Columns made from the model by setModel(); not owned (they are among
    // creationColumns).
    QSet<GridColumnBase *> automaticColumns;
    bool followsModelColumns = false;
    // The model's header texts as the columns last saw them, to tell after a
    // reset which columns are other ones.
    QStringList seenColumnNames;
};

} // namespace Tavlon
