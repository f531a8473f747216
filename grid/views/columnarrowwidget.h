#pragma once

#include "gridfloattoolwidget.h"
#include "tvlexport.h"

#include <QPixmap>

namespace Tavlon {

// An arrow that marks where a dragged column would drop; the window is
// shaped like the arrow.
class TVL_EXPORT ColumnArrowWidget : public GridFloatToolWidget
{
public:
    enum Direction { PointsLeft = 1, PointsRight = 2, PointsUp = 3, PointsDown = 4 };

    explicit ColumnArrowWidget(int direction);

    QPixmap pixmap() const { return m_pixmap; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};

} // namespace Tavlon
