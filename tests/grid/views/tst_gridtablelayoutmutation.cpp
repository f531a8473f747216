// Mutations of one valid layout document, from a fixed seed and with a fixed budget, each loaded into a fresh
// view: no crash, hang or sanitizer report, and the view still lays out, paints, saves and sorts afterwards.

#include "layoutdocument.h"
#include "layoutprobe.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using namespace TavlonTest;

namespace {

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

// The document as tags and the text between them.
QList<QByteArray> pieces(const QByteArray &document)
{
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

const QStringList &numberValues()
{
    static const QStringList values {"", "abc", "1e3", "99999999999", "-1", "-2", "3", "4", "7", "99", "0", "1001",
        "-5", " 1", "+1", "0x10", "2147483648", "-2147483649"};
    return values;
}

QByteArray mutate(const QByteArray &valid, QRandomGenerator &random, QString *what)
{
    QByteArray document = valid;
    QList<QByteArray> list = pieces(valid);
    const int kind = random.bounded(6);
    switch (kind) {
    case 0: {
        const int at = random.bounded(document.size());
        document[at] = char(document.at(at) ^ (1 << random.bounded(8)));
        *what = QStringLiteral("flipped byte %1").arg(at);
        break;
    }
    case 1: {
        const int at = random.bounded(list.size());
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
        list.swapItemsAt(a, b);
        document = joined(list);
        *what = QStringLiteral("swapped pieces %1 and %2").arg(a).arg(b);
        break;
    }
    default: {
        // An attribute of one tag: duplicated, dropped, or given a value from the number table.
        static const QRegularExpression attribute(QStringLiteral(" ([A-Za-z:]+)=\"([^\"]*)\""));
        QList<QRegularExpressionMatch> matches;
        auto it = attribute.globalMatch(QString::fromUtf8(valid));
        while (it.hasNext())
            matches << it.next();
        const QRegularExpressionMatch match = matches.at(random.bounded(matches.size()));
        QString text = QString::fromUtf8(valid);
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

} // namespace

class tst_GridTableLayoutMutation : public QObject
{
    Q_OBJECT

private slots:
    void validDocumentLoads();
    void truncatedDocuments();
    void mutatedDocuments();
};

void tst_GridTableLayoutMutation::validDocumentLoads()
{
    // The seed document itself must load, or the mutations test nothing but the first check.
    CountingTableModel model(30, 3);
    Tavlon::Grid grid;
    grid.setViewType(Tavlon::Grid::TableView);
    grid.view()->setModel(&model);
    QBuffer in;
    in.setData(validDocument());
    in.open(QIODevice::ReadOnly);
    QVERIFY(grid.loadLayoutFromDevice(&in));
    QCOMPARE(probeLayoutDocument(validDocument()), QString());
}

void tst_GridTableLayoutMutation::truncatedDocuments()
{
    const QByteArray valid = validDocument();
    for (int length = 0; length < valid.size(); ++length) {
        const QString failure = probeLayoutDocument(valid.left(length));
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("truncated at %1: %2").arg(length).arg(failure)));
    }
}

void tst_GridTableLayoutMutation::mutatedDocuments()
{
    const QByteArray valid = validDocument();
    QRandomGenerator random(Seed);
    for (int i = 0; i < Budget; ++i) {
        QString what;
        const QByteArray document = mutate(valid, random, &what);
        const QString failure = probeLayoutDocument(document);
        QVERIFY2(failure.isEmpty(),
            qPrintable(
                QStringLiteral("mutation %1 (%2): %3\n%4").arg(i).arg(what, failure, QString::fromUtf8(document))));
    }
}

QTEST_MAIN(tst_GridTableLayoutMutation)
#include "tst_gridtablelayoutmutation.moc"
