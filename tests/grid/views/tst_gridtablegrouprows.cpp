// Group rows of the table view: their caption, what they paint in both
// appearance styles (read from grabbed pictures and from a recording style),
// what the mouse does on them and on their expand button, and how they
// behave while the controller's rows are newer than the row slots.

#include "tablefixture.h"
#include "testsupport.h"

#include "grideditorrepository.h"
#include "gridgraphicsite.h"
#include "gridsectionpainting.h"
#include "gridselectionrange.h"
#include "gridsortentry.h"
#include "gridtablegrouprowgraphic.h"
#include "gridtableselectionobject.h"
#include "imagetools.h"
#include "modalguard.h"
#include "modelgroup.h"

#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Twelve rows: a city for every four (Lyon, Nice, Paris), a department for every two, and a text.
QVariant places(int row, int column, int role)
{
    // Other roles get an invalid QVariant, so fonts, colours and alignment come from the view and
    // not from the model.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    static const char *const cities[] = {"Lyon", "Nice", "Paris"};
    switch (column) {
    case 0:
        return QString::fromLatin1(cities[(row / 4) % 3]);
    case 1:
        // Row 5 gives 5 / 2 % 2 = 0, so D0. Both departments occur in every city: rows 0, 1, 4, 5,
        // 8 and 9 are D0, and grouping by this column alone gives two groups of six rows.
        return QStringLiteral("D%1").arg(row / 2 % 2);
    default:
        return QStringLiteral("r%1").arg(row);
    }
}

// Records what the rows ask the style to draw.
class RecordingStyle : public QProxyStyle
{
public:
    // The option belongs to the caller and is gone after the draw, so its parts are copied here.
    // The widget is a bare pointer that the recorder does not own.
    struct Call
    {
        PrimitiveElement element;
        QStyle::State state;
        QRect rect;
        const QWidget *widget;
        QPalette palette;
    };

    // Fusion is named so that the recorded calls do not depend on the platform's default style.
    // The proxy takes ownership of the base style it is given.
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        // The call is recorded first and then passed on, so a grab still shows the real picture.
        // The function is const in QStyle, which is why the list is mutable.
        calls.append({element, option->state, option->rect, widget, option->palette});
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    // Returns copies in drawing order, so a result stays valid after calls.clear().
    QVector<Call> callsOf(PrimitiveElement element) const
    {
        QVector<Call> found;
        for (const Call &call : calls)
            if (call.element == element)
                found.append(call);
        return found;
    }
    mutable QVector<Call> calls;
};

// The places() table grouped by its first columns, with every group collapsed and nothing
// selected. With one level the view rows are 0 Lyon, 1 Nice and 2 Paris; expanding row 0 puts its
// four data rows at 1 to 4 and moves Nice to 5. Several tests count on these indexes.
struct GroupFixture : TableFixture
{
    explicit GroupFixture(
        int levels = 1, int style = GridTableViewOptions::StandardAppearance, const QSize &size = QSize(400, 300))
        : TableFixture(12, 3, places, size)
    {
        options()->setAppearanceStyle(style);
        for (int i = 0; i < levels; ++i) {
            column(i)->setSortOrder(GridSortEntry::Ascending);
            column(i)->setGroupIndex(i);
        }
        controller()->collapseAll();
        // The first row starts focused and selected; the tests choose their own.
        SelectionUpdateLocker lock(controller());
        controller()->clearSelection();
    }
    GridTableVirtualRow *groupSlot(int viewIndex) const
    {
        return engine()->findRow(controller()->row(viewIndex), GridTableVirtualRow::GroupRow);
    }
    GridTableGroupRowGraphic *groupRow(int viewIndex) const
    {
        // Gives nullptr when no slot is bound to the row. The slot is looked up by the
        // controller's row, so the result should be fetched again after anything that changes the
        // rows or the layout.
        GridTableVirtualRow *slot = groupSlot(viewIndex);
        return slot ? slot->groupRow() : nullptr;
    }
    // RGB32 pixels read back with full alpha, as QColor::rgb() gives for an opaque colour, so the
    // two can be compared directly. The tests index this picture with site coordinates, which
    // needs one image pixel for each site pixel.
    QImage image() { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A point of the group row, right of its expand button.
    static QPoint besideButton(const GridTableGroupRowGraphic *row)
    {
        return row->mapPointToSite(QPoint(row->width() / 2, row->height() / 2));
    }
    // Asks the controller and not the slot, so it tells the true state even while the slots lag
    // behind.
    bool isExpanded(int viewIndex) const { return controller()->row(viewIndex)->isExpanded(); }
};

QRect siteRect(const GridGraphicPrimitive *primitive)
{
    // The origin is mapped and only the size is taken from geometry(), so the result fits a
    // grabbed picture of the whole site.
    return QRect(primitive->mapPointToSite(QPoint(0, 0)), primitive->geometry().size());
}

// The rows of the rectangle holding a pixel that differs from the background, as (first, last); (-1, -1) for none.
QPair<int, int> inkRows(const QImage &image, const QRect &rect, const QColor &background)
{
    int first = -1;
    int last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) != background) {
                if (first == -1)
                    first = y;
                last = y;
                // Leaves the inner loop only: one inked pixel settles this row, while the rows
                // below must still be scanned to move last down. Ink on rows 12 and 15 alone gives
                // (12, 15); gaps do not end the range.
                break;
            }
    return {first, last};
}

// The rightmost column of the rectangle holding a pixel that differs from the background; -1 for none.
int inkRight(const QImage &image, const QRect &rect, const QColor &background)
{
    // Columns are scanned from the right, so the first hit is the answer and the rest of the
    // rectangle need not be read.
    for (int x = rect.right(); x >= rect.left(); --x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

// Both the active and the inactive colours, since the rows follow whether the grid has the focus.
void setGroupColor(GridTableViewOptions *options, int level, QPalette::ColorRole role, const QColor &color)
{
    // Works on a copy of the level's palette, so the other roles keep their colours, and nothing
    // changes until the copy is set back. The disabled colours are left alone.
    QPalette palette = options->groupPalette(level);
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    options->setGroupPalette(level, palette);
}

const QColor Red(255, 0, 0);
const QColor Green(0, 200, 0);

} // namespace

// Each test builds its own fixture, so no focus, selection or expansion passes from one to the
// next. The slots ending in _data supply the rows for the test of the same name. Painting is
// judged from a grab or from the calls a RecordingStyle collects; mouse behaviour is judged from
// the focused row, the row count and the expanded flags.
class tst_GridTableGroupRows : public QObject
{
    Q_OBJECT

private slots:
    void groupText_data();
    void groupText();
    void groupTextIsEmptyWithoutRowOrColumn();
    void ampersandIsDrawnAsItStands();
    void flatRowIsFourteenPixelsTaller_data();
    void flatRowIsFourteenPixelsTaller();
    void flatCaptionSitsLower();
    void flatExpandImageSitsInItsSquare();
    void standardRowFillsWithTheLevelColour();
    void selectedRowFillsWithHighlight();
    void bottomLineOfAGroup_data();
    void bottomLineOfAGroup();
    void focusRectangle_data();
    void focusRectangle();
    void panelShowsHoverWhileTheMouseIsElsewhere();
    void groupAndDataRowsShareThePanelWidget();
    void branchIndicatorOption_data();
    void branchIndicatorOption();

    void pressFocusesTheGroupRow();
    void doubleClickExpandsACollapsedGroup();
    void branchPressToggles();
    void ignoredPresses_data();
    void ignoredPresses();
    void focusFollowsMouseOverGroupRows();
    void groupRowStartsASelectionDrag();
    void hoverRepaints_data();
    void hoverRepaints();

    void staleRowsPaintAndIgnoreTheMouse_data();
    void staleRowsPaintAndIgnoreTheMouse();
};

void tst_GridTableGroupRows::groupText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    // The expected text starts with a blank that belongs to groupText() itself.
    QTest::newRow("city") << QStringLiteral("City") << QVariant(QStringLiteral("Paris"))
                          << QStringLiteral(" City: Paris");
    // The "&" must come back single; an escaped "&&" would fail here.
    QTest::newRow("ampersand") << QStringLiteral("Dept") << QVariant(QStringLiteral("R&D"))
                               << QStringLiteral(" Dept: R&D");
    QTest::newRow("number") << QStringLiteral("Count") << QVariant(7) << QStringLiteral(" Count: 7");
}

void tst_GridTableGroupRows::groupText()
{
    QFETCH(QString, caption);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // The value is captured by copy because the fixture keeps the function. All three rows hold
    // the same value in column 1, so there is a single group and view row 0 is its group row.
    TableFixture f(3, 2, [value](int row, int column, int role) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        return column == 1 ? value : QVariant(row);
    });
    f.column(1)->setCaption(caption);
    f.column(1)->setGroupIndex(0);
    GridTableVirtualRow *slot = f.engine()->findRow(f.controller()->row(0), GridTableVirtualRow::GroupRow);
    QVERIFY(slot);
    QCOMPARE(slot->groupRow()->groupText(), expected);
}

void tst_GridTableGroupRows::groupTextIsEmptyWithoutRowOrColumn()
{
    GroupFixture f;
    // A slot the pass left free has no row.
    GridTableVirtualRow *free = nullptr;
    // Three collapsed groups bind only a few slots, and the search stops at the first one without
    // a row. The check after the loop fails the test if the pool has no spare slot, instead of
    // dereferencing null.
    for (int i = 0; i < f.engine()->poolSize() && !free; ++i)
        if (!f.engine()->poolRow(i)->hasModelRow())
            free = f.engine()->poolRow(i);
    QVERIFY(free);
    QCOMPARE(free->groupRow()->groupText(), QString());

    // Grouped by a model column the view shows no column for.
    QVERIFY(f.view->removeColumn(2));
    f.controller()->clearGroupColumns();
    // Set on the controller by model column, because the view no longer has a column object whose
    // setGroupIndex() could be called. The reset() after it rebuilds the rows from the new
    // grouping.
    f.controller()->setGroupColumn(2, 0, GridSortEntry::Ascending);
    f.controller()->reset();
    GridTableGroupRowGraphic *row = f.groupRow(0);
    QVERIFY(row);
    // Proves that the slot does stand for a group row, so the empty text below comes from the
    // missing column and not from a missing row.
    QVERIFY(f.controller()->row(0)->isGroupRow());
    QCOMPARE(row->groupText(), QString());
}

// "R&D" is data, not a label with a mnemonic: the "&" takes its width on screen.
void tst_GridTableGroupRows::ampersandIsDrawnAsItStands()
{
    // Gives the x of the last inked column of the caption. The text starts at the same place in
    // both runs, so the difference between two results is the difference in text width.
    auto captionRight = [](const QString &text) {
        TableFixture f(3, 2, [text](int row, int column, int role) {
            if (role != Qt::DisplayRole && role != Qt::EditRole)
                return QVariant();
            return column == 1 ? QVariant(text) : QVariant(row);
        });
        f.column(1)->setCaption(QStringLiteral("D"));
        f.column(1)->setGroupIndex(0);
        GridTableGroupRowGraphic *row
            = f.engine()->findRow(f.controller()->row(0), GridTableVirtualRow::GroupRow)->groupRow();
        const QImage image = f.grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Leaves out the expand button on the left and the edges on the other sides, where grid
        // lines would count as ink.
        const QRect rect = siteRect(row).adjusted(row->branchButton()->width(), 1, -2, -2);
        // The background is sampled near the right end of the row, which spares knowing the
        // palette. This holds only while the caption is too short to reach that point.
        return inkRight(image, rect, image.pixelColor(rect.right(), rect.top() + 1));
    };
    QFont font = QApplication::font();
    // The width of the "&" is measured in bold, the weight the caption is expected to have; a
    // regular font would give another width.
    font.setBold(true);
    const int ampersand = QFontMetrics(font).horizontalAdvance(QLatin1Char('&'));
    const int withAmpersand = captionRight(QStringLiteral("R&D"));
    const int without = captionRight(QStringLiteral("RD"));
    QVERIFY(without > 0);
    // If the text were drawn with mnemonics, "R&D" would show as "RD" with a line under the D, and
    // the difference would be about 0 instead of the width of "&". One pixel is allowed for
    // rounding and glyph edges.
    QVERIFY2(qAbs(withAmpersand - without - ampersand) <= 1,
        qPrintable(QStringLiteral("%1 / %2 / %3").arg(withAmpersand).arg(without).arg(ampersand)));
}

void tst_GridTableGroupRows::flatRowIsFourteenPixelsTaller_data()
{
    QTest::addColumn<int>("gridLines");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("difference");
    // The difference is 14 with and without grid lines, because the line width is part of both
    // heights and cancels out.
    QTest::newRow("both lines") << 1 << 0 << 14;
    QTest::newRow("no lines") << 0 << 0 << 14;
    // A minimum above both heights leaves only the flat style's extra line.
    QTest::newRow("larger minimum") << 1 << 80 << 1;
}

void tst_GridTableGroupRows::flatRowIsFourteenPixelsTaller()
{
    QFETCH(int, gridLines);
    QFETCH(int, minimum);
    QFETCH(int, difference);
    int heights[2] = {0, 0};
    // The loop value serves as the appearance style and as the array index: 0 is standard, 1 is
    // flat.
    for (int style : {0, 1}) {
        GroupFixture f(1, style);
        f.options()->setGridLines(gridLines);
        f.options()->setMinimumGroupRowHeight(minimum);
        // The options have just changed, so the layout is brought up to date before any height is
        // read.
        f.view->requestLayout();
        heights[style] = f.view->groupRowHeight();
        QCOMPARE(f.groupRow(0)->height(), heights[style]);
        // The formula holds only when no minimum overrides it. With a section height of 20 and a
        // line of 1 it gives 20 + 1 + 0 = 21 for the standard style and 20 + 1 + 14 = 35 for the
        // flat one.
        if (minimum == 0) {
            const int line = f.options()->horizontalLineWidth();
            QCOMPARE(heights[style], sectionHeight(f.grid.style(), f.options()->font()) + line + 14 * style);
        }
    }
    QCOMPARE(heights[1] - heights[0], difference);
}

void tst_GridTableGroupRows::flatCaptionSitsLower()
{
    QPair<int, int> ink[2];
    int clientHeight[2] = {0, 0};
    for (int style : {0, 1}) {
        GroupFixture f(1, style);
        // The caption alone, on a plain background.
        setGroupColor(f.options(), 0, QPalette::Dark, Qt::white);
        // White fill and black text make every pixel that is not white part of the caption, which
        // inkRows() relies on.
        setGroupColor(f.options(), 0, QPalette::BrightText, Qt::black);
        GridTableGroupRowGraphic *row = f.groupRow(0);
        const QImage image = f.image();
        const QRect client = row->clientRect().translated(row->mapPointToSite(QPoint(0, 0)));
        clientHeight[style] = client.height();
        // The button's width is cut off on the left so that the expand sign is not taken for text.
        ink[style] = inkRows(image, client.adjusted(row->branchButton()->width(), 0, -2, 0), Qt::white);
        QVERIFY(ink[style].first != -1);
    }
    // The caption's box starts 16 pixels lower and ends at the same bottom, 13 pixels further down.
    const int centreShift = 16 + (clientHeight[1] - 16 - clientHeight[0]) / 2;
    // With client heights 20 and 33 the flat box is 33 - 16 = 17 high, and the shift is 16 + (17 -
    // 20) / 2 = 16 - 1 = 15. Integer division drops the half pixel, hence the tolerance of one.
    QVERIFY2(qAbs(ink[1].first - ink[0].first - centreShift) <= 1,
        qPrintable(QStringLiteral("%1 / %2").arg(ink[1].first - ink[0].first).arg(centreShift)));
    // Equal ink heights show that the caption was moved and not cut off by the smaller box.
    QCOMPARE(ink[1].second - ink[1].first, ink[0].second - ink[0].first);
}

void tst_GridTableGroupRows::flatExpandImageSitsInItsSquare()
{
    GroupFixture f(1, GridTableViewOptions::FlatAppearance);
    const QColor border(0x7d, 0xa2, 0xce);
    const QColor sign(0x37, 0x64, 0xa0);
    for (bool expanded : {false, true}) {
        // The button is fetched after the change, inside the loop, since expanding lays the rows
        // out again and may bind row 0 to another slot.
        f.controller()->row(0)->setExpanded(expanded);
        GridTableGroupBranchButton *button = f.groupRow(0)->branchButton();
        const QImage image = f.image();
        // The square covers offsets 0 to 10 both ways and is centred in the button below its top
        // 13 pixels. A button 20 wide and 34 high gives x = 10 - 5 = 5 and y = 13 + 21 / 2 - 7 =
        // 16.
        const QPoint square
            = button->mapPointToSite(QPoint(button->width() / 2 - 5, 13 + (button->height() - 13) / 2 - 7));
        // The square's edges, its centre and the upright of the plus.
        QCOMPARE(image.pixel(square + QPoint(5, 0)), border.rgb());
        QCOMPARE(image.pixel(square + QPoint(0, 5)), border.rgb());
        QCOMPARE(image.pixel(square + QPoint(10, 5)), border.rgb());
        QCOMPARE(image.pixel(square + QPoint(5, 10)), border.rgb());
        QCOMPARE(image.pixel(square + QPoint(5, 5)), sign.rgb());
        // Two pixels above the centre lies the upright, which only the plus of a collapsed group
        // has. The centre checked above belongs to both signs.
        QCOMPARE(image.pixel(square + QPoint(5, 3)) == sign.rgb(), !expanded);
        // The corners are masked: the white row shows through.
        QCOMPARE(image.pixel(square), QColor(Qt::white).rgb());
    }
}

void tst_GridTableGroupRows::standardRowFillsWithTheLevelColour()
{
    GroupFixture f(2);
    setGroupColor(f.options(), 1, QPalette::Dark, Red);
    // Opens Lyon, so its first department becomes view row 1, a group row of level 1.
    f.controller()->row(0)->setExpanded(true);
    QVERIFY(f.controller()->row(1)->isGroupRow());
    QCOMPARE(f.controller()->row(1)->groupLevel(), 1);
    const QImage image = f.image();
    const QRect inner = siteRect(f.groupRow(1));
    const QRect outer = siteRect(f.groupRow(0));
    // Right of the caption, above the bottom line.
    QCOMPARE(image.pixel(inner.right() - 5, inner.top() + 2), Red.rgb());
    // The inactive colour is expected because this test never activates the grid. Level 0 keeps
    // its own colour, which shows that the red went to level 1 alone.
    QCOMPARE(image.pixel(outer.right() - 5, outer.top() + 2),
        f.options()->groupPalette(0).color(QPalette::Inactive, QPalette::Dark).rgb());
    // The level-1 row starts one indent step right, after the level-0 band.
    QCOMPARE(inner.left(), outer.left() + 20);
}

void tst_GridTableGroupRows::selectedRowFillsWithHighlight()
{
    GroupFixture f;
    setGroupColor(f.options(), 0, QPalette::Highlight, Green);
    f.activate();
    // Focusing a row without a modifier also selects it, as the next check confirms. Row 2 is
    // neither focused nor selected and serves as the contrast.
    QVERIFY(f.view->setFocusedRow(1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    QVERIFY(f.controller()->isRowSelected(f.controller()->row(1)));
    const QImage image = f.image();
    const QRect selected = siteRect(f.groupRow(1));
    const QRect other = siteRect(f.groupRow(2));
    QCOMPARE(image.pixel(selected.right() - 5, selected.top() + 2), Green.rgb());
    // The active colour group applies here, since the grid was activated above.
    QCOMPARE(image.pixel(other.right() - 5, other.top() + 2),
        f.options()->groupPalette(0).color(QPalette::Active, QPalette::Dark).rgb());
}

void tst_GridTableGroupRows::bottomLineOfAGroup_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::newRow("collapsed") << false;
    QTest::newRow("expanded") << true;
}

// Under the expand column of an open group the line takes the indent's colour, so the band runs on.
void tst_GridTableGroupRows::bottomLineOfAGroup()
{
    QFETCH(bool, expanded);
    GroupFixture f;
    setGroupColor(f.options(), 0, QPalette::Dark, Red);
    const QColor line = Qt::blue;
    f.options()->setGridLineColor(line);
    f.controller()->row(0)->setExpanded(expanded);
    GridTableGroupRowGraphic *row = f.groupRow(0);
    const int right = row->borderRight();
    // Without a vertical line the expected start of the bottom line and the check of the right
    // edge would lose their meaning.
    QVERIFY(right > 0);
    QCOMPARE(row->borderBottom(), 1);
    const QImage image = f.image();
    const QRect rect = siteRect(row);
    // The indent is 20 wide. With a vertical line of 1 pixel an open group has its band colour at
    // x 0 to 18 and the line colour from 19 on; a collapsed group has the line from 0.
    const int start = expanded ? 20 - right : 0;
    // The last column is left out because it belongs to the vertical line, which is checked on its
    // own below.
    for (int x = 0; x < rect.width() - 1; ++x) {
        const QColor expected = x < start ? Red : line;
        QVERIFY2(image.pixel(rect.left() + x, rect.bottom()) == expected.rgb(),
            qPrintable(QStringLiteral("%1: %2").arg(x).arg(image.pixelColor(rect.left() + x, rect.bottom()).name())));
    }
    // The right edge is the vertical line.
    QCOMPARE(image.pixel(rect.right(), rect.top() + 3), line.rgb());
}

void tst_GridTableGroupRows::focusRectangle_data()
{
    QTest::addColumn<bool>("gridFocused");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("frame");
    // The frame needs the grid's focus and a panel option that is off; whether the row is selected
    // changes only its colour.
    QTest::newRow("focused grid") << true << false << false << true;
    QTest::newRow("focused grid, selected") << true << false << true << true;
    QTest::newRow("grid without focus") << false << false << false << false;
    QTest::newRow("panel option") << true << true << false << false;
}

void tst_GridTableGroupRows::focusRectangle()
{
    QFETCH(bool, gridFocused);
    QFETCH(bool, panel);
    QFETCH(bool, selected);
    QFETCH(bool, frame);
    GroupFixture f;
    // A frame in BrightText, or HighlightedText on a selected row.
    setGroupColor(f.options(), 0, QPalette::BrightText, selected ? Qt::black : Green);
    // Green goes to the one role the frame should use and black to the other, so a frame drawn in
    // the wrong role counts as no frame.
    setGroupColor(f.options(), 0, QPalette::HighlightedText, selected ? Green : Qt::black);
    f.options()->setFocusedRowPanelVisible(panel);
    QLineEdit elsewhere;
    f.activate();
    QVERIFY(f.view->setFocusedRow(1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    // setFocusedRow() has selected the row as well, so the unselected cases must clear the
    // selection afterwards while the focus stays on the row.
    if (!selected) {
        SelectionUpdateLocker lock(f.controller());
        f.controller()->clearSelection();
    }
    QCOMPARE(f.controller()->isRowSelected(f.controller()->row(1)), selected);
    if (!gridFocused) {
        elsewhere.show();
        // The focus moves to another window of the same application, so the grid keeps its focused
        // row but is no longer the focus widget.
        QApplication::setActiveWindow(&elsewhere);
        elsewhere.setFocus();
        QVERIFY(QApplication::focusWidget() != &f.grid);
    }
    const QImage image = f.image();
    GridTableGroupRowGraphic *row = f.groupRow(1);
    const QRect client = row->clientRect().translated(row->mapPointToSite(QPoint(0, 0)));
    // A strip one pixel high along the top of the client area, starting beyond the expand column
    // and ending short of the right edge.
    const QRect topEdge(client.left() + 22, client.top(), client.width() - 24, 1);
    const int dots = countColor(image, topEdge, Green);
    // The frame is dotted, so only part of the edge is green: a strip of 370 pixels must hold more
    // than 123 green ones. Without a frame there must be none.
    if (frame)
        QVERIFY2(dots > topEdge.width() / 3, qPrintable(QString::number(dots)));
    else
        QCOMPARE(dots, 0);
}

// The panel state marks hover while the mouse is not over the row, as the data row does.
void tst_GridTableGroupRows::panelShowsHoverWhileTheMouseIsElsewhere()
{
    // Declared before the fixture, so it is destroyed after it. QWidget::setStyle() does not take
    // ownership, and the grid must not outlive the style it draws with.
    RecordingStyle style;
    GroupFixture f;
    f.grid.setStyle(&style);
    f.options()->setFocusedRowPanelVisible(true);
    f.activate();
    QVERIFY(f.view->setFocusedRow(1, Qt::NoModifier, GridEditorRepository::NoTrigger));
    const QStyle::State panelState
        = QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Enabled;
    // Spells out the sum as a number: enabled 0x1, focus 0x100, selected 0x8000 and active 0x10000
    // make 0x18101.
    QCOMPARE(int(panelState), 0x18101);

    // Drops the calls of earlier paints, so the counts below are those of one grab.
    style.calls.clear();
    f.image();
    QVector<RecordingStyle::Call> calls = style.callsOf(QStyle::PE_PanelItemViewItem);
    QCOMPARE(calls.size(), 1);
    // No mouse move has reached the row yet, and still the hover flag is expected.
    QCOMPARE(calls.first().state, panelState | QStyle::State_MouseOver);
    GridTableGroupRowGraphic *row = f.groupRow(1);
    // The rectangle is in the row's own coordinates, hence the unmapped clientRect().
    QCOMPARE(calls.first().rect, row->clientRect());

    f.mouse(QEvent::MouseMove, GroupFixture::besideButton(row));
    QVERIFY(row->isHovered());
    style.calls.clear();
    f.image();
    calls = style.callsOf(QStyle::PE_PanelItemViewItem);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().state, panelState);

    // An unfocused row draws no panel.
    f.mouse(QEvent::MouseMove, GroupFixture::besideButton(f.groupRow(2)));
    // The mouse is now over row 2 while the focus stays on row 1, so the single panel call must
    // still be that of row 1.
    style.calls.clear();
    f.image();
    QCOMPARE(style.callsOf(QStyle::PE_PanelItemViewItem).size(), 1);
    f.grid.setStyle(nullptr);
}

// One list view serves the panels of every row, and goes with the last row that uses it.
void tst_GridTableGroupRows::groupAndDataRowsShareThePanelWidget()
{
    RecordingStyle style;
    // A QPointer turns null when its widget is destroyed, which lets the last check run after the
    // fixture is gone. The inner block exists to end the fixture at that point.
    QPointer<QWidget> panelWidget;
    {
        GroupFixture f;
        f.grid.setStyle(&style);
        f.options()->setFocusedRowPanelVisible(true);
        // Makes view row 0 an open group and view row 1 a data row, so both kinds can be focused
        // in turn.
        f.controller()->row(0)->setExpanded(true);
        QVERIFY(f.view->setFocusedRow(0, Qt::NoModifier, GridEditorRepository::NoTrigger));
        f.image();
        QVector<RecordingStyle::Call> calls = style.callsOf(QStyle::PE_PanelItemViewItem);
        QCOMPARE(calls.size(), 1);
        const QWidget *groupPanel = calls.first().widget;
        QVERIFY(qobject_cast<const QListView *>(groupPanel));

        QVERIFY(f.view->setFocusedRow(1, Qt::NoModifier, GridEditorRepository::NoTrigger));
        QVERIFY(!f.controller()->row(1)->isGroupRow());
        style.calls.clear();
        f.image();
        calls = style.callsOf(QStyle::PE_PanelItemViewItem);
        QCOMPARE(calls.size(), 1);
        // The pointers are compared, not just the types: a second list view for data rows would
        // fail here.
        QCOMPARE(calls.first().widget, groupPanel);
        panelWidget = const_cast<QWidget *>(groupPanel);
        f.grid.setStyle(nullptr);
    }
    QVERIFY(panelWidget.isNull());
}

void tst_GridTableGroupRows::branchIndicatorOption_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("hovered");
    QTest::newRow("collapsed") << false << false;
    QTest::newRow("expanded") << true << false;
    QTest::newRow("collapsed, hovered") << false << true;
    QTest::newRow("expanded, hovered") << true << true;
}

void tst_GridTableGroupRows::branchIndicatorOption()
{
    QFETCH(bool, expanded);
    QFETCH(bool, hovered);
    RecordingStyle style;
    GroupFixture f;
    f.grid.setStyle(&style);
    // The new style may change sizes, so the layout is settled before the button is looked up and
    // measured.
    f.view->requestLayout();
    f.controller()->row(0)->setExpanded(expanded);
    GridTableGroupBranchButton *button = f.groupRow(0)->branchButton();
    if (hovered) {
        f.mouse(QEvent::MouseMove, TableFixture::centerOf(button));
        QVERIFY(button->isHovered());
    }
    // The button alone, as the site paints it.
    style.calls.clear();
    // The button paints into a picture of its own size, so the indicators of the other group rows
    // are not recorded. The picture is never read, and so it is left unfilled.
    QImage image(button->geometry().size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        button->paintEvent(&painter);
    }
    QVector<RecordingStyle::Call> calls = style.callsOf(QStyle::PE_IndicatorBranch);
    QCOMPARE(calls.size(), 1);
    const RecordingStyle::Call &call = calls.first();
    const QPoint centre(button->width() / 2, button->height() / 2);
    // A 9 by 9 square around the centre: a button of 20 by 20 has its centre at (10, 10) and the
    // square at (6, 6), covering 6 to 14 both ways.
    QCOMPARE(call.rect, QRect(centre - QPoint(4, 4), QSize(9, 9)));
    QVERIFY(call.state & QStyle::State_Children);
    QCOMPARE(bool(call.state & QStyle::State_Open), expanded);
    QCOMPARE(bool(call.state & QStyle::State_MouseOver), hovered);
    QCOMPARE(call.widget, nullptr);
    // Active is expected although the grid was never activated, so the indicator does not follow
    // the focus.
    QCOMPARE(call.palette.currentColorGroup(), QPalette::Active);
    // All three colour groups are checked, so the sign's colour cannot depend on which one the
    // style picks.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(call.palette.brush(group, QPalette::Dark).color(), QColor(Qt::white));
        QCOMPARE(call.palette.brush(group, QPalette::Dark).style(), Qt::SolidPattern);
    }
    f.grid.setStyle(nullptr);
}

void tst_GridTableGroupRows::pressFocusesTheGroupRow()
{
    GroupFixture f;
    f.activate();
    // If row 2 already had the focus, the press below would prove nothing.
    QVERIFY(f.view->focusedRowIndex() != 2);
    const QPoint point = GroupFixture::besideButton(f.groupRow(2));
    f.mouse(QEvent::MouseButtonPress, point);
    // The focus must move on the press itself; the check after the release shows that the release
    // changes nothing more.
    QCOMPARE(f.view->focusedRowIndex(), 2);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.view->focusedRowIndex(), 2);
    QVERIFY(!f.isExpanded(2));
    QCOMPARE(f.view->rowCount(), 3);
}

void tst_GridTableGroupRows::doubleClickExpandsACollapsedGroup()
{
    GroupFixture f;
    f.activate();
    const int rows = f.view->rowCount();
    QCOMPARE(rows, 3);
    const QPoint point = GroupFixture::besideButton(f.groupRow(1));
    f.mouse(QEvent::MouseButtonPress, point);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.view->focusedRowIndex(), 1);
    QVERIFY(!f.isExpanded(1));
    // Qt delivers the second press of a double click as MouseButtonDblClick, so the full sequence
    // is press, release, double click, release. The first pair alone must leave the group
    // collapsed.
    f.mouse(QEvent::MouseButtonDblClick, point);
    f.mouse(QEvent::MouseButtonRelease, point);
    QVERIFY(f.isExpanded(1));
    // The group's four data rows join the three group rows: 3 + 4 = 7.
    QCOMPARE(f.view->rowCount(), rows + 4);
    QCOMPARE(f.view->focusedRowIndex(), 1);

    // A second double click collapses it again.
    f.mouse(QEvent::MouseButtonDblClick, GroupFixture::besideButton(f.groupRow(1)));
    // Checked without a release, so the toggle has to come from the double click event itself.
    QVERIFY(!f.isExpanded(1));
    QCOMPARE(f.view->rowCount(), rows);
}

void tst_GridTableGroupRows::branchPressToggles()
{
    GroupFixture f;
    f.activate();
    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(f.groupRow(2)->branchButton()));
    // The button is looked up again because the press has already toggled the group and the rows
    // were laid out anew.
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(f.groupRow(2)->branchButton()));
    QVERIFY(f.isExpanded(2));
    QCOMPARE(f.view->rowCount(), 3 + 4);
    f.click(TableFixture::centerOf(f.groupRow(2)->branchButton()));
    QVERIFY(!f.isExpanded(2));
    QCOMPARE(f.view->rowCount(), 3);

    // Beside the button a press focuses and leaves the group as it is.
    f.click(GroupFixture::besideButton(f.groupRow(2)));
    QVERIFY(!f.isExpanded(2));
    QCOMPARE(f.view->focusedRowIndex(), 2);
}

void tst_GridTableGroupRows::ignoredPresses_data()
{
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<bool>("rightButton");
    QTest::addColumn<bool>("dragging");
    QTest::newRow("right press on the row") << false << true << false;
    QTest::newRow("right press on the button") << true << true << false;
    QTest::newRow("press on the row during a drag") << false << false << true;
    QTest::newRow("press on the button during a drag") << true << false << true;
}

void tst_GridTableGroupRows::ignoredPresses()
{
    QFETCH(bool, onButton);
    QFETCH(bool, rightButton);
    QFETCH(bool, dragging);
    GroupFixture f;
    f.activate();
    const int focused = f.view->focusedRowIndex();
    // Row 1 must start without the focus, or an ignored press would look the same as one that was
    // handled.
    QVERIFY(focused != 1);
    GridTableGroupRowGraphic *row = f.groupRow(1);
    // The cast gives both branches a common type. The target is used only in the drag case, where
    // the handler is called directly.
    GridGraphicPrimitive *target = onButton ? static_cast<GridGraphicPrimitive *>(row->branchButton()) : row;
    const QPoint point = onButton ? TableFixture::centerOf(row->branchButton()) : GroupFixture::besideButton(row);
    if (dragging) {
        // A column sizing drag holds the site while the press arrives.
        f.mouse(QEvent::MouseButtonPress, f.column(1)->columnGraphic()->mapPointToSite(QPoint(63, 5)));
        // Makes sure the press on the header really began a drag; otherwise the case would test an
        // ordinary press.
        QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Calling the handler itself leaves it to the target to notice the drag. The point is
        // converted first, since handlers take content coordinates and not site coordinates.
        target->mousePressEvent(target->contentPointFromSite(point), &press);
        QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
        // Ends the sizing drag before the results are read and the fixture is torn down.
        f.grid.stopDragDrop();
    } else {
        f.mouse(QEvent::MouseButtonPress, point, Qt::NoModifier, rightButton ? Qt::RightButton : Qt::LeftButton);
        f.mouse(QEvent::MouseButtonRelease, point, Qt::NoModifier, rightButton ? Qt::RightButton : Qt::LeftButton);
    }
    QCOMPARE(f.view->focusedRowIndex(), focused);
    QVERIFY(!f.isExpanded(1));
    QCOMPARE(f.view->rowCount(), 3);
}

void tst_GridTableGroupRows::focusFollowsMouseOverGroupRows()
{
    ModalGuard guard;
    GroupFixture f;
    f.options()->setFocusFollowsMouse(true);
    f.options()->setNewRowPlace(GridTableViewOptions::NewRowAtBottom);
    f.activate();
    // Only moves are sent, no presses, so the focus can change through the option alone.
    f.mouse(QEvent::MouseMove, GroupFixture::besideButton(f.groupRow(2)));
    QCOMPARE(f.view->focusedRowIndex(), 2);
    f.mouse(QEvent::MouseMove, GroupFixture::besideButton(f.groupRow(1)) + QPoint(3, 0));
    QCOMPARE(f.view->focusedRowIndex(), 1);

    // While a row is added the focus stays on it.
    QVERIFY(f.view->addNewRow());
    QVERIFY(f.view->isAddingNewRow());
    // The index is kept because the move over row 0 would focus that row if adding did not hold
    // the focus.
    const int added = f.view->focusedRowIndex();
    // Fetched after the new row was added, since the layout has changed; row 0 must still be laid
    // out for the move to mean something.
    GridTableGroupRowGraphic *row = f.groupRow(0);
    QVERIFY(row);
    f.mouse(QEvent::MouseMove, GroupFixture::besideButton(row));
    QCOMPARE(f.view->focusedRowIndex(), added);
    QVERIFY(f.view->isAddingNewRow());
}

void tst_GridTableGroupRows::hoverRepaints_data()
{
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<bool>("repainted");
    // Without the panel option nothing on a group row depends on the hover, so a repaint would be
    // wasted work and counts as a failure.
    QTest::newRow("row") << false << false << false;
    QTest::newRow("row with the panel option") << true << false << true;
    QTest::newRow("branch button") << false << true << true;
}

// Only the focused-row panel shows the hover on a group row; the expand button shows it always.
void tst_GridTableGroupRows::hoverRepaints()
{
    QFETCH(bool, panel);
    QFETCH(bool, onButton);
    QFETCH(bool, repainted);
    GroupFixture f;
    f.options()->setFocusedRowPanelVisible(panel);
    f.activate();
    // A window that is not exposed yet may get no paint events, and the cases that expect a
    // repaint would then fail.
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // Row 2 is not the focused one, so with the panel option even an unfocused row is expected to
    // repaint.
    GridTableGroupRowGraphic *row = f.groupRow(2);
    GridGraphicPrimitive *target = onButton ? static_cast<GridGraphicPrimitive *>(row->branchButton()) : row;
    // Below the rows, then onto the target.
    f.mouse(QEvent::MouseMove, QPoint(200, f.grid.height() - 30));
    // Flushes the paints still pending from the setup before the recorder is installed, so it sees
    // only those the hover causes.
    QApplication::processEvents();
    // Collects the regions of all paint events sent to the grid. It is declared after the fixture
    // and so is destroyed first, and QObject then removes it as a filter.
    struct Recorder : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            // Returning false passes the event on, so the grid still paints as usual.
            return false;
        }
        QRegion painted;
    } recorder;
    f.grid.installEventFilter(&recorder);
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(target));
    QVERIFY(target->isHovered());
    QApplication::processEvents();
    QCOMPARE(recorder.painted.intersects(siteRect(target)), repainted);

    // Starts afresh, so the second half measures only what leaving the target repaints.
    recorder.painted = QRegion();
    f.mouse(QEvent::MouseMove, QPoint(200, f.grid.height() - 30));
    QVERIFY(!target->isHovered());
    QApplication::processEvents();
    QCOMPARE(recorder.painted.intersects(siteRect(target)), repainted);
}

// A press on a group row in a multiple mode focuses it and may start a
// selection drag; the drag's release is no click. The selection ends at a
// data row, and with every group collapsed none is laid out: the press's
// selection of the group row stays.
void tst_GridTableGroupRows::groupRowStartsASelectionDrag()
{
    GroupFixture f;
    f.options()->setSelectionMode(GridTableViewOptions::MultiRowSelection);
    f.activate();
    const QPoint point = GroupFixture::besideButton(f.groupRow(1));
    f.mouse(QEvent::MouseButtonPress, point);
    QCOMPARE(f.view->focusedRowIndex(), 1);
    QVERIFY(dynamic_cast<GridTableSelectionObject *>(f.grid.dragDropObject()));
    // The press only prepares the drag; it becomes a real one when the mouse moves to the next
    // row.
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::DragPending));
    const QPoint to = GroupFixture::besideButton(f.groupRow(2));
    f.mouse(QEvent::MouseMove, to);
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
    f.mouse(QEvent::MouseButtonRelease, to);
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::NoDrag));
    // The release happens over row 2, but it ends a drag and so must not move the focus there.
    QCOMPARE(f.view->focusedRowIndex(), 1);
    const QList<GridSelectionRange> &ranges = f.controller()->pendingSelection();
    QCOMPARE(ranges.size(), 1);
    QCOMPARE(ranges.first().startRowIndex(), 1);
    QCOMPARE(ranges.first().endRowIndex(), 1);
    // In row mode the range names no cell, so its column is -1.
    QCOMPARE(ranges.first().start().column(), -1);
}

void tst_GridTableGroupRows::staleRowsPaintAndIgnoreTheMouse_data()
{
    QTest::addColumn<bool>("heldPress");
    // The two cases differ in what keeps the view's update open: a locker held by the test, or a
    // cell press that has not been released.
    QTest::newRow("view update") << false;
    QTest::newRow("held cell press") << true;
}

// Between a rebuild inside an open update and the relayout that follows it
// the slots stand for rows that are gone: they paint what they read and the
// mouse does nothing through them.
void tst_GridTableGroupRows::staleRowsPaintAndIgnoreTheMouse()
{
    QFETCH(bool, heldPress);
    GroupFixture f;
    f.activate();
    f.controller()->row(0)->setExpanded(true);
    QVERIFY(!f.controller()->row(1)->isGroupRow());
    GridTableGroupRowGraphic *first = f.groupRow(0);
    // Row 0 is open, so its four data rows take view rows 1 to 4 and the next group, Nice, is at
    // 5.
    GridTableGroupRowGraphic *second = f.groupRow(5);
    QVERIFY(first && second);
    // Both texts are read while the slots are current, to be compared with what the same slots say
    // after the rebuild.
    const QString firstText = first->groupText();
    const QString secondText = second->groupText();
    QCOMPARE(secondText, QStringLiteral(" %1: Nice").arg(f.column(0)->caption()));

    // Kept in a pointer so that it can be released by hand near the end. It stays null in the held
    // press case.
    std::unique_ptr<GridViewUpdateLocker> lock;
    if (heldPress) {
        f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(f.cell(1, 2)));
        // Shows that the held press alone keeps an update open, which this case depends on.
        QVERIFY(f.view->isUpdating());
    } else {
        lock.reset(new GridViewUpdateLocker(f.view));
    }
    // Regrouped by the department: other groups at other view rows.
    f.controller()->clearGroupColumns();
    // Grouping by department gives two groups of six rows, D0 and D1, in place of the three
    // cities.
    f.controller()->setGroupColumn(1, 0, GridSortEntry::Ascending);
    f.controller()->reset();
    // The open update holds back the relayout, so the slots still stand for the old rows while the
    // controller has the new ones.
    QVERIFY(f.engine()->areRowsStale());
    const int rows = f.view->rowCount();
    // The new states are recorded and not assumed; unchanged() compares against them after each
    // gesture.
    QVector<bool> expanded;
    for (int i = 0; i < rows; ++i)
        expanded.append(f.controller()->row(i)->isExpanded());

    f.image();
    // The slot still gives the old caption and value, although the grouping they came from no
    // longer exists.
    QCOMPARE(first->groupText(), firstText);
    QCOMPARE(second->groupText(), secondText);
    QVERIFY(first->isExpanded());

    // The first slot now stands on another group, the second on a data row or past the end: each gesture alone
    // changes nothing.
    auto unchanged = [&]() {
        // Paints after each gesture as well, so damage that shows only during painting is met at
        // once.
        f.image();
        // The count is compared first because the loop reads rows up to the recorded count; with
        // fewer rows now, row(i) would go past the end.
        if (f.view->rowCount() != rows)
            return false;
        for (int i = 0; i < rows; ++i)
            if (f.controller()->row(i)->isExpanded() != expanded.at(i))
                return false;
        return true;
    };
    const QPoint point = GroupFixture::besideButton(first);
    // One event of each kind serves all direct calls. The handlers get their content point as a
    // separate argument, so the position inside the event stays the same for both slots.
    QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // With a cell press held the site's next press would end that gesture: the handlers are called as the site would.
    if (heldPress)
        first->mouseDoubleClickEvent(QPoint(30, 5), &doubleClick);
    else
        f.mouse(QEvent::MouseButtonDblClick, point);
    QVERIFY(unchanged());
    // The first slot's index holds a group in the new rows too, so a toggle by index would open or
    // close the wrong one; the second covers an index that fits no group.
    for (GridTableGroupRowGraphic *row : {first, second}) {
        GridTableGroupBranchButton *button = row->branchButton();
        if (heldPress) {
            button->mousePressEvent(QPoint(5, 5), &press);
        } else {
            f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(button));
            f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(button));
        }
        QVERIFY(unchanged());
    }
    const int focused = f.view->focusedRowIndex();
    // Called directly in both cases. A press through this slot would focus whatever row now has
    // its old index, so the focus must stay put.
    second->mousePressEvent(QPoint(30, 5), &press);
    QCOMPARE(f.view->focusedRowIndex(), focused);

    if (heldPress)
        f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(f.cell(1, 2)));
    // Closes the update in the locker case. After a held press the pointer is null and this does
    // nothing, because the release above has ended that update.
    lock.reset();
    QVERIFY(!f.view->isUpdating());
    // The end of the update must bring the relayout that binds the slots to the new rows, without
    // an explicit requestLayout() here.
    QVERIFY(!f.engine()->areRowsStale());
    f.image();
    // Looked up anew, because after the relayout another slot may stand for view row 0.
    GridTableGroupRowGraphic *rebound = f.groupRow(0);
    QVERIFY(rebound);
    // The groups are sorted ascending, so D0 comes first, now under the caption of column 1.
    QCOMPARE(rebound->groupText(), QStringLiteral(" %1: D0").arg(f.column(1)->caption()));
    QCOMPARE(rebound->isExpanded(), f.controller()->row(0)->isExpanded());
}

TVL_TEST_MAIN(tst_GridTableGroupRows)
#include "tst_gridtablegrouprows.moc"
