// The scrolled pixels on a real X server, where a grid with its own native
// window is flushed through the X backing store rather than the offscreen one.

#include "placedgrid.h"
#include "testsupport.h"

using namespace TavlonTest;

class tst_GridTableScrollingX11 : public QObject
{
    Q_OBJECT

private slots:
    void scrolledPixelsMatchAFreshPaintWherePlaced_data() { addPlacedScrollRows(); }
    void scrolledPixelsMatchAFreshPaintWherePlaced() { checkScrolledPixels(); }
    void horizontallyScrolledPixelsMatchAFreshPaintWherePlaced_data() { addPlacedHorizontalScrollRows(); }
    void horizontallyScrolledPixelsMatchAFreshPaintWherePlaced() { checkHorizontallyScrolledPixels(); }
};

TVL_TEST_MAIN(tst_GridTableScrollingX11)
#include "tst_gridtablescrolling_x11.moc"
