/*
 * Draws header sections with the widget style, and measures how tall one header row is.
 * paintSection() sets the painter's font and pen from the column, draws the background, then hands
 * the label to paintLabel() and adds the sort arrow and the optional editor on top. paintLabel()
 * measures with the painter's current font, so whoever calls it must set the font first.
 */
#include "gridsectionpainting.h"

#include "gridcolumnbase.h"
#include "gridcolumngraphic.h"
#include "gridviewbase.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace Tavlon {

void paintSection(QPainter *painter, QStyle *style, QWidget *widget, const QStyleOptionHeader &option,
    Qt::TextElideMode elideMode, int iconAppearance, GridColumnBase *column, bool paintEditor)
{
    GridViewBase *view = column->view();
    painter->setFont(view->columnFont(column));
    painter->setPen(view->columnPen(column));
    style->drawControl(QStyle::CE_HeaderSection, &option, painter, widget);

    // Label and arrow stay in the first header row, whatever the section's height.
    QStyleOptionHeader firstRow = option;
    // QRect's bottom edge is inclusive, hence the 1: a top of 0 and a row height of 20 give a
    // bottom of 19.
    firstRow.rect.setBottom(firstRow.rect.top() + view->columnRowHeight(column) - 1);
    QStyleOptionHeader label = firstRow;
    label.rect = style->subElementRect(QStyle::SE_HeaderLabel, &firstRow, nullptr);
    if (!label.rect.isEmpty()) {
        const int iconExtent = style->pixelMetric(QStyle::PM_SmallIconSize);
        paintLabel(style, painter, label, option.icon, QSize(iconExtent, iconExtent), option.text, option.textAlignment,
            elideMode, iconAppearance, option.direction);
    }

    if (option.sortIndicator != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = firstRow;
        arrow.rect = style->subElementRect(QStyle::SE_HeaderArrow, &firstRow, widget);
        style->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, widget);
    }

    // The editor is drawn last, at 70 percent opacity, over the section. The painter is moved to
    // the editor's top left corner so that it can paint in its own coordinates, and save and
    // restore keep the offset and opacity from leaking to the caller.
    if (paintEditor && column->columnGraphic()) {
        if (GridGraphicPrimitive *editor = column->columnGraphic()->editorGraphic()) {
            painter->save();
            painter->setOpacity(0.7);
            painter->translate(editor->geometry().topLeft());
            editor->paintEvent(painter);
            editor->paintBorder(painter);
            painter->restore();
        }
    }
}

void paintLabel(QStyle *style, QPainter *painter, const QStyleOptionHeader &option, const QIcon &icon,
    const QSize &iconSize, const QString &caption, Qt::Alignment alignment, Qt::TextElideMode elideMode,
    int iconAppearance, Qt::LayoutDirection direction)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    const QRect labelRect = option.rect;

    QPixmap pixmap;
    int iconWidth = 0;
    if (!icon.isNull() && iconAppearance != GridColumnBase::NoIcon) {
        pixmap = icon.pixmap(iconSize, enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        // The width comes from the pixmap actually obtained, which may be smaller than the size
        // asked for, plus 3 pixels of spacing. It stays 0 without an icon, which later skips the
        // drawing.
        iconWidth = pixmap.width() + 3;
    }

    QString text;
    int textWidth = 0;
    if (!caption.isEmpty() && !(iconAppearance & GridColumnBase::IconOnly)) {
        const QFontMetrics metrics = painter->fontMetrics();
        // The icon takes its space first and the text gets the rest. In a label 100 wide with a 16
        // pixel icon, the icon uses 19 and leaves 81: a caption needing 120 is elided to 81, one
        // needing 40 is kept whole.
        const int available = qMax(0, labelRect.width() - iconWidth);
        const int needed = metrics.boundingRect(caption).width();
        if (needed > available) {
            text = metrics.elidedText(caption, elideMode, available);
            textWidth = available;
        } else {
            text = caption;
            textWidth = needed;
        }
    }

    // Icon and text are aligned together as one block, then split. With widths 19 and 40 in a
    // label 100 wide, right alignment in a left-to-right layout starts the 59 pixel block at
    // offset 41.
    const QRect placed
        = QStyle::alignedRect(direction, alignment, QSize(iconWidth + textWidth, labelRect.height()), labelRect);
    QRect iconRect;
    QRect textRect;
    if (iconAppearance & GridColumnBase::IconBeforeText) {
        iconRect = QRect(placed.left(), placed.top(), iconWidth, placed.height());
        textRect = QRect(placed.left() + iconWidth, placed.top(), textWidth, placed.height());
    } else {
        textRect = QRect(placed.left(), placed.top(), textWidth, placed.height());
        iconRect = QRect(placed.left() + textWidth, placed.top(), iconWidth, placed.height());
    }
    if (iconWidth > 0)
        style->drawItemPixmap(painter, iconRect, Qt::AlignHCenter | Qt::AlignVCenter, pixmap);
    // The text rectangle is already placed and sized to the text, so the caller's alignment is not
    // applied again here.
    if (textWidth > 0)
        style->drawItemText(
            painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, option.palette, enabled, text, QPalette::NoRole);
}

// The size is worked out from the option's metrics and text, without a widget or painter. The
// weight is set on a copy, leaving the caller's font as it was.
int sectionHeight(QStyle *style, const QFont &font)
{
    QFont bold(font);
    bold.setWeight(75);
    QStyleOptionHeader option;
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Active;
    option.fontMetrics = QFontMetrics(bold);
    option.text = QStringLiteral("Ag");
    return style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(-1, -1), nullptr).height();
}

} // namespace Tavlon
