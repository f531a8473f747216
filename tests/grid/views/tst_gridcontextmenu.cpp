// The table view's context menu: its items in order, which of them a right
// click enables where, and what each item does. The menu opens without a
// loop of its own, so the tests read it while it is shown and trigger its
// actions.

#include "tablefixture.h"
#include "testsupport.h"

#include "gridcolumnchoosewidget.h"
#include "gridcolumnelementgraphic.h"
#include "gridcontextmenu.h"
#include "grideditorrepositorybase.h"
#include "gridfieldchooserwindow.h"
#include "gridsortentry.h"
#include "gridsummary.h"
#include "gridsummarycontextmenu.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "gridtableview_p.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QTabWidget>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

using Item = GridContextMenu::Item;

// Column 0 small ints with ties, column 1 two groups, column 2 three groups.
const int numbers[] = {5, 3, 9, 3, 1, 9, 7, 3};
// Taken from the array, so tests that use this row count show each value exactly once.
constexpr int NumberRows = sizeof(numbers) / sizeof(numbers[0]);

// Roles other than display and edit get an invalid value, so the model dictates no alignment, font
// or colour. The values repeat for larger row counts: row 9 gives 3, "odd" and "g0".
QVariant numberValues(int row, int column, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case 0:
        return numbers[row % NumberRows];
    case 1:
        return row % 2 ? QStringLiteral("odd") : QStringLiteral("even");
    default:
        return QStringLiteral("g%1").arg(row % 3);
    }
}

// An id without an action gives a null pointer, which the callers do not check before they trigger
// it.
QAction *action(const TableFixture &f, Item item)
{
    return GridTableViewPrivate::get(f.view)->contextActions.value(item);
}

QMenu *alignmentMenu(const TableFixture &f)
{
    return GridTableViewPrivate::get(f.view)->alignmentMenu;
}

// A right click through the window system, which makes the context-menu event itself.
void rightClick(TableFixture &f, const QPoint &pos)
{
    if (!f.grid.isVisible()) {
        f.grid.show();
        // A failed check here leaves only this helper, not the calling test, so callers that need
        // the menu verify it themselves.
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    }
    // Painting brings pending layout up to date, so the click meets the primitives where they are
    // now.
    f.grid.grab();
    // The click goes to the window and not to the widget: a click sent straight to a widget would
    // bring no context-menu event with it.
    QTest::mouseClick(f.grid.windowHandle(), Qt::RightButton, Qt::NoModifier, pos);
}

// A hidden column has no header graphic, so the column must be visible when this is called.
QPoint sectionPoint(const TableFixture &f, int column)
{
    return TableFixture::centerOf(f.column(column)->headerGraphic());
}

// Searches the rows that are laid out, so a group row scrolled out of view would not be found.
// Null when there is none.
GridTableGroupRowGraphic *firstGroupRow(const TableFixture &f)
{
    for (int i = 0; i < f.engine()->itemCount(); ++i) {
        GridTableVirtualRow *row = f.engine()->itemRow(i);
        if (row && row->type() == GridTableVirtualRow::GroupRow)
            return row->groupRow();
    }
    return nullptr;
}

void groupBy(TableFixture &f, int column)
{
    // Using the current group count as the index appends the column: groupBy 1, then 2, gives the
    // grouping 1, 2.
    f.column(column)->setSortOrder(GridSortEntry::Ascending);
    f.column(column)->setGroupIndex(f.view->groupColumnCount());
}

// The model values of a column in view order, over the data rows the view shows.
QList<int> shownNumbers(const TableFixture &f)
{
    // Each view row is mapped back to its model row and column 0 is read there, so the result
    // shows the sort order without going through painted cells. Used on ungrouped views, where
    // each view row stands for a model row.
    QList<int> values;
    for (int i = 0; i < f.view->rowCount(); ++i)
        values << f.model->data(f.model->index(f.controller()->row(i)->modelRow(), 0)).toInt();
    return values;
}

// Unlike the values, the model rows tell ties apart: the three 3s lie in rows 1, 3 and 7.
QList<int> shownModelRows(const TableFixture &f)
{
    QList<int> rows;
    for (int i = 0; i < f.view->rowCount(); ++i)
        rows << f.controller()->row(i)->modelRow();
    return rows;
}

// Where the dark pixels of a painted cell start and end, left to right.
QPair<int, int> inkRange(TableFixture &f, GridGraphicPrimitive *cell)
{
    // The cell's rectangle in the grid's coordinates, so that grab() paints just this cell.
    const QRect rect(cell->mapPointToSite(QPoint(0, 0)), cell->geometry().size());
    const QImage image = f.grid.grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Two pixel rows at the top and bottom are left out, so lines along the cell's edges do
        // not count as ink in every column.
        for (int y = 2; y < image.height() - 2; ++y) {
            if (qGray(image.pixel(x, y)) < 100) {
                // The first inked column is kept and the last one moves on with each further one.
                // One dark pixel is enough for a column, so its scan stops there.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    // Both ends are -1 when nothing dark was found; callers have to check that before they use the
    // range.
    return qMakePair(first, last);
}

} // namespace

// The tests share no state: each builds its own fixture with grid, view and model. Slots ending in
// _data fill the table that the slot of the same name then runs through row by row.
class tst_GridContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void menuHoldsTheItemsInOrder();
    void rightClickEnablesTheItemsOfThePlace_data();
    void rightClickEnablesTheItemsOfThePlace();
    void menuOpensAtTheClickAndKeepsThePrimitive();
    void disabledHeaderMenuLeavesTheSummaryMenu();
    void sortItemsSetTheirOrder_data();
    void sortItemsSetTheirOrder();
    void firstHeaderClickStillSortsGreatestFirst();
    void expandAndCollapseReachNestedGroups();
    void groupByThisFieldGroupsLast_data();
    void groupByThisFieldGroupsLast();
    void removeThisColumnListsItInTheFieldChooser();
    void toggleItemsChangeTheView_data();
    void toggleItemsChangeTheView();
    void fieldChooserItemShowsTheWindow();
    void alignmentItemsKeepTheVerticalBits_data();
    void alignmentItemsKeepTheVerticalBits();
    void alignmentPaintsTheCellsAnew();
    void menuChecksTheColumnsAlignment_data();
    void menuChecksTheColumnsAlignment();
    void contextColumnOfEachPrimitive();
    void itemsOfAGoneSectionDoNothing();
};

// Qt Test calls this after each test and after each data row, also when the test failed halfway
// with its menu open.
void tst_GridContextMenu::cleanup()
{
    // A shown popup would take the next test's mouse events.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void tst_GridContextMenu::menuHoldsTheItemsInOrder()
{
    TableFixture f;
    GridContextMenu *menu = f.view->contextMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), &f.grid);

    // Each shown action by its id, "-" for a separator, the submenu by its title.
    auto idOf = [&](QAction *shown) {
        if (shown->isSeparator())
            return QStringLiteral("-");
        if (shown->menu())
            return shown->text();
        // Looks the id up from the action. An action that is missing from the map would show as
        // "-1" and fail the comparison below.
        const int id = GridTableViewPrivate::get(f.view)->contextActions.key(shown, -1);
        return QString::number(id) + QLatin1Char(' ') + shown->text();
    };
    QStringList layout;
    for (QAction *shown : menu->actions())
        layout << idOf(shown);
    // The ids do not follow the menu's order, so both are spelled out: a swapped id is caught as
    // well as a moved item.
    QCOMPARE(layout,
        QStringList({"3 Sort Ascending", "4 Sort Descending", "2 Clear Sorting", "-", "0 Expand All", "1 Collapse All",
            "6 Group By This Field", "7 Group By Box", "-", "5 Remove This Column", "8 Field Chooser", "-", "9 Footer",
            "10 Group Footers", "-", "Alignment"}));
    QCOMPARE(menu->actions().last()->menu(), alignmentMenu(f));
    QStringList submenu;
    for (QAction *shown : alignmentMenu(f)->actions())
        submenu << idOf(shown);
    QCOMPARE(submenu, QStringList({"12 Left", "13 Right", "14 Center"}));
    // No action has the id 11, and the submenu itself is reached through its own pointer, not
    // through this map.
    QCOMPARE(GridTableViewPrivate::get(f.view)->contextActions.keys(),
        QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14}));

    const QList<int> withIcons = {3, 4, 6, 7, 8, 10};
    for (int id : GridTableViewPrivate::get(f.view)->contextActions.keys()) {
        QAction *item = action(f, Item(id));
        QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->text()));
        // Compared in both directions, so an item that gains an icon fails just like one that
        // loses it.
        QCOMPARE(item->icon().isNull(), !withIcons.contains(id));
        if (!item->icon().isNull()) {
            // The art's magenta background is masked away.
            QCOMPARE(qAlpha(item->icon().pixmap(16, 16).toImage().pixel(0, 0)), 0);
        }
    }
    // Group Footers and Field Chooser share one picture. The comparison with Sort Ascending rules
    // out that the two match merely because all icons look the same.
    const QImage groupFooters = action(f, GridContextMenu::GroupFootersItem)->icon().pixmap(16, 16).toImage();
    QCOMPARE(groupFooters, action(f, GridContextMenu::FieldChooserItem)->icon().pixmap(16, 16).toImage());
    QVERIFY(groupFooters != action(f, GridContextMenu::SortAscendingItem)->icon().pixmap(16, 16).toImage());
}

// Where the right click lands: a column's header, a data cell, a group row, or the space below the
// last row.
enum Place { Section, Cell, GroupRow, EmptyRows };
// Apart from Defaults these come in pairs: the option for the whole view, then the same switch on
// the clicked column alone.
enum Setup { Defaults, SortingOff, ColumnSortingOff, RemovingOff, ColumnRemovingOff, GroupingOff, ColumnGroupingOff };

// Each row lists the items that must be enabled; those not listed must be disabled. Expand and
// collapse depend on grouping and not on the place, while the column items need a header section.
void tst_GridContextMenu::rightClickEnablesTheItemsOfThePlace_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QList<int>>("enabled"); // of the column items, expand and collapse, -1 the submenu

    const QList<int> sorting
        = {GridContextMenu::SortAscendingItem, GridContextMenu::SortDescendingItem, GridContextMenu::ClearSortingItem};
    const QList<int> all
        = sorting + QList<int>({GridContextMenu::RemoveColumnItem, GridContextMenu::GroupByColumnItem, -1});
    const QList<int> expanding = {GridContextMenu::ExpandAllItem, GridContextMenu::CollapseAllItem};
    QTest::newRow("section") << int(Section) << int(Defaults) << false << all;
    QTest::newRow("section, grouped") << int(Section) << int(Defaults) << true << all + expanding;
    QTest::newRow("cell") << int(Cell) << int(Defaults) << false << QList<int>();
    QTest::newRow("cell, grouped") << int(Cell) << int(Defaults) << true << expanding;
    QTest::newRow("group row") << int(GroupRow) << int(Defaults) << true << expanding;
    QTest::newRow("empty rows area") << int(EmptyRows) << int(Defaults) << false << QList<int>();
    // In this and the rows below, one switch is enough: either the view's option or the column's
    // own disables the items, with the other one left on.
    QTest::newRow("sorting off") << int(Section) << int(SortingOff) << false
                                 << QList<int>(
                                        {GridContextMenu::RemoveColumnItem, GridContextMenu::GroupByColumnItem, -1});
    QTest::newRow("column sorting off") << int(Section) << int(ColumnSortingOff) << false
                                        << QList<int>({GridContextMenu::RemoveColumnItem,
                                               GridContextMenu::GroupByColumnItem, -1});
    QTest::newRow("removing off") << int(Section) << int(RemovingOff) << false
                                  << sorting + QList<int>({GridContextMenu::GroupByColumnItem, -1});
    QTest::newRow("column removing off") << int(Section) << int(ColumnRemovingOff) << false
                                         << sorting + QList<int>({GridContextMenu::GroupByColumnItem, -1});
    QTest::newRow("grouping off") << int(Section) << int(GroupingOff) << false
                                  << sorting + QList<int>({GridContextMenu::RemoveColumnItem, -1});
    QTest::newRow("column grouping off") << int(Section) << int(ColumnGroupingOff) << false
                                         << sorting + QList<int>({GridContextMenu::RemoveColumnItem, -1});
}

void tst_GridContextMenu::rightClickEnablesTheItemsOfThePlace()
{
    QFETCH(int, place);
    QFETCH(int, setup);
    QFETCH(bool, grouped);
    QFETCH(QList<int>, enabled);
    // Three rows leave free space below them for the EmptyRows case.
    TableFixture f(place == EmptyRows ? 3 : 40, 3, numberValues);
    // Column 1 is grouped and column 0 stays a normal column, as the clicks go to column 0.
    // Expanding brings data cells onto the screen.
    if (grouped) {
        groupBy(f, 1);
        f.controller()->expandAll();
    }
    switch (setup) {
    case SortingOff:
        f.options()->setSortingEnabled(false);
        break;
    case ColumnSortingOff:
        f.column(0)->setSortingEnabled(false);
        break;
    case RemovingOff:
        f.options()->setColumnRemovingEnabled(false);
        break;
    case ColumnRemovingOff:
        f.column(0)->setRemovingEnabled(false);
        break;
    case GroupingOff:
        f.options()->setColumnGroupingEnabled(false);
        break;
    case ColumnGroupingOff:
        f.column(0)->setGroupingEnabled(false);
        break;
    }
    // The positions below are read from laid-out graphics, so the grid is shown and painted first.
    f.grid.show();
    f.grid.grab();

    QPoint pos;
    switch (place) {
    case Section:
        pos = sectionPoint(f, 0);
        break;
    case Cell: {
        // With grouping the top view row is a group row without a cell for column 0, so the first
        // row that has one is searched for.
        GridTableCellGraphic *cell = nullptr;
        for (int i = 0; i < f.view->rowCount() && !cell; ++i)
            cell = f.cell(i, 0);
        QVERIFY(cell);
        pos = TableFixture::centerOf(cell);
        break;
    }
    case GroupRow: {
        GridTableGroupRowGraphic *row = firstGroupRow(f);
        QVERIFY(row);
        pos = TableFixture::centerOf(row);
        break;
    }
    case EmptyRows: {
        GridRowsGraphic *rows = f.view->rowsGraphic();
        // Five pixels above the bottom of the rows area, which three rows do not reach. The checks
        // below make sure that the point hits something, but no cell.
        pos = rows->mapPointToSite(QPoint(rows->width() / 2, rows->height() - 5));
        QVERIFY(f.grid.primitiveAt(pos));
        QVERIFY(!qobject_cast<GridTableCellGraphic *>(f.grid.primitiveAt(pos)));
        break;
    }
    }
    rightClick(f, pos);
    GridContextMenu *menu = f.view->contextMenu();
    QVERIFY(menu->isVisible());

    // All seven are compared with the list, so an item that is wrongly enabled fails too. The
    // message names the item, which the line number alone could not tell inside a loop.
    const QList<int> decided = {GridContextMenu::SortAscendingItem, GridContextMenu::SortDescendingItem,
        GridContextMenu::ClearSortingItem, GridContextMenu::RemoveColumnItem, GridContextMenu::GroupByColumnItem,
        GridContextMenu::ExpandAllItem, GridContextMenu::CollapseAllItem};
    for (int id : decided)
        QVERIFY2(action(f, Item(id))->isEnabled() == enabled.contains(id), qPrintable(action(f, Item(id))->text()));
    // A submenu is enabled through the action that stands for it in the parent menu.
    QCOMPARE(alignmentMenu(f)->menuAction()->isEnabled(), enabled.contains(-1));
    // These act on the whole view and stay enabled at each place and in each setup. They change
    // their state without a check mark.
    for (Item item : {GridContextMenu::GroupByBoxItem, GridContextMenu::FieldChooserItem, GridContextMenu::FooterItem,
             GridContextMenu::GroupFootersItem}) {
        QVERIFY(action(f, item)->isEnabled());
        QVERIFY(!action(f, item)->isCheckable());
    }
}

void tst_GridContextMenu::menuOpensAtTheClickAndKeepsThePrimitive()
{
    TableFixture f(20, 3, numberValues);
    const QPoint pos = sectionPoint(f, 1);
    rightClick(f, pos);
    GridContextMenu *menu = f.view->contextMenu();
    QVERIFY(menu->isVisible());
    // Non-modal: the right click has returned and the menu is still up.
    QCOMPARE(QApplication::activePopupWidget(), menu);
    // Holds while the menu fits on the screen, as QMenu shifts itself when it would stick out.
    QCOMPARE(menu->pos(), f.grid.mapToGlobal(pos));
    // The menu remembers the clicked section, which is how its actions later find their column.
    QCOMPARE(menu->contextObject(), f.column(1)->headerGraphic());

    // A press outside closes it, as any popup.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    QTRY_VERIFY(!menu->isVisible());
}

void tst_GridContextMenu::disabledHeaderMenuLeavesTheSummaryMenu()
{
    TableFixture f(6, 3, numberValues);
    // Despite the option's name the cells lose the menu as well, as the click on a cell below
    // shows.
    f.options()->setHeaderMenuDisabled(true);
    f.options()->setFooterVisible(true);
    f.grid.show();
    // The footer was only just switched on, and its summary cell needs a geometry before it can be
    // clicked.
    f.view->requestLayout();
    rightClick(f, sectionPoint(f, 0));
    QVERIFY(!f.view->contextMenu()->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    rightClick(f, TableFixture::centerOf(f.cell(0, 1)));
    QVERIFY(!f.view->contextMenu()->isVisible());

    // The summary cell's own menu runs its loop; it is read from inside it.
    bool summaryMenuShown = false;
    // Queued before the click, because rightClick does not return while the summary menu's loop
    // runs. The timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        auto *menu = dynamic_cast<GridSummaryContextMenu *>(QApplication::activePopupWidget());
        summaryMenuShown = menu != nullptr;
        // Closes whatever popup is open, also one of the wrong kind; otherwise the loop would not
        // end and the test would hang.
        if (QWidget *popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
    });
    GridTableSummaryCellGraphic *cell = f.view->tableFooterGraphic()->summaryGraphic()->cell(f.column(0));
    QVERIFY(cell && cell->isVisible());
    rightClick(f, TableFixture::centerOf(cell));
    // Set by the timer during the click above, so it is settled by the time this line is reached.
    QVERIFY(summaryMenuShown);
    QVERIFY(!f.view->contextMenu()->isVisible());
}

void tst_GridContextMenu::sortItemsSetTheirOrder_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("indicator");
    // The header marks ascending as Qt's own header does.
    QTest::newRow("ascending") << int(GridContextMenu::SortAscendingItem) << int(GridSortEntry::Ascending)
                               << int(QStyleOptionHeader::SortDown);
    QTest::newRow("descending") << int(GridContextMenu::SortDescendingItem) << int(GridSortEntry::Descending)
                                << int(QStyleOptionHeader::SortUp);
    QTest::newRow("clear") << int(GridContextMenu::ClearSortingItem) << int(GridSortEntry::NoSort)
                           << int(QStyleOptionHeader::None);
}

void tst_GridContextMenu::sortItemsSetTheirOrder()
{
    QFETCH(int, item);
    QFETCH(int, order);
    QFETCH(int, indicator);
    TableFixture f(NumberRows, 3, numberValues);
    // Sorted the other way first, so that every item changes something.
    f.column(0)->setSortOrder(
        order == GridSortEntry::Descending ? GridSortEntry::Ascending : GridSortEntry::Descending);
    rightClick(f, sectionPoint(f, 0));
    QVERIFY(action(f, Item(item))->isEnabled());
    action(f, Item(item))->trigger();
    QCOMPARE(f.column(0)->sortOrder(), order);

    // The rows as a stable sort of the model gives them: ties in model order.
    QList<int> expected;
    // Ascending gives the model rows 4, 1, 3, 7, 0, 6, 2, 5 and descending 2, 5, 6, 0, 1, 3, 7, 4.
    // The three 3s stay in the order 1, 3, 7 both ways, so descending is not simply ascending
    // reversed.
    for (int row = 0; row < NumberRows; ++row)
        expected << row;
    if (order != GridSortEntry::NoSort)
        std::stable_sort(expected.begin(), expected.end(), [order](int a, int b) {
            // Strict comparisons in both directions keep equal values equivalent, which
            // stable_sort needs to leave them in model order.
            return order == GridSortEntry::Ascending ? numbers[a] < numbers[b] : numbers[a] > numbers[b];
        });
    QCOMPARE(shownModelRows(f), expected);
    if (order == GridSortEntry::Ascending)
        QCOMPARE(shownNumbers(f).first(), 1);
    // Reads the indicator from the style option, which is what a style draws the header from.
    QStyleOptionHeader option;
    f.column(0)->initStyleOption(&option);
    QCOMPARE(int(option.sortIndicator), indicator);
}

// The menu's Sort Ascending must not change what a plain click does: on an unsorted column the
// first click still sorts descending.
void tst_GridContextMenu::firstHeaderClickStillSortsGreatestFirst()
{
    TableFixture f(NumberRows, 3, numberValues);
    f.grid.show();
    f.grid.grab();
    QCOMPARE(f.column(0)->sortOrder(), int(GridSortEntry::NoSort));
    f.click(sectionPoint(f, 0));
    QCOMPARE(f.column(0)->sortOrder(), int(GridSortEntry::Descending));
    QCOMPARE(shownNumbers(f), QList<int>({9, 9, 7, 5, 3, 3, 3, 1}));
}

void tst_GridContextMenu::expandAndCollapseReachNestedGroups()
{
    TableFixture f(12, 3, numberValues);
    // Even and odd on the outside, the three "g" groups inside each. With 12 rows, each of the six
    // inner groups holds two.
    groupBy(f, 1);
    groupBy(f, 2);
    f.controller()->collapseAll();
    // Two outer groups.
    QCOMPARE(f.view->rowCount(), 2);

    rightClick(f, sectionPoint(f, 0));
    QVERIFY(action(f, GridContextMenu::ExpandAllItem)->isEnabled());
    action(f, GridContextMenu::ExpandAllItem)->trigger();
    // 2 outer groups, 3 inner groups in each, and the 12 rows.
    QCOMPARE(f.view->rowCount(), 2 + 6 + 12);

    // The menu has not been opened again: its actions can be triggered repeatedly and act on the
    // view as it is now.
    action(f, GridContextMenu::CollapseAllItem)->trigger();
    QCOMPARE(f.view->rowCount(), 2);
    // Expanding the outer groups alone shows the inner ones collapsed.
    f.controller()->row(1)->setExpanded(true);
    f.controller()->row(0)->setExpanded(true);
    // Had the collapse reached only the outer groups, their inner groups would still be expanded
    // and all 20 rows would show.
    QCOMPARE(f.view->rowCount(), 2 + 6);
}

void tst_GridContextMenu::groupByThisFieldGroupsLast_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("grouping");
    // Columns 1 and 2 are grouped already, so column 0 becomes the third, at index 2.
    QTest::newRow("ungrouped column") << 0 << 2 << QList<int>({1, 2, 0});
    // A column that is already grouped moves to the end. It gives up its own place first, so its
    // index is 1 and the group count stays at two.
    QTest::newRow("first grouped column") << 1 << 1 << QList<int>({2, 1});
}

void tst_GridContextMenu::groupByThisFieldGroupsLast()
{
    QFETCH(int, column);
    QFETCH(int, index);
    QFETCH(QList<int>, grouping);
    TableFixture f(12, 3, numberValues);
    groupBy(f, 1);
    groupBy(f, 2);
    f.grid.show();
    f.grid.grab();
    // A grouped column has a header graphic as well, so both data rows can click their section in
    // the same way.
    GridGraphicPrimitive *section = f.column(column)->headerGraphic();
    QVERIFY(section);
    rightClick(f, TableFixture::centerOf(section));
    QVERIFY(f.view->contextMenu()->isVisible());
    QVERIFY(action(f, GridContextMenu::GroupByColumnItem)->isEnabled());
    action(f, GridContextMenu::GroupByColumnItem)->trigger();
    QCOMPARE(f.column(column)->groupIndex(), index);
    // The whole grouping is read back, since the index alone would not show whether the other
    // columns kept their order.
    QList<int> seen;
    for (int i = 0; i < f.view->groupColumnCount(); ++i)
        seen << f.view->groupColumn(i)->columnIndex();
    QCOMPARE(seen, grouping);
}

void tst_GridContextMenu::removeThisColumnListsItInTheFieldChooser()
{
    TableFixture f(6, 4, numberValues);
    // The page lists hidden columns in the visual order, not in the order they were hidden.
    for (int column : {2, 0}) {
        rightClick(f, sectionPoint(f, column));
        QVERIFY(action(f, GridContextMenu::RemoveColumnItem)->isEnabled());
        action(f, GridContextMenu::RemoveColumnItem)->trigger();
        QVERIFY(!f.column(column)->isVisible());
        // The open menu would take the next round's right click, so it is closed first.
        f.view->contextMenu()->close();
        // The section goes away with the next layout, which painting brings about.
        f.grid.grab();
        QVERIFY(!f.column(column)->headerGraphic());
    }
    auto *page = qobject_cast<GridColumnChooseWidget *>(f.view->fieldChooserWindow()->tabWidget()->widget(0));
    QVERIFY(page);
    QCOMPARE(page->items().size(), 2);
    // Column 2 was hidden first, yet column 0 leads the list, as it stands further left in the
    // view.
    QCOMPARE(page->items().at(0)->column(), f.column(0));
    QCOMPARE(page->items().at(1)->column(), f.column(2));
}

enum Toggle { GroupPanel, Footer, GroupFooters };

void tst_GridContextMenu::toggleItemsChangeTheView_data()
{
    QTest::addColumn<int>("toggle");
    QTest::newRow("group by box") << int(GroupPanel);
    QTest::newRow("footer") << int(Footer);
    QTest::newRow("group footers") << int(GroupFooters);
}

void tst_GridContextMenu::toggleItemsChangeTheView()
{
    QFETCH(int, toggle);
    TableFixture f(8, 3, numberValues);
    // Group footers need groups, and expanded ones, to have anything to show.
    groupBy(f, 1);
    f.controller()->expandAll();
    // The option alone, as opposed to what the view has laid out, which the next lambda reads.
    // Comparing both catches an option that changes without the view following.
    auto state = [&] {
        switch (toggle) {
        case GroupPanel:
            return f.options()->isGroupPanelVisible();
        case Footer:
            return f.options()->isFooterVisible();
        default:
            return f.options()->isGroupFootersVisible();
        }
    };
    // What the view shows of it: the rows area's top, the footer, the group-footer slots.
    auto shown = [&] {
        // Painting applies the changed option first; the geometry read below would otherwise be
        // the old one.
        f.grid.grab();
        switch (toggle) {
        case GroupPanel:
            // Without the group panel the rows start right under the header. The panel pushes them
            // down, so a top more than 10 pixels below the header's height means that it is there.
            return f.view->rowsGraphic()->geometry().top() > f.header()->columnAreaHeight() + 10;
        case Footer:
            return f.view->tableFooterGraphic()->isVisible() && f.view->tableFooterGraphic()->height() > 0;
        default:
            for (int i = 0; i < f.engine()->itemCount(); ++i)
                if (f.engine()->itemRow(i)->type() == GridTableVirtualRow::GroupFooter)
                    return true;
            return false;
        }
    };
    const Item item = toggle == GroupPanel ? GridContextMenu::GroupByBoxItem
        : toggle == Footer                 ? GridContextMenu::FooterItem
                                           : GridContextMenu::GroupFootersItem;
    // The starting state is read and not assumed, so the test does not depend on the options'
    // defaults.
    const bool initial = state();
    QCOMPARE(shown(), initial);
    // Triggered twice, first to the opposite state and then back, so an item that could only
    // switch on or only switch off would fail.
    for (bool expected : {!initial, initial}) {
        rightClick(f, sectionPoint(f, 0));
        QVERIFY(f.view->contextMenu()->isVisible());
        action(f, item)->trigger();
        f.view->contextMenu()->close();
        QCOMPARE(state(), expected);
        QCOMPARE(shown(), expected);
    }
}

void tst_GridContextMenu::fieldChooserItemShowsTheWindow()
{
    TableFixture f(6, 3, numberValues);
    // Moves the grid away from the screen's left edge, because the window's position depends on
    // the grid's.
    f.grid.move(300, 200);
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    auto *page = qobject_cast<GridColumnChooseWidget *>(window->tabWidget()->widget(0));
    QVERIFY(page);
    {
        // Hidden without the view telling the window: showing it refreshes the page.
        QSignalBlocker blocker(f.view);
        f.column(1)->setVisible(false);
    }
    // Still empty although a column is hidden: the page has not heard of it, so the item found
    // later can only come from showing the window.
    QCOMPARE(page->items().size(), 0);
    QVERIFY(!window->isVisible());

    rightClick(f, sectionPoint(f, 0));
    action(f, GridContextMenu::FieldChooserItem)->trigger();
    QVERIFY(window->isVisible());
    const QPoint corner = f.root()->mapToGlobal(QPoint(f.root()->width(), 0));
    // The window is 180 by 300, ends at the root's right edge and starts 150 below its top. With
    // the corner at x 800 it starts at 620; with the corner at 100 it would start at -80 and is
    // held at 0.
    QCOMPARE(window->geometry(), QRect(qMax(corner.x() - 180, 0), corner.y() + 150, 180, 300));
    QCOMPARE(page->items().size(), 1);
    QCOMPARE(page->items().first()->column(), f.column(1));
}

void tst_GridContextMenu::alignmentItemsKeepTheVerticalBits_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("after");
    // In these values the low hex digit is the horizontal part (1 left, 2 right, 4 centre) and the
    // high digit the vertical one (8 centre, 4 bottom, 2 top). Only the low digit may change: 0x81
    // becomes 0x82.
    QTest::newRow("left to right") << 0x81 << int(GridContextMenu::AlignRightItem) << 0x82;
    QTest::newRow("left to center") << 0x81 << int(GridContextMenu::AlignCenterItem) << 0x84;
    QTest::newRow("right to left, bottom") << 0x42 << int(GridContextMenu::AlignLeftItem) << 0x41;
    QTest::newRow("center to right, top") << 0x24 << int(GridContextMenu::AlignRightItem) << 0x22;
    // Choosing the alignment that is already set must leave it as it is and not switch it off.
    QTest::newRow("left stays left") << 0x81 << int(GridContextMenu::AlignLeftItem) << 0x81;
}

void tst_GridContextMenu::alignmentItemsKeepTheVerticalBits()
{
    QFETCH(int, before);
    QFETCH(int, item);
    QFETCH(int, after);
    TableFixture f(6, 3, numberValues);
    f.column(1)->setTextAlignment(Qt::Alignment(before));
    rightClick(f, sectionPoint(f, 1));
    QVERIFY(alignmentMenu(f)->menuAction()->isEnabled());
    action(f, Item(item))->trigger();
    QCOMPARE(int(f.column(1)->textAlignment()), after);
    // The column's editor repository has to follow, so that it reports the same alignment as the
    // column.
    QCOMPARE(int(f.column(1)->editorRepository()->alignment()), after);
}

// "Right" from the menu moves the painted text of the column's cells to their right edge.
void tst_GridContextMenu::alignmentPaintsTheCellsAnew()
{
    TableFixture f(6, 3, numberValues);
    f.column(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f.grid.show();
    f.grid.grab();
    // Not the focused row, whose text is in the highlight colour.
    GridTableCellGraphic *cell = f.cell(2, 1);
    QVERIFY(cell);
    const QPair<int, int> left = inkRange(f, cell);
    // Without any ink the end would be -1, and the next check would pass on an empty cell.
    QVERIFY(left.first >= 0);
    QVERIFY2(left.second < cell->width() / 2, "the text starts at the left");

    rightClick(f, sectionPoint(f, 1));
    action(f, GridContextMenu::AlignRightItem)->trigger();
    f.view->contextMenu()->close();
    // Fetched again, as a layout since the first lookup may have given the row another cell
    // graphic.
    cell = f.cell(2, 1);
    const QPair<int, int> right = inkRange(f, cell);
    QVERIFY2(right.first > cell->width() / 2, "the text moved to the right");
    // The text ends within 12 pixels of the right edge, which leaves room for the cell's margin.
    QVERIFY(right.second > cell->width() - 12);
    // The same text, only moved (give or take the antialiasing of a pixel).
    QVERIFY(qAbs((right.second - right.first) - (left.second - left.first)) <= 1);
}

void tst_GridContextMenu::menuChecksTheColumnsAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("checked"); // -1: none
    QTest::newRow("left") << 0x81 << int(GridContextMenu::AlignLeftItem);
    QTest::newRow("right") << 0x82 << int(GridContextMenu::AlignRightItem);
    QTest::newRow("center") << 0x24 << int(GridContextMenu::AlignCenterItem);
    // Justified text matches none of the three items, so no mark may be left over.
    QTest::newRow("justify") << 0x88 << -1;
}

void tst_GridContextMenu::menuChecksTheColumnsAlignment()
{
    QFETCH(int, alignment);
    QFETCH(int, checked);
    TableFixture f(6, 3, numberValues);
    // Set without vertical bits: the mark depends on the horizontal part alone.
    f.column(0)->setTextAlignment(Qt::AlignRight);
    f.column(2)->setTextAlignment(Qt::Alignment(alignment));
    // Opened on another column first: the marks are the column's, not the last opening's.
    rightClick(f, sectionPoint(f, 0));
    QVERIFY(action(f, GridContextMenu::AlignRightItem)->isChecked());
    // Closed first, or the open menu would take the second right click and the marks of column 2
    // would not be set.
    f.view->contextMenu()->close();
    rightClick(f, sectionPoint(f, 2));
    for (Item item :
        {GridContextMenu::AlignLeftItem, GridContextMenu::AlignRightItem, GridContextMenu::AlignCenterItem}) {
        QVERIFY(action(f, item)->isCheckable());
        // With -1 as the expected id no item matches, so all three have to be unchecked.
        QCOMPARE(action(f, item)->isChecked(), item == checked);
    }
    // A cell opens the menu with nothing checked.
    f.view->contextMenu()->close();
    rightClick(f, TableFixture::centerOf(f.cell(0, 2)));
    for (Item item :
        {GridContextMenu::AlignLeftItem, GridContextMenu::AlignRightItem, GridContextMenu::AlignCenterItem})
        QVERIFY(!action(f, item)->isChecked());
}

// The flag of contextColumn says whether a cell counts as naming its column. With false only a
// header section does; with true a cell does as well.
void tst_GridContextMenu::contextColumnOfEachPrimitive()
{
    TableFixture f(6, 3, numberValues);
    groupBy(f, 1);
    f.controller()->expandAll();
    f.grid.show();
    f.grid.grab();
    const GridTableViewPrivate *d = GridTableViewPrivate::get(f.view);
    GridGraphicPrimitive *section = f.column(2)->headerGraphic();
    QCOMPARE(d->contextColumn(section, false), f.column(2));
    QCOMPARE(d->contextColumn(section, true), f.column(2));

    GridTableCellGraphic *cell = nullptr;
    // Row 0 is a group row here, so the search goes on to the first row that has a cell in column
    // 2.
    for (int i = 0; i < f.view->rowCount() && !cell; ++i)
        cell = f.cell(i, 2);
    QVERIFY(cell);
    QCOMPARE(d->contextColumn(cell, false), nullptr);
    QCOMPARE(d->contextColumn(cell, true), f.column(2));

    GridTableGroupRowGraphic *groupRow = firstGroupRow(f);
    QVERIFY(groupRow);
    // Even with cells allowed, a group row, the header's quick button and a null primitive lead to
    // no column.
    QCOMPARE(d->contextColumn(groupRow, true), nullptr);
    QCOMPARE(d->contextColumn(f.header()->quickButton(), true), nullptr);
    QCOMPARE(d->contextColumn(nullptr, true), nullptr);

    // The alignment items take the cell's column; the others need a section.
    rightClick(f, TableFixture::centerOf(cell));
    QVERIFY(f.view->contextMenu()->isVisible());
    QCOMPARE(f.view->contextMenu()->contextObject(), cell);
    // Nothing happens to the column: over a cell this item is disabled, and a disabled action
    // ignores trigger().
    action(f, GridContextMenu::RemoveColumnItem)->trigger();
    QVERIFY(f.column(2)->isVisible());
    // Over a cell the submenu's entry is disabled, but that does not disable the actions inside
    // it. Triggered directly, this one still aligns the cell's column.
    action(f, GridContextMenu::AlignCenterItem)->trigger();
    QCOMPARE(f.column(2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// The menu stays open while the view goes on: a section that went away in the
// meantime leaves the column items nothing to act on.
void tst_GridContextMenu::itemsOfAGoneSectionDoNothing()
{
    TableFixture f(NumberRows, 3, numberValues);
    rightClick(f, sectionPoint(f, 1));
    QVERIFY(f.view->contextMenu()->isVisible());
    QVERIFY(f.view->contextMenu()->contextObject());
    // Hidden by code while the menu is up, so the items keep the enabled state they got when it
    // opened.
    f.column(1)->setVisible(false);
    // The layout that comes with painting drops the section.
    f.grid.grab();
    QVERIFY(!f.column(1)->headerGraphic());
    // The menu now reports null and not a pointer to the old section; the actions below rely on
    // that when they look for their column.
    QCOMPARE(f.view->contextMenu()->contextObject(), nullptr);
    for (Item item : {GridContextMenu::SortAscendingItem, GridContextMenu::GroupByColumnItem,
             GridContextMenu::AlignRightItem, GridContextMenu::RemoveColumnItem})
        action(f, item)->trigger();
    // Column 1 still exists and could have been sorted or grouped, so the items must not fall back
    // on the last known column.
    QCOMPARE(f.column(1)->sortOrder(), int(GridSortEntry::NoSort));
    QCOMPARE(f.column(1)->groupIndex(), -1);
    // The neighbours are checked as well: another section may now lie where the click was, and it
    // must not be taken instead.
    QCOMPARE(f.column(0)->sortOrder(), int(GridSortEntry::NoSort));
    QCOMPARE(f.view->groupColumnCount(), 0);
    QVERIFY(f.column(0)->isVisible() && f.column(2)->isVisible());
    // The items that need no column still work.
    action(f, GridContextMenu::FooterItem)->trigger();
    QVERIFY(f.options()->isFooterVisible());
}

TVL_TEST_MAIN(tst_GridContextMenu)
#include "tst_gridcontextmenu.moc"
