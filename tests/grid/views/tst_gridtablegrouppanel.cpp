/*
 * Tests for the group panel of a table grid: what it paints between its column boxes and which
 * drags it lets in. Each test builds its own fixture of 24 rows and 4 columns and reaches the
 * panel through the header. The painting test compares the panel's own paint with that of its base
 * class pixel by pixel, so the connector lines must be the sole difference. The drop tests call
 * acceptDrop() directly with a drag object and then read the outcome from its result and, for
 * column drags, from the object.
 */
#include "columndrag.h"
#include "testsupport.h"

#include "gridcolumnelementgraphic.h"
#include "gridgrouppanelgraphic.h"
#include "gridtablegrouppanelgraphic.h"

#include <QPainter>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

QVariant groupValues(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Row 5 gives 5 % 2 = 1 in column 0 and 5 % 4 = 1 in column 2. The values repeat within the 24
    // rows, so each column can form groups.
    return row % (column + 2);
}

// The panel's own paint (children not included), or the base panel's.
QImage paintPanel(GridTableGroupPanelGraphic *panel, bool basePaint)
{
    QImage image(panel->geometry().size(), QImage::Format_RGB32);
    // Both paints start from the same white, so a pixel can differ only where the two paintEvent()
    // calls differ.
    image.fill(Qt::white);
    QPainter painter(&image);
    if (basePaint)
        panel->GridGroupPanelGraphic::paintEvent(&painter);
    else
        panel->paintEvent(&painter);
    return image;
}

} // namespace

class tst_GridTableGroupPanel : public QObject
{
    Q_OBJECT

private slots:
    void connectorLinesJoinTheBoxes_data();
    void connectorLinesJoinTheBoxes();
    void refusesColumnsThatMayNotGroup_data();
    void refusesColumnsThatMayNotGroup();
    void onlyAColumnDragIsAccepted();
};

void tst_GridTableGroupPanel::connectorLinesJoinTheBoxes_data()
{
    QTest::addColumn<int>("groups");
    QTest::newRow("no box") << 0;
    QTest::newRow("one box") << 1;
    QTest::newRow("two boxes") << 2;
    QTest::newRow("three boxes") << 3;
}

void tst_GridTableGroupPanel::connectorLinesJoinTheBoxes()
{
    QFETCH(int, groups);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    for (int i = 0; i < groups; ++i)
        f.column(i)->setGroupIndex(i);
    f.view->requestLayout();
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    QCOMPARE(panel->columnGraphics().size(), groups);

    QVector<QPoint> line;
    // One line joins each neighbouring pair, so 0 or 1 box gives none and three boxes give two. A
    // box with right 99 and bottom 20 gives x 95 for y 21 to 24, then y 24 for x 95 to 105.
    for (int i = 0; i + 1 < groups; ++i) {
        const QRect box = panel->columnGraphicAt(i)->geometry();
        for (int y = box.bottom() + 1; y <= box.bottom() + 4; ++y)
            line.append(QPoint(box.right() - 4, y));
        for (int x = box.right() - 4; x <= box.right() + 6; ++x)
            line.append(QPoint(x, box.bottom() + 4));
    }
    const QImage base = paintPanel(panel, true);
    const QImage image = paintPanel(panel, false);
    // Black on the lines, the base panel everywhere else.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint p(x, y);
            if (line.contains(p))
                QCOMPARE(image.pixelColor(p), QColor(Qt::black));
            else if (image.pixel(p) != base.pixel(p))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs from the base panel").arg(x).arg(y)));
        }
    }
    if (groups >= 2) {
        // Through the site, with the boxes painted over the panel.
        const QImage grid = f.grid.grab().toImage();
        const QRect box = panel->columnGraphicAt(0)->geometry();
        // A point on the upright part of the first line, mapped because the grabbed picture uses
        // the site's coordinates.
        const QPoint p = panel->mapPointToSite(QPoint(box.right() - 4, box.bottom() + 3));
        QCOMPARE(grid.pixelColor(p), QColor(Qt::black));
    }
}

void tst_GridTableGroupPanel::refusesColumnsThatMayNotGroup_data()
{
    QTest::addColumn<bool>("optionGrouping");
    QTest::addColumn<bool>("columnGrouping");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("allowed") << true << true << true;
    QTest::newRow("options' column grouping off") << false << true << false;
    QTest::newRow("column's grouping off") << true << false << false;
}

void tst_GridTableGroupPanel::refusesColumnsThatMayNotGroup()
{
    QFETCH(bool, optionGrouping);
    QFETCH(bool, columnGrouping);
    QFETCH(bool, accepted);
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    // Switching the options' grouping off ungroups everything, so it goes off first.
    f.options()->setColumnGroupingEnabled(optionGrouping);
    f.column(2)->setGroupingEnabled(columnGrouping);
    // The box a drop may land on, whatever the permissions.
    f.view->setColumnGroupIndex(f.column(0), 0);
    f.view->requestLayout();
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    GridColumnElementGraphic *box = panel->columnGraphicAt(0);
    QVERIFY(box);

    GridGraphicPrimitive *section = f.column(2)->columnGraphic();
    std::unique_ptr<GridDragDropObject> drag(f.column(2)->createDragObject(QPoint(5, 5), section));
    auto *columnDrag = qobject_cast<GridTableDragColumnObject *>(drag.get());
    QVERIFY(columnDrag);
    // Past the box on the panel, and on the right half of the box: both group after column 0.
    const QPoint panelPoint(box->geometry().right() + 40, 5);
    QCOMPARE(panel->acceptDrop(panelPoint, drag.get()), accepted);
    // Column 0 holds group index 0, so a drop after it must give 1; a refused drop leaves -1.
    QCOMPARE(columnDrag->groupInsertIndex(), accepted ? 1 : -1);
    QCOMPARE(columnDrag->downArrow()->isVisible(), accepted);
    // The second drop must not be judged by the target that the first one left in the shared drag
    // object.
    columnDrag->resetTarget();
    QCOMPARE(box->acceptDrop(QPoint(box->width() - 3, box->height() / 2), drag.get()), accepted);
    QCOMPARE(columnDrag->groupInsertIndex(), accepted ? 1 : -1);
}

void tst_GridTableGroupPanel::onlyAColumnDragIsAccepted()
{
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    // A plain drag object is no GridTableDragColumnObject, so the panel and a column header must
    // both turn it away, although this grid's grouping is left at its defaults.
    GridDragDropObject plain(f.column(1)->columnGraphic());
    QVERIFY(!panel->acceptDrop(QPoint(20, 5), &plain));
    QVERIFY(!static_cast<GridGraphicPrimitive *>(f.column(2)->columnGraphic())->acceptDrop(QPoint(5, 5), &plain));
}

TVL_TEST_MAIN(tst_GridTableGroupPanel)
#include "tst_gridtablegrouppanel.moc"
