#pragma once

#include "griddragdropobject.h"
#include "tvlexport.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

namespace Tavlon {

class GridTableColumnBase;

// The drag of a header section's edge: kind 1 sizes the column's width,
// kind 2 the number of band rows its section spans. It starts on the press,
// shows a dotted line where the edge will be and applies the change on the
// release. It sets no override cursor, so the section's split cursor stays
// and an application's own override cursor is left alone.
class TVL_EXPORT GridTableColumnSizingObject : public GridDragDropObject
{
public:
    // kind: a GridTableColumnGraphic::SizingKind.
    GridTableColumnSizingObject(GridTableColumnBase *column, int kind);

    // Null once the column is gone.
    GridTableColumnBase *column() const;
    int kind() const { return m_kind; }
    // The width change so far (kind 1) and the vertical mouse movement so far (kind 2).
    int widthChange() const { return m_dx; }
    int verticalMove() const { return m_dy; }
    // The line as last painted, in site coordinates; empty before the first paint.
    QRect lineRect() const { return m_lineRect; }
    // Where the line is drawn for the change so far, in site coordinates.
    QRect currentLineRect() const;

    void start() override;
    void moveTo(const QPoint &point) override;
    void stop() override;
    void paint(QPainter *painter) override;

private:
    int sectionWidth() const;
    int sectionHeight() const;
    int rowSpan() const;

    QRect m_lineRect;
    QPoint m_origin; // the section's top-right corner, in site coordinates
    QPoint m_startCursor; // global
    QPointer<GridTableColumnBase> m_column; // not owned
    int m_dx = 0;
    int m_dy = 0;
    int m_kind;
};

} // namespace Tavlon
