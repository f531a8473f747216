#pragma once

#include "tvlexport.h"

#include <QIcon>
#include <QString>

class QFont;
class QPainter;
class QSize;
class QStyle;
class QStyleOptionHeader;
class QWidget;

namespace Tavlon {

class GridColumnBase;

// Paints one header section of a column through the style: the section, its
// label (icon and caption, the caption cut with the elide mode) and the sort
// arrow, and with paintEditor the column's in-header editor over it.
TVL_EXPORT void paintSection(QPainter *painter, QStyle *style, QWidget *widget, const QStyleOptionHeader &option,
    Qt::TextElideMode elideMode, int iconAppearance, GridColumnBase *column, bool paintEditor);

// Paints icon and caption in the option's rectangle. iconAppearance: 0 no
// icon, bit 0 the icon alone, bit 1 the icon before the caption, otherwise after it.
TVL_EXPORT void paintLabel(QStyle *style, QPainter *painter, const QStyleOptionHeader &option, const QIcon &icon,
    const QSize &iconSize, const QString &caption, Qt::Alignment alignment, Qt::TextElideMode elideMode,
    int iconAppearance, Qt::LayoutDirection direction);

// The height of one header row for the font: the style's section size for a bold "Ag".
TVL_EXPORT int sectionHeight(QStyle *style, const QFont &font);

} // namespace Tavlon
