#pragma once

#include "tvlexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>
#include <QScopedPointer>
#include <QString>

namespace Tavlon {

class GridViewBase;
class GridViewOptionsPrivate;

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

    GridViewBase *view() const;

    // A ScrollBarSetting; another value is stored and changes nothing.
    int scrollBars() const;
    void setScrollBars(int mode);

    bool isGroupPanelVisible() const;
    void setGroupPanelVisible(bool visible);

    // A ScrollRowMode: the rows area scrolls by whole rows or by pixels.
    int scrollRowMode() const;
    void setScrollRowMode(int mode);

    // The view scrolls while a column is dragged near its edge.
    bool isDragScrollEnabled() const;
    void setDragScrollEnabled(bool enabled);

    // Header and caption font and pen.
    const QFont &font() const;
    void setFont(const QFont &font);
    const QPen &pen() const;
    void setPen(const QPen &pen);

    // Turning sorting or grouping off clears the controller's lists; the rows
    // keep their order until the next rebuild.
    bool isSortingEnabled() const;
    void setSortingEnabled(bool enabled);
    bool isGroupingEnabled() const;
    virtual void setGroupingEnabled(bool enabled);

    // Cells take font and colours from the model's roles.
    bool isModelDecoration() const;
    void setModelDecoration(bool decoration);

    bool isRubberBandEnabled() const;
    void setRubberBandEnabled(bool enabled);

    // The border of the view's root graphic.
    int borderWidth() const;
    void setBorderWidth(int width);
    const QColor &borderColor() const;
    void setBorderColor(const QColor &color);

    // The group panel paints from these on its next paint.
    const QBrush &groupPanelBackground() const;
    void setGroupPanelBackground(const QBrush &brush);
    const QColor &groupPanelTextColor() const;
    void setGroupPanelTextColor(const QColor &color);
    const QString &groupPanelText() const;
    void setGroupPanelText(const QString &text);

    // The root graphic fills its background only when it is not transparent.
    const QColor &backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    bool isTransparentBackground() const;
    void setTransparentBackground(bool transparent);

protected:
    GridViewOptions(GridViewOptionsPrivate &dd, GridViewBase *view);

    const QScopedPointer<GridViewOptionsPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(GridViewOptions)
};

} // namespace Tavlon
