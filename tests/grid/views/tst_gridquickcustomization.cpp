// The quick-customisation button and its popup: where the popup opens, how
// it is sized under the row limit of the options, what its check boxes do to
// the columns, and how the button paints. The button's states are read from
// a style that records what it is asked to draw.

#include "placedgrid.h"
#include "tablefixture.h"
#include "testsupport.h"

#include "quickcustomizationpopup.h"

#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionHeader>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Fusion, with the states of every header drawn at the quick button's width.
class RecordingStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style given to it.
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        // Column headers are drawn as CE_Header too, so the button is told apart by its width
        // alone. A column of exactly that width would be recorded as well, so tests using this
        // style must keep their columns at other widths.
        if (element == CE_Header && option->rect.width() == GridTableHeaderGraphic::QuickButtonWidth)
            buttonStates.append(option->state);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const. The states are in paint order, so last() is the
    // button's latest look.
    mutable QList<QStyle::State> buttonStates;
};

// Captions of different lengths, so that the widest box is not the first.
QVariant captionedValues(int row, int column, int role)
{
    // Row 2, column 3 gives 23; the other roles get an invalid variant.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row * 10 + column;
    return QVariant();
}

QuickCustomizationPopup *popupOf(const TableFixture &f)
{
    return f.header()->quickButton()->popup();
}

void showGrid(TableFixture &f)
{
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // Paints at once, so that a test can read what painting leaves behind, such as the recorded
    // button states, without waiting for the event loop.
    f.grid.grab();
}

// A press and release on the button, as the mouse gives them.
void pressButton(TableFixture &f)
{
    f.click(TableFixture::centerOf(f.header()->quickButton()));
}

// Null if the column has no box. Toggling a box replaces the boxes, so callers look the box up
// again after each change instead of keeping the pointer.
GridColumnCheckBox *boxOf(QuickCustomizationPopup *popup, GridColumnBase *column)
{
    for (GridColumnCheckBox *box : popup->checkBoxes())
        if (box->column() == column)
            return box;
    return nullptr;
}

// In the order of the popup's list, so the result can be compared with the visual order of the
// columns.
QStringList checkedCaptions(QuickCustomizationPopup *popup)
{
    QStringList captions;
    for (GridColumnCheckBox *box : popup->checkBoxes())
        if (box->isChecked())
            captions << box->text();
    return captions;
}

void runDeferredDeletes()
{
    // deleteLater() normally waits for the event loop. Sending the posted events of this type,
    // with null for every receiver, carries the deletions out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Paints the button alone; whether any pixel of the image's dark ink is there.
bool paintsImage(GridTableColumnQuickButtonGraphic *button)
{
    QImage image(button->width(), button->height(), QImage::Format_RGB32);
    // Pixels the button leaves unpainted stay red and so do not match art of another colour.
    image.fill(Qt::red);
    {
        // The painter has its own scope because it must have finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        button->paintEvent(&painter);
    }
    const QImage art = QImage(QStringLiteral(":res/quickbutton.png")).convertToFormat(QImage::Format_RGB32);
    // Each half is rounded by itself, which can differ by a pixel from halving the difference:
    // widths of 14 and 9 give 7 - 4 = 3, while 5 / 2 is 2. The comparison is pixel by pixel, so
    // this has to be the very origin the button paints at.
    const QPoint origin(button->width() / 2 - art.width() / 2, button->height() / 2 - art.height() / 2);
    int inked = 0;
    int matched = 0;
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            // Magenta stands for the background of the art; what the button shows there is not
            // compared.
            if (art.pixel(x, y) == QColor(Qt::magenta).rgb())
                continue;
            ++inked;
            if (image.pixel(origin + QPoint(x, y)) == art.pixel(x, y))
                ++matched;
        }
    }
    // One differing pixel makes the result false. The first condition matters if the art does not
    // load: both counts would then be 0 and equal, and a missing image would pass as painted.
    return inked > 0 && matched == inked;
}

} // namespace

// Every test builds its own fixture, so no columns, options or popups carry over. Where the popup
// is opened by the button, the grid is shown and painted first, since the press is aimed at the
// button's laid-out centre.
class tst_GridQuickCustomization : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void popupIsAHiddenChildOfTheGrid();
    void pressOpensThePopupBelowTheButton();
    void pressOnTheButtonClosesTheShownPopup();
    void buttonPaintsSunkenWhileThePopupIsShown();
    void hidingThePopupRepaintsTheView();
    void rowLimitSizesThePopup_data();
    void rowLimitSizesThePopup();
    void boxesShowTheColumnsInVisualOrder();
    void uncheckingHidesTheColumnAtOnce();
    void togglingTwiceCrashesNothing_data();
    void togglingTwiceCrashesNothing();
    void buttonPaintsTheImageOnlyWhileEnabled();
    void withoutColumnsThePopupIsEmpty();
    void popupGoesWithItsView();
};

void tst_GridQuickCustomization::cleanup()
{
    // Qt Test calls this after each test function and each data row, failed ones included. Popups
    // can be stacked and only the top one is active, hence the loop.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

void tst_GridQuickCustomization::popupIsAHiddenChildOfTheGrid()
{
    TableFixture f;
    QuickCustomizationPopup *popup = popupOf(f);
    QVERIFY(popup);
    QCOMPARE(popup->parentWidget(), &f.grid);
    QVERIFY(popup->isHidden());
    // Compared with the whole combination, because a nonzero result would already come from one
    // shared bit.
    QCOMPARE(popup->windowFlags() & (Qt::Popup | Qt::FramelessWindowHint), Qt::Popup | Qt::FramelessWindowHint);
    QCOMPARE(popup->scrollArea()->frameStyle(), QFrame::Panel | QFrame::Plain);
    QCOMPARE(popup->scrollArea()->lineWidth(), 1);
    // The white background has to hold in these colour groups too, not just in the active one.
    QCOMPARE(popup->scrollArea()->widget()->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::white));
    QCOMPARE(popup->scrollArea()->widget()->palette().color(QPalette::Disabled, QPalette::Window), QColor(Qt::white));
    QCOMPARE(f.header()->quickButton()->layer(), 65);
}

void tst_GridQuickCustomization::pressOpensThePopupBelowTheButton()
{
    TableFixture f(10, 4);
    // Away from the screen's origin, so that mixing up grid and global coordinates would show in
    // the position.
    f.grid.move(120, 90);
    showGrid(f);
    GridTableColumnQuickButtonGraphic *button = f.header()->quickButton();
    QVERIFY(button->isVisible());
    QVERIFY(button->width() > 0 && button->height() > 0);
    pressButton(f);
    QuickCustomizationPopup *popup = popupOf(f);
    QVERIFY(popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), popup);
    // The popup's top left corner meets the button's bottom left one: (0, height) goes from the
    // button to the grid and from there to the screen.
    QCOMPARE(popup->pos(), f.grid.mapToGlobal(button->mapPointToSite(QPoint(0, button->height()))));
    QCOMPARE(popup->checkBoxes().size(), 4);

    // A right press is the context menu's.
    popup->close();
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(button), Qt::NoModifier, Qt::RightButton);
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(button), Qt::NoModifier, Qt::RightButton);
    QVERIFY(!popup->isVisible());
}

// Through the window system: a press on the button while the popup is shown
// only closes it.
void tst_GridQuickCustomization::pressOnTheButtonClosesTheShownPopup()
{
    TableFixture f(10, 3);
    showGrid(f);
    const QPoint button = TableFixture::centerOf(f.header()->quickButton());
    // A click on the QWindow passes through the application's popup handling, which an event sent
    // straight to a widget would skip.
    QTest::mouseClick(f.grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QuickCustomizationPopup *popup = popupOf(f);
    QVERIFY(popup->isVisible());
    // The press lies on the button as well. If it also counted as a new press there, the popup
    // would open again and still be visible below.
    QTest::mouseClick(f.grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QVERIFY(!popup->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // The next press opens it again, and a press elsewhere closes it.
    QTest::mouseClick(f.grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QVERIFY(popup->isVisible());
    QTest::mouseClick(
        f.grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, TableFixture::centerOf(f.column(1)->headerGraphic()));
    QVERIFY(!popup->isVisible());
}

void tst_GridQuickCustomization::buttonPaintsSunkenWhileThePopupIsShown()
{
    TableFixture f(10, 3);
    RecordingStyle style;
    f.grid.setStyle(&style);
    showGrid(f);
    QVERIFY(!style.buttonStates.isEmpty());
    QVERIFY(!(style.buttonStates.last() & QStyle::State_Sunken));

    pressButton(f);
    QVERIFY(popupOf(f)->isVisible());
    // Cleared so that the last state comes from the grab that follows and not from an earlier
    // paint.
    style.buttonStates.clear();
    f.grid.grab();
    QVERIFY(!style.buttonStates.isEmpty());
    QVERIFY(style.buttonStates.last() & QStyle::State_Sunken);
    QVERIFY(style.buttonStates.last() & QStyle::State_Enabled);

    popupOf(f)->close();
    style.buttonStates.clear();
    f.grid.grab();
    QVERIFY(!style.buttonStates.isEmpty());
    QVERIFY(!(style.buttonStates.last() & QStyle::State_Sunken));

    // Disabled through the options, the button is neither hovered nor sunken.
    f.options()->setQuickCustomizationEnabled(false);
    // Shown by hand, so the button has a visible popup as in the sunken case above and only the
    // option differs.
    popupOf(f)->show();
    // The recording style knows the button by this width, so it has to be set for the paint to be
    // recorded.
    f.header()->quickButton()->setGeometry(QRect(0, 0, GridTableHeaderGraphic::QuickButtonWidth, 20));
    style.buttonStates.clear();
    QImage image(15, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    f.header()->quickButton()->paintEvent(&painter);
    QCOMPARE(style.buttonStates.size(), 1);
    QVERIFY(!(style.buttonStates.last() & (QStyle::State_Sunken | QStyle::State_MouseOver)));
    // setStyle() does not take ownership, and the style is destroyed before the fixture, so the
    // grid must stop using it here.
    f.grid.setStyle(nullptr);
}

void tst_GridQuickCustomization::hidingThePopupRepaintsTheView()
{
    TableFixture f(10, 3);
    showGrid(f);
    pressButton(f);
    QVERIFY(popupOf(f)->isVisible());
    // Delivers the paints still pending from opening the popup; otherwise one of them could be
    // recorded and taken for the repaint on closing.
    QCoreApplication::processEvents();
    PaintRecorder recorder(&f.grid);
    popupOf(f)->close();
    const QRect button(
        f.header()->quickButton()->mapPointToSite(QPoint(0, 0)), f.header()->quickButton()->geometry().size());
    // The repaint may arrive through the event loop, so this waits for it. The painted area has to
    // cover the whole button.
    QTRY_VERIFY(recorder.painted.contains(button));
}

void tst_GridQuickCustomization::rowLimitSizesThePopup_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("scrolls");
    // Scrolling is expected only for a limit above 0 and below the ten columns. A limit of exactly
    // 10 is the boundary, where all the boxes still fit.
    QTest::newRow("3 of 10") << 3 << true;
    QTest::newRow("20 of 10") << 20 << false;
    QTest::newRow("10 of 10") << 10 << false;
    QTest::newRow("no limit") << 0 << false;
}

void tst_GridQuickCustomization::rowLimitSizesThePopup()
{
    QFETCH(int, limit);
    QFETCH(bool, scrolls);
    TableFixture f(5, 10, captionedValues);
    // The captions have 3 to 12 letters, except for the seventh with 24. Under a limit of 3 that
    // box starts out of view, so the popup gets its width right only if it measures all the boxes
    // and not just the visible ones.
    for (int i = 0; i < 10; ++i)
        f.column(i)->setCaption(QString(i == 6 ? 24 : 3 + i, QLatin1Char('W')));
    f.options()->setQuickCustomizationMaxRows(limit);
    f.grid.move(50, 40);
    showGrid(f);
    pressButton(f);
    QuickCustomizationPopup *popup = popupOf(f);
    QVERIFY(popup->isVisible());
    const QPoint corner = popup->pos();
    const QList<GridColumnCheckBox *> boxes = popup->checkBoxes();
    QCOMPARE(boxes.size(), 10);

    int widest = 0;
    int total = 0;
    for (int i = 0; i < boxes.size(); ++i) {
        GridColumnCheckBox *box = boxes.at(i);
        QCOMPARE(box->size(), box->sizeHint());
        // Boxes are stacked without gaps: each starts where the heights before it end.
        QCOMPARE(box->pos(), QPoint(2, total));
        widest = std::max(widest, box->sizeHint().width());
        total += box->sizeHint().height();
    }
    QCOMPARE(widest, boxes.at(6)->sizeHint().width());
    const int rowHeight = boxes.last()->height();
    const int scrollBar = popup->scrollArea()->verticalScrollBar()->sizeHint().width();
    QVERIFY(scrollBar > 0);
    // With a widest box of 300, a scroll bar of 16 and rows of 20, a limit of 3 gives 319 x 63,
    // and ten unlimited rows give 303 x 203. The scroll bar adds to the width instead of covering
    // the boxes.
    const QSize expected
        = scrolls ? QSize(widest + scrollBar + 3, limit * rowHeight + 3) : QSize(widest + 3, total + 3);
    QCOMPARE(popup->size(), expected);
    QCOMPARE(popup->scrollArea()->geometry(), QRect(QPoint(0, 0), expected));
    QCOMPARE(popup->pos(), corner);
    // The content keeps its full height under a limit too; only the popup around it is cut.
    QCOMPARE(popup->scrollArea()->widget()->size(), QSize(widest, total));

    // The rest scrolls into view, vertically only.
    QVERIFY(!popup->scrollArea()->horizontalScrollBar()->isVisible());
    QScrollBar *bar = popup->scrollArea()->verticalScrollBar();
    QCOMPARE(bar->isVisible(), scrolls);
    QCOMPARE(bar->maximum() > 0, scrolls);
    if (scrolls) {
        bar->setValue(bar->maximum());
        const QRect shown = popup->scrollArea()->viewport()->rect();
        // Mapped into the viewport, since the box's own position is in the scrolled content and
        // does not change with the bar.
        const QRect last(boxes.last()->mapTo(popup->scrollArea()->viewport(), QPoint(0, 0)), boxes.last()->size());
        QVERIFY(shown.contains(last.topLeft()) && shown.bottom() >= last.bottom());
    }
}

void tst_GridQuickCustomization::boxesShowTheColumnsInVisualOrder()
{
    TableFixture f(5, 4);
    for (int i = 0; i < 4; ++i)
        f.column(i)->setCaption(QStringLiteral("C%1").arg(i));
    f.column(1)->setVisible(false);
    // The order 0, 1, 2, 3 becomes 3, 0, 1, 2. The hidden column 1 keeps its place in the list and
    // only lacks the check mark.
    f.view->setColumnVisualIndex(f.column(3), 0);
    showGrid(f);
    pressButton(f);
    QStringList texts;
    for (GridColumnCheckBox *box : popupOf(f)->checkBoxes())
        texts << box->text();
    QCOMPARE(texts, QStringList({"C3", "C0", "C1", "C2"}));
    QCOMPARE(checkedCaptions(popupOf(f)), QStringList({"C3", "C0", "C2"}));
}

void tst_GridQuickCustomization::uncheckingHidesTheColumnAtOnce()
{
    TableFixture f(5, 3);
    for (int i = 0; i < 3; ++i)
        f.column(i)->setCaption(QStringLiteral("C%1").arg(i));
    // Hidden before the popup opens, which leaves column 2 as the last one shown.
    f.column(0)->setVisible(false);
    f.column(1)->setVisible(false);
    showGrid(f);
    pressButton(f);
    QuickCustomizationPopup *popup = popupOf(f);
    // A QPointer, because the click leads to this box's deletion and the test has to see when that
    // happens.
    QPointer<GridColumnCheckBox> last = boxOf(popup, f.column(2));
    QVERIFY(last && last->isChecked());
    // A check box reacts to clicks on its indicator and label only, so the point is near the left
    // edge at half height.
    QTest::mouseClick(last, Qt::LeftButton, Qt::NoModifier, QPoint(8, last->height() / 2));
    // The last shown column is hidden too, and the list shows it at once.
    QVERIFY(!f.column(2)->isVisible());
    QCOMPARE(popup->checkBoxes().size(), 3);
    // The list already holds a new box for the column, while the old one is hidden but alive. It
    // is still emitting the change when it is replaced, so deleting it there would pull it away
    // from under its own signal.
    QVERIFY(!popup->checkBoxes().contains(last.data()));
    QCOMPARE(checkedCaptions(popup), QStringList());
    QVERIFY(boxOf(popup, f.column(2))->isVisible());
    QVERIFY(last && last->isHidden());
    runDeferredDeletes();
    QVERIFY(!last);
    QVERIFY(popup->isVisible());
    f.grid.grab();
    QVERIFY(!f.column(2)->headerGraphic());
}

// The ways to toggle a box, carried as int through the data table. SetChecked is handled by the
// default branch of the switch.
enum Way { MouseClick, SpaceKey, SetChecked };

void tst_GridQuickCustomization::togglingTwiceCrashesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("mouse click") << int(MouseClick);
    QTest::newRow("space") << int(SpaceKey);
    QTest::newRow("setChecked") << int(SetChecked);
}

void tst_GridQuickCustomization::togglingTwiceCrashesNothing()
{
    QFETCH(int, way);
    TableFixture f(5, 3);
    showGrid(f);
    pressButton(f);
    QuickCustomizationPopup *popup = popupOf(f);
    // Takes the box as an argument because the one toggled before has been replaced by the next
    // call.
    auto toggle = [&](GridColumnCheckBox *box) {
        switch (way) {
        case MouseClick:
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            break;
        case SpaceKey:
            // With the focus on the old box, the later check can tell that it moved on to the new
            // one.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            break;
        default:
            box->setChecked(!box->isChecked());
            break;
        }
    };
    // The box changed is the one emitting; both it and its successor are toggled before the old ones go.
    toggle(boxOf(popup, f.column(1)));
    QVERIFY(!f.column(1)->isVisible());
    QVERIFY(!boxOf(popup, f.column(1))->isChecked());
    // The keyboard stays on the column's new box, so that Space toggles it back.
    if (way == SpaceKey)
        QCOMPARE(popup->focusWidget(), boxOf(popup, f.column(1)));
    // No deferred deletes have run yet, so the new box is toggled while the one it replaced still
    // exists.
    toggle(boxOf(popup, f.column(1)));
    QVERIFY(f.column(1)->isVisible());
    QVERIFY(boxOf(popup, f.column(1))->isChecked());
    runDeferredDeletes();
    // findChildren() also finds boxes that wait for deletion, so this holds only after the deletes
    // have run, and shows that both toggles left nothing behind.
    QCOMPARE(popup->findChildren<GridColumnCheckBox *>().size(), 3);
    QCOMPARE(checkedCaptions(popup).size(), 3);
    f.grid.grab();
    QVERIFY(f.column(1)->headerGraphic());
}

void tst_GridQuickCustomization::buttonPaintsTheImageOnlyWhileEnabled()
{
    TableFixture f(5, 3);
    showGrid(f);
    GridTableColumnQuickButtonGraphic *button = f.header()->quickButton();
    QVERIFY(paintsImage(button));
    f.options()->setQuickCustomizationEnabled(false);
    // Kept at its size to be painted alone: the header takes none of its width.
    button->setGeometry(QRect(0, 0, GridTableHeaderGraphic::QuickButtonWidth, 21));
    QVERIFY(!paintsImage(button));
    // The image has to come back; a button stuck in its disabled look would pass the check before
    // this one.
    f.options()->setQuickCustomizationEnabled(true);
    QVERIFY(paintsImage(button));
}

void tst_GridQuickCustomization::withoutColumnsThePopupIsEmpty()
{
    TableFixture f(5, 3);
    f.options()->setQuickCustomizationMaxRows(3);
    showGrid(f);
    pressButton(f);
    QuickCustomizationPopup *popup = popupOf(f);
    // Opened once with boxes in it, so that removing the columns leaves old ones to be cleared
    // away.
    QCOMPARE(popup->checkBoxes().size(), 3);
    popup->close();

    f.view->removeColumns();
    QCOMPARE(f.view->columnCount(), 0);
    f.grid.grab();
    popup->show();
    QVERIFY(popup->checkBoxes().isEmpty());
    // Without boxes the widest width and the total height are 0, which leaves 0 + 3 each way. The
    // limit of three rows is a maximum and reserves no space.
    QCOMPARE(popup->size(), QSize(3, 3));
    runDeferredDeletes();
    QVERIFY(popup->findChildren<GridColumnCheckBox *>().isEmpty());
}

void tst_GridQuickCustomization::popupGoesWithItsView()
{
    TableFixture f(5, 3);
    QPointer<QuickCustomizationPopup> popup = popupOf(f);
    showGrid(f);
    pressButton(f);
    QVERIFY(popup->isVisible());
    // A new view makes a new popup; the old one does not stay behind on the grid.
    f.grid.setViewType(0);
    // Checked without running deferred deletes: the popup has to be gone by the time setViewType()
    // returns.
    QVERIFY(!popup);
    f.grid.setViewType(1);
    // Counted over the whole grid, so a popup left from an earlier view would make it 2.
    QCOMPARE(f.grid.findChildren<QuickCustomizationPopup *>().size(), 1);
    // The fixture still points to the view it started with, which has been replaced, so its
    // pointer is renewed before anything uses it again.
    f.view = f.grid.view<GridTableView>();
}

TVL_TEST_MAIN(tst_GridQuickCustomization)
#include "tst_gridquickcustomization.moc"
