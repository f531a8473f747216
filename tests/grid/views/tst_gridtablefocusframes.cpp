// What the rows area shows of the focus and of the new-item row, read from
// grabbed pictures of the grid.

#include "tablefixture.h"
#include "grideditorrepository.h"
#include "testsupport.h"

#include "modalguard.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

QRect siteRect(const GridGraphicPrimitive *primitive)
{
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

// A dotted focus outline runs along a cell's top edge: pixels alternate
// between two colours over most of its width, which no text or fill does.
bool hasFocusFrame(const QImage &image, const GridTableCellGraphic *cell)
{
    const QRect rect = siteRect(cell);
    int alternations = 0;
    for (int x = rect.left(); x + 2 < rect.right(); ++x) {
        const QRgb a = image.pixel(x, rect.top());
        const QRgb b = image.pixel(x + 1, rect.top());
        const QRgb c = image.pixel(x + 2, rect.top());
        alternations += a != b && a == c;
    }
    return alternations > rect.width() / 2;
}

struct Frames
{
    int count = 0;
    const GridTableCellGraphic *cell = nullptr;
};

// Every cell of the laid-out rows and of the new-item row.
Frames focusFrames(TableFixture &f)
{
    const QImage image = f.grid.grab().toImage();
    Frames frames;
    auto look = [&](GridTableVirtualRow *slot) {
        for (int column = 0; column < f.view->columnCount(); ++column) {
            GridTableCellGraphic *cell = slot ? slot->cellGraphic(column) : nullptr;
            if (cell && cell->isVisible() && hasFocusFrame(image, cell)) {
                ++frames.count;
                frames.cell = cell;
            }
        }
    };
    for (int row = 0; row < f.controller()->rowCount(); ++row)
        look(f.slotOf(row));
    look(f.engine()->newRow());
    return frames;
}

} // namespace

class tst_GridTableFocusFrames : public QObject
{
    Q_OBJECT

private slots:
    void oneFrameAfterAClickOnADataCell();
    void oneFrameOnTheCheckBoxColumn();
    void oneFrameWhileARowIsAdded();
    void newItemRowIsBlankAgain_data();
    void newItemRowIsBlankAgain();
};

void tst_GridTableFocusFrames::oneFrameAfterAClickOnADataCell()
{
    TableFixture f(8, 3, flagsAndText);
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    f.click(TableFixture::centerOf(f.cell(3, 2)));
    QCOMPARE(f.view->focusedRowIndex(), 3);

    const Frames frames = focusFrames(f);
    QCOMPARE(frames.count, 1);
    QCOMPARE(frames.cell, f.cell(3, 2));
}

// The always-active check box holds Qt's focus for the grid; its cell still shows the focus.
void tst_GridTableFocusFrames::oneFrameOnTheCheckBoxColumn()
{
    TableFixture f(8, 3, flagsAndText);
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    f.view->setFocusedCell(3, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Left));
    QCOMPARE(f.view->focusedColumn(), 0);
    QWidget *box = f.cell(3, 0)->widget();
    QVERIFY(box && box->findChild<QCheckBox *>());
    QVERIFY(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()));

    const Frames frames = focusFrames(f);
    QCOMPARE(frames.count, 1);
    QCOMPARE(frames.cell, f.cell(3, 0));
}

void tst_GridTableFocusFrames::oneFrameWhileARowIsAdded()
{
    ModalGuard guard;
    TableFixture f(8, 3, flagsAndText);
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    f.view->setFocusedCell(7, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Down));
    QVERIFY(f.view->isAddingNewRow());
    // The editor closed, the row still being added.
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(!f.view->isEditing());
    QVERIFY(f.view->isAddingNewRow());

    const Frames frames = focusFrames(f);
    QCOMPARE(frames.count, 1);
    QCOMPARE(frames.cell, f.engine()->newRow()->cellGraphic(2));
    QCOMPARE(guard.messageBoxCount(), 0);
}

void tst_GridTableFocusFrames::newItemRowIsBlankAgain_data()
{
    QTest::addColumn<bool>("submit");
    QTest::newRow("after a submit") << true;
    QTest::newRow("after a cancel") << false;
}

// Once the added row is handed over or dropped, the new-item row looks as it
// does in a grid where nothing was ever added.
void tst_GridTableFocusFrames::newItemRowIsBlankAgain()
{
    QFETCH(bool, submit);
    ModalGuard guard;
    auto picture = [](TableFixture &f) {
        GridTableVirtualRow *slot = f.engine()->newRow();
        const QRect rect(slot->dataRow()->mapPointToSite(QPoint(0, 0)), slot->dataRow()->geometry().size());
        return f.grid.grab(rect).toImage();
    };
    auto model = [] { return new EditTableModel(8, 3, flagsAndText); };
    TableFixture fresh(model());
    fresh.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    fresh.activate();
    fresh.view->setFocusedCell(2, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    const QImage blank = picture(fresh);

    TableFixture f(model());
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    f.view->setFocusedCell(7, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(f.key(Qt::Key_Down));
    QVERIFY(f.view->isAddingNewRow());
    f.type(QStringLiteral("New Gadget"));
    // Up is taken; Escape is left to the window as well.
    f.key(submit ? Qt::Key_Up : Qt::Key_Escape);
    QVERIFY(!f.view->isAddingNewRow());
    QCOMPARE(f.model->rowCount(), submit ? 9 : 8);
    f.view->setFocusedCell(2, 2, Qt::NoModifier, GridEditorRepository::NoTrigger);

    QCOMPARE(picture(f), blank);
    QCOMPARE(guard.messageBoxCount(), 0);
}

TVL_TEST_MAIN(tst_GridTableFocusFrames)
#include "tst_gridtablefocusframes.moc"
