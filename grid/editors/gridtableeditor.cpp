/*
 * Edits a cell through a drop-down table whose rows come from the relation model of the cell's
 * data binding. loadValue() gives a new box its model, buttons and columns, and setWidgetValue()
 * then focuses the row of the key or filters the rows by it. A change in the box runs
 * focusChanged(), which marks the edit as modified. editValue() finally reads the key of the
 * focused row or returns the kept value. In these steps relationMode() picks the branch.
 */
#include "gridtableeditor.h"

#include "gridcellstyleoption.h"
#include "grideditorchoice.h"
#include "grideditorsite.h"
#include "gridmodelcontroller.h"
#include "gridmodelfilter.h"
#include "gridmodelrow.h"
#include "gridtableeditorrepository.h"
#include "gridviewbase.h"
#include "modeldatabinding.h"
#include "tablecombobox.h"
#include "tablecomboboxview_p.h"

#include <QAbstractItemModel>
#include <QPainter>

namespace Tavlon {

GridTableEditor::GridTableEditor(GridTableEditorRepository *repository, GridEditorSite *site)
    : GridEditor(repository, site)
{
}

GridTableEditor::~GridTableEditor() = default;

TableComboBox *GridTableEditor::comboBox() const
{
    return static_cast<TableComboBox *>(widget());
}

// Also serves as the null check for the callers: in a lookup or detail branch the binding and its
// relation model are known to exist, so they are used there without another test.
int GridTableEditor::relationMode() const
{
    ModelDataBinding *binding = site() ? site()->dataBinding() : nullptr;
    if (!binding || !binding->relationModel())
        return 0;
    return binding->relationMode();
}

void GridTableEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    if (!repository())
        return;
    const QIcon::Mode mode = (option.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    repository()->icon().paint(painter, geometry(), Qt::AlignHCenter | Qt::AlignVCenter, mode, QIcon::Off);
}

QWidget *GridTableEditor::createWidget()
{
    auto *box = new TableComboBox;
    if (repository() && repository()->isTransparentBackground()) {
        box->setAttribute(Qt::WA_NoSystemBackground);
        box->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // For the editor, dataChanged is the sign that the user changed something in the popup.
    connect(box, &CustomComboBox::dataChanged, this, &GridTableEditor::focusChanged);
    return box;
}

void GridTableEditor::loadValue(const QVariant &value, bool created)
{
    TableComboBox *box = comboBox();
    ModelDataBinding *binding = site() ? site()->dataBinding() : nullptr;
    const int mode = relationMode();
    // Model, buttons and columns are set up once, for a new box. A reload into a live box goes
    // straight to setWidgetValue().
    if (created && (mode == ModelDataBinding::LookupRelation || mode == ModelDataBinding::DetailRelation)) {
        QAbstractItemModel *relation = binding->relationModel();
        box->setModel(relation);
        // Asked for after setModel(), because a box without a model has no view to return.
        GridViewBase *view = box->popupView();
        const TableComboBoxView *access = TableComboBoxView::instance();
        if (view && access) {
            // The row under the mouse takes the focus, and in a lookup the focused row is the one
            // editValue() reads.
            access->setFocusFollowsMouse(view, true);
            if (mode == ModelDataBinding::DetailRelation)
                access->setNewRowOnTop(view);
        }
        box->setOkVisible(mode == ModelDataBinding::LookupRelation);
        box->setCancelVisible(mode == ModelDataBinding::LookupRelation);
        box->setCloseVisible(mode == ModelDataBinding::DetailRelation);
        // Matched by header text: every column headed like the key column stays out.
        const QString keyHeader = binding->relationKeyColumnName();
        // -1 equals no column index, so detail rows get no picture column. In a lookup with the
        // headers Id, Name and Photo, the key Id and the decoration in column 2, columns 1 and 2
        // are added and column 2 gets the picture editor.
        const int pictureColumn = mode == ModelDataBinding::LookupRelation ? binding->relationColumn(Qt::DecorationRole) : -1;
        for (int i = 0; view && i < relation->columnCount(QModelIndex()); ++i) {
            const QString header = relation->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (header == keyHeader)
                continue;
            GridColumnBase *column = view->addColumn(i, header);
            if (i == pictureColumn && access)
                access->setColumnEditorType(column, PictureEditorType);
        }
    }
    setWidgetValue(value);
    if (site())
        box->setPopupPosition(site()->globalPosition());
}

void GridTableEditor::setWidgetValue(const QVariant &value)
{
    TableComboBox *box = comboBox();
    GridViewBase *view = box ? box->popupView() : nullptr;
    if (!view)
        return;
    ModelDataBinding *binding = site()->dataBinding();
    GridModelController *controller = view->controller();
    // Updates are held back while the focus or the filter changes. The former state is restored at
    // the end, so a box whose updates were already disabled stays that way.
    const bool wasDisabled = box->testAttribute(Qt::WA_UpdatesDisabled);
    box->setAttribute(Qt::WA_UpdatesDisabled, true);
    switch (relationMode()) {
    case ModelDataBinding::LookupRelation: {
        // The record of the key, or the first row for a key not found; a
        // record the popup does not show leaves the focus where it is.
        int target = -1;
        const QModelIndex index = binding->findRelationIndex(value);
        if (index.isValid()) {
            // The controller maps the model row to the popup's own row, and their numbers need not
            // agree: a key in model row 7 that the popup shows as row 2 gives 2.
            if (GridModelRow *row = controller->rowOfModelRow(index.row()))
                target = row->index();
        } else if (controller->rowCount() > 0) {
            target = 0;
        }
        const TableComboBoxView *access = TableComboBoxView::instance();
        if (access && target >= 0)
            access->setFocusedRow(view, target);
        // Cleared after the focus has moved, so that loading a key does not leave the box marked
        // as modified.
        box->setModified(false);
        break;
    }
    case ModelDataBinding::DetailRelation:
        // A reused popup still has the condition of the previous key, which would otherwise stay
        // beside the new one.
        controller->filter()->clear();
        controller->filter()->addCondition(binding->relationKeyColumn(), binding->matchRole(), value);
        // Rows added in the popup carry the key of the cell they belong to.
        controller->setNewRowValue(binding->relationKeyColumn(), value);
        // Comes after the filter and the new-row value, so that the rows are rebuilt with both in
        // place.
        controller->reset();
        // Edits in the popup change the related rows and not the cell, so editValue() gives back
        // this same value.
        m_keptValue = value;
        break;
    default:
        break;
    }
    box->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled);
}

QVariant GridTableEditor::editValue() const
{
    TableComboBox *box = comboBox();
    GridViewBase *view = box ? box->popupView() : nullptr;
    if (!view)
        return QVariant();
    switch (relationMode()) {
    case ModelDataBinding::LookupRelation: {
        ModelDataBinding *binding = site()->dataBinding();
        GridModelRow *row = view->controller()->focusedRow();
        // A group row stands for no single record and so has no key to give.
        if (!row || row->isGroupRow())
            return QVariant();
        QAbstractItemModel *relation = binding->relationModel();
        // The key is read from the model and not from the view, since the key column is left out
        // of the popup. It uses the same role that the detail filter matches on.
        const QModelIndex key = relation->index(row->modelRow(), binding->relationKeyColumn(), binding->relationRoot());
        return relation->data(key, binding->matchRole());
    }
    case ModelDataBinding::DetailRelation:
        return m_keptValue;
    default:
        return QVariant();
    }
}

void GridTableEditor::applyRepository() { }

void GridTableEditor::focusChanged()
{
    // The first change marks the edit and updates the site. Later ones return here while the mark
    // stands; nothing is lost, as editValue() reads the focused row only when it is called.
    if (GridEditor::isModified())
        return;
    markModified();
    if (site())
        site()->update(true);
}

} // namespace Tavlon
