// The example application driven as a user would: mouse clicks on its
// grid's headers and cells, keys for moving, editing and adding a product;
// what was done is then read back from the application's model.

#include "testsupport.h"

#include "demowindow.h"
#include "productmodel.h"

#include "TavlonGrid.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumngraphic.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QStatusBar>

using namespace Tavlon;

namespace {

QPoint centerOf(const GridGraphicPrimitive *primitive)
{
    return primitive->mapPointToSite(QPoint(primitive->width() / 2, primitive->height() / 2));
}

} // namespace

class tst_TavlonDemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sortEditAndAddThroughTheGrid();
    void typingReplacesTheValue_data();
    void typingReplacesTheValue();

private:
    GridTableView *view() const { return m_window->grid()->view<GridTableView>(); }
    QAbstractItemModel *model() const { return view()->model(); }
    GridTableColumn *column(int index) const { return qobject_cast<GridTableColumn *>(view()->column(index)); }
    // The model row the grid shows at a view row.
    int modelRowAt(int viewIndex) const { return view()->controller()->row(viewIndex)->modelRow(); }
    QVariant value(int modelRow, int column) const { return model()->data(model()->index(modelRow, column)); }
    GridTableCellGraphic *cell(int viewIndex, int column) const
    {
        return view()->engine()->cellAt(view()->controller()->row(viewIndex), column);
    }
    void click(const GridGraphicPrimitive *primitive)
    {
        QTest::mouseClick(m_window->grid(), Qt::LeftButton, Qt::NoModifier, centerOf(primitive));
    }
    void key(Qt::Key key) { QTest::keyClick(m_window->grid(), key); }
    void type(const QString &text) { QTest::keyClicks(m_window->grid(), text); }

    DemoWindow *m_window = nullptr;
};

void tst_TavlonDemo::init()
{
    m_window = new DemoWindow;
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->grid()->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_window->grid());
}

void tst_TavlonDemo::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_TavlonDemo::sortEditAndAddThroughTheGrid()
{
    QCOMPARE(model()->rowCount(), 5000);
    QCOMPARE(column(ProductModel::Price)->sortOrder(), int(GridSortEntry::Descending));

    // A click on the Product header sorts by it alone, the greatest first.
    click(column(ProductModel::Product)->columnGraphic());
    QCOMPARE(column(ProductModel::Product)->sortOrder(), int(GridSortEntry::Descending));
    QCOMPARE(column(ProductModel::Price)->sortOrder(), int(GridSortEntry::NoSort));
    for (int i = 1; i < 50; ++i) {
        const QString before = value(modelRowAt(i - 1), ProductModel::Product).toString();
        const QString after = value(modelRowAt(i), ProductModel::Product).toString();
        QVERIFY2(before.compare(after, Qt::CaseInsensitive) >= 0, qPrintable(before + " / " + after));
    }

    // Category of view row 2: a click, Return opens the editor, Return writes the new text.
    const int edited = modelRowAt(2);
    click(cell(2, ProductModel::Category));
    QCOMPARE(view()->focusedRowIndex(), 2);
    QVERIFY(!view()->isEditing());
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    key(Qt::Key_End);
    type(QStringLiteral(" & Garden"));
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    const QString category = value(edited, ProductModel::Category).toString();
    QVERIFY2(category.endsWith(QLatin1String(" & Garden")), qPrintable(category));

    // The price one column on, typed over.
    key(Qt::Key_Tab);
    QCOMPARE(view()->focusedColumn(), int(ProductModel::Price));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    QTest::keyClick(m_window->grid(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("12.50"));
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(edited, ProductModel::Price), QVariant(12.5));

    // The check box toggles with a click on the focused cell; moving down writes it.
    const bool inStock = value(edited, ProductModel::InStock).toBool();
    click(cell(2, ProductModel::InStock));
    QVERIFY(view()->isEditing());
    click(cell(2, ProductModel::InStock));
    key(Qt::Key_Down);
    QCOMPARE(view()->focusedRowIndex(), 3);
    QCOMPARE(value(edited, ProductModel::InStock), QVariant(!inStock));

    // Down on the last row adds a product, with its editor open where the focus was.
    click(cell(3, ProductModel::Product));
    for (int i = 0; i < 400 && view()->focusedRowIndex() < view()->rowCount() - 1; ++i)
        key(Qt::Key_PageDown);
    QCOMPARE(view()->focusedRowIndex(), 4999);
    key(Qt::Key_Down);
    QVERIFY(view()->isAddingNewRow());
    QCOMPARE(model()->rowCount(), 5001);
    QVERIFY(view()->isEditing());
    QCOMPARE(view()->editingCell()->virtualRow(), view()->engine()->newRow());
    type(QStringLiteral("Garden Hose"));
    key(Qt::Key_Tab);
    QCOMPARE(view()->focusedColumn(), int(ProductModel::Category));
    key(Qt::Key_Return);
    type(QStringLiteral("Outdoor"));
    key(Qt::Key_Return);
    // Up leaves the row and hands it to the model.
    key(Qt::Key_Up);
    QVERIFY(!view()->isAddingNewRow());
    QCOMPARE(model()->rowCount(), 5001);
    QCOMPARE(value(5000, ProductModel::Code), QVariant(15000));
    QCOMPARE(value(5000, ProductModel::Product), QVariant(QStringLiteral("Garden Hose")));
    QCOMPARE(value(5000, ProductModel::Category), QVariant(QStringLiteral("Outdoor")));
    // The new product took its place in the sorted rows, and the focus went with it.
    QCOMPARE(view()->controller()->focusedRow()->modelRow(), 5000);
    const int place = view()->focusedRowIndex();
    QVERIFY(place < 4999);
    QVERIFY(value(modelRowAt(place - 1), ProductModel::Product).toString() >= QLatin1String("Garden Hose"));
    QVERIFY(value(modelRowAt(place + 1), ProductModel::Product).toString() <= QLatin1String("Garden Hose"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Row %1 of 5001").arg(place + 1));
}

void tst_TavlonDemo::typingReplacesTheValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("quantity") << int(ProductModel::Quantity) << QStringLiteral("7") << QVariant(7);
    QTest::newRow("price") << int(ProductModel::Price) << QStringLiteral("3") << QVariant(3.0);
    QTest::newRow("product name") << int(ProductModel::Product) << QStringLiteral("Lamp") << QVariant(QStringLiteral("Lamp"));
}

// Return opens the editor with its value selected, so what is typed replaces it.
void tst_TavlonDemo::typingReplacesTheValue()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    const int edited = modelRowAt(1);
    QVERIFY(value(edited, column) != expected);
    click(cell(1, column));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    type(typed);
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(edited, column).toString(), expected.toString());
}

TVL_TEST_MAIN(tst_TavlonDemo)
#include "tst_tavlondemo.moc"
