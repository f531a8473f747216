/*
 * Puts a tree of bands over the columns of a table view and answers the table view's questions
 * about order, visibility, fixing and widths from that tree. Bands and columns share a base class,
 * so most overrides first ask asBand() and treat a band apart. A band stands in the list of all
 * bands and also in its parent's or the top-level list, and the order in the latter is the order
 * shown. Changes are made under an update lock and queue ColumnsWork or call columnsChanged(); the
 * header's layout then places the sections and reports the number of lines back through
 * bandLineCount.
 */
#include "gridbandedtableview.h"
#include "gridbandedtableview_p.h"

#include "grid.h"
#include "gridbandedtableheadergraphic.h"
#include "gridbandedtableviewgraphic.h"
#include "gridbandedtableviewoptions.h"
#include "gridfieldchooserbandproviderimpl.h"
#include "gridfieldchooserwindow.h"
#include "gridmodelcontroller.h"
#include "gridsectionpainting.h"
#include "gridtablecolumngraphic.h"
#include "gridtablefootergraphic.h"
#include "gridtablefootersummarygraphic.h"
#include "gridvirtualtableengine.h"
#include "modeldatabinding.h"

#include <QMap>

#include <algorithm>

namespace Tavlon {

namespace {

// What columnMinWidth() answers for a band whose child bands and shown columns add up to nothing,
// so an empty band can still be seen.
constexpr int MinimumBandWidth = 20;

GridViewBase *createBandedTableView(Grid *grid)
{
    return GridBandedTableView::create(grid);
}

// The grid cannot name this layer: it finds the banded view through this entry, made as the library loads.
[[maybe_unused]] const bool bandedViewRegistered
    = (Grid::registerViewType(Grid::BandedTableView, createBandedTableView), true);

// Answers null for a column and for null, which makes it the test that tells bands from columns.
// The const_cast lets const queries use it too.
GridTableBand *asBand(const GridColumnBase *object)
{
    return qobject_cast<GridTableBand *>(const_cast<GridColumnBase *>(object));
}

GridBandedTableColumn *asColumn(const GridColumnBase *object)
{
    return qobject_cast<GridBandedTableColumn *>(const_cast<GridColumnBase *>(object));
}

} // namespace

// Private state

GridTableBandPrivate::GridTableBandPrivate() = default;
GridTableBandPrivate::~GridTableBandPrivate() = default;
GridBandedTableColumnPrivate::GridBandedTableColumnPrivate() = default;
GridBandedTableColumnPrivate::~GridBandedTableColumnPrivate() = default;
GridBandedTableViewPrivate::GridBandedTableViewPrivate() = default;
GridBandedTableViewPrivate::~GridBandedTableViewPrivate() = default;

// One step up the tree: from a column to its band, from a band to its parent. Null means a
// top-level band or a column without band, so loops that climb with it end there.
GridTableBand *GridBandedTableViewPrivate::owner(const GridColumnBase *object)
{
    if (GridBandedTableColumn *column = asColumn(object))
        return GridBandedTableColumnPrivate::get(column)->band;
    if (GridTableBand *band = asBand(object))
        return GridTableBandPrivate::get(band)->parentBand;
    return nullptr;
}

// A top-level band answers itself. For a column the walk starts at null, so a column without band
// has no top-level band either.
GridTableBand *GridBandedTableViewPrivate::topLevelBand(const GridColumnBase *object)
{
    GridTableBand *top = asBand(object);
    for (GridTableBand *up = owner(object); up; up = GridTableBandPrivate::get(up)->parentBand)
        top = up;
    return top;
}

// The section's width is the live one; the stored width counts only while there is no section.
int GridBandedTableViewPrivate::currentWidth(const GridTableColumnBase *object)
{
    const GridTableColumnGraphic *section = object->headerGraphic();
    return section ? section->width() : object->width();
}

// Writes both places that currentWidth() reads, so its answer is the same with and without a
// section.
void GridBandedTableViewPrivate::setRawWidth(GridTableColumnBase *object, int width)
{
    GridTableColumnBasePrivate::get(object)->width = width;
    if (GridTableColumnGraphic *section = object->headerGraphic())
        section->setWidth(width);
}

// This is the live list, chosen by the current parent. Fetch it again after a band changes parent,
// or a change goes to the old siblings.
QList<GridTableBand *> &GridBandedTableViewPrivate::siblingList(GridTableBand *band)
{
    GridTableBand *parent = GridTableBandPrivate::get(band)->parentBand;
    return parent ? GridTableBandPrivate::get(parent)->childBands : topLevelBands;
}

// The list has to be found before the parent is cleared, otherwise a child band would be looked
// for among the top-level bands. Afterwards the band is in no sibling list, though still in the
// list of all bands.
void GridBandedTableViewPrivate::detachBand(GridTableBand *band)
{
    siblingList(band).removeAll(band);
    GridTableBandPrivate::get(band)->parentBand = nullptr;
}

// The fixed kind comes from the top-level band, so a change there concerns everything below it.
// This walks the whole subtree and tells each section, and for columns also the engine and the
// footer summaries. Objects without a section are passed over.
void GridBandedTableViewPrivate::reregisterSubtree(GridTableBand *band)
{
    Q_Q(GridBandedTableView);
    auto reregister = [this, q](GridTableColumnBase *object) {
        GridTableColumnGraphic *section = object->headerGraphic();
        if (!section)
            return;
        section->updateFixedKind();
        // Bands have no cells of their own.
        if (!qobject_cast<GridTableColumn *>(object))
            return;
        if (engine)
            engine->columnChanged(object);
        if (GridTableFooterGraphic *footer = q->tableFooterGraphic())
            footer->summaryGraphic()->columnChanged(object);
    };
    reregister(band);
    const GridTableBandPrivate *bandPrivate = GridTableBandPrivate::get(band);
    for (GridTableBand *child : bandPrivate->childBands)
        reregisterSubtree(child);
    for (GridBandedTableColumn *column : bandPrivate->columns)
        reregister(column);
}

// Closes the gap a moved column may leave. With rows 0, 1 and 2 and nothing left in row 1, row 2
// becomes row 1. A hidden column still holds its row, so nothing moves then.
void GridBandedTableViewPrivate::compactRows(GridTableBand *band, int row)
{
    const QList<GridBandedTableColumn *> &columns = GridTableBandPrivate::get(band)->columns;
    for (GridBandedTableColumn *column : columns) {
        if (GridBandedTableColumnPrivate::get(column)->rowIndex == row)
            return;
    }
    for (GridBandedTableColumn *column : columns) {
        int &index = GridBandedTableColumnPrivate::get(column)->rowIndex;
        if (index > row)
            --index;
    }
}

// Appends without clearing the list and leaves out the band itself; each child band comes before
// its own contents.
void GridBandedTableViewPrivate::collectSubtree(GridTableBand *band, QList<GridTableColumnBase *> *list) const
{
    const GridTableBandPrivate *bandPrivate = GridTableBandPrivate::get(band);
    for (GridTableBand *child : bandPrivate->childBands) {
        list->append(child);
        collectSubtree(child, list);
    }
    for (GridBandedTableColumn *column : bandPrivate->columns)
        list->append(column);
}

int GridBandedTableViewPrivate::bandSectionHeight() const
{
    Q_Q(const GridBandedTableView);
    QStyle *style = q->grid()->style();
    const QFont &font = q->bandedOptions()->bandFont();
    // The height is measured again only when there is none yet (negative) or when the style or the
    // band font has changed since.
    if (bandHeight < 0 || style != bandHeightStyle || font != bandHeightFont) {
        bandHeightStyle = style;
        bandHeightFont = font;
        bandHeight = Tavlon::sectionHeight(style, font);
    }
    return bandHeight;
}

// Construction

GridBandedTableView *GridBandedTableView::create(Grid *grid)
{
    // The graphics are made on the finished object, as virtual calls from inside a constructor
    // would not reach a derived class.
    auto *view = new GridBandedTableView(grid);
    view->createGraphics();
    return view;
}

GridBandedTableView::GridBandedTableView(Grid *grid)
    : GridBandedTableView(*new GridBandedTableViewPrivate, grid)
{
}

// Lets a derived view hand in its own, larger private object.
GridBandedTableView::GridBandedTableView(GridBandedTableViewPrivate &dd, Grid *grid)
    : GridTableView(dd, grid)
{
}

GridBandedTableView::~GridBandedTableView()
{
    Q_D(GridBandedTableView);
    GridViewUpdateLocker update(this);
    // An editor of a column that loses its band goes first.
    cancelEditing();
    // Going from the last band to the first keeps the remaining indexes valid while the list
    // shrinks. Each removal queues ColumnsWork, which is cleared at the end so that none is left
    // when the update lock goes out of scope.
    for (int i = d->bands.size() - 1; i >= 0; --i)
        removeBand(i);
    delete d->bandProvider;
    d->bandProvider = nullptr;
    clearDeferredWork();
}

void GridBandedTableView::createGraphics()
{
    Q_D(GridBandedTableView);
    // The header's band button needs the provider; the window lists it after the columns.
    d->bandProvider = new GridFieldChooserBandProviderImpl(this);
    GridTableView::createGraphics();
    fieldChooserWindow()->addProvider(d->bandProvider);
}

// The binding must exist before it can take the model column. The casts in addColumn() and
// addColumnByName() count on this type being made.
GridColumnBase *GridBandedTableView::createColumn(int modelColumn, const QString &caption)
{
    auto *column = new GridBandedTableColumn(this, caption);
    column->createDataBinding();
    column->dataBinding()->setColumn(modelColumn);
    return column;
}

GridViewOptions *GridBandedTableView::createOptions()
{
    return new GridBandedTableViewOptions(this);
}

GridViewGraphic *GridBandedTableView::createViewGraphic()
{
    auto *root = new GridBandedTableViewGraphic(this);
    root->setLayer(-1);
    return root;
}

GridHeaderPanelGraphic *GridBandedTableView::createHeaderGraphic()
{
    auto *root = tableViewGraphic();
    auto *header = new GridBandedTableHeaderGraphic(root, this);
    root->setFixedHorizontal(header, true);
    root->setFixedVertical(header, true);
    return header;
}

void GridBandedTableView::columnAdded(GridColumnBase *column)
{
    Q_ASSERT(qobject_cast<GridBandedTableColumn *>(column));
    Q_UNUSED(column);
}

// The static cast holds because createOptions() makes this type; an override must keep to it or to
// a class derived from it.
GridBandedTableViewOptions *GridBandedTableView::bandedOptions() const
{
    return static_cast<GridBandedTableViewOptions *>(options());
}

// Like bandedOptions(), this depends on what createHeaderGraphic() makes. Callers here test the
// result for null.
GridBandedTableHeaderGraphic *GridBandedTableView::bandedHeaderGraphic() const
{
    return static_cast<GridBandedTableHeaderGraphic *>(tableHeaderGraphic());
}

GridFieldChooserBandProviderImpl *GridBandedTableView::bandProvider() const
{
    Q_D(const GridBandedTableView);
    return d->bandProvider;
}

GridBandedTableColumn *GridBandedTableView::addColumn(int modelColumn, const QString &caption)
{
    return qobject_cast<GridBandedTableColumn *>(GridViewBase::addColumn(modelColumn, caption));
}

GridBandedTableColumn *GridBandedTableView::addColumnByName(const QString &name, const QString &caption)
{
    return qobject_cast<GridBandedTableColumn *>(GridViewBase::addColumnByName(name, caption));
}

void GridBandedTableView::setModel(QAbstractItemModel *model, const QModelIndex &parent, bool createColumns)
{
    Q_D(GridBandedTableView);
    GridViewUpdateLocker lock(this);
    GridTableView::setModel(model, parent, createColumns);
    if (!model || !createColumns)
        return;
    // A column without band is shown nowhere, so each one the model brought in goes to the first
    // band of the list. That band is added only when there is none, and columns that already have
    // a band keep it.
    for (int i = 0; i < columnCount(); ++i) {
        auto *column = qobject_cast<GridBandedTableColumn *>(this->column(i));
        if (!column || column->bandIndex() != -1)
            continue;
        if (d->bands.isEmpty())
            addBand(QStringLiteral("Band 1"));
        column->setBandIndex(0);
    }
}

// The band tree

GridTableBand *GridBandedTableView::addBand(const QString &caption)
{
    Q_D(GridBandedTableView);
    GridViewUpdateLocker lock(this);
    auto *band = new GridTableBand(this, caption);
    band->createDataBinding();
    // The list of all bands gives the indexes used by callers; the top-level list gives the order
    // shown.
    d->bands.append(band);
    d->topLevelBands.append(band);
    // Showing the band comes before the registration, because reregisterSubtree() passes over an
    // object that has no section yet.
    band->setVisible(true);
    d->reregisterSubtree(band);
    deferWork(ColumnsWork);
    return band;
}

// The band's contents outlive it: child bands lose their parent and columns stay in the view
// without a band, so they are not shown. An index out of range is ignored. The indexes of later
// bands drop by one.
void GridBandedTableView::removeBand(int index)
{
    Q_D(GridBandedTableView);
    if (index < 0 || index >= d->bands.size())
        return;
    GridViewUpdateLocker lock(this);
    GridTableBand *band = d->bands.at(index);
    GridTableBandPrivate *bandPrivate = GridTableBandPrivate::get(band);
    // Both lists are copied, since every child or column that leaves changes the original during
    // the loop.
    const QList<GridTableBand *> children = bandPrivate->childBands;
    for (GridTableBand *child : children)
        child->setParentBandIndex(-1);
    const QList<GridBandedTableColumn *> columns = bandPrivate->columns;
    for (GridBandedTableColumn *column : columns)
        column->setBandIndex(-1);
    // Nothing may keep the band once it is deleted: not its section, nor the
    // chooser's boxes and the popup's check boxes, rebuilt with the columns.
    if (GridTableColumnGraphic *section = band->headerGraphic()) {
        if (GridBandedTableHeaderGraphic *header = bandedHeaderGraphic())
            header->removeBandGraphic(section);
    }
    d->detachBand(band);
    d->bands.removeAt(index);
    delete band;
    deferWork(ColumnsWork);
}

GridTableBand *GridBandedTableView::band(int index) const
{
    Q_D(const GridBandedTableView);
    return d->bands.value(index, nullptr);
}

int GridBandedTableView::bandCount() const
{
    Q_D(const GridBandedTableView);
    return d->bands.size();
}

int GridBandedTableView::bandIndex(const GridTableBand *band) const
{
    Q_D(const GridBandedTableView);
    return d->bands.indexOf(const_cast<GridTableBand *>(band));
}

const QList<GridTableBand *> &GridBandedTableView::topLevelBands() const
{
    Q_D(const GridBandedTableView);
    return d->topLevelBands;
}

// MoveBelow puts the band between the target and its children: target T with children A and B, and
// band X, become T over X over A and B. MoveAbove puts the band in the target's place and makes
// the target its first child. Nothing happens when either band is missing, both are the same, or
// the band is not in this view.
void GridBandedTableView::moveBand(GridTableBand *band, int targetIndex, int mode)
{
    Q_D(GridBandedTableView);
    GridTableBand *target = this->band(targetIndex);
    if (!band || !target || band == target || bandIndex(band) < 0)
        return;
    GridViewUpdateLocker lock(this);
    if (mode == MoveBelow) {
        // A copy, as addChildBand() takes children away from the target while the loop runs.
        const QList<GridTableBand *> children = GridTableBandPrivate::get(target)->childBands;
        for (GridTableBand *child : children) {
            // The band itself stays the target's child, between the target and the others.
            if (child != band)
                band->addChildBand(child);
        }
        target->addChildBand(band);
    } else if (mode == MoveAbove) {
        band->setParentBandIndex(target->parentBandIndex());
        // Fetched only after the band has joined the target's parent, so both are in this list.
        // From A, T, X the band moves to T's place, giving A, X, T; once T goes below X, the order
        // is A, X.
        QList<GridTableBand *> &siblings = d->siblingList(band);
        const int place = siblings.indexOf(target);
        if (place >= 0)
            setColumnVisualIndex(band, place);
        band->addChildBand(target);
        setColumnVisualIndex(target, 0);
    }
    deferWork(ColumnsWork);
}

// Null starts at the top level; a given band is not listed itself, even without children. Hidden
// leaves are included and the order is that shown, left to right, so callers test isColumnShown()
// themselves.
void GridBandedTableView::collectLeafBands(GridTableBand *band, QList<GridTableBand *> *list) const
{
    Q_D(const GridBandedTableView);
    const QList<GridTableBand *> &children = band ? GridTableBandPrivate::get(band)->childBands : d->topLevelBands;
    for (GridTableBand *child : children) {
        if (GridTableBandPrivate::get(child)->childBands.isEmpty())
            list->append(child);
        else
            collectLeafBands(child, list);
    }
}

void GridBandedTableView::setColumnRowIndex(GridBandedTableColumn *column, int row)
{
    Q_D(GridBandedTableView);
    GridBandedTableColumnPrivate *columnPrivate = GridBandedTableColumnPrivate::get(column);
    GridTableBand *band = columnPrivate->band;
    if (!band)
        return;
    GridViewUpdateLocker lock(this);
    // Row walks count from row 0, so a negative request means row 0.
    row = std::max(row, 0);
    // The column is taken out, put behind the last shown column of the rows up to the requested
    // one, and given its row; then the row it left is closed. Take one column alone in row 0 and
    // another in row 1: moving the first to row 1 empties row 0, so both end in row 0.
    const int oldRow = columnPrivate->rowIndex;
    QList<GridBandedTableColumn *> &columns = GridTableBandPrivate::get(band)->columns;
    columns.removeAll(column);
    int rowsInUse = 0;
    int insertAt = 0;
    for (int i = 0; i < columns.size(); ++i) {
        GridBandedTableColumn *other = columns.at(i);
        if (!isColumnShown(other))
            continue;
        const int otherRow = GridBandedTableColumnPrivate::get(other)->rowIndex;
        // One past the highest row of the other shown columns, and the highest row allowed. With
        // others in rows 0 and 1, a request for row 5 gives row 2, so no gap opens.
        rowsInUse = std::max(rowsInUse, otherRow + 1);
        if (otherRow <= row)
            insertAt = i + 1;
    }
    columns.insert(insertAt, column);
    columnPrivate->rowIndex = std::min(row, rowsInUse);
    // Comes after the column has its new row and is back in the list, so that it is counted and
    // shifted with the others.
    d->compactRows(band, oldRow);
    band->fitColumnWidths(nullptr);
    columnsChanged();
}

void GridBandedTableView::insertColumnRow(int row, GridBandedTableColumn *column)
{
    GridTableBand *band = column->band();
    if (!band)
        return;
    GridViewUpdateLocker lock(this);
    column->setGroupIndex(-1);
    row = std::max(row, 0);
    // Every column from this row on moves down by one, the column itself included if it stands
    // there. That leaves the row empty for it to move into.
    for (GridBandedTableColumn *other : GridTableBandPrivate::get(band)->columns) {
        int &index = GridBandedTableColumnPrivate::get(other)->rowIndex;
        if (index >= row)
            ++index;
    }
    column->setRowIndex(row);
}

// Columns and bands as the table view sees them

int GridBandedTableView::columnIndex(GridColumnBase *column) const
{
    // Bands and columns are numbered separately, so the same index can belong to one of each.
    if (GridTableBand *band = asBand(column))
        return bandIndex(band);
    return GridTableView::columnIndex(column);
}

// A band counts as visible by its own flag and section, whatever its parents are. A column needs a
// band and all the bands above it visible as well.
bool GridBandedTableView::isColumnVisible(GridColumnBase *column) const
{
    if (asBand(column))
        return column->columnGraphic() && GridColumnBasePrivate::get(column)->visible;
    if (asColumn(column)) {
        GridTableBand *band = GridBandedTableViewPrivate::owner(column);
        if (!band || !isParentVisible(column))
            return false;
    }
    return GridTableView::isColumnVisible(column);
}

// True when nothing is above the object. isColumnVisible() therefore tests for a missing band
// separately.
bool GridBandedTableView::isParentVisible(GridColumnBase *column) const
{
    for (GridTableBand *up = GridBandedTableViewPrivate::owner(column); up;
         up = GridTableBandPrivate::get(up)->parentBand) {
        if (!isColumnVisible(up))
            return false;
    }
    return true;
}

// A band is shown by making its section and hidden by deleting it, after which the sections below
// it follow. Columns take the table view's way. Without a header there is nowhere to put a
// section, and the call does nothing.
void GridBandedTableView::setColumnVisible(GridColumnBase *column, bool visible)
{
    Q_D(GridBandedTableView);
    GridTableBand *band = asBand(column);
    if (!band) {
        GridTableView::setColumnVisible(column, visible);
        return;
    }
    GridBandedTableHeaderGraphic *header = bandedHeaderGraphic();
    if (!header)
        return;
    GridViewUpdateLocker lock(this);
    GridBandedTableViewOptions *options = bandedOptions();
    QList<GridTableColumnBase *> below;
    d->collectSubtree(band, &below);
    if (visible) {
        GridTableColumnGraphic *section = band->headerGraphic();
        if (!section) {
            section = header->createBandGraphic(band);
            // The stored width is the one saved when the band was last hidden, brought back within
            // the limits.
            section->setWidth(band->clampWidth(band->width()));
        }
        section->setVisible(options->isBandsHeaderVisible());
    } else {
        // An open editor below the band would stay on a cell that is no longer shown.
        if (d->editingColumn != -1 && below.contains(static_cast<GridTableColumnBase *>(this->column(d->editingColumn)))
            && !stopEditing())
            cancelEditing();
        if (GridTableColumnGraphic *section = band->headerGraphic()) {
            // Saved before the section goes, because the live width is lost with it.
            GridTableColumnBasePrivate::get(band)->width = section->width();
            header->removeBandGraphic(section);
        }
    }
    for (GridTableColumnBase *object : qAsConst(below)) {
        GridTableColumnGraphic *section = object->headerGraphic();
        if (!section)
            continue;
        const bool headerShown
            = asBand(object) ? options->isBandsHeaderVisible() : options->isColumnHeaderVisible();
        // Sections whose header is switched off stay as they are, since they must remain hidden.
        if (headerShown)
            section->setVisible(isColumnShown(object));
    }
    deferWork(ColumnsWork);
}

const QFont &GridBandedTableView::columnFont(GridColumnBase *column) const
{
    if (asBand(column))
        return bandedOptions()->bandFont();
    return GridTableView::columnFont(column);
}

const QPen &GridBandedTableView::columnPen(GridColumnBase *column) const
{
    if (asBand(column))
        return bandedOptions()->bandPen();
    return GridTableView::columnPen(column);
}

// Null is taken as a column: the header's layout passes it to get the height of a column row.
int GridBandedTableView::columnRowHeight(GridColumnBase *column)
{
    Q_D(GridBandedTableView);
    if (asBand(column))
        return std::max(d->bandSectionHeight(), bandedOptions()->bandMinimumHeight());
    return GridTableView::columnRowHeight(column);
}

// Walks the leaf bands from left to right. Up to and including the column's own band each leaf is
// asked for what follows the column; after that null asks for the leaf's first. So the last column
// of one band leads to the first of the next shown band. Null as the column starts from the very
// first.
GridTableColumnBase *GridBandedTableView::nextVisibleColumn(GridTableColumnBase *column) const
{
    QList<GridTableBand *> leaves;
    collectLeafBands(nullptr, &leaves);
    GridTableBand *own = column ? GridBandedTableViewPrivate::owner(column) : nullptr;
    bool passedOwn = !column;
    auto *self = const_cast<GridBandedTableView *>(this);
    for (GridTableBand *leaf : qAsConst(leaves)) {
        if (!self->isColumnShown(leaf))
            continue;
        if (GridTableColumnBase *next = leaf->nextVisibleColumn(passedOwn ? nullptr : column))
            return next;
        if (leaf == own)
            passedOwn = true;
    }
    return nullptr;
}

// The mirror of nextVisibleColumn(): leaves are taken from the right, and after the own band each
// is asked for its last column.
GridTableColumnBase *GridBandedTableView::previousVisibleColumn(GridTableColumnBase *column) const
{
    QList<GridTableBand *> leaves;
    collectLeafBands(nullptr, &leaves);
    GridTableBand *own = column ? GridBandedTableViewPrivate::owner(column) : nullptr;
    bool passedOwn = !column;
    auto *self = const_cast<GridBandedTableView *>(this);
    for (int i = leaves.size() - 1; i >= 0; --i) {
        GridTableBand *leaf = leaves.at(i);
        if (!self->isColumnShown(leaf))
            continue;
        if (GridTableColumnBase *previous = leaf->previousVisibleColumn(passedOwn ? nullptr : column))
            return previous;
        if (leaf == own)
            passedOwn = true;
    }
    return nullptr;
}

GridTableColumnBase *GridBandedTableView::nextSiblingColumn(GridTableColumnBase *column) const
{
    QList<GridTableColumnBase *> siblings;
    collectVisibleColumns(column, &siblings);
    const int at = siblings.indexOf(column);
    // A column that is not shown is not in the list. Without the test its index -1 would give the
    // first sibling as its neighbour.
    return at < 0 ? nullptr : siblings.value(at + 1, nullptr);
}

GridTableColumnBase *GridBandedTableView::previousSiblingColumn(GridTableColumnBase *column) const
{
    QList<GridTableColumnBase *> siblings;
    collectVisibleColumns(column, &siblings);
    const int at = siblings.indexOf(column);
    return at <= 0 ? nullptr : siblings.at(at - 1);
}

// The place counts hidden siblings too, and for a column all rows of its band. It is therefore not
// an index into what collectVisibleColumns() gives.
int GridBandedTableView::columnVisualIndex(GridColumnBase *column) const
{
    Q_D(const GridBandedTableView);
    if (GridTableBand *band = asBand(column)) {
        const GridTableBand *parent = GridTableBandPrivate::get(band)->parentBand;
        return (parent ? GridTableBandPrivate::get(parent)->childBands : d->topLevelBands).indexOf(band);
    }
    if (GridBandedTableColumn *bandedColumn = asColumn(column)) {
        const GridTableBand *band = GridBandedTableColumnPrivate::get(bandedColumn)->band;
        return band ? GridTableBandPrivate::get(band)->columns.indexOf(bandedColumn) : -1;
    }
    return -1;
}

// Reorders within the present list only: neither the parent, the band nor the band row changes. An
// index outside the list is ignored, not clamped.
void GridBandedTableView::setColumnVisualIndex(GridColumnBase *column, int index)
{
    Q_D(GridBandedTableView);
    if (GridTableBand *band = asBand(column)) {
        QList<GridTableBand *> &siblings = d->siblingList(band);
        const int from = siblings.indexOf(band);
        if (from < 0 || index < 0 || index >= siblings.size())
            return;
        GridViewUpdateLocker lock(this);
        siblings.move(from, index);
        deferWork(ColumnsWork);
    } else if (GridBandedTableColumn *bandedColumn = asColumn(column)) {
        GridTableBand *band = GridBandedTableColumnPrivate::get(bandedColumn)->band;
        if (!band)
            return;
        QList<GridBandedTableColumn *> &columns = GridTableBandPrivate::get(band)->columns;
        const int from = columns.indexOf(bandedColumn);
        if (from < 0 || index < 0 || index >= columns.size())
            return;
        GridViewUpdateLocker lock(this);
        columns.move(from, index);
        deferWork(ColumnsWork);
    }
}

int GridBandedTableView::lastVisualIndex(GridTableColumnBase *column) const
{
    Q_D(const GridBandedTableView);
    if (GridTableBand *band = asBand(column)) {
        const GridTableBand *parent = GridTableBandPrivate::get(band)->parentBand;
        return int((parent ? GridTableBandPrivate::get(parent)->childBands : d->topLevelBands).size()) - 1;
    }
    if (GridTableBand *band = GridBandedTableViewPrivate::owner(column))
        return int(GridTableBandPrivate::get(band)->columns.size()) - 1;
    return -1;
}

int GridBandedTableView::columnRowSpan(GridColumnBase *column) const
{
    GridBandedTableColumn *bandedColumn = asColumn(column);
    return bandedColumn ? GridBandedTableColumnPrivate::get(bandedColumn)->rowSpan : 1;
}

void GridBandedTableView::setColumnRowSpan(GridColumnBase *column, int span)
{
    GridBandedTableColumn *bandedColumn = asColumn(column);
    if (!bandedColumn)
        return;
    GridViewUpdateLocker lock(this);
    GridBandedTableColumnPrivate::get(bandedColumn)->rowSpan = span;
    columnsChanged();
}

int GridBandedTableView::columnRowIndex(GridColumnBase *column) const
{
    GridBandedTableColumn *bandedColumn = asColumn(column);
    return bandedColumn ? GridBandedTableColumnPrivate::get(bandedColumn)->rowIndex : 0;
}

// Siblings are the shown bands under the same parent, or the shown columns in the same row of the
// same band. The list is cleared first, so it comes back empty for a column without band.
void GridBandedTableView::collectVisibleColumns(GridTableColumnBase *column, QList<GridTableColumnBase *> *list) const
{
    Q_D(const GridBandedTableView);
    list->clear();
    auto *self = const_cast<GridBandedTableView *>(this);
    if (GridTableBand *band = asBand(column)) {
        const GridTableBand *parent = GridTableBandPrivate::get(band)->parentBand;
        for (GridTableBand *sibling : parent ? GridTableBandPrivate::get(parent)->childBands : d->topLevelBands) {
            if (self->isColumnShown(sibling))
                list->append(sibling);
        }
    } else if (GridBandedTableColumn *bandedColumn = asColumn(column)) {
        const GridTableBand *band = GridBandedTableColumnPrivate::get(bandedColumn)->band;
        if (!band)
            return;
        const int row = GridBandedTableColumnPrivate::get(bandedColumn)->rowIndex;
        for (GridBandedTableColumn *other : GridTableBandPrivate::get(band)->columns) {
            if (GridBandedTableColumnPrivate::get(other)->rowIndex == row && self->isColumnShown(other))
                list->append(other);
        }
    }
}

// Sizing and widths

GridTableColumnBase *GridBandedTableView::leftSizingColumn(GridTableColumnBase *column) const
{
    // Dragging a left edge sizes whatever is to the left of it. The first column of a row has no
    // such sibling, so the walk climbs: in the second of two top-level bands it ends at the first
    // band.
    GridTableColumnBase *previous = previousSiblingColumn(column);
    for (GridTableColumnBase *up = GridBandedTableViewPrivate::owner(column); !previous && up;
         up = GridBandedTableViewPrivate::owner(up))
        previous = previousSiblingColumn(up);
    // A left edge never sizes across into the right-fixed bands.
    if (previous && columnFixedKind(column) == GridTableColumnBase::FixedRight
        && columnFixedKind(previous) != GridTableColumnBase::FixedRight)
        return nullptr;
    return previous;
}

GridTableColumnBase *GridBandedTableView::rightSizingColumn(GridTableColumnBase *column) const
{
    return column;
}

bool GridBandedTableView::isColumnRowResizable(GridColumnBase *column) const
{
    return !asBand(column) && isColumnRowSizingAllowed(column);
}

bool GridBandedTableView::isColumnRowSizingAllowed(GridColumnBase *column) const
{
    GridBandedTableColumn *bandedColumn = asColumn(column);
    return bandedColumn && bandedOptions()->isColumnRowSizingEnabled()
        && GridBandedTableColumnPrivate::get(bandedColumn)->rowSizingEnabled;
}

// Without auto width the sizing options alone decide. With it an object needs a neighbour to its
// right to give or take width, so a last one asks its band, and that band its parent. The last
// top-level band has none and answers false.
bool GridBandedTableView::isColumnResizable(GridTableColumnBase *column) const
{
    if (!isColumnSizingAllowed(column))
        return false;
    if (!options()->isColumnAutoWidth())
        return true;
    // The last column of a row takes its band's edge: sizing it sizes the band, if that may be sized.
    if (!column->isLastVisible())
        return true;
    GridTableBand *up = GridBandedTableViewPrivate::owner(column);
    return up ? isColumnResizable(up) : false;
}

int GridBandedTableView::columnFixedKind(GridTableColumnBase *column) const
{
    // Only the top-level band's kind counts, so a band and everything below it are fixed together.
    GridTableBand *top = GridBandedTableViewPrivate::topLevelBand(column);
    return top ? GridTableColumnBasePrivate::get(top)->fixedKind : GridTableColumnBase::NotFixed;
}

void GridBandedTableView::setColumnFixedKind(GridTableColumnBase *column, int kind)
{
    Q_D(GridBandedTableView);
    // Fixing any column or nested band fixes its whole top-level band. A column without band has
    // nothing to fix.
    GridTableBand *top = GridBandedTableViewPrivate::topLevelBand(column);
    if (!top)
        return;
    GridViewUpdateLocker lock(this);
    GridTableView::setColumnFixedKind(top, kind);
    d->reregisterSubtree(top);
}

void GridBandedTableView::fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const
{
    Q_D(const GridBandedTableView);
    *lastLeft = nullptr;
    *firstRight = nullptr;
    auto *self = const_cast<GridBandedTableView *>(this);
    // The left bound is overwritten by each left-fixed band, so the last one stays; the right
    // bound is taken once, from the first right-fixed band.
    for (GridTableBand *band : d->topLevelBands) {
        if (!self->isColumnShown(band))
            continue;
        const int kind = GridTableColumnBasePrivate::get(band)->fixedKind;
        if (kind == GridTableColumnBase::FixedLeft)
            *lastLeft = band;
        else if (kind == GridTableColumnBase::FixedRight && !*firstRight)
            *firstRight = band;
    }
}

// Carries a new width up the tree. Under auto width the siblings are first refitted inside the
// owner; then the owner gets the sum of the row. Without auto width, columns of 100 and 60 in a
// band of 160 give 180 once the first is sized to 120. A top-level band has no owner: under auto
// width the other bands make up the difference.
void GridBandedTableView::columnWidthChanged(GridTableColumnBase *column)
{
    Q_D(GridBandedTableView);
    const bool autoWidth = options()->isColumnAutoWidth();
    GridTableBand *up = GridBandedTableViewPrivate::owner(column);
    if (up) {
        if (autoWidth) {
            if (GridBandedTableColumn *bandedColumn = asColumn(column))
                up->fitColumnWidths(bandedColumn);
            else if (GridTableBand *band = asBand(column))
                up->fitChildBandWidths(columnVisualIndex(band));
        }
        QList<GridTableColumnBase *> row;
        collectVisibleColumns(column, &row);
        int sum = 0;
        for (GridTableColumnBase *object : qAsConst(row))
            sum += GridBandedTableViewPrivate::currentWidth(object);
        setColumnWidth(up, sum);
    } else if (autoWidth && asBand(column)) {
        QList<GridTableColumnBase *> tops;
        collectVisibleColumns(column, &tops);
        d->distributeColumnWidths(tops, tops.indexOf(column), dataAreaWidth());
        // All top-level bands may have a new width now, so each one's contents are fitted again,
        // not just those of the sized band.
        for (GridTableBand *band : qAsConst(d->topLevelBands)) {
            band->fitChildBandWidths(-1);
            band->fitColumnWidths(nullptr);
        }
    }
    d->resetRowHeightCache();
}

// Objects inside a band share that band's width; the table view's answer holds only at the top.
int GridBandedTableView::availableColumnWidth(GridTableColumnBase *column) const
{
    if (GridTableBand *up = GridBandedTableViewPrivate::owner(column))
        return GridBandedTableViewPrivate::currentWidth(up);
    return GridTableView::availableColumnWidth(column);
}

// Child bands stand side by side, so their minimums add up. Columns are stacked in rows, so only
// the widest row counts: row 0 with 30 and 40 and row 1 with 50 need 70.
int GridBandedTableView::columnMinWidth(const GridTableColumnBase *column) const
{
    GridTableBand *band = asBand(column);
    if (!band)
        return GridTableView::columnMinWidth(column);
    const GridTableBandPrivate *bandPrivate = GridTableBandPrivate::get(band);
    int width = 0;
    for (GridTableBand *child : bandPrivate->childBands)
        width += columnMinWidth(child);
    QMap<int, int> rows;
    auto *self = const_cast<GridBandedTableView *>(this);
    for (GridBandedTableColumn *other : bandPrivate->columns) {
        if (self->isColumnShown(other))
            rows[GridBandedTableColumnPrivate::get(other)->rowIndex] += other->minWidth();
    }
    int widest = 0;
    for (int sum : qAsConst(rows))
        widest = std::max(widest, sum);
    width += widest;
    return width == 0 ? MinimumBandWidth : width;
}

int GridBandedTableView::columnMaxWidth(const GridTableColumnBase *column) const
{
    if (!options()->isColumnAutoWidth())
        return GridTableView::columnMaxWidth(column);
    // Under auto width an object may grow by the room left at every level above it too. A column
    // now 100 wide with a table view maximum of 150, in a band now 300 wide with a maximum of 320,
    // may reach 100 + 50 + 20 = 170.
    int width = GridBandedTableViewPrivate::currentWidth(column);
    for (const GridTableColumnBase *object = column; object; object = GridBandedTableViewPrivate::owner(object))
        width += GridTableView::columnMaxWidth(object) - GridBandedTableViewPrivate::currentWidth(object);
    return width;
}

// As with dragging and sizing below, a band needs both the view's band option and its own flag,
// while columns keep the table view's rule.
bool GridBandedTableView::isColumnRemovingAllowed(GridColumnBase *column) const
{
    if (GridTableBand *band = asBand(column))
        return bandedOptions()->isBandRemovingEnabled() && band->isRemovingEnabled();
    return GridTableView::isColumnRemovingAllowed(column);
}

bool GridBandedTableView::isColumnDraggingAllowed(GridColumnBase *column) const
{
    if (GridTableBand *band = asBand(column))
        return bandedOptions()->isBandDraggingEnabled() && band->isDraggingEnabled();
    return GridTableView::isColumnDraggingAllowed(column);
}

bool GridBandedTableView::isColumnSizingAllowed(GridColumnBase *column) const
{
    if (GridTableBand *band = asBand(column))
        return bandedOptions()->isBandSizingEnabled() && band->isSizingEnabled();
    return GridTableView::isColumnSizingAllowed(column);
}

bool GridBandedTableView::columnHasGroupIndent(const GridColumnBase *column) const
{
    if (!asColumn(column) || !GridTableView::columnHasGroupIndent(column))
        return false;
    for (GridTableBand *up = GridBandedTableViewPrivate::owner(column); up;
         up = GridTableBandPrivate::get(up)->parentBand) {
        // The table view's test is called by name, because this override answers false for every
        // band and the indent would never show.
        if (!GridTableView::columnHasGroupIndent(up))
            return false;
    }
    // A column without band is shown nowhere.
    return GridBandedTableViewPrivate::owner(column) != nullptr;
}

int GridBandedTableView::rowLineCount() const
{
    Q_D(const GridBandedTableView);
    // Counted by the header's layoutColumns(), so the value is that of the last layout: the most
    // lines in any shown leaf band, row spans included.
    return d->bandLineCount;
}

} // namespace Tavlon
