#include "gridviewbase.h"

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
    return header.isEmpty() ? QStringLiteral("Column %1").arg(modelColumn) : header;
}

int modelColumnOf(const GridColumnBase *column)
{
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
    void groupExpanding(ModelGroup *group, bool &allow) override { m_view->raiseGroupExpanding(group, allow); }
    void groupExpanded(ModelGroup *group) override { m_view->raiseGroupExpanded(group); }
    void groupCollapsing(ModelGroup *group, bool &allow) override { m_view->raiseGroupCollapsing(group, allow); }
    void groupCollapsed(ModelGroup *group) override { m_view->raiseGroupCollapsed(group); }

private:
    GridViewBase *m_view; // not owned
};

} // namespace

GridViewBase::GridViewBase(Grid *grid)
    : QObject(grid)
    , m_grid(grid)
    , m_controller(new GridModelController(new NotifyHelperImpl(this)))
{
    connect(m_controller, &GridModelController::changed, this, &GridViewBase::controllerChanged);
    m_fieldChooser = new GridFieldChooserWindow(this);
}

GridViewBase::~GridViewBase()
{
    m_controller->setModel(nullptr, QModelIndex());
    delete m_options;
    m_options = nullptr;
    delete m_viewGraphic;
    m_viewGraphic = nullptr;
    m_headerGraphic = nullptr;
    m_footerGraphic = nullptr;
    m_rowsGraphic = nullptr;
    delete m_controller;
    m_controller = nullptr;
    // Columns left by a view that did not remove them go too.
    qDeleteAll(m_creationColumns);
    m_creationColumns.clear();
    m_visualColumns.clear();
}

GridColumnBase *GridViewBase::column(int index) const
{
    return index >= 0 && index < m_creationColumns.size() ? m_creationColumns.at(index) : nullptr;
}

void GridViewBase::requestLayout()
{
    if (m_updateCount < 1) {
        if (m_viewGraphic)
            m_viewGraphic->relayout(true);
    } else {
        deferWork(LayoutWork);
    }
}

GridColumnBase *GridViewBase::addColumn(int modelColumn, const QString &caption)
{
    QAbstractItemModel *model = m_controller->model();
    if (!model || modelColumn < 0 || modelColumn >= model->columnCount(QModelIndex()))
        return nullptr;
    GridViewUpdateLocker lock(this);
    const QString text = caption.isEmpty()
        ? modelCaption(model->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString(), modelColumn)
        : caption;
    GridColumnBase *column = createColumn(modelColumn, text);
    m_creationColumns.append(column);
    m_visualColumns.append(column);
    column->setVisible(true);
    columnAdded(column);
    deferWork(ColumnsWork);
    return column;
}

GridColumnBase *GridViewBase::addColumnByName(const QString &name, const QString &caption)
{
    QAbstractItemModel *model = m_controller->model();
    if (!model)
        return nullptr;
    const int count = model->columnCount(QModelIndex());
    for (int i = 0; i < count; ++i) {
        if (model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == name)
            return addColumn(i, caption);
    }
    return nullptr;
}

bool GridViewBase::removeColumn(int index)
{
    if (index < 0 || index >= m_creationColumns.size())
        return false;
    GridViewUpdateLocker lock(this);
    GridColumnBase *column = m_creationColumns.takeAt(index);
    m_visualColumns.removeOne(column);
    m_automaticColumns.remove(column);
    delete column;
    return true;
}

void GridViewBase::removeColumns()
{
    GridViewUpdateLocker lock(this);
    const QList<GridColumnBase *> columns = m_creationColumns;
    m_creationColumns.clear();
    m_visualColumns.clear();
    m_automaticColumns.clear();
    qDeleteAll(columns);
}

GridColumnBase *GridViewBase::columnByModelColumn(int modelColumn) const
{
    for (GridColumnBase *column : m_creationColumns) {
        if (column->dataBinding() && column->dataBinding()->column() == modelColumn)
            return column;
    }
    return nullptr;
}

GridColumnBase *GridViewBase::columnByCaption(const QString &caption) const
{
    for (GridColumnBase *column : m_creationColumns) {
        if (column->caption() == caption)
            return column;
    }
    return nullptr;
}

GridColumnBase *GridViewBase::columnByModelColumnName(const QString &name) const
{
    QAbstractItemModel *model = m_controller->model();
    if (!model)
        return nullptr;
    for (GridColumnBase *column : m_creationColumns) {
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
    if (!m_fieldChooser->isVisible() && m_viewGraphic) {
        const QPoint corner = m_viewGraphic->mapToGlobal(QPoint(m_viewGraphic->width(), 0));
        m_fieldChooser->setGeometry(qMax(corner.x() - 180, 0), corner.y() + 150, 180, 300);
    }
    m_fieldChooser->columnsUpdated(this);
    m_fieldChooser->show();
}

void GridViewBase::hideFieldChooser()
{
    m_fieldChooser->hide();
}

void GridViewBase::applyBorderOptions()
{
    if (!m_viewGraphic || !m_options)
        return;
    m_viewGraphic->setBorder(m_options->borderWidth());
    m_viewGraphic->setColor(m_options->borderColor());
}

void GridViewBase::applyColumnGroupIndex(GridColumnBase *column, int groupIndex, bool flagA, bool flagB)
{
    deferWork(ColumnsWork);
    // A grouped column always sorts.
    int order = GridSortEntry::NoSort;
    if (groupIndex != -1) {
        order = columnSortOrder(column);
        if (order == GridSortEntry::NoSort)
            order = GridSortEntry::Descending;
    }
    m_controller->setGroupColumn(column->dataBinding()->column(), groupIndex, order, flagA, flagB);
    m_controller->reset();
}

void GridViewBase::raiseEditorCreated(EditorEventArgs *args)
{
    emit editorCreated(this, args);
}

void GridViewBase::raiseEditorDestroying(EditorEventArgs *args)
{
    emit editorDestroying(this, args);
}

void GridViewBase::raiseEditorEditingStarted(EditorEventArgs *args)
{
    emit editorEditingStarted(this, args);
}

void GridViewBase::raiseEditorEditingStoping(EditorEventArgs *args)
{
    emit editorEditingStoping(this, args);
}

void GridViewBase::beginUpdate()
{
    ++m_updateCount;
}

void GridViewBase::endUpdate()
{
    --m_updateCount;
    if (m_updateCount > 0)
        return;
    // Controller work first, then columns, then the layout; each bit is
    // cleared only once its work has returned.
    if (m_deferredWork & ControllerWork) {
        controllerChanged();
        m_deferredWork &= ~ControllerWork;
    }
    if (m_deferredWork & ColumnsWork) {
        columnsChanged();
        m_deferredWork &= ~ColumnsWork;
    }
    if (m_deferredWork & LayoutWork) {
        if (m_viewGraphic)
            m_viewGraphic->relayout(true);
        m_deferredWork &= ~LayoutWork;
    }
}

void GridViewBase::setModel(QAbstractItemModel *model, const QModelIndex &parent, bool createColumns)
{
    GridViewUpdateLocker lock(this);
    if (QAbstractItemModel *old = m_controller->model())
        disconnect(old, nullptr, this, nullptr);
    m_controller->setModel(model, parent);
    // Columns made from an earlier model stay, as the application's own.
    m_automaticColumns.clear();
    m_followsModelColumns = model && createColumns;
    if (!model)
        return;
    if (createColumns) {
        const int count = model->columnCount(parent);
        for (int i = 0; i < count; ++i) {
            if (GridColumnBase *column = addColumn(i, QString()))
                m_automaticColumns.insert(column);
        }
    }
    connectModelColumns(model);
}

void GridViewBase::connectModelColumns(QAbstractItemModel *model)
{
    using Model = QAbstractItemModel;
    connect(model, &Model::columnsInserted, this, &GridViewBase::modelColumnsInserted);
    connect(model, &Model::columnsRemoved, this, &GridViewBase::modelColumnsRemoved);
    connect(model, &Model::columnsMoved, this, &GridViewBase::modelColumnsMoved);
    connect(model, &Model::modelReset, this, &GridViewBase::modelColumnsReset);
    connect(model, &Model::headerDataChanged, this, &GridViewBase::modelHeaderChanged);
    m_modelColumnNames = modelColumnNames();
}

QStringList GridViewBase::modelColumnNames() const
{
    QStringList names;
    QAbstractItemModel *model = m_controller->model();
    const int count = m_controller->columnCount();
    for (int i = 0; i < count; ++i)
        names << model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return names;
}

void GridViewBase::modelColumnsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent != m_controller->rootIndex() || last < first)
        return;
    const int count = last - first + 1;
    QVector<int> added;
    for (int i = first; i <= last; ++i)
        added << i;
    followModelColumns(
        [=](GridColumnBase *, int column) { return column >= first ? column + count : column; }, added, QVector<int>());
}

void GridViewBase::modelColumnsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent != m_controller->rootIndex() || last < first)
        return;
    const int count = last - first + 1;
    followModelColumns(
        [=](GridColumnBase *, int column) { return column < first ? column : (column > last ? column - count : -1); },
        QVector<int>(), QVector<int>());
}

void GridViewBase::modelColumnsMoved(
    const QModelIndex &parent, int start, int end, const QModelIndex &destination, int column)
{
    const QModelIndex root = m_controller->rootIndex();
    if (parent != root && destination != root)
        return;
    // Across parents a move is a removal on one side and an insertion on the other.
    if (destination != root) {
        modelColumnsRemoved(parent, start, end);
        return;
    }
    if (parent != root) {
        modelColumnsInserted(destination, column, column + end - start);
        return;
    }
    const int count = end - start + 1;
    // The block's first place once moved: before column, counted without the block.
    const int target = column > end ? column - count : column;
    auto position = [=](GridColumnBase *, int modelColumn) {
        if (modelColumn >= start && modelColumn <= end)
            return modelColumn - start + target;
        if (column > end && modelColumn > end && modelColumn < column)
            return modelColumn - count;
        if (column < start && modelColumn >= column && modelColumn < start)
            return modelColumn + count;
        return modelColumn;
    };
    QVector<int> moved;
    for (int i = 0; i < count; ++i)
        moved << target + i;
    followModelColumns(position, QVector<int>(), moved);
}

// A reset maps nothing: a model column is the one it was when its header
// text is, so that a reselected table keeps its columns and a replaced
// query gets its own.
void GridViewBase::modelColumnsReset()
{
    const QStringList names = modelColumnNames();
    const QStringList old = m_modelColumnNames;
    if (names == old)
        return;
    auto same = [&](int column) {
        return column >= 0 && column < names.size() && column < old.size() && names.at(column) == old.at(column);
    };
    QVector<int> added;
    for (int i = 0; i < names.size(); ++i) {
        if (!same(i))
            added << i;
    }
    // The application's own columns keep their bindings.
    followModelColumns(
        [&](GridColumnBase *column, int modelColumn) {
            return m_automaticColumns.contains(column) && !same(modelColumn) ? -1 : modelColumn;
        },
        added, QVector<int>());
}

void GridViewBase::modelHeaderChanged(Qt::Orientation orientation, int, int)
{
    if (orientation == Qt::Horizontal)
        followModelColumns([](GridColumnBase *, int column) { return column; }, QVector<int>(), QVector<int>());
}

// Every binding moves to its model column's new place (-1: gone); automatic
// columns of gone model columns are removed, added model columns get
// automatic columns, and automatic columns stay in model order in creation
// order. Captions the model gave follow its header.
void GridViewBase::followModelColumns(
    const std::function<int(GridColumnBase *, int)> &position, const QVector<int> &added, const QVector<int> &moved)
{
    GridViewUpdateLocker lock(this);
    bool reshaped = m_followsModelColumns && (!added.isEmpty() || !moved.isEmpty());
    for (GridColumnBase *column : qAsConst(m_automaticColumns)) {
        if (modelColumnOf(column) >= 0 && position(column, modelColumnOf(column)) < 0)
            reshaped = true;
    }
    // Creation indexes are about to shift under the editor.
    if (reshaped && isEditing())
        cancelEditing();
    const int focusedIndex = m_controller->focusedColumn();
    const QPointer<GridColumnBase> focused = column(focusedIndex);
    const QStringList oldNames = m_modelColumnNames;
    m_modelColumnNames = modelColumnNames();

    for (int i = m_creationColumns.size() - 1; i >= 0; --i) {
        GridColumnBase *column = m_creationColumns.at(i);
        const int old = modelColumnOf(column);
        if (old < 0)
            continue;
        const int now = position(column, old);
        const bool automatic = m_automaticColumns.contains(column);
        if (now < 0 && automatic) {
            removeColumn(i);
            continue;
        }
        column->dataBinding()->setColumn(now);
        if (automatic && old < oldNames.size() && column->caption() == modelCaption(oldNames.at(old), old))
            column->setCaption(modelCaption(m_modelColumnNames.value(now), now));
    }

    if (m_followsModelColumns) {
        for (int modelColumn : added) {
            if (GridColumnBase *column = addColumn(modelColumn, QString()))
                m_automaticColumns.insert(column);
        }
        QVector<int> places;
        QList<GridColumnBase *> automatic;
        for (int i = 0; i < m_creationColumns.size(); ++i) {
            if (m_automaticColumns.contains(m_creationColumns.at(i))) {
                places << i;
                automatic << m_creationColumns.at(i);
            }
        }
        std::stable_sort(automatic.begin(), automatic.end(),
            [](const GridColumnBase *a, const GridColumnBase *b) { return modelColumnOf(a) < modelColumnOf(b); });
        for (int i = 0; i < places.size(); ++i)
            m_creationColumns[places.at(i)] = automatic.at(i);
        placeAutomaticColumns(added + moved);
    }

    // The focus stays on its column; when that went, on the one now at its place.
    if (focusedIndex >= 0) {
        const int index = focused ? m_creationColumns.indexOf(focused) : std::min(focusedIndex, columnCount() - 1);
        if (index != focusedIndex)
            m_controller->setFocusedColumn(index);
    }
    deferWork(ColumnsWork);
}

// Each automatic column of the model columns goes after the automatic column
// of the nearest model column before it, or else before the nearest one
// after it, so that the user's order of the others stays.
void GridViewBase::placeAutomaticColumns(QVector<int> modelColumns)
{
    std::sort(modelColumns.begin(), modelColumns.end());
    QSet<int> pending(modelColumns.cbegin(), modelColumns.cend());
    for (int modelColumn : qAsConst(modelColumns)) {
        pending.remove(modelColumn);
        GridColumnBase *column = nullptr;
        for (GridColumnBase *candidate : qAsConst(m_automaticColumns)) {
            if (modelColumnOf(candidate) == modelColumn)
                column = candidate;
        }
        if (!column)
            continue;
        GridColumnBase *previous = nullptr;
        GridColumnBase *next = nullptr;
        for (GridColumnBase *other : qAsConst(m_automaticColumns)) {
            const int otherColumn = modelColumnOf(other);
            if (other == column || pending.contains(otherColumn))
                continue;
            if (otherColumn < modelColumn && (!previous || otherColumn > modelColumnOf(previous)))
                previous = other;
            if (otherColumn > modelColumn && (!next || otherColumn < modelColumnOf(next)))
                next = other;
        }
        m_visualColumns.removeOne(column);
        int at = m_visualColumns.size();
        if (previous)
            at = m_visualColumns.indexOf(previous) + 1;
        else if (next)
            at = m_visualColumns.indexOf(next);
        m_visualColumns.insert(at, column);
    }
}

QAbstractItemModel *GridViewBase::model() const
{
    return m_controller->model();
}

void GridViewBase::createGraphics()
{
    m_options = createOptions();
    m_viewGraphic = createViewGraphic();
    m_headerGraphic = createHeaderGraphic();
    m_rowsGraphic = createRowsGraphic();
    m_footerGraphic = createFooterGraphic();
    applyBorderOptions();
}

int GridViewBase::columnIndex(GridColumnBase *column) const
{
    return m_creationColumns.indexOf(column);
}

int GridViewBase::defaultIndex(GridColumnBase *) const
{
    return -1;
}

void GridViewBase::notifyReserved(GridColumnBase *, int) { }

int GridViewBase::columnSortOrder(GridColumnBase *column) const
{
    if (!column->dataBinding())
        return 0;
    return m_controller->columnSortOrder(column->dataBinding()->column());
}

void GridViewBase::setColumnSortOrder(GridColumnBase *column, int order, bool flagA, bool flagB)
{
    if (columnSortOrder(column) == order)
        return;
    GridViewUpdateLocker lock(this);
    m_controller->setSortColumn(column->dataBinding()->column(), -1, order, flagA, flagB);
    m_controller->reset();
}

const QFont &GridViewBase::columnFont(GridColumnBase *) const
{
    return m_options->font();
}

const QPen &GridViewBase::columnPen(GridColumnBase *) const
{
    return m_options->pen();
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
    if (m_rowsGraphic)
        m_rowsGraphic->update();
}

void GridViewBase::invalidateRows()
{
    updateRows();
}

} // namespace Tavlon
