/*
 * Drives header drags in a banded grid with simulated mouse moves and checks which spots of a
 * section accept a dragged column or band, which arrows show there and what the drop makes of the
 * layout. The drop tests build bands with a fixture, confirm the starting layout as a short
 * string, move a ColumnDrag over a target section, check its drag object, release, and compare the
 * string again. The grid has to be laid out and shown before a drag, because the mouse positions
 * come from live header sections. The drag object has to be read before the release, since the
 * drag has none afterwards.
 */
#include "bandedfixture.h"
#include "columndrag.h"
#include "testsupport.h"

#include "gridbandedtabledragcolumnobject.h"

#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Where in a section the mouse goes: the halves at mid height, or the
// left quarter at the top or bottom pixel row.
enum Place { Left, Right, TopLeft, BottomLeft };

// The point is in the section's own coordinates, so callers map it to global ones. For a section
// of 100 by 20, Left is (25, 10), Right (75, 10), TopLeft (25, 1) and BottomLeft (25, 19). The two
// vertical places also lie in the left half, so with row changes or nesting off they act as a drop
// before the section.
QPoint placeIn(const GridGraphicPrimitive *section, int place)
{
    const int w = section->width();
    const int h = section->height();
    switch (place) {
    case Right:
        return QPoint(w * 3 / 4, h / 2);
    case TopLeft:
        return QPoint(w / 4, 1);
    case BottomLeft:
        return QPoint(w / 4, h - 1);
    default:
        return QPoint(w / 4, h / 2);
    }
}

// A band's rows as captions: "a/b|c" is a and b in row 0, c in row 1.
QString rows(const GridTableBand *band)
{
    // With no columns this stays -1, the row loop does not run and the result is an empty string.
    int last = -1;
    for (GridBandedTableColumn *column : band->columns())
        last = qMax(last, column->rowIndex());
    QStringList parts;
    // Going through the indexes one by one leaves an empty part for a row without columns, as in
    // "a||c", so a gap left behind by a drop shows up in the comparison.
    for (int row = 0; row <= last; ++row) {
        QStringList names;
        for (GridBandedTableColumn *column : band->columns()) {
            if (column->rowIndex() == row)
                names.append(column->caption());
        }
        parts.append(names.join(QLatin1Char('/')));
    }
    return parts.join(QLatin1Char('|'));
}

// Column 0 becomes a, column 1 becomes b and so on, the letters the expected strings are written
// in. The loop covers the columns the view has at the time of the call, so the tests call it after
// setModel().
void name(BandedFixture &f)
{
    for (int i = 0; i < f.view->columnCount(); ++i)
        f.column(i)->setCaption(QString(QChar('a' + i)));
}

// A failing QVERIFY returns from this helper, not from the test that called it: the test is marked
// as failed but its next steps still run.
void showGrid(BandedFixture &f)
{
    f.layout();
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
}

bool forbidden()
{
    // The pointer is null while no override cursor is set, which counts as not forbidden.
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::ForbiddenCursor;
}

// Returns the first band with the caption, or null if there is none. The drop tests use the result
// without a check, so a caption in their data rows has to belong to a band the test creates.
GridTableBand *bandNamed(BandedFixture &f, const QString &caption)
{
    for (int i = 0; i < f.view->bandCount(); ++i) {
        if (f.band(i)->caption() == caption)
            return f.band(i);
    }
    return nullptr;
}

// Checks the arrows of an accepted or refused target: the up and down
// arrows mark a place beside a section, the left and right ones a new place
// above or below it.
void checkArrows(GridTableDragColumnObject *object, bool accepted, bool vertical)
{
    // Both arrow conditions below include accepted, so a refused target must show neither pair,
    // and an accepted one must show exactly one pair, chosen by vertical.
    QCOMPARE(object->target() != nullptr, accepted);
    QCOMPARE(object->upArrow()->isVisible(), accepted && !vertical);
    QCOMPARE(object->downArrow()->isVisible(), accepted && !vertical);
    QCOMPARE(object->leftArrow()->isVisible(), accepted && vertical);
    QCOMPARE(object->rightArrow()->isVisible(), accepted && vertical);
    if (!accepted)
        QVERIFY(forbidden());
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds, so each row starts with a
// fresh fixture and no drop can influence the next one.
class tst_GridBandedColumnDrag : public QObject
{
    Q_OBJECT

private slots:
    void columnDrop_data();
    void columnDrop();
    void bandDrop_data();
    void bandDrop();
    void verticalZonesAreFifths_data();
    void verticalZonesAreFifths();
    void verticalArrowsSpanTheColumnsBand();
    void bandDraggedOutIsHidden_data();
    void bandDraggedOutIsHidden();
    void scrollAreaIsTheTopLevelBands();
};

// Dragged and target columns are indexes, 0 to 4 for a to e; a row that targets a band has -1
// there. The last two values are the layouts expected after the release, and refused drops repeat
// the starting ones.
void tst_GridBandedColumnDrag::columnDrop_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<QString>("targetBand"); // empty: the target is a column
    QTest::addColumn<int>("targetColumn");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("rowChange");
    QTest::addColumn<bool>("fixedL");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("rowsA");
    QTest::addColumn<QString>("rowsL");
    // A: a/b in row 0, c in row 1; L: d in row 0, e in row 1.
    const QString a0 = QStringLiteral("a/b|c");
    const QString l0 = QStringLiteral("d|e");
    // Column d gets a row of its own at index 1 and c moves down to 2. Band L loses its row 0, and
    // the expected "e" instead of "|e" means that the emptied row is closed up.
    QTest::newRow("upper fifth of a column opens a row above it")
        << 3 << QString() << 2 << int(TopLeft) << true << false << true << true << "a/b|d|c"
        << "e";
    // The same drag at the bottom edge leaves c in row 1 and puts d into a new row 2.
    QTest::newRow("lower fifth of a column opens a row below it")
        << 3 << QString() << 2 << int(BottomLeft) << true << false << true << true << "a/b|c|d"
        << "e";
    // The new row goes in front of the band's existing ones: a takes row 0 while d and e move down
    // to rows 1 and 2.
    QTest::newRow("lower fifth of a leaf band opens its first row")
        << 0 << "L" << -1 << int(BottomLeft) << true << false << true << true << "b|c"
        << "a|d|e";
    QTest::newRow("upper fifth of a band is refused")
        << 0 << "L" << -1 << int(TopLeft) << true << false << false << false << a0 << l0;
    // Without row changes the top edge counts as part of the left half, so d joins row 1 in front
    // of c and the up and down arrows show instead of the side ones.
    QTest::newRow("row change off: top of a column only reorders")
        << 3 << QString() << 2 << int(TopLeft) << false << false << true << false << "a/b|d/c"
        << "e";
    // The left half again decides: c lands before b in row 0, and its old row disappears.
    QTest::newRow("row change off: bottom of a column only reorders")
        << 2 << QString() << 1 << int(BottomLeft) << false << false << true << false << "a/c/b" << l0;
    // A band section takes a column just as a new first row, so with row changes off nothing is
    // left to accept.
    QTest::newRow("row change off: a band's lower fifth is refused")
        << 0 << "L" << -1 << int(BottomLeft) << false << false << false << false << a0 << l0;
    QTest::newRow("right half of a column of its row")
        << 0 << QString() << 1 << int(Right) << true << false << true << false << "b/a|c" << l0;
    // A place beside a column brings the dragged one into that column's row: a leaves row 0 and
    // stands before c in row 1.
    QTest::newRow("left half of a column of another row")
        << 0 << QString() << 2 << int(Left) << true << false << true << false << "b|a/c" << l0;
    QTest::newRow("left half of a column of another band")
        << 0 << QString() << 4 << int(Left) << true << false << true << false << "b|c"
        << "d|a/e";
    QTest::newRow("its own section") << 0 << QString() << 0 << int(Left) << true << false << false << false << a0 << l0;
    // The left half of b is the place right after a, where a already stands, so the drop would
    // change nothing and is refused.
    QTest::newRow("its own gap") << 0 << QString() << 1 << int(Left) << true << false << false << false << a0 << l0;
    // Band L is fixed here and A is not. A column may not cross between the two, not even at an
    // edge that would otherwise open a row.
    QTest::newRow("column of another fixed kind")
        << 2 << QString() << 3 << int(TopLeft) << true << true << false << false << a0 << l0;
    QTest::newRow("band of another fixed kind")
        << 0 << "L" << -1 << int(BottomLeft) << true << true << false << false << a0 << l0;
}

void tst_GridBandedColumnDrag::columnDrop()
{
    QFETCH(int, dragged);
    QFETCH(QString, targetBand);
    QFETCH(int, targetColumn);
    QFETCH(int, place);
    QFETCH(bool, rowChange);
    QFETCH(bool, fixedL);
    QFETCH(bool, accepted);
    QFETCH(bool, vertical);
    QFETCH(QString, rowsA);
    QFETCH(QString, rowsL);

    BandedFixture f(20, 5, false, QSize(700, 300));
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    GridTableBand *l = f.addBand(QStringLiteral("L"));
    // Columns 0 and 1 are not placed below and stay in A, the first band, as the layout check
    // before the drag confirms.
    f.view->setModel(f.model.get());
    name(f);
    f.put(2, a, 1);
    f.put(3, l, 0);
    f.put(4, l, 1);
    // Fixing d makes the whole of band L fixed, since the fixed kind belongs to the top-level
    // band.
    if (fixedL)
        f.view->setColumnFixedKind(f.column(3), GridTableColumnBase::FixedLeft);
    f.options()->setColumnRowChangeEnabled(rowChange);
    showGrid(f);
    // Checking the start separately keeps a broken setup from looking like a wrong drop, above all
    // in the refused rows, which expect this same layout.
    QCOMPARE(rows(a), QStringLiteral("a/b|c"));
    QCOMPARE(rows(l), QStringLiteral("d|e"));

    // The two branches have different pointer types, so one of them is cast to the common base to
    // let the conditional operator compile.
    GridTableColumnBase *target
        = targetBand.isEmpty() ? static_cast<GridTableColumnBase *>(f.column(targetColumn)) : bandNamed(f, targetBand);
    GridGraphicPrimitive *section = target->headerGraphic();
    QVERIFY(section);
    ColumnDrag drag(&f.grid);
    drag.begin(BandedFixture::centerOf(f.column(dragged)->headerGraphic()));
    // The cast checks that the banded view supplies its own kind of drag object, and gives access
    // to the target and the arrows.
    auto *object = dynamic_cast<GridBandedTableDragColumnObject *>(drag.object());
    QVERIFY(object);
    drag.moveTo(section->mapToGlobal(placeIn(section, place)));
    checkArrows(object, accepted, vertical);
    drag.release();
    // The release ends the drag and leaves no object, so the arrows have to be checked before it.
    QCOMPARE(drag.object(), nullptr);
    f.layout();
    QCOMPARE(rows(a), rowsA);
    QCOMPARE(rows(l), rowsL);
    // A drop on the header, accepted or refused, must not be taken for dragging a column out,
    // which would hide it.
    for (int i = 0; i < 5; ++i)
        QVERIFY(f.column(i)->isVisible());
}

// In the tree strings a band's children stand in parentheses after it, so the start has C and D
// below P, S below R, and M alone. Column c lies in S, which makes a drop on its section a drop on
// the leaf band S.
void tst_GridBandedColumnDrag::bandDrop_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("targetBand"); // empty: the target is column c
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("nesting");
    QTest::addColumn<bool>("fixedP");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QString>("tree");
    const QString start = QStringLiteral("P(C,D),R(S),M");
    // M becomes the child of R and pushes R's former child S one level down.
    QTest::newRow("lower fifth of a band takes over its children")
        << "M"
        << "R" << int(BottomLeft) << true << false << true << true << "P(C,D),R(M(S))";
    // M takes over R's position at the top level and R, with S still below it, becomes its child.
    QTest::newRow("upper fifth of a band takes its place")
        << "M"
        << "R" << int(TopLeft) << true << false << true << true << "P(C,D),M(R(S))";
    QTest::newRow("left half of a band") << "M"
                                         << "R" << int(Left) << true << false << true << false << "P(C,D),M,R(S)";
    // The dragged band joins the target's parent: M becomes a child of P between C and D.
    QTest::newRow("left half of another parent's band")
        << "M"
        << "D" << int(Left) << true << false << true << false << "P(C,M,D),R(S)";
    // P cannot stay the parent of a band it is placed beside, so C and D move up to P's own level
    // and P stands before them without children.
    QTest::newRow("left half of its own child") << "P"
                                                << "C" << int(Left) << true << false << true << false << "P,C,D,R(S),M";
    QTest::newRow("right half of its own child")
        << "P"
        << "D" << int(Right) << true << false << true << false << "C,D,P,R(S),M";
    // The top edge falls back to the left half, so M is placed before R and the tree gains no
    // level.
    QTest::newRow("nesting off: top of a band only beside it")
        << "M"
        << "R" << int(TopLeft) << false << false << true << false << "P(C,D),M,R(S)";
    QTest::newRow("nesting off: bottom of a band only beside it")
        << "M"
        << "R" << int(BottomLeft) << false << false << true << false << "P(C,D),M,R(S)";
    // A column's section offers a band nothing but nesting, so with nesting off it has no valid
    // place.
    QTest::newRow("nesting off: a column's section is refused")
        << "M" << QString() << int(TopLeft) << false << false << false << false << start;
    // The band that counts is S, the one holding c: M goes between R and S.
    QTest::newRow("upper fifth of a column takes its band's place")
        << "M" << QString() << int(TopLeft) << true << false << true << true << "P(C,D),R(M(S))";
    QTest::newRow("middle of a column is refused")
        << "M" << QString() << int(Left) << true << false << false << false << start;
    // R already stands directly before M, so this place would leave the tree as it is.
    QTest::newRow("its own gap") << "R"
                                 << "M" << int(Left) << true << false << false << false << start;
    QTest::newRow("its own lower fifth") << "M"
                                         << "M" << int(BottomLeft) << true << false << false << false << start;
    QTest::newRow("band of another fixed kind") << "M"
                                                << "P" << int(BottomLeft) << true << true << false << false << start;
    // A place beside P lies in P's fixed area, so M is refused there as well as below P.
    QTest::newRow("beside a band of another fixed kind")
        << "M"
        << "P" << int(Right) << true << true << false << false << start;
}

void tst_GridBandedColumnDrag::bandDrop()
{
    QFETCH(QString, dragged);
    QFETCH(QString, targetBand);
    QFETCH(int, place);
    QFETCH(bool, nesting);
    QFETCH(bool, fixedP);
    QFETCH(bool, accepted);
    QFETCH(bool, vertical);
    QFETCH(QString, tree);

    BandedFixture f(20, 5, false, QSize(900, 300));
    GridTableBand *p = f.addBand(QStringLiteral("P"));
    GridTableBand *c = f.addBand(QStringLiteral("C"), p);
    GridTableBand *d = f.addBand(QStringLiteral("D"), p);
    GridTableBand *r = f.addBand(QStringLiteral("R"));
    GridTableBand *s = f.addBand(QStringLiteral("S"), r);
    GridTableBand *m = f.addBand(QStringLiteral("M"));
    f.view->setModel(f.model.get());
    name(f);
    // Each leaf band receives at least one column, so the bands have sections to drag and to aim
    // at.
    f.put(0, c);
    f.put(1, d);
    f.put(2, s);
    f.put(3, m);
    f.put(4, m);
    // Column a sits in C, a child of P, and fixing it fixes P as the top-level band.
    if (fixedP)
        f.view->setColumnFixedKind(f.column(0), GridTableColumnBase::FixedLeft);
    f.options()->setBandNestingEnabled(nesting);
    showGrid(f);
    QCOMPARE(f.tree(), QStringLiteral("P(C,D),R(S),M"));

    GridTableColumnBase *target
        = targetBand.isEmpty() ? static_cast<GridTableColumnBase *>(f.column(2)) : bandNamed(f, targetBand);
    GridGraphicPrimitive *section = target->headerGraphic();
    QVERIFY(section);
    GridTableBand *band = bandNamed(f, dragged);
    ColumnDrag drag(&f.grid);
    drag.begin(BandedFixture::centerOf(band->headerGraphic()));
    auto *object = dynamic_cast<GridBandedTableDragColumnObject *>(drag.object());
    QVERIFY(object);
    drag.moveTo(section->mapToGlobal(placeIn(section, place)));
    checkArrows(object, accepted, vertical);
    drag.release();
    QCOMPARE(drag.object(), nullptr);
    f.layout();
    QCOMPARE(f.tree(), tree);
    // The string shows captions and nesting alone, so the links between the bands are checked
    // separately.
    QVERIFY(f.treeIsSound());
    // Moving a band, or having the move refused, must not hide a band.
    for (int i = 0; i < f.view->bandCount(); ++i)
        QVERIFY(f.band(i)->isVisible());
}

void tst_GridBandedColumnDrag::verticalZonesAreFifths_data()
{
    QTest::addColumn<bool>("band");
    QTest::newRow("column section") << false;
    QTest::newRow("band section") << true;
}

// The fifths use integer division. In a section 50 pixels high, h / 5 is 10: y 0 to 9 is the upper
// zone, 10 to 40 the middle and 41 to 49 the lower one. The checks stand on both sides of each
// border, so a shift by one pixel fails.
void tst_GridBandedColumnDrag::verticalZonesAreFifths()
{
    QFETCH(bool, band);
    BandedFixture f(20, 3, false, QSize(700, 300));
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    GridTableBand *l = f.addBand(QStringLiteral("L"));
    f.view->setModel(f.model.get());
    f.put(1, l);
    f.put(2, l);
    // The minimum height enlarges the band's section and the row span the column's. The later
    // check for 25 pixels makes a fifth at least 5 pixels high.
    f.options()->setBandMinimumHeight(50);
    f.view->setColumnRowSpan(f.column(1), 3);
    showGrid(f);
    GridTableColumnBase *target = band ? static_cast<GridTableColumnBase *>(l) : f.column(1);
    GridGraphicPrimitive *section = target->headerGraphic();
    QVERIFY(section);
    const int h = section->height();
    QVERIFY(h >= 25);

    ColumnDrag drag(&f.grid);
    drag.begin(BandedFixture::centerOf(f.column(0)->headerGraphic()));
    auto *object = dynamic_cast<GridBandedTableDragColumnObject *>(drag.object());
    QVERIFY(object);
    const int row = band ? -1 : f.column(1)->rowIndex();
    const int x = section->width() / 4;
    // Moves the same running drag to another height and tells whether that spot is accepted. The
    // object is kept between calls, so newRowIndex() afterwards refers to the latest position.
    const auto over = [&](int y) {
        drag.moveTo(section->mapToGlobal(QPoint(x, y)));
        return object->target() != nullptr;
    };
    // Upper fifth: a new row above a column; a band takes no column above it.
    QCOMPARE(over(0), !band);
    if (!band)
        QCOMPARE(object->newRowIndex(), row);
    QCOMPARE(over(h / 5 - 1), !band);
    // Between the fifths: the left half, a place beside the column.
    QCOMPARE(over(h / 5), !band);
    // No new row is expected here, neither for the place beside the column nor for the refused
    // band.
    QCOMPARE(object->newRowIndex(), -1);
    QCOMPARE(over(h - h / 5), !band);
    QCOMPARE(object->newRowIndex(), -1);
    // Lower fifth: a new row below the column, a new first row of the band.
    QVERIFY(over(h - h / 5 + 1));
    QCOMPARE(object->newRowIndex(), band ? 0 : row + 1);
    // Both variants end in band L: the column's new row belongs to the band that holds it.
    QCOMPARE(object->targetBandIndex(), f.view->bandIndex(l));
    QVERIFY(over(h - 1));
    QCOMPARE(object->newRowIndex(), band ? 0 : row + 1);
    drag.release();
    Q_UNUSED(a);
}

// The line between the side arrows covers the whole band of the target column, not just that
// column's section, and stops at the edge of the data area. The right arrow stands at its left end
// and the left arrow at its right end.
void tst_GridBandedColumnDrag::verticalArrowsSpanTheColumnsBand()
{
    // Band A runs past the grid's right edge, so its line is clamped there.
    BandedFixture f(20, 5, false, QSize(400, 300));
    GridTableBand *l = f.addBand(QStringLiteral("L"));
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    f.view->setModel(f.model.get());
    for (int i = 1; i < 5; ++i)
        f.put(i, a);
    a->setWidth(700);
    showGrid(f);
    GridTableViewGraphic *root = f.view->tableViewGraphic();
    // The data area begins after the border and the quick buttons.
    const int areaLeft = root->mapToGlobal(QPoint(root->borderLeft() + f.view->quickButtonWidth(), 0)).x();
    const int areaRight = areaLeft + f.view->dataAreaWidth();
    GridGraphicPrimitive *bandSection = a->headerGraphic();
    GridGraphicPrimitive *section = f.column(2)->headerGraphic();
    QVERIFY(bandSection && section);
    const int bandLeft = bandSection->mapToGlobal(QPoint(0, 0)).x();
    // These two checks make the case meaningful: the band's left edge lies inside the area, so
    // that end is not clamped, while the right edge lies beyond it.
    QVERIFY(bandLeft > areaLeft);
    QVERIFY(bandLeft + bandSection->width() > areaRight);

    // A column and a band are dragged in turn to the same spot, and both must give the same line.
    // The casts give the list a single element type.
    for (GridColumnBase *dragged : {static_cast<GridColumnBase *>(f.column(0)), static_cast<GridColumnBase *>(l)}) {
        ColumnDrag drag(&f.grid);
        auto *draggedSection = static_cast<GridTableColumnBase *>(dragged)->headerGraphic();
        drag.begin(BandedFixture::centerOf(draggedSection));
        auto *object = dynamic_cast<GridBandedTableDragColumnObject *>(drag.object());
        QVERIFY(object);
        // One pixel below the top edge is in the upper fifth for both kinds of dragged section.
        drag.moveTo(section->mapToGlobal(QPoint(section->width() / 2, 1)));
        checkArrows(object, true, true);
        const int y = section->mapToGlobal(QPoint(0, 0)).y();
        QWidget *right = object->rightArrow();
        QWidget *left = object->leftArrow();
        // The arrow ends where the band begins and is centred on the line just above the section:
        // with the section at y 100 and an arrow 11 high, its top is 100 - 1 - 5 = 94.
        QCOMPARE(right->pos(), QPoint(bandLeft - right->width(), y - 1 - right->height() / 2));
        QCOMPARE(left->pos(), QPoint(areaRight, y - 1 - left->height() / 2));
        // Off the targets before the release, so that the next round starts from the same layout.
        drag.moveTo(globalCenterOf(draggedSection));
        QVERIFY(!object->target());
        drag.release();
    }
}

void tst_GridBandedColumnDrag::bandDraggedOutIsHidden_data()
{
    QTest::addColumn<bool>("removing");
    QTest::newRow("band removing allowed") << true;
    QTest::newRow("band removing off") << false;
}

// Dropping a band outside the grid hides it but leaves it in the tree, together with what is
// nested below it. With removing off the same drag changes nothing.
void tst_GridBandedColumnDrag::bandDraggedOutIsHidden()
{
    QFETCH(bool, removing);
    BandedFixture f(20, 3, false, QSize(500, 300));
    GridTableBand *a = f.addBand(QStringLiteral("A"));
    GridTableBand *r = f.addBand(QStringLiteral("R"));
    GridTableBand *s = f.addBand(QStringLiteral("S"), r);
    f.view->setModel(f.model.get());
    f.put(1, s);
    f.put(2, s);
    f.options()->setBandRemovingEnabled(removing);
    showGrid(f);
    QVERIFY(s->headerGraphic() && f.column(1)->headerGraphic());

    ColumnDrag drag(&f.grid);
    drag.begin(BandedFixture::centerOf(r->headerGraphic()));
    QVERIFY(drag.object());
    // The point is 40 pixels beyond the bottom right corner, outside the header and the grid.
    drag.moveTo(f.grid.mapToGlobal(QPoint(f.grid.width() + 40, f.grid.height() + 40)));
    QCOMPARE(drag.object()->isRemoveMode(), removing);
    drag.release();
    f.layout();
    QCOMPARE(r->isVisible(), !removing);
    // The band's own section goes; those below it are hidden.
    QCOMPARE(r->headerGraphic() != nullptr, !removing);
    // The section pointer is tested first, so a missing section counts as not visible instead of
    // being dereferenced.
    QCOMPARE(s->headerGraphic() && s->headerGraphic()->isVisible(), !removing);
    QCOMPARE(f.column(1)->headerGraphic() && f.column(1)->headerGraphic()->isVisible(), !removing);
    QCOMPARE(f.view->isColumnVisible(f.column(2)), !removing);
    QVERIFY(a->isVisible());
    QVERIFY(f.view->isColumnVisible(f.column(0)));
    // The tree is the same in both cases, because a removed band is hidden, not deleted.
    QCOMPARE(f.tree(), QStringLiteral("A,R(S)"));
}

void tst_GridBandedColumnDrag::scrollAreaIsTheTopLevelBands()
{
    // Only the top-level band is fixed; its nested column scrolls over the same area.
    BandedFixture f(20, 6, false, QSize(400, 300));
    GridTableBand *p = f.addBand(QStringLiteral("P"));
    GridTableBand *c = f.addBand(QStringLiteral("C"), p);
    GridTableBand *m = f.addBand(QStringLiteral("M"));
    f.view->setModel(f.model.get());
    f.put(0, c);
    // Five columns of 120 pixels need 600, more than the 400 pixel grid, so band M has to scroll.
    for (int i = 1; i < 6; ++i) {
        f.put(i, m);
        f.column(i)->setWidth(120);
    }
    f.view->setColumnFixedKind(f.column(0), GridTableColumnBase::FixedLeft);
    showGrid(f);
    // The kind was set on the nested column and is read back from P, two levels up.
    QCOMPARE(f.view->columnFixedKind(p), int(GridTableColumnBase::FixedLeft));
    // The drag object is created directly, without a mouse drag, so the test owns it and has to
    // delete it.
    std::unique_ptr<GridDragDropObject> owner(
        f.column(1)->createDragObject(QPoint(5, 5), f.column(1)->headerGraphic()));
    auto *object = dynamic_cast<GridBandedTableDragColumnObject *>(owner.get());
    QVERIFY(object);
    GridTableViewGraphic *root = f.view->tableViewGraphic();
    const QPoint dataLeft = root->mapToGlobal(QPoint(root->borderLeft() + f.view->quickButtonWidth(), 0));

    QPoint topLeft;
    int width = 0;
    object->horizontalScrollArea(f.column(0), &topLeft, &width);
    QCOMPARE(topLeft, dataLeft);
    QCOMPARE(width, f.view->dataAreaWidth());
    // A scrolling column's area starts after the fixed band.
    GridGraphicPrimitive *fixedSection = p->headerGraphic();
    QVERIFY(fixedSection);
    const int after = fixedSection->mapToGlobal(QPoint(fixedSection->width(), 0)).x();
    // The fixed band's width is taken off both the start and the width. With a data area of 380
    // pixels and a fixed band of 100, the area starts 100 further right and is 280 wide.
    object->horizontalScrollArea(f.column(3), &topLeft, &width);
    QCOMPARE(topLeft.x(), after);
    QCOMPARE(width, f.view->dataAreaWidth() - (after - dataLeft.x()));

    // The band's own drag object is the banded one too.
    std::unique_ptr<GridDragDropObject> bandDrag(m->createDragObject(QPoint(5, 5), m->headerGraphic()));
    QVERIFY(dynamic_cast<GridBandedTableDragColumnObject *>(bandDrag.get()));
}

QTEST_MAIN(tst_GridBandedColumnDrag)
#include "tst_gridbandedcolumndrag.moc"
