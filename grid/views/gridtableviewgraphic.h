#pragma once

#include "gridviewgraphic.h"
#include "tvlexport.h"

#include <QPair>
#include <QVector>

class QTimer;

namespace Tavlon {

class GridTableView;
class GridTableVirtualRow;

// The root primitive of a table view. Header, rows, footer and the fixed
// separators are its fixed children; its scroll bars move the columns
// horizontally by pixels and the rows vertically by whole rows (20 scroll
// units each) or by pixels. A vertical scroll by whole rows lays the rows
// out 25 ms later, so that dragging the bar does not lay out every step.
class TVL_EXPORT GridTableViewGraphic : public GridViewGraphic
{
    Q_OBJECT

public:
    explicit GridTableViewGraphic(GridTableView *view);
    ~GridTableViewGraphic() override;

    GridTableView *view() const { return m_view; }
    // The single-shot timer of the deferred vertical relayout.
    QTimer *relayoutTimer() const { return m_timer; }

    void updateLayout() override;
    void geometryChanged(const QRect &rect) override;
    // The view's keys: moves, Tab, Return and Escape for editing, Ctrl+A.
    void keyPressEvent(QKeyEvent *event) override;
    bool isVerticalScrollEnabled() const override { return true; }
    void updateScrollBars() override;
    void horizontalScrolled(int x) override;
    void verticalScrolled(int y) override;
    void relayout(bool invalidateHeight) override;
    virtual void layoutRowsArea();
    virtual QSize layoutFooter();
    // Right clicks that no primitive handled open the view's context menu,
    // set up for the primitive under the cursor.
    void contextMenuEvent(const QPoint &point, QContextMenuEvent *event) override;

    static constexpr int RowScrollUnit = 20;
    static constexpr int HorizontalScrollStep = 24;
    static constexpr int RelayoutDelay = 25; // milliseconds

private slots:
    void updateYScrollByTimeout();

private:
    GridTableView *m_view; // not owned
    QTimer *m_timer; // child object
    QVector<QPair<const GridTableVirtualRow *, int>> m_previousTops; // reused by every scroll
};

} // namespace Tavlon
