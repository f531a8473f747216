/*
 * Puts a banded view over a counting model inside a real grid, so that tests can shape the band
 * tree, send input events to the grid and compare the outcome as text or geometry. The constructor
 * sets the view type first and only then fetches the view that the other helpers go through. Bands
 * are handed around as pointers and turned into view indexes at the moment of use. Points from
 * centerOf can go straight to mouse and click.
 */
#pragma once

// A grid with a banded view over a counting model, and the ways the tests
// reach into its band tree, header and rows.

#include "countingtablemodel.h"
#include "grid.h"
#include "gridbandedtablecolumn.h"
#include "gridbandedtableheadergraphic.h"
#include "gridbandedtableview.h"
#include "gridbandedtableviewoptions.h"
#include "gridmodelcontroller.h"
#include "gridtableband.h"
#include "gridtablecellgraphic.h"
#include "gridtablecolumngraphic.h"
#include "gridtablecolumnquickbuttongraphic.h"
#include "gridtableviewgraphic.h"
#include "gridtablevirtualrow.h"
#include "gridvirtualtableengine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QStringList>

#include <memory>

namespace TavlonTest {

struct BandedFixture
{
    Tavlon::Grid grid;
    std::unique_ptr<CountingTableModel> model;
    Tavlon::GridBandedTableView *view = nullptr;

    // With bind false the view has no model yet.
    explicit BandedFixture(int rows = 20, int columns = 3, bool bind = true, const QSize &size = QSize(600, 300))
        : model(new CountingTableModel(rows, columns))
    {
        grid.resize(size);
        grid.setViewType(Tavlon::Grid::BandedTableView);
        view = grid.view<Tavlon::GridBandedTableView>();
        if (bind)
            view->setModel(model.get());
    }
    // Members are destroyed in reverse order of declaration, so the model would go before the
    // grid. Leaving the banded view type here drops the view while the model it reads still
    // exists.
    ~BandedFixture() { grid.setViewType(Tavlon::Grid::UndefinedView); }

    Tavlon::GridBandedTableHeaderGraphic *header() const { return view->bandedHeaderGraphic(); }
    Tavlon::GridBandedTableViewOptions *options() const { return view->bandedOptions(); }
    Tavlon::GridBandedTableColumn *column(int index) const
    {
        return qobject_cast<Tavlon::GridBandedTableColumn *>(view->column(index));
    }
    Tavlon::GridTableBand *band(int index) const { return view->band(index); }
    // A new band, made the child of the parent when there is one.
    Tavlon::GridTableBand *addBand(const QString &caption, Tavlon::GridTableBand *parent = nullptr)
    {
        Tavlon::GridTableBand *band = view->addBand(caption);
        // The parent's index is looked up after the new band was added, so it is the one the view
        // holds at that moment.
        if (parent)
            band->setParentBandIndex(view->bandIndex(parent));
        return band;
    }
    void put(int column, Tavlon::GridTableBand *band, int row = 0)
    {
        this->column(column)->setBandIndex(view->bandIndex(band));
        this->column(column)->setRowIndex(row);
    }
    QRect sectionRect(Tavlon::GridTableColumnBase *object) const
    {
        // A column or band without a header graphic gives a null rectangle.
        return object->headerGraphic() ? object->headerGraphic()->geometry() : QRect();
    }
    // The band tree as captions: "A(B,C),D"; a band's columns follow a colon, "A:x/y".
    QString tree(bool withColumns = false) const { return subtree(view->topLevelBands(), withColumns); }
    // Recurses through the child bands and writes them before the columns: A with the child B,
    // which holds x and y, gives "A(B:x/y)" with columns and "A(B)" without.
    QString subtree(const QList<Tavlon::GridTableBand *> &bands, bool withColumns) const
    {
        QStringList parts;
        for (Tavlon::GridTableBand *band : bands) {
            QString part = band->caption();
            if (!band->childBands().isEmpty())
                part += QLatin1Char('(') + subtree(band->childBands(), withColumns) + QLatin1Char(')');
            if (withColumns && !band->columns().isEmpty()) {
                QStringList names;
                for (Tavlon::GridBandedTableColumn *column : band->columns())
                    names.append(column->caption());
                part += QLatin1Char(':') + names.join(QLatin1Char('/'));
            }
            parts.append(part);
        }
        return parts.join(QLatin1Char(','));
    }
    // Every band sits in exactly one list that agrees with its parent, and no
    // walk up from a band meets a band twice.
    bool treeIsSound() const
    {
        // Shared by the whole recursion, so a band listed twice is caught at the second meeting,
        // which also ends the descent if child lists form a loop.
        QSet<Tavlon::GridTableBand *> placed;
        // A std::function, because the lambda has to call itself by name.
        std::function<bool(const QList<Tavlon::GridTableBand *> &, Tavlon::GridTableBand *)> visit
            = [&](const QList<Tavlon::GridTableBand *> &bands, Tavlon::GridTableBand *parent) {
                  for (Tavlon::GridTableBand *band : bands) {
                      if (placed.contains(band) || band->parentBand() != parent)
                          return false;
                      placed.insert(band);
                      // A band may hold child bands or columns, but not both.
                      if (!band->childBands().isEmpty() && !band->columns().isEmpty())
                          return false;
                      if (!visit(band->childBands(), band))
                          return false;
                  }
                  return true;
              };
        // A band that no list reaches never enters the set: 3 placed out of 4 in the view fails
        // here.
        if (!visit(view->topLevelBands(), nullptr) || placed.size() != view->bandCount())
            return false;
        for (int i = 0; i < view->bandCount(); ++i) {
            // This walk follows the parent pointers instead of the child lists. If A and B were
            // each other's parent, meeting A again returns false rather than looping for ever.
            QSet<Tavlon::GridTableBand *> seen;
            for (Tavlon::GridTableBand *up = view->band(i); up; up = up->parentBand()) {
                if (seen.contains(up))
                    return false;
                seen.insert(up);
            }
        }
        return true;
    }
    void layout() { view->columnsChanged(); }
    void mouse(QEvent::Type type, const QPoint &pos)
    {
        // The buttons still held after the event: none once the left one is released, and none
        // during a move, so a move is a hover and not a drag.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
            ? Qt::MouseButtons(Qt::NoButton)
            : Qt::MouseButtons(Qt::LeftButton);
        // The same point serves as local and window position because the grid is itself a
        // top-level window.
        QMouseEvent event(type, pos, pos, grid.mapToGlobal(pos),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&grid, &event);
    }
    void click(const QPoint &pos)
    {
        mouse(QEvent::MouseButtonPress, pos);
        mouse(QEvent::MouseButtonRelease, pos);
    }
    // Sends press and release, but reports only whether the press ended up accepted.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(&grid, &release);
        return press.isAccepted();
    }
    void activate()
    {
        // The window has to be shown and active before the grid can really receive the keyboard
        // focus.
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }
    static QPoint centerOf(const Tavlon::GridGraphicPrimitive *primitive)
    {
        // Integer division rounds down: a width of 65 gives x = 32 before the mapping.
        return primitive->mapPointToSite(QPoint(primitive->width() / 2, primitive->height() / 2));
    }
};

} // namespace TavlonTest
