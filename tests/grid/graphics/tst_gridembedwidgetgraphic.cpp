// Embedded widgets on the offscreen platform.

#include "embedwidgettests.h"

using namespace TavlonTest;

TVL_TEST_MAIN(EmbedWidgetTests)
#include "moc_embedwidgettests.cpp"
