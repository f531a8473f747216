/*
 * Tests the banded table view as a whole: band widths, hiding, keyboard movement, group indent,
 * fixed bands, the field chooser, the quick popups and destruction. A test usually removes the
 * band that the fixture starts with, builds its own band tree, puts columns into the leaf bands
 * and calls layout(), after which header graphics and section rectangles can be measured. Stored
 * widths are read from the band or column, drawn widths from its header graphic. The two can
 * differ until the next layout, so the order of change, layout and check matters.
 */
#include "bandedfixture.h"
#include "gridbandedtableview_p.h"
#include "gridfieldchooserbandproviderimpl.h"
#include "gridfieldchooserwindow.h"
#include "gridsummary.h"
#include "gridtablefootergraphic.h"
#include "quickcustomizationpopup.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Returns the objects in check box order. They can be bands as well as columns, since both popups
// use the same kind of check box.
QList<GridColumnBase *> listed(QuickCustomizationPopup *popup)
{
    QList<GridColumnBase *> list;
    for (GridColumnCheckBox *box : popup->checkBoxes())
        list.append(box->column());
    return list;
}

// Also returns false when the column has no check box, so a test for "unchecked" has to make sure
// first that the column is listed.
bool checkedFor(QuickCustomizationPopup *popup, GridColumnBase *column)
{
    for (GridColumnCheckBox *box : popup->checkBoxes()) {
        if (box->column() == column)
            return box->isChecked();
    }
    return false;
}

} // namespace

class tst_GridBandedTableView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, before the first test function.
    void initTestCase() { initApplication(); }
    void setViewTypeMakesBandedView();
    void bandMinimumWidth();
    void columnWidensBandsAbove();
    void noWidthBookkeepingWhileLoading();
    void sizingColumnSizesBands();
    void bandEdgeStopsAtMinimum();
    void autoWidthKeepsBandWidth();
    void leftEdgeSizesPreviousBand();
    void hidingBandHidesSubtree();
    void navigationCrossesLeafBands();
    void groupIndentOnLeftmostBand();
    void fixedKindOfTopLevelBand();
    void reparentUnderFixedBand();
    void fieldChooserPages();
    void quickPopups();
    void cleanDestruction();
};

void tst_GridBandedTableView::setViewTypeMakesBandedView()
{
    Grid grid;
    grid.setViewType(Grid::TableView);
    // The plain table view must not pass as a banded one, otherwise the cast after the next switch
    // would prove nothing.
    QVERIFY(!qobject_cast<GridBandedTableView *>(grid.view()));
    grid.setViewType(Grid::BandedTableView);
    auto *view = qobject_cast<GridBandedTableView *>(grid.view());
    QVERIFY(view);
    QVERIFY(view->bandedOptions());
    QVERIFY(view->bandedHeaderGraphic());
    grid.setViewType(Grid::UndefinedView);
}

void tst_GridBandedTableView::bandMinimumWidth()
{
    BandedFixture f(20, 3);
    GridTableBand *band = f.band(0);
    // A band needs the width of its widest row. With columns 0 and 1 in row 0 and column 2 in row
    // 1, that is the larger of 40 and 20.
    f.column(2)->setRowIndex(1);
    // Rows {20, 20} and {20}.
    QCOMPARE(band->minWidth(), 40);
    GridTableBand *empty = f.addBand(QStringLiteral("Empty"));
    // A band without columns still has a minimum of 20, the same as one column.
    QCOMPARE(empty->minWidth(), 20);
    // A parent adds its children's minimums, hidden ones included.
    GridTableBand *parent = f.addBand(QStringLiteral("P"));
    empty->setParentBandIndex(f.view->bandIndex(parent));
    GridTableBand *other = f.addBand(QStringLiteral("O"), parent);
    other->setVisible(false);
    // The moved empty band and the hidden one count 20 each.
    QCOMPARE(parent->minWidth(), 40);
}

void tst_GridBandedTableView::columnWidensBandsAbove()
{
    BandedFixture f(20, 3);
    GridTableBand *top = f.addBand(QStringLiteral("T"));
    GridTableBand *leaf = f.addBand(QStringLiteral("L"), top);
    f.column(0)->setWidth(80);
    f.column(1)->setWidth(50);
    f.put(0, leaf);
    // The widths are noted with one column in the leaf, so the checks below measure just what
    // column 1 adds: 80 becomes 130 in the leaf, and the band above grows by the same 50.
    const int leafWidth = leaf->width();
    const int topWidth = top->width();
    QCOMPARE(leafWidth, 80);
    f.put(1, leaf);
    QCOMPARE(leaf->width(), leafWidth + 50);
    QCOMPARE(top->width(), topWidth + 50);
    // Leaving narrows them again.
    f.column(1)->setBandIndex(0);
    QCOMPARE(leaf->width(), leafWidth);
    QCOMPARE(top->width(), topWidth);
}

void tst_GridBandedTableView::noWidthBookkeepingWhileLoading()
{
    BandedFixture f(20, 3);
    GridTableBand *leaf = f.addBand(QStringLiteral("L"));
    f.put(0, leaf);
    const int width = leaf->width();
    // The flag is set directly to imitate a layout load around a single move. Column 1 still joins
    // the band, which then has two columns, but its width is not added.
    GridTableViewPrivate::get(f.view)->loadingLayout = true;
    f.put(1, leaf);
    GridTableViewPrivate::get(f.view)->loadingLayout = false;
    QCOMPARE(leaf->width(), width);
    QCOMPARE(leaf->columns().size(), 2);
}

void tst_GridBandedTableView::sizingColumnSizesBands()
{
    BandedFixture f(20, 3);
    // Without the fixture's own band, the bands added next are the only ones in the view.
    f.view->removeBand(0);
    GridTableBand *top = f.addBand(QStringLiteral("T"));
    GridTableBand *left = f.addBand(QStringLiteral("A"), top);
    GridTableBand *right = f.addBand(QStringLiteral("B"), top);
    f.put(0, left);
    f.put(1, left);
    f.put(2, right);
    f.layout();
    // The width of B is taken before the change, because B must keep it while A and T grow.
    const int rightWidth = right->headerGraphic()->width();
    f.view->setColumnWidth(f.column(0), 100);
    QCOMPARE(f.column(0)->width(), 100);
    // Column 0 gets its 100 in full and column 1 keeps its drawn width. The new sum passes up from
    // A to T before any layout runs.
    QCOMPARE(left->width(), 100 + f.column(1)->headerGraphic()->width());
    QCOMPARE(top->width(), left->width() + rightWidth);
    f.layout();
    QCOMPARE(left->headerGraphic()->width(), left->width());
    // After the layout the last column has to end exactly where its band ends, with no gap or
    // overhang.
    QCOMPARE(f.sectionRect(f.column(1)).right(), f.sectionRect(left).right());
}

void tst_GridBandedTableView::bandEdgeStopsAtMinimum()
{
    BandedFixture f(20, 3);
    GridTableBand *band = f.band(0);
    f.layout();
    const int before = band->width();
    // A width below the minimum is ignored, not raised to the minimum: asking for 30 leaves the
    // old width in place.
    f.view->setColumnWidth(band, 30);
    QCOMPARE(band->width(), before);
    f.view->setColumnWidth(band, band->minWidth());
    // Three columns of at least 20 in one row make 60, and a request for exactly the minimum is
    // accepted.
    QCOMPARE(band->width(), 60);
}

void tst_GridBandedTableView::autoWidthKeepsBandWidth()
{
    BandedFixture f(20, 3);
    f.view->removeBand(0);
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    GridTableBand *b = f.addBand(QStringLiteral("B"));
    for (int i = 0; i < 3; ++i)
        f.put(i, a);
    // With automatic width, a column grows at the cost of its neighbours in the band, and the band
    // itself keeps its width.
    f.options()->setColumnAutoWidth(true);
    f.layout();
    const int bandWidth = a->headerGraphic()->width();
    const int secondWidth = f.column(1)->headerGraphic()->width();
    const int thirdWidth = f.column(2)->headerGraphic()->width();
    f.view->setColumnWidth(f.column(0), f.column(0)->headerGraphic()->width() + 20);
    f.layout();
    QCOMPARE(a->headerGraphic()->width(), bandWidth);
    // The test does not fix how the 20 pixels are shared out, so it is enough that one of the two
    // other columns shrinks. The sum below makes sure that nothing is lost or gained.
    QVERIFY(f.column(1)->headerGraphic()->width() < secondWidth || f.column(2)->headerGraphic()->width() < thirdWidth);
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += f.column(i)->headerGraphic()->width();
    QCOMPARE(sum, bandWidth);
    Q_UNUSED(b);
}

void tst_GridBandedTableView::leftEdgeSizesPreviousBand()
{
    BandedFixture f(20, 3);
    f.view->removeBand(0);
    GridTableBand *one = f.addBand(QStringLiteral("1"));
    GridTableBand *two = f.addBand(QStringLiteral("2"));
    f.put(0, one);
    f.put(1, one);
    f.put(2, two);
    f.layout();
    // Column 2 is the first in its band, so dragging its left edge sizes the whole band before it.
    // Column 1 has a neighbour in its own band and sizes that one.
    QCOMPARE(f.column(2)->leftSizingColumn(), one);
    QCOMPARE(f.column(1)->leftSizingColumn(), f.column(0));
    f.view->setColumnWidth(one, one->width() + 40);
    f.layout();
    // Two columns of 65 make 130, and the 40 added give 170. The columns have to fill the wider
    // band, which the next two checks confirm.
    QCOMPARE(one->headerGraphic()->width(), 170);
    QCOMPARE(f.sectionRect(f.column(1)).right(), f.sectionRect(one).right());
    QCOMPARE(f.sectionRect(f.column(0)).width() + f.sectionRect(f.column(1)).width(), 170);
    // Never across into the right-fixed bands.
    two->setFixedKind(GridTableColumnBase::FixedRight);
    QCOMPARE(f.column(2)->leftSizingColumn(), nullptr);
    QCOMPARE(two->leftSizingColumn(), nullptr);
}

void tst_GridBandedTableView::hidingBandHidesSubtree()
{
    BandedFixture f(20, 3);
    f.view->removeBand(0);
    GridTableBand *top = f.addBand(QStringLiteral("T"));
    GridTableBand *child = f.addBand(QStringLiteral("C"), top);
    GridTableBand *other = f.addBand(QStringLiteral("O"));
    f.put(0, child);
    f.put(1, child);
    f.put(2, other);
    f.layout();
    top->setWidth(150);
    f.layout();
    // The drawn width has to be read before the band is hidden, because the band has no header
    // graphic afterwards.
    const int width = top->headerGraphic()->width();
    top->setVisible(false);
    f.layout();
    // The hidden band loses its graphic, while its child band and the columns keep theirs, merely
    // not shown. The stored width survives, so the band can come back at the same size.
    QCOMPARE(top->headerGraphic(), nullptr);
    QCOMPARE(top->width(), width);
    QVERIFY(!child->headerGraphic()->isVisible());
    QVERIFY(!f.column(0)->headerGraphic()->isVisible());
    // Only T was hidden, yet the columns two levels down report themselves as not visible, and the
    // column popup leaves them out.
    QVERIFY(!f.column(0)->isVisible());
    QVERIFY(!f.column(1)->isVisible());
    QVERIFY(f.column(2)->isVisible());
    QuickCustomizationPopup *popup = f.header()->quickButton()->popup();
    popup->show();
    QVERIFY(!listed(popup).contains(f.column(0)));
    QVERIFY(listed(popup).contains(f.column(2)));
    popup->hide();
    top->setVisible(true);
    f.layout();
    QVERIFY(top->headerGraphic());
    QCOMPARE(top->headerGraphic()->width(), width);
    QVERIFY(f.column(0)->isVisible());
    QVERIFY(f.column(0)->headerGraphic()->isVisible());
}

void tst_GridBandedTableView::navigationCrossesLeafBands()
{
    BandedFixture f(20, 4);
    f.view->removeBand(0);
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    // The hidden band lies between A and B, so moving from column 1 to column 3 has to skip column
    // 2.
    GridTableBand *hidden = f.addBand(QStringLiteral("H"));
    GridTableBand *b = f.addBand(QStringLiteral("B"));
    f.put(0, a);
    f.put(1, a);
    f.put(2, hidden);
    f.put(3, b);
    hidden->setVisible(false);
    f.layout();
    f.activate();
    QVERIFY(f.view->setFocusedCell(0, 1, Qt::NoModifier, 0));
    QCOMPARE(f.view->focusedColumn(), 1);
    f.key(Qt::Key_Right);
    // The focused column is given as an index in the column list, not as a position among the
    // visible columns. Column 3 is the third visible one, yet the result is 3.
    QCOMPARE(f.view->focusedColumn(), 3);
    f.key(Qt::Key_Left);
    QCOMPARE(f.view->focusedColumn(), 1);
    f.key(Qt::Key_Tab);
    QCOMPARE(f.view->focusedColumn(), 3);
    QCOMPARE(f.view->nextVisibleColumn(f.column(1)), f.column(3));
    QCOMPARE(f.view->previousVisibleColumn(f.column(3)), f.column(1));
    QCOMPARE(f.view->firstVisibleColumn(), f.column(0));
    QCOMPARE(f.view->lastVisibleColumn(), f.column(3));
}

void tst_GridBandedTableView::groupIndentOnLeftmostBand()
{
    BandedFixture f(20, 5);
    f.view->removeBand(0);
    GridTableBand *top = f.addBand(QStringLiteral("T"));
    GridTableBand *first = f.addBand(QStringLiteral("F"), top);
    GridTableBand *second = f.addBand(QStringLiteral("S"), top);
    f.put(0, first);
    f.put(1, first);
    f.put(2, first, 1);
    f.put(3, second);
    f.layout();
    // Column 4 is put into S and then used for grouping, which gives the view one group level and
    // so one indent of 20.
    f.column(4)->setBandIndex(f.view->bandIndex(second));
    f.column(4)->setGroupIndex(0);
    f.layout();
    QVERIFY(f.view->columnHasGroupIndent(f.column(0)));
    // The indent goes to the first column of each row in the leftmost leaf band: column 0 in row 0
    // and column 2 in row 1. Column 1 is second in its row, and column 3 lies in another band.
    QVERIFY(f.view->columnHasGroupIndent(f.column(2)));
    QVERIFY(!f.view->columnHasGroupIndent(f.column(1)));
    QVERIFY(!f.view->columnHasGroupIndent(f.column(3)));
    // The usual minimum of 20 plus the indent of 20.
    QCOMPARE(f.column(0)->minWidth(), 40);
    QCOMPARE(f.column(3)->minWidth(), 20);
    GridVirtualTableEngine *engine = f.view->engine();
    GridModelRow *groupRow = f.view->controller()->row(0);
    // Data rows are drawn only under an expanded group, and the loop below needs one.
    groupRow->setExpanded(true);
    f.layout();
    GridTableVirtualRow *slot = nullptr;
    // Takes the first controller row that has a data row slot in the engine; group rows give no
    // such slot and are passed over.
    for (int i = 0; !slot && i < f.view->controller()->rowCount(); ++i)
        slot = engine->findRow(f.view->controller()->row(i), GridTableVirtualRow::DataRow);
    QVERIFY(slot);
    GridTableCellGraphic *cell0 = slot->cellGraphic(0);
    GridTableCellGraphic *cell3 = slot->cellGraphic(3);
    const int shift = f.view->quickButtonWidth();
    // Header rectangles start after the quick button and cell rectangles do not, so its width is
    // subtracted. The cell of column 0 then starts 20 further right than its header, by the
    // indent, while that of column 3 lines up.
    QCOMPARE(cell0->geometry().left(), f.sectionRect(f.column(0)).left() - shift + 20);
    QCOMPARE(cell3->geometry().left(), f.sectionRect(f.column(3)).left() - shift);
}

void tst_GridBandedTableView::fixedKindOfTopLevelBand()
{
    BandedFixture f(20, 3);
    f.view->removeBand(0);
    GridTableBand *other = f.addBand(QStringLiteral("O"));
    GridTableBand *top = f.addBand(QStringLiteral("T"));
    GridTableBand *leaf = f.addBand(QStringLiteral("L"), top);
    f.put(0, leaf);
    f.put(1, leaf);
    f.put(2, other);
    f.layout();
    // Fixing a column fixes the whole top-level band it belongs to. T takes the value, and L and
    // column 1 report it as well, while column 2 under O stays free.
    f.view->setColumnFixedKind(f.column(0), GridTableColumnBase::FixedLeft);
    QCOMPARE(top->fixedKind(), int(GridTableColumnBase::FixedLeft));
    QCOMPARE(f.column(1)->fixedKind(), int(GridTableColumnBase::FixedLeft));
    QCOMPARE(leaf->fixedKind(), int(GridTableColumnBase::FixedLeft));
    QCOMPARE(f.column(2)->fixedKind(), int(GridTableColumnBase::NotFixed));
    // Left-fixed bands go first.
    QCOMPARE(f.view->topLevelBands().first(), top);
    f.column(2)->setBandIndex(-1);
    QCOMPARE(f.column(2)->fixedKind(), int(GridTableColumnBase::NotFixed));
}

void tst_GridBandedTableView::reparentUnderFixedBand()
{
    BandedFixture f(20, 3, true, QSize(300, 300));
    f.view->removeBand(0);
    GridTableBand *fixed = f.addBand(QStringLiteral("F"));
    GridTableBand *moved = f.addBand(QStringLiteral("M"));
    GridTableBand *wide = f.addBand(QStringLiteral("W"));
    f.put(0, fixed);
    f.put(1, moved);
    f.put(2, wide);
    // W is twice as wide as the 300 pixel view, which leaves room for the scroll by 100 below.
    wide->setWidth(600);
    fixed->setFixedKind(GridTableColumnBase::FixedLeft);
    // M is not fixed itself. It must stop scrolling because its new parent is fixed.
    moved->setParentBandIndex(f.view->bandIndex(fixed));
    f.layout();
    // Gives the top left corner of a header in site coordinates. It reads the graphic at the time
    // of the call, so calls before and after scrolling can be compared.
    auto place = [](GridTableColumnBase *object) { return object->headerGraphic()->mapPointToSite(QPoint(0, 0)); };
    const QPoint bandBefore = place(moved);
    const QPoint columnBefore = place(f.column(1));
    const QPoint scrolledBefore = place(f.column(2));
    GridTableViewPrivate::get(f.view)->setHorizontalOffset(100);
    // The fixed part stays put, both the moved band and its column, while column 2 in W shifts
    // left by the full 100.
    QCOMPARE(place(moved), bandBefore);
    QCOMPARE(place(f.column(1)), columnBefore);
    QCOMPARE(place(f.column(2)), scrolledBefore - QPoint(100, 0));
}

void tst_GridBandedTableView::fieldChooserPages()
{
    BandedFixture f(20, 3);
    GridTableBand *hidden = f.addBand(QStringLiteral("H"));
    GridTableBand *second = f.addBand(QStringLiteral("S"));
    hidden->setVisible(false);
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    QCOMPARE(window->providers().size(), 2);
    QCOMPARE(window->providers().at(0)->caption(), QStringLiteral("Columns"));
    GridFieldChooserProvider *bands = window->providers().at(1);
    QCOMPARE(bands, f.view->bandProvider());
    QCOMPARE(bands->caption(), QStringLiteral("Bands"));
    QCOMPARE(bands->hint(), QStringLiteral("Drag and drop bands here to customize layout"));
    QCOMPARE(bands->view(), f.view);
    // The band page lists shown and hidden bands alike.
    const QList<QObject *> expected{f.band(0), hidden, second};
    QCOMPARE(bands->items(), expected);
    // The list is the band list's order, not the visual one.
    f.view->setColumnVisualIndex(second, 0);
    QCOMPARE(bands->items(), expected);
}

void tst_GridBandedTableView::quickPopups()
{
    BandedFixture f(20, 3);
    GridTableBand *hidden = f.addBand(QStringLiteral("H"));
    f.put(2, hidden);
    hidden->setVisible(false);
    f.layout();
    QuickCustomizationPopup *bandPopup = f.header()->bandQuickButton()->popup();
    bandPopup->show();
    const QList<GridColumnBase *> bands = listed(bandPopup);
    QVERIFY(bands.contains(f.band(0)));
    // The band popup keeps a hidden band in its list, unchecked, so that it can be turned on
    // again. This check has to come before the one for the check mark, as checkedFor() cannot tell
    // unchecked from missing.
    QVERIFY(bands.contains(hidden));
    QVERIFY(!checkedFor(bandPopup, hidden));
    QVERIFY(checkedFor(bandPopup, f.band(0)));
    bandPopup->hide();
    QuickCustomizationPopup *columnPopup = f.header()->quickButton()->popup();
    columnPopup->show();
    // The column popup works the other way: a column under a hidden band is left out altogether.
    QVERIFY(!listed(columnPopup).contains(f.column(2)));
    QVERIFY(listed(columnPopup).contains(f.column(0)));
    columnPopup->hide();
}

void tst_GridBandedTableView::cleanDestruction()
{
    // Held by pointer so that the fixture can be destroyed inside the test, at a chosen moment.
    auto f = std::make_unique<BandedFixture>(30, 4);
    f->view->removeBand(0);
    // Bands nest three deep (A, B, C) with D beside B, and columns stand in two rows. Footers, a
    // group summary and an expanded group add further objects that have to be torn down in a valid
    // order.
    GridTableBand *a = f->addBand(QStringLiteral("A"));
    GridTableBand *b = f->addBand(QStringLiteral("B"), a);
    GridTableBand *c = f->addBand(QStringLiteral("C"), b);
    GridTableBand *d = f->addBand(QStringLiteral("D"), a);
    f->put(0, c);
    f->put(1, c, 1);
    f->put(2, d);
    f->put(3, d);
    f->options()->setGroupFootersVisible(true);
    f->view->controller()->summary()->setGroupSummaryAll(2, Qt::DisplayRole, GridSummary::Count);
    f->column(3)->setGroupIndex(0);
    f->view->controller()->row(0)->setExpanded(true);
    f->layout();
    f->activate();
    // Row 0 is the group row just expanded, so row 1 is its first data row, where an editor can
    // open.
    QVERIFY(f->view->setFocusedCell(1, 0, Qt::NoModifier, 0));
    f->view->startEditing();
    QVERIFY(f->view->isEditing());
    QVERIFY(f->treeIsSound());
    // The fixture goes away while the editor is still open. Nothing is checked afterwards; the
    // test passes if destruction runs through without a crash.
    f.reset();
}

TVL_TEST_MAIN(tst_GridBandedTableView)
#include "tst_gridbandedtableview.moc"
