/*
 * Checks the geometry of a banded header and how the rest of the grid follows it: band rows by
 * nesting depth, column rows inside a band, the quick buttons, and the data and footer cells
 * below. The tests change bands, rows or options on a fixture, run its layout, and compare section
 * rectangles with the view's own row heights, so most expected values are relative rather than
 * fixed pixels. A change of layout has to be followed by layout() before geometry is read. The
 * last test covers the option defaults and the permissions derived from them.
 */
#include "bandedfixture.h"
#include "gridsectionpainting.h"
#include "gridsortentry.h"
#include "gridtabledatarowgraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablegroupsummarygraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview_p.h"
#include "testsupport.h"

#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

class tst_GridBandedHeader : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the style exists by the time a fixture asks for it.
    void initTestCase()
    {
        initApplication();
        m_style.reset(QStyleFactory::create(QStringLiteral("Fusion")));
    }
    void bandRowsFollowNesting();
    void hiddenBandsHeader();
    void onlyBandQuickButton();
    void emptyRowTakesNoHeight();
    void rowSpanPushesRowsDown();
    void bandMinimumHeight();
    void bandSectionStyle();
    void clickOnBandSortsNothing();
    void cellsSitOnTheirSectionsLine();
    void footerCellsByLine();
    void stretchedRowCellsFollowSections();
    void hiddenBandHidesFooterCells();
    void optionDefaultsAndEffects();

private:
    // QWidget::setStyle() does not take ownership, so the style stays with the test object and
    // outlives the fixtures, which are local to the test functions.
    void useFusion(BandedFixture &f) { f.grid.setStyle(m_style.get()); }
    std::unique_ptr<QStyle> m_style;
};

// A leaf band stretches down to the columns. C1 has no children while its sibling C2 has G below
// it, so C1 is two band rows high. With rows of 20 pixels and T at 0, C1 covers 20 to 59, C2 20 to
// 39, G 40 to 59, and the columns start at 60.
void tst_GridBandedHeader::bandRowsFollowNesting()
{
    BandedFixture f(20, 3);
    useFusion(f);
    // The fixture comes with a band of its own, which would add a section beside the tree under
    // test.
    f.view->removeBand(0);
    GridTableBand *t = f.addBand(QStringLiteral("T"));
    GridTableBand *c1 = f.addBand(QStringLiteral("C1"), t);
    GridTableBand *c2 = f.addBand(QStringLiteral("C2"), t);
    GridTableBand *g = f.addBand(QStringLiteral("G"), c2);
    f.put(0, c1);
    f.put(1, g);
    f.put(2, g);
    f.layout();
    const int bandRow = f.view->columnRowHeight(t);
    QCOMPARE(t->visibleNestingDepth(), 2);
    const QRect top = f.sectionRect(t);
    QCOMPARE(top.height(), bandRow);
    QCOMPARE(f.sectionRect(c1).height(), 2 * bandRow);
    // QRect::bottom() is the last row inside the rectangle, so the neighbour below starts one
    // further; right() works the same way.
    QCOMPARE(f.sectionRect(c1).top(), top.bottom() + 1);
    QCOMPARE(f.sectionRect(c2).height(), bandRow);
    QCOMPARE(f.sectionRect(g).height(), bandRow);
    QCOMPARE(f.sectionRect(g).top(), f.sectionRect(c2).bottom() + 1);
    QCOMPARE(f.sectionRect(c2).left(), f.sectionRect(c1).right() + 1);
    // Three band rows, then the columns.
    QCOMPARE(f.header()->columnAreaTop(), top.top() + 3 * bandRow);
    QCOMPARE(f.sectionRect(f.column(0)).top(), f.header()->columnAreaTop());
    QCOMPARE(f.sectionRect(f.column(1)).left(), f.sectionRect(g).left());
    QCOMPARE(f.sectionRect(c1).width(), f.sectionRect(f.column(0)).width());
}

// Without the bands' header the columns move up to where the bands began, and switching it on
// again restores the layout.
void tst_GridBandedHeader::hiddenBandsHeader()
{
    BandedFixture f(20, 3);
    useFusion(f);
    f.layout();
    GridTableBand *band = f.band(0);
    const QRect bandRect = f.sectionRect(band);
    const int origin = bandRect.top();
    QVERIFY(f.header()->columnAreaTop() > origin);
    f.options()->setBandsHeaderVisible(false);
    f.layout();
    QCOMPARE(f.header()->columnAreaTop(), origin);
    QCOMPARE(f.sectionRect(f.column(0)).top(), origin);
    QVERIFY(!band->headerGraphic()->isVisible());
    // The hidden band section keeps its old rectangle, so visibility has to be asked of the
    // section and not read from its geometry.
    QCOMPARE(f.sectionRect(band), bandRect);
    QVERIFY(!f.header()->bandQuickButton()->isVisible());
    f.options()->setBandsHeaderVisible(true);
    f.layout();
    QVERIFY(band->headerGraphic()->isVisible());
    QCOMPARE(f.sectionRect(f.column(0)).top(), bandRect.bottom() + 1);
}

// The two quick buttons share one strip at the left of the header. It has no width when both are
// off, and one enabled button is enough to give both their 15 pixels.
void tst_GridBandedHeader::onlyBandQuickButton()
{
    BandedFixture f(20, 3);
    f.options()->setQuickCustomizationEnabled(false);
    f.options()->setBandQuickCustomizationEnabled(false);
    f.layout();
    QCOMPARE(f.header()->quickButtonWidth(), 0);
    QVERIFY(!f.header()->quickButton()->isVisible());
    f.options()->setBandQuickCustomizationEnabled(true);
    f.layout();
    QCOMPARE(f.header()->quickButtonWidth(), 15);
    QCOMPARE(f.header()->quickButton()->width(), 15);
    QCOMPARE(f.header()->bandQuickButton()->width(), 15);
    QVERIFY(f.header()->quickButton()->isVisible());
    QVERIFY(f.header()->bandQuickButton()->isVisible());
    // The first band starts right after the strip.
    QCOMPARE(f.sectionRect(f.band(0)).left(), 15);
    // The disabled column button is an empty section: a press opens nothing.
    f.grid.show();
    f.click(BandedFixture::centerOf(f.header()->quickButton()));
    QVERIFY(!f.header()->quickButton()->popup()->isVisible());
    f.click(BandedFixture::centerOf(f.header()->bandQuickButton()));
    QVERIFY(f.header()->bandQuickButton()->popup()->isVisible());
    // The popup is closed again so that it does not stay open when the test ends.
    f.header()->bandQuickButton()->popup()->hide();
}

// Three row indexes are in use but just two rows have a visible column, so the header is two rows
// high.
void tst_GridBandedHeader::emptyRowTakesNoHeight()
{
    BandedFixture f(20, 3);
    useFusion(f);
    f.column(1)->setRowIndex(1);
    f.column(2)->setRowIndex(2);
    QCOMPARE(f.column(2)->rowIndex(), 2);
    // Row 1 holds only a hidden column.
    f.column(1)->setVisible(false);
    f.layout();
    const int rowHeight = f.view->columnRowHeight(nullptr);
    const QRect row0 = f.sectionRect(f.column(0));
    QCOMPARE(f.sectionRect(f.column(2)).top(), row0.bottom() + 1);
    QCOMPARE(f.header()->columnAreaHeight(), 2 * rowHeight);
    // The column was given row index 2, yet its shown line is 1: bandRowIndex() does not count the
    // row whose column is hidden.
    QCOMPARE(f.column(2)->bandRowIndex(), 1);
    QCOMPARE(f.view->rowLineCount(), 2);
}

void tst_GridBandedHeader::rowSpanPushesRowsDown()
{
    BandedFixture f(20, 2);
    useFusion(f);
    f.column(1)->setRowIndex(1);
    f.column(0)->setRowSpan(2);
    f.layout();
    const int rowHeight = f.view->columnRowHeight(nullptr);
    const int top = f.header()->columnAreaTop();
    QCOMPARE(f.sectionRect(f.column(0)).height(), 2 * rowHeight);
    QCOMPARE(f.sectionRect(f.column(1)).top(), top + 2 * rowHeight);
    QCOMPARE(f.view->rowLineCount(), 3);
    QCOMPARE(f.column(1)->bandRowIndex(), 2);
    QCOMPARE(f.header()->columnAreaHeight(), 3 * rowHeight);
    // A data row adds one horizontal line per text line: with lines of 20 pixels and a line width
    // of 1 it is 60 + 3 = 63 high.
    QCOMPARE(f.view->dataRowHeight(), 3 * rowHeight + 3 * f.options()->horizontalLineWidth());
}

// The minimum applies to each band row, not to the header as a whole. T and its children form two
// rows, so the columns start 2 * 60 = 120 below the top of T.
void tst_GridBandedHeader::bandMinimumHeight()
{
    BandedFixture f(20, 3);
    f.view->removeBand(0);
    GridTableBand *t = f.addBand(QStringLiteral("T"));
    GridTableBand *c = f.addBand(QStringLiteral("C"), t);
    GridTableBand *d = f.addBand(QStringLiteral("D"), t);
    f.put(0, c);
    f.put(1, d);
    f.options()->setBandMinimumHeight(60);
    f.layout();
    for (GridTableBand *band : {t, c, d})
        QVERIFY(f.sectionRect(band).height() >= 60);
    QCOMPARE(f.sectionRect(f.column(0)).top(), f.sectionRect(t).top() + 120);
}

void tst_GridBandedHeader::bandSectionStyle()
{
    BandedFixture f(20, 3);
    f.layout();
    QCOMPARE(f.options()->bandFont().weight(), int(QFont::Bold));
    QCOMPARE(f.options()->bandPen(), f.options()->pen());
    // Comparing addresses shows that the view hands out the options' own font object and not an
    // equal copy.
    QCOMPARE(&f.view->columnFont(f.band(0)), &f.options()->bandFont());
    QCOMPARE(&f.view->columnFont(f.column(0)), &f.options()->font());
    // A sorted column lies in the band, so the missing indicator below shows that the band does
    // not take over its column's sorting.
    f.column(0)->setSortOrder(GridSortEntry::Ascending);
    QStyleOptionHeader option;
    f.band(0)->initStyleOption(&option);
    QCOMPARE(option.sortIndicator, QStyleOptionHeader::None);
    QCOMPARE(option.text, f.band(0)->caption());
    QCOMPARE(option.fontMetrics.height(), QFontMetrics(f.options()->bandFont()).height());
}

void tst_GridBandedHeader::clickOnBandSortsNothing()
{
    BandedFixture f(20, 3);
    f.grid.show();
    f.layout();
    f.click(BandedFixture::centerOf(f.band(0)->headerGraphic()));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.column(i)->sortOrder(), int(GridSortEntry::NoSort));
    // The click must not group by a column either.
    QCOMPARE(f.view->controller()->groupColumnCount(), 0);
    // A column's section still sorts.
    f.click(BandedFixture::centerOf(f.column(1)->headerGraphic()));
    QVERIFY(f.column(1)->sortOrder() != GridSortEntry::NoSort);
}

// Data cells use the header's shown lines, not the raw row indexes. Column 1 is hidden in row 1,
// so the cell of column 2 follows directly below that of column 0, also with automatic row
// heights.
void tst_GridBandedHeader::cellsSitOnTheirSectionsLine()
{
    BandedFixture f(20, 3);
    useFusion(f);
    f.column(1)->setRowIndex(1);
    f.column(2)->setRowIndex(2);
    f.column(1)->setVisible(false);
    f.options()->setRowAutoHeight(true);
    f.layout();
    QCOMPARE(f.view->rowLineCount(), 2);
    GridVirtualTableEngine *engine = f.view->engine();
    // The engine has to agree with the view on the number of lines, since it places the cells.
    QCOMPARE(engine->lineCount(), f.view->rowLineCount());
    // Looks up the slot that currently shows the first row; its cells are addressed by column
    // index.
    GridTableVirtualRow *slot = engine->findRow(f.view->controller()->row(0), GridTableVirtualRow::DataRow);
    QVERIFY(slot);
    const int top = f.header()->columnAreaTop();
    GridTableCellGraphic *first = slot->cellGraphic(0);
    GridTableCellGraphic *third = slot->cellGraphic(2);
    QVERIFY(first && third);
    // The second shown line starts where the first ends: no room for the hidden row.
    QCOMPARE(third->geometry().top(), first->geometry().bottom() + 1);
    QCOMPARE(f.sectionRect(f.column(2)).top(), f.sectionRect(f.column(0)).bottom() + 1);
    QVERIFY(third->geometry().bottom() < slot->dataRow()->height());
    Q_UNUSED(top);
}

// Footer cells keep the order of the header lines but stand 4 pixels further apart. With sections
// of 20 pixels the second cell starts 24 below the first, and the summary row is 40 + 12 = 52
// high.
void tst_GridBandedHeader::footerCellsByLine()
{
    BandedFixture f(20, 2);
    useFusion(f);
    f.column(1)->setRowIndex(1);
    f.options()->setFooterVisible(true);
    f.options()->setGroupFootersVisible(true);
    f.layout();
    GridTableFooterSummaryGraphic *summary = f.view->tableFooterGraphic()->summaryGraphic();
    GridTableSummaryCellGraphic *first = summary->cell(f.column(0));
    GridTableSummaryCellGraphic *second = summary->cell(f.column(1));
    QVERIFY(first && second);
    const int sectionStep = f.sectionRect(f.column(1)).top() - f.sectionRect(f.column(0)).top();
    QCOMPARE(second->geometry().top() - first->geometry().top(), sectionStep + 4);
    QCOMPARE(f.view->summaryRowHeight(), f.header()->columnAreaHeight() + 12);
}

// Columns that are stretched to fill the band must have cells of the same width below them,
// although the two rows divide the band differently.
void tst_GridBandedHeader::stretchedRowCellsFollowSections()
{
    BandedFixture f(20, 3);
    f.column(2)->setRowIndex(1);
    f.layout();
    // Alone in its row, the column takes the band's width.
    QCOMPARE(f.sectionRect(f.column(2)).width(), f.sectionRect(f.band(0)).width());
    GridTableVirtualRow *slot = f.view->engine()->findRow(f.view->controller()->row(0), GridTableVirtualRow::DataRow);
    QVERIFY(slot);
    for (int i = 0; i < 3; ++i) {
        // Section positions include the quick button strip and cell positions do not, so with a
        // strip of 15 pixels a section at 15 has its cell at 0.
        QCOMPARE(slot->cellGraphic(i)->geometry().left(), f.sectionRect(f.column(i)).left() - f.view->quickButtonWidth());
        QCOMPARE(slot->cellGraphic(i)->geometry().width(), f.sectionRect(f.column(i)).width());
    }
}

// Column 2 is not hidden itself; its footer cell goes and comes back with its band. The cell
// object still exists in between, so it can be asked for its visibility.
void tst_GridBandedHeader::hiddenBandHidesFooterCells()
{
    BandedFixture f(20, 3);
    GridTableBand *other = f.addBand(QStringLiteral("O"));
    f.put(2, other);
    f.options()->setFooterVisible(true);
    f.layout();
    GridTableFooterSummaryGraphic *summary = f.view->tableFooterGraphic()->summaryGraphic();
    QVERIFY(summary->cell(f.column(2))->isVisible());
    other->setVisible(false);
    f.layout();
    QVERIFY(!summary->cell(f.column(2))->isVisible());
    QVERIFY(summary->cell(f.column(0))->isVisible());
    other->setVisible(true);
    f.layout();
    QVERIFY(summary->cell(f.column(2))->isVisible());
}

// The defaults are read before a setter is called, because the later steps change the same options
// object.
void tst_GridBandedHeader::optionDefaultsAndEffects()
{
    BandedFixture f(20, 3);
    GridBandedTableViewOptions *o = f.options();
    QVERIFY(o->isBandsHeaderVisible());
    QVERIFY(o->isBandQuickCustomizationEnabled());
    QVERIFY(o->isBandToolTipEnabled());
    QCOMPARE(o->bandQuickCustomizationMaxRows(), 0);
    QVERIFY(o->isBandRemovingEnabled());
    QVERIFY(o->isBandDraggingEnabled());
    QVERIFY(o->isBandNestingEnabled());
    QVERIFY(o->isColumnRowChangeEnabled());
    QVERIFY(o->isColumnRowSizingEnabled());
    QVERIFY(o->isBandSizingEnabled());
    QCOMPARE(o->bandMinimumHeight(), -1);
    // The limit reaches the button straight from the setter, without a layout in between.
    o->setBandQuickCustomizationMaxRows(3);
    QCOMPARE(f.header()->bandQuickButton()->maxVisibleRows(), 3);
    o->setBandQuickCustomizationEnabled(false);
    QVERIFY(!f.header()->bandQuickButton()->isEnabled());
    // The band switches reach the view's permissions.
    GridTableBand *band = f.band(0);
    QVERIFY(f.view->isColumnSizingAllowed(band));
    // One switch takes away both the permission and the resizability derived from it.
    o->setBandSizingEnabled(false);
    QVERIFY(!f.view->isColumnSizingAllowed(band));
    QVERIFY(!f.view->isColumnResizable(band));
    o->setBandDraggingEnabled(false);
    QVERIFY(!f.view->isColumnDraggingAllowed(band));
    // This flag belongs to the single band, while the general option for removing bands stays on.
    band->setRemovingEnabled(false);
    QVERIFY(!f.view->isColumnRemovingAllowed(band));
    QVERIFY(f.view->isColumnRowResizable(f.column(0)));
    // Row sizing is offered for columns; a band's section refuses it even while the option is on.
    QVERIFY(!f.view->isColumnRowResizable(band));
    // The column's own flag is tested while the view's option is still on, as the option would
    // otherwise hide its effect. Column 1, whose flag is untouched, then shows the option at work.
    f.column(0)->setRowSizingEnabled(false);
    QVERIFY(!f.view->isColumnRowResizable(f.column(0)));
    o->setColumnRowSizingEnabled(false);
    QVERIFY(!f.view->isColumnRowSizingAllowed(f.column(1)));
}

TVL_TEST_MAIN(tst_GridBandedHeader)
#include "tst_gridbandedheader.moc"
