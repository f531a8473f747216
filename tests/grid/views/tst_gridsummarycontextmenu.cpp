// The summary menu of footer and group-footer cells: its actions, which of
// them the column allows and has, and what a choice sets in the summary. The
// menu's loop is answered from a timer that finds the open popup.

#include "tablefixture.h"
#include "testsupport.h"

#include "gridsortentry.h"
#include "gridsummary.h"
#include "gridsummarycontextmenu.h"
#include "gridtablefootersummarygraphic.h"
#include "gridtablesummarycellgraphic.h"
#include "modalguard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QMenu>
#include <QSignalSpy>

#include <functional>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// The values are model column indices and serve typedValues, f.column() and setFooterSummary
// alike. ColumnCount has to stay last, since it is passed to the fixture as the number of columns.
enum Column { Text, Number, Date, ColumnCount };

// Two groups of three rows by the text column.
QVariant typedValues(int row, int column, int role)
{
    // Every other role gets an invalid variant, so the model adds no font, colour or alignment of
    // its own.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case Text:
        return row < 3 ? QStringLiteral("a") : QStringLiteral("b");
    case Number:
        // Six rows give 0, 1.5, 3, 4.5, 6 and 7.5. The expected summary texts further down are
        // worked out from these numbers, so another factor or row count changes them too.
        return row * 1.5;
    default:
        return QDate(2024, 1, 1).addDays(row);
    }
}

// The texts in menu order. Whole lists are compared with this one, so a changed order fails a test
// just as a changed text does.
const QStringList kindTexts = {QStringLiteral("Sum"), QStringLiteral("Min"), QStringLiteral("Max"),
    QStringLiteral("Count"), QStringLiteral("Average"), QStringLiteral("None")};

// What the open menu showed, action by action (separators left out).
struct MenuSeen
{
    // Stays false when the timer finds no popup, which tells "no menu" apart from a menu with
    // nothing enabled or checked.
    bool shown = false;
    QStringList texts;
    QStringList enabled;
    // A list rather than one text, so that two checked actions at once are noticed.
    QStringList checked;
};

// Right-clicks the cell. Inside the menu's loop inLoop runs first, then the
// action with the text is chosen (Escape when there is none).
MenuSeen rightClick(TableFixture &f, GridTableSummaryCellGraphic *cell, const QString &choice,
    const std::function<void()> &inLoop = std::function<void()>())
{
    MenuSeen seen;
    // Declared after seen and therefore destroyed before it. The lambda holds references to seen
    // and the arguments, and its connection ends with the timer.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.shown = true;
        QAction *target = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // The texts and states are recorded before inLoop runs, so they describe the menu as
            // it opened, whatever inLoop does to the grid afterwards.
            seen.texts << action->text();
            if (action->isEnabled())
                seen.enabled << action->text();
            if (action->isChecked())
                seen.checked << action->text();
            if (action->text() == choice)
                target = action;
        }
        // The menu is still open here and nothing is chosen yet. A test can change the grid
        // between the opening of the menu and the choice.
        if (inLoop)
            inLoop();
        if (target) {
            // Return triggers the menu's active action, so the target has to be made active first.
            menu->setActiveAction(target);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // The menu has to be closed on this path too, because sendEvent() below does not
            // return while the menu's own loop is running.
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    // Started before the event is sent: the context menu event is handled synchronously, so a
    // timer started after it would fire only once the menu had gone. With a zero interval it fires
    // as soon as the menu's loop processes events.
    timer.start(0);
    const QPoint pos = TableFixture::centerOf(cell);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, f.grid.mapToGlobal(pos));
    QApplication::sendEvent(&f.grid, &event);
    // Without a menu the timer still has to run while seen lives.
    QCoreApplication::processEvents();
    return seen;
}

GridTableSummaryCellGraphic *footerCell(const TableFixture &f, int column)
{
    // Looks the cell up anew on each call, by column object. The result is null once the column is
    // hidden, which the last test relies on.
    return f.view->tableFooterGraphic()->summaryGraphic()->cell(f.column(column));
}

// A footer with every column's repository made, so the bindings know their kinds.
void showFooter(TableFixture &f)
{
    f.options()->setFooterVisible(true);
    f.grid.show();
    f.view->requestLayout();
    // grab() paints at once, without waiting for the event loop, so the footer cells can be looked
    // up and clicked as soon as this returns.
    f.grid.grab();
}

// Grouped by the text column with group footers, painted once.
void showGroupFooters(TableFixture &f)
{
    // The column is sorted, grouped and expanded before the footers are turned on, and the closing
    // grab() paints the result. With typedValues this gives the groups "a" and "b".
    f.column(Text)->setSortOrder(GridSortEntry::Ascending);
    f.column(Text)->setGroupIndex(0);
    f.controller()->expandAll();
    f.options()->setGroupFootersVisible(true);
    f.grid.show();
    f.view->requestLayout();
    f.grid.grab();
}

GridTableSummaryCellGraphic *firstGroupFooterCell(const TableFixture &f, int column)
{
    // Goes through the laid-out rows from the top, so the footer found belongs to the first group.
    // Without a group footer the result is null, which callers check before they click.
    for (int i = 0; i < f.engine()->itemCount(); ++i) {
        GridTableVirtualRow *row = f.engine()->itemRow(i);
        if (row && row->type() == GridTableVirtualRow::GroupFooter)
            return row->groupFooter()->cell(f.column(column));
    }
    return nullptr;
}

} // namespace

// Each test builds its own fixture, so definitions and options never carry over. A slot ending in
// _data fills the table from which the slot of the same name fetches its values, once per row.
class tst_GridSummaryContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void menuHoldsTheKindsInOrder();
    void menuEnablesTheKindsOfTheBinding_data();
    void menuEnablesTheKindsOfTheBinding();
    void menuChecksTheCurrentKind_data();
    void menuChecksTheCurrentKind();
    void choiceSetsTheFooterSummary_data();
    void choiceSetsTheFooterSummary();
    void escapeChangesNothing();
    void groupFooterChoiceSetsTheGroupingColumnsSummary();
    void disabledMenuShowsNoPopup();
    void staleGroupFooterChoiceSetsNothing_data();
    void staleGroupFooterChoiceSetsNothing();
    void cellRemovedDuringTheMenuIsLeftAlone();
};

void tst_GridSummaryContextMenu::menuHoldsTheKindsInOrder()
{
    TableFixture f(6, ColumnCount, typedValues);
    QMap<int, QAction *> actions;
    // The call also fills the map from kind to action. The menu is a child of the grid but is
    // deleted by this pointer: locals die in reverse order, so it goes before f and leaves its
    // parent's list of children in time to be deleted only once.
    std::unique_ptr<GridSummaryContextMenu> menu(createSummaryContextMenu(f.view, &actions));
    QCOMPARE(menu->parentWidget(), &f.grid);

    const QList<QAction *> shown = menu->actions();
    // Five kinds, the separator and None make seven entries. The separator is at index 5 and None
    // at 6, while the map holds only the six real actions.
    QCOMPARE(shown.size(), 7);
    QVERIFY(shown.at(5)->isSeparator());
    QStringList texts;
    for (QAction *action : shown) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        QVERIFY(action->isCheckable());
        QCOMPARE(action->isChecked(), false);
        // Compares two conditions: the icon is missing for None and for no other action.
        QCOMPARE(action->icon().isNull(), action->text() == QLatin1String("None"));
    }
    QCOMPARE(texts, kindTexts);
    // Listed in the order of the first five menu entries, so that one index serves both lists in
    // the loop below.
    const QList<int> kinds
        = {GridSummary::Sum, GridSummary::Minimum, GridSummary::Maximum, GridSummary::Count, GridSummary::Average};
    QCOMPARE(actions.size(), 6);
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(actions.value(kinds.at(i)), shown.at(i));
    QCOMPARE(actions.value(GridSummary::NoSummary), shown.at(6));
    // Each icon is the resource's image with its magenta background masked.
    const QImage sum = actions.value(GridSummary::Sum)->icon().pixmap(16, 16).toImage();
    QCOMPARE(qAlpha(sum.pixel(0, 0)), 0);
}

void tst_GridSummaryContextMenu::menuEnablesTheKindsOfTheBinding_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QStringList>("enabled");
    // The kinds are bit flags, joined here into the mask the binding is expected to report. None
    // is in no mask, yet it is expected to be enabled for every column.
    const int dateKinds = GridSummary::Minimum | GridSummary::Maximum | GridSummary::Count;
    const int allKinds = dateKinds | GridSummary::Sum | GridSummary::Average;
    QTest::newRow("text") << int(Text) << int(GridSummary::Count)
                          << QStringList({QStringLiteral("Count"), QStringLiteral("None")});
    QTest::newRow("date") << int(Date) << dateKinds
                          << QStringList({QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Count"),
                                 QStringLiteral("None")});
    QTest::newRow("number") << int(Number) << allKinds << kindTexts;
}

void tst_GridSummaryContextMenu::menuEnablesTheKindsOfTheBinding()
{
    QFETCH(int, column);
    QFETCH(int, kinds);
    QFETCH(QStringList, enabled);
    TableFixture f(6, ColumnCount, typedValues);
    showFooter(f);
    // The binding is checked before the menu, so a wrong set of kinds is reported here and not as
    // a wrongly enabled action.
    QCOMPARE(f.column(column)->dataBinding()->summaryTypes(), kinds);
    // The null choice matches no action: the menu is only read and then closed with Escape.
    const MenuSeen seen = rightClick(f, footerCell(f, column), QString());
    QVERIFY(seen.shown);
    QCOMPARE(seen.texts, kindTexts);
    QCOMPARE(seen.enabled, enabled);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void tst_GridSummaryContextMenu::menuChecksTheCurrentKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("checked");
    // -1 means that no definition is set at all, while the next row sets one of kind NoSummary.
    // Both have to show None as checked.
    QTest::newRow("no definition") << -1 << QStringLiteral("None");
    QTest::newRow("none") << int(GridSummary::NoSummary) << QStringLiteral("None");
    QTest::newRow("sum") << int(GridSummary::Sum) << QStringLiteral("Sum");
    QTest::newRow("min") << int(GridSummary::Minimum) << QStringLiteral("Min");
    QTest::newRow("max") << int(GridSummary::Maximum) << QStringLiteral("Max");
    QTest::newRow("count") << int(GridSummary::Count) << QStringLiteral("Count");
    QTest::newRow("average") << int(GridSummary::Average) << QStringLiteral("Average");
}

void tst_GridSummaryContextMenu::menuChecksTheCurrentKind()
{
    QFETCH(int, kind);
    QFETCH(QString, checked);
    TableFixture f(6, ColumnCount, typedValues);
    if (kind >= 0)
        f.controller()->summary()->setFooterSummary(Number, Qt::DisplayRole, kind);
    showFooter(f);
    const MenuSeen seen = rightClick(f, footerCell(f, Number), QString());
    QVERIFY(seen.shown);
    QCOMPARE(seen.checked, QStringList({checked}));
}

void tst_GridSummaryContextMenu::choiceSetsTheFooterSummary_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // 0 + 1.5 + 3 + 4.5 + 6 + 7.5 = 22.5, and divided by six rows 3.75. The count is expected as a
    // bare number, without a prefix like the others have.
    QTest::newRow("sum") << QStringLiteral("Sum") << int(GridSummary::Sum) << QStringLiteral("SUM=22.5");
    QTest::newRow("min") << QStringLiteral("Min") << int(GridSummary::Minimum) << QStringLiteral("MIN=0");
    QTest::newRow("max") << QStringLiteral("Max") << int(GridSummary::Maximum) << QStringLiteral("MAX=7.5");
    QTest::newRow("count") << QStringLiteral("Count") << int(GridSummary::Count) << QStringLiteral("6");
    QTest::newRow("average") << QStringLiteral("Average") << int(GridSummary::Average) << QStringLiteral("AVG=3.75");
    QTest::newRow("none") << QStringLiteral("None") << int(GridSummary::NoSummary) << QString();
}

void tst_GridSummaryContextMenu::choiceSetsTheFooterSummary()
{
    QFETCH(QString, choice);
    QFETCH(int, kind);
    QFETCH(QString, text);
    TableFixture f(6, ColumnCount, typedValues);
    showFooter(f);
    GridSummary *summary = f.controller()->summary();
    // Created after the footer is shown, so that only calculations caused by the choices are
    // counted.
    QSignalSpy calculated(summary, &GridSummary::calculated);
    GridTableSummaryCellGraphic *cell = footerCell(f, Number);

    // Chosen twice: the second time it is the checked kind and is set again.
    for (int round = 1; round <= 2; ++round) {
        const MenuSeen seen = rightClick(f, cell, choice);
        QVERIFY(seen.shown);
        // One calculation per choice, even when the kind stays the same. The single definition is
        // replaced and not joined by a second one, and choosing None keeps it with the kind
        // NoSummary.
        QCOMPARE(calculated.count(), round);
        QCOMPARE(summary->footerDefinitionCount(), 1);
        QCOMPARE(summary->footerDefinition(0).column(), int(Number));
        QCOMPARE(summary->footerDefinition(0).role(), f.column(Number)->dataBinding()->summaryRole());
        QCOMPARE(summary->footerDefinition(0).kind(), kind);
        // Painted before the cell is read, so that its text and value are those of the summary
        // just chosen. The same cell pointer serves both rounds.
        f.grid.grab();
        QCOMPARE(cell->text(), text);
        QCOMPARE(cell->summaryValue().kind(), kind);
    }
    // A footer choice must not leave a group definition behind, not even under grouping column -1.
    QCOMPARE(summary->groupDefinitionCount(-1), 0);
}

void tst_GridSummaryContextMenu::escapeChangesNothing()
{
    TableFixture f(6, ColumnCount, typedValues);
    GridSummary *summary = f.controller()->summary();
    summary->setFooterSummary(Number, Qt::DisplayRole, GridSummary::Maximum);
    showFooter(f);
    // The spy starts after Maximum is set and shown. Created earlier, it could count the
    // calculation of that setup.
    QSignalSpy calculated(summary, &GridSummary::calculated);
    const MenuSeen seen = rightClick(f, footerCell(f, Number), QString());
    QVERIFY(seen.shown);
    QCOMPARE(calculated.count(), 0);
    QCOMPARE(summary->footerDefinitionCount(), 1);
    QCOMPARE(summary->footerDefinition(0).kind(), int(GridSummary::Maximum));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void tst_GridSummaryContextMenu::groupFooterChoiceSetsTheGroupingColumnsSummary()
{
    TableFixture f(6, ColumnCount, typedValues, QSize(400, 500));
    showGroupFooters(f);
    GridSummary *summary = f.controller()->summary();
    QSignalSpy calculated(summary, &GridSummary::calculated);
    GridTableSummaryCellGraphic *cell = firstGroupFooterCell(f, Number);
    QVERIFY(cell);
    QVERIFY(rightClick(f, cell, QStringLiteral("Count")).shown);
    QCOMPARE(calculated.count(), 1);
    // The definition is filed under the column the rows are grouped by and summarizes the clicked
    // one: Text is the grouping column, Number the column.
    QCOMPARE(summary->groupDefinitionCount(Text), 1);
    const GridSummaryDefinition definition = summary->groupDefinition(Text, 0);
    QCOMPARE(definition.groupingColumn(), int(Text));
    QCOMPARE(definition.column(), int(Number));
    QCOMPARE(definition.kind(), int(GridSummary::Count));
    QCOMPARE(summary->groupDefinitionCount(-1), 0);
    QCOMPARE(summary->footerDefinitionCount(), 0);
    f.grid.grab();
    // Each group has three rows. A count over the whole table would show 6.
    QCOMPARE(cell->text(), QStringLiteral("3"));
}

void tst_GridSummaryContextMenu::disabledMenuShowsNoPopup()
{
    TableFixture f(6, ColumnCount, typedValues);
    showFooter(f);
    f.options()->setSummaryMenuDisabled(true);
    // A real choice is passed on purpose: if a menu did open, Sum would be set and the definition
    // count below would show it.
    const MenuSeen seen = rightClick(f, footerCell(f, Number), QStringLiteral("Sum"));
    QVERIFY(!seen.shown);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(f.controller()->summary()->footerDefinitionCount(), 0);
}

void tst_GridSummaryContextMenu::staleGroupFooterChoiceSetsNothing_data()
{
    QTest::addColumn<bool>("openUpdate");
    QTest::addColumn<bool>("regroupInTheMenu");
    // The first row regroups before the click and the second during the menu, both with an update
    // held open. The third holds no update, so the regrouping is laid out while the menu is still
    // open.
    QTest::newRow("stale before the menu") << true << false;
    QTest::newRow("stale while the menu is open") << true << true;
    QTest::newRow("regrouped and laid out while the menu is open") << false << true;
}

// The rows change under the cell: the choice is for a group the cell no
// longer shows, so nothing is set, for no grouping column.
void tst_GridSummaryContextMenu::staleGroupFooterChoiceSetsNothing()
{
    QFETCH(bool, openUpdate);
    QFETCH(bool, regroupInTheMenu);
    TableFixture f(6, ColumnCount, typedValues, QSize(400, 500));
    showGroupFooters(f);
    GridTableSummaryCellGraphic *cell = firstGroupFooterCell(f, Number);
    QVERIFY(cell);
    GridSummary *summary = f.controller()->summary();

    // Grouped by the number column instead: other groups, another grouping column.
    auto regroup = [&] {
        // The text column leaves the grouping before the number column takes level 0. The six
        // numbers all differ, so two groups of three rows become six groups of one.
        f.column(Text)->setGroupIndex(-1);
        f.column(Number)->setSortOrder(GridSortEntry::Ascending);
        f.column(Number)->setGroupIndex(0);
        f.controller()->reset();
    };
    // Stays null when no update is to be held. Declared after f, it is released before the fixture
    // goes, also when a failed check returns early.
    std::unique_ptr<GridViewUpdateLocker> locker;
    if (openUpdate)
        locker.reset(new GridViewUpdateLocker(f.view));
    if (!regroupInTheMenu)
        regroup();
    // Stale only in the first case: in the second the update is open but nothing has been
    // regrouped yet, and in the third both conditions are false.
    QCOMPARE(f.engine()->areRowsStale(), openUpdate && !regroupInTheMenu);
    const MenuSeen seen
        = rightClick(f, cell, QStringLiteral("Count"), regroupInTheMenu ? regroup : std::function<void()>());
    QVERIFY(seen.shown);
    // Nothing may be filed under the old grouping column, the new one or -1.
    QCOMPARE(summary->groupDefinitionCount(Text), 0);
    QCOMPARE(summary->groupDefinitionCount(Number), 0);
    QCOMPARE(summary->groupDefinitionCount(-1), 0);
    // Painted once while the update may still be open. Releasing the locker then ends the update,
    // after which the rows have to be current; without a locker the reset does nothing.
    f.grid.grab();
    locker.reset();
    QVERIFY(!f.engine()->areRowsStale());
    // Once laid out the footers show the new groups.
    f.grid.grab();
    const GridTableVirtualRow *footer = nullptr;
    for (int i = 0; i < f.engine()->itemCount() && !footer; ++i) {
        if (f.engine()->itemRow(i)->type() == GridTableVirtualRow::GroupFooter)
            footer = f.engine()->itemRow(i);
    }
    QVERIFY(footer);
    // The footer's group now comes from the number column, so the regrouping did reach the layout
    // and the missing definitions are not due to an unchanged grid.
    QCOMPARE(footer->modelRow()->group()->column(), int(Number));
}

void tst_GridSummaryContextMenu::cellRemovedDuringTheMenuIsLeftAlone()
{
    TableFixture f(6, ColumnCount, typedValues);
    showFooter(f);
    // Hiding the column takes the clicked cell out of the footer while its menu is open. Sum is
    // chosen afterwards and must neither reach the removed cell nor set a definition.
    const MenuSeen seen = rightClick(
        f, footerCell(f, Number), QStringLiteral("Sum"), [&] { f.view->setColumnVisible(f.column(Number), false); });
    QVERIFY(seen.shown);
    QCOMPARE(footerCell(f, Number), nullptr);
    QCOMPARE(f.controller()->summary()->footerDefinitionCount(), 0);
}

TVL_TEST_MAIN(tst_GridSummaryContextMenu)
#include "tst_gridsummarycontextmenu.moc"
