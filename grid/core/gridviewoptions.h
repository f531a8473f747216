#pragma once

#include "tvlexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>
#include <QString>

namespace Tavlon {

class GridViewBase;

// The settings every view has, whatever its layout. Setters that change what
// is on the screen push the change into the view's graphics at once. Made by
// the view's createOptions() and owned by the view.
class TVL_EXPORT GridViewOptions : public QObject
{
    Q_OBJECT

public:
    // The root graphic's scroll bars: none, always shown (both, or one
    // direction only), or both as needed.
    enum ScrollBarSetting {
        NoScrollBars = 0,
        BothScrollBars = 1,
        VerticalScrollBarOnly = 2,
        HorizontalScrollBarOnly = 3,
        ScrollBarsAsNeeded = 4
    };
    Q_ENUM(ScrollBarSetting)
    enum ScrollRowMode { ScrollByRows = 0, ScrollByPixels = 1 };
    Q_ENUM(ScrollRowMode)

    explicit GridViewOptions(GridViewBase *view);
    ~GridViewOptions() override;

    GridViewBase *view() const { return m_view; }

    // A ScrollBarSetting; another value is stored and changes nothing.
    int scrollBars() const { return m_scrollBars; }
    void setScrollBars(int mode);

    bool isGroupPanelVisible() const { return m_groupPanelVisible; }
    void setGroupPanelVisible(bool visible);

    // A ScrollRowMode: the rows area scrolls by whole rows or by pixels.
    int scrollRowMode() const { return m_scrollRowMode; }
    void setScrollRowMode(int mode);

    // The view scrolls while a column is dragged near its edge.
    bool isDragScrollEnabled() const { return m_dragScrollEnabled; }
    void setDragScrollEnabled(bool enabled) { m_dragScrollEnabled = enabled; }

    // Header and caption font and pen.
    const QFont &font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    const QPen &pen() const { return m_pen; }
    void setPen(const QPen &pen) { m_pen = pen; }

    // Turning sorting or grouping off clears the controller's lists; the rows
    // keep their order until the next rebuild.
    bool isSortingEnabled() const { return m_sortingEnabled; }
    void setSortingEnabled(bool enabled);
    bool isGroupingEnabled() const { return m_groupingEnabled; }
    virtual void setGroupingEnabled(bool enabled);

    // Cells take font and colours from the model's roles.
    bool isModelDecoration() const { return m_modelDecoration; }
    void setModelDecoration(bool decoration);

    bool isRubberBandEnabled() const { return m_rubberBandEnabled; }
    void setRubberBandEnabled(bool enabled) { m_rubberBandEnabled = enabled; }

    // The border of the view's root graphic.
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    const QColor &borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    // The group panel paints from these on its next paint.
    const QBrush &groupPanelBackground() const { return m_groupPanelBackground; }
    void setGroupPanelBackground(const QBrush &brush) { m_groupPanelBackground = brush; }
    const QColor &groupPanelTextColor() const { return m_groupPanelTextColor; }
    void setGroupPanelTextColor(const QColor &color) { m_groupPanelTextColor = color; }
    const QString &groupPanelText() const { return m_groupPanelText; }
    void setGroupPanelText(const QString &text) { m_groupPanelText = text; }

    // The root graphic fills its background only when it is not transparent.
    const QColor &backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    bool isTransparentBackground() const { return m_transparentBackground; }
    void setTransparentBackground(bool transparent) { m_transparentBackground = transparent; }

private:
    GridViewBase *m_view; // not owned
    int m_scrollBars = ScrollBarsAsNeeded;
    bool m_groupPanelVisible = true;
    int m_scrollRowMode = ScrollByRows;
    bool m_dragScrollEnabled = true;
    QFont m_font;
    QPen m_pen;
    bool m_sortingEnabled = true;
    bool m_groupingEnabled = true;
    bool m_modelDecoration = true;
    bool m_rubberBandEnabled = true;
    int m_borderWidth = 1;
    QColor m_borderColor;
    QBrush m_groupPanelBackground;
    QColor m_groupPanelTextColor;
    QString m_groupPanelText;
    QColor m_backgroundColor;
    bool m_transparentBackground = true;
};

} // namespace Tavlon
