#pragma once

#include "gridgraphicsite.h"
#include "gridviewbase.h"
#include "tvlexport.h"

#include <QScopedPointer>

class QIODevice;

namespace Tavlon {

class GridPrivate;

// The grid widget. It shows the rows of a model through one view, chosen by
// viewType: a table view or a banded table view. The view gives access to
// columns, options and the model binding. Without a view the grid says "The
// grid is not configured to show data.".
class TVL_EXPORT Grid : public GridGraphicSite
{
    Q_OBJECT
    Q_CLASSINFO("Version", "1.2")
    Q_PROPERTY(GridViewType viewType READ viewType WRITE setViewType)
    Q_PROPERTY(Tavlon::GridViewBase *view READ view)

public:
    enum GridViewType { UndefinedView = 0, TableView = 1, BandedTableView = 2 };
    Q_ENUM(GridViewType)

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    GridViewType viewType() const;
    // Replaces the view by a new one of that type (columns, options and layout
    // of the old view are lost); any other type leaves the grid without a view.
    void setViewType(int type);

    GridViewBase *view() const;
    // The view as T, or null when it is of another class.
    template <class T> T *view() const { return qobject_cast<T *>(view()); }
    // Installs the view (owned) and its graphics; the view installed before is deleted.
    void setView(GridViewBase *view);

    // What setViewType(type) calls to make a view; a null factory forgets the type. The views live in a higher
    // layer than the grid and register their types when the library is loaded.
    using ViewFactory = GridViewBase *(*)(Grid *grid);
    static void registerViewType(int type, ViewFactory factory);

    // The view's layout as an XML document; false without a view or when the
    // device or file cannot be used.
    bool loadLayoutFromDevice(QIODevice *device);
    bool saveLayoutToDevice(QIODevice *device);
    bool loadLayoutFromFile(const QString &fileName);
    bool saveLayoutToFile(const QString &fileName);

    // The size Qt Designer gives a new grid; a grid grows with its layout.
    QSize sizeHint() const override;

protected:
    Grid(GridPrivate &dd, QWidget *parent);
    // For grids with view types of their own: what viewType() answers, without touching the view.
    void setStoredViewType(int type);

    const QScopedPointer<GridPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(Grid)
};

} // namespace Tavlon
