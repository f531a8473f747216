/*
 * Saves the column layout of a table grid as XML, loads such documents back and checks the result.
 * The helpers save() and load() pass documents through memory buffers, and snapshot() turns the
 * state of the columns into text, so two layouts can be compared as strings. Documents for loading
 * are mostly built by layoutDocument() from a list of LayoutColumn entries, which the tests alter
 * one attribute at a time. Refused documents are split by whether some columns were already
 * applied, and after a refusal the view and its controller must not be left in an update.
 */
#include "gridsortentry.h"
#include "layoutdocument.h"
#include "tablefixture.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Every property the document carries, for each column in creation order, and the grouping.
QStringList snapshot(GridTableView *view)
{
    QStringList lines;
    for (int i = 0; i < view->columnCount(); ++i) {
        auto *column = qobject_cast<GridTableColumn *>(view->column(i));
        lines << QStringLiteral("%1 visual %2 width %3 sort %4 group %5 visible %6 align %7 elide %8 icon %9")
                     .arg(i)
                     .arg(column->visualIndex())
                     .arg(column->width())
                     .arg(column->sortOrder())
                     .arg(column->groupIndex())
                     .arg(column->isVisible())
                     .arg(int(column->textAlignment()))
                     .arg(column->textElideMode())
                     .arg(column->iconApperance());
    }
    return lines;
}

QByteArray save(Grid &grid)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A failed save returns a text that no valid document equals, so the comparison in the calling
    // test fails and shows the cause.
    if (!grid.saveLayoutToDevice(&buffer))
        return QByteArray("save failed");
    return buffer.data();
}

bool load(Grid &grid, const QByteArray &document)
{
    QBuffer buffer;
    // The data is set before opening, because QBuffer does not take new data while it is open.
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly);
    return grid.loadLayoutFromDevice(&buffer);
}

// A device whose every write fails.
class FailingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Opening still works; -1 is how a QIODevice reports a failed write, so the error first shows
    // when data is sent.
    qint64 writeData(const char *, qint64) override { return -1; }
};

// Records whether the loading flag is up while the columns are read.
class ProbeTableView : public GridTableView
{
public:
    explicit ProbeTableView(Grid *grid)
        : GridTableView(grid)
    {
    }
    bool readColumns(QXmlStreamReader &reader) override
    {
        // The flag is read before the base class runs, so it has to be raised by whoever calls
        // readColumns() and not inside it.
        loadingSeen = isLoadingLayout();
        return GridTableView::readColumns(reader);
    }
    // Starts as false, so a load that never reaches readColumns() fails the test too.
    bool loadingSeen = false;
};

// A header click sorts the column.
bool headerClickSorts(TableFixture &f, int index)
{
    GridTableColumn *column = f.column(index);
    const int before = column->sortOrder();
    // The grid is shown and pending events are handled before the header centre is computed, so
    // that the click goes to the place where the header ends up.
    f.grid.show();
    QCoreApplication::processEvents();
    f.click(TableFixture::centerOf(column->headerGraphic()));
    // Both parts are needed: the order must have changed, and it must not have changed to 0, which
    // would mean the click removed a sort instead of setting one.
    return column->sortOrder() != before && column->sortOrder() != 0;
}

} // namespace

class tst_GridTableLayout : public QObject
{
    Q_OBJECT

private slots:
    void savesTheDocumentByteForByte_data();
    void savesTheDocumentByteForByte();
    void roundTripGivesTheSameBytes_data();
    void roundTripGivesTheSameBytes();
    void flagIsUpWhileColumnsAreRead();
    void rejectedBeforeAnyChange_data();
    void rejectedBeforeAnyChange();
    void rejectedAfterPartialApply_data();
    void rejectedAfterPartialApply();
    void acceptedVariants_data();
    void acceptedVariants();
    void acceptedValues_data();
    void acceptedValues();
    void numbersAreChecked_data();
    void numbersAreChecked();
    void saveFailuresAnswerFalse_data();
    void saveFailuresAnswerFalse();
    void savedFileLoadsBack();
};

void tst_GridTableLayout::savesTheDocumentByteForByte_data()
{
    QTest::addColumn<bool>("hideSecond");
    QTest::addColumn<int>("secondOrder");
    QTest::addColumn<QByteArray>("expected");

    // The comparison is by bytes, so the order of the attributes, the lack of white space between
    // elements and the single newline at the end are all part of the expected format.
    const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tavlon:GridStorage xmlns:Tavlon=\"")
        + layoutUri() + "\" type=\"layout\" version=\"1.1\"><Tavlon:Columns>";
    const QByteArray first = "<Tavlon:Column id=\"0\" iconApperance=\"2\" textAlignment=\"130\" textElideMode=\"1\" "
                             "visible=\"1\"><Tavlon:TabularData visual=\"0\" width=\"65\" sortOrder=\"0\" "
                             "group=\"-1\"/></Tavlon:Column>";
    const QByteArray tail = "</Tavlon:Columns></Tavlon:GridStorage>\n";
    // Just the two values that the cases vary are parameters; the rest of the second column stays
    // at the defaults.
    auto second = [](const char *visible, const char *order) {
        return QByteArray("<Tavlon:Column id=\"1\" iconApperance=\"2\" textAlignment=\"130\" textElideMode=\"1\" "
                          "visible=\"")
            + visible + "\"><Tavlon:TabularData visual=\"1\" width=\"65\" sortOrder=\"" + order
            + "\" group=\"-1\"/></Tavlon:Column>";
    };
    QTest::newRow("defaults") << false << 0 << head + first + second("1", "0") + tail;
    QTest::newRow("hidden") << true << 0 << head + first + second("0", "0") + tail;
    QTest::newRow("sort order 2") << false << 2 << head + first + second("1", "2") + tail;
}

void tst_GridTableLayout::savesTheDocumentByteForByte()
{
    QFETCH(bool, hideSecond);
    QFETCH(int, secondOrder);
    QFETCH(QByteArray, expected);
    TableFixture f(5, 2);
    if (hideSecond)
        f.column(1)->setVisible(false);
    // An order of 0 leaves the column untouched, and the expected document shows that an untouched
    // column is saved with sortOrder 0.
    if (secondOrder)
        f.column(1)->setSortOrder(secondOrder);
    QCOMPARE(save(f.grid), expected);
}

void tst_GridTableLayout::roundTripGivesTheSameBytes_data()
{
    QTest::addColumn<bool>("group");
    QTest::newRow("order, widths, visibility, sorting, text") << false;
    QTest::newRow("grouping against the visual order") << true;
}

void tst_GridTableLayout::roundTripGivesTheSameBytes()
{
    QFETCH(bool, group);
    // Source and target share one model, so a difference between them can come just from the
    // layout. It is declared before both fixtures and is therefore destroyed after them.
    CountingTableModel model(20, 4);
    TableFixture source(static_cast<QAbstractItemModel *>(&model));
    if (group) {
        // Visual order A, B, C, grouped C, B, A.
        source.column(2)->setGroupIndex(0);
        source.column(1)->setGroupIndex(1);
        source.column(0)->setGroupIndex(2);
    } else {
        // Changes each saved property on at least one column, so that a value lost on the way
        // shows up as a difference from the defaults in the target.
        source.column(2)->setVisualIndex(0);
        source.column(0)->setWidth(120);
        source.column(1)->setWidth(40);
        source.column(3)->setVisible(false);
        source.column(1)->setSortOrder(GridSortEntry::Descending);
        source.column(0)->setSortOrder(GridSortEntry::Ascending);
        source.column(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        source.column(2)->setTextElideMode(Qt::ElideMiddle);
    }
    const QByteArray saved = save(source.grid);
    TableFixture target(static_cast<QAbstractItemModel *>(&model));
    QVERIFY(load(target.grid, saved));
    QCOMPARE(save(target.grid), saved);
    // Equal bytes would not reveal a property left out of both documents. The snapshot reads the
    // columns themselves and closes that gap.
    QCOMPARE(snapshot(target.view), snapshot(source.view));
    if (group) {
        QCOMPARE(target.view->groupColumnCount(), 3);
        // The group columns are compared with the target's own columns, since the loaded layout
        // must refer to these and not to those of the source.
        QCOMPARE(target.view->groupColumn(0), target.column(2));
        QCOMPARE(target.view->groupColumn(1), target.column(1));
        QCOMPARE(target.view->groupColumn(2), target.column(0));
    }
}

void tst_GridTableLayout::flagIsUpWhileColumnsAreRead()
{
    CountingTableModel model(5, 2);
    Grid grid;
    // The grid is put together by hand here because the view has to be a ProbeTableView.
    auto *view = new ProbeTableView(&grid);
    view->createGraphics();
    grid.setView(view);
    view->setModel(&model);
    QVERIFY(!view->isLoadingLayout());
    QVERIFY(load(grid, layoutDocument(defaultLayoutColumns(2))));
    QVERIFY(view->loadingSeen);
    QVERIFY(!view->isLoadingLayout());
    // Takes the view out while the grid and the model still exist. Locals are destroyed in reverse
    // order, so the grid goes before the model.
    grid.setView(nullptr);
}

void tst_GridTableLayout::rejectedBeforeAnyChange_data()
{
    QTest::addColumn<QByteArray>("document");
    QVector<LayoutColumn> changed = defaultLayoutColumns(3);
    // The first column differs from the defaults in width and visibility, so applying even one of
    // these would change the snapshot.
    changed[0].set("width", "150").set("visible", "0");
    // The type is compared with regard to case: "Layout" is refused where "layout" is accepted.
    QTest::newRow("type Layout") << layoutDocument(changed, " type=\"Layout\" version=\"1.1\"");
    QTest::newRow("version 1.2") << layoutDocument(changed, " type=\"layout\" version=\"1.2\"");
    QTest::newRow("no type") << layoutDocument(changed, " version=\"1.1\"");
    QTest::newRow("no version") << layoutDocument(changed, " type=\"layout\"");
    QByteArray doctype = layoutDocument(changed);
    doctype.replace("?><Tavlon:GridStorage", "?><!DOCTYPE x [<!ENTITY w \"150\">]><Tavlon:GridStorage");
    // With the entity expanded the width would read 150, as in a valid document, so the refusal is
    // due to the document type declaration and not to a bad value.
    doctype.replace("width=\"150\"", "width=\"&w;\"");
    QTest::newRow("doctype with an entity") << doctype;
}

void tst_GridTableLayout::rejectedBeforeAnyChange()
{
    QFETCH(QByteArray, document);
    TableFixture f(5, 3);
    const QStringList before = snapshot(f.view);
    QVERIFY(!load(f.grid, document));
    QCOMPARE(snapshot(f.view), before);
    // A refused document must not leave an update open, neither in the view nor in its controller.
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
}

void tst_GridTableLayout::rejectedAfterPartialApply_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("firstApplied");
    QVector<LayoutColumn> changed = defaultLayoutColumns(3);
    changed[0].set("width", "150");
    const QByteArray valid = layoutDocument(changed);
    // The cases are made by replacing text in a valid document. If a pattern were not found, the
    // document would stay valid, the load would succeed and the test would fail, so a changed
    // format does not go unnoticed.
    const QByteArray afterFirst = "</Tavlon:Column><Tavlon:Column id=\"1\"";

    QByteArray pretty = valid;
    // The line breaks are also placed before the first column, so the load stops on white space
    // before anything is applied.
    pretty.replace("><Tavlon:", ">\n  <Tavlon:").replace("></Tavlon:", ">\n</Tavlon:");
    QTest::newRow("pretty-printed") << pretty << false;
    auto between = [&](const QByteArray &insert) {
        QByteArray document = valid;
        // The inserted text follows the end of the first column, so column 0 has been applied by
        // the time the reader meets it, and column 1 has not been reached.
        document.replace(afterFirst, "</Tavlon:Column>" + insert + "<Tavlon:Column id=\"1\"");
        return document;
    };
    QTest::newRow("comment") << between("<!-- c -->") << true;
    QTest::newRow("processing instruction") << between("<?pi x?>") << true;
    QTest::newRow("text between columns") << between("x") << true;
    QByteArray text = valid;
    // The stray text comes after the TabularData element but before the column ends. By then the
    // width of column 0 has been read, and it stays applied.
    text.replace("group=\"-1\"/></Tavlon:Column><Tavlon:Column id=\"1\"",
        "group=\"-1\"/>x</Tavlon:Column><Tavlon:Column id=\"1\"");
    QTest::newRow("text inside a column") << text << true;
    QByteArray extra = valid;
    extra.replace("group=\"-1\"/></Tavlon:Column><Tavlon:Column id=\"1\"",
        "group=\"-1\"/><Tavlon:Extra/></Tavlon:Column><Tavlon:Column id=\"1\"");
    QTest::newRow("extra child") << extra << true;
    QByteArray prefix = valid;
    // The prefix Other is bound to no namespace, which makes the document invalid at the second
    // column.
    prefix.replace("<Tavlon:Column id=\"1\"", "<Other:Column id=\"1\"");
    QTest::newRow("undeclared prefix") << prefix << true;
}

void tst_GridTableLayout::rejectedAfterPartialApply()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, firstApplied);
    TableFixture f(5, 3);
    QVERIFY(!load(f.grid, document));
    // A failed load does not undo what it has applied: column 0 keeps the 150 from the document if
    // it was reached and the default 65 if not.
    QCOMPARE(f.column(0)->width(), firstApplied ? 150 : 65);
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    // The loading flag must come down on the failure path as well.
    QVERIFY(!f.view->isLoadingLayout());
}

void tst_GridTableLayout::acceptedVariants_data()
{
    QTest::addColumn<QByteArray>("document");
    QVector<LayoutColumn> changed = defaultLayoutColumns(3);
    changed[0].set("width", "150");
    QTest::newRow("other prefix") << layoutDocument(changed, " type=\"layout\" version=\"1.1\"", "Foo");
    QByteArray uri = layoutDocument(changed);
    // Neither the prefix nor the namespace address decides whether a document is accepted, as long
    // as the prefix is declared. An undeclared one is refused in rejectedAfterPartialApply().
    uri.replace(layoutUri(), "http://example.com/other");
    QTest::newRow("other URI") << uri;
    QVector<LayoutColumn> unknown = changed;
    // Attributes the loader does not know are ignored, both on a column and on the root element.
    unknown[0].set("colour", "red");
    QTest::newRow("unknown attribute") << layoutDocument(unknown, " type=\"layout\" version=\"1.1\" extra=\"1\"");
    QByteArray noNewline = layoutDocument(changed);
    noNewline.chop(1);
    QTest::newRow("no trailing newline") << noNewline;
    QTest::newRow("trailing newline") << layoutDocument(changed);
}

void tst_GridTableLayout::acceptedVariants()
{
    QFETCH(QByteArray, document);
    TableFixture f(5, 3);
    QVERIFY(load(f.grid, document));
    QCOMPARE(f.column(0)->width(), 150);
}

void tst_GridTableLayout::acceptedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The null string asks the test to leave the attribute out. This differs from an empty value,
    // which numbersAreChecked() expects to be refused.
    QTest::newRow("no visible keeps the hidden column") << "visible" << QString() << "visible 0";
    QTest::newRow("visible 0 hides") << "visible"
                                     << "0"
                                     << "visible 0";
    QTest::newRow("visible 7 shows") << "visible"
                                     << "7"
                                     << "visible 1";
    // A width that is a valid number but too small is raised to 20 and not refused; the same holds
    // for -5.
    QTest::newRow("width 3") << "width"
                             << "3"
                             << "width 20";
    QTest::newRow("width -5") << "width"
                              << "-5"
                              << "width 20";
    // One column is grouped already, so the next free level is 1, and an index of 99 ends up
    // there.
    QTest::newRow("group 99 appends") << "group"
                                      << "99"
                                      << "group 1";
}

void tst_GridTableLayout::acceptedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    TableFixture f(5, 3);
    // Column 1 starts hidden, so a missing attribute can be seen to keep that state and the value
    // 7 can be seen to change it.
    f.column(1)->setVisible(false);
    f.column(0)->setGroupIndex(0);
    QVector<LayoutColumn> columns = defaultLayoutColumns(3);
    // The document repeats the grouping of column 0, so this column still holds level 0 when
    // column 1 is given its group.
    columns[0].set("group", "0");
    // Tests for null and not for empty, because only null means that the attribute is absent.
    if (value.isNull())
        columns[1].remove(name);
    else
        columns[1].set(name, value);
    QVERIFY(load(f.grid, layoutDocument(columns)));
    QVERIFY2(snapshot(f.view).at(1).contains(expected), qPrintable(snapshot(f.view).at(1)));
}

void tst_GridTableLayout::numbersAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const QStringList names {
        "id", "iconApperance", "textAlignment", "textElideMode", "visible", "visual", "width", "sortOrder", "group"};
    for (const QString &name : names) {
        // The bad values are an empty text, letters, an exponent form and a number beyond the
        // 32-bit range. With nine attributes this makes 36 cases.
        for (const char *bad : {"", "abc", "1e3", "99999999999"})
            QTest::newRow(qPrintable(name + " \"" + bad + "\"")) << name << QString(bad);
    }
    // Unlike a small width or a large group index, the values from here on are not adjusted but
    // make the load fail. Three columns allow visual positions 0 to 2.
    QTest::newRow("visual 3 on three columns") << "visual"
                                               << "3";
    QTest::newRow("visual -1") << "visual"
                               << "-1";
    // The value -1 stands for a column that is not grouped and is the lowest one allowed.
    QTest::newRow("group -2") << "group"
                              << "-2";
    QTest::newRow("sortOrder 3") << "sortOrder"
                                 << "3";
    QTest::newRow("sortOrder -1") << "sortOrder"
                                  << "-1";
    QTest::newRow("id -1") << "id"
                           << "-1";
    QTest::newRow("id 3") << "id"
                          << "3";
    // Qt's elide modes run from 0 to 3, so 4 and -1 lie just outside on either side.
    QTest::newRow("textElideMode 4") << "textElideMode"
                                     << "4";
    QTest::newRow("textElideMode -1") << "textElideMode"
                                      << "-1";
}

void tst_GridTableLayout::numbersAreChecked()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    TableFixture f(5, 3);
    QVector<LayoutColumn> columns = defaultLayoutColumns(3);
    // The bad value sits in the second of three columns, so the load fails in the middle of the
    // column list.
    columns[1].set(name, value);
    QVERIFY(!load(f.grid, layoutDocument(columns)));
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    QVERIFY(!f.view->isLoadingLayout());
    // Checks that the view still reacts to the user after the failed load. The click also leaves
    // column 2 sorted, which the valid document below has to clear.
    QVERIFY(headerClickSorts(f, 2));

    // The view takes a valid document fully afterwards.
    QVector<LayoutColumn> valid = defaultLayoutColumns(3);
    valid[0].set("visual", "2").set("width", "90");
    valid[1].set("visual", "0");
    valid[2].set("visual", "1").set("sortOrder", "0");
    // The two swaps turn the order 0, 1, 2 into 1, 2, 0, which is the visual order given above.
    // Columns therefore have to be found by their id and not by their place in the document.
    std::swap(valid[0], valid[1]);
    std::swap(valid[1], valid[2]);
    QVERIFY(load(f.grid, layoutDocument(valid)));
    QCOMPARE(f.column(0)->visualIndex(), 2);
    QCOMPARE(f.column(1)->visualIndex(), 0);
    QCOMPARE(f.column(0)->width(), 90);
    // The header click had given this column a sort order, so 0 shows that the document replaced
    // it.
    QCOMPARE(f.column(2)->sortOrder(), 0);
}

void tst_GridTableLayout::saveFailuresAnswerFalse_data()
{
    QTest::addColumn<QString>("fileName");
    // The empty name stands for the device case, which the test tells apart from the file cases by
    // isEmpty().
    QTest::newRow("failing device") << QString();
    // On Linux this device can be opened, but writing to it fails as on a full disk. Systems
    // without it skip the case.
    if (QFile::exists("/dev/full"))
        QTest::newRow("full disk") << "/dev/full";
    // The process id makes it unlikely that the directory exists, so here the failure comes from
    // opening the file and not from writing to it.
    QTest::newRow("missing directory") << QDir::tempPath() + "/tavlon-missing-dir-"
            + QString::number(QCoreApplication::applicationPid()) + "/x.xml";
}

void tst_GridTableLayout::saveFailuresAnswerFalse()
{
    QFETCH(QString, fileName);
    TableFixture f(5, 3);
    if (fileName.isEmpty()) {
        FailingDevice device;
        // The device is open for writing, so the failure comes from the write itself and not from
        // a closed device.
        device.open(QIODevice::WriteOnly);
        QVERIFY(!f.grid.saveLayoutToDevice(&device));
    } else {
        QVERIFY(!f.grid.saveLayoutToFile(fileName));
    }
}

void tst_GridTableLayout::savedFileLoadsBack()
{
    // The directory and the file in it are removed when this object goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("layout.xml");
    CountingTableModel model(5, 3);
    TableFixture source(static_cast<QAbstractItemModel *>(&model));
    // A moved column and a width other than the default make the source differ from a fresh
    // target, so the final comparison fails if the file is not applied.
    source.column(2)->setVisualIndex(0);
    source.column(1)->setWidth(99);
    QVERIFY(source.grid.saveLayoutToFile(fileName));
    TableFixture target(static_cast<QAbstractItemModel *>(&model));
    QVERIFY(target.grid.loadLayoutFromFile(fileName));
    QCOMPARE(snapshot(target.view), snapshot(source.view));
}

// QTEST_MAIN creates the application object before the tests run, which the widgets need.
QTEST_MAIN(tst_GridTableLayout)
#include "tst_gridtablelayout.moc"
