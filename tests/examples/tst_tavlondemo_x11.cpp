// The example's blob column on a real X server: its popup is a window of its
// own, which only a real window system places and closes the way a user sees it.

#include "testsupport.h"

#include "demowindow.h"
#include "productmodel.h"

#include "TavlonGrid.h"
#include "customcomboboxpopup.h"
#include "gridmodelcontroller.h"
#include "gridmodelrow.h"
#include "gridtablecellgraphic.h"
#include "gridvirtualtableengine.h"
#include "textcombobox.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QWindow>

using namespace Tavlon;

class tst_TavlonDemoX11 : public QObject
{
    Q_OBJECT

private slots:
    void blobCellEditsInItsPopup();
};

void tst_TavlonDemoX11::blobCellEditsInItsPopup()
{
    QTemporaryDir databaseDir;
    QVERIFY(databaseDir.isValid());
    DemoWindow window(databaseDir.filePath(QStringLiteral("demo.sqlite")));
    window.tabs()->setCurrentIndex(DemoWindow::ProductsTab);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Grid *grid = window.grid();
    grid->setFocus();
    auto *view = grid->view<GridTableView>();
    // Dragged next to the first column, so it is in sight on a small screen.
    view->setColumnVisualIndex(view->column(ProductModel::Description), 1);
    QApplication::processEvents();

    // The example opens grouped, its first group expanded: the first data row.
    GridModelRow *row = nullptr;
    for (int i = 0; !row && i < view->rowCount(); ++i) {
        if (!view->controller()->row(i)->isGroupRow())
            row = view->controller()->row(i);
    }
    QVERIFY(row);
    const int modelRow = row->modelRow();
    const QModelIndex index = view->model()->index(modelRow, ProductModel::Description);
    const QString before = index.data().toString();
    GridTableCellGraphic *cell = view->engine()->cellAt(row, ProductModel::Description);
    QVERIFY(cell);
    QVERIFY(!cell->widget());

    const QPoint cellInGrid = cell->mapPointToSite(QPoint(0, 0));
    QTest::mouseDClick(
        grid, Qt::LeftButton, Qt::NoModifier, cellInGrid + QPoint(cell->width() / 2, cell->height() / 2));
    QVERIFY(view->isEditing());
    auto *box = qobject_cast<TextComboBox *>(view->editingCell()->widget());
    QVERIFY(box);

    // A press on the box's arrow, where the cell renders it.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    cell = view->editingCell();
    const QPoint boxInGrid = cell->mapPointToSite(QPoint(cell->borderLeft(), cell->borderTop()));
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, boxInGrid + arrow.center());
    CustomComboBoxPopup *popup = box->popup();
    QTRY_VERIFY(popup->isVisible());
    QTest::mouseRelease(
        popup, Qt::LeftButton, Qt::NoModifier, popup->mapFromGlobal(grid->mapToGlobal(boxInGrid + arrow.center())));
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // Right under the cell, at its left edge.
    const QPoint cellOnScreen = grid->mapToGlobal(cell->mapPointToSite(QPoint(0, 0)));
    QCOMPARE(popup->frameGeometry().topLeft(), cellOnScreen + QPoint(0, box->height()));

    QTextEdit *edit = box->textEdit();
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(edit->viewport()->width() - 4, edit->viewport()->height() - 4));
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" typed"));
    QCOMPARE(edit->toPlainText(), before + QStringLiteral(" typed"));

    // A click elsewhere in the window closes the popup and keeps the text.
    // Through the window system, which routes it to the popup as a real click.
    QTest::mouseClick(
        window.windowHandle(), Qt::LeftButton, Qt::NoModifier, window.statusBar()->mapTo(&window, QPoint(10, 5)));
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(view->isCellModified());
    QCOMPARE(index.data().toString(), before);

    // Leaving the cell for another row commits it.
    GridTableCellGraphic *other = view->engine()->cellAt(view->controller()->row(2), ProductModel::Code);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        grid->mapTo(&window, other->mapPointToSite(QPoint(other->width() / 2, other->height() / 2))));
    QTRY_COMPARE(index.data().toString(), before + QStringLiteral(" typed"));
}

TVL_TEST_MAIN(tst_TavlonDemoX11)
#include "tst_tavlondemo_x11.moc"
