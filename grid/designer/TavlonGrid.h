#pragma once

// Everything an application needs to use the grid.

#include "editoreventargs.h"
#include "grid.h"
#include "gridcolumnbase.h"
#include "grideditor.h"
#include "grideditorrepositorybase.h"
#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridtablecolumn.h"
#include "gridtablecolumnbase.h"
#include "gridtableview.h"
#include "gridtableviewoptions.h"
#include "gridviewbase.h"
#include "gridviewoptions.h"
