#pragma once

#include "gridcolumnbase.h"
#include "tvlexport.h"

namespace Tavlon {

class GridTableColumnBasePrivate;
class GridTableColumnEditor;
class GridTableColumnGraphic;
class GridTableView;

// The base of what a table view's header shows side by side: columns and,
// in the banded view, bands. Adds the fixed kind, the wanted width and the
// column's own permissions to the column base; the view combines them with
// its options and keeps the width in use in the header section.
class TVL_EXPORT GridTableColumnBase : public GridColumnBase
{
    Q_OBJECT

public:
    // Layouts store these numbers, which stay as they are.
    enum FixedKind { NotFixed = 0, FixedLeft = 1, FixedRight = 2 };
    Q_ENUM(FixedKind)

    GridTableColumnBase(GridTableView *view, const QString &caption);
    ~GridTableColumnBase() override;

    GridTableView *tableView() const;
    // The header section, or null while the column is not shown.
    GridTableColumnGraphic *headerGraphic() const;

    // The width the column wants; the header section carries the width in use.
    int width() const;
    // Clamped to the column's limits; see the view's columnMinWidth and columnMaxWidth.
    void setWidth(int width);
    // A FixedKind; a new kind moves the column beside the others of that kind.
    int fixedKind() const;
    void setFixedKind(int kind);
    GridTableColumnBase *leftSizingColumn() const;
    GridTableColumnBase *rightSizingColumn() const;

    // The column's own permissions; the setters only store.
    bool isRemovingEnabled() const;
    void setRemovingEnabled(bool enabled);
    bool isDraggingEnabled() const;
    void setDraggingEnabled(bool enabled);
    bool isSizingEnabled() const;
    void setSizingEnabled(bool enabled);

    // A widget shown inside the header section (not owned); answers the previous one.
    GridTableColumnEditor *headerEditor() const;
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

protected:
    GridTableColumnBase(GridTableColumnBasePrivate &dd, GridTableView *view, const QString &caption);

private:
    Q_DECLARE_PRIVATE(GridTableColumnBase)
};

} // namespace Tavlon
