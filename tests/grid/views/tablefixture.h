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
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <memory>

namespace TavlonTest {

// Column 0 holds check-box values, the others text.
inline QVariant flagsAndText(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    if (column == 0)
        return row % 2 == 0;
    return QStringLiteral("r%1c%2").arg(row).arg(column);
}

// The line edit of the cell being edited, or null.
inline QLineEdit *lineEdit(Tavlon::GridTableView *view)
{
    return view->editingCell() ? qobject_cast<QLineEdit *>(view->editingCell()->widget()) : nullptr;
}

// A counting table that also records what the view writes: setData() and
// submit() calls, with submit() and insertRows() answers set by the test.
class EditTableModel : public CountingTableModel
{
public:
    using CountingTableModel::CountingTableModel;

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        ++setDataCalls;
        return CountingTableModel::setData(index, value, role);
    }
    bool submit() override
    {
        ++submitCalls;
        return submitResult;
    }
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        return !refuseInsert && CountingTableModel::insertRows(row, count, parent);
    }
    QString text(int row, int column) const { return data(index(row, column)).toString(); }

    int setDataCalls = 0;
    int submitCalls = 0;
    bool submitResult = true;
    bool refuseInsert = false;
};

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
        : TableFixture(new CountingTableModel(rows, columns, std::move(value)), size)
    {
    }

    // Takes the model.
    explicit TableFixture(CountingTableModel *tableModel, const QSize &size = QSize(400, 300))
        : model(tableModel)
    {
        bind(model.get(), size);
    }

    // Over any model, which the test keeps alive and deletes after the fixture.
    explicit TableFixture(QAbstractItemModel *otherModel, const QSize &size = QSize(400, 300))
    {
        bind(otherModel, size);
    }

    void bind(QAbstractItemModel *boundModel, const QSize &size)
    {
        grid.resize(size);
        grid.setViewType(Tavlon::Grid::TableView);
        view = grid.view<Tavlon::GridTableView>();
        view->setModel(boundModel);
    }

    ~TableFixture() { grid.setViewType(Tavlon::Grid::UndefinedView); }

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
    // A key press sent to the grid as the keyboard would; whether the grid accepted it.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&grid, &release);
        return press.isAccepted();
    }
    // Text typed into whatever has the grid's keyboard focus.
    void type(const QString &text)
    {
        for (const QChar c : text)
            key(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
    // Shows the grid in the active window with the keyboard focus, where keys reach it.
    void activate()
    {
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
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

// Three grouping levels (row / 4, row / 2, the row itself) and a text.
inline QVariant nestedGroups(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case 0:
        return row / 4;
    case 1:
        return row / 2;
    case 2:
        return row;
    default:
        return QStringLiteral("v%1").arg(row);
    }
}

} // namespace TavlonTest
