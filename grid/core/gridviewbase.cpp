#include "gridviewbase.h"

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridfieldchooserwindow.h"
#include "gridmodelcontroller.h"
#include "gridrowsgraphic.h"
#include "gridviewgraphic.h"
#include "gridviewoptions.h"
#include "modeldatabinding.h"
#include "notifyhelper.h"

#include <QAbstractItemModel>

namespace Tavlon {

namespace {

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
    QString text = caption;
    if (text.isEmpty())
        text = model->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty())
        text = QStringLiteral("Column %1").arg(modelColumn);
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
    delete column;
    return true;
}

void GridViewBase::removeColumns()
{
    GridViewUpdateLocker lock(this);
    const QList<GridColumnBase *> columns = m_creationColumns;
    m_creationColumns.clear();
    m_visualColumns.clear();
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
    int order = 0;
    if (groupIndex != -1) {
        order = columnSortOrder(column);
        if (order == 0)
            order = 1;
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
    m_controller->setModel(model, parent);
    if (model && createColumns) {
        const int count = model->columnCount(parent);
        for (int i = 0; i < count; ++i)
            addColumn(i, QString());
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
