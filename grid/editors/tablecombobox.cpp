/*
 * Puts a grid into a combo box popup and remembers the chosen record as a persistent row index.
 * setModel() prepares the table view and that index; afterwards loadPopupFromValue() moves the
 * focus to the stored record and storeValueFromPopup() takes the focused one. Operations
 * particular to the table view go through the registered TableComboBoxView, and the steps that
 * need it are skipped while none is registered.
 */
#include "tablecombobox.h"

#include "grid.h"
#include "griddrawing.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridpersistentrowindex.h"
#include "gridviewoptions.h"
#include "tablecomboboxpopup.h"
#include "tablecomboboxview_p.h"

#include <memory>

namespace Tavlon {

namespace {

constexpr int PopupMinimumWidth = 150;
constexpr int PopupMinimumHeight = 100;
const QRect TablePopupGeometry(0, 0, 400, 320);

} // namespace

TableComboBoxView::~TableComboBoxView() = default;

namespace {

// Not owned; a later registration replaces an earlier one. Its constant initializer takes effect
// before dynamic initialization, so a registration made while the library loads isn't overwritten.
const TableComboBoxView *registeredView = nullptr;

} // namespace

const TableComboBoxView *TableComboBoxView::instance()
{
    return registeredView;
}

void TableComboBoxView::registerInstance(const TableComboBoxView *view)
{
    registeredView = view;
}

class TableComboBoxPrivate
{
public:
    Grid *grid = nullptr; // the popup's child once laid out
    // The stored record. Held by record, not by view row, so that Cancel
    // returns to it however the popup was sorted or grouped since.
    std::unique_ptr<GridPersistentRowIndex> current;
};

TableComboBox::TableComboBox(QWidget *parent)
    : CustomComboBox(parent)
    , d_ptr(new TableComboBoxPrivate)
{
    Q_D(TableComboBox);
    // Made before the popup is laid out, since popupContentWidget() hands out this pointer.
    d->grid = new Grid;
    auto *popup = new TableComboBoxPopup(this);
    popup->setupLayout();
    popup->setMinimumWidth(PopupMinimumWidth);
    popup->setMinimumHeight(PopupMinimumHeight);
    popup->setGeometry(TablePopupGeometry);
    setPopup(popup);
}

TableComboBox::~TableComboBox()
{
    Q_D(TableComboBox);
    // The index was built on the view's controller, so it goes before the grid. The disconnect
    // then keeps late focus signals from a box that is being destroyed.
    d->current.reset();
    if (GridViewBase *view = d->grid->view())
        disconnect(view, nullptr, this, nullptr);
    // A grid that was never laid out has no parent to delete it.
    if (!d->grid->parent())
        delete d->grid;
    destroyPopup();
}

Grid *TableComboBox::grid() const
{
    return d_func()->grid;
}

GridViewBase *TableComboBox::popupView() const
{
    return d_func()->grid->view();
}

void TableComboBox::setModel(QAbstractItemModel *model)
{
    Q_D(TableComboBox);
    // Dropped before the view may change, as it refers to the previous view's controller.
    d->current.reset();
    d->grid->setViewType(Grid::TableView);
    GridViewBase *view = d->grid->view();
    if (!view)
        return;
    view->options()->setBorderWidth(0);
    if (const TableComboBoxView *access = TableComboBoxView::instance())
        access->setColumnAutoWidth(view, true);
    connect(view, SIGNAL(focusRowChanged(QObject *, int, int)), this, SLOT(focusRowChanged(QObject *, int, int)));
    view->setModel(model, QModelIndex(), false);
    d->current.reset(new GridPersistentRowIndex(view->controller()));
    // Comes last: a focus move while the model is set reaches focusRowChanged() and would leave
    // the box modified.
    setModified(false);
}

int TableComboBox::storedModelRow() const
{
    Q_D(const TableComboBox);
    GridModelRow *row = d->current ? d->current->row() : nullptr;
    return row ? row->modelRow() : -1;
}

void TableComboBox::emitDataChangedIfModified()
{
    if (isModified())
        emit dataChanged();
}

QWidget *TableComboBox::popupContentWidget()
{
    return d_func()->grid;
}

void TableComboBox::loadPopupFromValue()
{
    Q_D(TableComboBox);
    GridViewBase *view = d->grid->view();
    const TableComboBoxView *access = TableComboBoxView::instance();
    if (!view || !access || !d->current)
        return;
    // The record is translated to its present view row here, so sorting the popup doesn't lead to
    // a wrong row. Without a record the focus stays.
    if (GridModelRow *row = d->current->row())
        access->setFocusedRow(view, row->index());
}

void TableComboBox::storeValueFromPopup()
{
    Q_D(TableComboBox);
    GridViewBase *view = d->grid->view();
    if (!view || !d->current)
        return;
    d->current->setRow(view->controller()->focusedRow());
}

QPixmap TableComboBox::typeIcon()
{
    return makeMaskedPixmap(QStringLiteral(":res/cbtable.png"));
}

void TableComboBox::focusRowChanged(QObject *, int, int)
{
    // Every reported focus move counts as a change, even one that returns to the stored record.
    setModified(true);
}

} // namespace Tavlon
