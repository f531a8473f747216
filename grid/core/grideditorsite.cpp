/*
 * Defines the interface's virtual destructor out of line, so that inline copies are not needed.
 */
#include "grideditorsite.h"

namespace Tavlon {

GridEditorSite::~GridEditorSite() = default;

} // namespace Tavlon
