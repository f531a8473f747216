#pragma once

// Everything an application needs to use the database grid.

#include "TavlonGrid.h"
#include "dbgrid.h"
#include "dbgridbandedtableview.h"
#include "dbgridtableview.h"
