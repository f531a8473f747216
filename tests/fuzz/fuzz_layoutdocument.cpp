// A layout document on any bytes, loaded into a fresh table view and a fresh banded view: whatever it holds, the view's updates
// close, the loading flag goes down, and the view still lays out, paints, saves and sorts on a header click.

#include "fuzzsupport.h"

#include "../grid/views/layoutprobe.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), int(size));
    for (TavlonTest::ProbeView kind : {TavlonTest::ProbeView::Table, TavlonTest::ProbeView::Banded}) {
        const QString failure = TavlonTest::probeLayoutDocument(document, kind);
        if (!failure.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(failure));
        TVL_FUZZ_CHECK(failure.isEmpty());
    }
    return 0;
}
