#include "grideditor.h"

#include "editoreventargs.h"
#include "grid.h"
#include "gridcellstyleoption.h"
#include "griddrawing.h"
#include "grideditorrepository.h"
#include "grideditorsite.h"
#include "gridviewbase.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

namespace Tavlon {

GridEditor::GridEditor(GridEditorRepository *repository, GridEditorSite *site)
    : m_repository(repository)
    , m_site(site)
{
    if (m_repository)
        m_repository->addEditor(this);
}

GridEditor::~GridEditor()
{
    if (m_repository)
        m_repository->removeEditor(this);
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
    return nullptr;
}

QWidget *GridEditor::editWidget() const
{
    return nullptr;
}

void GridEditor::paint(QPainter *painter, const GridCellStyleOption &option)
{
    paintText(painter, option, value().toString());
}

void GridEditor::paintText(QPainter *painter, const GridCellStyleOption &option, const QString &text)
{
    const QPalette::ColorGroup group = (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QPalette::ColorRole role
        = (option.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const QRect rect = option.rect.adjusted(2, 0, -2, 0);
    // Measured with the font it is drawn in: a cell font from the model may
    // differ from the widget font the option's metrics come from.
    const QString elided = QFontMetrics(option.font).elidedText(text, Qt::ElideRight, rect.width());
    m_textElided = elided != text;
    painter->save();
    painter->setPen(option.palette.color(group, role));
    painter->setFont(option.font);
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
    if (!m_textElided || !m_repository || !m_repository->isToolTipOnElidedText())
        return;
    if (GridViewBase *view = m_repository->view()) {
        if (Grid *grid = view->grid())
            grid->setToolTip(value().toString());
    }
}

void GridEditor::mouseOutEvent()
{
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

void GridEditor::applyRepository() { }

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
    EditorEventArgs args(m_site ? view->column(m_site->columnIndex()) : nullptr, this);
    if (started)
        view->raiseEditorEditingStarted(&args);
    else
        view->raiseEditorEditingStoping(&args);
}

void GridEditor::initWidget(QWidget *widget)
{
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    raiseEditingStarted();
}

void GridEditor::releaseWidget(QWidget *widget)
{
    if (!widget || (m_repository && m_repository->isPermanentEditor()))
        return;
    deleteWidget(widget);
}

void GridEditor::deleteWidget(QWidget *widget)
{
    if (!widget)
        return;
    raiseEditingStoping();
    delete widget;
}

void GridEditor::applyTransparentBackground(QWidget *widget) const
{
    const bool transparent = m_repository->isTransparentBackground();
    if (widget->testAttribute(Qt::WA_NoSystemBackground) == transparent)
        return;
    widget->setAttribute(Qt::WA_NoSystemBackground, transparent);
    widget->setAttribute(Qt::WA_OpaquePaintEvent, transparent);
}

void GridEditor::applyEnabled(QWidget *widget) const
{
    if (widget->isEnabled() != m_repository->isEnabled())
        widget->setEnabled(m_repository->isEnabled());
}

} // namespace Tavlon
