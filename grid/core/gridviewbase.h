#pragma once

#include "gridupdateguard.h"
#include "tvlexport.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QScopedPointer>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractItemModel;
class QFont;
class QPen;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace Tavlon {

class EditorEventArgs;
class Grid;
class GridColumnBase;
class GridFieldChooserWindow;
class GridFooterPanelGraphic;
class GridHeaderPanelGraphic;
class GridModelController;
class GridRowsGraphic;
class GridViewBasePrivate;
class GridViewGraphic;
class GridViewOptions;
class ModelGroup;
class RelationEventArgs;

// The abstract base of every view a Grid shows. It owns the columns (in
// display and in creation order), the options, the tree of view graphics,
// the data controller and the field-chooser window; batches changes in a
// counted update whose outermost end runs the deferred work once; and
// carries the signals through which the application learns of group
// expansion, editors and relation look-ups. How rows are laid out is up to
// the concrete view.
//
// Views are built in two phases: the constructor, then createGraphics().
class TVL_EXPORT GridViewBase : public QObject
{
    Q_OBJECT

public:
    explicit GridViewBase(Grid *grid);
    ~GridViewBase() override;

    Grid *grid() const;
    GridModelController *controller() const;
    GridViewOptions *options() const;
    GridFieldChooserWindow *fieldChooserWindow() const;
    GridViewGraphic *viewGraphic() const;
    GridHeaderPanelGraphic *headerGraphic() const;
    GridFooterPanelGraphic *footerGraphic() const;
    GridRowsGraphic *rowsGraphic() const;

    // Columns in creation order.
    int columnCount() const;
    GridColumnBase *column(int index) const;
    // Columns in display order.
    const QList<GridColumnBase *> &visualColumns() const;

    // A column for a model column; the caption falls back to the model's
    // header text, then to "Column <n>". Null without a model or for a
    // model column out of range.
    GridColumnBase *addColumn(int modelColumn, const QString &caption = QString());
    // A column for the first model column whose header text is name.
    GridColumnBase *addColumnByName(const QString &name, const QString &caption = QString());
    bool removeColumn(int index);
    void removeColumns();
    GridColumnBase *columnByModelColumn(int modelColumn) const;
    GridColumnBase *columnByCaption(const QString &caption) const;
    GridColumnBase *columnByModelColumnName(const QString &name) const;

    bool isUpdating() const;
    // Lays the view out now, or at the end of the open update.
    void requestLayout();

    void showFieldChooser();
    void hideFieldChooser();

    virtual bool isColumnShown(GridColumnBase *column) = 0;
    virtual void beginUpdate();
    virtual void endUpdate();
    virtual void startEditing() = 0;
    // False when the commit fails.
    virtual bool stopEditing() = 0;
    virtual void cancelEditing() = 0;
    virtual bool isEditing() = 0;
    // Binds the controller to the rows under parent; with createColumns a
    // column is added for every model column (existing columns stay), and
    // these automatic columns follow the model's columns from then on:
    // inserted, removed and moved columns, and a reset that brings others.
    // Columns added by code keep their place; their bindings move with the
    // model columns they show.
    virtual void setModel(
        QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), bool createColumns = true);
    virtual QAbstractItemModel *model() const;
    // Makes options, root, header, rows and footer graphics, in that order.
    virtual void createGraphics();
    virtual void columnsChanged() = 0;
    virtual void columnAlignmentChanged(GridColumnBase *column) = 0;
    virtual int columnIndex(GridColumnBase *column) const;
    virtual int defaultIndex(GridColumnBase *column) const;
    virtual void notifyReserved(GridColumnBase *column, int value);
    // 0 none, 1 and 2 the two directions; the grouping entry first.
    virtual int columnSortOrder(GridColumnBase *column) const;
    // Re-sorts unless the order is the column's already.
    virtual void setColumnSortOrder(GridColumnBase *column, int order, bool flagA = false, bool flagB = false);
    virtual int groupIndex(GridColumnBase *column) const = 0;
    virtual void setColumnGroupIndex(GridColumnBase *column, int index, bool flagA = false, bool flagB = false) = 0;
    virtual bool isColumnVisible(GridColumnBase *column) const = 0;
    virtual void setColumnVisible(GridColumnBase *column, bool visible) = 0;
    virtual const QFont &columnFont(GridColumnBase *column) const;
    virtual const QPen &columnPen(GridColumnBase *column) const;
    virtual void raiseRelationConnecting(RelationEventArgs *args);
    virtual void raiseGroupExpanding(ModelGroup *group, bool &allow);
    virtual void raiseGroupExpanded(ModelGroup *group);
    virtual void raiseGroupCollapsing(ModelGroup *group, bool &allow);
    virtual void raiseGroupCollapsed(ModelGroup *group);
    virtual bool saveLayout(QXmlStreamWriter &writer) = 0;
    virtual bool loadLayout(QXmlStreamReader &reader) = 0;
    virtual void updateRows();
    virtual void invalidateRows();
    // The height of one header row.
    virtual int columnRowHeight(GridColumnBase *column) = 0;

signals:
    void columnsUpdated(QObject *sender);
    void groupExpanding(QObject *sender, ModelGroup *group, bool &allow);
    void groupExpanded(QObject *sender, ModelGroup *group);
    void groupCollapsing(QObject *sender, ModelGroup *group, bool &allow);
    void groupCollapsed(QObject *sender, ModelGroup *group);
    void editorCreated(QObject *sender, EditorEventArgs *args);
    void editorDestroying(QObject *sender, EditorEventArgs *args);
    void editorEditingStarted(QObject *sender, EditorEventArgs *args);
    void editorEditingStoping(QObject *sender, EditorEventArgs *args);
    void relationConnecting(QObject *sender, RelationEventArgs *args);

protected slots:
    // The controller's rows changed: lay them out again.
    virtual void controllerChanged() = 0;

protected:
    enum DeferredWork { ColumnsWork = 1, ControllerWork = 2, LayoutWork = 4 };

    GridViewBase(GridViewBasePrivate &dd, Grid *grid);

    // Work to run at the end of the outermost update.
    void deferWork(int work);
    int deferredWork() const;
    // Drops the deferred work, for a view being destroyed.
    void clearDeferredWork();
    QList<GridColumnBase *> &visualColumnList();

    virtual GridColumnBase *createColumn(int modelColumn, const QString &caption) = 0;
    virtual GridViewOptions *createOptions() = 0;
    virtual GridViewGraphic *createViewGraphic() = 0;
    virtual GridHeaderPanelGraphic *createHeaderGraphic() = 0;
    virtual GridFooterPanelGraphic *createFooterGraphic() = 0;
    virtual GridRowsGraphic *createRowsGraphic() = 0;
    virtual void columnAdded(GridColumnBase *column) = 0;

    const QScopedPointer<GridViewBasePrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(GridViewBase)
};

// Opens a view update for the length of a scope.
using GridViewUpdateLocker = GridUpdateGuard<GridViewBase, &GridViewBase::beginUpdate, &GridViewBase::endUpdate>;

} // namespace Tavlon
