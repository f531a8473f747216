/*
 * Checks what a column does by itself: its defaults, when it calls its view, how it limits a width
 * and what a new binding holds. Each case installs a RecordingView in a Grid and builds a
 * RecordingColumn on the stack, with a list of its own. Calls from the column to the view show up
 * in the view's log, which is cleared first where entries from setup would disturb the comparison.
 */
#include "recordingview.h"

#include "testsupport.h"

using namespace Tavlon;
using namespace TavlonTest;

class tst_GridColumnBase : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void textAlignmentReachesTheViewOnlyOnChange();
    void setVisibleAlwaysTellsTheView();
    void clampWidth_data();
    void clampWidth();
    void createDataBindingBindsToNoColumnYet();
};

void tst_GridColumnBase::defaults()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QStringList log;
    // Declared last, so it is destroyed before its list and before the grid.
    RecordingColumn column(view, "Name", &log);
    QCOMPARE(column.caption(), QStringLiteral("Name"));
    // 0x80 for vertical centre plus 0x02 for right.
    QCOMPARE(int(column.textAlignment()), 0x82);
    QCOMPARE(column.textElideMode(), Qt::ElideRight);
    QCOMPARE(column.iconApperance(), 2);
    QVERIFY(column.icon().isNull());
    QCOMPARE(column.dataBinding(), nullptr);
    QCOMPARE(column.columnGraphic(), nullptr);
    QCOMPARE(column.columnIndex(), -1); // not one of the view's columns
}

void tst_GridColumnBase::textAlignmentReachesTheViewOnlyOnChange()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QStringList log;
    RecordingColumn column(view, "Name", &log);
    view->log.clear();
    // Right and vertically centred is already the default, so the view must hear nothing.
    column.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(view->log, QStringList());
    column.setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(view->log, QStringList({"columnAlignmentChanged:Name"}));
    QCOMPARE(int(column.textAlignment()), int(Qt::AlignLeft | Qt::AlignVCenter));
}

void tst_GridColumnBase::setVisibleAlwaysTellsTheView()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QStringList log;
    RecordingColumn column(view, "Name", &log);
    view->log.clear();
    column.setVisible(true);
    // The same value again must still reach the view, so the column may not filter repeats.
    column.setVisible(true);
    QCOMPARE(view->log, QStringList({"setColumnVisible:Name:true", "setColumnVisible:Name:true"}));
    // The view's answer counts, not the flag last set.
    view->visible[&column] = false;
    QVERIFY(!column.isVisible());
}

void tst_GridColumnBase::clampWidth_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    QTest::newRow("below the minimum") << 20 << 100 << 10 << 20;
    QTest::newRow("inside") << 20 << 100 << 65 << 65;
    QTest::newRow("above the maximum") << 20 << 100 << 500 << 100;
    // With limits 120 and 100, width 10 is raised to 120 and then cut to 100. The maximum has to
    // be applied last; the other order would give 120.
    QTest::newRow("maximum wins over a larger minimum, small") << 120 << 100 << 10 << 100;
    QTest::newRow("maximum wins over a larger minimum, large") << 120 << 100 << 500 << 100;
}

void tst_GridColumnBase::clampWidth()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, width);
    QFETCH(int, expected);
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QStringList log;
    RecordingColumn column(view, "Name", &log);
    // Changed after construction, so clampWidth() has to ask for the limits when it is called.
    column.minimum = minimum;
    column.maximum = maximum;
    QCOMPARE(column.clampWidth(width), expected);
}

void tst_GridColumnBase::createDataBindingBindsToNoColumnYet()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    QStringList log;
    RecordingColumn column(view, "Name", &log);
    // There is no binding before this call; defaults() finds a null pointer.
    column.createDataBinding();
    QVERIFY(column.dataBinding());
    // -1 stands for no model column and lasts until setColumn(), which
    // RecordingView::createColumn() calls right away.
    QCOMPARE(column.dataBinding()->column(), -1);
}

TVL_TEST_MAIN(tst_GridColumnBase)
#include "tst_gridcolumnbase.moc"
