/*
 * Tests the header of a table view: where the group panel, the sections and the fixed columns lie,
 * and how the header answers the mouse. Each test builds its own TableFixture, changes columns or
 * options through it, then reads back geometry, sort order, tool tip, fade or painted pixels.
 * Mouse input goes in through the fixture in grid coordinates, so section points are mapped first.
 * The tests share one piece of state, a hand-driven clock that is set before and taken away after
 * each test, so that fades run on test time.
 */
#include "tablefixture.h"
#include "gridsummary.h"
#include "gridsortentry.h"
#include "testsupport.h"

#include "effects.h"
#include "gridcolumnelementgraphic.h"
#include "grideffect.h"
#include "gridsectionpainting.h"
#include "gridtablecolumneditor.h"
#include "gridtablecolumnsizingobject.h"
#include "gridtabledragcolumnobject.h"
#include "gridtablegrouppanelgraphic.h"
#include "gridtableview_p.h"

#include <QLineEdit>
#include <QStyle>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// Values with as many groups as the test needs: row % (column + 2).
QVariant groupValues(int row, int column, int role)
{
    // Other roles get an invalid QVariant, which in Qt means that the model has no value for them.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Column 0 repeats 0, 1 and column 2 repeats 0, 1, 2, 3: grouping by column c gives c + 2
    // groups once there are at least c + 2 rows.
    return row % (column + 2);
}

// A font whose header row is the height asked for, if the style gives one.
bool fontForSectionHeight(QStyle *style, int height, QFont *font)
{
    // Pixel sizes 6 to 59 are tried in rising order and the first match wins. The caller's font is
    // written only on success, so after false it still holds what it held before.
    QFont candidate(QStringLiteral("DejaVu Sans"));
    for (int size = 6; size < 60; ++size) {
        candidate.setPixelSize(size);
        if (sectionHeight(style, candidate) == height) {
            *font = candidate;
            return true;
        }
    }
    return false;
}

// The time the effects see. It moves only when a test assigns to it, so the state of a fade does
// not depend on how fast the machine paints.
QTime s_now;

class LineEditHeaderEditor : public GridTableColumnEditor
{
public:
    // The widget is handed back without a parent. The counter lets the test see that setting the
    // editor once makes one widget, and the placeholder shows that the right column was passed in.
    QWidget *createWidget(GridTableColumnBase *column) override
    {
        ++made;
        auto *edit = new QLineEdit;
        edit->setPlaceholderText(column->caption());
        return edit;
    }
    int made = 0;
};

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. A slot ending in _data is no test itself: it fills the table for the slot of the
// same name without the ending.
class tst_GridTableHeader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void groupPanelStaircase_data();
    void groupPanelStaircase();
    void hiddenGroupPanelTakesNoHeight();
    void sectionsStartAfterTheQuickButton();
    void rightFixedColumnsStickToTheRightEdge();
    void sizingHitTest_data();
    void sizingHitTest();
    void pressInASizingZoneStartsSizing();
    void releaseAfterADoubleClickDoesNotSort();
    void toolTipOnlyForACutSection();
    void hoverFadesAndRestarts();
    void resizeDropsTheFade();
    void fixedSeparatorsBesideTheFixedColumns();
    void headerEditorIsEmbeddedInTheSection();
};

void tst_GridTableHeader::init()
{
    // QTime wraps at midnight. Starting at ten leaves ample room for the few hundred milliseconds
    // the tests add. The lambda captures nothing and reads s_now at each call, so a later change
    // to s_now takes effect at once.
    s_now = QTime(10, 0);
    Effects::setClock([] { return s_now; });
}

void tst_GridTableHeader::cleanup()
{
    // A default-constructed Clock replaces the lambda, so the stopped time of one test does not
    // reach beyond it.
    Effects::setClock(Effects::Clock());
}

void tst_GridTableHeader::groupPanelStaircase_data()
{
    QTest::addColumn<int>("boxHeight");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("firstTop");
    // The rows follow one sum: the stairs are the box height plus 7 for each further box, and the
    // panel is the stairs plus 14, but at least 40. The first box is centred, rounding down. Three
    // boxes of 22 make 22 + 14 = 36, a panel of 50 and a top of 7; one box of 22 would need only
    // 36, so the panel stays 40 and the top is (40 - 22) / 2 = 9. With no groups the top is not
    // looked at, hence -1.
    QTest::newRow("no groups") << 25 << 0 << 40 << -1;
    QTest::newRow("one box of 22") << 22 << 1 << 40 << 9;
    QTest::newRow("three boxes of 22") << 22 << 3 << 50 << 7;
    QTest::newRow("two boxes of 26") << 26 << 2 << 47 << 7;
    QTest::newRow("one box of 25") << 25 << 1 << 40 << 7;
    QTest::newRow("three boxes of 25") << 25 << 3 << 53 << 7;
}

void tst_GridTableHeader::groupPanelStaircase()
{
    QFETCH(int, boxHeight);
    QFETCH(int, groups);
    QFETCH(int, panelHeight);
    QFETCH(int, firstTop);
    // Four columns for at most three groups: column(groups) is then still an ungrouped one, whose
    // section shows where the row below the panel starts.
    TableFixture f(24, 4, groupValues, QSize(600, 300));
    QFont font;
    // Box heights follow from the font, and which heights can be had depends on the style. A row
    // whose height cannot be reached is skipped rather than failed, as its expected numbers would
    // not apply.
    if (!fontForSectionHeight(f.grid.style(), boxHeight, &font))
        QSKIP("The style gives no font this header height");
    f.options()->setFont(font);
    // Group index and column index are kept equal, so that box i of the panel must belong to
    // column i below.
    for (int i = 0; i < groups; ++i)
        f.column(i)->setGroupIndex(i);
    f.view->requestLayout();

    GridTableGroupPanelGraphic *panel = f.header()->groupPanel();
    QCOMPARE(panel->height(), panelHeight);
    QCOMPARE(panel->width(), f.header()->width());
    QCOMPARE(panel->columnGraphics().size(), groups);
    // The section row starts below the panel.
    QCOMPARE(f.column(groups)->columnGraphic()->geometry().top(), panelHeight);
    QCOMPARE(f.header()->height(), panelHeight + f.view->columnRowHeight(nullptr));
    for (int i = 0; i < groups; ++i) {
        const QRect box = panel->columnGraphicAt(i)->geometry();
        QCOMPARE(box.height(), boxHeight);
        QCOMPARE(panel->columnGraphicAt(i)->column(), f.column(i));
        if (i == 0) {
            QCOMPARE(box.left(), 5);
            QCOMPARE(box.top(), firstTop);
        } else {
            const QRect previous = panel->columnGraphicAt(i - 1)->geometry();
            // QRect::right() is the last pixel inside the box, so right() + 5 leaves four free
            // pixels between two boxes.
            QCOMPARE(box.left(), previous.right() + 5);
            QCOMPARE(box.top(), previous.top() + 7);
        }
    }
}

void tst_GridTableHeader::hiddenGroupPanelTakesNoHeight()
{
    TableFixture f(6, 3);
    f.options()->setGroupPanelVisible(false);
    // With the panel shown and no groups the sections would start at 40; hidden, it must give up
    // that minimum height too, and the rows move up with the header.
    QCOMPARE(f.column(0)->columnGraphic()->geometry().top(), 0);
    QCOMPARE(f.header()->height(), f.view->columnRowHeight(nullptr));
    QCOMPARE(f.view->rowsGraphic()->geometry().top(), f.header()->height());
}

void tst_GridTableHeader::sectionsStartAfterTheQuickButton()
{
    TableFixture f(6, 3);
    QCOMPARE(f.view->quickButtonWidth(), 15);
    // The 40 is the height of the group panel without groups; the button shares the row of the
    // sections below it.
    QCOMPARE(f.header()->quickButton()->geometry(), QRect(0, 40, 15, f.view->columnRowHeight(nullptr)));
    int x = 15;
    for (int i = 0; i < 3; ++i) {
        // The sections start at 15, 80 and 145, and the content ends at 15 + 3 * 65 = 210, so the
        // content width includes the quick button.
        QCOMPARE(f.column(i)->columnGraphic()->geometry().left(), x);
        x += 65;
    }
    QCOMPARE(f.header()->contentWidth(), x);
    // The cells lie under their sections, the row starting at the quick button's right.
    QCOMPARE(f.slotOf(0)->rect().left(), 15);
    // The section of column 1 starts at 80 but its cell at 65, because a cell is measured from the
    // start of its row, which already lies 15 to the right.
    QCOMPARE(f.cell(0, 1)->geometry().left(), 65);

    f.options()->setQuickCustomizationEnabled(false);
    QCOMPARE(f.column(0)->columnGraphic()->geometry().left(), 0);
    QCOMPARE(f.header()->contentWidth(), 3 * 65);
    QCOMPARE(f.slotOf(0)->rect().left(), 0);
}

void tst_GridTableHeader::rightFixedColumnsStickToTheRightEdge()
{
    // Six columns of 65 need 390 pixels, so they cannot fit and the view has to scroll. Only then
    // does the fixed column leave its place after the others and go to the edge.
    TableFixture f(6, 6, QSize(300, 200));
    f.column(1)->setFixedKind(GridTableColumnBase::FixedRight);
    f.view->requestLayout();
    const QRect section = f.column(1)->columnGraphic()->geometry();
    // Six columns overflow 300 pixels: the fixed one ends at the data area's right edge.
    QCOMPARE(section.right() + 1, f.view->quickButtonWidth() + f.view->dataAreaWidth());
    QCOMPARE(f.header()->fixedRightWidth(), 65);
    // The scrolling sections are clipped 65 pixels early, the width of the one fixed column. The -
    // 1 is there because QRect::right() names the last pixel inside.
    QCOMPARE(f.header()->viewport()->rect().right(), f.root()->viewRect().width() - 1 - 65);
    // The scrolled cells stop where the fixed band starts.
    QCOMPARE(f.slotOf(0)->dataRow()->viewport()->rect().right(), f.root()->viewRect().width() - 1 - 65 - 15);

    // Here 15 + 3 * 65 = 210 is well below 600. Columns 1 and 2 fill 15 to 144 and the fixed
    // column follows at 145, with no gap up to the view's edge.
    TableFixture wide(6, 3, QSize(600, 200));
    wide.column(0)->setFixedKind(GridTableColumnBase::FixedRight);
    wide.view->requestLayout();
    // In a wide view it follows the last scrolling column.
    QCOMPARE(wide.column(0)->columnGraphic()->geometry().left(), 15 + 2 * 65);
}

void tst_GridTableHeader::sizingHitTest_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("leftSizable");
    QTest::addColumn<int>("sized");
    QTest::addColumn<int>("kind");
    // A column of -1 means that nothing is to be sized. The left zone sizes the column before the
    // one hit: x 3 in column 1 gives column 0, and x 1 in column 0 gives none, as nothing stands
    // before it.
    const int none = GridTableColumnGraphic::NoSizing;
    const int width = GridTableColumnGraphic::WidthSizing;
    // Sections are 65 wide: the left zone is 0..3, the right one 61..64.
    QTest::newRow("first column, left zone") << 0 << 1 << true << -1 << none;
    QTest::newRow("first column, right zone") << 0 << 62 << true << 0 << width;
    QTest::newRow("first column, last pixel") << 0 << 64 << true << 0 << width;
    QTest::newRow("first column, middle") << 0 << 30 << true << -1 << none;
    QTest::newRow("second column, left zone") << 1 << 0 << true << 0 << width;
    QTest::newRow("second column, x 3") << 1 << 3 << true << 0 << width;
    QTest::newRow("second column, x 4") << 1 << 4 << true << -1 << none;
    QTest::newRow("left neighbour not resizable") << 1 << 1 << false << -1 << none;
    // Switching off sizing for column 0 blocks only its own edge: x 63 in column 1 still sizes
    // column 1.
    QTest::newRow("right zone beside a fixed neighbour") << 1 << 63 << false << 1 << width;
}

void tst_GridTableHeader::sizingHitTest()
{
    QFETCH(int, column);
    QFETCH(int, x);
    QFETCH(bool, leftSizable);
    QFETCH(int, sized);
    QFETCH(int, kind);
    TableFixture f(6, 3);
    if (!leftSizable)
        f.column(0)->setSizingEnabled(false);
    // sizingHitTest() belongs to the table view's own section class, hence the cast from the
    // general column graphic.
    auto *section = static_cast<GridTableColumnGraphic *>(f.column(column)->columnGraphic());
    GridTableColumnBase *found = nullptr;
    int foundKind = -1;
    // The bottom zone counts only for row sizing, which a table view has not.
    const QPoint point(x, section->height() - 2);
    // On a miss three things must agree: the result is false, the column is null and the kind is
    // NoSizing.
    QCOMPARE(section->sizingHitTest(point, &found, &foundKind), sized != -1);
    QCOMPARE(found, sized == -1 ? nullptr : static_cast<GridTableColumnBase *>(f.column(sized)));
    QCOMPARE(foundKind, kind);
}

void tst_GridTableHeader::pressInASizingZoneStartsSizing()
{
    TableFixture f(6, 3);
    GridColumnGraphic *section = f.column(1)->columnGraphic();
    // In a section 65 wide, x 63 lies in the right zone of 61 to 64, so the press is about column
    // 1 itself and not its neighbour.
    const QPoint rightZone = section->mapPointToSite(QPoint(63, 5));
    f.mouse(QEvent::MouseButtonPress, rightZone);
    auto *sizing = dynamic_cast<GridTableColumnSizingObject *>(f.grid.dragDropObject());
    QVERIFY(sizing);
    QCOMPARE(sizing->column(), f.column(1));
    QCOMPARE(sizing->kind(), int(GridTableColumnGraphic::WidthSizing));
    // Sizing is in full drag from the press on, without any mouse move. A press on the middle of a
    // section, further down, only reaches DragPending, which leaves it open whether it becomes a
    // drag or a click.
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::Dragging));
    f.mouse(QEvent::MouseButtonRelease, rightZone);
    // A sizing press is no sorting click.
    QCOMPARE(f.column(1)->sortOrder(), int(GridSortEntry::NoSort));

    f.mouse(QEvent::MouseButtonPress, TableFixture::centerOf(section));
    QVERIFY(qobject_cast<GridTableDragColumnObject *>(f.grid.dragDropObject()));
    QCOMPARE(f.grid.dragState(), int(GridGraphicSite::DragPending));
    // Released where it was pressed, the pending drag turns out to be a click, and the first click
    // on an unsorted column gives Descending.
    f.mouse(QEvent::MouseButtonRelease, TableFixture::centerOf(section));
    QCOMPARE(f.column(1)->sortOrder(), int(GridSortEntry::Descending));
}

void tst_GridTableHeader::releaseAfterADoubleClickDoesNotSort()
{
    TableFixture f(6, 3);
    const QPoint point = TableFixture::centerOf(f.column(0)->columnGraphic());
    // This is the order in which Qt reports a double click: press, release, double click, release.
    // The second release has no plain press before it, and the order set by the first click must
    // survive it.
    f.mouse(QEvent::MouseButtonPress, point);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.column(0)->sortOrder(), int(GridSortEntry::Descending));
    f.mouse(QEvent::MouseButtonDblClick, point);
    f.mouse(QEvent::MouseButtonRelease, point);
    QCOMPARE(f.column(0)->sortOrder(), int(GridSortEntry::Descending));
}

void tst_GridTableHeader::toolTipOnlyForACutSection()
{
    TableFixture f(6, 6, QSize(300, 200));
    GridColumnGraphic *whole = f.column(0)->columnGraphic();
    GridColumnGraphic *cut = f.column(4)->columnGraphic();
    // The return value tells whether the column lies wholly in view. Column 4 starts at 15 + 4 *
    // 65 = 275 and would need to run to 339, past a view 300 wide.
    QVERIFY(GridTableViewPrivate::get(f.view)->ensureColumnVisible(f.column(0)));
    QVERIFY(!GridTableViewPrivate::get(f.view)->ensureColumnVisible(f.column(4)));
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(whole));
    QCOMPARE(f.grid.hoveredPrimitive(), whole);
    QCOMPARE(f.grid.toolTip(), QString());
    // The centre of the cut section, near 307, is outside the view, so the mouse goes to a point 5
    // pixels in, near 280, which is still visible.
    f.mouse(QEvent::MouseMove, cut->mapPointToSite(QPoint(5, 5)));
    QCOMPARE(f.grid.hoveredPrimitive(), cut);
    QCOMPARE(f.grid.toolTip(), f.column(4)->caption());
    // The sections start at 15, so x 5 is over none of them and the tip has to go.
    f.mouse(QEvent::MouseMove, QPoint(5, 150));
    QCOMPARE(f.grid.toolTip(), QString());

    // A section that ends exactly at the view's right edge lies wholly in view.
    TableFixture exact(6, 2, QSize(15 + 130 + 2, 400));
    // The sections end at pixel 144 and 145 is the first one past the data area: an edge that is
    // met exactly must not count as cut.
    QCOMPARE(exact.view->dataAreaWidth() + exact.view->quickButtonWidth(), 145);
    QVERIFY(GridTableViewPrivate::get(exact.view)->ensureColumnVisible(exact.column(1)));
    f.options()->setColumnToolTipEnabled(false);
    // Back to the first fixture: the same cut section that had a tip above must have none once the
    // option is off.
    f.mouse(QEvent::MouseMove, cut->mapPointToSite(QPoint(5, 5)));
    QCOMPARE(f.grid.toolTip(), QString());
}

void tst_GridTableHeader::hoverFadesAndRestarts()
{
    TableFixture f(6, 3);
    // The first painting gives the section a look to fade from. Without it the hover would have no
    // earlier look to compare with; that painting alone must start no fade.
    f.grid.grab();
    auto *section = static_cast<GridTableColumnGraphic *>(f.column(1)->columnGraphic());
    Effects *effects = f.grid.effects();
    QVERIFY(!effects->findEffect(section));

    f.mouse(QEvent::MouseMove, TableFixture::centerOf(section));
    // Moving the mouse is followed by a painting each time, since it is while painting that the
    // changed look is met and the fade begins.
    f.grid.grab();
    GridEffect *effect = effects->findEffect(section);
    QVERIFY(effect);
    QCOMPARE(effects->effectList().size(), 1);
    QCOMPARE(effect->duration(), 200);
    QVERIFY(effect->isRunning());
    // Painting again without a change of look keeps the same fade.
    s_now = s_now.addMSecs(50);
    f.grid.grab();
    QCOMPARE(effects->findEffect(section), effect);
    QCOMPARE(effects->effectList().size(), 1);
    // Taken right after the painting at 50 ms, this is the picture last seen on screen, kept for
    // the comparison after the mouse leaves.
    const QImage frame = effect->frameImage();

    // Out again before the fade ended: it goes on from the frame shown.
    s_now = s_now.addMSecs(50);
    f.mouse(QEvent::MouseMove, QPoint(5, 150));
    f.grid.grab();
    // The same effect object is used again and starts from the frame painted at 50 ms, although
    // the clock now says 100 ms. Starting from the full hover look would make the section jump.
    QCOMPARE(effects->findEffect(section), effect);
    QCOMPARE(effects->effectList().size(), 1);
    QCOMPARE(effect->startImage(), frame);
    QVERIFY(effect->isRunning());

    // Past 200 ms the fade ends and the animator drops it.
    s_now = s_now.addMSecs(250);
    f.grid.grab();
    // The fade was restarted at 100 ms and the clock is now at 350, so 250 of its 200 ms have
    // passed. The pointer has to be read before animate(), which takes the finished effect off the
    // list.
    QVERIFY(!effect->isRunning());
    effects->animate();
    QVERIFY(!effects->findEffect(section));
}

void tst_GridTableHeader::resizeDropsTheFade()
{
    TableFixture f(6, 3);
    f.grid.grab();
    auto *section = f.column(1)->columnGraphic();
    f.mouse(QEvent::MouseMove, TableFixture::centerOf(section));
    f.grid.grab();
    QVERIFY(f.grid.effects()->findEffect(section));
    // Only 50 of the 200 ms have passed, so if the fade is gone after the next painting it is the
    // new width that ended it, not time. Its pictures were made for a section 65 wide.
    s_now = s_now.addMSecs(50);
    f.view->setColumnWidth(f.column(1), 100);
    QCOMPARE(section->width(), 100);
    f.grid.grab();
    QVERIFY(!f.grid.effects()->findEffect(section));
}

void tst_GridTableHeader::fixedSeparatorsBesideTheFixedColumns()
{
    // Six columns of 65 do not fit in 350 pixels, so there is something to scroll between the two
    // fixed columns.
    TableFixture f(10, 6, QSize(350, 300));
    f.grid.show();
    f.column(0)->setFixedKind(GridTableColumnBase::FixedLeft);
    f.column(5)->setFixedKind(GridTableColumnBase::FixedRight);
    f.options()->setFixedSeparatorColor(QColor(0, 255, 0));
    f.options()->setFixedSeparatorWidth(3);
    f.view->requestLayout();
    const QImage image = f.grid.grab().toImage();
    const QColor green(0, 255, 0);
    // Moves the section's rectangle to grid coordinates, the ones the grabbed image is read with:
    // its size stays, and its top left becomes the mapped origin of the section.
    const QRect left
        = f.column(0)->columnGraphic()->geometry().translated(f.column(0)->columnGraphic()->mapPointToSite(QPoint(0, 0))
            - f.column(0)->columnGraphic()->geometry().topLeft());
    const QRect right
        = f.column(5)->columnGraphic()->geometry().translated(f.column(5)->columnGraphic()->mapPointToSite(QPoint(0, 0))
            - f.column(5)->columnGraphic()->geometry().topLeft());
    // Three pixels ending two pixels left of the left-fixed section's right edge, down through the rows.
    const int y = f.cell(3, 1)->mapPointToSite(QPoint(0, 5)).y();
    // With a right edge at 79 the pixels 75, 76 and 77 are green, while 74 and 78 are not.
    // Checking both neighbours pins down the width of 3 as well as the place.
    for (int x = left.right() - 4; x <= left.right() - 2; ++x)
        QCOMPARE(image.pixelColor(x, y), green);
    QVERIFY(image.pixelColor(left.right() - 5, y) != green);
    QVERIFY(image.pixelColor(left.right() - 1, y) != green);
    // Three pixels from one right of the right-fixed section's left edge.
    for (int x = right.left() + 1; x <= right.left() + 3; ++x)
        QCOMPARE(image.pixelColor(x, y), green);
    QVERIFY(image.pixelColor(right.left(), y) != green);
    // They stay where they are while the columns scroll.
    f.root()->horizontalScrollBar()->setValue(40);
    const QImage scrolled = f.grid.grab().toImage();
    // One pixel from the middle of each line is enough here, read at the places worked out before
    // scrolling: the fixed columns do not move with the scroll bar.
    QCOMPARE(scrolled.pixelColor(left.right() - 3, y), green);
    QCOMPARE(scrolled.pixelColor(right.left() + 2, y), green);
}

void tst_GridTableHeader::headerEditorIsEmbeddedInTheSection()
{
    TableFixture f(6, 3);
    // Declared after the fixture, the editor is destroyed before it; the column is set back to no
    // editor at the end of the test while both still exist.
    LineEditHeaderEditor editor;
    QCOMPARE(f.column(1)->setHeaderEditor(&editor), nullptr);
    auto *section = static_cast<GridTableColumnGraphic *>(f.column(1)->columnGraphic());
    auto *graphic = static_cast<GridEmbedWidgetGraphic *>(section->editorGraphic());
    QVERIFY(graphic);
    QCOMPARE(editor.made, 1);
    auto *edit = qobject_cast<QLineEdit *>(graphic->widget());
    QVERIFY(edit);
    // The line edit is a real widget that Qt must not put on the screen by itself, as the grid
    // shows it as part of the section.
    QVERIFY(edit->testAttribute(Qt::WA_DontShowOnScreen));
    QCOMPARE(edit->placeholderText(), f.column(1)->caption());
    QCOMPARE(graphic->layer(), section->layer() + 1);
    // The editor's geometry is in the section's own coordinates, so it is held against a rectangle
    // at 0, 0 of the section's size, not against the section's geometry.
    QVERIFY(QRect(QPoint(0, 0), section->geometry().size()).contains(graphic->geometry()));
    QVERIFY(!graphic->geometry().isEmpty());
    // The section shows the editor instead of its caption.
    QStyleOptionHeader option;
    f.column(1)->initStyleOption(&option);
    QCOMPARE(option.text, QString());
    f.column(1)->setHeaderEditor(nullptr);
    QCOMPARE(section->editorGraphic(), nullptr);
    // The option is used a second time and still holds the empty text, so the caption can only
    // come from this call.
    f.column(1)->initStyleOption(&option);
    QCOMPARE(option.text, f.column(1)->caption());
}

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included here,
// after the class.
TVL_TEST_MAIN(tst_GridTableHeader)
#include "tst_gridtableheader.moc"
