#pragma once

#include "tvlexport.h"

#include <QIcon>
#include <QObject>
#include <QString>

class QMouseEvent;
class QStyleOptionHeader;

namespace Tavlon {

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
public:
    GridColumnBase(GridViewBase *view, const QString &caption);
    ~GridColumnBase() override;

    GridViewBase *view() const { return m_view; }
    // The position in the view's creation order.
    int columnIndex() const;
    ModelDataBinding *dataBinding() const { return m_dataBinding; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    // Where the icon goes: 0 no icon, bit 0 icon only, bit 1 before the caption, otherwise after it.
    int iconApperance() const { return m_iconApperance; }
    void setIconApperance(int appearance) { m_iconApperance = appearance; }
    Qt::Alignment textAlignment() const { return m_textAlignment; }
    // Tells the view only when the alignment changes.
    void setTextAlignment(Qt::Alignment alignment);
    Qt::TextElideMode textElideMode() const { return m_textElideMode; }
    void setTextElideMode(Qt::TextElideMode mode) { m_textElideMode = mode; }

    // What the view says, not the flag last set.
    bool isVisible() const;
    // Always tells the view, changed or not.
    void setVisible(bool visible);

    // The column's section in the header, or null while it is not shown.
    GridColumnGraphic *columnGraphic() const { return m_columnGraphic; }
    void setColumnGraphic(GridColumnGraphic *graphic) { m_columnGraphic = graphic; }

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
    bool visibleFlag() const { return m_visible; }

private:
    bool m_visible = false;
    GridColumnGraphic *m_columnGraphic = nullptr; // not owned; the header's child
    GridViewBase *m_view; // not owned
    ModelDataBinding *m_dataBinding = nullptr; // owned
    QString m_caption;
    QIcon m_icon;
    int m_iconApperance = 2;
    Qt::Alignment m_textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    Qt::TextElideMode m_textElideMode = Qt::ElideRight;
};

} // namespace Tavlon
