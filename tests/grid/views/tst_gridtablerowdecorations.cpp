// The decorations around the table view's rows: the group indent bands, the
// row indicator with its images, and the new-item row's prompt, read from
// grabbed pictures of the grid and driven with the mouse.

#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorrepository.h"
#include "gridgraphicsite.h"
#include "gridnewrowgraphic.h"
#include "gridsortentry.h"
#include "gridtablegroupindentgraphic.h"
#include "gridtablequickrowbuttongraphic.h"
#include "imagetools.h"
#include "modalguard.h"

#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

using Indicator = GridTableQuickRowButtonGraphic::Indicator;

// The result is in site coordinates, the same ones a grabbed picture uses, so its edges can serve
// directly as pixel positions.
QRect siteRect(const GridGraphicPrimitive *primitive)
{
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

// RGB32 makes pixel() return an opaque value, which can be compared directly with QColor::rgb().
QImage grab(TableFixture &f)
{
    return f.grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Indicator indicatorOf(GridTableVirtualRow *slot)
{
    return slot->quickRowButton()->indicator();
}

// The indicator images are 11 x 11, drawn in the middle of the indicator.
QPoint imageOrigin(const GridTableQuickRowButtonGraphic *button)
{
    // Integer halves: a button 20 pixels wide gives 10 - 5 = 5, so the image covers columns 5 to
    // 15.
    return button->mapPointToSite(QPoint(button->width() / 2 - 5, button->height() / 2 - 5));
}

const QColor Ink(32, 32, 32);

// The leftmost and rightmost columns of the rectangle with a pixel of another colour than the background.
QPair<int, int> inkColumns(const QImage &image, const QRect &rect, QRgb background)
{
    // Both stay -1 when the rectangle holds nothing but background, so a caller must check for
    // that before computing a width.
    int first = -1;
    int last = -1;
    // One differing pixel settles a column, hence the break out of the inner loop. The first such
    // column sets both values and later ones move last alone: ink in columns 12, 13 and 17 gives
    // {12, 17}.
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                if (first == -1)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class tst_GridTableRowDecorations : public QObject
{
    Q_OBJECT

private slots:
    void indentBands_data();
    void indentBands();
    void indicatorFollowsEditing();
    void indicatorImageOnScreen();
    void newItemRowIndicator();
    void shiftPressOnTheIndicatorExtendsTheSelection();
    void ignoredIndicatorPresses_data();
    void ignoredIndicatorPresses();
    void staleIndicatorKeepsItsImage();
    void promptTextIsCentredInTheVisiblePart();
    void releaseOnThePromptAddsARow();
    void releaseEndingADoubleClickAddsNothing();
};

void tst_GridTableRowDecorations::indentBands_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("gridLines");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("bands");
    // Grid line settings 1 and 3 expect a vertical line at the end of a band, 2 expects none. The
    // last number is the band count: the same row has three bands in the standard style and two in
    // the flat one.
    QTest::newRow("standard, both lines") << int(GridTableViewOptions::StandardAppearance) << 1 << 1 << 3;
    QTest::newRow("standard, vertical lines") << int(GridTableViewOptions::StandardAppearance) << 3 << 1 << 3;
    QTest::newRow("standard, horizontal lines") << int(GridTableViewOptions::StandardAppearance) << 2 << 1 << 3;
    QTest::newRow("standard, wide lines") << int(GridTableViewOptions::StandardAppearance) << 1 << 2 << 3;
    QTest::newRow("standard, wider lines") << int(GridTableViewOptions::StandardAppearance) << 3 << 3 << 3;
    QTest::newRow("flat") << int(GridTableViewOptions::FlatAppearance) << 1 << 1 << 2;
}

// A data row at group level 2: one band per level, and one more for the row itself in the standard style.
void tst_GridTableRowDecorations::indentBands()
{
    QFETCH(int, style);
    QFETCH(int, gridLines);
    QFETCH(int, lineWidth);
    QFETCH(int, bands);
    TableFixture f(8, 4, nestedGroups, QSize(600, 500));
    GridTableViewOptions *options = f.options();
    options->setAppearanceStyle(style);
    options->setGridLines(gridLines);
    options->setGridLineWidth(lineWidth);
    const QColor line = Qt::magenta;
    options->setGridLineColor(line);
    const QColor colours[3] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255)};
    // Both colour groups are set, so the bands come out the same whether the window is active or
    // not.
    for (int level = 0; level < 3; ++level) {
        QPalette palette = options->groupPalette(level);
        palette.setColor(QPalette::Active, QPalette::Dark, colours[level]);
        palette.setColor(QPalette::Inactive, QPalette::Dark, colours[level]);
        options->setGroupPalette(level, palette);
    }
    for (int i = 0; i < 3; ++i) {
        f.column(i)->setSortOrder(GridSortEntry::Ascending);
        f.column(i)->setGroupIndex(i);
    }
    // The slot lookup below counts on the nested groups being open: collapsed, they would leave no
    // data row at index 3.
    f.controller()->expandAll();
    f.view->requestLayout();
    // Group rows of levels 0, 1 and 2, then the first data row.
    GridTableVirtualRow *slot = f.slotOf(3);
    QVERIFY(slot);
    // Levels count from 0, so a row under three nested groups reports 2.
    QCOMPARE(slot->modelRow()->groupLevel(), 2);
    GridTableGroupIndentGraphic *indent = slot->groupIndent();
    QVERIFY(indent->isVisible());
    QCOMPARE(indent->width(), 20 * bands);
    QCOMPARE(indent->levelCount(), bands);

    const QImage image = grab(f);
    const QRect rect = siteRect(indent);
    const int y = rect.center().y();
    const bool vertical = gridLines == 1 || gridLines == 3;
    for (int i = 0; i < bands; ++i) {
        const int right = rect.left() + 20 * (i + 1) - 1;
        QCOMPARE(image.pixel(rect.left() + 20 * i + 5, y), colours[i].rgb());
        // The line's pixels end the band, its width wide.
        for (int x = right - lineWidth + 1; x <= right; ++x)
            QCOMPARE(image.pixel(x, y), (vertical ? line : colours[i]).rgb());
        QCOMPARE(image.pixel(right - lineWidth, y), colours[i].rgb());
    }
}

void tst_GridTableRowDecorations::indicatorFollowsEditing()
{
    TableFixture f(10, 3);
    f.activate();
    QVERIFY(f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    QCOMPARE(indicatorOf(f.slotOf(2)), GridTableQuickRowButtonGraphic::SelectIndicator);
    QCOMPARE(indicatorOf(f.slotOf(3)), GridTableQuickRowButtonGraphic::NoIndicator);
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(f.view->isEditing());
    QCOMPARE(indicatorOf(f.slotOf(2)), GridTableQuickRowButtonGraphic::EditIndicator);
    // An open editor is not yet a modified cell: the indicator moves on only with a change to the
    // text.
    f.type(QStringLiteral("x"));
    QVERIFY(f.view->isCellModified());
    QCOMPARE(indicatorOf(f.slotOf(2)), GridTableQuickRowButtonGraphic::ModifyIndicator);
    f.view->cancelEditing();
    QVERIFY(!f.view->isEditing());
    QCOMPARE(indicatorOf(f.slotOf(2)), GridTableQuickRowButtonGraphic::SelectIndicator);
    QCOMPARE(GridTableQuickRowButtonGraphic::imageName(GridTableQuickRowButtonGraphic::NoIndicator), QString());
}

// Each image differs where the others do not; what the indicator chose shows on screen.
void tst_GridTableRowDecorations::indicatorImageOnScreen()
{
    TableFixture f(10, 3);
    f.activate();
    QVERIFY(f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    // Grabs anew and looks the slot up again on each call, so the answer is the state at that
    // moment. The result has one place per image, with its letter if that image's pixel is inked
    // and a dash if not; "s--" therefore also proves that the other two images are absent.
    auto shown = [&](int viewIndex) {
        const QImage image = grab(f);
        const QPoint origin = imageOrigin(f.slotOf(viewIndex)->quickRowButton());
        // A pixel only the select triangle, the edit beam or the modify pencil inks.
        QString marks;
        // The offsets count from the top left corner of the 11 x 11 image and have to be chosen
        // again if the images are redrawn.
        marks += image.pixel(origin + QPoint(4, 5)) == Ink.rgb() ? QLatin1Char('s') : QLatin1Char('-');
        marks += image.pixel(origin + QPoint(7, 9)) == Ink.rgb() ? QLatin1Char('e') : QLatin1Char('-');
        marks += image.pixel(origin + QPoint(8, 3)) == Ink.rgb() ? QLatin1Char('m') : QLatin1Char('-');
        // Magenta never reaches the screen.
        if (regionContainsColor(image, QRect(origin, QSize(11, 11)), Qt::magenta))
            marks += QLatin1Char('!');
        return marks;
    };
    QCOMPARE(shown(2), QStringLiteral("s--"));
    QCOMPARE(shown(3), QStringLiteral("---"));
    QVERIFY(f.key(Qt::Key_Return));
    QCOMPARE(shown(2), QStringLiteral("-e-"));
    f.type(QStringLiteral("x"));
    QCOMPARE(shown(2), QStringLiteral("--m"));
}

void tst_GridTableRowDecorations::newItemRowIndicator()
{
    // Declared before the fixture, so it is destroyed after it and still stands while the grid is
    // torn down.
    ModalGuard guard;
    TableFixture f(new EditTableModel(10, 3));
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    GridTableVirtualRow *newRow = f.engine()->newRow();
    QCOMPARE(indicatorOf(newRow), GridTableQuickRowButtonGraphic::NewRowIndicator);
    const QImage idle = grab(f);
    // The asterisk's middle.
    QCOMPARE(idle.pixel(imageOrigin(newRow->quickRowButton()) + QPoint(5, 5)), Ink.rgb());

    QVERIFY(f.view->addNewRow());
    QVERIFY(f.view->isAddingNewRow());
    QVERIFY(f.view->isEditing());
    QCOMPARE(indicatorOf(newRow), GridTableQuickRowButtonGraphic::EditIndicator);
    // The added row shows among the pool rows too, without the state.
    for (int i = 0; i < f.engine()->poolSize(); ++i)
        QCOMPARE(indicatorOf(f.engine()->poolRow(i)), GridTableQuickRowButtonGraphic::NoIndicator);
    // Confirms that the added record has a slot of its own, so the loop above did test it.
    QVERIFY(f.slotOf(f.view->focusedRowIndex()));
    f.type(QStringLiteral("x"));
    QCOMPARE(indicatorOf(newRow), GridTableQuickRowButtonGraphic::ModifyIndicator);
    // Return closes the editor but does not finish the row: it is still being added, so its
    // indicator goes to select and not back to the new-row one.
    QVERIFY(f.key(Qt::Key_Return));
    QVERIFY(!f.view->isEditing());
    QVERIFY(f.view->isAddingNewRow());
    QCOMPARE(indicatorOf(newRow), GridTableQuickRowButtonGraphic::SelectIndicator);
    for (int i = 0; i < f.engine()->poolSize(); ++i)
        QCOMPARE(indicatorOf(f.engine()->poolRow(i)), GridTableQuickRowButtonGraphic::NoIndicator);
}

void tst_GridTableRowDecorations::shiftPressOnTheIndicatorExtendsTheSelection()
{
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.activate();
    // The plain click makes row 2 the anchor; the Shift click on row 5 then selects rows 2 to 5,
    // both ends included, and takes the focus along.
    f.click(TableFixture::centerOf(f.slotOf(2)->quickRowButton()));
    QCOMPARE(f.view->focusedRowIndex(), 2);
    f.click(TableFixture::centerOf(f.slotOf(5)->quickRowButton()), Qt::ShiftModifier);
    QCOMPARE(f.view->focusedRowIndex(), 5);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(f.controller()->isRowSelected(f.controller()->row(row)), row >= 2 && row <= 5);
}

void tst_GridTableRowDecorations::ignoredIndicatorPresses_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("right button") << 0;
    QTest::newRow("double click") << 1;
    QTest::newRow("during a drag") << 2;
}

void tst_GridTableRowDecorations::ignoredIndicatorPresses()
{
    QFETCH(int, kind);
    TableFixture f(10, 3);
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.activate();
    // Row 2 has the focus and row 5 gets the press, so a press that is acted on shows in the
    // checks at the end.
    QVERIFY(f.view->setFocusedRow(2, Qt::NoModifier, GridEditorRepository::NoTrigger));
    GridTableQuickRowButtonGraphic *button = f.slotOf(5)->quickRowButton();
    const QPoint point = TableFixture::centerOf(button);
    switch (kind) {
    case 0:
        f.mouse(QEvent::MouseButtonPress, point, Qt::NoModifier, Qt::RightButton);
        f.mouse(QEvent::MouseButtonRelease, point, Qt::NoModifier, Qt::RightButton);
        break;
    case 1:
        // No plain press comes before it, as that would be an ordinary click on row 5 and would
        // move the focus.
        f.mouse(QEvent::MouseButtonDblClick, point);
        f.mouse(QEvent::MouseButtonRelease, point);
        break;
    default: {
        // At the default width of 65 this point is close to the right edge of the column's
        // section. The press alone starts the drag, as the next check confirms.
        f.mouse(QEvent::MouseButtonPress, f.column(1)->columnGraphic()->mapPointToSite(QPoint(63, 5)));
        QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
        // Handed straight to the button and not sent through the grid, which is busy with the
        // drag. Shift is held, so a handled press would extend the selection from row 2 to row 5.
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        button->mousePressEvent(button->contentPointFromSite(point), &press);
        f.grid.stopDragDrop();
        break;
    }
    }
    QCOMPARE(f.view->focusedRowIndex(), 2);
    for (int row = 0; row < 10; ++row)
        QCOMPARE(f.controller()->isRowSelected(f.controller()->row(row)), row == 2);
}

void tst_GridTableRowDecorations::staleIndicatorKeepsItsImage()
{
    TableFixture f(10, 3);
    f.activate();
    QVERIFY(f.view->setFocusedRow(2, Qt::NoModifier, GridEditorRepository::NoTrigger));
    grab(f);
    GridTableVirtualRow *slot = f.slotOf(2);
    GridTableVirtualRow *other = f.slotOf(6);
    {
        // Holds the view's update back until the closing brace, which keeps the rows stale for the
        // checks in this block.
        GridViewUpdateLocker lock(f.view);
        // The focus moves to another record while the slots cannot follow.
        f.column(2)->setSortOrder(GridSortEntry::Descending);
        f.controller()->reset();
        QVERIFY(f.engine()->areRowsStale());
        QCOMPARE(indicatorOf(slot), GridTableQuickRowButtonGraphic::SelectIndicator);
        QCOMPARE(indicatorOf(other), GridTableQuickRowButtonGraphic::NoIndicator);
        // The new order may give the focused record another index, so the value is read and not
        // assumed to be 2.
        const int focused = f.view->focusedRowIndex();
        grab(f);
        // The handler takes its point as a separate argument, so the event's own position can stay
        // empty.
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        other->quickRowButton()->mousePressEvent(QPoint(3, 3), &press);
        QCOMPARE(f.view->focusedRowIndex(), focused);
    }
    QVERIFY(!f.engine()->areRowsStale());
    // The index and the slot are both looked up again, since the slots have caught up with the new
    // order and the old pointers may stand for other rows.
    const int focused = f.view->focusedRowIndex();
    QCOMPARE(indicatorOf(f.slotOf(focused)), GridTableQuickRowButtonGraphic::SelectIndicator);
}

void tst_GridTableRowDecorations::promptTextIsCentredInTheVisiblePart()
{
    // Eight columns of 65 pixels make 520, far more than the grid's 220, so the horizontal bar has
    // to appear.
    TableFixture f(5, 8, QSize(220, 200));
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.grid.show();
    f.view->requestLayout();
    GridTableViewGraphic *root = f.root();
    QVERIFY(root->horizontalScrollBar()->isVisible());
    root->horizontalScrollBar()->setValue(root->horizontalScrollBar()->maximum() / 2);
    QApplication::processEvents();

    GridNewRowGraphic *prompt = f.engine()->newRow()->newRowGraphic();
    QVERIFY(prompt->isVisible());
    QCOMPARE(f.options()->newRowText(), QStringLiteral("Click here to add a new row"));
    const QRect promptRect = siteRect(prompt);
    // Moved from the root's coordinates to the site's, as the intersection below needs both
    // rectangles to share an origin.
    const QRect viewRect(root->mapPointToSite(root->viewRect().topLeft()), root->viewRect().size());
    const QRect visible = promptRect & viewRect;
    // The prompt runs on beyond the view, so its middle is not the visible part's.
    QVERIFY(promptRect.width() > visible.width() + 100);

    const QImage image = grab(f);
    // One pixel is taken off all round because anything that is not white counts as ink, and a
    // line at the edge would spoil the measurement.
    const QRect inside = visible.adjusted(1, 1, -1, -1);
    const QPair<int, int> ink = inkColumns(image, inside, QColor(Qt::white).rgb());
    QVERIFY(ink.first != -1);
    // The advance includes the space beside the outer letters, which has no ink; hence the
    // tolerance of 2 pixels.
    const int textWidth = QFontMetrics(f.options()->font()).horizontalAdvance(f.options()->newRowText());
    QVERIFY2(qAbs((ink.second - ink.first + 1) - textWidth) <= 2, "the whole text shows");
    // Twice the centre, to avoid halves: ink in 10 to 19 gives 29, a visible part of 11 to 20
    // gives 31, and the difference of 2 means one pixel off. The limit of 3 thus allows a pixel
    // and a half.
    const int inkCentre2 = ink.first + ink.second;
    const int visibleCentre2 = visible.left() + visible.right();
    QVERIFY2(qAbs(inkCentre2 - visibleCentre2) <= 3,
        qPrintable(QStringLiteral("ink %1..%2, visible %3..%4")
                       .arg(ink.first)
                       .arg(ink.second)
                       .arg(visible.left())
                       .arg(visible.right())));
}

void tst_GridTableRowDecorations::releaseOnThePromptAddsARow()
{
    ModalGuard guard;
    TableFixture f(new EditTableModel(5, 3));
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    GridNewRowGraphic *prompt = f.engine()->newRow()->newRowGraphic();
    QVERIFY(prompt->isVisible());
    const QPoint point = TableFixture::centerOf(prompt);
    f.mouse(QEvent::MouseButtonPress, point);
    // The press by itself adds nothing; the record comes with the release.
    QCOMPARE(f.model->rowCount(), 5);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.model->rowCount(), 6);
    QVERIFY(f.view->isAddingNewRow());
    QVERIFY(f.view->isEditing());
    // The editor sits in the new-item row itself and not in the pool slot that shows the added
    // record.
    QCOMPARE(f.view->editingCell()->virtualRow(), f.engine()->newRow());
    QVERIFY(lineEdit(f.view));
    QVERIFY(!prompt->isVisible());
    QCOMPARE(guard.messageBoxCount(), 0);
}

void tst_GridTableRowDecorations::releaseEndingADoubleClickAddsNothing()
{
    ModalGuard guard;
    TableFixture f(new EditTableModel(5, 3));
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    const QPoint point = TableFixture::centerOf(f.engine()->newRow()->newRowGraphic());
    // The release that follows has no ordinary press before it. Were a release enough by itself,
    // the count would go to 6.
    f.mouse(QEvent::MouseButtonDblClick, point);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.model->rowCount(), 5);
    QVERIFY(!f.view->isAddingNewRow());
    // A right click adds nothing either.
    f.mouse(QEvent::MouseButtonPress, point, Qt::NoModifier, Qt::RightButton);
    f.mouse(QEvent::MouseButtonRelease, point, Qt::NoModifier, Qt::RightButton);
    QCOMPARE(f.model->rowCount(), 5);
}

TVL_TEST_MAIN(tst_GridTableRowDecorations)
#include "tst_gridtablerowdecorations.moc"
