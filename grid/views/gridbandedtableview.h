#pragma once

#include "gridtableview.h"
#include "tvlexport.h"

namespace Tavlon {

class GridBandedTableColumn;
class GridBandedTableHeaderGraphic;
class GridBandedTableViewOptions;
class GridBandedTableViewPrivate;
class GridFieldChooserBandProviderImpl;
class GridTableBand;

// A table view whose columns sit in bands. Bands form a tree; only leaf
// bands hold columns, arranged in band rows, and the header shows the band
// sections above the column sections. Rows, cells, editing, sorting and
// grouping work as in the table view.
class TVL_EXPORT GridBandedTableView : public GridTableView
{
    Q_OBJECT

public:
    // How moveBand places the band relative to the target, as a drop on its
    // upper or lower part; layouts and drops use these numbers.
    enum BandMove { MoveAbove = 3, MoveBelow = 4 };
    Q_ENUM(BandMove)

    static GridBandedTableView *create(Grid *grid);
    ~GridBandedTableView() override;

    GridBandedTableViewOptions *bandedOptions() const;
    GridBandedTableHeaderGraphic *bandedHeaderGraphic() const;
    GridFieldChooserBandProviderImpl *bandProvider() const;

    GridBandedTableColumn *addColumn(int modelColumn, const QString &caption = QString());
    GridBandedTableColumn *addColumnByName(const QString &name, const QString &caption = QString());

    // A new shown top-level band at the end of the band list.
    GridTableBand *addBand(const QString &caption);
    // Its child bands become top-level bands and its columns are left without
    // band; the indexes of later bands drop by one.
    void removeBand(int index);
    GridTableBand *band(int index) const;
    int bandCount() const;
    int bandIndex(const GridTableBand *band) const;
    // The bands without parent, in visual order.
    const QList<GridTableBand *> &topLevelBands() const;
    // A BandMove: MoveBelow makes the band the target's child and the
    // target's children the band's; MoveAbove puts the band in the target's
    // place with the target as its first child.
    void moveBand(GridTableBand *band, int targetIndex, int mode);
    // Appends every band without child bands below the band (below all
    // top-level bands for null), depth first in visual order.
    void collectLeafBands(GridTableBand *band, QList<GridTableBand *> *list) const;
    // Moves the column to the band row; a row past the last opens one new
    // row, a negative one means row 0. The emptied row closes.
    void setColumnRowIndex(GridBandedTableColumn *column, int row);
    // Opens a new band row at the row for the column alone.
    void insertColumnRow(int row, GridBandedTableColumn *column);
    virtual bool isColumnRowSizingAllowed(GridColumnBase *column) const;

    void setModel(
        QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), bool createColumns = true) override;
    void createGraphics() override;
    int columnIndex(GridColumnBase *column) const override;
    bool isColumnVisible(GridColumnBase *column) const override;
    void setColumnVisible(GridColumnBase *column, bool visible) override;
    const QFont &columnFont(GridColumnBase *column) const override;
    const QPen &columnPen(GridColumnBase *column) const override;
    int columnRowHeight(GridColumnBase *column) override;
    GridTableColumnBase *nextVisibleColumn(GridTableColumnBase *column) const override;
    GridTableColumnBase *previousVisibleColumn(GridTableColumnBase *column) const override;
    GridTableColumnBase *nextSiblingColumn(GridTableColumnBase *column) const override;
    GridTableColumnBase *previousSiblingColumn(GridTableColumnBase *column) const override;
    bool isParentVisible(GridColumnBase *column) const override;
    int columnVisualIndex(GridColumnBase *column) const override;
    void setColumnVisualIndex(GridColumnBase *column, int index) override;
    int columnRowSpan(GridColumnBase *column) const override;
    void setColumnRowSpan(GridColumnBase *column, int span) override;
    int columnRowIndex(GridColumnBase *column) const override;
    GridTableColumnBase *leftSizingColumn(GridTableColumnBase *column) const override;
    GridTableColumnBase *rightSizingColumn(GridTableColumnBase *column) const override;
    bool isColumnRowResizable(GridColumnBase *column) const override;
    bool isColumnResizable(GridTableColumnBase *column) const override;
    int columnFixedKind(GridTableColumnBase *column) const override;
    void setColumnFixedKind(GridTableColumnBase *column, int kind) override;
    void collectVisibleColumns(GridTableColumnBase *column, QList<GridTableColumnBase *> *list) const override;
    int lastVisualIndex(GridTableColumnBase *column) const override;
    void columnWidthChanged(GridTableColumnBase *column) override;
    int availableColumnWidth(GridTableColumnBase *column) const override;
    int columnMinWidth(const GridTableColumnBase *column) const override;
    int columnMaxWidth(const GridTableColumnBase *column) const override;
    void fixedColumnBounds(GridTableColumnBase **lastLeft, GridTableColumnBase **firstRight) const override;
    bool isColumnRemovingAllowed(GridColumnBase *column) const override;
    bool isColumnDraggingAllowed(GridColumnBase *column) const override;
    bool isColumnSizingAllowed(GridColumnBase *column) const override;
    bool columnHasGroupIndent(const GridColumnBase *column) const override;
    int rowLineCount() const override;

protected:
    explicit GridBandedTableView(Grid *grid);
    GridBandedTableView(GridBandedTableViewPrivate &dd, Grid *grid);

    GridColumnBase *createColumn(int modelColumn, const QString &caption) override;
    GridViewOptions *createOptions() override;
    GridViewGraphic *createViewGraphic() override;
    GridHeaderPanelGraphic *createHeaderGraphic() override;
    void columnAdded(GridColumnBase *column) override;

    // The layout document: the bands come first, and each column adds its band, row and span. Loading
    // creates no band: the document's bands must already be there.
    bool writeColumns(QXmlStreamWriter &writer) override;
    bool readColumns(QXmlStreamReader &reader) override;
    void writeColumnData(GridTableColumn *column, QXmlStreamWriter &writer) override;
    bool readColumnData(GridTableColumn *column, QXmlStreamReader &reader) override;

private:
    Q_DECLARE_PRIVATE(GridBandedTableView)
    friend class GridTableBand;
    friend class GridBandedTableColumn;
    friend class GridBandedTableHeaderGraphic;
};

} // namespace Tavlon
