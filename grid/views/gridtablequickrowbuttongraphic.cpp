/*
 * Shows a row's state beside it and turns a left click there into a focus change. A paint runs the
 * buffered base class first, then works out the state from the view's focus, editing and adding
 * flags and centres the matching image on top. While the engine reports its rows stale, the state
 * of the last paint is used again and clicks are dropped, because the slot's row isn't asked then.
 */
#include "gridtablequickrowbuttongraphic.h"

#include "grideditorrepository.h"
#include "gridgraphicsite.h"
#include "gridtablerowdecoration_p.h"
#include "gridtableview.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

GridTableQuickRowButtonGraphic::GridTableQuickRowButtonGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridBufferedGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
{
    setLayer(90);
}

QString GridTableQuickRowButtonGraphic::imageName(Indicator indicator)
{
    switch (indicator) {
    case SelectIndicator:
        return QStringLiteral(":res/focusrowselect.png");
    case EditIndicator:
        return QStringLiteral(":res/focusrowedit.png");
    case ModifyIndicator:
        return QStringLiteral(":res/focusrowmodify.png");
    case NewRowIndicator:
        return QStringLiteral(":res/newrowicon.png");
    case NoIndicator:
        break;
    }
    return QString();
}

// Reads live state through m_row, so indicator() calls it just when the rows aren't stale. A
// focused row with an open editor gives EditIndicator, and ModifyIndicator once the cell is
// modified.
GridTableQuickRowButtonGraphic::Indicator GridTableQuickRowButtonGraphic::readIndicator() const
{
    GridTableView *view = m_row->view();
    const bool adding = view->isAddingNewRow();
    bool current = false;
    if (m_row->isNewItemRow()) {
        // With no row being added, a new-item slot shows its mark if its type is NewItemRow and
        // stays blank otherwise.
        if (!adding)
            return m_row->type() == GridTableVirtualRow::NewItemRow ? NewRowIndicator : NoIndicator;
        current = true;
    } else {
        // While a row is added only the new-item row shows the state.
        current = !adding && m_row->isFocused();
    }
    if (!current)
        return NoIndicator;
    if (!view->isEditing())
        return SelectIndicator;
    return view->isCellModified() ? ModifyIndicator : EditIndicator;
}

GridTableQuickRowButtonGraphic::Indicator GridTableQuickRowButtonGraphic::indicator() const
{
    return m_row->engine()->areRowsStale() ? m_indicator : readIndicator();
}

void GridTableQuickRowButtonGraphic::paintEvent(QPainter *painter)
{
    GridBufferedGraphicPrimitive::paintEvent(painter);
    // Stored before the early return, so that a row that has lost its state is remembered as blank
    // too.
    m_indicator = indicator();
    if (m_indicator == NoIndicator)
        return;
    const QPixmap image = cachedMaskedPixmap(imageName(m_indicator));
    if (image.isNull())
        return;
    // Both halves are cut to whole pixels first: a width of 15 and an image of 8 give 7 - 4 = 3.
    painter->drawPixmap(width() / 2 - image.width() / 2, height() / 2 - image.height() / 2, image);
}

void GridTableQuickRowButtonGraphic::mousePressEvent(const QPoint &, QMouseEvent *event)
{
    if (m_row->engine()->areRowsStale() || !m_row->hasModelRow())
        return;
    if (site()->dragState() == GridGraphicSite::Dragging || event->button() != Qt::LeftButton || isDoubleClicked())
        return;
    // The modifiers go along because the selection is built from them as well as the focus.
    m_row->view()->setFocusedRow(m_row->viewIndex(), event->modifiers(), GridEditorRepository::NoTrigger);
}

// Empty on purpose of the override: the base class's own double-click handling doesn't run.
void GridTableQuickRowButtonGraphic::mouseDoubleClickEvent(const QPoint &, QMouseEvent *) { }

// The section under the indicator shows the hover.
void GridTableQuickRowButtonGraphic::mouseOverEvent(const QPoint &)
{
    update();
}

void GridTableQuickRowButtonGraphic::mouseOutEvent()
{
    update();
}

void GridTableQuickRowButtonGraphic::paintBuffer(QPainter *painter)
{
    QStyleOptionHeader option;
    option.rect = QRect(QPoint(0, 0), clientRect().size());
    option.orientation = Qt::Horizontal;
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    if (isHovered())
        option.state |= QStyle::State_MouseOver;
    site()->style()->drawControl(QStyle::CE_Header, &option, painter, site());
}

} // namespace Tavlon
