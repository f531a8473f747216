#pragma once

// A grid with a table view over a counting model, and the ways the tests
// reach into it: its graphics, its row slots and cells, mouse events sent
// at a cell.

#include "countingtablemodel.h"
#include "editoreventargs.h"
#include "grid.h"
#include "gridgraphicprimitivescrollbar.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridrowsgraphic.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtableview.h"
#include "gridtableviewgraphic.h"
#include "gridtableviewoptions.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

namespace TavlonTest {

struct TableFixture
{
    Tavlon::Grid grid;
    std::unique_ptr<CountingTableModel> model;
    Tavlon::GridTableView *view = nullptr;

    explicit TableFixture(int rows = 100, int columns = 3, const QSize &size = QSize(400, 300))
        : TableFixture(rows, columns, &CountingTableModel::defaultValue, size)
    {
    }

    TableFixture(int rows, int columns, CountingTableModel::ValueFunction value, const QSize &size = QSize(400, 300))
        : model(new CountingTableModel(rows, columns, std::move(value)))
    {
        grid.resize(size);
        grid.setViewType(1);
        view = grid.view<Tavlon::GridTableView>();
        view->setModel(model.get());
    }

    ~TableFixture() { grid.setViewType(0); }

    Tavlon::GridTableViewGraphic *root() const { return view->tableViewGraphic(); }
    Tavlon::GridTableHeaderGraphic *header() const { return view->tableHeaderGraphic(); }
    Tavlon::GridVirtualTableEngine *engine() const { return view->engine(); }
    Tavlon::GridModelController *controller() const { return view->controller(); }
    Tavlon::GridTableViewOptions *options() const { return view->options(); }
    Tavlon::GridTableColumn *column(int index) const
    {
        return qobject_cast<Tavlon::GridTableColumn *>(view->column(index));
    }

    // The slot showing the view row as a data row, or null.
    Tavlon::GridTableVirtualRow *slotOf(int viewIndex) const
    {
        return engine()->findRow(controller()->row(viewIndex), Tavlon::GridTableVirtualRow::DataRow);
    }
    Tavlon::GridTableCellGraphic *cell(int viewIndex, int column) const
    {
        Tavlon::GridTableVirtualRow *slot = slotOf(viewIndex);
        return slot ? slot->cellGraphic(column) : nullptr;
    }
    // The first view row of the last layout pass.
    int firstRowIndex() const
    {
        Tavlon::GridModelRow *row = engine()->firstLaidOutRow();
        return row ? row->index() : -1;
    }
    // Where a primitive's middle lies on the grid widget.
    static QPoint centerOf(const Tavlon::GridGraphicPrimitive *primitive)
    {
        return primitive->mapPointToSite(QPoint(primitive->width() / 2, primitive->height() / 2));
    }
    void mouse(QEvent::Type type, const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
        Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
            ? Qt::MouseButtons(Qt::NoButton)
            : Qt::MouseButtons(button);
        const QPoint global = grid.mapToGlobal(pos);
        QMouseEvent event(
            type, pos, pos, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(&grid, &event);
    }
    void click(const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pos, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, modifiers);
    }
    // Runs the deferred vertical relayout now instead of 25 ms later.
    void flushScroll()
    {
        QTimer *timer = root()->relayoutTimer();
        if (timer->isActive()) {
            timer->stop();
            QMetaObject::invokeMethod(root(), "updateYScrollByTimeout");
        }
    }
};

} // namespace TavlonTest
