/*
 * Supplies what cell editors share: painting a value as cut text, and the life of one input
 * widget. setEditValue() leads in: it makes the widget, applies the repository's settings and
 * loads the value. destroyWidget() and the destructor lead out, both through deleteWidget().
 * Widget and repository are held by QPointer because either can be deleted elsewhere, so methods
 * test them before use. paintText() records whether it cut the text, and mouseOverEvent() relies
 * on that record.
 */
#include "grideditor.h"

#include "editoreventargs.h"
#include "grid.h"
#include "gridcellstyleoption.h"
#include "griddrawing.h"
#include "grideditorrepository.h"
#include "grideditorrepository_p.h"
#include "grideditorsite.h"
#include "gridviewbase.h"
#include "gridviewbase_p.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

namespace Tavlon {

GridEditor::GridEditor(GridEditorRepository *repository, GridEditorSite *site)
    : m_repository(repository)
    , m_site(site)
{
    // Being on the list is what lets notifyEditors() reach this editor. Without a repository it is
    // on no list.
    if (m_repository)
        GridEditorRepositoryPrivate::get(m_repository)->addEditor(this);
}

GridEditor::~GridEditor()
{
    if (m_widget) {
        // The kind's slots are gone: nothing the widget sends on its way out may reach them.
        disconnect(m_widget, nullptr, this, nullptr);
        // Not destroyWidget(), which would leave a permanent editor's widget alive.
        deleteWidget();
    }
    if (m_repository)
        GridEditorRepositoryPrivate::get(m_repository)->removeEditor(this);
    m_repository = nullptr;
    m_site = nullptr;
}

GridEditorRepository *GridEditor::repository() const
{
    return m_repository;
}

QRect GridEditor::geometry() const
{
    return m_geometry;
}

void GridEditor::setGeometry(const QRect &rect)
{
    m_geometry = rect;
}

QWidget *GridEditor::viewWidget() const
{
    return m_widget;
}

QWidget *GridEditor::editWidget() const
{
    return m_widget;
}

void GridEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    paintText(painter, option, value().toString());
}

QColor GridEditor::textColor(const GridCellStyleOption &option)
{
    // Group and role are chosen independently: a selected cell without State_Active gets
    // HighlightedText from the Inactive group.
    const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QPalette::ColorRole role
        = (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    return option.palette.color(group, role);
}

void GridEditor::paintText(QPainter *painter, const GridCellStyleOption &option, const QString &text)
{
    // Two pixels stay free on each side, so a cell 100 wide leaves 96 for the text.
    const QRect rect = option.rect.adjusted(2, 0, -2, 0);
    // Measured with the font it is drawn in: a cell font from the model may
    // differ from the widget font the option's metrics come from.
    const QString elided = QFontMetrics(option.font).elidedText(text, Qt::ElideRight, rect.width());
    // elidedText() returns a text that fits unchanged, so any difference means it was cut.
    m_textElided = elided != text;
    painter->save();
    painter->setPen(textColor(option));
    painter->setFont(option.font);
    // Without a repository the text is aligned as a repository does by default.
    const Qt::Alignment alignment = m_repository ? m_repository->alignment() : Qt::AlignRight | Qt::AlignVCenter;
    gridDrawText(painter, elided, rect, int(alignment), true);
    painter->restore();
}

void GridEditor::mouseMoveEvent(const QPoint &) { }

void GridEditor::mousePressEvent(const QPoint &) { }

void GridEditor::mouseReleaseEvent(const QPoint &) { }

void GridEditor::mouseDoubleClickEvent(const QPoint &) { }

void GridEditor::mouseOverEvent(const QPoint &)
{
    // The flag dates from the last paint; an editor that has not painted yet shows no tip.
    if (!m_textElided || !m_repository || !m_repository->isToolTipOnElidedText())
        return;
    if (GridViewBase *view = m_repository->view()) {
        if (Grid *grid = view->grid())
            grid->setToolTip(value().toString());
    }
}

void GridEditor::mouseOutEvent()
{
    // An empty text hides a tip that is showing. Clearing the grid's own tool tip then keeps it
    // from coming up over other cells.
    QToolTip::showText(QPoint(), QString());
    if (m_repository && m_repository->view() && m_repository->view()->grid())
        m_repository->view()->grid()->setToolTip(QString());
}

void GridEditor::setValue(const QVariant &value)
{
    m_value = value;
}

QVariant GridEditor::value() const
{
    return m_value;
}

void GridEditor::setEditValue(const QVariant &value, bool modified)
{
    // The widget must exist before the settings and the value can go into it.
    const bool created = ensureWidget();
    applyRepository();
    if (QWidget *widget = m_widget) {
        // The cell renders the widget; a half-loaded value must not reach it.
        const bool wasDisabled = widget->testAttribute(Qt::WA_UpdatesDisabled);
        widget->setAttribute(Qt::WA_UpdatesDisabled, true);
        loadValue(value, created);
        // Loading may delete the widget. The QPointer then no longer equals the local pointer,
        // which must not be touched.
        if (m_widget == widget)
            widget->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled);
    }
    // Set last: loading can fire the widget's change signal, and markModified() would otherwise
    // leave a freshly loaded value marked as changed.
    m_modified = modified;
}

void GridEditor::destroyWidget()
{
    // Cleared before the early return, so that a permanent widget that stays also counts as
    // unmodified.
    m_modified = false;
    if (!m_widget || (m_repository && m_repository->isPermanentEditor()))
        return;
    deleteWidget();
}

bool GridEditor::hasWidget() const
{
    return m_widget;
}

bool GridEditor::isModified() const
{
    // The flag alone is not enough: setEditValue() stores it even when createWidget() made
    // nothing.
    return m_widget && m_modified;
}

void GridEditor::applyRepository() { }

QWidget *GridEditor::createWidget()
{
    return nullptr;
}

void GridEditor::loadValue(const QVariant &, bool) { }

void GridEditor::raiseEditingStarted()
{
    raiseEditing(true);
}

void GridEditor::raiseEditingStoping()
{
    raiseEditing(false);
}

void GridEditor::raiseEditing(bool started)
{
    GridViewBase *view = m_repository ? m_repository->view() : nullptr;
    if (!view)
        return;
    // The arguments live on the stack for this call, so a handler must not keep their address.
    // Without a site the column is null.
    EditorEventArgs args(m_site ? view->column(m_site->columnIndex()) : nullptr, this);
    if (started)
        GridViewBasePrivate::get(view)->raiseEditorEditingStarted(&args);
    else
        GridViewBasePrivate::get(view)->raiseEditorEditingStoping(&args);
}

bool GridEditor::ensureWidget()
{
    if (m_widget)
        return false;
    QWidget *widget = createWidget();
    // An editor that only paints ends here, and no start of editing is announced.
    if (!widget)
        return false;
    m_widget = widget;
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    // Handlers find the widget in place but the value not yet loaded. One of them may delete it,
    // which is why setEditValue() tests m_widget again.
    raiseEditingStarted();
    return true;
}

void GridEditor::deleteWidget()
{
    if (!m_widget)
        return;
    // Handlers still see the widget; one of them may delete it first.
    raiseEditingStoping();
    // If a handler deleted the widget, the pointer reads null and this does nothing. Otherwise the
    // deletion clears m_widget, and the next ensureWidget() makes a new one.
    delete m_widget.data();
}

void GridEditor::applyTransparentBackground() const
{
    if (!m_widget || !m_repository)
        return;
    const bool transparent = m_repository->isTransparentBackground();
    // Both attributes are changed together, so testing one tells the state of both.
    if (m_widget->testAttribute(Qt::WA_NoSystemBackground) == transparent)
        return;
    m_widget->setAttribute(Qt::WA_NoSystemBackground, transparent);
    m_widget->setAttribute(Qt::WA_OpaquePaintEvent, transparent);
}

void GridEditor::applyEnabled() const
{
    if (m_widget && m_repository && m_widget->isEnabled() != m_repository->isEnabled())
        m_widget->setEnabled(m_repository->isEnabled());
}

} // namespace Tavlon
