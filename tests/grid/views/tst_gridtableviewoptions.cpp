/*
 * Checks the option object of a table view: its default values, and what a setter changes in the
 * options themselves, in the view's geometry and in the controller's grouping and selection. Every
 * test builds its own TableFixture, so no option set in one test reaches the next. The header,
 * grouping and grid-line tests set an option and measure the result straight away. No explicit
 * layout request stands between the two, so a setter that stopped laying the view out would fail
 * here.
 */
#include "tablefixture.h"
#include "grideditorrepository.h"
#include "testsupport.h"

#include <QStyle>
#include <QStyleOptionViewItem>

using namespace Tavlon;
using namespace TavlonTest;

// Qt Test runs the private slots in the order declared, so a test missing from this list is not
// run. A slot ending in _data fills the table for the slot of the same name, which then runs once
// per row.
class tst_GridTableViewOptions : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void gridLineColorComesFromTheStyle();
    void appearanceStyleOneAndBack();
    void groupPaletteIsStoredOnFirstUse();
    void selectionModeFourIsSingle();
    void hidingTheColumnHeaderKeepsColumnsAndCells();
    void quickCustomizationTakesTheButtonsPlace();
    void groupingOffUngroupsThroughTheView_data();
    void groupingOffUngroupsThroughTheView();
    void layoutSettersLayTheViewOut();
};

// Nothing is set before the checks, so these are the values an untouched view reports once it sits
// in a grid. Enumerators are cast to int to match the getters, since QCOMPARE is strict about
// types.
void tst_GridTableViewOptions::defaults()
{
    TableFixture f(3, 2);
    const GridTableViewOptions *o = f.options();
    QCOMPARE(o->isColumnAutoWidth(), false);
    QCOMPARE(o->isColumnHeaderVisible(), true);
    QCOMPARE(o->isQuickCustomizationEnabled(), true);
    QCOMPARE(o->isColumnToolTipEnabled(), true);
    QCOMPARE(o->quickCustomizationMaxRows(), 0);
    QCOMPARE(o->fixedSeparatorColor(), QColor(Qt::black));
    QCOMPARE(o->fixedSeparatorWidth(), 2);
    QCOMPARE(o->isColumnRemovingEnabled(), true);
    QCOMPARE(o->isColumnDraggingEnabled(), true);
    QCOMPARE(o->isHideGroupedColumns(), true);
    QCOMPARE(o->isColumnSizingEnabled(), true);
    QCOMPARE(o->isColumnGroupingEnabled(), true);
    QCOMPARE(o->gridLines(), int(GridTableViewOptions::BothGridLines));
    QCOMPARE(o->gridLineWidth(), 1);
    QCOMPARE(o->gridLineBrush().style(), Qt::SolidPattern);
    QCOMPARE(o->isAlternatingRows(), true);
    QCOMPARE(o->minimumHeaderHeight(), -1);
    QCOMPARE(o->minimumGroupRowHeight(), 0);
    QCOMPARE(o->appearanceStyle(), int(GridTableViewOptions::StandardAppearance));
    QCOMPARE(o->reservedStyle(), 0);
    QCOMPARE(o->cellPalette(), QPalette());
    QCOMPARE(o->cellFont(), QFont());
    QCOMPARE(o->isFooterVisible(), false);
    QCOMPARE(o->isGroupFootersVisible(), false);
    QCOMPARE(o->newRowPlace(), int(GridTableViewOptions::NoNewRow));
    QCOMPARE(o->newRowText(), QStringLiteral("Click here to add a new row"));
    QCOMPARE(o->selectionMode(), int(GridTableViewOptions::SingleRowSelection));
    QCOMPARE(o->isFocusedRowPanelVisible(), false);
    QCOMPARE(o->isRowAutoHeight(), false);
    QCOMPARE(o->isNewRowOpacityFixed(), 0);
    QCOMPARE(o->newRowAnimationInterval(), 70);
    QCOMPARE(o->newRowOpacity(), 0.3);
    QCOMPARE(o->isHeaderMenuDisabled(), false);
    QCOMPARE(o->isSummaryMenuDisabled(), false);
    QCOMPARE(o->focusFollowsMouse(), false);
    QCOMPARE(o->isImmediateScroll(), false);
    // The grid installs the view with both bars as needed.
    QCOMPARE(o->scrollBars(), int(GridViewOptions::ScrollBarsAsNeeded));
}

void tst_GridTableViewOptions::gridLineColorComesFromTheStyle()
{
    TableFixture f(3, 2);
    QStyleOptionViewItem option;
    option.initFrom(&f.grid);
    // styleHint() returns the colour packed in an int, so it is cast to QRgb before fromRgba()
    // unpacks it, alpha included. The option is filled from the grid first because a style may
    // take the colour from the option's palette.
    const QColor expected
        = QColor::fromRgba(QRgb(f.grid.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &f.grid)));
    QCOMPARE(f.options()->gridLineColor(), expected);
}

void tst_GridTableViewOptions::appearanceStyleOneAndBack()
{
    TableFixture f(3, 2);
    GridTableViewOptions *o = f.options();
    o->setAppearanceStyle(GridTableViewOptions::FlatAppearance);
    QCOMPARE(o->gridLines(), int(GridTableViewOptions::HorizontalGridLines));
    QCOMPARE(o->gridLineColor(), QColor(QStringLiteral("#E3EFFF")));
    QCOMPARE(o->isAlternatingRows(), false);
    QCOMPARE(o->isQuickCustomizationEnabled(), false);
    QCOMPARE(o->backgroundColor(), QColor(Qt::white));
    QCOMPARE(o->isTransparentBackground(), false);
    // The button's width follows the option: 0 pixels while quick customization is off, 15 once it
    // is on again.
    QCOMPARE(f.view->quickButtonWidth(), 0);

    // The way back is not a full undo: alternation, quick customization and transparency return,
    // but a caller who wants both grid lines again has to set them.
    o->setAppearanceStyle(GridTableViewOptions::StandardAppearance);
    QCOMPARE(o->isAlternatingRows(), true);
    QCOMPARE(o->isQuickCustomizationEnabled(), true);
    QCOMPARE(o->isTransparentBackground(), true);
    QCOMPARE(f.view->quickButtonWidth(), 15);
    // Lines and their colour stay as style 1 left them.
    QCOMPARE(o->gridLines(), int(GridTableViewOptions::HorizontalGridLines));
    QCOMPARE(o->gridLineColor(), QColor(QStringLiteral("#E3EFFF")));
}

void tst_GridTableViewOptions::groupPaletteIsStoredOnFirstUse()
{
    TableFixture f(3, 2);
    GridTableViewOptions *o = f.options();
    QPalette gridPalette = f.grid.palette();
    // This first read is what stores entry 3, so it has to come before the grid's palette changes.
    // Entry 4 is first read after the change and therefore starts with the red Dark colour.
    QCOMPARE(o->groupPalette(3), gridPalette);
    // Stored: a later change of the grid's palette does not reach it.
    QPalette changed = gridPalette;
    changed.setColor(QPalette::Dark, Qt::red);
    f.grid.setPalette(changed);
    QCOMPARE(o->groupPalette(3), gridPalette);
    QCOMPARE(o->groupPalette(4), changed);
    o->setGroupPalette(3, changed);
    QCOMPARE(o->groupPalette(3), changed);
}

void tst_GridTableViewOptions::selectionModeFourIsSingle()
{
    TableFixture f(5, 2);
    GridTableViewOptions *o = f.options();
    // Both multi modes are set first, so that mode 4 has to take the view out of multi-selection
    // and not merely leave it as it was.
    for (int mode : {GridTableViewOptions::MultiRowSelection, GridTableViewOptions::MultiCellSelection}) {
        o->setSelectionMode(mode);
        QVERIFY(o->isMultiSelection());
    }
    o->setSelectionMode(4);
    QVERIFY(!o->isMultiSelection());
    // No anchors in a single mode: a Shift-click selects the clicked cell alone.
    f.view->setFocusedCell(1, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->setFocusedCell(3, 0, Qt::ShiftModifier, GridEditorRepository::NoTrigger);
    // A range from 1 to 3 would mean that Shift still extended the selection from the first click.
    // The one pending range has to start and end at row 3.
    QCOMPARE(f.controller()->pendingSelection().size(), 1);
    QCOMPARE(f.controller()->pendingSelection().first().startRowIndex(), 3);
    QCOMPARE(f.controller()->pendingSelection().first().endRowIndex(), 3);
}

void tst_GridTableViewOptions::hidingTheColumnHeaderKeepsColumnsAndCells()
{
    TableFixture f(10, 3);
    const int headerHeight = f.header()->height();
    const int rowsTop = f.view->rowsGraphic()->geometry().top();
    f.options()->setColumnHeaderVisible(false);
    // columnAreaHeight() is read after the hiding, so it has to go on reporting the height the
    // header has just lost for this sum to hold.
    QCOMPARE(f.header()->height(), headerHeight - f.header()->columnAreaHeight());
    QVERIFY(!f.header()->quickButton()->isVisible());
    for (int i = 0; i < 3; ++i) {
        // Two visibilities part here: the column itself stays visible and keeps its cells, while
        // its graphic in the header is hidden.
        QVERIFY(f.column(i)->isVisible());
        QVERIFY(!f.column(i)->columnGraphic()->isVisible());
        QVERIFY(f.cell(0, i));
    }
    QVERIFY(f.view->rowsGraphic()->geometry().top() < rowsTop);

    f.options()->setColumnHeaderVisible(true);
    QCOMPARE(f.header()->height(), headerHeight);
    QCOMPARE(f.view->rowsGraphic()->geometry().top(), rowsTop);
    QVERIFY(f.header()->quickButton()->isVisible());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(f.column(i)->columnGraphic()->isVisible());
        QVERIFY(f.cell(0, i));
    }
}

void tst_GridTableViewOptions::quickCustomizationTakesTheButtonsPlace()
{
    TableFixture f(3, 2);
    // The first column header starts right of the 15-pixel button and moves to 0 when the button
    // goes.
    QCOMPARE(f.column(0)->columnGraphic()->geometry().left(), 15);
    f.options()->setQuickCustomizationEnabled(false);
    QCOMPARE(f.view->quickButtonWidth(), 0);
    QCOMPARE(f.column(0)->columnGraphic()->geometry().left(), 0);
    QVERIFY(!f.header()->quickButton()->isVisible());
}

void tst_GridTableViewOptions::groupingOffUngroupsThroughTheView_data()
{
    // Either switch must lead to the same result, so one test body serves both and the flag picks
    // the setter.
    QTest::addColumn<bool>("columnGrouping");
    QTest::newRow("column grouping") << true;
    QTest::newRow("grouping") << false;
}

void tst_GridTableViewOptions::groupingOffUngroupsThroughTheView()
{
    QFETCH(bool, columnGrouping);
    // Column 0 holds row % 2, so the six rows fall into two groups, 0 and 1. Other roles get an
    // empty QVariant, which keeps the numbers from being taken for an alignment or a colour.
    TableFixture f(6, 3, [](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return column == 0 ? QVariant(row % 2) : QVariant(row);
    });
    f.column(0)->setGroupIndex(0);
    QCOMPARE(f.view->groupColumnCount(), 1);
    QVERIFY(f.controller()->isGrouped());
    if (columnGrouping)
        f.options()->setColumnGroupingEnabled(false);
    else
        f.options()->setGroupingEnabled(false);
    // Ungrouping has to reach three places: the view's list of group columns, the column's own
    // index, which returns to -1, and the controller's rows.
    QCOMPARE(f.view->groupColumnCount(), 0);
    QCOMPARE(f.column(0)->groupIndex(), -1);
    QVERIFY(!f.controller()->isGrouped());
    // The rows are data rows again, laid out without group rows.
    QCOMPARE(f.controller()->rowCount(), 6);
    QVERIFY(!f.controller()->row(0)->isGroupRow());
}

void tst_GridTableViewOptions::layoutSettersLayTheViewOut()
{
    TableFixture f(10, 2);
    // This height includes the horizontal grid line, 1 pixel wide by default. Vertical lines alone
    // take that pixel away, so a row of 20 would become 19.
    const int rowHeight = f.view->dataRowHeight();
    f.options()->setGridLines(GridTableViewOptions::VerticalGridLines);
    QCOMPARE(f.view->dataRowHeight(), rowHeight - 1);
    QCOMPARE(f.slotOf(1)->rect().top() - f.slotOf(0)->rect().top(), rowHeight - 1);
    f.options()->setGridLines(GridTableViewOptions::BothGridLines);
    f.options()->setGridLineWidth(3);
    // The distance between two slot tops is one full row. With 3-pixel lines a row of 20 becomes
    // 20 - 1 + 3 = 22, hence the + 2.
    QCOMPARE(f.slotOf(1)->rect().top() - f.slotOf(0)->rect().top(), rowHeight + 2);
    f.options()->setFooterVisible(true);
    QVERIFY(f.view->footerGraphic()->isVisible());
    QCOMPARE(f.view->footerGraphic()->height(), f.view->summaryRowHeight());
    // QRect::bottom() is top + height - 1, so the + 1 makes the footer begin on the pixel right
    // under the rows, with neither gap nor overlap.
    QCOMPARE(f.view->rowsGraphic()->geometry().bottom() + 1, f.view->footerGraphic()->geometry().top());
}

// The test class has Q_OBJECT and is defined in a .cpp, so the moc output has to be included
// below, after the class definition.
TVL_TEST_MAIN(tst_GridTableViewOptions)
#include "tst_gridtableviewoptions.moc"
