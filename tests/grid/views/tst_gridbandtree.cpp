/*
 * Builds small band trees in a banded table view, changes them through the view, band and column
 * calls, and compares the result with the expected shape. The fixture supplies the view and a
 * model, and writes the tree as text: "P(C1,C2),L" is P with two children, then L, and ":x" after
 * a name lists the columns a band holds. Tree tests also ask the fixture whether the tree is still
 * sound, in places once more after a layout. The later tests leave the tree alone and check how
 * columns are spread over the rows inside one band.
 */
#include "bandedfixture.h"
#include "gridbandedtableview_p.h"
#include "gridfieldchooserwindow.h"
#include "testsupport.h"

#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

class tst_GridBandTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initApplication(); }
    void modelMakesOneBand();
    void modelKeepsExistingBands();
    void treeOperations_data();
    void treeOperations();
    void removeBandWithChildren();
    void removeHiddenBandDropsItsBox();
    void bandIndexIntoParentBand();
    void columnRows_data();
    void columnRows();
    void insertColumnRow();
    void negativeRowMeansRowZero();
};

// A view that gets a model while it has no bands makes one itself and puts the columns into it in
// model order, all in row 0.
void tst_GridBandTree::modelMakesOneBand()
{
    BandedFixture f;
    QCOMPARE(f.view->bandCount(), 1);
    GridTableBand *band = f.band(0);
    QCOMPARE(band->caption(), QStringLiteral("Band 1"));
    QCOMPARE(band->columns().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(band->columns().at(i), f.column(i));
        QCOMPARE(f.column(i)->bandIndex(), 0);
        QCOMPARE(f.column(i)->rowIndex(), 0);
        QCOMPARE(f.column(i)->rowSpan(), 1);
    }
    QCOMPARE(band->width(), 195);
    QVERIFY(f.treeIsSound());
}

void tst_GridBandTree::modelKeepsExistingBands()
{
    BandedFixture f(20, 3, false);
    // Both bands exist before setModel, so the view finds bands when the columns arrive and adds
    // none of its own.
    GridTableBand *a = f.view->addBand(QStringLiteral("A"));
    GridTableBand *b = f.view->addBand(QStringLiteral("B"));
    f.view->setModel(f.model.get());
    QCOMPARE(f.view->bandCount(), 2);
    // The columns all go to the first band; B stays empty, they are not shared out.
    QCOMPARE(a->columns().size(), 3);
    QVERIFY(b->columns().isEmpty());
    for (int i = 0; i < f.view->bandCount(); ++i)
        QVERIFY(f.band(i)->caption() != QStringLiteral("Band 1"));
}

namespace {

// The data table carries these as int, so the enum needs no metatype declaration.
enum TreeOperation {
    MoveBelowOperation,
    MoveAboveOperation,
    ChildOfGrandChild,
    ChildOfOwnChildsChild,
    ChildOfItself,
    MoveBelowOwnChild,
    MoveAboveBandWithChildren,
};

} // namespace

void tst_GridBandTree::treeOperations_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // M goes between R and R's children: R keeps its place, M becomes its only child and takes
    // over S and T.
    QTest::newRow("move below") << int(MoveBelowOperation) << "M,R(S,T)" << "R(M(S,T))";
    // M takes R's place under P, and R hangs below M with its own child S untouched.
    QTest::newRow("move above") << int(MoveAboveOperation) << "M,P(R(S))" << "P(M(R(S)))";
    // A cannot stay above its new parent, so B first takes A's place at the top. C then has a
    // child band and no longer holds columns itself, so x moves down from C to A.
    QTest::newRow("child of its grandchild") << int(ChildOfGrandChild) << "A(B(C:x))" << "B(C(A:x))";
    // B leaves A and takes its place, while A keeps C. Column y, held by X, has to go down to a
    // band without children: past A to C, where it joins x.
    QTest::newRow("child of a child's child") << int(ChildOfOwnChildsChild) << "A(C:x,B(X:y))"
                                              << "B(X(A(C:x/y)))";
    // X does not become its own child, but it does lose its children: P and Q move up to the top
    // level, directly before X.
    QTest::newRow("child of itself") << int(ChildOfItself) << "W,X(P,Q),Z" << "W,P,Q,X,Z";
    // M takes R's place after Q, and R goes in front of X, the child M already had.
    QTest::newRow("above, before the band's children") << int(MoveAboveBandWithChildren) << "M(X),P(Q,R)"
                                                       << "P(Q,M(R,X))";
    // R leaves M and takes its place at the top; M then goes below R and adopts S, so no band ends
    // up above itself.
    QTest::newRow("below its own child") << int(MoveBelowOwnChild) << "M(R(S))" << "R(M(S))";
}

void tst_GridBandTree::treeOperations()
{
    QFETCH(int, operation);
    QFETCH(QString, before);
    QFETCH(QString, after);
    BandedFixture f(20, 3);
    // Removing the fixture's band leaves an empty tree and columns without a band; the cases that
    // need columns place them with put(). The captions are what the tree text shows for them.
    f.view->removeBand(0);
    f.column(0)->setCaption(QStringLiteral("x"));
    f.column(1)->setCaption(QStringLiteral("y"));
    GridBandedTableView *view = f.view;
    switch (operation) {
    case MoveBelowOperation: {
        GridTableBand *m = f.addBand(QStringLiteral("M"));
        GridTableBand *r = f.addBand(QStringLiteral("R"));
        f.addBand(QStringLiteral("S"), r);
        f.addBand(QStringLiteral("T"), r);
        // Each case first checks that the bands it built match the "before" text of its data row,
        // so that the two cannot drift apart.
        QCOMPARE(f.tree(true), before);
        view->moveBand(m, view->bandIndex(r), GridBandedTableView::MoveBelow);
        break;
    }
    case MoveAboveOperation: {
        GridTableBand *m = f.addBand(QStringLiteral("M"));
        GridTableBand *p = f.addBand(QStringLiteral("P"));
        GridTableBand *r = f.addBand(QStringLiteral("R"), p);
        f.addBand(QStringLiteral("S"), r);
        QCOMPARE(f.tree(true), before);
        view->moveBand(m, view->bandIndex(r), GridBandedTableView::MoveAbove);
        break;
    }
    case ChildOfGrandChild: {
        GridTableBand *a = f.addBand(QStringLiteral("A"));
        GridTableBand *b = f.addBand(QStringLiteral("B"), a);
        GridTableBand *c = f.addBand(QStringLiteral("C"), b);
        f.put(0, c);
        QCOMPARE(f.tree(true), before);
        c->addChildBand(a);
        break;
    }
    case ChildOfOwnChildsChild: {
        GridTableBand *a = f.addBand(QStringLiteral("A"));
        GridTableBand *c = f.addBand(QStringLiteral("C"), a);
        GridTableBand *b = f.addBand(QStringLiteral("B"), a);
        GridTableBand *x = f.addBand(QStringLiteral("X"), b);
        f.put(0, c);
        f.put(1, x);
        QCOMPARE(f.tree(true), before);
        x->addChildBand(a);
        break;
    }
    case ChildOfItself: {
        f.addBand(QStringLiteral("W"));
        GridTableBand *x = f.addBand(QStringLiteral("X"));
        f.addBand(QStringLiteral("P"), x);
        f.addBand(QStringLiteral("Q"), x);
        f.addBand(QStringLiteral("Z"));
        QCOMPARE(f.tree(true), before);
        x->addChildBand(x);
        // Checked here as well as in the text, since a band listed among its own children would
        // make any walk down the tree endless.
        QVERIFY(x->childBands().isEmpty());
        break;
    }
    case MoveAboveBandWithChildren: {
        GridTableBand *m = f.addBand(QStringLiteral("M"));
        f.addBand(QStringLiteral("X"), m);
        GridTableBand *p = f.addBand(QStringLiteral("P"));
        f.addBand(QStringLiteral("Q"), p);
        GridTableBand *r = f.addBand(QStringLiteral("R"), p);
        QCOMPARE(f.tree(true), before);
        view->moveBand(m, view->bandIndex(r), GridBandedTableView::MoveAbove);
        break;
    }
    case MoveBelowOwnChild: {
        GridTableBand *m = f.addBand(QStringLiteral("M"));
        GridTableBand *r = f.addBand(QStringLiteral("R"), m);
        f.addBand(QStringLiteral("S"), r);
        QCOMPARE(f.tree(true), before);
        view->moveBand(m, view->bandIndex(r), GridBandedTableView::MoveBelow);
        break;
    }
    }
    QCOMPARE(f.tree(true), after);
    QVERIFY(f.treeIsSound());
    // The header lays the new tree out without walking in circles.
    f.layout();
    QVERIFY(f.treeIsSound());
}

void tst_GridBandTree::removeBandWithChildren()
{
    BandedFixture f(20, 3);
    GridTableBand *first = f.band(0);
    first->setCaption(QStringLiteral("F"));
    GridTableBand *p = f.addBand(QStringLiteral("P"));
    GridTableBand *c1 = f.addBand(QStringLiteral("C1"), p);
    GridTableBand *c2 = f.addBand(QStringLiteral("C2"), p);
    GridTableBand *later = f.addBand(QStringLiteral("L"));
    // Column 2 leaves the first band, so it survives that band's removal; only columns 0 and 1 are
    // left in it.
    f.put(2, c1);
    f.layout();
    QCOMPARE(f.tree(), QStringLiteral("F,P(C1,C2),L"));
    QVERIFY(f.column(2)->isVisible());
    // The index counts bands of all levels in one list: F 0, P 1, C1 2, C2 3, L 4.
    QCOMPARE(f.view->bandIndex(later), 4);

    f.view->removeBand(0);
    QCOMPARE(f.tree(), QStringLiteral("P(C1,C2),L"));
    // Columns of a removed band are kept, but they belong to no band, report index -1 and are not
    // shown.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(f.column(i)->band(), nullptr);
        QCOMPARE(f.column(i)->bandIndex(), -1);
        QVERIFY(!f.column(i)->isVisible());
    }
    QCOMPARE(f.view->bandIndex(later), 3);

    const QList<GridTableColumnGraphic *> sectionsBefore = f.header()->bandGraphics();
    // After the removal this pointer is only compared with the list, not followed, as the section
    // may be gone by then.
    GridTableColumnGraphic *pSection = p->headerGraphic();
    QVERIFY(pSection);
    f.view->removeBand(f.view->bandIndex(p));
    // The children join the top level after the bands already there, in their order.
    QCOMPARE(f.tree(), QStringLiteral("L,C1,C2"));
    QVERIFY(c1->isTopLevel() && c2->isTopLevel());
    QVERIFY(!f.header()->bandGraphics().contains(pSection));
    // Just P's section goes; C1 and C2 keep theirs although they changed level.
    QCOMPARE(f.header()->bandGraphics().size(), sectionsBefore.size() - 1);
    // The index does not follow the tree order: L now stands first in the tree, yet C1 and C2
    // still come before it in the list, at 0 and 1.
    QCOMPARE(f.view->bandIndex(later), 2);
    QVERIFY(f.treeIsSound());
    // Out of range does nothing.
    f.view->removeBand(7);
    f.view->removeBand(-1);
    QCOMPARE(f.view->bandCount(), 3);
}

void tst_GridBandTree::removeHiddenBandDropsItsBox()
{
    BandedFixture f(20, 3);
    GridTableBand *hidden = f.addBand(QStringLiteral("Hidden"));
    hidden->setVisible(false);
    f.layout();
    GridFieldChooserWindow *window = f.view->fieldChooserWindow();
    // The second provider lists the hidden bands, so its item list must be followed when a band is
    // removed while hidden.
    QCOMPARE(window->providers().size(), 2);
    GridFieldChooserProvider *bands = window->providers().at(1);
    QVERIFY(bands->items().contains(hidden));
    f.view->removeBand(f.view->bandIndex(hidden));
    // One other item stays in the list, so the count is 1 and not 0.
    QCOMPARE(bands->items().size(), 1);
    QVERIFY(!bands->items().contains(hidden));
}

void tst_GridBandTree::bandIndexIntoParentBand()
{
    BandedFixture f(20, 3);
    GridTableBand *p = f.addBand(QStringLiteral("P"));
    GridTableBand *c1 = f.addBand(QStringLiteral("C1"), p);
    f.addBand(QStringLiteral("C2"), p);
    // P has child bands and so takes no columns itself; its index leads to its first child, C1.
    f.column(1)->setBandIndex(f.view->bandIndex(p));
    QCOMPARE(f.column(1)->band(), c1);
    QVERIFY(p->columns().isEmpty());
    // An index of no band takes the column out of its band.
    f.column(1)->setBandIndex(42);
    QCOMPARE(f.column(1)->band(), nullptr);
    QVERIFY(c1->columns().isEmpty());
}

// A request beyond the last row is cut to one new row after it: with rows 0 and 1 in use, asking
// for 5 gives row 2.
void tst_GridBandTree::columnRows_data()
{
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("request");
    QTest::addColumn<QVector<int>>("expected");
    // Columns 0..3; the moved column's old row keeps another column.
    QTest::newRow("past the last row opens one") << QVector<int>{0, 0, 1, 1} << 0 << 5 << QVector<int>{2, 0, 1, 1};
    // Column 0 was alone in row 0. Once it has joined row 1, row 0 is empty and closes, so all
    // four columns end up in row 0.
    QTest::newRow("emptied row closes") << QVector<int>{0, 1, 1, 1} << 0 << 1 << QVector<int>{0, 0, 0, 0};
    // Row 2 held column 3 alone and disappears with it; the rows before it keep their numbers.
    QTest::newRow("within the rows") << QVector<int>{0, 0, 1, 2} << 3 << 0 << QVector<int>{0, 0, 1, 0};
}

void tst_GridBandTree::columnRows()
{
    QFETCH(QVector<int>, rows);
    QFETCH(int, moved);
    QFETCH(int, request);
    QFETCH(QVector<int>, expected);
    BandedFixture f(20, 4);
    GridTableBand *band = f.band(0);
    // The rows are set from column 0 on and rise by one at most, so no request is cut while the
    // start is built. The next loop confirms that start before the move under test.
    for (int i = 0; i < rows.size(); ++i)
        f.column(i)->setRowIndex(rows.at(i));
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(f.column(i)->rowIndex(), rows.at(i));
    f.column(moved)->setRowIndex(request);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(f.column(i)->rowIndex(), expected.at(i));
    // The band's column list stays in row order.
    int last = 0;
    for (GridBandedTableColumn *column : band->columns()) {
        QVERIFY(column->rowIndex() >= last);
        last = column->rowIndex();
    }
}

void tst_GridBandTree::insertColumnRow()
{
    BandedFixture f(20, 3);
    GridBandedTableColumn *a = f.column(0);
    GridBandedTableColumn *b = f.column(1);
    GridBandedTableColumn *c = f.column(2);
    b->setRowIndex(1);
    QCOMPARE(a->rowIndex(), 0);
    QCOMPARE(c->rowIndex(), 0);
    // Grouping c first shows that inserting it into a row also takes it out of the grouping.
    c->setGroupIndex(0);
    QCOMPARE(c->groupIndex(), 0);
    // The new row 1 goes in before the existing one, so b is pushed from row 1 to row 2 while a
    // stays in row 0.
    f.view->insertColumnRow(1, c);
    QCOMPARE(a->rowIndex(), 0);
    QCOMPARE(c->rowIndex(), 1);
    QCOMPARE(b->rowIndex(), 2);
    QCOMPARE(c->groupIndex(), -1);
}

void tst_GridBandTree::negativeRowMeansRowZero()
{
    BandedFixture f(20, 3);
    f.column(1)->setRowIndex(1);
    // Row 1 holds two columns here, so it does not close when column 2 leaves it.
    f.column(2)->setRowIndex(1);
    f.column(2)->setRowIndex(-1);
    QCOMPARE(f.column(2)->rowIndex(), 0);
    QCOMPARE(f.column(1)->rowIndex(), 1);
    // The row walks end: layout, minimum width and fitting.
    f.layout();
    QCOMPARE(f.band(0)->minWidth(), 40);
    f.band(0)->fitColumnWidths(nullptr);
    // Column 2 is back in row 0, so its section has to lie above that of column 1 in row 1.
    QVERIFY(f.column(2)->headerGraphic()->geometry().top() < f.column(1)->headerGraphic()->geometry().top());
}

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after the
// class definition.
TVL_TEST_MAIN(tst_GridBandTree)
#include "tst_gridbandtree.moc"
