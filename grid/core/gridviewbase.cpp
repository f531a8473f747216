/*
 * Keeps a view's columns in step with its model and binds the view, its controller and its
 * graphics together. Each column is in two lists, one in creation order and one in visual order,
 * and the columns made from the model are also in a set of automatic ones. Changes run inside
 * counted updates and record the work they cause; the endUpdate() that closes the outermost one
 * does it. The model's column signals are each turned into a function from old to new model
 * column, which followModelColumns() applies to the bindings, captions, lists and focus. The
 * controller's announcements reach the view's signals through a small helper object.
 */
#include "gridviewbase.h"
#include "gridviewbase_p.h"

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridfieldchooserwindow.h"
#include "gridmodelcontroller.h"
#include "gridrowsgraphic.h"
#include "gridsortentry.h"
#include "gridviewgraphic.h"
#include "gridviewoptions.h"
#include "modeldatabinding.h"
#include "notifyhelper.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <algorithm>

namespace Tavlon {

namespace {

// What a model column's header gives a column for a caption.
QString modelCaption(const QString &header, int modelColumn)
{
    // An empty header of model column 3 gives "Column 3". followModelColumns() calls this again
    // with the old header and number to tell whether a caption is still the model's.
    return header.isEmpty() ? QStringLiteral("Column %1").arg(modelColumn) : header;
}

int modelColumnOf(const GridColumnBase *column)
{
    // -1 stands for a column without a binding as well as for one whose model column has gone.
    return column->dataBinding() ? column->dataBinding()->column() : -1;
}

// Passes the controller's announcements to the view's signals.
class NotifyHelperImpl : public NotifyHelper
{
public:
    explicit NotifyHelperImpl(GridViewBase *view)
        : m_view(view)
    {
    }

    void relationConnecting(RelationEventArgs *args) override { m_view->raiseRelationConnecting(args); }
    // The allow flag goes on by reference, so what the view's side writes to it reaches the
    // caller.
    void groupExpanding(ModelGroup *group, bool &allow) override { m_view->raiseGroupExpanding(group, allow); }
    void groupExpanded(ModelGroup *group) override { m_view->raiseGroupExpanded(group); }
    void groupCollapsing(ModelGroup *group, bool &allow) override { m_view->raiseGroupCollapsing(group, allow); }
    void groupCollapsed(ModelGroup *group) override { m_view->raiseGroupCollapsed(group); }

private:
    GridViewBase *m_view; // not owned
};

} // namespace

GridViewBasePrivate::GridViewBasePrivate() = default;

GridViewBasePrivate::~GridViewBasePrivate() = default;

void GridViewBasePrivate::addAutomaticColumn(int modelColumn)
{
    // The empty caption makes addColumn() take the header's text. Being in the set is what lets
    // followModelColumns() remove, recaption and reorder the column; when addColumn() returns null
    // nothing is recorded.
    Q_Q(GridViewBase);
    if (GridColumnBase *column = q->addColumn(modelColumn, QString()))
        automaticColumns.insert(column);
}

void GridViewBasePrivate::controllerChanged()
{
    Q_Q(GridViewBase);
    q->controllerChanged();
}

GridViewBase::GridViewBase(Grid *grid)
    : GridViewBase(*new GridViewBasePrivate, grid)
{
}

GridViewBase::GridViewBase(GridViewBasePrivate &dd, Grid *grid)
    : QObject(grid)
    , d_ptr(&dd)
{
    Q_D(GridViewBase);
    // The back pointer comes first, because the private object's methods reach the view through
    // it.
    d->q_ptr = this;
    d->grid = grid;
    // The helper is handed a view still under construction, so its constructor may only store the
    // pointer.
    d->controller = new GridModelController(new NotifyHelperImpl(this));
    connect(d->controller, &GridModelController::changed, this, &GridViewBase::controllerChanged);
    d->fieldChooser = new GridFieldChooserWindow(this);
}

GridViewBase::~GridViewBase()
{
    // The order matters: the controller lets go of the model while the graphics still exist, and
    // the controller itself outlives the graphics. Pointers are cleared as their objects go, so
    // that the null checks elsewhere in the view hold during the later deletions.
    Q_D(GridViewBase);
    delete d->fieldChooser.data();
    d->controller->setModel(nullptr, QModelIndex());
    delete d->options;
    d->options = nullptr;
    delete d->viewGraphic;
    d->viewGraphic = nullptr;
    // These three are only cleared, not deleted here; just the view graphic is deleted explicitly.
    d->headerGraphic = nullptr;
    d->footerGraphic = nullptr;
    d->rowsGraphic = nullptr;
    delete d->controller;
    d->controller = nullptr;
    // Columns left by a view that did not remove them go too.
    qDeleteAll(d->creationColumns);
    // The visual list holds the same pointers, so it is cleared without deleting.
    d->creationColumns.clear();
    d->visualColumns.clear();
}

Grid *GridViewBase::grid() const
{
    Q_D(const GridViewBase);
    return d->grid;
}

GridModelController *GridViewBase::controller() const
{
    Q_D(const GridViewBase);
    return d->controller;
}

GridViewOptions *GridViewBase::options() const
{
    Q_D(const GridViewBase);
    return d->options;
}

GridFieldChooserWindow *GridViewBase::fieldChooserWindow() const
{
    Q_D(const GridViewBase);
    return d->fieldChooser;
}

GridViewGraphic *GridViewBase::viewGraphic() const
{
    Q_D(const GridViewBase);
    return d->viewGraphic;
}

GridHeaderPanelGraphic *GridViewBase::headerGraphic() const
{
    Q_D(const GridViewBase);
    return d->headerGraphic;
}

GridFooterPanelGraphic *GridViewBase::footerGraphic() const
{
    Q_D(const GridViewBase);
    return d->footerGraphic;
}

GridRowsGraphic *GridViewBase::rowsGraphic() const
{
    Q_D(const GridViewBase);
    return d->rowsGraphic;
}

int GridViewBase::columnCount() const
{
    Q_D(const GridViewBase);
    return d->creationColumns.size();
}

GridColumnBase *GridViewBase::column(int index) const
{
    // The index counts in creation order, not in visual order. An index out of range, such as a
    // focused column of -1, gives null.
    Q_D(const GridViewBase);
    return index >= 0 && index < d->creationColumns.size() ? d->creationColumns.at(index) : nullptr;
}

const QList<GridColumnBase *> &GridViewBase::visualColumns() const
{
    Q_D(const GridViewBase);
    return d->visualColumns;
}

bool GridViewBase::isUpdating() const
{
    Q_D(const GridViewBase);
    return d->updateCount > 0;
}

void GridViewBase::deferWork(int work)
{
    // Only records the bits. They wait for the next endUpdate() that closes the outermost update,
    // so work deferred outside an update stays undone until then.
    Q_D(GridViewBase);
    d->deferredWork |= work;
}

int GridViewBase::deferredWork() const
{
    Q_D(const GridViewBase);
    return d->deferredWork;
}

void GridViewBase::clearDeferredWork()
{
    Q_D(GridViewBase);
    d->deferredWork = 0;
}

QList<GridColumnBase *> &GridViewBase::visualColumnList()
{
    // The list itself, for changing the visual order. Nothing here notices such a change, and the
    // list has to go on holding the same columns as the creation list.
    Q_D(GridViewBase);
    return d->visualColumns;
}

void GridViewBase::requestLayout()
{
    Q_D(GridViewBase);
    // Outside an update the layout is made at once; inside one, any number of requests set the
    // same bit and lead to one layout at the end.
    if (d->updateCount < 1) {
        if (d->viewGraphic)
            d->viewGraphic->relayout(true);
    } else {
        deferWork(LayoutWork);
    }
}

GridColumnBase *GridViewBase::addColumn(int modelColumn, const QString &caption)
{
    Q_D(GridViewBase);
    QAbstractItemModel *model = d->controller->model();
    if (!model || modelColumn < 0 || modelColumn >= model->columnCount(QModelIndex()))
        return nullptr;
    // Taken after the checks, so that a refused column causes no update work.
    GridViewUpdateLocker lock(this);
    const QString text = caption.isEmpty()
        ? modelCaption(model->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString(), modelColumn)
        : caption;
    GridColumnBase *column = createColumn(modelColumn, text);
    // The column is in both lists before setVisible() and columnAdded() run, so code called from
    // there can find its index.
    d->creationColumns.append(column);
    d->visualColumns.append(column);
    column->setVisible(true);
    columnAdded(column);
    deferWork(ColumnsWork);
    return column;
}

GridColumnBase *GridViewBase::addColumnByName(const QString &name, const QString &caption)
{
    Q_D(GridViewBase);
    QAbstractItemModel *model = d->controller->model();
    if (!model)
        return nullptr;
    const int count = model->columnCount(QModelIndex());
    // The first model column whose header matches exactly wins; later ones of the same name cannot
    // be reached this way.
    for (int i = 0; i < count; ++i) {
        if (model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == name)
            return addColumn(i, caption);
    }
    return nullptr;
}

bool GridViewBase::removeColumn(int index)
{
    Q_D(GridViewBase);
    if (index < 0 || index >= d->creationColumns.size())
        return false;
    GridViewUpdateLocker lock(this);
    // The index is a creation index. The column leaves both lists and the automatic set before it
    // is deleted, so none of them is left with a dangling pointer.
    GridColumnBase *column = d->creationColumns.takeAt(index);
    d->visualColumns.removeOne(column);
    d->automaticColumns.remove(column);
    delete column;
    return true;
}

void GridViewBase::removeColumns()
{
    Q_D(GridViewBase);
    GridViewUpdateLocker lock(this);
    // The lists are emptied first and the columns deleted from a copy, so that code running during
    // the deletions does not find columns already destroyed.
    const QList<GridColumnBase *> columns = d->creationColumns;
    d->creationColumns.clear();
    d->visualColumns.clear();
    d->automaticColumns.clear();
    qDeleteAll(columns);
}

GridColumnBase *GridViewBase::columnByModelColumn(int modelColumn) const
{
    Q_D(const GridViewBase);
    for (GridColumnBase *column : d->creationColumns) {
        if (column->dataBinding() && column->dataBinding()->column() == modelColumn)
            return column;
    }
    return nullptr;
}

GridColumnBase *GridViewBase::columnByCaption(const QString &caption) const
{
    Q_D(const GridViewBase);
    for (GridColumnBase *column : d->creationColumns) {
        if (column->caption() == caption)
            return column;
    }
    return nullptr;
}

GridColumnBase *GridViewBase::columnByModelColumnName(const QString &name) const
{
    Q_D(const GridViewBase);
    QAbstractItemModel *model = d->controller->model();
    if (!model)
        return nullptr;
    // Headers are read from the model at the time of the call, so a renamed model column is found
    // by its new name, whatever caption the column shows.
    for (GridColumnBase *column : d->creationColumns) {
        if (!column->dataBinding())
            continue;
        const int modelColumn = column->dataBinding()->column();
        if (model->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString() == name)
            return column;
    }
    return nullptr;
}

void GridViewBase::showFieldChooser()
{
    Q_D(GridViewBase);
    // Only a hidden window is placed; an open one stays where the user moved it. It lines up with
    // the right edge of the view: an edge at x 1000 puts the 180 wide window at 820, while an edge
    // at 100 is held at 0.
    if (!d->fieldChooser->isVisible() && d->viewGraphic) {
        const QPoint corner = d->viewGraphic->mapToGlobal(QPoint(d->viewGraphic->width(), 0));
        d->fieldChooser->setGeometry(qMax(corner.x() - 180, 0), corner.y() + 150, 180, 300);
    }
    // Also done when the window is already open, so that showing it again refreshes its columns.
    d->fieldChooser->columnsUpdated(this);
    d->fieldChooser->show();
}

void GridViewBase::hideFieldChooser()
{
    Q_D(GridViewBase);
    d->fieldChooser->hide();
}

void GridViewBasePrivate::applyBorderOptions()
{
    // Both are missing until createGraphics() has made them, so an earlier call does nothing.
    if (!viewGraphic || !options)
        return;
    viewGraphic->setBorder(options->borderWidth());
    viewGraphic->setColor(options->borderColor());
}

void GridViewBasePrivate::applyColumnGroupIndex(GridColumnBase *column, int groupIndex, bool flagA, bool flagB)
{
    // The column must have a binding, which is read below without a check. A group index of -1
    // takes the column out of the grouping and passes NoSort along with it; a grouped column that
    // already sorts keeps its order.
    Q_Q(GridViewBase);
    q->deferWork(GridViewBase::ColumnsWork);
    // A grouped column always sorts.
    int order = GridSortEntry::NoSort;
    if (groupIndex != -1) {
        order = q->columnSortOrder(column);
        if (order == GridSortEntry::NoSort)
            order = GridSortEntry::Descending;
    }
    controller->setGroupColumn(column->dataBinding()->column(), groupIndex, order, flagA, flagB);
    controller->reset();
}

void GridViewBasePrivate::raiseEditorCreated(EditorEventArgs *args)
{
    Q_Q(GridViewBase);
    emit q->editorCreated(q, args);
}

void GridViewBasePrivate::raiseEditorDestroying(EditorEventArgs *args)
{
    Q_Q(GridViewBase);
    emit q->editorDestroying(q, args);
}

void GridViewBasePrivate::raiseEditorEditingStarted(EditorEventArgs *args)
{
    Q_Q(GridViewBase);
    emit q->editorEditingStarted(q, args);
}

void GridViewBasePrivate::raiseEditorEditingStoping(EditorEventArgs *args)
{
    Q_Q(GridViewBase);
    emit q->editorEditingStoping(q, args);
}

void GridViewBase::beginUpdate()
{
    // Calls nest, and each needs its own endUpdate().
    Q_D(GridViewBase);
    ++d->updateCount;
}

void GridViewBase::endUpdate()
{
    Q_D(GridViewBase);
    // The count drops before the work runs, so isUpdating() is false during it and a
    // requestLayout() made there lays out at once.
    --d->updateCount;
    if (d->updateCount > 0)
        return;
    // Controller work first, then columns, then the layout; each bit is
    // cleared only once its work has returned.
    if (d->deferredWork & ControllerWork) {
        controllerChanged();
        d->deferredWork &= ~ControllerWork;
    }
    // Tested after the controller work has returned, so column work deferred by that step is done
    // in this same pass. The same holds for the layout bit below.
    if (d->deferredWork & ColumnsWork) {
        columnsChanged();
        d->deferredWork &= ~ColumnsWork;
    }
    if (d->deferredWork & LayoutWork) {
        if (d->viewGraphic)
            d->viewGraphic->relayout(true);
        d->deferredWork &= ~LayoutWork;
    }
}

void GridViewBase::setModel(QAbstractItemModel *model, const QModelIndex &parent, bool createColumns)
{
    Q_D(GridViewBase);
    // Held to the end, so that all the columns created below lead to one round of column work.
    GridViewUpdateLocker lock(this);
    // Drops every connection from the old model to this view, whoever made it. Setting the same
    // model again therefore does not connect it twice.
    if (QAbstractItemModel *old = d->controller->model())
        disconnect(old, nullptr, this, nullptr);
    // Has to come before the columns are created, because addColumn() asks the controller for the
    // model.
    d->controller->setModel(model, parent);
    // Columns made from an earlier model stay, as the application's own.
    d->automaticColumns.clear();
    // Without createColumns the bindings still follow the model's column changes, but no columns
    // are added for new model columns.
    d->followsModelColumns = model && createColumns;
    if (!model)
        return;
    if (createColumns) {
        const int count = model->columnCount(parent);
        for (int i = 0; i < count; ++i) {
            d->addAutomaticColumn(i);
        }
    }
    // Connected whether or not columns were created, since the application's own columns need
    // their bindings moved too.
    d->connectModelColumns(model);
}

void GridViewBasePrivate::connectModelColumns(QAbstractItemModel *model)
{
    Q_Q(GridViewBase);
    // The view is the context, so that setModel() disconnects these with the view's own.
    using Model = QAbstractItemModel;
    QObject::connect(model, &Model::columnsInserted, q,
        [this](const QModelIndex &parent, int first, int last) { modelColumnsInserted(parent, first, last); });
    QObject::connect(model, &Model::columnsRemoved, q,
        [this](const QModelIndex &parent, int first, int last) { modelColumnsRemoved(parent, first, last); });
    QObject::connect(model, &Model::columnsMoved, q,
        [this](const QModelIndex &parent, int start, int end, const QModelIndex &destination, int column) {
            modelColumnsMoved(parent, start, end, destination, column);
        });
    QObject::connect(model, &Model::modelReset, q, [this] { modelColumnsReset(); });
    QObject::connect(model, &Model::headerDataChanged, q,
        [this](Qt::Orientation orientation, int first, int last) { modelHeaderChanged(orientation, first, last); });
    // The starting point for the next change: a reset is compared with these names, and captions
    // are checked against them.
    seenColumnNames = modelColumnNames();
}

QStringList GridViewBasePrivate::modelColumnNames() const
{
    QStringList names;
    QAbstractItemModel *model = controller->model();
    const int count = controller->columnCount();
    // A name's place in the list is its model column, which the comparisons by index rely on.
    for (int i = 0; i < count; ++i)
        names << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return names;
}

void GridViewBasePrivate::modelColumnsInserted(const QModelIndex &parent, int first, int last)
{
    // Only columns directly under the controller's root are the view's; changes under other
    // parents are ignored.
    if (parent != controller->rootIndex() || last < first)
        return;
    const int count = last - first + 1;
    QVector<int> added;
    for (int i = first; i <= last; ++i)
        added << i;
    // Inserting 2 to 3 gives a count of 2: model column 1 stays, 2 becomes 4 and 5 becomes 7,
    // while 2 and 3 are passed as added.
    followModelColumns(
        [=](GridColumnBase *, int column) { return column >= first ? column + count : column; }, added, QVector<int>());
}

void GridViewBasePrivate::modelColumnsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent != controller->rootIndex() || last < first)
        return;
    const int count = last - first + 1;
    // Removing 1 to 2 gives a count of 2: 0 stays, 1 and 2 become -1, 3 becomes 1 and 4 becomes 2.
    followModelColumns(
        [=](GridColumnBase *, int column) { return column < first ? column : (column > last ? column - count : -1); },
        QVector<int>(), QVector<int>());
}

void GridViewBasePrivate::modelColumnsMoved(
    const QModelIndex &parent, int start, int end, const QModelIndex &destination, int column)
{
    const QModelIndex root = controller->rootIndex();
    if (parent != root && destination != root)
        return;
    // Across parents a move is a removal on one side and an insertion on the other.
    if (destination != root) {
        modelColumnsRemoved(parent, start, end);
        return;
    }
    if (parent != root) {
        // The block keeps its length: moving 1 to 2 in front of column 4 of the root arrives as an
        // insertion of 4 to 5.
        modelColumnsInserted(destination, column, column + end - start);
        return;
    }
    const int count = end - start + 1;
    // The block's first place once moved: before column, counted without the block.
    const int target = column > end ? column - count : column;
    // Moving 1 to 2 before 5 gives a target of 3: 1 and 2 become 3 and 4, while 3 and 4 close up
    // to 1 and 2. Moving 3 to 4 before 1 gives a target of 1: 3 and 4 become 1 and 2, while 1 and
    // 2 make room as 3 and 4.
    auto position = [=](GridColumnBase *, int modelColumn) {
        if (modelColumn >= start && modelColumn <= end)
            return modelColumn - start + target;
        if (column > end && modelColumn > end && modelColumn < column)
            return modelColumn - count;
        if (column < start && modelColumn >= column && modelColumn < start)
            return modelColumn + count;
        return modelColumn;
    };
    // These are the block's places after the move, since the bindings have already been moved when
    // they are looked up.
    QVector<int> moved;
    for (int i = 0; i < count; ++i)
        moved << target + i;
    followModelColumns(position, QVector<int>(), moved);
}

// A reset maps nothing: a model column is the one it was when its header
// text is, so that a reselected table keeps its columns and a replaced
// query gets its own.
void GridViewBasePrivate::modelColumnsReset()
{
    const QStringList names = modelColumnNames();
    // A copy is needed: followModelColumns() overwrites seenColumnNames before it calls the
    // position function, which still compares with the old names.
    const QStringList old = seenColumnNames;
    if (names == old)
        return;
    auto same = [&](int column) {
        return column >= 0 && column < names.size() && column < old.size() && names.at(column) == old.at(column);
    };
    // With Id, Name, City before and Id, Title, City after, only 1 is added: its automatic column
    // is replaced and the other two stay. A model column past the end of either list counts as
    // different.
    QVector<int> added;
    for (int i = 0; i < names.size(); ++i) {
        if (!same(i))
            added << i;
    }
    // The application's own columns keep their bindings.
    followModelColumns(
        [&](GridColumnBase *column, int modelColumn) {
            return automaticColumns.contains(column) && !same(modelColumn) ? -1 : modelColumn;
        },
        added, QVector<int>());
}

void GridViewBasePrivate::modelHeaderChanged(Qt::Orientation orientation, int, int)
{
    // No column changes place, so this pass only brings the captions up to date.
    if (orientation == Qt::Horizontal)
        followModelColumns([](GridColumnBase *, int column) { return column; }, QVector<int>(), QVector<int>());
}

// Every binding moves to its model column's new place (-1: gone); automatic
// columns of gone model columns are removed, added model columns get
// automatic columns, and automatic columns stay in model order in creation
// order. Captions the model gave follow its header.
void GridViewBasePrivate::followModelColumns(
    const std::function<int(GridColumnBase *, int)> &position, const QVector<int> &added, const QVector<int> &moved)
{
    Q_Q(GridViewBase);
    GridViewUpdateLocker lock(q);
    // True when creation indexes will change: automatic columns are about to be added or
    // reordered, or, by the loop below, one will be removed.
    bool reshaped = followsModelColumns && (!added.isEmpty() || !moved.isEmpty());
    for (GridColumnBase *column : qAsConst(automaticColumns)) {
        if (modelColumnOf(column) >= 0 && position(column, modelColumnOf(column)) < 0)
            reshaped = true;
    }
    // Creation indexes are about to shift under the editor.
    if (reshaped && q->isEditing())
        q->cancelEditing();
    const int focusedIndex = controller->focusedColumn();
    // The guarded pointer turns null if the loop below deletes the focused column, which is how
    // the end of this method tells a moved column from a removed one.
    const QPointer<GridColumnBase> focused = q->column(focusedIndex);
    const QStringList oldNames = seenColumnNames;
    seenColumnNames = modelColumnNames();

    // Runs backwards, because removeColumn() shifts the indexes after i, and those have been
    // visited already.
    for (int i = creationColumns.size() - 1; i >= 0; --i) {
        GridColumnBase *column = creationColumns.at(i);
        const int old = modelColumnOf(column);
        // A column that is unbound or whose model column went earlier is left alone; it is not
        // bound again when model columns appear.
        if (old < 0)
            continue;
        const int now = position(column, old);
        const bool automatic = automaticColumns.contains(column);
        if (now < 0 && automatic) {
            q->removeColumn(i);
            continue;
        }
        // A column of the application's own stays even when its model column is gone, and is then
        // bound to -1.
        column->dataBinding()->setColumn(now);
        // Only a caption equal to what the old header gave is replaced, so one the application set
        // survives. For an empty header the number counts too: "Column 2" becomes "Column 3" after
        // an insertion before it.
        if (automatic && old < oldNames.size() && column->caption() == modelCaption(oldNames.at(old), old))
            column->setCaption(modelCaption(seenColumnNames.value(now), now));
    }

    if (followsModelColumns) {
        for (int modelColumn : added) {
            addAutomaticColumn(modelColumn);
        }
        // Automatic columns are sorted among the places they already hold. With model columns 0,
        // 2, 1 at places 0, 2, 3 and an own column at place 1, they go back as 0, 1, 2 and the own
        // column keeps place 1.
        QVector<int> places;
        QList<GridColumnBase *> automatic;
        for (int i = 0; i < creationColumns.size(); ++i) {
            if (automaticColumns.contains(creationColumns.at(i))) {
                places << i;
                automatic << creationColumns.at(i);
            }
        }
        std::stable_sort(automatic.begin(), automatic.end(),
            [](const GridColumnBase *a, const GridColumnBase *b) { return modelColumnOf(a) < modelColumnOf(b); });
        for (int i = 0; i < places.size(); ++i)
            creationColumns[places.at(i)] = automatic.at(i);
        placeAutomaticColumns(added + moved);
    }

    // The focus stays on its column; when that went, on the one now at its place.
    if (focusedIndex >= 0) {
        // If the last of five columns had the focus and went, min(4, 3) moves it to index 3; with
        // no columns left the result is -1.
        const int index = focused ? creationColumns.indexOf(focused) : std::min(focusedIndex, q->columnCount() - 1);
        if (index != focusedIndex)
            controller->setFocusedColumn(index);
    }
    q->deferWork(GridViewBase::ColumnsWork);
}

// Each automatic column of the model columns goes after the automatic column
// of the nearest model column before it, or else before the nearest one
// after it, so that the user's order of the others stays.
void GridViewBasePrivate::placeAutomaticColumns(QVector<int> modelColumns)
{
    // Ascending order lets a block build up from left to right, each placed column serving as the
    // neighbour of the next.
    std::sort(modelColumns.begin(), modelColumns.end());
    // Columns still to be placed are no use as neighbours, since their own visual position is not
    // settled. With 2 and 3 added to a visual order of 1, 0, 4, column 2 goes after 1 and column 3
    // after 2, giving 1, 2, 3, 0, 4.
    QSet<int> pending(modelColumns.cbegin(), modelColumns.cend());
    for (int modelColumn : qAsConst(modelColumns)) {
        pending.remove(modelColumn);
        GridColumnBase *column = nullptr;
        for (GridColumnBase *candidate : qAsConst(automaticColumns)) {
            if (modelColumnOf(candidate) == modelColumn)
                column = candidate;
        }
        // A moved model column may have no automatic column, for example after it was removed from
        // the view.
        if (!column)
            continue;
        GridColumnBase *previous = nullptr;
        GridColumnBase *next = nullptr;
        for (GridColumnBase *other : qAsConst(automaticColumns)) {
            const int otherColumn = modelColumnOf(other);
            if (other == column || pending.contains(otherColumn))
                continue;
            if (otherColumn < modelColumn && (!previous || otherColumn > modelColumnOf(previous)))
                previous = other;
            if (otherColumn > modelColumn && (!next || otherColumn < modelColumnOf(next)))
                next = other;
        }
        // Taken out before the neighbour's index is read, which would otherwise be one too high
        // when the column stood before it. Without any neighbour the column goes to the end.
        visualColumns.removeOne(column);
        int at = visualColumns.size();
        if (previous)
            at = visualColumns.indexOf(previous) + 1;
        else if (next)
            at = visualColumns.indexOf(next);
        visualColumns.insert(at, column);
    }
}

QAbstractItemModel *GridViewBase::model() const
{
    Q_D(const GridViewBase);
    return d->controller->model();
}

void GridViewBase::createGraphics()
{
    Q_D(GridViewBase);
    // The options are made first and the border is applied last, because applyBorderOptions()
    // needs both the options and the view graphic.
    d->options = createOptions();
    d->viewGraphic = createViewGraphic();
    d->headerGraphic = createHeaderGraphic();
    d->rowsGraphic = createRowsGraphic();
    d->footerGraphic = createFooterGraphic();
    d->applyBorderOptions();
}

int GridViewBase::columnIndex(GridColumnBase *column) const
{
    Q_D(const GridViewBase);
    // Gives the creation index, or -1 for a column this view does not hold.
    return d->creationColumns.indexOf(column);
}

int GridViewBase::defaultIndex(GridColumnBase *) const
{
    return -1;
}

void GridViewBase::notifyReserved(GridColumnBase *, int) { }

int GridViewBase::columnSortOrder(GridColumnBase *column) const
{
    Q_D(const GridViewBase);
    if (!column->dataBinding())
        return 0;
    return d->controller->columnSortOrder(column->dataBinding()->column());
}

void GridViewBase::setColumnSortOrder(GridColumnBase *column, int order, bool flagA, bool flagB)
{
    Q_D(GridViewBase);
    // An unchanged order returns here, before flagA and flagB are looked at. For any other order
    // the column must have a binding.
    if (columnSortOrder(column) == order)
        return;
    GridViewUpdateLocker lock(this);
    d->controller->setSortColumn(column->dataBinding()->column(), -1, order, flagA, flagB);
    d->controller->reset();
}

const QFont &GridViewBase::columnFont(GridColumnBase *) const
{
    // The same font for every column; the column argument is there for views that tell them apart.
    // The options are read without a check, so createGraphics() must have run.
    Q_D(const GridViewBase);
    return d->options->font();
}

const QPen &GridViewBase::columnPen(GridColumnBase *) const
{
    Q_D(const GridViewBase);
    return d->options->pen();
}

void GridViewBase::raiseRelationConnecting(RelationEventArgs *args)
{
    emit relationConnecting(this, args);
}

void GridViewBase::raiseGroupExpanding(ModelGroup *group, bool &allow)
{
    emit groupExpanding(this, group, allow);
}

void GridViewBase::raiseGroupExpanded(ModelGroup *group)
{
    emit groupExpanded(this, group);
}

void GridViewBase::raiseGroupCollapsing(ModelGroup *group, bool &allow)
{
    emit groupCollapsing(this, group, allow);
}

void GridViewBase::raiseGroupCollapsed(ModelGroup *group)
{
    emit groupCollapsed(this, group);
}

void GridViewBase::updateRows()
{
    Q_D(GridViewBase);
    // Does nothing before the rows graphic is made or after the destructor has cleared it.
    if (d->rowsGraphic)
        d->rowsGraphic->update();
}

void GridViewBase::invalidateRows()
{
    updateRows();
}

} // namespace Tavlon
