// The table view's layout document: writing it, and the strict reader that takes only what the writer makes.

#include "gridtableview.h"
#include "gridtableview_p.h"

#include "gridmodelcontroller.h"
#include "gridsortentry.h"
#include "gridtablecolumn.h"
#include "gridtablelayoutdocument_p.h"
#include "modeldatabinding.h"

#include <QMultiMap>
#include <QScopedValueRollback>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Tavlon {

namespace GridLayoutDocument {

QString number(int value)
{
    // The %1 form ignores the locale, so a layout saved under one language setting holds no group
    // separators and parses under any other.
    return QString("%1").arg(value);
}

// Reports an attribute as three facts, so callers can tell an absent one from a broken one. An
// absent name returns the struct's defaults untouched, and the readers below skip a setting whose
// present flag is off.
IntAttribute intAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    IntAttribute result;
    if (!attributes.hasAttribute(name))
        return result;
    result.present = true;
    // Base 10 is strict: "12" gives 12 and valid, while "0x12", "abc", an empty text or a number
    // beyond the int range gives 0 and clears valid.
    result.value = attributes.value(name).toInt(&result.valid, 10);
    return result;
}

// Consumes exactly one token even when it does not match, so a failed test cannot be retried with
// another name. Whitespace or a comment between two elements is a token of its own and fails the
// test, so an indented document is refused. The name compared is the local one: the writer's
// prefix is not part of it.
bool nextIsStart(QXmlStreamReader &reader, const QString &localName)
{
    return reader.readNext() == QXmlStreamReader::StartElement && reader.name() == localName;
}

// Also consumes one token. The element's name needs no test, because the parser itself reports
// mismatched tags as an error.
bool nextIsEnd(QXmlStreamReader &reader)
{
    return reader.readNext() == QXmlStreamReader::EndElement;
}

} // namespace GridLayoutDocument

using namespace GridLayoutDocument;

bool GridTableView::saveLayout(QXmlStreamWriter &writer)
{
    writer.writeStartDocument();
    // Written before the root element is opened, the declaration is held back and lands on that
    // element. Without it the prefix used in the tag names would be undeclared and a
    // namespace-aware reader would fail.
    writer.writeNamespace(QString::fromLatin1(NamespaceUri), QStringLiteral("Tavlon"));
    writer.writeStartElement(QStringLiteral("Tavlon:GridStorage"));
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("layout"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    writeColumns(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    // A device that refuses the bytes shows only here.
    return !writer.hasError();
}

// Applies the document while reading it. A false result therefore does not mean that nothing
// changed: columns read before the error keep their new settings. The reader must stand at its
// very beginning, since the first token has to be the document start.
bool GridTableView::loadLayout(QXmlStreamReader &reader)
{
    Q_D(GridTableView);
    // Both updates close on every exit, so what was applied is laid out.
    GridViewUpdateLocker viewLock(this);
    // Declared second, so it is released first: the controller finishes its update while the view
    // is still locked.
    ControllerUpdateLocker controllerLock(controller());
    if (reader.readNext() != QXmlStreamReader::StartDocument || !nextIsStart(reader, QStringLiteral("GridStorage")))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    // Both values must match exactly; a missing attribute compares as empty and is refused too.
    if (attributes.value(QStringLiteral("type")) != QLatin1String("layout")
        || attributes.value(QStringLiteral("version")) != QLatin1String("1.1"))
        return false;
    bool read;
    {
        // The flag is up only while the columns are read and falls back at the end of this block,
        // before the two locks are released.
        QScopedValueRollback<bool> loading(d->loadingLayout, true);
        read = readColumns(reader);
    }
    // After the columns only the root's end tag and the document end may follow. The tests stop at
    // the first failure, so no token is read after an error.
    return read && nextIsEnd(reader) && reader.readNext() == QXmlStreamReader::EndDocument;
}

bool GridTableView::writeColumns(QXmlStreamWriter &writer)
{
    // A multi-map walks equal keys newest first: ties come out in reverse list order.
    QMultiMap<int, GridTableColumn *> byVisual;
    // Keying by visual index puts the columns in the document in ascending display order, whatever
    // order the list has. Columns of another class are left out.
    for (GridColumnBase *base : visualColumns()) {
        if (auto *column = qobject_cast<GridTableColumn *>(base))
            byVisual.insert(column->visualIndex(), column);
    }
    writer.writeStartElement(QStringLiteral("Tavlon:Columns"));
    for (auto it = byVisual.cbegin(); it != byVisual.cend(); ++it) {
        GridTableColumn *column = it.value();
        writer.writeStartElement(QStringLiteral("Tavlon:Column"));
        writer.writeAttribute(
            QStringLiteral("id"), number(column->dataBinding() ? column->dataBinding()->column() : -1));
        // Has to come before writeColumnData: opening the nested element closes this start tag,
        // and attributes can no longer be added to it.
        writeColumnAttributes(column, writer);
        writeColumnData(column, writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return true;
}

void GridTableView::writeColumnData(GridTableColumn *column, QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("Tavlon:TabularData"));
    writer.writeAttribute(QStringLiteral("visual"), number(column->visualIndex()));
    writer.writeAttribute(QStringLiteral("width"), number(column->width()));
    writer.writeAttribute(QStringLiteral("sortOrder"), number(column->sortOrder()));
    writer.writeAttribute(QStringLiteral("group"), number(column->groupIndex()));
    writer.writeEndElement();
}

void GridTableView::writeColumnAttributes(GridColumnBase *column, QXmlStreamWriter &writer)
{
    writer.writeAttribute(QStringLiteral("iconApperance"), number(column->iconApperance()));
    writer.writeAttribute(QStringLiteral("textAlignment"), number(int(column->textAlignment())));
    writer.writeAttribute(QStringLiteral("textElideMode"), number(column->textElideMode()));
    writer.writeAttribute(QStringLiteral("visible"), number(column->isVisible() ? 1 : 0));
}

// Works on the start tag the reader already stands on and consumes no token. Each value is checked
// just before it is applied, so a bad "visible" is found after icon, alignment and elide mode have
// been set.
bool GridTableView::readColumnAttributes(GridColumnBase *column, QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const IntAttribute icon = intAttribute(attributes, QStringLiteral("iconApperance"));
    const IntAttribute alignment = intAttribute(attributes, QStringLiteral("textAlignment"));
    const IntAttribute elide = intAttribute(attributes, QStringLiteral("textElideMode"));
    const IntAttribute visible = intAttribute(attributes, QStringLiteral("visible"));
    if (!icon.valid)
        return false;
    if (icon.present)
        column->setIconApperance(icon.value);
    if (!alignment.valid)
        return false;
    if (alignment.present)
        column->setTextAlignment(Qt::Alignment(alignment.value));
    // The value is cast to an enum, so it is checked first: Qt's elide modes run from 0 to 3, and
    // 4 or -1 ends the load.
    if (!elide.valid || (elide.present && (elide.value < Qt::ElideLeft || elide.value > Qt::ElideNone)))
        return false;
    if (elide.present)
        column->setTextElideMode(Qt::TextElideMode(elide.value));
    if (!visible.valid)
        return false;
    if (visible.present)
        column->setVisible(visible.value != 0);
    return true;
}

// The loop expects the current token to be a start tag on every pass, which is why one token is
// read before it and one after each column. An empty list gives the end tag at once and succeeds
// without a pass.
bool GridTableView::readColumns(QXmlStreamReader &reader)
{
    Q_D(GridTableView);
    d->layoutGroups.clear();
    bool read = nextIsStart(reader, QStringLiteral("Columns"));
    if (read)
        reader.readNext();
    while (read && reader.tokenType() == QXmlStreamReader::StartElement) {
        const IntAttribute id = intAttribute(reader.attributes(), QStringLiteral("id"));
        GridTableColumn *column = nullptr;
        if (id.present && id.valid && id.value >= 0)
            column = qobject_cast<GridTableColumn *>(columnByModelColumn(id.value));
        // The order matters: the attributes belong to the current tag, and readColumnData moves
        // past it. The last test takes the column's own end tag.
        read = column && readColumnAttributes(column, reader) && readColumnData(column, reader) && nextIsEnd(reader);
        if (read)
            reader.readNext();
    }
    read = read && reader.tokenType() == QXmlStreamReader::EndElement;

    // Positions applied one by one would be clamped to the list as it grows: ungroup first, then insert in
    // ascending order, so that the saved grouping comes back.
    QVector<QPair<GridTableColumn *, int>> groups;
    // Empties the shared list and leaves the loops a private copy. This runs after a failed read
    // as well, so the groups collected up to then are still applied.
    groups.swap(d->layoutGroups);
    for (const auto &group : qAsConst(groups)) {
        if (group.second == -1 && group.first->groupIndex() != -1)
            group.first->setGroupIndex(-1);
    }
    // With A saved at 1 and B at 0, B is inserted at 0 and then A at 1; in document order A would
    // come first, into an empty list. Equal positions keep their document order.
    std::stable_sort(groups.begin(), groups.end(),
        [](const QPair<GridTableColumn *, int> &a, const QPair<GridTableColumn *, int> &b) {
            return a.second < b.second;
        });
    for (const auto &group : qAsConst(groups)) {
        if (group.second != -1 && group.first->groupIndex() != group.second)
            group.first->setGroupIndex(group.second);
    }
    // Requested for a failed read too, because some columns may have changed by then.
    requestLayout();
    return read;
}

// Visual index, width and sort order take effect at once, while the group position is only noted
// for readColumns. An attribute that is absent leaves that setting of the column alone.
bool GridTableView::readColumnData(GridTableColumn *column, QXmlStreamReader &reader)
{
    Q_D(GridTableView);
    if (!nextIsStart(reader, QStringLiteral("TabularData")))
        return false;
    const QXmlStreamAttributes attributes = reader.attributes();
    const IntAttribute visual = intAttribute(attributes, QStringLiteral("visual"));
    // With five columns 0 to 4 are accepted and 5 is refused.
    if (!visual.valid || (visual.present && (visual.value < 0 || visual.value >= visualColumns().size())))
        return false;
    if (visual.present && visual.value != column->visualIndex())
        column->setVisualIndex(visual.value);
    const IntAttribute width = intAttribute(attributes, QStringLiteral("width"));
    if (!width.valid)
        return false;
    if (width.present && width.value != column->width())
        column->setWidth(width.value);
    const IntAttribute order = intAttribute(attributes, QStringLiteral("sortOrder"));
    if (!order.valid
        || (order.present && (order.value < GridSortEntry::NoSort || order.value > GridSortEntry::Ascending)))
        return false;
    if (order.present && order.value != column->sortOrder())
        column->setSortOrder(order.value);
    const IntAttribute group = intAttribute(attributes, QStringLiteral("group"));
    // -1 stands for an ungrouped column and is the lowest value taken; there is no upper limit
    // here.
    if (!group.valid || (group.present && group.value < -1))
        return false;
    if (group.present)
        d->layoutGroups.append(qMakePair(column, group.value));
    // The element must be empty: its end tag has to be the very next token.
    return nextIsEnd(reader);
}

} // namespace Tavlon
