#pragma once

#include "gridcolumnbase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableColumnEditor;
class GridTableColumnGraphic;
class GridTableView;

// The base of what a table view's header shows side by side: columns and,
// in the banded view, bands. Adds the fixed kind, the wanted width and the
// column's own permissions to the column base; the view combines them with
// its options and keeps the width in use in the header section.
class TVL_EXPORT GridTableColumnBase : public GridColumnBase
{
public:
    enum FixedKind { NotFixed = 0, FixedLeft = 1, FixedRight = 2 };

    GridTableColumnBase(GridTableView *view, const QString &caption);
    ~GridTableColumnBase() override;

    GridTableView *tableView() const;
    // The header section, or null while the column is not shown.
    GridTableColumnGraphic *headerGraphic() const;

    // The width the column wants; the header section carries the width in use.
    int width() const { return m_width; }
    // Clamped to the column's limits; see the view's columnMinWidth and columnMaxWidth.
    void setWidth(int width);
    int fixedKind() const;
    void setFixedKind(int kind);
    GridTableColumnBase *leftSizingColumn() const;
    GridTableColumnBase *rightSizingColumn() const;

    // The column's own permissions; the setters only store.
    bool isRemovingEnabled() const { return m_removingEnabled; }
    void setRemovingEnabled(bool enabled) { m_removingEnabled = enabled; }
    bool isDraggingEnabled() const { return m_draggingEnabled; }
    void setDraggingEnabled(bool enabled) { m_draggingEnabled = enabled; }
    bool isSizingEnabled() const { return m_sizingEnabled; }
    void setSizingEnabled(bool enabled) { m_sizingEnabled = enabled; }

    // A widget shown inside the header section (not owned); answers the previous one.
    GridTableColumnEditor *headerEditor() const { return m_headerEditor; }
    GridTableColumnEditor *setHeaderEditor(GridTableColumnEditor *editor);

    int minWidth() const override;
    int maxWidth() const override;
    bool isFirstVisible() const override;
    bool isLastVisible() const override;
    void initStyleOption(QStyleOptionHeader *option) override;
    void headerClicked(QMouseEvent *event) override = 0;
    GridDragDropObject *createDragObject(const QPoint &point, GridGraphicPrimitive *source) override = 0;
    virtual int visualIndex() const;
    virtual void setVisualIndex(int index);
    virtual bool isToolTipEnabled() const = 0;
    // Applies the stored width again, so that new limits take effect.
    virtual void updateWidth();

private:
    friend class GridTableView;

    int m_fixedKind = NotFixed;
    int m_width = 65;
    bool m_removingEnabled = true;
    bool m_draggingEnabled = true;
    bool m_sizingEnabled = true;
    GridTableColumnEditor *m_headerEditor = nullptr; // not owned
};

} // namespace Tavlon
