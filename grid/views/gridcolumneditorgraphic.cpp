/*
 * Frames a column's embedded header editor and ties it to its section. Hovering recolours the
 * frame and repaints; a press moves the site's focus here.
 */
#include "gridcolumneditorgraphic.h"

#include "gridgraphicsite.h"
#include "gridtablecolumngraphic.h"

namespace Tavlon {

GridColumnEditorGraphic::GridColumnEditorGraphic(GridTableColumnGraphic *section, GridTableColumnBase *column)
    : GridEmbedWidgetGraphic(section->site(), section, QRect())
    , m_column(column)
{
    // Relative to the section, so the editor stays one layer above it whatever layer the section
    // has.
    setLayer(section->layer() + 1);
    setBorder(1);
    setColor(Qt::white);
}

void GridColumnEditorGraphic::mouseOverEvent(const QPoint &point)
{
    GridEmbedWidgetGraphic::mouseOverEvent(point);
    setColor(QColor(41, 153, 255));
    update();
}

void GridColumnEditorGraphic::mouseOutEvent()
{
    GridEmbedWidgetGraphic::mouseOutEvent();
    setColor(Qt::white);
    update();
}

void GridColumnEditorGraphic::mousePressEvent(const QPoint &point, QMouseEvent *event)
{
    // Focus moves first, so the base handler already runs with this graphic as focus primitive.
    site()->setFocusPrimitive(this, Qt::OtherFocusReason);
    GridEmbedWidgetGraphic::mousePressEvent(point, event);
}

} // namespace Tavlon
