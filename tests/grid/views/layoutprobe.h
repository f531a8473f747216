#pragma once

// One layout document loaded into a fresh table view, and the checks that the view survived it: the updates
// closed, the loading flag is down, the view lays out, paints, saves and sorts on a header click. Shared by the
// mutation test and the fuzz target.

#include "countingtablemodel.h"
#include "grid.h"
#include "gridbandedtableview.h"
#include "gridtableband.h"
#include "gridmodelcontroller.h"
#include "gridtablecolumn.h"
#include "gridtablecolumngraphic.h"
#include "gridtableview.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QString>

namespace TavlonTest {

enum class ProbeView { Table, Banded };

// The banded probe's bands, made before the model: top-level A and B, A1 under A, B1 under B. The columns
// start in A1.
inline void addProbeBands(Tavlon::GridBandedTableView *view)
{
    view->addBand(QStringLiteral("A"));
    view->addBand(QStringLiteral("B"));
    view->addBand(QStringLiteral("A1"))->setParentBandIndex(0);
    view->addBand(QStringLiteral("B1"))->setParentBandIndex(1);
}

// Empty when every check held, otherwise the first that failed.
inline QString probeLayoutDocument(const QByteArray &document, ProbeView kind = ProbeView::Table)
{
    CountingTableModel model(30, 3);
    Tavlon::Grid grid;
    grid.resize(400, 300);
    grid.setViewType(kind == ProbeView::Banded ? Tavlon::Grid::BandedTableView : Tavlon::Grid::TableView);
    auto *view = grid.view<Tavlon::GridTableView>();
    if (kind == ProbeView::Banded)
        addProbeBands(qobject_cast<Tavlon::GridBandedTableView *>(view));
    view->setModel(&model);

    QBuffer in;
    in.setData(document);
    in.open(QIODevice::ReadOnly);
    grid.loadLayoutFromDevice(&in);
    if (view->isUpdating() || view->controller()->isUpdating())
        return QStringLiteral("an update stayed open");
    if (view->isLoadingLayout())
        return QStringLiteral("the loading flag stayed up");
    if (view->columnCount() != 3)
        return QStringLiteral("columns changed");
    if (kind == ProbeView::Banded && qobject_cast<Tavlon::GridBandedTableView *>(view)->bandCount() != 4)
        return QStringLiteral("bands changed");

    // Lays out and paints.
    grid.grab();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!grid.saveLayoutToDevice(&out))
        return QStringLiteral("the view does not save");

    // A click on a shown column's header sorts it.
    auto *column = qobject_cast<Tavlon::GridTableColumn *>(view->firstVisibleColumn());
    if (!column)
        return QString();
    Tavlon::GridTableColumnGraphic *header = column->headerGraphic();
    if (!header || header->width() <= 0 || header->height() <= 0 || !header->isVisible())
        return QString();
    const QPoint at = header->mapPointToSite(QPoint(header->width() / 2, header->height() / 2));
    if (!grid.rect().contains(at))
        return QString();
    const int before = column->sortOrder();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &release);
    if (column->isClickSortingEnabled() && column->sortOrder() == before && view->groupColumnCount() == 0)
        return QStringLiteral("a header click did not sort");
    grid.setViewType(Tavlon::Grid::UndefinedView);
    return QString();
}

} // namespace TavlonTest
