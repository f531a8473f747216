/*
 * Paints one table cell through its editor and turns mouse input on it into focus changes, edit
 * triggers and drags. A dirty cell is reloaded from paintEvent(): loadEditor() has editor() make
 * the editor if needed and gives it the model's value, then the embedded widget or the editor
 * itself is painted, with an option from setPaintOption() or initStyleOption(). The mouse handlers
 * share the pressed row and a count of open updates, which a press raises and a release lowers.
 * Calls into the view can delete the cell, so press, release and double click check a guarded
 * pointer before they go on.
 */
#include "gridtablecellgraphic.h"

#include "editoreventargs.h"
#include "effects.h"
#include "grid.h"
#include "griddrawing.h"
#include "grideditor.h"
#include "grideditorrepository.h"
#include "grideditorrepositorybase.h"
#include "grideffect.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridrowsgraphic.h"
#include "gridtablecolumn.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablequickrowbuttongraphic.h"
#include "gridtableselectionobject.h"
#include "gridtableview.h"
#include "gridtableview_p.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace Tavlon {

// The cell is a child of its data row and starts with an empty rectangle and no editor. It also
// starts dirty, so the value is first read when the cell is painted, not here.
GridTableCellGraphic::GridTableCellGraphic(GridTableView *view, GridTableDataRowGraphic *dataRow,
    GridTableVirtualRow *row, ModelDataBinding *binding, GridTableColumn *column)
    : GridEmbedWidgetGraphic(dataRow->site(), dataRow, QRect())
    , m_view(view)
    , m_binding(binding)
    , m_row(row)
    , m_column(column)
{
    setLayer(10);
    applyBorders();
}

GridTableCellGraphic::~GridTableCellGraphic()
{
    // Updates still open when the cell goes, for instance between a press and its release, have to
    // be ended here; no one else knows their count, and the view and controller would stay locked.
    closeAllUpdates();
    setWidget(nullptr);
    // The view must not keep a pointer to a deleted cell as its editing cell.
    if (m_view->editingCell() == this)
        GridTableViewPrivate::get(m_view)->setEditingCell(nullptr);
    delete m_editor;
    m_editor = nullptr;
}

void GridTableCellGraphic::applyBorders()
{
    const GridTableViewOptions *options = m_view->options();
    setBorderRight(options->verticalLineWidth());
    setBorderBottom(options->horizontalLineWidth());
    setBrush(options->gridLineBrush());
}

// The index is cached and checked on each call, so the column is asked again only when the view
// has another column at that place. With 5 cached and the column at 2 removed, the check at 5
// fails and 4 is stored.
int GridTableCellGraphic::columnIndex() const
{
    // Columns removed before this one move it down the creation order.
    if (m_view->column(m_columnIndex) != m_column)
        m_columnIndex = m_column->columnIndex();
    return m_columnIndex;
}

// Compares the slots and not their model rows, so it also holds while the new-item row is blank
// and has no model row.
bool GridTableCellGraphic::isInNewRow() const
{
    return m_row == m_row->engine()->newRow();
}

GridEditor *GridTableCellGraphic::editor()
{
    if (m_editor)
        return m_editor;
    GridEditorRepositoryBase *repository = m_column->editorRepository();
    if (!repository)
        return nullptr;
    // A null result is not remembered: the next call asks the repository again.
    m_editor = repository->createEditor(this);
    if (!m_editor)
        return nullptr;
    // The geometry is set and m_editor assigned before the event is raised, so a handler sees a
    // placed editor and currentEditor() already returns it.
    m_editor->setGeometry(clientRect());
    EditorEventArgs args(m_column, m_editor);
    GridTableViewPrivate::get(m_view)->raiseEditorCreated(&args);
    return m_editor;
}

// Brings the editor in line with the model row the slot now stands for. There are three outcomes:
// no row leaves the cell empty, a cell being edited keeps the typed value, and any other cell
// reads its value from the binding.
void GridTableCellGraphic::loadEditor()
{
    m_dirty = false;
    GridModelRow *row = m_row->modelRow();
    if (!row) {
        // A slot left without a row (the blank new-item row) shows nothing, as a fresh one does.
        if (m_editor && m_view->editingCell() != this)
            destroyEditor();
        return;
    }
    if (!editor())
        return;
    GridEditorRepository *repository = m_editor->repository();
    // The model's value must not be read here, because it would overwrite input that has not been
    // submitted yet.
    if (m_view->editingCell() == this && m_view->isEditing()) {
        // What the user typed stays; a widget lost on the way gets the view's copy.
        if (!m_editor->hasWidget())
            m_editor->setEditValue(m_view->editValue(), m_view->isEditValueModified());
        setWidget(m_editor->editWidget());
        return;
    }
    QVariant value;
    // An editor that has its widget, or one whose repository keeps it permanently, needs the raw
    // value of the edit role. The others only show the value and get the display role and the view
    // widget.
    if (m_editor->hasWidget() || (repository && repository->isPermanentEditor())) {
        m_binding->getValue(row, m_binding->editRole(), value);
        m_editor->setEditValue(value, false);
        setWidget(m_editor->editWidget());
    } else {
        m_binding->getValue(row, m_binding->displayRole(), value);
        m_editor->setValue(value);
        setWidget(m_editor->viewWidget());
    }
}

// The widget is taken out while the editor still exists, and the event is raised with the editor
// intact. m_editor is cleared before the delete, so nothing called from the editor's destructor
// finds a half-deleted editor through this cell. The dirty flag makes a later paint build the
// editor again.
void GridTableCellGraphic::destroyEditor()
{
    if (!m_editor)
        return;
    setWidget(nullptr);
    EditorEventArgs args(m_column, m_editor);
    GridTableViewPrivate::get(m_view)->raiseEditorDestroying(&args);
    GridEditor *editor = m_editor;
    m_editor = nullptr;
    delete editor;
    if (m_view->editingCell() == this)
        GridTableViewPrivate::get(m_view)->setEditingCell(nullptr);
    m_dirty = true;
}

// Fills the option in layers: the grid's defaults, the view options' palette, the state flags, and
// last the colour, icon and font that the model supplies for this cell.
void GridTableCellGraphic::initStyleOption(GridCellStyleOption *option)
{
    const GridTableViewOptions *options = m_view->options();
    GridModelController *controller = m_view->controller();
    Grid *grid = m_view->grid();
    const bool newRow = isInNewRow();
    const int column = columnIndex();
    const bool selected = options->isRowSelection() ? m_row->isSelected() : m_row->isCellSelected(column);

    // initFrom() writes state, rectangle and palette for the whole grid, so it has to come before
    // the cell's own values.
    option->initFrom(grid);
    option->palette = options->cellPalette();
    const bool active = QApplication::focusWidget() == grid;
    QStyle::State state = QStyle::State_None;
    if (active)
        state |= QStyle::State_Active;
    // State_On carries the alternate-row shading; the new-item row does not take part in it.
    if (m_row->isAlternate() && !newRow)
        state |= QStyle::State_On;
    // The column's repository, which makes the editor: the state must not
    // depend on whether the editor exists yet when the option is taken.
    const GridEditorRepository *repository = m_editor ? m_editor->repository() : m_column->editorRepository();
    if (repository && repository->isEnabled())
        state |= QStyle::State_Enabled;
    GridModelRow *row = m_row->modelRow();
    // The blank new-item row holds no focus of its own until a row is added in it.
    const bool focused = newRow ? m_view->isAddingNewRow() && controller->focusedColumn() == column
                                : row && controller->isFocused(row, column);
    if (focused)
        state |= QStyle::State_HasFocus;
    // While a new row is being added, the focused row is drawn without the selection colours.
    if (selected && !(m_view->isAddingNewRow() && m_row->isFocused()))
        state |= QStyle::State_Selected;
    option->state = state;
    option->rect = clientRect();
    // Later calls of palette.color() that name only a role, such as the one for the focus
    // rectangle, read from the group chosen here.
    option->palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);

    // Without model decoration or without a model row there is nothing more to ask the binding,
    // and the options' cell font applies.
    if (!options->isModelDecoration() || !row) {
        option->font = options->cellFont();
        return;
    }
    QVariant decoration;
    m_binding->getValue(row, Qt::DecorationRole, decoration);
    // A colour tints the cell's background; another valid decoration is tried as a picture and
    // becomes the icon.
    if (decoration.type() == QVariant::Color) {
        const QColor color = decoration.value<QColor>();
        auto mix = [&](QPalette::ColorRole role) {
            // Each colour group is tinted, so the result does not depend on which group is
            // current.
            for (int group = 0; group < QPalette::NColorGroups; ++group) {
                const auto g = QPalette::ColorGroup(group);
                option->palette.setColor(g, role, mixColorsCmyk(option->palette.color(g, role), color));
            }
        };
        if (selected) {
            mix(QPalette::Highlight);
        } else {
            // Both base colours are tinted, because the cell may lie in a plain or an alternate
            // row.
            mix(QPalette::Base);
            mix(QPalette::AlternateBase);
        }
    } else if (decoration.isValid()) {
        QPixmap pixmap;
        variantToPixmap(decoration, pixmap);
        if (!pixmap.isNull()) {
            option->icon = QIcon(pixmap);
            // The style's small icon size applies whatever the size of the model's picture.
            const int extent = grid->style()->pixelMetric(QStyle::PM_SmallIconSize);
            option->iconSize = QSize(extent, extent);
        }
    }
    QVariant font;
    m_binding->getValue(row, Qt::FontRole, font);
    if (font.type() == QVariant::Font)
        option->font = font.value<QFont>();
    else if (font.isValid() && font.canConvert<QFont>())
        option->font = font.value<QFont>();
    else
        option->font = QFont();
}

// The option serves a single paint. paintEvent() clears the flag after use, and a paint without a
// new option builds its own.
void GridTableCellGraphic::setPaintOption(const GridCellStyleOption &option)
{
    m_paintOption = option;
    m_paintOptionValid = true;
}

// Runs in three steps: reload the value if it is due, paint the content directly or through a
// fade, and draw the focus rectangle on top. A reload happens here and not when the value changes,
// so several changes between two paints cost one read.
void GridTableCellGraphic::paintEvent(QPainter *painter)
{
    Effects *effects = site()->effects();
    GridEffect *effect = effects->findEffect(this);
    // While the engine reports stale rows nothing is reloaded. The dirty and deferred flags stay
    // set, so a later paint catches up, and until then the cell shows what its editor already
    // holds.
    const bool stale = m_row->engine()->areRowsStale();
    bool fadeIn = false;
    if (m_dirty && !stale) {
        if (effect) {
            // A change during a fade fades again from nothing; the value follows at the next frame.
            QImage start(clientRect().size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            start.fill(Qt::transparent);
            effect->setStartImage(start);
            effect->start(FadeDuration);
            // The dirty flag is cleared, so this flag alone carries the reload over to the next
            // paint. Leaving the cell dirty would restart the fade at each frame and the value
            // would never appear.
            m_reloadDeferred = true;
            m_dirty = false;
            m_paintOptionValid = false;
            return;
        }
        loadEditor();
        m_reloadDeferred = false;
        // Only a value loaded in this very paint may start a fade; an ordinary repaint of an
        // unchanged cell does not.
        fadeIn = m_view->options()->isImmediateScroll();
    } else if (m_reloadDeferred && !stale) {
        loadEditor();
        m_reloadDeferred = false;
    }

    if (!m_paintOptionValid)
        initStyleOption(&m_paintOption);
    m_paintOptionValid = false;
    const GridCellStyleOption &option = m_paintOption;

    if (effect || fadeIn) {
        // Cross-fades blend pictures: the cell paints into one first.
        const QRect client = clientRect();
        // A cell without area still gets an image of 1 by 1 pixel, since QPainter cannot paint on
        // a null image.
        QImage image(client.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is drawn or copied.
            QPainter imagePainter(&image);
            if (widget())
                GridEmbedWidgetGraphic::paintEvent(&imagePainter);
            else if (m_editor)
                m_editor->paint(&imagePainter, option);
        }
        if (!effect) {
            effect = new GridEffect;
            effect->setPrimitive(this);
            // The start image is fully transparent and as large as the new picture, so the value
            // rises out of the background.
            QImage start(image.size(), QImage::Format_ARGB32_Premultiplied);
            start.fill(Qt::transparent);
            effect->setStartImage(start);
            effect->start(FadeDuration);
            effects->addEffect(effect);
        }
        effect->paint(painter, image);
        m_effectSettings.setImage(image);
    } else if (widget()) {
        GridEmbedWidgetGraphic::paintEvent(painter);
    } else if (m_editor) {
        m_editor->paint(painter, option);
    }

    // Drawn after the content so that the content cannot cover it. It is left out during editing
    // unless the editor is an always-active one, and while a row is being added only a cell of the
    // new-item row shows it.
    if ((option.state & QStyle::State_HasFocus) && hasGridFocus()) {
        const GridEditorRepository *repository = m_editor ? m_editor->repository() : nullptr;
        const bool editorActive
            = !m_view->isEditing() || (repository && (repository->editorActivationPolicy() & GridEditorRepository::AlwaysActive));
        if (editorActive && (!m_view->isAddingNewRow() || isInNewRow())) {
            const QPalette::ColorRole role
                = (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
            drawFocusRect(painter, option.palette.color(role), clientRect());
        }
    }
}

// An always-active editor embedded here may hold Qt's focus for the grid.
bool GridTableCellGraphic::hasGridFocus() const
{
    QWidget *focusWidget = QApplication::focusWidget();
    return focusWidget
        && (focusWidget == m_view->grid()
            || (widget() && (focusWidget == widget() || widget()->isAncestorOf(focusWidget))));
}

void GridTableCellGraphic::repaint()
{
    GridEmbedWidgetGraphic::repaint();
}

void GridTableCellGraphic::update(bool wholeView)
{
    if (wholeView)
        m_view->viewGraphic()->update();
    else
        update();
}

// The row's quick button, if it has one, is refreshed with each update of a cell, whichever part
// of the cell changed.
void GridTableCellGraphic::update(const QRect &rect)
{
    if (GridTableQuickRowButtonGraphic *button = m_row->quickRowButton())
        button->update();
    GridEmbedWidgetGraphic::update(rect);
}

QPoint GridTableCellGraphic::globalPosition() const
{
    return mapToGlobal(QPoint(0, 0));
}

// An existing editor is given the client rectangle again; an editor made later gets it in
// editor().
void GridTableCellGraphic::geometryChanged(const QRect &rect)
{
    if (m_editor)
        m_editor->setGeometry(clientRect());
    GridEmbedWidgetGraphic::geometryChanged(rect);
}

// Each call adds one level to both the controller and the view, and the count remembers how many
// this cell has to give back.
void GridTableCellGraphic::openUpdate()
{
    m_view->controller()->beginUpdate();
    m_view->beginUpdate();
    ++m_openUpdates;
}

// A call with nothing open does nothing, so callers need not know whether the update was already
// closed. If a press opens a popup, the count goes from 1 to 0 at once, and the release that may
// still come finds 0 and returns.
void GridTableCellGraphic::closeUpdate()
{
    if (m_openUpdates <= 0)
        return;
    --m_openUpdates;
    m_view->controller()->endUpdate();
    m_view->endUpdate();
}

void GridTableCellGraphic::closeAllUpdates()
{
    while (m_openUpdates > 0)
        closeUpdate();
}

void GridTableCellGraphic::mousePressEvent(const QPoint &point, QMouseEvent *event)
{
    // Reset first, so a press that returns early leaves no row behind for the release or a drag.
    m_pressedRow = -1;
    // An embedded widget stands in for the editor's own painting and mouse handling, so the editor
    // hears of the mouse only without one.
    if (!widget() && m_editor)
        m_editor->mousePressEvent(point);
    GridModelController *controller = m_view->controller();
    // A press on the row being added, outside the new-item row, hands the row to the model.
    if (m_view->isAddingNewRow() && !isInNewRow() && m_row->hasModelRow()
        && m_row->viewIndex() == controller->focusedRowIndex()) {
        // The release and double click that belong to this press are ignored too; the submitted
        // row may have changed what this slot shows.
        m_pressSwallowed = true;
        m_view->submitRow();
        return;
    }
    m_pressSwallowed = false;
    if (!m_row->hasModelRow())
        return;
    // Remembered to tell later whether the press opened a popup. A popup grabs the mouse, so the
    // release may never reach this cell.
    QWidget *popup = QApplication::activePopupWidget();
    // The slot may close the cell's updates (a modal box blocks the window) or delete the cell.
    QPointer<GridTableCellGraphic> guard(this);
    GridEmbedWidgetGraphic::mousePressEvent(point, event);
    if (!guard)
        return;
    // An update left from a press whose release did not arrive is closed before a new one is
    // opened.
    closeAllUpdates();
    if (site()->dragState() != GridGraphicSite::Dragging && event->button() == Qt::LeftButton && !isDoubleClicked()) {
        openUpdate();
        m_pressedRow = m_row->viewIndex();
        const int column = columnIndex();
        // Taken before setFocusedCell(), which moves the focus here. The release and double click
        // use it as well to choose between their focused and unfocused triggers.
        m_pressedOnFocus = m_pressedRow == controller->focusedRowIndex() && column == controller->focusedColumn();
        // The row can get another index during this call. If an abandoned new row at 3 is taken
        // out, a press on row 5 ends with the focus on row 4, and 4 is kept for the release.
        const bool focused = m_view->setFocusedCell(m_pressedRow, column, event->modifiers(), m_pressedOnFocus ? GridEditorRepository::PressFocused : GridEditorRepository::PressUnfocused);
        if (!guard)
            return;
        // Leaving a new row may have taken it out before this row: the release goes where the press went.
        if (focused)
            m_pressedRow = controller->focusedRowIndex();
        if (QApplication::activePopupWidget() != popup)
            closeUpdate();
    }
    m_view->rowsGraphic()->update();
}

void GridTableCellGraphic::mouseReleaseEvent(const QPoint &point, QMouseEvent *event)
{
    if (m_pressSwallowed)
        return;
    if (!widget() && m_editor)
        m_editor->mouseReleaseEvent(point);
    if (!m_row->hasModelRow())
        return;
    QPointer<GridTableCellGraphic> guard(this);
    if (site()->dragState() != GridGraphicSite::Dragging && event->button() == Qt::LeftButton && !isDoubleClicked()
        && m_pressedRow != -1) {
        // Uses the row stored by the press and not the slot's present row, since the press may
        // have scrolled the view.
        m_view->setFocusedCell(m_pressedRow, columnIndex(), event->modifiers(), m_pressedOnFocus ? GridEditorRepository::ClickFocused : GridEditorRepository::ClickUnfocused);
        if (!guard)
            return;
        m_pressedRow = -1;
    }
    GridEmbedWidgetGraphic::mouseReleaseEvent(point, event);
    if (!guard)
        return;
    // Closed only after the click has been handled, so its changes are laid out together with
    // those of the press.
    closeUpdate();
    m_view->rowsGraphic()->update();
}

// m_pressedOnFocus is not set here: it still tells whether the cell had the focus before the
// earlier press. The update opened here is again left for the release to close, unless a popup
// appears.
void GridTableCellGraphic::mouseDoubleClickEvent(const QPoint &point, QMouseEvent *event)
{
    if (m_pressSwallowed)
        return;
    if (!widget() && m_editor)
        m_editor->mouseDoubleClickEvent(point);
    QPointer<GridTableCellGraphic> guard(this);
    GridEmbedWidgetGraphic::mouseDoubleClickEvent(point, event);
    if (!guard || !m_row->hasModelRow())
        return;
    if (site()->dragState() != GridGraphicSite::Dragging && event->button() == Qt::LeftButton) {
        QWidget *popup = QApplication::activePopupWidget();
        openUpdate();
        m_pressedRow = m_row->viewIndex();
        m_view->setFocusedCell(m_pressedRow, columnIndex(), event->modifiers(), m_pressedOnFocus ? GridEditorRepository::DoubleClickFocused : GridEditorRepository::DoubleClickUnfocused);
        if (!guard)
            return;
        if (QApplication::activePopupWidget() != popup)
            closeUpdate();
    }
    m_view->rowsGraphic()->update();
}

// With focus following the mouse, the focus moves with NoTrigger. While a row is being added only
// the focused column follows, so that moving the mouse cannot leave the new row.
void GridTableCellGraphic::mouseMoveEvent(const QPoint &point, QMouseEvent *event)
{
    GridEmbedWidgetGraphic::mouseMoveEvent(point, event);
    if (!widget() && m_editor)
        m_editor->mouseMoveEvent(point);
    if (!m_view->options()->focusFollowsMouse() || !m_row->hasModelRow())
        return;
    GridModelController *controller = m_view->controller();
    const int column = columnIndex();
    if (m_view->isAddingNewRow()) {
        if (controller->focusedColumn() != column)
            m_view->setFocusedCell(controller->focusedRowIndex(), column, Qt::NoModifier, GridEditorRepository::NoTrigger);
        return;
    }
    GridModelRow *row = m_row->modelRow();
    if (row && !controller->isFocused(row, column))
        m_view->setFocusedCell(row->index(), column, Qt::NoModifier, GridEditorRepository::NoTrigger);
}

void GridTableCellGraphic::mouseOverEvent(const QPoint &point)
{
    if (!widget() && m_editor)
        m_editor->mouseOverEvent(point);
    GridEmbedWidgetGraphic::mouseOverEvent(point);
    // The whole data row is updated, not just the cell under the mouse.
    m_row->dataRow()->update();
}

void GridTableCellGraphic::mouseOutEvent()
{
    if (!widget() && m_editor)
        m_editor->mouseOutEvent();
    GridEmbedWidgetGraphic::mouseOutEvent();
    m_row->dataRow()->update();
}

void GridTableCellGraphic::keyPressEvent(QKeyEvent *event)
{
    // Qt delivers key events already accepted. Without this the test below could not tell a
    // handled key from an unhandled one, and the view would not get the keys left over.
    event->ignore();
    GridEmbedWidgetGraphic::keyPressEvent(event);
    if (!event->isAccepted())
        m_view->viewGraphic()->keyPressEvent(event);
}

// A modal window keeps the release from arriving, so the update opened by the press is closed here
// to let the view lay itself out behind it.
void GridTableCellGraphic::windowBlocked(QEvent *)
{
    closeUpdate();
}

// The update is not opened again, because closeUpdate() copes with a release that finds none open.
void GridTableCellGraphic::windowUnblocked(QEvent *) { }

bool GridTableCellGraphic::checkDragStart(const QPoint &)
{
    // The pressed row is looked up again, as it may have left the controller since the press.
    return m_pressedRow != -1 && m_view->controller()->row(m_pressedRow)
        && GridTableSelectionObject::canStart(m_view);
}

GridDragDropObject *GridTableCellGraphic::createDragDropObject(const QPoint &point)
{
    // The pressed row, not the slot's: the press may have scrolled and bound the slot anew.
    return new GridTableSelectionObject(m_view, m_view->controller()->row(m_pressedRow), columnIndex(), point);
}

} // namespace Tavlon
