/*
 * Checks how the group panel and the column boxes paint, and how a box turns mouse events into
 * clicks and drags. Panels are painted straight into an image through paintEvent, without a
 * window, and compared pixel by pixel with a texture or a reference drawing. Boxes sit in a small
 * scene where events are sent to the site, which passes them on to its primitives, and the clicks
 * come back through a log shared with the column. The last tests cover the size of new column
 * graphics and the header height.
 */
#include "recordingview.h"

#include "gridcolumnelementgraphic.h"
#include "gridcolumngraphic.h"
#include "griddragdropobject.h"
#include "gridgrouppanelgraphic.h"
#include "gridsectionpainting.h"
#include "imagetools.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

using namespace Tavlon;
using namespace TavlonTest;

namespace {

// The image starts white, so pixels the panel leaves alone can be told from painted ones. The font
// is set on the painter first, which lets a reference be drawn in the same one.
QImage paintPanel(GridGroupPanelGraphic *panel, const QFont &font)
{
    QImage image(panel->width(), panel->height(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    panel->paintEvent(&painter);
    return image;
}

// A site with a plain root and one column box on it.
struct BoxScene
{
    Grid grid;
    RecordingView *view;
    GridGraphicSite site;
    // The column writes into this list through a pointer, so the list must outlive the column. The
    // destructor deletes the column while the list still exists.
    QStringList log;
    // Built directly and not through the view's addColumn, so the scene has to delete it.
    RecordingColumn *column;
    GridGraphicPrimitive *root;
    GridColumnElementGraphic *box;

    BoxScene()
    {
        view = RecordingView::create(&grid);
        grid.setView(view);
        column = new RecordingColumn(view, "Price", &log);
        site.resize(200, 100);
        root = new GridGraphicPrimitive(&site, nullptr, QRect(0, 0, 200, 100));
        box = new GridColumnElementGraphic(root, column);
        // Covers x 10 to 129 and y 10 to 33 of the site, so the clicks at (20, 20) and the drag to
        // (60, 20) both fall inside.
        box->setGeometry(QRect(10, 10, 120, 24));
        site.setRootPrimitive(root);
    }
    ~BoxScene()
    {
        // The root leaves the site before the column is deleted, because the box below it was
        // built on that column. Grid, site and log are members and are destroyed only after this
        // body.
        site.setRootPrimitive(nullptr);
        delete column;
    }
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
    {
        // Moves the real cursor as well, so code that asks QCursor for the position agrees with
        // the event.
        QCursor::setPos(site.mapToGlobal(pos));
        // Follows Qt's convention: buttons holds what is still down, so it is empty on release,
        // while a move names no single button but still reports the held one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, pos, site.mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
            Qt::NoModifier);
        // sendEvent delivers before it returns, so the checks can follow directly.
        QApplication::sendEvent(&site, &event);
    }
};

} // namespace

class tst_GridViewGraphics : public QObject
{
    Q_OBJECT

private slots:
    void groupPanelStretchesItsTextureAndShowsTheHint();
    void groupPanelElidesTheHint();
    void groupPanelWithAPlainBrush();
    void columnBoxClicksTheColumn();
    void releaseAfterADoubleClickDoesNotClick();
    void releaseDuringADragDoesNotClick();
    void rightButtonReleaseOnlyRepaints();
    void columnBoxPaintsTheCaption();
    void newColumnGraphicIsOneHeaderRowHighAnd65Wide();
    void sectionHeightIsTheStylesHeaderForBoldText();
};

void tst_GridViewGraphics::groupPanelStretchesItsTextureAndShowsTheHint()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    auto *panel = new GridGroupPanelGraphic(view, view->headerGraphic());
    panel->setGeometry(QRect(0, 0, 420, 20));
    QVERIFY(panel->isGroupingArea());
    // A panel without grouped columns answers null, even for index 0.
    QCOMPARE(panel->columnGraphicAt(0), nullptr);
    const QImage image = paintPanel(panel, QFont(QStringLiteral("DejaVu Sans"), 9));

    const QPixmap texture = view->options()->groupPanelBackground().texture();
    // Only the height is scaled, to the panel's 20 pixels. The width stays, because the texture
    // repeats sideways, which is why the loop takes x modulo the texture width.
    const QImage stretched = texture.scaled(texture.width(), 20, Qt::IgnoreAspectRatio).toImage();
    QVERIFY(stretched.pixelColor(0, 0) != stretched.pixelColor(0, 19)); // the texture is a gradient
    // Every pixel is the stretched texture, except the hint's, which start at x 5.
    int textPixels = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 420; ++x) {
            if (image.pixelColor(x, y) == stretched.pixelColor(x % texture.width(), y))
                continue;
            QVERIFY2(x >= 5, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            ++textPixels;
        }
    }
    // Without this lower bound the loop would also pass for a panel that drew no hint.
    QVERIFY(textPixels > 100);
    QVERIFY(regionContainsColor(image, QRect(5, 0, 300, 20), Qt::lightGray, 12));
}

void tst_GridViewGraphics::groupPanelElidesTheHint()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // A plain white ground and black text make the panel simple enough to redraw in full below.
    view->options()->setGroupPanelBackground(QBrush(Qt::white));
    view->options()->setGroupPanelTextColor(Qt::black);
    auto *panel = new GridGroupPanelGraphic(view, view->headerGraphic());
    panel->setGeometry(QRect(0, 0, 120, 20));
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QImage image = paintPanel(panel, font);

    QImage reference(120, 20, QImage::Format_ARGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The hint starts at x 5 in a panel 120 wide, which leaves 120 - 5 = 115 pixels for the
        // text.
        const QString text = painter.fontMetrics().elidedText(view->options()->groupPanelText(), Qt::ElideRight, 115);
        // Makes sure the hint is really too long here. If it fitted, the comparison would say
        // nothing about eliding.
        QVERIFY(text.endsWith(QChar(0x2026)));
        painter.drawText(QRect(5, 0, 115, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    // Compares whole images, so position, alignment and clipping of the hint count as well as its
    // text.
    QCOMPARE(image, reference);
}

void tst_GridViewGraphics::groupPanelWithAPlainBrush()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    view->options()->setGroupPanelBackground(QBrush(Qt::blue));
    // With no hint to cover the brush, all 50 * 20 = 1000 pixels must be blue.
    view->options()->setGroupPanelText(QString());
    auto *panel = new GridGroupPanelGraphic(view, view->headerGraphic());
    panel->setGeometry(QRect(0, 0, 50, 20));
    const QImage image = paintPanel(panel, QFont());
    QCOMPARE(countColor(image, image.rect(), Qt::blue), 50 * 20);
}

void tst_GridViewGraphics::columnBoxClicksTheColumn()
{
    BoxScene s;
    QCOMPARE(s.box->layer(), 57);
    QVERIFY(s.box->checkDragStart(QPoint(1, 1)));
    s.mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    QVERIFY(s.box->isPressed());
    s.mouse(QEvent::MouseButtonRelease, QPoint(20, 20));
    QCOMPARE(s.log, QStringList({"headerClicked:Price"}));
}

void tst_GridViewGraphics::releaseAfterADoubleClickDoesNotClick()
{
    BoxScene s;
    s.mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    s.mouse(QEvent::MouseButtonRelease, QPoint(20, 20));
    // Qt reports a double click as press, release, double click, release. The first release has
    // already clicked, so the last one must add nothing.
    s.mouse(QEvent::MouseButtonDblClick, QPoint(20, 20));
    s.mouse(QEvent::MouseButtonRelease, QPoint(20, 20));
    QCOMPARE(s.log, QStringList({"headerClicked:Price"}));
}

void tst_GridViewGraphics::releaseDuringADragDoesNotClick()
{
    BoxScene s;
    s.mouse(QEvent::MouseButtonPress, QPoint(20, 20));
    // Forty pixels with the button held start a drag. The end point is still inside the box, so
    // only the drag can keep the release from clicking.
    s.mouse(QEvent::MouseMove, QPoint(60, 20));
    QCOMPARE(s.site.dragState(), int(GridGraphicSite::Dragging));
    QCOMPARE(s.site.dragDropObject()->source(), s.box);
    s.mouse(QEvent::MouseButtonRelease, QPoint(60, 20));
    QCOMPARE(s.log, QStringList());
    // The override cursor is application-wide, so one left behind by the drag would carry over
    // into later tests.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void tst_GridViewGraphics::rightButtonReleaseOnlyRepaints()
{
    BoxScene s;
    s.site.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.site));
    // Works off the paints caused by showing the site, so an update pending at the end comes from
    // the mouse events.
    QCoreApplication::processEvents();
    s.mouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton);
    s.mouse(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::RightButton);
    QCOMPARE(s.log, QStringList());
    QVERIFY(s.box->isUpdatePending());
}

void tst_GridViewGraphics::columnBoxPaintsTheCaption()
{
    BoxScene s;
    s.column->setCaption("Total amount");
    const QImage image = renderWidget(&s.site);
    // Right-aligned whatever the column says: dark text pixels in the right half only.
    s.column->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QImage again = renderWidget(&s.site);
    QCOMPARE(again, image);
    const QRect box(10, 10, 120, 24);
    // The box's centre is at x 69, so this looks at x 69 to 128, where right-aligned text ends.
    // The next check covers x 14 to 33, which must stay free of it.
    QVERIFY(regionContainsColor(image, QRect(box.center().x(), box.top() + 4, 60, 16), Qt::black, 90));
    QVERIFY(!regionContainsColor(image, QRect(box.left() + 4, box.top() + 4, 20, 16), Qt::black, 90));
}

void tst_GridViewGraphics::newColumnGraphicIsOneHeaderRowHighAnd65Wide()
{
    Grid grid;
    RecordingView *view = RecordingView::create(&grid);
    grid.setView(view);
    // The section must come out 27 high, which ties its height to the view's header row height and
    // not to a constant of its own.
    view->rowHeight = 27;
    QStringList log;
    RecordingColumn column(view, "Name", &log);
    // No parent is passed: the graphic finds the header graphic through the column's view.
    auto *section = new GridColumnGraphic(&column);
    QCOMPARE(section->geometry(), QRect(0, 0, 65, 27));
    QCOMPARE(section->parent(), view->headerGraphic());
    QCOMPARE(section->column(), &column);
    QCOMPARE(section->editorGraphic(), nullptr);
    // Deleted while the column still exists, because the section points at it and the column is a
    // local that dies when the test ends.
    delete section;
}

void tst_GridViewGraphics::sectionHeightIsTheStylesHeaderForBoldText()
{
    QStyle *style = QApplication::style();
    QFont small(QStringLiteral("DejaVu Sans"));
    // Pixel sizes keep the result independent of the screen's resolution.
    small.setPixelSize(10);
    QFont large(small);
    large.setPixelSize(24);
    const int smallHeight = sectionHeight(style, small);
    const int largeHeight = sectionHeight(style, large);
    QFont boldSmall(small);
    boldSmall.setBold(true);
    // Measured against the bold font although a regular one was passed in, so the height must
    // leave room for bold text plus the style's margins.
    QVERIFY(smallHeight > QFontMetrics(boldSmall).height());
    QVERIFY(largeHeight > smallHeight);

    QStyleOptionHeader option;
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Active;
    option.fontMetrics = QFontMetrics(boldSmall);
    option.text = QStringLiteral("Ag");
    QCOMPARE(smallHeight, style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(-1, -1)).height());
}

TVL_TEST_MAIN(tst_GridViewGraphics)
#include "tst_gridviewgraphics.moc"
