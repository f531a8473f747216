#pragma once

#include "tvlexport.h"

#include <QIcon>
#include <QObject>
#include <QScopedPointer>
#include <QString>

class QMouseEvent;
class QStyleOptionHeader;

namespace Tavlon {

class GridColumnBasePrivate;
class GridColumnGraphic;
class GridDragDropObject;
class GridGraphicPrimitive;
class GridViewBase;
class ModelDataBinding;

// The base of everything the header shows as a column: caption, icon and
// where it goes, alignment and elide mode, the link to the view and the
// column's binding to a model column. Visibility and sorting live in the
// view; the column asks the view and reports changes to it.
//
// Columns have no QObject parent; their view deletes them.
class TVL_EXPORT GridColumnBase : public QObject
{
    Q_OBJECT

public:
    // Where a label's icon goes, as bits of an int (stored so in layouts):
    // none, the icon alone, before the caption; any other value puts it after.
    enum IconAppearance { NoIcon = 0, IconOnly = 0x1, IconBeforeText = 0x2, IconAfterText = 0x4 };
    Q_ENUM(IconAppearance)

    GridColumnBase(GridViewBase *view, const QString &caption);
    ~GridColumnBase() override;

    GridViewBase *view() const;
    // The position in the view's creation order.
    int columnIndex() const;
    ModelDataBinding *dataBinding() const;

    QString caption() const;
    void setCaption(const QString &caption);
    QIcon icon() const;
    void setIcon(const QIcon &icon);
    // An IconAppearance.
    int iconApperance() const;
    void setIconApperance(int appearance);
    Qt::Alignment textAlignment() const;
    // Tells the view only when the alignment changes.
    void setTextAlignment(Qt::Alignment alignment);
    Qt::TextElideMode textElideMode() const;
    void setTextElideMode(Qt::TextElideMode mode);

    // What the view says, not the flag last set.
    bool isVisible() const;
    // Always tells the view, changed or not.
    void setVisible(bool visible);

    // The column's section in the header, or null while it is not shown.
    GridColumnGraphic *columnGraphic() const;

    // The width within the column's limits; the maximum wins over a larger minimum.
    int clampWidth(int width) const;

    virtual int minWidth() const = 0;
    virtual int maxWidth() const = 0;
    // No shown sibling stands before (after) the column.
    virtual bool isFirstVisible() const = 0;
    virtual bool isLastVisible() const = 0;
    // Makes the binding, on the view's controller, to no model column yet.
    virtual void createDataBinding();
    virtual void initStyleOption(QStyleOptionHeader *option) = 0;
    // A click on the column's header or on a box that stands for it.
    virtual void headerClicked(QMouseEvent *event) = 0;
    // The drag of the column's header or of a box standing for it; a plain
    // drag object here, the table column's moves the column.
    virtual GridDragDropObject *createDragObject(const QPoint &point, GridGraphicPrimitive *source);

protected:
    // For subclasses that extend the private class.
    GridColumnBase(GridColumnBasePrivate &dd, GridViewBase *view, const QString &caption);

    // Hides QObject's own, which only Qt's private classes extend.
    const QScopedPointer<GridColumnBasePrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(GridColumnBase)
};

} // namespace Tavlon
