/*
 * Draws one group row of a table view with its expand button, and turns mouse input on them into
 * focus changes, selection drags and toggling of the group. A paint first copies the bound row's
 * caption, level and state into members; the button, a child on a higher layer, then paints from
 * those copies and the background handed to it. While the engine reports its rows stale, the
 * copies stay as they are and presses, double clicks and moves do nothing. Toggling changes the
 * model row inside a view update, so the new state reaches the members only at a later read.
 */
#include "gridtablegrouprowgraphic.h"

#include "grid.h"
#include "gridcolumnbase.h"
#include "griddrawing.h"
#include "grideditorrepository.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtablerowdecoration_p.h"
#include "gridtableselectionobject.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace Tavlon {

namespace {

constexpr int BranchColumnWidth = 20;

// Inside one view update, whose end lays the rows out again and repaints the view.
void toggleGroup(GridTableView *view, GridModelRow *row)
{
    GridViewUpdateLocker lock(view);
    row->setExpanded(!row->isExpanded());
}
// Appearance style 1 puts the caption below a 13-pixel band, 3 pixels apart.
constexpr int FlatCaptionOffset = 16;
constexpr int FlatBandHeight = 13;
const QColor FlatTextColor(0x37, 0x64, 0xA0);
const QColor FlatLineColor(0x6F, 0x9D, 0xD9);

bool isFlat(const GridTableViewOptions *options)
{
    return options->appearanceStyle() == GridTableViewOptions::FlatAppearance;
}

} // namespace

GridTableGroupRowGraphic::GridTableGroupRowGraphic(GridTableVirtualRow *row, GridGraphicPrimitive *parent)
    : GridGraphicPrimitive(parent->site(), parent, QRect())
    , m_row(row)
    , m_branchButton(nullptr)
{
    setLayer(70);
    // The button is made before applyBorders() and any geometry change, since geometryChanged()
    // uses it without a null check.
    m_branchButton = new GridTableGroupBranchButton(row, this);
    applyBorders();
    // Paired with the release() in the destructor; paintEvent() uses the shared panel widget in
    // between.
    GridTableRowPanel::acquire();
}

GridTableGroupRowGraphic::~GridTableGroupRowGraphic()
{
    GridTableRowPanel::release();
}

// The flat style thickens the bottom line by one pixel, so an option of 1 gives a border of 2. A
// width of 0 stays 0, which keeps switched-off lines off. paintEvent() and the button both measure
// their fills by these borders.
void GridTableGroupRowGraphic::applyBorders()
{
    const GridTableViewOptions *options = m_row->view()->options();
    setBorderRight(options->verticalLineWidth());
    int bottom = options->horizontalLineWidth();
    if (bottom > 0 && isFlat(options))
        ++bottom;
    setBorderBottom(bottom);
    setBrush(options->gridLineBrush());
}

bool GridTableGroupRowGraphic::isStale() const
{
    return m_row->engine()->areRowsStale();
}

// Goes from the bound row to the view column that shows its grouping field, and joins caption and
// value. A column "City" with the value "Rome" gives " City: Rome", where the leading space sets
// the text off from the button.
QString GridTableGroupRowGraphic::readGroupText() const
{
    const GridModelRow *row = m_row->modelRow();
    if (!row || !row->group())
        return QString();
    const GridColumnBase *column = m_row->view()->columnByModelColumn(row->groupColumn());
    if (!column)
        return QString();
    QVariant value;
    row->groupValue(value);
    return QStringLiteral(" %1: %2").arg(column->caption(), value.toString());
}

// Answers live text while the binding is current and the last copy otherwise, so a caller gets the
// same text the row keeps painting.
QString GridTableGroupRowGraphic::groupText() const
{
    return isStale() ? m_text : readGroupText();
}

// All copies are taken together behind one stale check, so text, level and state describe the same
// row. With no bound row the text is empty, the level 0 and the group collapsed; a negative level
// also becomes 0.
void GridTableGroupRowGraphic::readRow()
{
    if (isStale())
        return;
    const GridModelRow *row = m_row->modelRow();
    m_text = readGroupText();
    m_level = row ? std::max(row->groupLevel(), 0) : 0;
    m_expanded = row && row->isExpanded();
    m_selected = m_row->isSelected();
    m_focused = m_row->isFocused();
}

void GridTableGroupRowGraphic::geometryChanged(const QRect &rect)
{
    GridGraphicPrimitive::geometryChanged(rect);
    // The button takes the full row height, border included; its paint leaves the bottom line
    // free.
    m_branchButton->setGeometry(QRect(0, 0, BranchColumnWidth, rect.height()));
}

// The order matters: the row is read first because colours, caption and lines use the copies, and
// the borders are set before clientRect() and the line strips are computed. The background goes
// down first, then the optional focus panel, the caption, the lines and last the focus frame.
void GridTableGroupRowGraphic::paintEvent(QPainter *painter)
{
    readRow();
    // Grid-line options changed since the last layout show at once.
    applyBorders();
    GridTableView *view = m_row->view();
    const GridTableViewOptions *options = view->options();
    Grid *grid = view->grid();
    const bool flat = isFlat(options);
    const bool gridFocused = QApplication::focusWidget() == grid;

    // Each group level can have its own palette. Its colour group follows the grid's keyboard
    // focus, so a selected row looks different once focus moves elsewhere.
    QPalette palette = options->groupPalette(m_level);
    palette.setCurrentColorGroup(gridFocused ? QPalette::Active : QPalette::Inactive);
    QColor background;
    QColor text;
    // Selection wins over the flat style, so a selected flat row takes the palette's highlight
    // colours instead of the fixed ones.
    if (m_selected) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (flat) {
        background = Qt::white;
        text = FlatTextColor;
    } else {
        background = palette.color(QPalette::Dark);
        text = palette.color(QPalette::BrightText);
    }
    // Handed over here because the button fills its own area and must match the colour chosen for
    // this paint.
    m_branchButton->setBackgroundColor(background);
    const int w = width();
    const int h = height();
    painter->fillRect(QRect(0, 0, w, h), background);

    const QRect client = clientRect();
    const bool panel = options->isFocusedRowPanelVisible();
    if (panel && m_focused) {
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = client;
        option.state = QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled;
        if (!isHovered())
            option.state |= QStyle::State_MouseOver;
        option.palette = palette;
        option.showDecorationSelected = true;
        grid->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, GridTableRowPanel::widget());
    }

    QRect caption = client;
    // QRect::right() is the last pixel inside, hence the 1: a button over 0 to 19 puts the caption
    // at 20.
    caption.setLeft(m_branchButton->geometry().right() + 1);
    if (flat)
        caption.setTop(caption.top() + FlatCaptionOffset);
    QFont font = options->font();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(text);
    gridDrawText(painter, m_text, caption, Qt::AlignVCenter);

    // The lines are strips of the border widths along the right and bottom edges.
    const int right = borderRight();
    if (right > 0)
        painter->fillRect(QRect(w - right, 0, right, h), brush());
    const int bottom = borderBottom();
    if (bottom > 0) {
        // An open group outside the flat style starts its line short of the button's edge by the
        // right border's width. With a border of 1 it starts at 19, and pixels 0 to 18 take the
        // indent's colour. Otherwise the line spans the full width.
        int start = 0;
        if (m_expanded && !flat)
            start = BranchColumnWidth - right;
        const QBrush line = flat ? QBrush(FlatLineColor) : brush();
        painter->fillRect(QRect(start, h - bottom, w - start, bottom), line);
        // Under the expand column of an open group the line takes the indent's colour.
        if (m_expanded && start > 0)
            painter->fillRect(QRect(0, h - bottom, start, bottom), palette.color(QPalette::Dark));
    }

    // The frame is the focus mark when the focused-row panel is off; with the panel on, the panel
    // drawn above does that job.
    if (m_focused && gridFocused && !panel)
        drawFocusRect(painter, palette.color(m_selected ? QPalette::HighlightedText : QPalette::BrightText), client);
}

void GridTableGroupRowGraphic::paintBorder(QPainter *) { }

void GridTableGroupRowGraphic::mousePressEvent(const QPoint &, QMouseEvent *event)
{
    // Cleared before any return, so a press that is ignored cannot leave the previous press's row
    // behind for a drag.
    m_pressedRow = -1;
    // The row may now stand for another view row: nothing is done on its behalf until it is bound again.
    if (isStale() || !m_row->hasModelRow())
        return;
    // Stored before setFocusedRow(), and for other mouse buttons too, because checkDragStart() and
    // createDragDropObject() must find the pressed row even if the slot has been bound anew.
    m_pressedRow = m_row->viewIndex();
    if (site()->dragState() == GridGraphicSite::Dragging || event->button() != Qt::LeftButton || isDoubleClicked())
        return;
    m_row->view()->setFocusedRow(m_row->viewIndex(), event->modifiers(), GridEditorRepository::NoTrigger);
}

bool GridTableGroupRowGraphic::checkDragStart(const QPoint &)
{
    // Looks the row up by the remembered index, not through the slot. The index may no longer lead
    // to a group row, so both the pointer and the kind of row are tested before a drag is allowed.
    GridModelRow *row = m_row->view()->controller()->row(m_pressedRow);
    return row && row->isGroupRow() && GridTableSelectionObject::canStart(m_row->view());
}

GridDragDropObject *GridTableGroupRowGraphic::createDragDropObject(const QPoint &point)
{
    return new GridTableSelectionObject(m_row->view(), m_row->view()->controller()->row(m_pressedRow), -1, point);
}

// Toggles the group for a double click on the row itself. The press handler skips presses flagged
// as double clicks, so it does not set the focus again.
void GridTableGroupRowGraphic::mouseDoubleClickEvent(const QPoint &, QMouseEvent *event)
{
    if (isStale() || site()->dragState() == GridGraphicSite::Dragging || event->button() != Qt::LeftButton)
        return;
    if (GridModelRow *row = m_row->modelRow())
        toggleGroup(m_row->view(), row);
}

// Lets the focus follow the mouse when the option asks for it. It holds still while a new row is
// being added, and the index comparison avoids setting the focus again on each move within one
// row.
void GridTableGroupRowGraphic::mouseMoveEvent(const QPoint &, QMouseEvent *)
{
    GridTableView *view = m_row->view();
    if (isStale() || !m_row->hasModelRow() || !view->options()->focusFollowsMouse() || view->isAddingNewRow())
        return;
    if (view->focusedRowIndex() != m_row->viewIndex())
        view->setFocusedRow(m_row->viewIndex(), Qt::NoModifier, GridEditorRepository::NoTrigger);
}

void GridTableGroupRowGraphic::mouseOverEvent(const QPoint &)
{
    // Only the focused-row panel shows the hover.
    if (m_row->view()->options()->isFocusedRowPanelVisible())
        update();
}

void GridTableGroupRowGraphic::mouseOutEvent()
{
    if (m_row->view()->options()->isFocusedRowPanelVisible())
        update();
}

GridTableGroupBranchButton::GridTableGroupBranchButton(GridTableVirtualRow *row, GridTableGroupRowGraphic *groupRow)
    : GridGraphicPrimitive(groupRow->site(), groupRow, QRect())
    , m_row(row)
    , m_groupRow(groupRow)
{
    // Above the row's layer of 70, so the button lies over the row it belongs to.
    setLayer(75);
}

void GridTableGroupBranchButton::paintEvent(QPainter *painter)
{
    if (!m_row->hasModelRow())
        return;
    GridTableView *view = m_row->view();
    const int w = width();
    const int h = height();
    // The row's bottom line runs under the button and stays visible.
    if (m_backgroundColor.isValid())
        painter->fillRect(QRect(0, 0, w, h - m_groupRow->borderBottom()), m_backgroundColor);
    // Taken from the group row's copy and not from the model, so the sign agrees with the caption
    // while the binding is stale.
    const bool expanded = m_groupRow->isExpanded();
    if (view->options()->appearanceStyle() == GridTableViewOptions::FlatAppearance) {
        const QPixmap image = cachedMaskedPixmap(
            expanded ? QStringLiteral(":res/gridoffice11minus.png") : QStringLiteral(":res/gridoffice11plus.png"));
        // Centres the image across the button and places it in the part below the band. A button
        // 20 wide and 40 high puts it at x = 10 - 5 = 5 and y = 13 + 13 - 7 = 19.
        painter->drawPixmap(QRect(w / 2 - 5, FlatBandHeight + (h - FlatBandHeight) / 2 - 7, 11, 11), image);
        return;
    }
    QStyleOption option;
    option.initFrom(view->grid());
    // Only the option's own palette copy changes. Setting each colour group makes Dark white
    // whichever group the style reads.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        option.palette.setBrush(QPalette::ColorGroup(group), QPalette::Dark, QBrush(Qt::white));
    option.palette.setCurrentColorGroup(QPalette::Active);
    const QPoint center(w / 2, h / 2);
    // QRect built from two corner points includes both, so 4 pixels either way give a 9 by 9 box
    // around the centre.
    option.rect = QRect(center - QPoint(4, 4), center + QPoint(4, 4));
    // State_Children asks the style for the expand sign and State_Open for its open form. Neither
    // State_Item nor State_Sibling is set, so no tree lines are requested.
    option.state = QStyle::State_Children;
    if (expanded)
        option.state |= QStyle::State_Open;
    if (isHovered())
        option.state |= QStyle::State_MouseOver;
    view->grid()->style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, nullptr);
}

// Toggles on the press, without waiting for the release. The second press of a double click is
// skipped, as it would undo the first.
void GridTableGroupBranchButton::mousePressEvent(const QPoint &, QMouseEvent *event)
{
    if (m_row->engine()->areRowsStale())
        return;
    if (site()->dragState() == GridGraphicSite::Dragging || event->button() != Qt::LeftButton || isDoubleClicked())
        return;
    if (GridModelRow *row = m_row->modelRow())
        toggleGroup(m_row->view(), row);
}

void GridTableGroupBranchButton::mouseOverEvent(const QPoint &)
{
    update();
}

void GridTableGroupBranchButton::mouseOutEvent()
{
    update();
}

} // namespace Tavlon
