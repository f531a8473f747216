// The grid as a native child window on a real X server.

#include "recordingview.h"

#include "imagetools.h"
#include "testsupport.h"

#include <QHBoxLayout>
#include <QLineEdit>

using namespace Tavlon;
using namespace TavlonTest;

namespace {
// Keeps the keys that reach the root graphic, so the test can see what the grid forwards.
class KeyRoot : public RecordingViewGraphic
{
public:
    using RecordingViewGraphic::RecordingViewGraphic;
    QStringList keys;
    // Turns the key code into its portable name, Key_Tab into "Tab", and does not pass the event
    // to the base.
    void keyPressEvent(QKeyEvent *event) override { keys << QKeySequence(event->key()).toString(); }
};

class KeyView : public RecordingView
{
public:
    using RecordingView::RecordingView;

protected:
    // Makes no "createViewGraphic" entry, but the root still logs its relayouts to the view's log.
    GridViewGraphic *createViewGraphic() override { return new KeyRoot(this, &log); }
};
} // namespace

class tst_GridX11 : public QObject
{
    Q_OBJECT

private slots:
    void nativeGridPaintsAndTakesKeys();
};

void tst_GridX11::nativeGridPaintsAndTakesKeys()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *edit = new QLineEdit;
    layout->addWidget(edit);
    auto *grid = new Grid;
    layout->addWidget(grid);
    window.resize(500, 200);
    window.show();
    window.activateWindow(); // no window manager activates it under Xvfb
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(grid->testAttribute(Qt::WA_NativeWindow));

    // The not-configured text shows in the window's picture.
    const QImage picture = window.grab().toImage();
    // The picture covers the whole window, so the grid's area is mapped into window coordinates.
    const QRect gridArea(grid->mapTo(&window, QPoint(0, 0)), grid->size());
    // Leaves a 20 pixel band around the middle: a height of 180 loses 80 at the top and 80 at the
    // bottom.
    QVERIFY(regionContainsColor(
        picture, gridArea.adjusted(10, gridArea.height() / 2 - 10, -10, -gridArea.height() / 2 + 10), Qt::gray, 30));

    auto *view = new KeyView(grid);
    view->createGraphics();
    grid->setView(view);
    grid->setFocus();
    // Retried, since focus may arrive only after some events.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    // Through the window system, as a user types.
    QTest::keyClick(window.windowHandle(), Qt::Key_X);
    // Tab would normally move the focus to the line edit; the grid must keep it and hand the key
    // to the root.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(static_cast<KeyRoot *>(view->viewGraphic())->keys, QStringList({"X", "Tab"}));
    QCOMPARE(QApplication::focusWidget(), grid);
}

TVL_TEST_MAIN(tst_GridX11)
#include "tst_grid_x11.moc"
