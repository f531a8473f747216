/*
 * Draws one header section and turns mouse input on it into clicks, sizing and column drags. Each
 * paint renders the section into an image and compares its state with that of the last paint,
 * which decides between drawing at once and fading. One hit test serves the cursor, the start of a
 * drag and the choice of drag object, so the three agree on what a point means. A header editor's
 * widget is embedded through a child primitive that the layout keeps inside the label area.
 */
#include "gridtablecolumngraphic.h"

#include "effects.h"
#include "gridcolumneditorgraphic.h"
#include "grideffect.h"
#include "gridfieldchooserwindow.h"
#include "gridgraphicsite.h"
#include "gridsectionpainting.h"
#include "gridtablecolumnbase.h"
#include "gridtablecolumneditor.h"
#include "gridtablecolumnsizingobject.h"
#include "gridtabledragcolumnobject.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableview_p.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <QWidget>

namespace Tavlon {

GridTableColumnGraphic::GridTableColumnGraphic(GridTableColumnBase *column)
    : GridColumnGraphic(column)
{
    setLayer(60);
    // Needs the parent that the base constructor has set, since updateFixedKind casts it to the
    // scrollable header and uses it unchecked.
    updateFixedKind();
}

GridTableColumnGraphic::~GridTableColumnGraphic() = default;

GridTableColumnBase *GridTableColumnGraphic::tableColumn() const
{
    return static_cast<GridTableColumnBase *>(column());
}

GridTableView *GridTableColumnGraphic::view() const
{
    return tableColumn()->tableView();
}

GridGraphicPrimitive *GridTableColumnGraphic::editorGraphic() const
{
    return m_editorGraphic;
}

void GridTableColumnGraphic::updateFixedKind()
{
    auto *header = static_cast<GridScrollableGraphicPrimitive *>(parent());
    const bool fixed = tableColumn()->fixedKind() != GridTableColumnBase::NotFixed;
    header->setFixedHorizontal(this, fixed);
    if (fixed)
        header->viewport()->remove(this);
    else
        header->viewport()->add(this);
}

void GridTableColumnGraphic::createEditorGraphic()
{
    GridTableColumnEditor *editor = tableColumn()->headerEditor();
    // An existing graphic is kept, so changing the editor takes a deleteEditorGraphic first, as
    // setHeaderEditor does.
    if (!editor || m_editorGraphic)
        return;
    m_editorGraphic = new GridColumnEditorGraphic(this, tableColumn());
    QWidget *widget = editor->createWidget(tableColumn());
    if (widget) {
        // Set before show(): the parentless widget then counts as shown without a window of its
        // own appearing on the screen.
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
        widget->show();
        m_editorGraphic->setWidget(widget);
    }
    updateLayout();
}

void GridTableColumnGraphic::deleteEditorGraphic()
{
    delete m_editorGraphic;
    m_editorGraphic = nullptr;
}

// The bottom zone is tested first and so wins in the corners, then the left edge, then the right.
// In a section 100 wide and 24 high these are y 21 to 24, x 0 to 3 and x 96 to 99. In a very
// narrow section the side zones overlap and the left one goes first. Both outputs are set on every
// path, so callers may read them after a false answer.
bool GridTableColumnGraphic::sizingHitTest(const QPoint &point, GridTableColumnBase **column, int *kind) const
{
    GridTableView *view = this->view();
    GridTableColumnBase *own = tableColumn();
    const int w = width();
    const int h = height();
    const int x = point.x();
    const int y = point.y();
    // The row-span drag divides by the span and by the band row height, so neither may be below 1.
    const int span = view->columnRowSpan(own);
    if (h - SizingZone < y && y <= h && view->isColumnRowResizable(own) && span >= 1 && h / span >= 1) {
        *column = own;
        *kind = RowSpanSizing;
        return true;
    }
    // A left zone without a resizable neighbour falls through to the right zone.
    if (0 <= x && x < SizingZone) {
        GridTableColumnBase *left = view->leftSizingColumn(own);
        if (left && view->isColumnResizable(left)) {
            *column = left;
            *kind = WidthSizing;
            return true;
        }
    }
    if (w - SizingZone - 1 < x && x <= w - 1) {
        GridTableColumnBase *right = view->rightSizingColumn(own);
        if (right && view->isColumnResizable(right)) {
            *column = right;
            *kind = WidthSizing;
            return true;
        }
    }
    *column = nullptr;
    *kind = NoSizing;
    return false;
}

void GridTableColumnGraphic::updateLayout()
{
    GridColumnGraphic::updateLayout();
    if (!m_editorGraphic)
        return;
    GridTableColumnBase *column = tableColumn();
    QStyle *style = site()->style();
    QStyleOptionHeader option;
    column->initStyleOption(&option);
    const QRect full = style->subElementRect(QStyle::SE_HeaderLabel, &option, nullptr);
    // In a section several rows high the label is placed as if it had one row, then stretched to
    // the full label height.
    QStyleOptionHeader oneRow = option;
    oneRow.rect.setHeight(view()->columnRowHeight(column));
    QRect rect = style->subElementRect(QStyle::SE_HeaderLabel, &oneRow, nullptr);
    rect.setHeight(full.height());
    // A style that puts the sort arrow above the label gets 3 pixels kept free for it. Only the
    // top edge moves, so the editor becomes 3 pixels lower in height.
    if (style->subElementRect(QStyle::SE_HeaderArrow, &oneRow, nullptr).top() < rect.top())
        rect.setTop(rect.top() + 3);
    m_editorGraphic->setGeometry(rect);
}

void GridTableColumnGraphic::paintEvent(QPainter *painter)
{
    const QRect client = clientRect();
    if (client.isEmpty())
        return;
    GridTableColumnBase *column = tableColumn();
    auto *option = new QStyleOptionHeader;
    column->initStyleOption(option);
    // While the mouse is over the editor, the section still looks hovered.
    if (m_editorGraphic && m_editorGraphic->isHovered())
        option->state |= QStyle::State_MouseOver;

    QImage image(client.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn or stored.
        QPainter sectionPainter(&image);
        paintSection(&sectionPainter, site()->style(), site(), *option, column->textElideMode(),
            column->iconApperance(), column, false);
    }

    // The exclusive or leaves just the flags that differ. When the mouse enters, only
    // State_MouseOver remains and a fade starts; on the first paint there is no old option and
    // nothing counts as changed.
    const QStyleOption *old = m_effectSettings.styleOption();
    const QStyle::State changed = old ? (old->state ^ option->state) : QStyle::State();
    // A new size or a change of the enabled or active state ends a running fade, and the new look
    // is drawn at once.
    const bool hardChange = (old && image.size() != m_effectSettings.imageSize())
        || (changed & (QStyle::State_Enabled | QStyle::State_Active));
    const bool fadingChange = changed & (QStyle::State_Sunken | QStyle::State_On | QStyle::State_MouseOver);

    Effects *effects = site()->effects();
    GridEffect *effect = effects->findEffect(this);
    if (hardChange) {
        if (effect)
            effects->removeEffect(effect);
        painter->drawImage(client.topLeft(), image);
    } else if (effect) {
        if (fadingChange) {
            // A change in the middle of a fade continues from the frame now showing, so the
            // section does not jump.
            effect->restartFromCurrentFrame();
            effect->start(FadeDuration);
        }
        effect->paint(painter, image);
    } else if (fadingChange && !m_effectSettings.image().isNull()) {
        effect = new GridEffect;
        effect->setPrimitive(this);
        effect->setStartImage(m_effectSettings.image());
        effect->start(FadeDuration);
        effects->addEffect(effect);
        effect->paint(painter, image);
    } else {
        painter->drawImage(client.topLeft(), image);
    }
    // Stored last, because the comparison and the start image above need the look of the previous
    // paint.
    m_effectSettings.setImage(image);
    m_effectSettings.setStyleOption(option);
}

void GridTableColumnGraphic::mouseMoveEvent(const QPoint &point, QMouseEvent *)
{
    GridTableColumnBase *column = nullptr;
    int kind = NoSizing;
    sizingHitTest(point, &column, &kind);
    if (kind == WidthSizing)
        setCursor(Qt::SplitHCursor);
    else if (kind == RowSpanSizing)
        setCursor(Qt::SplitVCursor);
    else
        setCursor(QCursor());
}

void GridTableColumnGraphic::mousePressEvent(const QPoint &, QMouseEvent *)
{
    update();
}

void GridTableColumnGraphic::mouseReleaseEvent(const QPoint &, QMouseEvent *event)
{
    if (site()->dragState() != GridGraphicSite::Dragging && event->button() == Qt::LeftButton && !isDoubleClicked()) {
        // The click may hide the column, which deletes this section.
        QPointer<GridTableColumnGraphic> guard(this);
        // Fetched before the click, since the section can no longer be asked for its column once
        // it is deleted.
        GridTableColumnBase *column = tableColumn();
        column->headerClicked(event);
        if (!guard || !column->isVisible())
            return;
    }
    update();
}

void GridTableColumnGraphic::mouseDoubleClickEvent(const QPoint &, QMouseEvent *)
{
    update();
}

void GridTableColumnGraphic::mouseOverEvent(const QPoint &)
{
    GridTableColumnBase *column = tableColumn();
    if (!GridTableViewPrivate::get(view())->ensureColumnVisible(column) && column->isToolTipEnabled())
        site()->setToolTip(column->caption());
    update();
}

void GridTableColumnGraphic::mouseOutEvent()
{
    site()->setToolTip(QString());
    // An empty text hides a tool tip that is already on the screen; clearing the site's text alone
    // concerns later ones.
    QToolTip::showText(QPoint(0, 0), QString());
    update();
}

bool GridTableColumnGraphic::checkDragStart(const QPoint &point)
{
    GridTableColumnBase *column = nullptr;
    int kind = NoSizing;
    // The sizing zones come first, so a column that may not be dragged can still be sized at its
    // edges.
    const bool result = sizingHitTest(point, &column, &kind) || view()->isColumnDraggingAllowed(tableColumn());
    update();
    return result;
}

void GridTableColumnGraphic::startDragDrop()
{
    // Only a column drag brings up the field chooser; a sizing drag ends here.
    if (!qobject_cast<GridTableDragColumnObject *>(site()->dragDropObject()))
        return;
    GridFieldChooserWindow *chooser = view()->fieldChooserWindow();
    chooser->raise();
    chooser->setCurrentPageFor(tableColumn());
}

bool GridTableColumnGraphic::acceptDrop(const QPoint &point, GridDragDropObject *dragObject)
{
    auto *drag = qobject_cast<GridTableDragColumnObject *>(dragObject);
    return drag && drag->dragOverColumn(point, tableColumn());
}

GridDragDropObject *GridTableColumnGraphic::createDragDropObject(const QPoint &point)
{
    GridTableColumnBase *column = nullptr;
    int kind = NoSizing;
    // The hit column may be a neighbour: a drag from the left edge sizes the column that
    // leftSizingColumn names, not this section's own.
    if (sizingHitTest(point, &column, &kind))
        return new GridTableColumnSizingObject(column, kind);
    return tableColumn()->createDragObject(point, this);
}

} // namespace Tavlon
