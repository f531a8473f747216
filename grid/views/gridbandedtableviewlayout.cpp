// The banded view's layout document: the band tree before the columns, and each column's band, row and span.

#include "gridbandedtableview.h"
#include "gridbandedtableview_p.h"

#include "gridsortentry.h"
#include "gridtablelayoutdocument_p.h"

#include <QMultiMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Tavlon {

using namespace GridLayoutDocument;

namespace {

// The span sizing divides by it, and the README's Limits cap it.
constexpr int MaxRowSpan = 1000;

} // namespace

// Each band is written as an empty element with its place in the tree, its width and the
// attributes it shares with columns. The bands go out before the columns because readColumns takes
// them in that order, and a column can only be put in its band once the band tree stands.
bool GridBandedTableView::writeColumns(QXmlStreamWriter &writer)
{
    Q_D(GridBandedTableView);
    // As for columns: equal visual indexes (siblings of different parents) come out in reverse list order.
    QMultiMap<int, GridTableBand *> byVisual;
    for (GridTableBand *band : qAsConst(d->bands))
        byVisual.insert(band->visualIndex(), band);
    writer.writeStartElement(QStringLiteral("Tavlon:Bands"));
    // The id names the band, not its place in the document. With top-level bands 0 and 1 at visual
    // 0 and 1, and band 2 as the first child of band 0, the ids come out as 2, 0, 1. Among
    // siblings the visual indexes still ascend, so on loading the earlier positions are filled
    // first.
    for (auto it = byVisual.cbegin(); it != byVisual.cend(); ++it) {
        GridTableBand *band = it.value();
        writer.writeStartElement(QStringLiteral("Tavlon:Band"));
        // The id is the position in the band list, and readColumns looks the band up by it. A
        // layout therefore fits only a view whose bands were added in the same order.
        writer.writeAttribute(QStringLiteral("id"), number(d->bands.indexOf(band)));
        writer.writeAttribute(QStringLiteral("bid"), number(band->parentBandIndex()));
        writer.writeAttribute(QStringLiteral("width"), number(band->width()));
        writer.writeAttribute(QStringLiteral("visual"), number(band->visualIndex()));
        writeColumnAttributes(band, writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return GridTableView::writeColumns(writer);
}

// Adds BandedData right after what the table view writes for the column. readColumnData expects
// exactly this sequence, so the two methods must change together. A column of another class gets
// no BandedData.
void GridBandedTableView::writeColumnData(GridTableColumn *column, QXmlStreamWriter &writer)
{
    GridTableView::writeColumnData(column, writer);
    auto *bandedColumn = qobject_cast<GridBandedTableColumn *>(column);
    if (!bandedColumn)
        return;
    writer.writeStartElement(QStringLiteral("Tavlon:BandedData"));
    writer.writeAttribute(QStringLiteral("bid"), number(bandedColumn->bandIndex()));
    writer.writeAttribute(QStringLiteral("rindex"), number(bandedColumn->rowIndex()));
    writer.writeAttribute(QStringLiteral("rspan"), number(bandedColumn->rowSpan()));
    writer.writeEndElement();
}

// Applies each band as it is read and stops with false at the first value it cannot take. Bands
// handled before that keep their new parent, width and position, as nothing is rolled back here.
bool GridBandedTableView::readColumns(QXmlStreamReader &reader)
{
    Q_D(GridBandedTableView);
    if (!nextIsStart(reader, QStringLiteral("Bands")))
        return false;
    // Steps to the first band, or straight to the end element when there are no bands, which skips
    // the loop. Text between the elements, even whitespace, is a token of its own: it ends the
    // loop and makes the load fail.
    reader.readNext();
    while (reader.tokenType() == QXmlStreamReader::StartElement) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const IntAttribute id = intAttribute(attributes, QStringLiteral("id"));
        // The id is required, and it is checked before it indexes the list. With three bands, 0 to
        // 2 pass and 3 fails.
        if (!id.present || !id.valid || id.value < 0 || id.value >= d->bands.size())
            return false;
        GridTableBand *band = d->bands.at(id.value);
        // A parent index of no band is ignored by setParentBandIndex.
        const IntAttribute parent = intAttribute(attributes, QStringLiteral("bid"));
        if (!parent.valid)
            return false;
        if (parent.present)
            band->setParentBandIndex(parent.value);
        const IntAttribute width = intAttribute(attributes, QStringLiteral("width"));
        if (!width.valid)
            return false;
        if (width.present)
            band->setWidth(width.value);
        const IntAttribute visual = intAttribute(attributes, QStringLiteral("visual"));
        // The range is that of the sibling list after the parent was set above, so the parent has
        // to come first. A band moved below a parent with two other children may take 0 to 2,
        // whatever the number of top-level bands.
        if (!visual.valid
            || (visual.present && (visual.value < 0 || visual.value >= d->siblingList(band).size())))
            return false;
        if (visual.present)
            band->setVisualIndex(visual.value);
        // The shared attributes are read while the reader still stands on the band's start
        // element; nextIsEnd moves on only after that. A nested element is refused, since the tree
        // is told by bid alone.
        if (!readColumnAttributes(band, reader) || !nextIsEnd(reader))
            return false;
        reader.readNext();
    }
    // The loop also ends on a parse error or stray text. Only an end element lets the table view
    // go on to read the columns.
    return reader.tokenType() == QXmlStreamReader::EndElement && GridTableView::readColumns(reader);
}

// Reads TabularData itself instead of calling the table view's method, because the visual index
// has to be held back. Band, row, span and visual index are then applied in that order, each
// counting within the one before or within the band. As in readColumns, values applied before a
// failure stay.
bool GridBandedTableView::readColumnData(GridTableColumn *column, QXmlStreamReader &reader)
{
    Q_D(GridBandedTableView);
    auto *bandedColumn = qobject_cast<GridBandedTableColumn *>(column);
    if (!bandedColumn || !nextIsStart(reader, QStringLiteral("TabularData")))
        return false;
    const QXmlStreamAttributes tabular = reader.attributes();
    // The visual index counts in the band the column ends in: it waits for the band, row and span below.
    const IntAttribute visual = intAttribute(tabular, QStringLiteral("visual"));
    if (!visual.valid)
        return false;
    const IntAttribute width = intAttribute(tabular, QStringLiteral("width"));
    if (!width.valid)
        return false;
    if (width.present && width.value != column->width())
        column->setWidth(width.value);
    const IntAttribute order = intAttribute(tabular, QStringLiteral("sortOrder"));
    // The range test relies on NoSort being the lowest and Ascending the highest of the sort order
    // values.
    if (!order.valid
        || (order.present && (order.value < GridSortEntry::NoSort || order.value > GridSortEntry::Ascending)))
        return false;
    if (order.present && order.value != column->sortOrder())
        column->setSortOrder(order.value);
    const IntAttribute group = intAttribute(tabular, QStringLiteral("group"));
    if (!group.valid || (group.present && group.value < -1))
        return false;
    // Grouping is only noted here, -1 included; this method does not group the column.
    if (group.present)
        d->layoutGroups.append(qMakePair(column, group.value));
    if (!nextIsEnd(reader) || !nextIsStart(reader, QStringLiteral("BandedData")))
        return false;

    const QXmlStreamAttributes banded = reader.attributes();
    // A band index of no band takes the column out of its band.
    const IntAttribute bandIndex = intAttribute(banded, QStringLiteral("bid"));
    if (!bandIndex.valid)
        return false;
    // The band is set before the row, as a row index means a row of the column's current band.
    if (bandIndex.present && bandIndex.value != bandedColumn->bandIndex())
        bandedColumn->setBandIndex(bandIndex.value);
    // The band row walks count up from row 0.
    const IntAttribute row = intAttribute(banded, QStringLiteral("rindex"));
    if (!row.valid || (row.present && row.value < 0))
        return false;
    if (row.present && row.value != bandedColumn->rowIndex())
        bandedColumn->setRowIndex(row.value);
    const IntAttribute span = intAttribute(banded, QStringLiteral("rspan"));
    if (!span.valid || (span.present && (span.value < 1 || span.value > MaxRowSpan)))
        return false;
    if (span.present && span.value != bandedColumn->rowSpan())
        bandedColumn->setRowSpan(span.value);

    if (visual.present) {
        // Without band the only position is -1.
        const GridTableBand *band = bandedColumn->band();
        // The limit is the number of columns in the whole band, not in the column's row: a band
        // with four columns takes 0 to 3.
        if (band ? visual.value < 0 || visual.value >= band->columns().size() : visual.value != -1)
            return false;
        // The current index is asked for only now, since the band and row changes above may have
        // shifted it.
        if (visual.value != column->visualIndex())
            column->setVisualIndex(visual.value);
    }
    return nextIsEnd(reader);
}

} // namespace Tavlon
