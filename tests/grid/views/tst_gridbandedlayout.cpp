/*
 * Checks how a banded grid view writes its layout to XML and reads it back. A test builds a view
 * with known bands and columns, saves it to a byte array and loads that array, at times with one
 * attribute altered, into a second view that already has bands of its own. Success is judged by
 * comparing state snapshots and by saving again. Failure is judged by the load result, a sound
 * band tree, and update and loading states that have ended. Loading matches bands by id and
 * creates none, so the receiving view must be given its bands first.
 */
#include "bandedfixture.h"
#include "layoutdocument.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A failed save returns plain text instead of a document, so the comparison in the calling test
// fails and shows the reason.
QByteArray save(Grid &grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!grid.saveLayoutToDevice(&buffer))
        return QByteArray("save failed");
    return buffer.data();
}

bool load(Grid &grid, const QByteArray &document)
{
    QBuffer buffer;
    // The data must be set before the buffer is opened, because QBuffer ignores setData() while it
    // is open.
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    return grid.loadLayoutFromDevice(&buffer);
}

// Sets an attribute in the element (Band or Column, with its children) of that id.
QByteArray withAttribute(QByteArray document, const QString &element, int id, const QString &name,
    const QString &value)
{
    QString text = QString::fromUtf8(document);
    // The closing quote is part of the search text, so id 1 does not match an element with id 10.
    const QString start = QStringLiteral("<Tavlon:%1 id=\"%2\"").arg(element).arg(id);
    const int from = text.indexOf(start);
    // A Band closes itself, so its text ends at "/>". A Column runs to its closing tag, which
    // brings in the attributes of its TabularData and BandedData children.
    const int to = element == QLatin1String("Band") ? text.indexOf("/>", from)
                                                    : text.indexOf("</Tavlon:Column>", from);
    if (from < 0 || to < 0)
        return QByteArray("no such element");
    QString part = text.mid(from, to - from);
    // The leading space keeps "id" from matching inside "bid".
    const QRegularExpression attribute(QStringLiteral(" %1=\"[^\"]*\"").arg(name));
    // Both error texts lack the XML header, which is how numbersAreChecked() tells a failed edit
    // from an edited document.
    if (!part.contains(attribute))
        return QByteArray("no such attribute");
    part.replace(attribute, QStringLiteral(" %1=\"%2\"").arg(name, value));
    text.replace(from, to - from, part);
    return text.toUtf8();
}

// The ids of the elements of that name, in document order.
QList<int> elementIds(const QByteArray &document, const QString &element)
{
    QList<int> ids;
    // The sign is optional so that negative ids are matched too. An element is found only if id is
    // its first attribute.
    const QRegularExpression pattern(QStringLiteral("<Tavlon:%1 id=\"(-?\\d+)\"").arg(element));
    auto it = pattern.globalMatch(QString::fromUtf8(document));
    while (it.hasNext())
        ids.append(it.next().captured(1).toInt());
    return ids;
}

// Band tree, band widths and every column's band, row, span, position and width.
QStringList snapshot(BandedFixture &f)
{
    // One string per band and column lets QCOMPARE point at the first entry that differs. Sort
    // order is not included, so a test that cares about it must check it separately.
    QStringList lines {f.tree(true)};
    for (int i = 0; i < f.view->bandCount(); ++i) {
        GridTableBand *band = f.band(i);
        lines << QStringLiteral("band %1 parent %2 width %3 visible %4")
                     .arg(i)
                     .arg(band->parentBandIndex())
                     .arg(band->width())
                     .arg(band->isVisible());
    }
    for (int i = 0; i < f.view->columnCount(); ++i) {
        GridBandedTableColumn *column = f.column(i);
        lines << QStringLiteral("column %1 band %2 row %3 span %4 visual %5 width %6 visible %7")
                     .arg(i)
                     .arg(column->bandIndex())
                     .arg(column->rowIndex())
                     .arg(column->rowSpan())
                     .arg(column->visualIndex())
                     .arg(column->width())
                     .arg(column->isVisible());
    }
    return lines;
}

// Top-level A and B, A1 and A2 under A, B1 under B: band list A, B, A1, A2, B1.
void addNestedBands(BandedFixture &f)
{
    // The order of the calls fixes the band indexes: A is 0, B is 1, A1 is 2, A2 is 3 and B1 is 4.
    // arrangeNestedLayout() and the tests address the bands by these numbers.
    GridTableBand *a = f.addBand("A");
    GridTableBand *b = f.addBand("B");
    f.addBand("A1", a);
    f.addBand("A2", a);
    f.addBand("B1", b);
}

// Five columns: A1 holds c0 in row 0, c1 in row 1 and c2 (span 2) in row 2; A2 holds c3, hidden; B1 holds c4,
// wider than it was.
void arrangeNestedLayout(BandedFixture &f)
{
    // Column 0 is not placed here: it is already in A1, the first leaf band, where the columns
    // land when the model is set after the bands exist.
    f.put(1, f.band(2), 1);
    f.put(2, f.band(2), 2);
    f.column(2)->setRowSpan(2);
    f.put(3, f.band(3));
    f.column(3)->setVisible(false);
    f.put(4, f.band(4));
    f.column(4)->setWidth(120);
    // The sort order is the one change here that snapshot() does not record; the round trip test
    // reads it directly.
    f.column(0)->setSortOrder(1);
    f.layout();
}

} // namespace

// Each test builds its own fixtures, so no view state passes from one test to the next.
class tst_GridBandedLayout : public QObject
{
    Q_OBJECT

private slots:
    void savesTheDocumentByteForByte();
    void tiesComeOutInReverseListOrder();
    void roundTripOverNestedBands();
    void columnsComeBackFromOtherBands();
    void loadingCreatesNoBand();
    void bandsReadBeforeAFailureStay();
    void acceptedBandValues();
    void numbersAreChecked_data();
    void numbersAreChecked();
};

void tst_GridBandedLayout::savesTheDocumentByteForByte()
{
    BandedFixture f(5, 2);
    f.layout();
    // The single band is 130 wide, the sum of its two columns of 65. A top-level band is written
    // with parent -1, and an ungrouped column with group -1.
    const QByteArray expected = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tavlon:GridStorage xmlns:Tavlon=\"")
        + layoutUri()
        + "\" type=\"layout\" version=\"1.1\"><Tavlon:Bands>"
          "<Tavlon:Band id=\"0\" bid=\"-1\" width=\"130\" visual=\"0\" iconApperance=\"2\" textAlignment=\"130\" textElideMode=\"1\" visible=\"1\"/>"
          "</Tavlon:Bands><Tavlon:Columns>"
          "<Tavlon:Column id=\"0\" iconApperance=\"2\" textAlignment=\"130\" textElideMode=\"1\" visible=\"1\">"
          "<Tavlon:TabularData visual=\"0\" width=\"65\" sortOrder=\"0\" group=\"-1\"/><Tavlon:BandedData bid=\"0\" rindex=\"0\" rspan=\"1\"/>"
          "</Tavlon:Column>"
          "<Tavlon:Column id=\"1\" iconApperance=\"2\" textAlignment=\"130\" textElideMode=\"1\" visible=\"1\">"
          "<Tavlon:TabularData visual=\"1\" width=\"65\" sortOrder=\"0\" group=\"-1\"/><Tavlon:BandedData bid=\"0\" rindex=\"0\" rspan=\"1\"/>"
          "</Tavlon:Column></Tavlon:Columns></Tavlon:GridStorage>\n";
    // Tag by tag, so that a mismatch names its tag.
    QCOMPARE(QString::fromUtf8(save(f.grid)).split('>'), QString::fromUtf8(expected).split('>'));
}

void tst_GridBandedLayout::tiesComeOutInReverseListOrder()
{
    BandedFixture f(5, 3, false);
    GridTableBand *a = f.addBand("A");
    GridTableBand *b = f.addBand("B");
    f.addBand("A1", a);
    GridTableBand *b1 = f.addBand("B1", b);
    // The model is set after the bands are added, so the columns go into the existing leaf band A1
    // and no further band appears.
    f.view->setModel(f.model.get());
    QCOMPARE(f.tree(true), QStringLiteral("A(A1:Column 0/Column 1/Column 2),B(B1)"));
    f.column(1)->setBandIndex(f.view->bandIndex(b1));
    f.column(2)->setBandIndex(f.view->bandIndex(b1));
    const QByteArray document = save(f.grid);
    // Elements are ordered by visual index, and equal indexes come out in reverse list order. B1
    // (3), A1 (2) and A (0) are all at 0 within their parents, so they come out as 3, 2, 0; B (1)
    // at position 1 follows.
    QCOMPARE(elementIds(document, "Band"), QList<int>({3, 2, 0, 1}));
    // Column 1 is first in B1 and column 0 first in A1, so the tie puts 1 before 0. Column 2,
    // second in B1, comes last.
    QCOMPARE(elementIds(document, "Column"), QList<int>({1, 0, 2}));
}

void tst_GridBandedLayout::roundTripOverNestedBands()
{
    BandedFixture f(5, 5, false);
    addNestedBands(f);
    f.view->setModel(f.model.get());
    arrangeNestedLayout(f);
    // Equal visual indexes under different parents, and a moved top-level band.
    f.band(1)->setVisualIndex(0);
    const QByteArray document = save(f.grid);
    const QStringList saved = snapshot(f);

    // The receiving view gets the same five bands but none of the arrangement, so whatever matches
    // afterwards came from the document.
    BandedFixture g(5, 5, false);
    addNestedBands(g);
    g.view->setModel(g.model.get());
    QVERIFY(load(g.grid, document));
    QCOMPARE(snapshot(g), saved);
    // Saving again also covers attributes that the snapshot leaves out.
    QCOMPARE(save(g.grid), document);
    QCOMPARE(g.column(0)->sortOrder(), 1);
}

void tst_GridBandedLayout::columnsComeBackFromOtherBands()
{
    BandedFixture f(5, 5, false);
    addNestedBands(f);
    f.view->setModel(f.model.get());
    arrangeNestedLayout(f);
    const QByteArray document = save(f.grid);
    const QStringList saved = snapshot(f);

    // Every column starts elsewhere than the document puts it, in reverse order and other rows.
    BandedFixture g(5, 5, false);
    addNestedBands(g);
    g.view->setModel(g.model.get());
    // The document wants columns 0 to 2 in A1, 3 in A2 and 4 in B1. Here 0 and 2 start in B1, 1 in
    // A2, and 3 and 4 in A1, so loading has to move each column to another band.
    g.put(0, g.band(4));
    g.put(1, g.band(3));
    g.put(2, g.band(4), 1);
    g.put(3, g.band(2));
    g.put(4, g.band(2), 1);
    g.column(3)->setVisualIndex(0);
    g.layout();
    QVERIFY(load(g.grid, document));
    QCOMPARE(snapshot(g), saved);
    QCOMPARE(save(g.grid), document);
}

void tst_GridBandedLayout::loadingCreatesNoBand()
{
    BandedFixture f(5, 3, false);
    addNestedBands(f);
    f.view->setModel(f.model.get());
    const QByteArray document = save(f.grid);

    // This view has band 0 alone, while the document names bands 0 to 4. Loading must fail on the
    // unknown ids instead of adding bands.
    BandedFixture g(5, 3);
    QCOMPARE(g.view->bandCount(), 1);
    QVERIFY(!load(g.grid, document));
    QCOMPARE(g.view->bandCount(), 1);
    QVERIFY(g.treeIsSound());
    // A failed load has to end the update and the loading state just as a successful one does, or
    // the view would stay locked.
    QVERIFY(!g.view->isUpdating());
    QVERIFY(!g.view->isLoadingLayout());
}

void tst_GridBandedLayout::bandsReadBeforeAFailureStay()
{
    BandedFixture f(5, 3, false);
    f.addBand("A");
    f.addBand("B");
    f.view->setModel(f.model.get());
    f.band(1)->setParentBandIndex(0);
    f.band(1)->setWidth(150);
    QByteArray document = save(f.grid);
    // Band 1 comes first (visual 0 under A, after A in the list); band 0 then names no band.
    QCOMPARE(elementIds(document, "Band"), QList<int>({1, 0}));
    // With two bands the valid ids are 0 and 1, so 2 is refused. Band 1 has been read by then.
    document = withAttribute(document, "Band", 0, "id", "2");

    BandedFixture g(5, 3, false);
    g.addBand("A");
    g.addBand("B");
    g.view->setModel(g.model.get());
    QVERIFY(!load(g.grid, document));
    // The parent taken from the first element stays in place: a failed load is not rolled back.
    QCOMPARE(g.band(1)->parentBand(), g.band(0));
    QVERIFY(g.treeIsSound());
    QVERIFY(!g.view->isUpdating());
    QVERIFY(!g.view->controller()->isUpdating());
    QVERIFY(!g.view->isLoadingLayout());
}

void tst_GridBandedLayout::acceptedBandValues()
{
    BandedFixture f(5, 3, false);
    f.addBand("A");
    f.addBand("B");
    f.view->setModel(f.model.get());
    f.band(1)->setParentBandIndex(0);
    const QByteArray document = save(f.grid);

    {
        // A parent that names no band leaves the band's parent as it was.
        BandedFixture g(5, 3, false);
        g.addBand("A");
        g.addBand("B");
        g.view->setModel(g.model.get());
        // Band 1 was saved with parent 0. The unknown parent 7 is skipped without failing the
        // load, so the band stays top-level as it was in this view.
        QVERIFY(load(g.grid, withAttribute(document, "Band", 1, "bid", "7")));
        QVERIFY(g.band(1)->isTopLevel());
        QVERIFY(g.treeIsSound());
    }
    {
        // A column band that names no band, at position -1, leaves the column without band.
        BandedFixture g(5, 3, false);
        g.addBand("A");
        g.addBand("B");
        g.view->setModel(g.model.get());
        QByteArray changed = withAttribute(document, "Column", 2, "bid", "7");
        // Both values have to change together. Band 7 with a position of 0 or more is refused, and
        // so is position -1 in an existing band; numbersAreChecked() covers both cases.
        changed = withAttribute(changed, "Column", 2, "visual", "-1");
        QVERIFY(load(g.grid, changed));
        QCOMPARE(g.column(2)->bandIndex(), -1);
        QVERIFY(!g.view->isColumnShown(g.column(2)));
        // Column 2 has left, so columns 0 and 1 remain of the three.
        QCOMPARE(g.column(0)->band()->columns().size(), 2);
    }
}

void tst_GridBandedLayout::numbersAreChecked_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The bad texts are an empty value, letters, exponent notation and a number too large for a
    // 32-bit int. Combined with five band and four column attributes they give 36 rows; the rows
    // below add numbers that parse but are out of range.
    for (const char *bad : {"", "abc", "1e3", "99999999999"}) {
        for (const char *name : {"id", "bid", "width", "visual", "visible"})
            QTest::newRow(qPrintable(QStringLiteral("band %1 \"%2\"").arg(name, bad))) << "Band" << 1 << name << bad;
        for (const char *name : {"bid", "rindex", "rspan", "visual"})
            QTest::newRow(qPrintable(QStringLiteral("column %1 \"%2\"").arg(name, bad))) << "Column" << 1 << name << bad;
    }
    QTest::newRow("band id = band count") << "Band" << 1 << "id"
                                          << "2";
    QTest::newRow("band id -1") << "Band" << 1 << "id"
                                << "-1";
    // A and B are the only top-level bands, so their positions are 0 and 1, and 2 is the first one
    // past the end.
    QTest::newRow("band visual past its siblings") << "Band" << 1 << "visual"
                                                   << "2";
    QTest::newRow("band visual -1") << "Band" << 1 << "visual"
                                    << "-1";
    QTest::newRow("rindex -1") << "Column" << 1 << "rindex"
                               << "-1";
    // Row spans run from 1 to 1000. This row and the next take the values just outside that range.
    QTest::newRow("rspan 0") << "Column" << 1 << "rspan"
                             << "0";
    QTest::newRow("rspan 1001") << "Column" << 1 << "rspan"
                                << "1001";
    QTest::newRow("bid 7 with a band position") << "Column" << 1 << "bid"
                                                << "7";
    // B holds columns 1 and 2, so position 2 is one past its last column.
    QTest::newRow("visual past the band") << "Column" << 1 << "visual"
                                          << "2";
    QTest::newRow("visual -1 in a band") << "Column" << 1 << "visual"
                                         << "-1";
    QTest::newRow("column id -1") << "Column" << 1 << "id"
                                  << "-1";
}

void tst_GridBandedLayout::numbersAreChecked()
{
    QFETCH(QString, element);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // A holds c0; B holds c1 in row 0 and c2 in row 1 with span 2.
    BandedFixture f(5, 3, false);
    f.addBand("A");
    f.addBand("B");
    f.view->setModel(f.model.get());
    f.put(1, f.band(1));
    f.put(2, f.band(1), 1);
    f.column(2)->setRowSpan(2);
    const QByteArray valid = save(f.grid);
    const QByteArray document = withAttribute(valid, element, id, name, value);
    // Without this check a misspelled element or attribute would go unnoticed: the error text from
    // withAttribute() would fail to load as well, and the test would pass for the wrong reason.
    QVERIFY2(document.startsWith("<?xml"), document.constData());

    BandedFixture g(5, 3, false);
    g.addBand("A");
    g.addBand("B");
    g.view->setModel(g.model.get());
    QVERIFY(!load(g.grid, document));
    QVERIFY(!g.view->isUpdating());
    QVERIFY(!g.view->controller()->isUpdating());
    QVERIFY(!g.view->isLoadingLayout());
    QCOMPARE(g.view->bandCount(), 2);
    QVERIFY(g.treeIsSound());
    // Part of the document may have been applied before the failure, so the spans are checked
    // against the range and not against their old values.
    for (int i = 0; i < 3; ++i)
        QVERIFY(g.column(i)->rowSpan() >= 1 && g.column(i)->rowSpan() <= 1000);

    // The view takes the valid document fully afterwards.
    QVERIFY(load(g.grid, valid));
    QCOMPARE(snapshot(g), snapshot(f));
    QCOMPARE(save(g.grid), valid);
}

QTEST_MAIN(tst_GridBandedLayout)
#include "tst_gridbandedlayout.moc"
