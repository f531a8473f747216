// The example application driven as a user would: mouse clicks on its
// grid's headers and cells, keys for moving, editing and adding a product;
// what was done is then read back from the application's model. A scroll of
// the grid is checked against a fresh paint of it.

#include "../grid/views/placedgrid.h"
#include "testsupport.h"

#include "demowindow.h"
#include "productmodel.h"
#include "ratingdelegate.h"

#include "TavlonGrid.h"
#include "gridcolumnchoosewidget.h"
#include "gridcolumnelementgraphic.h"
#include "gridcontextmenu.h"
#include "gridfieldchooserwindow.h"
#include "TavlonDBGrid.h"
#include "griddelegateadaptereditorrepository.h"
#include "grideditorchoice.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridsummary.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview_p.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumngraphic.h"
#include "gridtablegrouppanelgraphic.h"
#include "gridtablecolumnsizingobject.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtableheadergraphic.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"
#include "modelgroup.h"
#include "modeldatabinding.h"
#include "customcomboboxpopup.h"
#include "tablecombobox.h"

#include <QClipboard>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include "quickcustomizationpopup.h"

#include <QDateEdit>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QStatusBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QUuid>

using namespace Tavlon;

namespace {

QPoint centerOf(const GridGraphicPrimitive *primitive)
{
    return primitive->mapPointToSite(QPoint(primitive->width() / 2, primitive->height() / 2));
}

// Passes everything on to the application's model and keeps what the grid writes.
class RecordingProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        written.append(value);
        return QIdentityProxyModel::setData(index, value, role);
    }
    QVariantList written;
};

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
    void scrollingTheGridMovesItsPixels();
    void dateCellOpensWithTheFocusAndStaysOpen();
    void changedDateReachesTheModelAsADateTime();
    void notesMakeTheirRowsTallerAndEditInATextEdit();
    void averageFromTheFooterMenu();
    void branchButtonCollapsesAndExpandsAGroup();
    void listAndLookupCellsWriteThePickedEntry();
    void priceFromTheHeaderMenuAndBackFromTheQuickPopup();
    void columnsDraggedThroughHeaderPanelAndFieldChooser();
    void sizeAColumnByItsEdge();
    void databaseTabKeepsItsEditsAcrossRuns();
    void ratingDelegateEditsAndWritesTheModel();
    void stockDelegateCommitsTypedTextWhenTheFocusLeaves();
    void pastedLabelReachesTheModelAsPng();
    void databaseFromAnOlderRunGainsTheNewColumns();
    void databaseLookupWritesThePickedSupplierKey();
    void statusLineSpeaksOfTheTabShown();
    void databasePictureCellPaintsItsPicture();
    void databasePastedPictureReachesTheFileAsPng_data();
    void databasePastedPictureReachesTheFileAsPng();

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
    // Moves the real cursor with the events: the column drag reads it.
    static void mouseAt(QWidget *site, QEvent::Type type, const QPoint &global)
    {
        QCursor::setPos(global);
        const QPoint local = site->mapFromGlobal(global);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(site, &event);
    }
    // Presses on the primitive of the site and drags it to the global point, without releasing.
    static void dragTo(QWidget *site, const GridGraphicPrimitive *primitive, const QPoint &global)
    {
        const QPoint start = site->mapToGlobal(centerOf(primitive));
        mouseAt(site, QEvent::MouseButtonPress, start);
        mouseAt(site, QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 1, 0));
        mouseAt(site, QEvent::MouseMove, global);
    }
    static QPoint leftQuarterOf(const GridGraphicPrimitive *primitive)
    {
        return primitive->mapToGlobal(QPoint(primitive->width() / 4, primitive->height() / 2));
    }
    void key(Qt::Key key) { QTest::keyClick(m_window->grid(), key); }
    // The real cursor and the mouse event together: the drags read the global cursor.
    void pointer(QEvent::Type type, const QPoint &gridPoint)
    {
        QCursor::setPos(m_window->grid()->mapToGlobal(gridPoint));
        if (type == QEvent::MouseMove) {
            // Sent at once: the window system's own move for the warped cursor comes later, if at all.
            QMouseEvent move(QEvent::MouseMove, gridPoint, gridPoint, m_window->grid()->mapToGlobal(gridPoint),
                Qt::NoButton, QApplication::mouseButtons(), Qt::NoModifier);
            QApplication::sendEvent(m_window->grid(), &move);
        } else if (type == QEvent::MouseButtonPress)
            QTest::mousePress(m_window->grid(), Qt::LeftButton, Qt::NoModifier, gridPoint);
        else
            QTest::mouseRelease(m_window->grid(), Qt::LeftButton, Qt::NoModifier, gridPoint);
    }
    void type(const QString &text) { QTest::keyClicks(m_window->grid(), text); }
    // Widens the window until the columns at the right are shown, then
    // focuses the cell with a click; false when it is not reached.
    bool focusCell(int viewIndex, int columnIndex)
    {
        m_window->resize(1900, m_window->height());
        QApplication::processEvents();
        GridTableViewPrivate::get(view())->updateLayout(true);
        click(cell(viewIndex, columnIndex));
        return view()->focusedColumn() == columnIndex && view()->focusedRowIndex() == viewIndex;
    }
    GridTableViewGraphic *root() const { return view()->tableViewGraphic(); }
    // Sets the vertical scroll value and runs the deferred relayout and the paint at once.
    void scrollTo(int value)
    {
        root()->verticalScrollBar()->setValue(value);
        if (root()->relayoutTimer()->isActive()) {
            root()->relayoutTimer()->stop();
            QMetaObject::invokeMethod(root(), "updateYScrollByTimeout");
        }
        QApplication::processEvents();
    }
    // The rows area in the grid's coordinates, clipped to the viewport.
    QRect rowsArea() const
    {
        const QRect viewport = root()->viewRect().translated(root()->mapPointToSite(QPoint(0, 0)));
        return QRect(view()->rowsGraphic()->mapPointToSite(QPoint(0, 0)), view()->rowsGraphic()->geometry().size())
            & viewport;
    }
    // What the window shows of the whole grid, and a fresh paint of it.
    QImage shownGrid() const
    {
        const QRect placed(m_window->grid()->mapTo(m_window, QPoint(0, 0)), m_window->grid()->size());
        return m_window->screen()
            ->grabWindow(m_window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(placed);
    }
    QImage freshGrid() const { return m_window->grid()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A right click on the primitive through the window system, which makes the context-menu event.
    void rightClick(const GridGraphicPrimitive *primitive)
    {
        QWindow *window = m_window->grid()->windowHandle();
        QPoint pos = centerOf(primitive);
        if (!window) {
            window = m_window->windowHandle();
            pos = m_window->grid()->mapTo(m_window, pos);
        }
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, pos);
    }
    // Clicks the item of the open header menu with the mouse.
    bool chooseFromMenu(const QString &text)
    {
        QMenu *menu = view()->contextMenu();
        if (!menu->isVisible())
            return false;
        for (QAction *action : menu->actions()) {
            if (action->text() != text)
                continue;
            if (!action->isEnabled())
                return false;
            QTest::mouseClick(
                menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return !menu->isVisible();
        }
        return false;
    }

    // The database tab, shown and laid out, with its grid focused.
    DBGridTableView *showDatabaseTab()
    {
        m_window->tabs()->setCurrentIndex(DemoWindow::DatabaseTab);
        m_window->dbGrid()->setFocus();
        QApplication::processEvents();
        auto *dbView = m_window->dbGrid()->view<DBGridTableView>();
        GridTableViewPrivate::get(dbView)->updateLayout(true);
        return dbView;
    }
    GridTableCellGraphic *dbCell(int viewIndex, int column) const
    {
        auto *dbView = m_window->dbGrid()->view<DBGridTableView>();
        return dbView->engine()->cellAt(dbView->controller()->row(viewIndex), column);
    }
    // A click through the window system, as the popup's outside click needs.
    void clickInWindow(QWidget *site, const QPoint &point)
    {
        if (QWindow *window = site->windowHandle())
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
        else
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, site->mapTo(m_window, point));
    }
    void clickDbCell(const GridGraphicPrimitive *primitive) { clickInWindow(m_window->dbGrid(), centerOf(primitive)); }
    // The view row of the part with the key, -1 when none.
    int dbRowOfPart(int id) const
    {
        auto *dbView = m_window->dbGrid()->view<DBGridTableView>();
        QAbstractItemModel *parts = dbView->model();
        for (int i = 0; i < dbView->rowCount(); ++i) {
            const int modelRow = dbView->controller()->row(i)->modelRow();
            if (parts->index(modelRow, 0).data().toInt() == id)
                return i;
        }
        return -1;
    }
    // Runs a query on a connection of its own, apart from the window's.
    QVariantList queryFile(const QString &statement)
    {
        QVariantList values;
        const QString connection = QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(m_databaseDir.filePath(QStringLiteral("demo.sqlite")));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(statement)) {
                    while (query.next())
                        for (int i = 0; i < query.record().count(); ++i)
                            values << query.value(i);
                }
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return values;
    }

    QTemporaryDir m_databaseDir;
    DemoWindow *m_window = nullptr;
};

void tst_TavlonDemo::init()
{
    m_window = new DemoWindow(m_databaseDir.filePath(QStringLiteral("demo.sqlite")));
    // These tests drive the plain-model grid.
    m_window->tabs()->setCurrentIndex(DemoWindow::ProductsTab);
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
    // The view rows below count data rows only.
    view()->ungroupAll();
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

// The window's grid moves the pixels of the rows that stay on a scroll, and
// what the window then shows is what a fresh paint of the grid gives.
void tst_TavlonDemo::scrollingTheGridMovesItsPixels()
{
    QCOMPARE(view()->options()->scrollRowMode(), int(GridViewOptions::ScrollByRows));
    const int unit = GridTableViewGraphic::RowScrollUnit;
    QVERIFY(shownGrid() == freshGrid());

    // One row down: the rows move up by a row, and the site is asked to paint
    // only the strip they uncovered and the rows bound anew.
    const QRect rows = rowsArea();
    const QImage before = shownGrid();
    const int dy = -view()->dataRowHeight();
    TavlonTest::PaintRecorder recorder(m_window->grid());
    scrollTo(unit);
    QRegion expected(QRect(rows.left(), rows.bottom() + 1 + dy, rows.width(), -dy));
    for (int i = 0; i < view()->engine()->itemCount(); ++i) {
        const GridTableVirtualRow *slot = view()->engine()->itemRow(i);
        if (slot->isRebound())
            expected += QRect(view()->rowsGraphic()->mapPointToSite(QPoint(0, slot->rect().top())),
                            QSize(rows.width(), slot->rect().height()))
                & rows;
    }
    QVERIFY(!recorder.painted.isEmpty());
    QVERIFY2(!(QRegion(rows) - recorder.painted).isEmpty(), "the whole rows area was painted");
    QCOMPARE(recorder.painted & rows, expected);
    QVERIFY2(shownGrid() != before, "the scroll left the picture as it was");
    QVERIFY2(shownGrid() == freshGrid(), "after one row down");

    // Several rows down, back up by a few, and back to the top.
    for (int row : {6, 3, 4, 0}) {
        scrollTo(row * unit);
        QCOMPARE(root()->verticalScrollBar()->value(), row * unit);
        QVERIFY2(shownGrid() == freshGrid(), qPrintable(QStringLiteral("after scrolling to row %1").arg(row)));
    }
}

// The date column opens its editor as soon as a cell of it has the focus,
// and Return and Escape leave it open.
void tst_TavlonDemo::dateCellOpensWithTheFocusAndStaysOpen()
{
    QVERIFY(!view()->isEditing());
    click(cell(1, ProductModel::Added));
    QVERIFY(view()->isEditing());
    auto *edit = qobject_cast<QDateEdit *>(view()->editingCell()->widget());
    QVERIFY(edit);
    QCOMPARE(edit->date(), value(modelRowAt(1), ProductModel::Added).toDate());
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    QCOMPARE(view()->editingCell()->widget(), edit);
    key(Qt::Key_Escape);
    QVERIFY(view()->isEditing());
    QCOMPARE(view()->editingCell()->widget(), edit);
}

void tst_TavlonDemo::changedDateReachesTheModelAsADateTime()
{
    // The same products seen through a proxy, which shows what reaches the model.
    auto *proxy = new RecordingProxy(m_window);
    QAbstractItemModel *products = model();
    proxy->setSourceModel(products);
    view()->setModel(proxy);
    m_window->grid()->setFocus();

    const int edited = modelRowAt(1);
    const QDate before = value(edited, ProductModel::Added).toDate();
    click(cell(1, ProductModel::Added));
    auto *edit = qobject_cast<QDateEdit *>(view()->editingCell()->widget());
    QVERIFY(edit);
    key(Qt::Key_Up);
    const QDate changed = edit->date();
    QVERIFY(changed != before);
    click(cell(2, ProductModel::Product));
    QCOMPARE(proxy->written.size(), 1);
    QCOMPARE(proxy->written.first().type(), QVariant::DateTime);
    QCOMPARE(proxy->written.first().toDateTime().date(), changed);
    QCOMPARE(products->data(products->index(edited, ProductModel::Added)), QVariant(changed));
}

void tst_TavlonDemo::notesMakeTheirRowsTallerAndEditInATextEdit()
{
    int oneLine = -1;
    int threeLines = -1;
    for (int i = 0; i < 10 && (oneLine < 0 || threeLines < 0); ++i) {
        const QString note = value(modelRowAt(i), ProductModel::Notes).toString();
        if (note.count(QLatin1Char('\n')) == 2)
            threeLines = i;
        else if (!note.isEmpty() && !note.contains(QLatin1Char('\n')))
            oneLine = i;
    }
    QVERIFY(oneLine >= 0 && threeLines >= 0);
    QCOMPARE(cell(threeLines, ProductModel::Notes)->height(), cell(oneLine, ProductModel::Notes)->height());

    view()->options()->setRowAutoHeight(true);
    GridTableViewPrivate::get(view())->updateLayout(true);
    QApplication::processEvents();
    QVERIFY2(cell(threeLines, ProductModel::Notes)->height() > cell(oneLine, ProductModel::Notes)->height(),
        qPrintable(QStringLiteral("%1 / %2")
                       .arg(cell(threeLines, ProductModel::Notes)->height())
                       .arg(cell(oneLine, ProductModel::Notes)->height())));

    // Not editing, the cell paints its text; a double click embeds the text edit.
    QVERIFY(!cell(threeLines, ProductModel::Notes)->widget());
    QTest::mouseDClick(
        m_window->grid(), Qt::LeftButton, Qt::NoModifier, centerOf(cell(threeLines, ProductModel::Notes)));
    QVERIFY(view()->isEditing());
    auto *edit = qobject_cast<QTextEdit *>(view()->editingCell()->widget());
    QVERIFY(edit);
    QCOMPARE(edit->toPlainText(), value(modelRowAt(threeLines), ProductModel::Notes).toString());
}

// A right click on the largest quantity with real mouse events, "Average"
// chosen in the menu: the footer shows the average, on the screen too.
void tst_TavlonDemo::averageFromTheFooterMenu()
{
    GridTableSummaryCellGraphic *cell
        = view()->tableFooterGraphic()->summaryGraphic()->cell(column(ProductModel::Quantity));
    QVERIFY(cell);
    QVERIFY(cell->isVisible());
    QVERIFY2(cell->text().startsWith(QLatin1String("MAX=")), qPrintable(cell->text()));
    const QRect shown(cell->mapPointToSite(QPoint(0, 0)), cell->geometry().size());
    QVERIFY(QRect(QPoint(0, 0), m_window->grid()->size()).contains(shown));
    const QImage before = shownGrid().copy(shown);

    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered << action->text();
            if (action->text() == QLatin1String("Average"))
                menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Through the window system: the platform's right press makes the context-menu event.
    QWindow *window = m_window->grid()->windowHandle();
    QPoint pos = centerOf(cell);
    if (!window) {
        window = m_window->windowHandle();
        pos = m_window->grid()->mapTo(m_window, pos);
    }
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, pos);
    QCOMPARE(offered, QStringList({QStringLiteral("Sum"), QStringLiteral("Min"), QStringLiteral("Max"),
                          QStringLiteral("Count"), QStringLiteral("Average"), QStringLiteral("None")}));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    GridSummary *summary = view()->controller()->summary();
    int kind = -1;
    for (int i = 0; i < summary->footerDefinitionCount(); ++i) {
        if (summary->footerDefinition(i).column() == ProductModel::Quantity)
            kind = summary->footerDefinition(i).kind();
    }
    QCOMPARE(kind, int(GridSummary::Average));
    QTRY_VERIFY2(cell->text().startsWith(QLatin1String("AVG=")), qPrintable(cell->text()));
    // The window repainted the cell by itself: it shows what a fresh paint shows, not the sum.
    QTRY_VERIFY(shownGrid().copy(shown) != before);
    QCOMPARE(shownGrid().copy(shown), freshGrid().copy(shown));
    QVERIFY(cell->text().startsWith(QLatin1String("AVG=")));
}

// The example opens grouped by category with the first group open; its
// expand button closes and opens it again.
void tst_TavlonDemo::branchButtonCollapsesAndExpandsAGroup()
{
    QCOMPARE(view()->groupColumnCount(), 1);
    QCOMPARE(view()->groupColumn(0), column(ProductModel::Category));
    GridModelController *controller = view()->controller();
    QVERIFY(controller->row(0)->isGroupRow());
    QVERIFY(controller->row(0)->isExpanded());
    QVERIFY(!controller->row(1)->isGroupRow());
    const int groups = controller->groupCount();
    QVERIFY(groups > 1);
    QCOMPARE(view()->rowCount(), groups + controller->group(0)->last() - controller->group(0)->first() + 1);

    auto groupRow = [this]() {
        GridTableVirtualRow *slot
            = view()->engine()->findRow(view()->controller()->row(0), GridTableVirtualRow::GroupRow);
        return slot ? slot->groupRow() : nullptr;
    };
    QVERIFY(groupRow());
    click(groupRow()->branchButton());
    QVERIFY(!controller->row(0)->isExpanded());
    QCOMPARE(view()->rowCount(), groups);
    // Every row is a group row now, each shown by a group row slot.
    QVERIFY(controller->row(1)->isGroupRow());
    QVERIFY(view()->engine()->findRow(controller->row(1), GridTableVirtualRow::GroupRow));
    QApplication::processEvents();
    QVERIFY(shownGrid() == freshGrid());

    click(groupRow()->branchButton());
    QVERIFY(controller->row(0)->isExpanded());
    QVERIFY(!controller->row(1)->isGroupRow());
    QVERIFY(cell(1, ProductModel::Product));
    QCOMPARE(value(modelRowAt(1), ProductModel::Category), value(modelRowAt(2), ProductModel::Category));
    QApplication::processEvents();
    QVERIFY(shownGrid() == freshGrid());
}

// The tag cell lists the tags and writes the picked one's index; the
// supplier cell lists the suppliers of its lookup model and writes the picked
// one's key, and the lookup model stays as it was.
void tst_TavlonDemo::listAndLookupCellsWriteThePickedEntry()
{
    const QStringList tags = ProductModel::tagNames();
    const int tagged = modelRowAt(1);
    const int before = tags.indexOf(value(tagged, ProductModel::Tags).toString());
    QVERIFY(before >= 0);
    click(cell(1, ProductModel::Tags));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    auto *box = qobject_cast<QComboBox *>(cell(1, ProductModel::Tags)->currentEditor()->editWidget());
    QVERIFY(box);
    QCOMPARE(box->count(), tags.size());
    // Two entries on from the first, to one the product does not have yet.
    const int picked = before == 2 ? 3 : 2;
    for (int i = 0; i < picked; ++i)
        key(Qt::Key_Down);
    QCOMPARE(box->currentIndex(), picked);
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(tagged, ProductModel::Tags).toString(), tags.at(picked));

    ModelDataBinding *lookup = column(ProductModel::Supplier)->dataBinding();
    QAbstractItemModel *suppliers = lookup->relationModel();
    QVERIFY(suppliers);
    auto supplierRows = [suppliers] {
        QStringList rows;
        for (int row = 0; row < suppliers->rowCount(); ++row)
            rows << suppliers->index(row, 0).data().toString() + QLatin1Char(' ')
                    + suppliers->index(row, 1).data().toString();
        return rows;
    };
    const QStringList rowsBefore = supplierRows();
    const int supplied = modelRowAt(2);
    const QVariant supplier = value(supplied, ProductModel::Supplier);
    QVERIFY(supplier != QVariant(9));
    click(cell(2, ProductModel::Supplier));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    box = qobject_cast<QComboBox *>(cell(2, ProductModel::Supplier)->currentEditor()->editWidget());
    QVERIFY(box);
    QCOMPARE(box->model(), suppliers);
    // A name that is no supplier's adds no supplier, and the cell keeps its key.
    type(QStringLiteral("Acme"));
    QVERIFY(box->lineEdit()->text().endsWith(QLatin1String("Acme")));
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    QCOMPARE(supplierRows(), rowsBefore);
    QCOMPARE(value(supplied, ProductModel::Supplier), supplier);

    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    box = qobject_cast<QComboBox *>(cell(2, ProductModel::Supplier)->currentEditor()->editWidget());
    QVERIFY(box);
    const QString shown = suppliers->index(box->currentIndex(), 1).data().toString();
    QCOMPARE(box->currentText(), shown);
    while (box->currentText() != QLatin1String("Initech") && box->currentIndex() < box->count() - 1)
        key(Qt::Key_Down);
    while (box->currentText() != QLatin1String("Initech") && box->currentIndex() > 0)
        key(Qt::Key_Up);
    QCOMPARE(box->currentText(), QStringLiteral("Initech"));
    key(Qt::Key_Return);
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(supplied, ProductModel::Supplier), QVariant(9));
    QCOMPARE(supplierRows(), rowsBefore);
    // The cell shows the supplier's name.
    QVariant name;
    QVERIFY(lookup->getValue(view()->controller()->row(2), Qt::DisplayRole, name));
    QCOMPARE(name, QVariant(QStringLiteral("Initech")));
}

// The Price header's menu with real mouse events: "Sort Ascending" lists the
// cheapest products first; "Remove This Column" puts Price into the field
// chooser; its box in the quick-customisation popup brings it back where it was.
void tst_TavlonDemo::priceFromTheHeaderMenuAndBackFromTheQuickPopup()
{
    GridTableColumn *price = column(ProductModel::Price);
    rightClick(price->columnGraphic());
    QVERIFY(chooseFromMenu(QStringLiteral("Sort Ascending")));
    QCOMPARE(price->sortOrder(), int(GridSortEntry::Ascending));

    // The rows of the first group, or the first rows while the grid is not grouped.
    GridModelController *controller = view()->controller();
    QList<int> rows;
    QSet<QString> categories;
    int index = 0;
    if (controller->isGrouped()) {
        QVERIFY(controller->row(0)->isGroupRow());
        controller->row(0)->setExpanded(true);
        index = 1;
    }
    for (; index < view()->rowCount() && rows.size() < 200; ++index) {
        GridModelRow *row = controller->row(index);
        if (row->isGroupRow())
            break;
        rows << row->modelRow();
        categories << value(row->modelRow(), ProductModel::Category).toString();
    }
    QVERIFY(rows.size() > 10);
    double smallest = value(rows.first(), ProductModel::Price).toDouble();
    for (int i = 0; i < model()->rowCount(); ++i) {
        // The smallest price of the rows the first group holds, or of all.
        if (!controller->isGrouped() || categories.contains(value(i, ProductModel::Category).toString()))
            smallest = qMin(smallest, value(i, ProductModel::Price).toDouble());
    }
    QCOMPARE(value(rows.first(), ProductModel::Price).toDouble(), smallest);
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY2(value(rows.at(i - 1), ProductModel::Price).toDouble() <= value(rows.at(i), ProductModel::Price).toDouble(),
            qPrintable(QStringLiteral("row %1").arg(i)));

    // Removed, it is listed in the field chooser, opened from the menu of another header.
    const int place = view()->columnVisualIndex(price);
    rightClick(price->columnGraphic());
    QVERIFY(chooseFromMenu(QStringLiteral("Remove This Column")));
    QVERIFY(!price->isVisible());
    QApplication::processEvents();
    rightClick(column(ProductModel::Product)->columnGraphic());
    QVERIFY(chooseFromMenu(QStringLiteral("Field Chooser")));
    GridFieldChooserWindow *chooser = view()->fieldChooserWindow();
    QVERIFY(chooser->isVisible());
    auto *page = qobject_cast<GridColumnChooseWidget *>(chooser->tabWidget()->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->items().size(), 1);
    QCOMPARE(page->items().first()->column(), price);

    // The quick popup lists it unchecked; checking it shows it again in its place.
    GridTableColumnQuickButtonGraphic *button = view()->tableHeaderGraphic()->quickButton();
    click(button);
    QuickCustomizationPopup *popup = button->popup();
    QVERIFY(popup->isVisible());
    GridColumnCheckBox *box = nullptr;
    for (GridColumnCheckBox *candidate : popup->checkBoxes())
        if (candidate->column() == price)
            box = candidate;
    QVERIFY(box);
    QCOMPARE(box->text(), price->caption());
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    QVERIFY(price->isVisible());
    QCOMPARE(view()->columnVisualIndex(price), place);
    QVERIFY(page->items().isEmpty());
    popup->close();
    QApplication::processEvents();
    m_window->grid()->grab();
    const GridGraphicPrimitive *before = column(ProductModel::Category)->columnGraphic();
    const GridGraphicPrimitive *shown = price->columnGraphic();
    const GridGraphicPrimitive *after = column(ProductModel::Quantity)->columnGraphic();
    QVERIFY(shown && before && after);
    QCOMPARE(shown->geometry().left(), before->geometry().right() + 1);
    QCOMPARE(after->geometry().left(), shown->geometry().right() + 1);
    QCOMPARE(price->sortOrder(), int(GridSortEntry::Ascending));
}

void tst_TavlonDemo::columnsDraggedThroughHeaderPanelAndFieldChooser()
{
    GridTableView *view = this->view();
    Grid *grid = m_window->grid();
    GridTableColumn *product = column(ProductModel::Product);
    GridTableColumn *price = column(ProductModel::Price);
    GridTableColumn *inStock = column(ProductModel::InStock);
    GridTableColumn *quantity = column(ProductModel::Quantity);
    QCOMPARE(view->groupColumnCount(), 1);

    // Product onto the right half of Price: it takes Price's place, Price moves up one.
    const int priceIndex = price->visualIndex();
    QVERIFY(product->visualIndex() < priceIndex);
    GridGraphicPrimitive *priceSection = price->columnGraphic();
    dragTo(grid, product->columnGraphic(),
        priceSection->mapToGlobal(QPoint(priceSection->width() * 3 / 4, priceSection->height() / 2)));
    QCOMPARE(product->visualIndex(), 1);
    mouseAt(grid, QEvent::MouseButtonRelease, QCursor::pos());
    QCOMPARE(product->visualIndex(), priceIndex);
    QCOMPARE(price->visualIndex(), priceIndex - 1);
    QCOMPARE(view->nextVisibleColumn(price), product);

    // In Stock onto the group panel after Category: a second group level.
    GridTableGroupPanelGraphic *panel = view->tableHeaderGraphic()->groupPanel();
    GridColumnElementGraphic *categoryBox = panel->columnGraphicAt(0);
    QVERIFY(categoryBox);
    dragTo(grid, inStock->columnGraphic(),
        categoryBox->mapToGlobal(QPoint(categoryBox->width() + 30, categoryBox->height() / 2)));
    QCOMPARE(view->groupColumnCount(), 1);
    mouseAt(grid, QEvent::MouseButtonRelease, QCursor::pos());
    QCOMPARE(view->groupColumnCount(), 2);
    QCOMPARE(view->groupColumn(0), column(ProductModel::Category));
    QCOMPARE(view->groupColumn(1), inStock);
    QCOMPARE(view->controller()->groupColumnCount(), 2);
    QCOMPARE(panel->columnGraphics().size(), 2);
    // Hidden while grouped, as the example's options say.
    QVERIFY(!inStock->isVisible());

    // Its box back onto the header, before Price: ungrouped and shown there.
    GridColumnElementGraphic *inStockBox = panel->columnGraphicAt(1);
    QCOMPARE(inStockBox->column(), inStock);
    dragTo(grid, inStockBox, leftQuarterOf(price->columnGraphic()));
    QCOMPARE(view->groupColumnCount(), 2);
    mouseAt(grid, QEvent::MouseButtonRelease, QCursor::pos());
    QCOMPARE(view->groupColumnCount(), 1);
    QCOMPARE(inStock->groupIndex(), -1);
    QVERIFY(inStock->isVisible());
    QCOMPARE(view->nextVisibleColumn(inStock), price);

    // Quantity out of the grid: hidden on the release.
    dragTo(grid, quantity->columnGraphic(), m_window->mapToGlobal(QPoint(-60, 40)));
    QVERIFY(quantity->isVisible());
    mouseAt(grid, QEvent::MouseButtonRelease, QCursor::pos());
    QVERIFY(!quantity->isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // And back from the field chooser, before Price.
    view->showFieldChooser();
    auto *page = qobject_cast<GridColumnChooseWidget *>(view->fieldChooserWindow()->tabWidget()->currentWidget());
    QVERIFY(page);
    GridColumnElementGraphic *box = nullptr;
    for (GridColumnElementGraphic *item : page->items()) {
        if (item->column() == quantity)
            box = item;
    }
    QVERIFY(box);
    dragTo(page, box, leftQuarterOf(price->columnGraphic()));
    QVERIFY(!quantity->isVisible());
    mouseAt(page, QEvent::MouseButtonRelease, QCursor::pos());
    QVERIFY(quantity->isVisible());
    QCOMPARE(view->nextVisibleColumn(quantity), price);
    QVERIFY(!page->dragHighlight());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The product column's right edge dragged with the real mouse: a dotted line
// follows during the drag, the width changes once, on the release.
void tst_TavlonDemo::sizeAColumnByItsEdge()
{
    Grid *grid = m_window->grid();
    GridTableColumn *product = column(ProductModel::Product);
    GridTableColumnGraphic *section = product->headerGraphic();
    QVERIFY(section);
    const int width = section->width();
    GridTableColumnBase *next = view()->nextVisibleColumn(product);
    QVERIFY(next && next->headerGraphic());
    const int nextLeft = next->headerGraphic()->geometry().left();
    const QPoint edge = section->mapPointToSite(QPoint(width - 2, section->height() / 2));

    pointer(QEvent::MouseMove, edge);
    pointer(QEvent::MouseButtonPress, edge);
    QVERIFY(dynamic_cast<GridTableColumnSizingObject *>(grid->dragDropObject()));
    pointer(QEvent::MouseMove, edge + QPoint(20, 0));
    pointer(QEvent::MouseMove, edge + QPoint(40, 3));
    QCOMPARE(product->width(), width);
    QCOMPARE(next->headerGraphic()->geometry().left(), nextLeft);
    QCOMPARE(static_cast<GridTableColumnSizingObject *>(grid->dragDropObject())->widthChange(), 40);
    grid->grab();
    QCOMPARE(static_cast<GridTableColumnSizingObject *>(grid->dragDropObject())->lineRect().left(),
        section->mapPointToSite(QPoint(width - 1 + 40, 0)).x());
    pointer(QEvent::MouseButtonRelease, edge + QPoint(40, 3));
    QVERIFY(!grid->dragDropObject());
    QCOMPARE(product->width(), width + 40);
    QCOMPARE(product->headerGraphic()->width(), width + 40);
    QCOMPARE(next->headerGraphic()->geometry().left(), nextLeft + 40);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(cell(1, ProductModel::Product)->width(), width + 40);
}

void tst_TavlonDemo::databaseTabKeepsItsEditsAcrossRuns()
{
    // The fixture's window is on the plain tab; this test makes its own windows over a file of its own.
    cleanup();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("parts.sqlite"));
    int rows = 0;
    {
        DemoWindow window(file);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.tabs()->currentIndex(), int(DemoWindow::DatabaseTab));
        auto *view = window.dbGrid()->view<DBGridTableView>();
        QVERIFY(view);
        rows = view->controller()->rowCount();
        QVERIFY(rows >= 1000);
        window.dbGrid()->setFocus();
        // Rename the first part with real keys.
        view->setFocusedCell(0, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
        QTest::keyClick(window.dbGrid(), Qt::Key_Return);
        QVERIFY(view->editingCell());
        auto *edit = qobject_cast<QLineEdit *>(view->editingCell()->widget());
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(window.dbGrid(), QStringLiteral("Renamed"));
        QTest::keyClick(window.dbGrid(), Qt::Key_Down);
        // Add a part at the bottom: Down on the last row.
        view->setFocusedCell(view->rowCount() - 1, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
        QTest::keyClick(window.dbGrid(), Qt::Key_Down);
        QVERIFY(view->isAddingNewRow());
        QTest::keyClicks(window.dbGrid(), QStringLiteral("Added"));
        QTest::keyClick(window.dbGrid(), Qt::Key_Up);
        QVERIFY(!view->isAddingNewRow());
        QCOMPARE(view->controller()->rowCount(), rows + 1);
        window.close();
    }
    {
        DemoWindow window(file);
        auto *view = window.dbGrid()->view<DBGridTableView>();
        QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), rows + 1);
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Renamed"));
        QCOMPARE(model->data(model->index(rows, 1)).toString(), QStringLiteral("Added"));
    }
    const QString connection = QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select name from %1 order by id").arg(DemoWindow::tableName())));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        QCOMPARE(names.size(), rows + 1);
        QCOMPARE(names.first(), QStringLiteral("Renamed"));
        QCOMPARE(names.last(), QStringLiteral("Added"));
    }
    QSqlDatabase::removeDatabase(connection);
}

void tst_TavlonDemo::ratingDelegateEditsAndWritesTheModel()
{
    const int rated = modelRowAt(1);
    const int before = value(rated, ProductModel::Rating).toInt();
    QVERIFY(before >= 1 && before <= RatingDelegate::MaximumRating);
    QVERIFY(focusCell(1, ProductModel::Rating));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    QPointer<QComboBox> box = qobject_cast<QComboBox *>(cell(1, ProductModel::Rating)->currentEditor()->editWidget());
    QVERIFY(box);
    QCOMPARE(box->currentText(), RatingDelegate::stars(before));
    // A pick is the whole edit: the delegate commits and closes from the box's own signal.
    key(before == RatingDelegate::MaximumRating ? Qt::Key_Up : Qt::Key_Down);
    const int after = before == RatingDelegate::MaximumRating ? before - 1 : before + 1;
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(rated, ProductModel::Rating), QVariant(after));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!box);
    // The cell shows the new value once the rows are laid out again.
    QApplication::processEvents();
    GridTableViewPrivate::get(view())->updateLayout(true);
    QCOMPARE(cell(1, ProductModel::Rating)->currentEditor()->value(), QVariant(after));
}

void tst_TavlonDemo::stockDelegateCommitsTypedTextWhenTheFocusLeaves()
{
    QStyledItemDelegate stock;
    GridTableColumn *product = column(ProductModel::Product);
    product->setEditorType(DelegateAdapterEditorType);
    auto *adapter = dynamic_cast<GridDelegateAdapterEditorRepository *>(product->editorRepository());
    QVERIFY(adapter);
    adapter->setDelegate(&stock);
    const int edited = modelRowAt(1);
    click(cell(1, ProductModel::Product));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    auto *edit = qobject_cast<QLineEdit *>(cell(1, ProductModel::Product)->currentEditor()->editWidget());
    QVERIFY(edit);
    edit->selectAll();
    type(QStringLiteral("Typed"));
    QCOMPARE(edit->text(), QStringLiteral("Typed"));
    // Another cell takes the focus; the edit commits.
    click(cell(2, ProductModel::Price));
    QVERIFY(!view()->isEditing());
    QCOMPARE(value(edited, ProductModel::Product), QVariant(QStringLiteral("Typed")));
    adapter->setDelegate(nullptr);
}

void tst_TavlonDemo::pastedLabelReachesTheModelAsPng()
{
    const int labelled = modelRowAt(1);
    QVERIFY(focusCell(1, ProductModel::Label));
    key(Qt::Key_Return);
    QVERIFY(view()->isEditing());
    QImage image(40, 12, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QApplication::clipboard()->setImage(image);
    QTest::keyClick(m_window->grid(), Qt::Key_V, Qt::ControlModifier);
    click(cell(2, ProductModel::Price));
    QVERIFY(!view()->isEditing());
    const QByteArray stored = model()->data(model()->index(labelled, ProductModel::Label), Qt::EditRole).toByteArray();
    QVERIFY(stored.startsWith("\x89PNG"));
    const QImage read = QImage::fromData(stored);
    QCOMPARE(read.size(), QSize(40, 12));
    QCOMPARE(read.pixelColor(5, 5), QColor(Qt::darkMagenta));
}

// A file whose parts table predates the supplier and picture columns keeps
// its parts, gains both columns and the suppliers, and shows them.
void tst_TavlonDemo::databaseFromAnOlderRunGainsTheNewColumns()
{
    cleanup();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.sqlite"));
    const QString connection = QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table %1 (id integer primary key, name text not null, "
                                          "price real, colour text)")
                               .arg(DemoWindow::tableName())));
        QVERIFY(query.exec(QStringLiteral("insert into %1 values (1, 'Kept', 2.5, 'red'), (2, 'Also', 1, 'zinc')")
                               .arg(DemoWindow::tableName())));
    }
    {
        DemoWindow window(file);
        auto *dbView = window.dbGrid()->view<DBGridTableView>();
        QCOMPARE(dbView->columnCount(), 6);
        QAbstractItemModel *parts = dbView->model();
        QCOMPARE(parts->rowCount(), 2);
        QCOMPARE(parts->index(0, 1).data().toString(), QStringLiteral("Kept"));
        auto *supplier = qobject_cast<GridTableColumn *>(dbView->column(DemoWindow::SupplierColumn));
        QCOMPARE(supplier->editorType(), int(TableEditorType));
        QVariant name;
        QVERIFY(supplier->dataBinding()->getValue(dbView->controller()->row(0), Qt::DisplayRole, name));
        QVERIFY(!name.toString().isEmpty());
        auto *picture = qobject_cast<GridTableColumn *>(dbView->column(DemoWindow::PictureColumn));
        QCOMPARE(picture->editorType(), int(PictureEditorType));
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connection);
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select count(*) from %1").arg(DemoWindow::supplierTableName())));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 5);
        QVERIFY(query.exec(QStringLiteral("select name, supplier, picture from %1 order by id")
                               .arg(DemoWindow::tableName())));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Kept"));
        QVERIFY(query.value(1).toInt() >= 1 && query.value(1).toInt() <= 5);
        QVERIFY(query.value(2).isNull());
    }
    QSqlDatabase::removeDatabase(connection);
}

// A supplier hovered in the lookup cell's popup and a click outside choose it;
// leaving the cell writes its key into the part, and the suppliers stay as they were.
void tst_TavlonDemo::statusLineSpeaksOfTheTabShown()
{
    QStatusBar *status = m_window->statusBar();
    GridTableView *products = m_window->grid()->view<GridTableView>();
    products->setFocusedRow(2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(status->currentMessage(), QStringLiteral("Row 3 of 5000"));

    DBGridTableView *database = showDatabaseTab();
    const int rows = database->controller()->sortedRowCount();
    QVERIFY(rows >= 1000);
    database->setFocusedRow(4, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(status->currentMessage(), QStringLiteral("Row 5 of %1 in demo.sqlite").arg(rows));
    // The other grid's focus moving meanwhile does not take the line over.
    products->setFocusedRow(7, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QCOMPARE(status->currentMessage(), QStringLiteral("Row 5 of %1 in demo.sqlite").arg(rows));

    m_window->tabs()->setCurrentIndex(DemoWindow::ProductsTab);
    QCOMPARE(status->currentMessage(), QStringLiteral("Row 8 of 5000"));
}

void tst_TavlonDemo::databaseLookupWritesThePickedSupplierKey()
{
    const QString suppliersQuery =
        QStringLiteral("select id, name from %1 order by id").arg(DemoWindow::supplierTableName());
    const QVariantList suppliersBefore = queryFile(suppliersQuery);
    QCOMPARE(suppliersBefore.size(), 10);
    DBGridTableView *dbView = showDatabaseTab();
    QAbstractItemModel *parts = dbView->model();
    const int id = parts->index(dbView->controller()->row(0)->modelRow(), 0).data().toInt();
    const QString partQuery =
        QStringLiteral("select supplier from %1 where id = %2").arg(DemoWindow::tableName()).arg(id);
    const QVariantList keyBefore = queryFile(partQuery);
    QCOMPARE(keyBefore.size(), 1);

    clickDbCell(dbCell(0, DemoWindow::SupplierColumn));
    QCOMPARE(dbView->focusedColumn(), int(DemoWindow::SupplierColumn));
    QTest::keyClick(m_window->dbGrid(), Qt::Key_Return);
    QVERIFY(dbView->isEditing());
    auto *box = qobject_cast<TableComboBox *>(dbView->editingCell()->widget());
    QVERIFY(box);
    auto *popupView = qobject_cast<GridTableView *>(box->popupView());
    QVERIFY(popupView);
    QAbstractItemModel *suppliers = popupView->model();
    QCOMPARE(suppliers->rowCount(), 5);
    QTest::keyClick(box, Qt::Key_F4);
    CustomComboBoxPopup *popup = box->popup();
    QTRY_VERIFY(popup->isVisible());
    // The popup lists the names, not the keys.
    QCOMPARE(popupView->columnCount(), 1);

    // Down the popup's grid until the pointer rests on a supplier the part does not have.
    Grid *popupGrid = box->grid();
    auto focusedKey = [&] {
        GridModelRow *focused = popupView->controller()->focusedRow();
        return focused ? suppliers->index(focused->modelRow(), 0).data() : QVariant();
    };
    for (int y = popupGrid->height() / 2; y < popupGrid->height(); y += 3) {
        if (focusedKey().isValid() && focusedKey() != keyBefore.first())
            break;
        const QPoint at(popupGrid->width() / 2, y);
        QMouseEvent move(QEvent::MouseMove, at, at, popupGrid->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(popupGrid, &move);
    }
    const QVariant picked = focusedKey();
    QVERIFY(picked.isValid());
    QVERIFY(picked != keyBefore.first());
    QVERIFY(popup->okButton()->isEnabled());

    // A click outside the popup closes it, and a click on another row leaves the cell.
    clickDbCell(dbCell(3, 1));
    QTRY_VERIFY(!popup->isVisible());
    if (dbView->isEditing())
        clickDbCell(dbCell(3, 1));
    QVERIFY(!dbView->isEditing());
    QCOMPARE(queryFile(partQuery), QVariantList() << picked);
    QCOMPARE(queryFile(suppliersQuery), suppliersBefore);
}

// A part's picture is painted into its cell.
void tst_TavlonDemo::databasePictureCellPaintsItsPicture()
{
    // A row away from the focused one, which is painted selected.
    DBGridTableView *dbView = showDatabaseTab();
    QAbstractItemModel *parts = dbView->model();
    const int id = parts->index(dbView->controller()->row(2)->modelRow(), 0).data().toInt();
    const QVariantList stored =
        queryFile(QStringLiteral("select picture from %1 where id = %2").arg(DemoWindow::tableName()).arg(id));
    QCOMPARE(stored.size(), 1);
    const QImage picture = QImage::fromData(stored.first().toByteArray());
    QVERIFY(!picture.isNull());
    const QColor colour = picture.pixelColor(0, 0);
    QVERIFY(colour != QColor(Qt::white));

    GridTableCellGraphic *pictureCell = dbCell(2, DemoWindow::PictureColumn);
    const QImage shown = m_window->dbGrid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixelColor(centerOf(pictureCell)), colour);
    // The text cell beside it has no such pixels.
    QVERIFY(shown.pixelColor(centerOf(dbCell(2, DemoWindow::SupplierColumn))) != colour);
}

void tst_TavlonDemo::databasePastedPictureReachesTheFileAsPng_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("hadPicture");
    QTest::newRow("replacing a picture") << 1 << true;
    QTest::newRow("into a null picture") << 7 << false;
}

// Ctrl+V in a picture cell and leaving the cell write the pasted picture into the file as PNG bytes.
void tst_TavlonDemo::databasePastedPictureReachesTheFileAsPng()
{
    QFETCH(int, id);
    QFETCH(bool, hadPicture);
    const QString pictureQuery =
        QStringLiteral("select picture from %1 where id = %2").arg(DemoWindow::tableName()).arg(id);
    QVariantList stored = queryFile(pictureQuery);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().isNull(), !hadPicture);

    DBGridTableView *dbView = showDatabaseTab();
    const int row = dbRowOfPart(id);
    QVERIFY(row >= 0);
    clickDbCell(dbCell(row, DemoWindow::PictureColumn));
    QCOMPARE(dbView->focusedRowIndex(), row);
    QTest::keyClick(m_window->dbGrid(), Qt::Key_Return);
    QVERIFY(dbView->isEditing());
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QApplication::clipboard()->setImage(image);
    QTest::keyClick(m_window->dbGrid(), Qt::Key_V, Qt::ControlModifier);
    clickDbCell(dbCell(row + 1, 1));
    QVERIFY(!dbView->isEditing());

    stored = queryFile(pictureQuery);
    QCOMPARE(stored.size(), 1);
    const QByteArray bytes = stored.first().toByteArray();
    QVERIFY(bytes.startsWith("\x89PNG"));
    const QImage read = QImage::fromData(bytes);
    QCOMPARE(read.size(), QSize(30, 20));
    QCOMPARE(read.pixelColor(4, 4), QColor(Qt::darkCyan));
}

TVL_TEST_MAIN(tst_TavlonDemo)
#include "tst_tavlondemo.moc"
