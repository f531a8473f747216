#pragma once

// Not installed: what the data rows, group rows and row indicators share.

class QListView;
class QPixmap;
class QString;

namespace Tavlon {

// The style draws the focused-row panel for an item view; one list view
// serves every grid and lives while any data or group row holds it.
namespace GridTableRowPanel {
void acquire();
void release();
QListView *widget();
} // namespace GridTableRowPanel

// A compiled-in image with its magenta pixels transparent, loaded once and
// kept in Qt's pixmap cache (rows paint it at every repaint).
QPixmap cachedMaskedPixmap(const QString &fileName);

} // namespace Tavlon
