// The view footer and the group footers: the summary cells' texts, frames and
// places, the text signals, and what group footers do while the view's rows
// are older than the controller's.

#include "imagetools.h"
#include "placedgrid.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "gridsortentry.h"
#include "gridsummary.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview_p.h"
#include "modelgroup.h"
#include "summarygrouptexteventargs.h"
#include "summarytexteventargs.h"

#include <QSet>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Unscoped, so the names serve directly as model column numbers and as section numbers.
// ColumnCount comes last and gives the fixtures their width of four.
enum Column { Outer, Inner, Price, Name, ColumnCount };

// A counting table whose listed cells cannot be read: their index is invalid.
class HoleTableModel : public CountingTableModel
{
public:
    using CountingTableModel::CountingTableModel;

    // Hides single cells without changing the row or column count. A hole has no index at all,
    // which is different from a valid index whose data is empty; the average test relies on that
    // difference.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (holes.contains(qMakePair(row, column)))
            return QModelIndex();
        return CountingTableModel::index(row, column, parent);
    }

    // Pairs of row and column. Filling the set sends no model signal, so it has to be done before
    // a view reads the model.
    QSet<QPair<int, int>> holes;
};

// Outer groups of four rows, inner groups of two; the price is row + 1, but
// rows 0 and 1 have 1.5 and 2 and row 2 none.
QVariant groupedPrices(int row, int column, int role)
{
    // Both roles give the same value, so editing and display agree; other roles stay empty.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case Outer:
        // Integer division forms the groups: row 5 belongs to "o1" and, in the next case, to "i2".
        return QStringLiteral("o%1").arg(row / 4);
    case Inner:
        return QStringLiteral("i%1").arg(row / 2);
    // Eight rows hold 1.5, 2, nothing, 4, 5, 6, 7 and 8. The outer groups therefore sum to 7.5 and
    // 26, and a table of just three rows to 3.5; the expected texts below rest on these numbers.
    case Price:
        if (row == 0)
            return 1.5;
        if (row == 1)
            return 2.0;
        if (row == 2)
            return QVariant();
        return double(row + 1);
    default:
        return QStringLiteral("n%1").arg(row);
    }
}

// Translates a primitive's own coordinates to the grid's, so that the result can be used to cut
// pieces out of a grabbed picture.
QRect siteRect(const GridGraphicPrimitive *primitive)
{
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

// Looks the cell up by its column object; a hidden column has no cell, and the result is then
// null.
GridTableSummaryCellGraphic *footerCell(const TableFixture &f, int column)
{
    return f.view->tableFooterGraphic()->summaryGraphic()->cell(f.column(column));
}

// The frame a shown summary text sits in, on the grid.
QRect frameRect(const GridTableSummaryCellGraphic *cell)
{
    // The bottom is not inset: the frame reaches down to the last pixel row of the cell.
    const int inset = GridTableSummaryCellGraphic::FrameInset;
    return siteRect(cell).adjusted(inset, inset, -inset, 0);
}

// The columns of the rectangle holding dark (text) pixels, first and last; -1 when none.
QPair<int, int> inkColumns(const QImage &image, const QRect &rect)
{
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // Grey values below 110 count as text. One dark pixel is enough for a column, so the
            // scan leaves it at the first hit; the first such column is kept and the last one
            // moves along.
            if (qGray(image.pixel(x, y)) < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return qMakePair(first, last);
}

// The shown group footers, in the order of the last layout pass.
QList<GridTableVirtualRow *> footerSlots(const TableFixture &f)
{
    QList<GridTableVirtualRow *> shown;
    for (int i = 0; i < f.engine()->itemCount(); ++i) {
        // An item may have no row slot, hence the null test before its type is read.
        GridTableVirtualRow *row = f.engine()->itemRow(i);
        if (row && row->type() == GridTableVirtualRow::GroupFooter)
            shown.append(row);
    }
    return shown;
}

// The slot has to be one that shows a group footer, such as those returned by footerSlots, for the
// cell to say anything about a group.
GridTableSummaryCellGraphic *groupCell(const TableFixture &f, GridTableVirtualRow *slot, int column)
{
    return slot->groupFooter()->cell(f.column(column));
}

// Groups by the outer (and the inner) column with every group expanded.
void groupRows(TableFixture &f, bool nested)
{
    // Grouping index 0 is the outer level and 1 the nested one. The sort order keeps the groups
    // ascending, so that footers can be found by position.
    f.column(Outer)->setSortOrder(GridSortEntry::Ascending);
    f.column(Outer)->setGroupIndex(0);
    if (nested) {
        f.column(Inner)->setSortOrder(GridSortEntry::Ascending);
        f.column(Inner)->setGroupIndex(1);
    }
    // Expanding comes after the grouping because the groups do not exist before it. The layout
    // request at the end lets callers read slots and geometry straight away.
    f.controller()->expandAll();
    f.options()->setGroupFootersVisible(true);
    f.view->requestLayout();
}

// The sum of the prices of the model rows whose column holds the value.
double priceSum(const QAbstractItemModel *model, int column, const QVariant &value)
{
    // Works the sum out from the model alone, as a check on the grid's own summary. An empty price
    // converts to 0 and adds nothing.
    double sum = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, column).data() == value)
            sum += model->index(row, Price).data().toDouble();
    }
    return sum;
}

} // namespace

class tst_GridTableFooters : public QObject
{
    Q_OBJECT

private slots:
    void footerShowsTheSumInASunkenFrame();
    void footerTextHandler_data();
    void footerTextHandler();
    void everyPaintRaisesTheFooterSignal();
    void footerCellsLieUnderTheirSections();
    void groupIndentShiftsTheGroupFooterCell();
    void fixedColumnKeepsItsFooterCellWhileScrolling();
    void hidingAColumnRemovesItsSummaryCells();
    void nestedGroupFootersShowTheirOwnGroups();
    void averageWithoutValuesLeavesTheGroupFooterBlank();
    void groupTextHandlerRewritesTheGroupFooter();
    void recalculationRepaintsTheFooter();
    void panelsAndFramesTakeTheGridsPalette();
    void staleRowsKeepTheGroupFooters_data();
    void staleRowsKeepTheGroupFooters();
};

void tst_GridTableFooters::footerShowsTheSumInASunkenFrame()
{
    TableFixture f(3, ColumnCount, groupedPrices);
    // A twin without a summary. Whatever differs between the two pictures comes from the summary,
    // and whatever is equal is the bare panel.
    TableFixture blank(3, ColumnCount, groupedPrices);
    for (TableFixture *fixture : {&f, &blank}) {
        fixture->options()->setFooterVisible(true);
        fixture->grid.show();
    }
    f.controller()->summary()->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Sum);
    const QImage image = f.grid.grab().toImage();
    const QImage panel = blank.grid.grab().toImage();

    GridTableSummaryCellGraphic *cell = footerCell(f, Price);
    // Rows 0 and 1 add up to 1.5 + 2 = 3.5; row 2 has no price.
    QCOMPARE(cell->text(), QStringLiteral("SUM=3.5"));
    QCOMPARE(cell->summaryValue().kind(), int(GridSummary::Sum));
    QCOMPARE(cell->summaryValue().value().toDouble(), 3.5);

    // Four pixels left, above and right of the frame show the footer's panel.
    const QRect rect = siteRect(cell);
    const QRect frame = frameRect(cell);
    // QRect::right() is the last pixel inside, so starting at right - 3 gives four pixels. The
    // strips miss the frame only as long as FrameInset is at least four.
    for (const QRect &strip : {QRect(rect.left(), rect.top(), 4, rect.height()),
             QRect(rect.left(), rect.top(), rect.width(), 4), QRect(rect.right() - 3, rect.top(), 4, rect.height())})
        QCOMPARE(image.copy(strip), panel.copy(strip));
    // The frame's lines, down to the cell's bottom.
    const QPoint middle = frame.center();
    QVERIFY(image.pixel(frame.left(), middle.y()) != panel.pixel(frame.left(), middle.y()));
    QVERIFY(image.pixel(frame.right(), middle.y()) != panel.pixel(frame.right(), middle.y()));
    QVERIFY(image.pixel(middle.x(), frame.top()) != panel.pixel(middle.x(), frame.top()));
    QVERIFY(image.pixel(middle.x(), rect.bottom()) != panel.pixel(middle.x(), rect.bottom()));

    // The text ends at the frame's right edge.
    const QPair<int, int> ink = inkColumns(image, frame.adjusted(1, 1, -1, -1));
    // Right-aligned text starts at the frame's end minus its advance: with an advance of 50 and a
    // last pixel at 199 that is 150. The three pixels of tolerance allow for the space glyphs
    // leave around their ink.
    const int advance = QFontMetrics(f.options()->cellFont()).horizontalAdvance(cell->text());
    QVERIFY2(ink.second <= frame.right() && ink.second >= frame.right() - 3, qPrintable(QString::number(ink.second)));
    QVERIFY2(qAbs(ink.first - (frame.right() + 1 - advance)) <= 3, qPrintable(QString::number(ink.first)));
    // The other columns have no summary: no frame.
    const QRect other = siteRect(footerCell(f, Name));
    QCOMPARE(image.copy(other), panel.copy(other));
}

void tst_GridTableFooters::footerTextHandler_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prefix") << false << QStringLiteral("Total: SUM=3.5");
    // An emptied text must take the frame away too, so the cell then looks as if the column had no
    // summary.
    QTest::newRow("empty text") << true << QString();
}

void tst_GridTableFooters::footerTextHandler()
{
    QFETCH(bool, clear);
    QFETCH(QString, shown);
    TableFixture f(3, ColumnCount, groupedPrices);
    TableFixture blank(3, ColumnCount, groupedPrices);
    for (TableFixture *fixture : {&f, &blank}) {
        fixture->options()->setFooterVisible(true);
        fixture->grid.show();
    }
    for (TableFixture *fixture : {&f, &blank}) {
        // Makes room for the longer text with the prefix. The twin gets the same width so that the
        // cells stay comparable.
        fixture->column(Price)->setWidth(200);
        fixture->view->requestLayout();
    }
    f.controller()->summary()->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Sum);
    QObject *sender = nullptr;
    ModelDataBinding *priceBinding = f.column(Price)->dataBinding();
    // The signal is raised for a binding, so the handler picks out the price column. The text
    // arrives as the summary's default and is changed in place through the arguments.
    connect(f.view, &GridTableView::summaryFooterTextChanging, this, [&](QObject *from, SummaryTextEventArgs *args) {
        if (args->binding() != priceBinding)
            return;
        sender = from;
        args->setText(clear ? QString() : QStringLiteral("Total: ") + args->text());
    });
    // Painting is what raises the signal, so the cell's text can be checked only after this grab.
    const QImage image = f.grid.grab().toImage();

    GridTableSummaryCellGraphic *cell = footerCell(f, Price);
    QCOMPARE(sender, f.view);
    QCOMPARE(cell->text(), shown);
    // The value stays what the summary calculated.
    QCOMPARE(cell->summaryValue().value().toDouble(), 3.5);
    const QRect rect = siteRect(cell);
    // With an empty text there is no ink to measure; the cell is compared with the twin and the
    // test ends there.
    if (clear) {
        QCOMPARE(image.copy(rect), blank.grid.grab().toImage().copy(rect));
        return;
    }
    const QRect frame = frameRect(cell);
    const QPair<int, int> ink = inkColumns(image, frame.adjusted(1, 1, -1, -1));
    const int advance = QFontMetrics(f.options()->cellFont()).horizontalAdvance(shown);
    QVERIFY2(qAbs(ink.first - (frame.right() + 1 - advance)) <= 3, qPrintable(QString::number(ink.first)));
}

void tst_GridTableFooters::everyPaintRaisesTheFooterSignal()
{
    TableFixture f(3, ColumnCount, groupedPrices);
    f.options()->setFooterVisible(true);
    f.grid.show();
    f.controller()->summary()->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Sum);
    // A first grab before connecting gets any outstanding layout out of the way, so that only the
    // two grabs below are counted.
    f.grid.grab();
    int raised = 0;
    ModelDataBinding *priceBinding = f.column(Price)->dataBinding();
    connect(f.view, &GridTableView::summaryFooterTextChanging, this,
        [&](QObject *, SummaryTextEventArgs *args) { raised += args->binding() == priceBinding; });
    f.grid.grab();
    f.grid.grab();
    // One call per paint, even though the value has not changed in between. A handler must
    // therefore expect to run again and again for the same summary.
    QCOMPARE(raised, 2);
}

void tst_GridTableFooters::footerCellsLieUnderTheirSections()
{
    TableFixture f(3, ColumnCount, groupedPrices);
    f.options()->setGroupPanelVisible(true);
    f.options()->setFooterVisible(true);
    f.grid.show();
    f.view->requestLayout();

    const int padding = GridTableSummaryGraphicBase::Padding;
    const int rowHeight = f.view->summaryRowHeight();
    // The row is a header's height plus padding above and below.
    QCOMPARE(rowHeight, f.view->columnHeaderHeight() + 2 * padding);
    // The header also holds the group panel; the summary row does not.
    QVERIFY(f.header()->height() > f.view->columnHeaderHeight());
    QCOMPARE(f.view->tableFooterGraphic()->height(), rowHeight);
    QCOMPARE(f.view->tableFooterGraphic()->summaryGraphic()->cellCount(), int(ColumnCount));
    for (int column = 0; column < ColumnCount; ++column) {
        const GridTableSummaryCellGraphic *cell = footerCell(f, column);
        // A section's geometry is relative to the header, a summary cell's to the summary row.
        // Taking off the quick button's width and the top of the column area converts the one to
        // the other.
        QRect expected = f.column(column)->columnGraphic()->geometry().translated(
            -f.view->quickButtonWidth(), -f.header()->columnAreaTop());
        expected.setBottom(expected.bottom() + padding);
        QCOMPARE(cell->geometry(), expected);
        // The padding below the cell stays free. With a header of 20 and a padding of 2 the row is
        // 24 high, its last pixel is 23, and the cell ends at 21.
        QCOMPARE(rowHeight - 1 - cell->geometry().bottom(), padding);
        QCOMPARE(cell->dataBinding(), f.column(column)->dataBinding());
    }
}

void tst_GridTableFooters::groupIndentShiftsTheGroupFooterCell()
{
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 400));
    groupRows(f, false);
    const QList<GridTableVirtualRow *> footers = footerSlots(f);
    QVERIFY(!footers.isEmpty());
    bool indented = false;
    for (GridTableVirtualRow *slot : footers) {
        // The indent depends on the row's group level, so it is asked for each slot's own model
        // row.
        const int indent = GridTableViewPrivate::get(f.view)->rowIndentWidth(slot->modelRow());
        QVERIFY(indent > 0);
        for (int column = 0; column < ColumnCount; ++column) {
            const QRect section = f.column(column)->columnGraphic()->geometry();
            // Only columns that carry the group indent move, and only at their left edge. The
            // right edge stays under the section, so such a cell becomes narrower instead of being
            // pushed along.
            const int shift = f.view->columnHasGroupIndent(f.column(column)) ? indent : 0;
            indented |= shift > 0;
            QCOMPARE(
                groupCell(f, slot, column)->geometry().left(), section.left() - f.view->quickButtonWidth() + shift);
            QCOMPARE(groupCell(f, slot, column)->geometry().right(), section.right() - f.view->quickButtonWidth());
        }
    }
    // Without this check the loop would also pass if no column were indented at all.
    QVERIFY(indented);
}

void tst_GridTableFooters::fixedColumnKeepsItsFooterCellWhileScrolling()
{
    // Six columns in 350 pixels leave something to scroll.
    TableFixture f(10, 6, QSize(350, 300));
    f.options()->setFooterVisible(true);
    f.grid.show();
    f.column(0)->setFixedKind(GridTableColumnBase::FixedLeft);
    f.view->requestLayout();
    GridSummary *summary = f.controller()->summary();
    // Both columns get a summary so that there is a picture to compare in the fixed and in the
    // scrolling cell.
    summary->setFooterSummary(0, Qt::DisplayRole, GridSummary::Count);
    summary->setFooterSummary(2, Qt::DisplayRole, GridSummary::Count);
    const QRect fixedBefore = siteRect(footerCell(f, 0));
    const QRect scrollingBefore = siteRect(footerCell(f, 2));
    // The distance between cell and section is noted before scrolling; it must be the same
    // afterwards, which shows that footer and header scroll together.
    const int offsetBefore = scrollingBefore.left() - siteRect(f.column(2)->columnGraphic()).left();
    const QImage before = f.grid.grab().toImage();

    f.root()->horizontalScrollBar()->setValue(40);
    // A scroll bar limits the value to its range, so this makes sure that the full 40 pixels were
    // taken before they are used below.
    QCOMPARE(f.root()->horizontalScrollBar()->value(), 40);
    const QImage after = f.grid.grab().toImage();
    QCOMPARE(siteRect(footerCell(f, 0)), fixedBefore);
    QCOMPARE(siteRect(footerCell(f, 2)), scrollingBefore.translated(-40, 0));
    // Under its section, which moved the same way.
    QCOMPARE(siteRect(footerCell(f, 2)).left() - siteRect(f.column(2)->columnGraphic()).left(), offsetBefore);
    // And so do their pictures.
    QCOMPARE(after.copy(fixedBefore), before.copy(fixedBefore));
    QCOMPARE(after.copy(scrollingBefore.translated(-40, 0)), before.copy(scrollingBefore));
    // The old place must look different now; otherwise the equal pictures above could come from
    // content that never moved.
    QVERIFY(after.copy(scrollingBefore) != before.copy(scrollingBefore));
}

void tst_GridTableFooters::hidingAColumnRemovesItsSummaryCells()
{
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 400));
    f.options()->setFooterVisible(true);
    groupRows(f, false);
    GridTableSummaryGraphicBase *footer = f.view->tableFooterGraphic()->summaryGraphic();
    // Counts from the columns themselves, so the expected number does not come from the footer
    // under test.
    auto shownColumns = [&] {
        int shown = 0;
        for (int column = 0; column < ColumnCount; ++column)
            shown += f.column(column)->isVisible();
        return shown;
    };
    auto checkCells = [&](bool nameShown) {
        QCOMPARE(footer->cellCount(), shownColumns());
        QCOMPARE(footer->cell(f.column(Name)) != nullptr, nameShown);
        // Goes through the whole pool, not just the rows laid out: a slot waiting for reuse has a
        // group footer as well, and a cell left there for a hidden column would come back with the
        // slot.
        for (int i = 0; i < f.engine()->poolSize(); ++i) {
            GridTableGroupSummaryGraphic *groupFooter = f.engine()->poolRow(i)->groupFooter();
            QCOMPARE(groupFooter->cellCount(), shownColumns());
            QCOMPARE(groupFooter->cell(f.column(Name)) != nullptr, nameShown);
        }
    };
    checkCells(true);
    f.view->setColumnVisible(f.column(Name), false);
    checkCells(false);
    f.view->setColumnVisible(f.column(Name), true);
    checkCells(true);
    // The grab brings the layout up to date, so the cell made anew can be compared with its
    // section.
    f.grid.grab();
    QCOMPARE(siteRect(footer->cell(f.column(Name))).left(), siteRect(f.column(Name)->columnGraphic()).left());
}

void tst_GridTableFooters::nestedGroupFootersShowTheirOwnGroups()
{
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 900));
    groupRows(f, true);
    // Sets the sum for both grouping levels at once.
    f.controller()->summary()->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Sum);
    f.grid.show();
    f.grid.grab();

    // Model row 3 ends the inner group i1 and the outer group o0.
    GridVirtualTableEngine *engine = f.engine();
    // Finds the last data row of both groups. Their footers follow it from the inside out: first
    // the one for "i1", then the one for "o0".
    int item = 0;
    while (item < engine->itemCount()
        && !(engine->itemRow(item)->type() == GridTableVirtualRow::DataRow
            && engine->itemRow(item)->modelRowNumber() == 3))
        ++item;
    // Covers both a search that ran off the end and footers that are not there.
    QVERIFY(item + 2 < engine->itemCount());
    GridTableSummaryCellGraphic *inner = groupCell(f, engine->itemRow(item + 1), Price);
    GridTableSummaryCellGraphic *outer = groupCell(f, engine->itemRow(item + 2), Price);
    const double innerSum = priceSum(f.model.get(), Inner, QStringLiteral("i1"));
    const double outerSum = priceSum(f.model.get(), Outer, QStringLiteral("o0"));
    // The fixed numbers keep the helper honest: rows 2 and 3 give 0 + 4, rows 0 to 3 give 1.5 + 2
    // + 0 + 4.
    QCOMPARE(innerSum, 4.0);
    QCOMPARE(outerSum, 7.5);
    QCOMPARE(inner->summaryValue().value().toDouble(), innerSum);
    QCOMPARE(outer->summaryValue().value().toDouble(), outerSum);
    QCOMPARE(inner->text(), QStringLiteral("SUM=4"));
    QCOMPARE(outer->text(), QStringLiteral("SUM=7.5"));
}

void tst_GridTableFooters::averageWithoutValuesLeavesTheGroupFooterBlank()
{
    // Each fixture needs a model of its own, with the same holes in both so that the pictures
    // differ only by the summary.
    auto makeModel = [] {
        auto *model = new HoleTableModel(8, ColumnCount, groupedPrices);
        // The second outer group has no readable price.
        for (int row = 4; row < 8; ++row)
            model->holes.insert(qMakePair(row, int(Price)));
        return model;
    };
    TableFixture f(makeModel(), QSize(500, 600));
    TableFixture blank(makeModel(), QSize(500, 600));
    for (TableFixture *fixture : {&f, &blank}) {
        groupRows(*fixture, false);
        fixture->grid.show();
    }
    f.controller()->summary()->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Average);
    const QImage image = f.grid.grab().toImage();
    const QImage panel = blank.grid.grab().toImage();

    const QList<GridTableVirtualRow *> footers = footerSlots(f);
    QCOMPARE(footers.size(), 2);
    GridTableSummaryCellGraphic *first = groupCell(f, footers.at(0), Price);
    GridTableSummaryCellGraphic *second = groupCell(f, footers.at(1), Price);
    // The empty price of row 2 is read and counts.
    QCOMPARE(first->text(), QStringLiteral("AVG=1.875"));
    // Holes are not counted at all, so the second group has a count of 0. Its average is then an
    // empty text with no frame instead of a division by zero.
    QCOMPARE(second->summaryValue().count(), 0);
    QCOMPARE(second->text(), QString());
    QVERIFY(image.copy(siteRect(first)) != panel.copy(siteRect(first)));
    QCOMPARE(image.copy(siteRect(second)), panel.copy(siteRect(second)));
}

void tst_GridTableFooters::groupTextHandlerRewritesTheGroupFooter()
{
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 900));
    groupRows(f, true);
    f.controller()->summary()->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Sum);
    f.grid.show();
    ModelDataBinding *priceBinding = f.column(Price)->dataBinding();
    QSet<int> groupingColumns;
    QObject *sender = nullptr;
    connect(
        f.view, &GridTableView::summaryGroupTextChanging, this, [&](QObject *from, SummaryGroupTextEventArgs *args) {
            if (args->binding() != priceBinding)
                return;
            sender = from;
            // Collects the columns the footers report, to show that the handler is called for the
            // inner and for the outer level.
            groupingColumns.insert(args->groupingColumn());
            args->setText(QStringLiteral("col %1: %2").arg(args->groupingColumn()).arg(args->text()));
        });
    f.grid.grab();
    QCOMPARE(sender, f.view);
    QCOMPARE(groupingColumns, QSet<int>({Outer, Inner}));
    const QList<GridTableVirtualRow *> footers = footerSlots(f);
    QVERIFY(footers.size() >= 2);
    for (GridTableVirtualRow *slot : footers) {
        // A footer slot's model row leads to its group. The summary's own groupText still gives
        // the text before the handler changed it, so the expected string can be built from it.
        const ModelGroup *group = slot->modelRow()->group();
        const QString expected
            = QStringLiteral("col %1: %2").arg(group->column()).arg(f.controller()->summary()->groupText(group, Price));
        QCOMPARE(groupCell(f, slot, Price)->text(), expected);
    }
}

// A summary recalculated outside any paint shows without another cause to repaint.
void tst_GridTableFooters::recalculationRepaintsTheFooter()
{
    TableFixture f(3, ColumnCount, groupedPrices);
    f.options()->setFooterVisible(true);
    f.grid.show();
    // The grid must be on screen to receive real paint events, which is what the recorder watches
    // for.
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    PaintRecorder recorder(&f.grid);
    f.controller()->summary()->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Count);
    // The repaint arrives later through the event loop, so the check is repeated until the footer
    // cell's area has been painted.
    QTRY_VERIFY(recorder.painted.intersects(siteRect(footerCell(f, Price))));
    // The row with the empty price counts too, and a count is shown as a bare number without a
    // prefix.
    QCOMPARE(footerCell(f, Price)->text(), QStringLiteral("3"));
}

void tst_GridTableFooters::panelsAndFramesTakeTheGridsPalette()
{
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 900));
    const QColor window(0, 200, 0);
    const QColor text(220, 0, 0);
    // Starts from the grid's current palette, so that just these two colours change. Both are
    // unusual enough to be recognised in the picture.
    QPalette palette = f.grid.palette();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    f.grid.setPalette(palette);
    f.options()->setFooterVisible(true);
    groupRows(f, false);
    // The extra width leaves a gap between the frame's left line and the right-aligned text, where
    // the background can be sampled.
    f.column(Price)->setWidth(150);
    f.view->requestLayout();
    GridSummary *summary = f.controller()->summary();
    summary->setFooterSummary(Price, Qt::DisplayRole, GridSummary::Sum);
    summary->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Sum);
    f.grid.show();
    const QImage image = f.grid.grab().toImage();

    const QList<GridTableVirtualRow *> footers = footerSlots(f);
    QVERIFY(!footers.isEmpty());
    // Each summary cell with a cell without a summary beside it.
    const QList<QPair<GridTableSummaryCellGraphic *, GridTableSummaryCellGraphic *>> cells = {
        {footerCell(f, Price), footerCell(f, Name)},
        {groupCell(f, footers.first(), Price), groupCell(f, footers.first(), Name)},
    };
    for (const auto &pair : cells) {
        QVERIFY(!pair.first->text().isEmpty());
        QVERIFY(pair.second->text().isEmpty());
        // The panel behind the blank cell, and the frame's inside left of the text.
        QCOMPARE(image.pixelColor(siteRect(pair.second).center()), window);
        const QRect frame = frameRect(pair.first);
        // Three pixels in from the left is past the frame's line but still ahead of the text.
        QCOMPARE(image.pixelColor(frame.left() + 3, frame.center().y()), window);
        QVERIFY(regionContainsColor(image, frame, text, 40));
    }
}

void tst_GridTableFooters::staleRowsKeepTheGroupFooters_data()
{
    // The view's update can be held off in two ways, by a locker or by a mouse button held down on
    // a cell. The footers must behave alike in both.
    QTest::addColumn<bool>("heldPress");
    QTest::newRow("view update") << false;
    QTest::newRow("held cell press") << true;
}

// Between a regrouping reset and the view's relayout the row slots answer
// other rows: the group footers keep what they read and set nothing.
void tst_GridTableFooters::staleRowsKeepTheGroupFooters()
{
    QFETCH(bool, heldPress);
    TableFixture f(8, ColumnCount, groupedPrices, QSize(500, 900));
    groupRows(f, false);
    GridSummary *summary = f.controller()->summary();
    summary->setGroupSummaryAll(Price, Qt::DisplayRole, GridSummary::Sum);
    f.grid.show();
    f.grid.grab();
    const QList<GridTableVirtualRow *> footers = footerSlots(f);
    QCOMPARE(footers.size(), 2);
    QStringList before;
    for (GridTableVirtualRow *slot : footers)
        before << groupCell(f, slot, Price)->text();
    // 1.5 + 2 + 0 + 4 for the first group, 5 + 6 + 7 + 8 for the second.
    QCOMPARE(before, QStringList({QStringLiteral("SUM=7.5"), QStringLiteral("SUM=26")}));

    int raised = 0;
    connect(f.view, &GridTableView::summaryGroupTextChanging, this, [&] { ++raised; });
    // Taken while the rows are still current, and used for the release too, so that the press and
    // the release hit the same point.
    const QPoint pressPoint = TableFixture::centerOf(f.cell(1, Name));
    {
        // The locker ends with this block, and the held press is released at its end; either way
        // the update may run before the checks that follow.
        std::unique_ptr<GridViewUpdateLocker> locker;
        if (heldPress)
            f.mouse(QEvent::MouseButtonPress, pressPoint);
        else
            locker.reset(new GridViewUpdateLocker(f.view));
        QVERIFY(f.view->isUpdating());
        // Rows 1 and 2 change groups: three groups, the first of one row.
        f.model->setData(f.model->index(1, Outer), QStringLiteral("o1"));
        f.model->setData(f.model->index(2, Outer), QStringLiteral("o2"));
        // The reset regroups the controller at once while the view is still held, which is what
        // makes its row slots stale.
        f.controller()->reset();
        QVERIFY(f.engine()->areRowsStale());

        // The grab does paint the footers, but they keep their earlier texts and do not raise the
        // signal for rows that no longer match.
        f.grid.grab();
        QCOMPARE(raised, 0);
        QStringList during;
        for (GridTableVirtualRow *slot : footers)
            during << groupCell(f, slot, Price)->text();
        QCOMPARE(during, before);
        // Setting a kind through a stale footer cell changes nothing.
        f.view->setSummaryCount(groupCell(f, footers.at(0), Price));
        f.view->setSummaryNone(groupCell(f, footers.at(1), Price));
        // The sum set for all groups is found under -1. A count stored by mistake would show up as
        // a definition for the outer column, a cleared one as a missing entry under -1.
        QCOMPARE(summary->groupDefinitionCount(Outer), 0);
        QCOMPARE(summary->groupDefinitionCount(-1), 1);
        QCOMPARE(summary->groupDefinition(-1, 0).kind(), int(GridSummary::Sum));

        if (heldPress)
            f.mouse(QEvent::MouseButtonRelease, pressPoint);
    }
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.engine()->areRowsStale());
    f.grid.grab();
    // The signal is raised again once the rows are current, so the silence before came from the
    // stale rows and not from a lost connection.
    QVERIFY(raised > 0);
    const QList<GridTableVirtualRow *> after = footerSlots(f);
    QCOMPARE(after.size(), 3);
    QStringList texts;
    for (GridTableVirtualRow *slot : after) {
        const ModelGroup *group = slot->modelRow()->group();
        QCOMPARE(groupCell(f, slot, Price)->text(), summary->groupText(group, Price));
        texts << groupCell(f, slot, Price)->text();
    }
    // Row 1 went to "o1" and row 2 to a new "o2". This leaves 1.5 + 4 = 5.5 for "o0", 2 + 26 = 28
    // for "o1", and 0 for "o2", whose one price is empty but readable, so a text is shown.
    QCOMPARE(texts, QStringList({QStringLiteral("SUM=5.5"), QStringLiteral("SUM=28"), QStringLiteral("SUM=0")}));
}

TVL_TEST_MAIN(tst_GridTableFooters)
#include "tst_gridtablefooters.moc"
