/*
 * Checks the top-level widgets shown while a column is dragged: an arrow and an image of the
 * column's section. The arrow test takes directions, sizes and pixel positions from a data table
 * and probes the widget's mask with them. The image tests either build the widget directly and
 * compare grabbed pixels, or run a drag through begin, moveTo and release and follow the widget of
 * its drag object.
 */
#include "columndrag.h"
#include "testsupport.h"

#include "columnarrowwidget.h"
#include "dragcolumnwidget.h"
#include "gridsortentry.h"
#include "gridtablecolumneditor.h"

#include <QBitmap>
#include <QLineEdit>
#include <QPainter>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

class LineEditHeaderEditor : public GridTableColumnEditor
{
public:
    QWidget *createWidget(GridTableColumnBase *) override
    {
        // Made without a parent and not kept here, so its lifetime is up to the caller.
        auto *edit = new QLineEdit;
        edit->setText(QStringLiteral("filter"));
        return edit;
    }
};

QImage imageOf(QWidget *widget)
{
    // QImage equality also compares the format, so both sides of a comparison are brought to the
    // same one, without alpha.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The drag image of the column's section, made as a drag makes it.
QImage dragImageOf(TableFixture &f, int column)
{
    // Grabbed without being shown and gone on return, so each call gives the column's look at that
    // moment.
    DragColumnWidget widget(f.column(column), f.column(column)->columnGraphic());
    return imageOf(&widget);
}

} // namespace

class tst_GridDragWidgets : public QObject
{
    Q_OBJECT

private slots:
    void arrowPointsItsWay_data();
    void arrowPointsItsWay();
    void floatWidgetsAreFramelessToolTips();
    void dragImageFollowsTheCursor();
    void dragImageShowsSortIndicatorNotIcon();
    void dragImageShowsTheHeaderEditor();
};

void tst_GridDragWidgets::arrowPointsItsWay_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("tip");
    QTest::addColumn<QPoint>("besideTipA");
    QTest::addColumn<QPoint>("besideTipB");
    // A 9 x 11 arrow has pixels 0..8 across and 0..10 down: the left tip is the middle of the left
    // edge, (0, 5), and the two other points are the corners of that edge.
    QTest::newRow("left") << int(ColumnArrowWidget::PointsLeft) << QSize(9, 11) << QPoint(0, 5) << QPoint(0, 0)
                          << QPoint(0, 10);
    QTest::newRow("right") << int(ColumnArrowWidget::PointsRight) << QSize(9, 11) << QPoint(8, 5) << QPoint(8, 0)
                           << QPoint(8, 10);
    QTest::newRow("up") << int(ColumnArrowWidget::PointsUp) << QSize(11, 9) << QPoint(5, 0) << QPoint(0, 0)
                        << QPoint(10, 0);
    QTest::newRow("down") << int(ColumnArrowWidget::PointsDown) << QSize(11, 9) << QPoint(5, 8) << QPoint(0, 8)
                          << QPoint(10, 8);
    QTest::newRow("other direction points down") << 7 << QSize(11, 9) << QPoint(5, 8) << QPoint(0, 8) << QPoint(10, 8);
}

void tst_GridDragWidgets::arrowPointsItsWay()
{
    QFETCH(int, direction);
    QFETCH(QSize, size);
    QFETCH(QPoint, tip);
    QFETCH(QPoint, besideTipA);
    QFETCH(QPoint, besideTipB);
    ColumnArrowWidget arrow(direction);
    QCOMPARE(arrow.pixmap().size(), size);
    QCOMPARE(arrow.size(), size);
    QCOMPARE(arrow.pos(), QPoint(0, 0));
    const QRegion shape = arrow.mask();
    // An empty mask would pass both checks beside the tip and a full rectangle the check of the
    // tip, so both are ruled out first.
    QVERIFY(!shape.isEmpty());
    QVERIFY(shape != QRegion(arrow.rect()));
    QVERIFY(QRegion(arrow.rect()).contains(shape.boundingRect()));
    QVERIFY(shape.contains(tip));
    QVERIFY(!shape.contains(besideTipA));
    QVERIFY(!shape.contains(besideTipB));
    // What shows is the arrow, not the magenta background.
    const QImage image = arrow.pixmap().toImage();
    QVERIFY(image.pixelColor(tip) != QColor(Qt::magenta));
}

void tst_GridDragWidgets::floatWidgetsAreFramelessToolTips()
{
    TableFixture f(6, 3);
    ColumnArrowWidget arrow(ColumnArrowWidget::PointsLeft);
    DragColumnWidget image(f.column(1), f.column(1)->columnGraphic());
    const QList<QWidget *> widgets = {&arrow, &image};
    for (QWidget *widget : widgets) {
        QCOMPARE(widget->parentWidget(), nullptr);
        QVERIFY(widget->isWindow());
        // Qt::ToolTip is a value of several bits, some shared with Qt::Popup, so the type is
        // masked out and compared whole.
        QCOMPARE(widget->windowFlags() & Qt::WindowType_Mask, Qt::ToolTip);
        QVERIFY(widget->windowFlags() & Qt::FramelessWindowHint);
    }
}

void tst_GridDragWidgets::dragImageFollowsTheCursor()
{
    TableFixture f(6, 3, QSize(500, 300));
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    GridGraphicPrimitive *section = f.column(1)->columnGraphic();
    const QSize startSize = section->geometry().size();
    ColumnDrag drag(&f.grid);
    // In the section's coordinates; begin() takes the grid's, and the drag object has to give back
    // the section's.
    const QPoint press(7, 5);
    drag.begin(section->mapPointToSite(press));
    GridTableDragColumnObject *object = drag.object();
    QVERIFY(object);
    QCOMPARE(object->pressPoint(), press);
    DragColumnWidget *image = object->dragWidget();
    QVERIFY(image->isVisible());
    QCOMPARE(image->size(), startSize);
    // The window system keeps the opacity in 8 bits.
    QVERIFY(qAbs(image->windowOpacity() - 0.7) < 0.5 / 255 + 1e-9);
    // The section changing its width during the drag does not change the image.
    f.column(1)->setWidth(120);
    const QList<QPoint> moves = {QPoint(30, 10), QPoint(200, 15), QPoint(-40, 120)};
    for (const QPoint &offset : moves) {
        drag.moveTo(f.grid.mapToGlobal(offset));
        // The pressed pixel stays under the cursor: with the cursor at (207, 20) the image is at
        // (200, 15).
        QCOMPARE(image->pos(), QCursor::pos() - press);
        QCOMPARE(image->size(), startSize);
    }
    drag.release();
    QCOMPARE(drag.object(), nullptr);
}

void tst_GridDragWidgets::dragImageShowsSortIndicatorNotIcon()
{
    TableFixture f(6, 3);
    const QImage plain = dragImageOf(f, 1);
    QPixmap iconPixmap(16, 16);
    iconPixmap.fill(Qt::red);
    f.column(1)->setIcon(QIcon(iconPixmap));
    f.column(1)->setIconApperance(2);
    QCOMPARE(dragImageOf(f, 1), plain);
    f.column(1)->setSortOrder(GridSortEntry::Ascending);
    const QImage sorted = dragImageOf(f, 1);
    QVERIFY(sorted != plain);
    // The indicator is what the section paints for the same order.
    f.column(1)->setIcon(QIcon());
    // Equal with the icon gone, so the icon had no part in the sorted image either.
    QCOMPARE(dragImageOf(f, 1), sorted);
}

void tst_GridDragWidgets::dragImageShowsTheHeaderEditor()
{
    TableFixture f(6, 3);
    // Without captions, the editor is what is left to tell the two sections apart.
    f.column(1)->setCaption(QString());
    f.column(2)->setCaption(QString());
    LineEditHeaderEditor editor;
    f.column(2)->setHeaderEditor(&editor);
    f.view->requestLayout();
    // A difference in size alone would make the images unequal, whether or not the editor is
    // painted.
    QCOMPARE(f.column(1)->columnGraphic()->geometry().size(), f.column(2)->columnGraphic()->geometry().size());
    QVERIFY(!f.grid.testAttribute(Qt::WA_WState_InPaintEvent));
    const QImage plain = dragImageOf(f, 1);
    const QImage withEditor = dragImageOf(f, 2);
    QVERIFY(!f.grid.testAttribute(Qt::WA_WState_InPaintEvent));
    QVERIFY(withEditor != plain);
    // Set before the paint, the attribute is set after it too.
    f.grid.setAttribute(Qt::WA_WState_InPaintEvent, true);
    dragImageOf(f, 2);
    // Merely clearing the attribute after painting would pass the earlier check; this one needs
    // the previous value restored.
    QVERIFY(f.grid.testAttribute(Qt::WA_WState_InPaintEvent));
    f.grid.setAttribute(Qt::WA_WState_InPaintEvent, false);
    // The editor is destroyed before the fixture, so the column has to let go of it first.
    f.column(2)->setHeaderEditor(nullptr);
}

TVL_TEST_MAIN(tst_GridDragWidgets)
#include "tst_griddragwidgets.moc"
