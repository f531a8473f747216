#pragma once

// Everything an application needs to use the grid.

#include "grid.h"
#include "gridcolumnbase.h"
#include "gridmodelcontroller.h"
#include "gridviewbase.h"
#include "gridviewoptions.h"
