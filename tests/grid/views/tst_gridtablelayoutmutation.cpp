// Mutations of one valid table and one valid banded layout document, from a fixed seed and with a fixed budget, each loaded into a fresh
// view: no crash, hang or sanitizer report, and the view still lays out, paints, saves and sorts afterwards.

#include "layoutdocument.h"
#include "gridbandedtablecolumn.h"
#include "layoutprobe.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace TavlonTest;

namespace {

// Each data row of mutatedDocuments starts a new generator from this seed, so mutation number i of
// a document is the same in each run. Adding or reordering a draw in mutate() changes the
// mutations that come after it.
constexpr quint32 Seed = 20261219;
constexpr int Budget = 400;

QByteArray validDocument()
{
    QVector<LayoutColumn> columns;
    columns << LayoutColumn(2, 0);
    columns.last().set("width", "120").set("sortOrder", "1").set("group", "0");
    columns << LayoutColumn(0, 1);
    columns.last().set("visible", "0").set("textElideMode", "2").set("group", "1");
    columns << LayoutColumn(1, 2);
    columns.last().set("textAlignment", "33").set("sortOrder", "2");
    return layoutDocument(columns);
}

// The probe's banded view, saved after c1 and c2 moved to B1 (c2 in row 1 with span 2), A1 widened and B
// moved before A.
QByteArray validBandedDocument()
{
    CountingTableModel model(30, 3);
    Tavlon::Grid grid;
    grid.resize(400, 300);
    grid.setViewType(Tavlon::Grid::BandedTableView);
    auto *view = grid.view<Tavlon::GridBandedTableView>();
    addProbeBands(view);
    view->setModel(&model);
    // view->column() hands out the base type, while the band and row setters belong to the banded
    // column class, hence the cast. It gives null for another column type, so the view type must
    // be set first.
    auto column = [view](int index) { return qobject_cast<Tavlon::GridBandedTableColumn *>(view->column(index)); };
    column(1)->setBandIndex(3);
    column(2)->setBandIndex(3);
    column(2)->setRowIndex(1);
    column(2)->setRowSpan(2);
    column(0)->setSortOrder(1);
    view->band(2)->setWidth(140);
    view->band(1)->setVisualIndex(0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    grid.saveLayoutToDevice(&out);
    grid.setViewType(Tavlon::Grid::UndefinedView);
    return out.data();
}

// The document as tags and the text between them.
QList<QByteArray> pieces(const QByteArray &document)
{
    // Each piece ends with its '>', so text goes with the tag that follows it: "<a>x</a>" gives
    // "<a>" and "x</a>". Whatever follows the last '>' becomes a piece of its own. No byte is
    // lost, and joined() gives the same document back.
    QList<QByteArray> list;
    int from = 0;
    while (from < document.size()) {
        const int end = document.indexOf('>', from);
        const int to = end < 0 ? document.size() : end + 1;
        list << document.mid(from, to - from);
        from = to;
    }
    return list;
}

QByteArray joined(const QList<QByteArray> &list)
{
    QByteArray document;
    for (const QByteArray &piece : list)
        document += piece;
    return document;
}

// Texts at the edges of integer parsing: empty, letters, an exponent, hexadecimal, a leading blank
// or plus, small values of either sign, and both neighbours of the 32-bit range, 2147483648 being
// one above the largest int. The list is static, so the returned reference stays valid.
const QStringList &numberValues()
{
    static const QStringList values {"", "abc", "1e3", "99999999999", "-1", "-2", "3", "4", "7", "99", "0", "1001",
        "-5", " 1", "+1", "0x10", "2147483648", "-2147483649"};
    return values;
}

// Makes one change to a copy of the valid document and describes it in what for the failure
// message. Kinds 0 to 3 have a case each; 4 and 5 share the default one, so about a third of the
// mutations touch attributes.
QByteArray mutate(const QByteArray &valid, QRandomGenerator &random, QString *what)
{
    QByteArray document = valid;
    QList<QByteArray> list = pieces(valid);
    const int kind = random.bounded(6);
    switch (kind) {
    case 0: {
        const int at = random.bounded(document.size());
        // Flips one of the eight bits. Bit 1 turns '<' (0x3C) into '>' (0x3E), for example, and
        // bit 7 of an ASCII byte leaves text that is no longer plain ASCII.
        document[at] = char(document.at(at) ^ (1 << random.bounded(8)));
        *what = QStringLiteral("flipped byte %1").arg(at);
        break;
    }
    case 1: {
        const int at = random.bounded(list.size());
        // The copy lands next to its original: pieces a, b, c with at = 1 become a, b, b, c.
        list.insert(at, list.at(at));
        document = joined(list);
        *what = QStringLiteral("duplicated piece %1").arg(at);
        break;
    }
    case 2: {
        const int at = random.bounded(list.size());
        list.removeAt(at);
        document = joined(list);
        *what = QStringLiteral("dropped piece %1").arg(at);
        break;
    }
    case 3: {
        const int a = random.bounded(list.size());
        const int b = random.bounded(list.size());
        // Both draws may give the same index; the document then stays as it was and must still
        // pass the probe.
        list.swapItemsAt(a, b);
        document = joined(list);
        *what = QStringLiteral("swapped pieces %1 and %2").arg(a).arg(b);
        break;
    }
    default: {
        // An attribute of one tag: duplicated, dropped, or given a value from the number table.
        static const QRegularExpression attribute(QStringLiteral(" ([A-Za-z:]+)=\"([^\"]*)\""));
        // Capture 1 is the attribute's name and capture 2 its value. The leading blank belongs to
        // the match, so a duplicate brings its own separator and a removal leaves no second blank.
        QList<QRegularExpressionMatch> matches;
        auto it = attribute.globalMatch(QString::fromUtf8(valid));
        while (it.hasNext())
            matches << it.next();
        const QRegularExpressionMatch match = matches.at(random.bounded(matches.size()));
        // The match positions count characters of the decoded text, so the edit is made on the
        // same decoding and not on the bytes, where anything outside ASCII would shift them.
        QString text = QString::fromUtf8(valid);
        // The second draw is made for kind 4 only, and splits it between duplicating and dropping.
        // A duplicated attribute makes the XML ill-formed, a dropped one leaves it well-formed but
        // incomplete.
        if (kind == 4 && random.bounded(2) == 0) {
            text.insert(match.capturedEnd(), match.captured(0));
            *what = QStringLiteral("duplicated attribute %1").arg(match.captured(1));
        } else if (kind == 4) {
            text.remove(match.capturedStart(), match.capturedLength());
            *what = QStringLiteral("dropped attribute %1").arg(match.captured(1));
        } else {
            const QString value = numberValues().at(random.bounded(numberValues().size()));
            text.replace(match.capturedStart(2), match.capturedLength(2), value);
            *what = QStringLiteral("attribute %1 = \"%2\"").arg(match.captured(1), value);
        }
        document = text.toUtf8();
        break;
    }
    }
    return document;
}

// Loads the document into a fresh view of the probe's kind; true when the whole document applied.
bool loadsWhole(const QByteArray &document, ProbeView kind)
{
    // Declared before the grid, so it is destroyed after it and the view never outlives its model.
    CountingTableModel model(30, 3);
    Tavlon::Grid grid;
    grid.setViewType(kind == ProbeView::Banded ? Tavlon::Grid::BandedTableView : Tavlon::Grid::TableView);
    if (kind == ProbeView::Banded)
        addProbeBands(grid.view<Tavlon::GridBandedTableView>());
    grid.view()->setModel(&model);
    QBuffer in;
    // QBuffer takes new data only while it is closed, so this comes before open().
    in.setData(document);
    in.open(QIODevice::ReadOnly);
    return grid.loadLayoutFromDevice(&in);
}

} // namespace

class tst_GridTableLayoutMutation : public QObject
{
    Q_OBJECT

private slots:
    void validDocumentLoads_data();
    void validDocumentLoads();
    void fuzzSeedsLoad_data();
    void fuzzSeedsLoad();
    void truncatedDocuments_data();
    void truncatedDocuments();
    void mutatedDocuments_data();
    void mutatedDocuments();
};

namespace {

// Shared by the valid, truncated and mutated tests, so all three work on the same two documents.
// The view kind travels as an int and is cast back in the test.
void addDocuments()
{
    QTest::addColumn<QByteArray>("valid");
    QTest::addColumn<int>("kind");
    QTest::newRow("table") << validDocument() << int(ProbeView::Table);
    QTest::newRow("banded") << validBandedDocument() << int(ProbeView::Banded);
}

} // namespace

void tst_GridTableLayoutMutation::validDocumentLoads_data()
{
    addDocuments();
}

void tst_GridTableLayoutMutation::validDocumentLoads()
{
    QFETCH(QByteArray, valid);
    QFETCH(int, kind);
    // The seed document itself must load, or the mutations test nothing but the first check.
    QVERIFY(loadsWhole(valid, ProbeView(kind)));
    // The probe answers with an empty string when all went well and with a description otherwise.
    QCOMPARE(probeLayoutDocument(valid, ProbeView(kind)), QString());
}

void tst_GridTableLayoutMutation::fuzzSeedsLoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("defaults") << "defaults.xml" << int(ProbeView::Table);
    QTest::newRow("changed") << "changed.xml" << int(ProbeView::Table);
    QTest::newRow("banded") << "banded.xml" << int(ProbeView::Banded);
}

void tst_GridTableLayoutMutation::fuzzSeedsLoad()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // The fuzzer starts from these: each must load whole into its view, or the fuzzer mostly meets the
    // reader's first refusal.
    QFile file(QFINDTESTDATA("../../fuzz/corpus/layoutdocument/" + name));
    // QFINDTESTDATA gives an empty path for a file it can't find, so a missing seed fails here
    // too, with its name.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
    const QByteArray seed = file.readAll();
    QVERIFY(loadsWhole(seed, ProbeView(kind)));
    // The target loads every input into both views.
    QCOMPARE(probeLayoutDocument(seed, ProbeView::Table), QString());
    // In the view of the other kind a seed needn't apply as a whole; it only has to leave the view
    // working.
    QCOMPARE(probeLayoutDocument(seed, ProbeView::Banded), QString());
}

void tst_GridTableLayoutMutation::truncatedDocuments_data()
{
    addDocuments();
}

void tst_GridTableLayoutMutation::mutatedDocuments_data()
{
    addDocuments();
}

void tst_GridTableLayoutMutation::truncatedDocuments()
{
    QFETCH(QByteArray, valid);
    QFETCH(int, kind);
    // Runs from the empty document to one byte short of the whole, which validDocumentLoads
    // covers. Refusing a cut document is fine; only a report from the probe fails the test.
    for (int length = 0; length < valid.size(); ++length) {
        const QString failure = probeLayoutDocument(valid.left(length), ProbeView(kind));
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("truncated at %1: %2").arg(length).arg(failure)));
    }
}

void tst_GridTableLayoutMutation::mutatedDocuments()
{
    QFETCH(QByteArray, valid);
    QFETCH(int, kind);
    QRandomGenerator random(Seed);
    for (int i = 0; i < Budget; ++i) {
        QString what;
        // Each mutation starts from the valid document again, so changes don't pile up and a
        // failing one can be studied alone.
        const QByteArray document = mutate(valid, random, &what);
        const QString failure = probeLayoutDocument(document, ProbeView(kind));
        // The message carries the whole document, enough to repeat the failure without the
        // generator. The texts go into one arg() call, so a "%1" inside the document isn't taken
        // for a place marker.
        QVERIFY2(failure.isEmpty(),
            qPrintable(
                QStringLiteral("mutation %1 (%2): %3\n%4").arg(i).arg(what, failure, QString::fromUtf8(document))));
    }
}

QTEST_MAIN(tst_GridTableLayoutMutation)
#include "tst_gridtablelayoutmutation.moc"
