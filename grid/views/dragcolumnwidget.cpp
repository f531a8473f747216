#include "dragcolumnwidget.h"

#include "gridcolumnbase.h"
#include "gridgraphicprimitive.h"
#include "gridgraphicsite.h"
#include "gridsectionpainting.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace Tavlon {

DragColumnWidget::DragColumnWidget(GridColumnBase *column, GridGraphicPrimitive *source)
    : m_column(column)
    , m_source(source)
{
    setGeometry(QRect(QPoint(0, 0), source ? source->geometry().size() : QSize()));
    setWindowOpacity(0.7);
}

void DragColumnWidget::paintEvent(QPaintEvent *)
{
    // The source section may have gone with a relayout; the grid widget stays.
    QWidget *grid = m_source ? static_cast<QWidget *>(m_source->site()) : nullptr;
    if (!grid || !m_column)
        return;
    // The style may draw with the grid as its widget, and the grid's embedded
    // header editor paints only while the grid is in its paint event.
    const bool wasInPaint = grid->testAttribute(Qt::WA_WState_InPaintEvent);
    grid->setAttribute(Qt::WA_WState_InPaintEvent, true);

    QStyleOptionHeader option;
    m_column->initStyleOption(&option);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken);
    option.state |= QStyle::State_Raised;
    option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    option.rect = QRect(0, 0, width(), height());
    option.textAlignment = Qt::AlignRight;

    const int noIcon = 0; // the image never shows the column's icon
    QPainter painter(this);
    paintSection(&painter, grid->style(), grid, option, m_column->textElideMode(), noIcon, m_column, true);
    painter.end();
    grid->setAttribute(Qt::WA_WState_InPaintEvent, wasInPaint);
}

} // namespace Tavlon
