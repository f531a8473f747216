/*
 * Checks what table cells paint and how they answer the mouse. A test builds a grid over a small
 * model, changes a value, an option or the focus, and paints with grab(). It then counts colours
 * inside a cell's rectangle or asks the cell for its style option, editor value or open updates.
 * The mouse tests send single events and read the focus and editing state as they go. Effects read
 * their time from the shared s_now, which is reset before each test and moved by hand, so fades
 * need no real waiting.
 */
#include "gridsortentry.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "effects.h"
#include "griddrawing.h"
#include "grideditor.h"
#include "grideditorrepositorybase.h"
#include "grideffect.h"
#include "imagetools.h"
#include "modalguard.h"

#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// A table view whose second column has no repository.
class BareColumnView : public GridTableView
{
public:
    // The graphics are created once the object is complete. During the base class's constructor a
    // virtual call would not yet reach the overrides of this class. The constructor is protected,
    // so outside code has to come through here.
    static BareColumnView *create(Grid *grid)
    {
        auto *view = new BareColumnView(grid);
        view->createGraphics();
        return view;
    }
    GridEditorRepositoryBase *createEditorRepository(GridTableColumn *column) override
    {
        // Only column 1 gets null. Its neighbours keep the usual repository, so painted and bare
        // cells can be compared in one grid.
        return column->columnIndex() == 1 ? nullptr : GridTableView::createEditorRepository(column);
    }

protected:
    explicit BareColumnView(Grid *grid)
        : GridTableView(grid)
    {
    }
};

// The rectangle of a cell on the grid widget.
QRect siteRect(const GridGraphicPrimitive *primitive)
{
    // Maps the primitive's own origin to the widget and takes only the size from geometry(). The
    // result can be used directly on a grabbed image as long as the device pixel ratio is 1.
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

QColor cellColor(const TableFixture &f, QPalette::ColorRole role)
{
    // Uses the inactive colour group, which fits tests that show the grid without activating its
    // window. A test that does activate it has to read the active group instead.
    return f.options()->cellPalette().color(QPalette::Inactive, role);
}

// The inside of a cell left of its right-aligned text.
QRect backgroundPart(const GridTableCellGraphic *cell)
{
    const QRect rect = siteRect(cell);
    // The strip starts one pixel in from the left and keeps two pixels off the top and bottom,
    // clear of lines and outlines. A cell 20 pixels high gives 8 by 16, or 128 pixels. Values have
    // to be short enough not to reach into it.
    return QRect(rect.left() + 1, rect.top() + 2, 8, rect.height() - 4);
}

int opaquePixels(const QImage &image)
{
    // Counts each pixel that is not fully transparent, however faint, so 0 means that the image
    // shows nothing at all.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The time the effects see. At file scope it can be read by the clock's lambda without a capture,
// and a test moves time by assigning to it.
QTime s_now;

} // namespace

class tst_GridTableCells : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modelChangeShowsInThePaintedCell();
    void selectionHighlightsRowOrCell_data();
    void selectionHighlightsRowOrCell();
    void gridLines_data();
    void gridLines();
    void columnWithoutRepositoryPaintsBackgroundAndLines();
    void mouseTriggers_data();
    void mouseTriggers();
    void pressKeepsOneUpdateUntilRelease();
    void messageBoxDuringAPressLeavesNoUpdateOpen();
    void valueChangeDuringAFadeRestartsIt();
    void modelDecorationAndFont();
    void focusRectOnTheFocusedCell();
    void focusFollowsTheMouse();
};

// Qt Test calls this before every test function and every data row, so a time moved by one never
// reaches the next.
void tst_GridTableCells::init()
{
    s_now = QTime(9, 0);
    Effects::setClock([] { return s_now; });
}

void tst_GridTableCells::cleanup()
{
    // Puts an empty clock in place of the lambda, so that the fake time stays within the tests.
    Effects::setClock(Effects::Clock());
}

void tst_GridTableCells::modelChangeShowsInThePaintedCell()
{
    TableFixture f(10, 3);
    f.grid.show();
    const QImage before = f.grid.grab().toImage();
    // Taken after the first paint, when the row has been laid out. The same rectangle is later
    // used on the other images, which works because both grids have the same size and columns.
    const QRect rect = siteRect(f.cell(4, 1));
    f.model->setData(f.model->index(4, 1), QStringLiteral("changed"));
    const QImage after = f.grid.grab().toImage();
    QCOMPARE(f.cell(4, 1)->currentEditor()->value(), QVariant(QStringLiteral("changed")));
    QVERIFY(before.copy(rect) != after.copy(rect));
    // The cell shows what a grid over the changed value shows from the start.
    TableFixture fresh(10, 3, [](int row, int column, int role) {
        // Answers for both the display and the edit role, so painted text and editor value agree.
        // All other cells fall back to the default values.
        if (row == 4 && column == 1 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return QVariant(QStringLiteral("changed"));
        return CountingTableModel::defaultValue(row, column, role);
    });
    fresh.grid.show();
    QCOMPARE(fresh.grid.grab().toImage().copy(rect), after.copy(rect));
    // Other cells are untouched.
    const QRect other = siteRect(f.cell(5, 1));
    QCOMPARE(before.copy(other), after.copy(other));
}

void tst_GridTableCells::selectionHighlightsRowOrCell_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("wholeRow");
    QTest::newRow("single row") << int(GridTableViewOptions::SingleRowSelection) << true;
    QTest::newRow("single cell") << int(GridTableViewOptions::SingleCellSelection) << false;
}

void tst_GridTableCells::selectionHighlightsRowOrCell()
{
    QFETCH(int, mode);
    QFETCH(bool, wholeRow);
    TableFixture f(10, 3);
    f.grid.show();
    // Without this, unselected rows could differ in background and the comparison with Base would
    // depend on the row number.
    f.options()->setAlternatingRows(false);
    f.options()->setSelectionMode(mode);
    // Moving the focus also selects here, by row or by cell according to the mode. NoTrigger keeps
    // an editor from opening over the cell that is to be measured.
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    const QImage image = f.grid.grab().toImage();
    const QColor highlight = cellColor(f, QPalette::Highlight);
    const QColor base = cellColor(f, QPalette::Base);
    for (int column = 0; column < 3; ++column) {
        const bool selected = wholeRow || column == 1;
        const QRect part = backgroundPart(f.cell(2, column));
        // The count has to equal the area of the strip, so one pixel of another colour is enough
        // to fail.
        QCOMPARE(countColor(image, part, selected ? highlight : base), part.width() * part.height());
        // Other rows are not highlighted.
        QVERIFY(!regionContainsColor(image, backgroundPart(f.cell(3, column)), highlight));
    }
}

void tst_GridTableCells::gridLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("both") << int(GridTableViewOptions::BothGridLines) << true << true;
    QTest::newRow("horizontal") << int(GridTableViewOptions::HorizontalGridLines) << true << false;
    QTest::newRow("vertical") << int(GridTableViewOptions::VerticalGridLines) << false << true;
    QTest::newRow("none") << int(GridTableViewOptions::NoGridLines) << false << false;
}

void tst_GridTableCells::gridLines()
{
    QFETCH(int, lines);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    TableFixture f(10, 3);
    f.grid.show();
    f.options()->setAlternatingRows(false);
    // Magenta stands out from the cells' own colours, so each pixel of it can be counted as part
    // of a line.
    f.options()->setGridLineColor(QColor(255, 0, 255));
    f.options()->setGridLines(lines);
    // The focus goes to row 0 to keep highlight and outline away from the cell measured in row 4.
    f.view->setFocusedCell(0, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    const QImage image = f.grid.grab().toImage();
    const QColor line(255, 0, 255);
    const QRect cell = siteRect(f.cell(4, 1));
    // bottom() and right() of a QRect are its last row and column of pixels, so the lines lie
    // inside the cell. Two pixels are left off at each end, otherwise the crossing line would be
    // counted in a mode that has only the other direction.
    const QRect bottomLine(cell.left() + 2, cell.bottom(), cell.width() - 4, 1);
    const QRect rightLine(cell.right(), cell.top() + 2, 1, cell.height() - 4);
    QCOMPARE(countColor(image, bottomLine, line) == bottomLine.width(), horizontal);
    QCOMPARE(countColor(image, rightLine, line) == rightLine.height(), vertical);
    // The counts above only tell a full line from one that is not full. These checks add that
    // without the option not even part of a line is drawn.
    QCOMPARE(regionContainsColor(image, bottomLine, line), horizontal);
    QCOMPARE(regionContainsColor(image, rightLine, line), vertical);
    // A horizontal line takes one extra pixel of row height: with a header area of 20 the rows are
    // 21 high with the line and 20 without. Vertical lines leave the height alone.
    QCOMPARE(f.view->dataRowHeight(), f.header()->columnAreaHeight() + (horizontal ? 1 : 0));
}

void tst_GridTableCells::columnWithoutRepositoryPaintsBackgroundAndLines()
{
    // Put together by hand because this test needs its own view class.
    Grid grid;
    grid.resize(400, 300);
    auto *view = BareColumnView::create(&grid);
    grid.setView(view);
    CountingTableModel model(10, 3);
    view->setModel(&model);
    view->options()->setAlternatingRows(false);
    view->options()->setGridLineColor(QColor(255, 0, 255));
    view->requestLayout();
    view->setFocusedCell(0, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    grid.show();
    const QImage image = grid.grab().toImage();
    auto *cell = view->engine()->findRow(view->controller()->row(4), GridTableVirtualRow::DataRow)->cellGraphic(1);
    // Without a repository the cell has no editor, and painting has to cope with that.
    QCOMPARE(cell->currentEditor(), nullptr);
    const QRect rect = siteRect(cell);
    const QColor base = view->options()->cellPalette().color(QPalette::Inactive, QPalette::Base);
    const int area = rect.width() * rect.height();
    // Background and line pixels together have to fill the whole cell, which rules out text or
    // anything else in a third colour.
    QCOMPARE(countColor(image, rect, base) + countColor(image, rect, QColor(255, 0, 255)), area);
    // Needed beside the sum, which would also hold for a cell without any lines.
    QVERIFY(countColor(image, rect, QColor(255, 0, 255)) > 0);
    // Its neighbour has a value painted.
    auto *painted = view->engine()->findRow(view->controller()->row(4), GridTableVirtualRow::DataRow)->cellGraphic(2);
    const QRect other = siteRect(painted);
    // In a cell with a value the two colours do not add up to the area, so the sum above really
    // does react to painted text.
    QVERIFY(countColor(image, other, base) + countColor(image, other, QColor(255, 0, 255))
        < other.width() * other.height());
    // The model is declared after the grid and is therefore destroyed first. The grid is switched
    // away from the view while the model still exists.
    grid.setViewType(Grid::UndefinedView);
}

void tst_GridTableCells::mouseTriggers_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("onFocus");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("editingAfter"); // one letter per event: press, release[, double click, release]
    QTest::newRow("press, unfocused") << int(GridEditorRepository::PressUnfocused) << false << "click"
                                      << "yy";
    // A press policy starts editing with the first event ("yy"), a click policy only with the
    // release ("ny").
    QTest::newRow("click, unfocused") << int(GridEditorRepository::ClickUnfocused) << false << "click"
                                      << "ny";
    QTest::newRow("press, focused") << int(GridEditorRepository::PressFocused) << true << "click"
                                    << "yy";
    QTest::newRow("click, focused") << int(GridEditorRepository::ClickFocused) << true << "click"
                                    << "ny";
    QTest::newRow("press of an unfocused cell on focus") << int(GridEditorRepository::PressUnfocused) << true << "click"
                                                         << "nn";
    // The press moves the focus to the cell, yet the release does not count as a click on a
    // focused cell. What decides is where the focus was before the gesture began.
    QTest::newRow("click of the focused cell off focus") << int(GridEditorRepository::ClickFocused) << false << "click"
                                                         << "nn";
    QTest::newRow("double click, focused") << int(GridEditorRepository::DoubleClickFocused) << true << "double"
                                           << "nnyy";
    QTest::newRow("double click, unfocused") << int(GridEditorRepository::DoubleClickUnfocused) << false << "double"
                                             << "nnyy";
    // The same holds across a double click: the first press focuses the cell, but the gesture
    // still counts as begun off focus, so nothing opens. For the same reason the unfocused policy
    // in the row before does open.
    QTest::newRow("double click on focus, unfocused")
        << int(GridEditorRepository::DoubleClickFocused) << false << "double"
        << "nnnn";
}

void tst_GridTableCells::mouseTriggers()
{
    QFETCH(int, policy);
    QFETCH(bool, onFocus);
    QFETCH(QString, gesture);
    QFETCH(QString, editingAfter);
    TableFixture f(10, 3);
    f.grid.show();
    f.grid.grab();
    f.column(1)->editorRepository()->setEditorActivationPolicy(policy);
    // Starts either on the cell to be clicked or far from it at row 0, column 0, without
    // triggering an editor.
    f.view->setFocusedCell(onFocus ? 4 : 0, onFocus ? 1 : 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    QVERIFY(!f.view->isEditing());
    const QPoint point = TableFixture::centerOf(f.cell(4, 1));
    // Qt delivers a double click as press, release, double click, release: the second press is
    // replaced by the double click event. That gives four letters instead of two.
    QList<QEvent::Type> events {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (gesture == QLatin1String("double"))
        events << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    QString seen;
    for (QEvent::Type type : events) {
        f.mouse(type, point);
        // Read after each event, so the text shows at which step editing began and that it did not
        // end again.
        seen += f.view->isEditing() ? QLatin1Char('y') : QLatin1Char('n');
    }
    QCOMPARE(seen, editingAfter);
    // The focus ends on the clicked cell for every policy, whether or not an editor opened.
    QCOMPARE(f.controller()->focusedRowIndex(), 4);
    QCOMPARE(f.controller()->focusedColumn(), 1);
    if (f.view->isEditing()) {
        // The next layout handed the editor's widget to the cell.
        QCOMPARE(f.view->editingRow(), 4);
        QVERIFY(qobject_cast<QLineEdit *>(f.view->editingCell()->widget()));
    }
}

void tst_GridTableCells::pressKeepsOneUpdateUntilRelease()
{
    TableFixture f(10, 3);
    f.grid.show();
    // Sorted, so that the controller lays the changed row out at the end of the update.
    f.column(0)->setSortOrder(GridSortEntry::Ascending);
    f.grid.grab();
    // The first column's texts start with r0 to r9, so sorting them keeps the order and view row 3
    // is still model row 3.
    GridTableCellGraphic *cell = f.cell(3, 2);
    const QPoint point = TableFixture::centerOf(cell);
    f.mouse(QEvent::MouseButtonPress, point);
    // The press opens one update that reaches both the view and the controller. The cell counts
    // it, so that the release can close exactly what the press opened.
    QCOMPARE(cell->openUpdates(), 1);
    QVERIFY(f.view->isUpdating());
    QVERIFY(f.controller()->isUpdating());
    // A value changed in between is laid out only after the release.
    f.model->setData(f.model->index(3, 2), QStringLiteral("later"));
    f.grid.grab();
    // Painting goes on during the update but still shows the old value.
    QCOMPARE(cell->currentEditor()->value(), QVariant(QStringLiteral("r3c2")));
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(cell->openUpdates(), 0);
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    f.grid.grab();
    // The cell is fetched again, since the changed row has been laid out anew in the meantime.
    QCOMPARE(f.cell(3, 2)->currentEditor()->value(), QVariant(QStringLiteral("later")));
}

void tst_GridTableCells::messageBoxDuringAPressLeavesNoUpdateOpen()
{
    // Set up before anything can open a message box. It counts the boxes and keeps the title and
    // text of the last one for the checks below.
    ModalGuard guard;
    TableFixture f(10, 3);
    f.grid.show();
    QApplication::setActiveWindow(&f.grid);
    f.grid.grab();
    GridEditorRepositoryBase *repository = f.column(1)->editorRepository();
    // Refuses every value, and the reason given here becomes the text of the message box. The
    // repository goes with the fixture, so the connection does not outlast this test.
    connect(
        repository, &GridEditorRepository::validateValue, this, [](QVariant &, int &errorCode, QString &errorReason) {
            errorCode = 1;
            errorReason = QStringLiteral("Not here");
        });
    f.view->setFocusedCell(2, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    f.view->startEditing();
    // Changes only the line edit. The text is validated when the edit is about to be left.
    qobject_cast<QLineEdit *>(f.view->editingCell()->widget())->setText(QStringLiteral("refused"));

    // The press tries to leave the cell; the refusal's message box blocks the window.
    GridTableCellGraphic *other = f.cell(5, 0);
    const QPoint point = TableFixture::centerOf(other);
    f.mouse(QEvent::MouseButtonPress, point);
    QCOMPARE(guard.messageBoxCount(), 1);
    QCOMPARE(guard.lastMessageBox().title, QStringLiteral("Validation Error"));
    QCOMPARE(guard.lastMessageBox().text, QStringLiteral("Not here"));
    // Checked before the release is sent: a press interrupted by a message box may never get its
    // release, so it must not leave an update waiting for one.
    QCOMPARE(other->openUpdates(), 0);
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    // The release finds no update of this press and must not close one that was never opened.
    f.mouse(QEvent::MouseButtonRelease, point);
    QVERIFY(!f.view->isUpdating());
    QVERIFY(!f.controller()->isUpdating());
    // The focus and the edit stay.
    QCOMPARE(f.controller()->focusedRowIndex(), 2);
    QVERIFY(f.view->isEditing());
    // The model keeps its old text, so the refused value was not written on the way.
    QCOMPARE(f.model->data(f.model->index(2, 1)), QVariant(QStringLiteral("r2c1")));
    // Counts are balanced: one more update opens and closes as usual.
    f.view->beginUpdate();
    // A count one too low would still read as not updating here, and one too high would still read
    // as updating after endUpdate().
    QVERIFY(f.view->isUpdating());
    f.view->endUpdate();
    QVERIFY(!f.view->isUpdating());
}

void tst_GridTableCells::valueChangeDuringAFadeRestartsIt()
{
    TableFixture f(10, 3);
    f.grid.show();
    f.options()->setImmediateScroll(true);
    Effects *effects = f.grid.effects();
    // With immediate scrolling every cell whose content changed fades in.
    f.grid.grab();
    QVERIFY(effects->findEffect(f.cell(4, 1)));
    // 300 ms is beyond the 200 ms a fade lasts. Calling animate() by hand then removes the
    // finished effects, and the next fade starts from an empty list.
    s_now = s_now.addMSecs(300);
    f.grid.grab();
    effects->animate();
    QVERIFY(effects->effectList().isEmpty());

    f.model->setData(f.model->index(4, 1), QStringLiteral("first"));
    f.grid.grab();
    GridTableCellGraphic *cell = f.cell(4, 1);
    GridEffect *effect = effects->findEffect(cell);
    QVERIFY(effect);
    // The steps below build on these 200 ms: an advance of 100 is half way.
    QCOMPARE(effect->duration(), 200);
    QCOMPARE(cell->currentEditor()->value(), QVariant(QStringLiteral("first")));

    // Half way through, the value changes again.
    s_now = s_now.addMSecs(100);
    f.grid.grab();
    // At 100 of 200 ms part of the content already shows. This makes the empty frame after the
    // restart meaningful.
    QVERIFY(opaquePixels(effect->frameImage()) > 0);
    f.model->setData(f.model->index(4, 1), QStringLiteral("second"));
    cell = f.cell(4, 1);
    f.grid.grab();
    effect = effects->findEffect(cell);
    QVERIFY(effect);
    QVERIFY(effect->isRunning());
    // The first paint only restarts the fade; the value follows at the next one.
    QCOMPARE(cell->currentEditor()->value(), QVariant(QStringLiteral("first")));
    f.grid.grab();
    QCOMPARE(cell->currentEditor()->value(), QVariant(QStringLiteral("second")));
    // Restarted from nothing: nothing of the new value shows yet.
    QCOMPARE(opaquePixels(effect->frameImage()), 0);
    // Time counts from the restart: after 100 ms the frame shows something, and after another 150
    // the sum of 250 is past the 200 ms and the effect has stopped.
    s_now = s_now.addMSecs(100);
    f.grid.grab();
    QVERIFY(opaquePixels(effect->frameImage()) > 0);
    s_now = s_now.addMSecs(150);
    f.grid.grab();
    QVERIFY(!effect->isRunning());
}

void tst_GridTableCells::modelDecorationAndFont()
{
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(20);
    big.setBold(true);
    // Only row 3 supplies a colour and a font, in both columns. The rows around it serve as the
    // comparison.
    TableFixture f(10, 2, [big](int row, int column, int role) -> QVariant {
        if (row == 3 && role == Qt::DecorationRole)
            return QColor(Qt::yellow);
        if (row == 3 && role == Qt::FontRole)
            return big;
        return CountingTableModel::defaultValue(row, column, role);
    });
    f.grid.show();
    f.options()->setAlternatingRows(false);
    f.view->setFocusedCell(0, 0, Qt::NoModifier, GridEditorRepository::NoTrigger);
    GridCellStyleOption option;
    // Asks the cell for its style directly, so palette and font can be checked apart from
    // painting.
    f.cell(3, 1)->initStyleOption(&option);
    const QColor base = cellColor(f, QPalette::Base);
    const QColor mixed = mixColorsCmyk(base, Qt::yellow);
    // The model's colour is mixed into the cell's background and does not replace it. This happens
    // separately for the inactive and the active colour group, each starting from its own base.
    QCOMPARE(option.palette.color(QPalette::Inactive, QPalette::Base), mixed);
    QCOMPARE(option.palette.color(QPalette::Active, QPalette::Base),
        mixColorsCmyk(f.options()->cellPalette().color(QPalette::Active, QPalette::Base), Qt::yellow));
    QCOMPARE(option.font, big);
    const QImage image = f.grid.grab().toImage();
    const QRect part = backgroundPart(f.cell(3, 1));
    // The painted strip has to be in the mixed colour throughout, and the row below has to be free
    // of it.
    QCOMPARE(countColor(image, part, mixed, 1), part.width() * part.height());
    QVERIFY(!regionContainsColor(image, backgroundPart(f.cell(4, 1)), mixed, 1));

    // Off, the cells take the options' font and colours only.
    f.options()->setModelDecoration(false);
    // A size of 9 pixels without bold cannot be confused with the model's bold 20, so the
    // comparison shows which font was taken.
    QFont cellFont(QStringLiteral("DejaVu Sans"));
    cellFont.setPixelSize(9);
    f.options()->setCellFont(cellFont);
    GridCellStyleOption plain;
    f.cell(3, 1)->initStyleOption(&plain);
    QCOMPARE(plain.palette.color(QPalette::Inactive, QPalette::Base), base);
    QCOMPARE(plain.font, cellFont);
}

void tst_GridTableCells::focusRectOnTheFocusedCell()
{
    TableFixture f(10, 3);
    f.grid.show();
    // The window has to be active and the grid focused before the cell is asked, because the
    // states checked below depend on both.
    QApplication::setActiveWindow(&f.grid);
    f.grid.setFocus();
    // Stops here when the platform grants no focus, instead of failing later on a missing outline.
    QCOMPARE(QApplication::focusWidget(), &f.grid);
    f.options()->setSelectionMode(GridTableViewOptions::SingleCellSelection);
    f.view->setFocusedCell(4, 1, Qt::NoModifier, GridEditorRepository::NoTrigger);
    GridCellStyleOption option;
    f.cell(4, 1)->initStyleOption(&option);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_Active);
    QVERIFY(option.state & QStyle::State_Selected);
    const QImage image = f.grid.grab().toImage();
    const QRect rect = siteRect(f.cell(4, 1));
    // Read from the active colour group, since this test activates the window.
    const QColor dots = option.palette.color(QPalette::Active, QPalette::HighlightedText);
    // The dotted outline runs along the cell's top edge.
    QVERIFY(countColor(image, QRect(rect.left(), rect.top(), rect.width() - 1, 1), dots) > rect.width() / 3);
    GridCellStyleOption neighbour;
    // The neighbour is in the same row, so the focus state has to belong to the cell and not to
    // the row.
    f.cell(4, 2)->initStyleOption(&neighbour);
    QVERIFY(!(neighbour.state & QStyle::State_HasFocus));
}

void tst_GridTableCells::focusFollowsTheMouse()
{
    TableFixture f(10, 3);
    f.grid.show();
    // With the option off the move must leave the focus on row 0.
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(5, 2)));
    QCOMPARE(f.controller()->focusedRowIndex(), 0);
    f.options()->setFocusFollowsMouse(true);
    // One pixel further, so that this is a real movement and not a repeat of the position already
    // sent.
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(5, 2)) + QPoint(1, 0));
    QCOMPARE(f.controller()->focusedRowIndex(), 5);
    QCOMPARE(f.controller()->focusedColumn(), 2);
    // Another row and another column, to show that the focus keeps following and that both parts
    // change.
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(f.cell(6, 1)));
    QCOMPARE(f.controller()->focusedRowIndex(), 6);
    QCOMPARE(f.controller()->focusedColumn(), 1);
}

TVL_TEST_MAIN(tst_GridTableCells)
#include "tst_gridtablecells.moc"
