// The table combo box's popup on a real X server: a whole Grid, which makes
// its native window at once, moved into a Qt::Popup, with its own cells.

#include "customcomboboxpopup.h"
#include "grid.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumn.h"
#include "gridtableeditor.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"
#include "tablecombobox.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QWindow>

using namespace Tavlon;

class tst_TableComboBoxX11 : public QObject
{
    Q_OBJECT

private slots:
    void popupGridShowsHoversAndCloses();
    void lookupCellCommitsTheHoveredKey();
};

void tst_TableComboBoxX11::popupGridShowsHoversAndCloses()
{
    QStandardItemModel model(6, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name")});
    for (int row = 0; row < model.rowCount(); ++row) {
        model.setData(model.index(row, 0), row + 1);
        model.setData(model.index(row, 1), QStringLiteral("Record %1").arg(row + 1));
    }

    QWidget window;
    window.resize(400, 200);
    auto *box = new TableComboBox(&window);
    box->setGeometry(10, 10, 120, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box->setModel(&model);
    auto *view = qobject_cast<GridTableView *>(box->popupView());
    QVERIFY(view);
    view->addColumn(1);
    view->options()->setFocusFollowsMouse(true);
    box->setModified(false);
    QSignalSpy changed(box, &CustomComboBox::dataChanged);

    box->setPopupPosition(window.mapToGlobal(QPoint(10, 10)));
    box->showPopup();
    CustomComboBoxPopup *popup = box->popup();
    QVERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    Grid *grid = box->grid();
    QCOMPARE(grid->window(), popup);
    QVERIFY(grid->isVisible());
    // The X server places the window on its own time.
    QTRY_COMPARE(popup->frameGeometry().topLeft(), window.mapToGlobal(QPoint(10, 10 + box->height())));

    // The grid paints its rows: more than one colour in its picture.
    const QImage picture = grid->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 2);

    // Real pointer moves over the rows move the focus.
    const int before = view->focusedRowIndex();
    for (int y = 0; y < grid->height() && view->focusedRowIndex() == before; y += 4)
        QTest::mouseMove(grid, QPoint(grid->width() / 2, y));
    QTRY_VERIFY(view->focusedRowIndex() != before);
    QVERIFY(popup->okButton()->isEnabled());

    // A click outside closes the popup and announces the choice.
    // Through the window system, which routes it to the popup as a real click.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(changed.count(), 1);
}

// A grid over orders whose customer column looks its names up in a customer
// table: a row hovered in the cell's popup and a click outside write that
// customer's key into the order, and the customer table stays as it was.
void tst_TableComboBoxX11::lookupCellCommitsTheHoveredKey()
{
    QStandardItemModel customers(4, 2);
    customers.setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Name")});
    const QStringList names {
        QStringLiteral("Ames"), QStringLiteral("Baker"), QStringLiteral("Cole"), QStringLiteral("Dunn")};
    for (int row = 0; row < names.size(); ++row) {
        customers.setData(customers.index(row, 0), 101 + row);
        customers.setData(customers.index(row, 1), names.at(row));
    }
    QStandardItemModel orders(3, 2);
    orders.setHorizontalHeaderLabels({QStringLiteral("Order"), QStringLiteral("Customer")});
    for (int row = 0; row < orders.rowCount(); ++row) {
        orders.setData(orders.index(row, 0), QStringLiteral("O-%1").arg(row));
        orders.setData(orders.index(row, 1), 101);
    }

    QWidget window;
    window.resize(500, 420);
    auto *grid = new Grid(&window);
    grid->setGeometry(0, 0, 500, 150);
    grid->setViewType(Grid::TableView);
    auto *view = grid->view<GridTableView>();
    view->setModel(&orders);
    auto *customer = qobject_cast<GridTableColumn *>(view->column(1));
    ModelDataBinding *binding = customer->dataBinding();
    binding->setRelationMode(ModelDataBinding::LookupRelation);
    binding->setRelationModel(&customers);
    binding->setRelationKey(0);
    binding->setRelationColumn(Qt::DisplayRole, 1, Qt::DisplayRole);
    customer->setEditorType(TableEditorType);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    grid->setFocus();

    GridModelRow *row = view->controller()->row(0);
    const int orderRow = row->modelRow();
    GridTableCellGraphic *cell = view->engine()->cellAt(row, 1);
    QTest::mouseDClick(
        grid, Qt::LeftButton, Qt::NoModifier, cell->mapPointToSite(QPoint(cell->width() / 2, cell->height() / 2)));
    QVERIFY(view->isEditing());
    auto *box = qobject_cast<TableComboBox *>(view->editingCell()->widget());
    QVERIFY(box);
    auto *popupView = qobject_cast<GridTableView *>(box->popupView());
    QVERIFY(popupView);
    QCOMPARE(customers.index(popupView->controller()->focusedRow()->modelRow(), 0).data(), QVariant(101));

    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    cell = view->editingCell();
    const QPoint boxInGrid = cell->mapPointToSite(QPoint(cell->borderLeft(), cell->borderTop()));
    QTest::mouseClick(
        grid->windowHandle(), Qt::LeftButton, Qt::NoModifier, grid->mapTo(&window, boxInGrid + arrow.center()));
    CustomComboBoxPopup *popup = box->popup();
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // Down the popup's grid until the pointer rests on the third customer.
    Grid *popupGrid = box->grid();
    for (int y = 0; y < popupGrid->height(); y += 3) {
        GridModelRow *focused = popupView->controller()->focusedRow();
        if (focused && focused->modelRow() == 2)
            break;
        QTest::mouseMove(popupGrid, QPoint(popupGrid->width() / 2, y));
        // The pointer's motion comes back from the X server: give it time to arrive.
        QTest::qWait(20);
    }
    QTRY_COMPARE(customers.index(popupView->controller()->focusedRow()->modelRow(), 0).data(), QVariant(103));

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(480, 410));
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(view->isCellModified());

    // Leaving the cell for another row commits it.
    GridTableCellGraphic *other = view->engine()->cellAt(view->controller()->row(2), 0);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        grid->mapTo(&window, other->mapPointToSite(QPoint(other->width() / 2, other->height() / 2))));
    QTRY_COMPARE(orders.index(orderRow, 1).data(), QVariant(103));
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(customers.index(row, 0).data(), QVariant(101 + row));
        QCOMPARE(customers.index(row, 1).data(), QVariant(names.at(row)));
    }
    QCOMPARE(customers.rowCount(), names.size());
}

TVL_TEST_MAIN(tst_TableComboBoxX11)
#include "tst_tablecombobox_x11.moc"
