/*
 * Supplies the field chooser with its page of columns: fixed texts and a list read from the view
 * afresh on each call, in the order the view holds at that moment.
 */
#include "gridfieldchoosercolumnproviderimpl.h"

#include "gridcolumnbase.h"
#include "gridtableview.h"

namespace Tavlon {

GridFieldChooserColumnProviderImpl::GridFieldChooserColumnProviderImpl(GridTableView *view)
    : m_view(view)
{
}

QString GridFieldChooserColumnProviderImpl::caption() const
{
    static const QString text = QStringLiteral("Columns");
    return text;
}

QString GridFieldChooserColumnProviderImpl::hint() const
{
    static const QString text = QStringLiteral("Drag and drop columns here to customize layout");
    return text;
}

QList<QObject *> GridFieldChooserColumnProviderImpl::items() const
{
    QList<QObject *> list;
    list.reserve(m_view->visualColumns().size());
    // Turning a column into a QObject pointer needs its full type, hence the include of
    // gridcolumnbase.h.
    for (GridColumnBase *column : m_view->visualColumns())
        list.append(column);
    return list;
}

GridViewBase *GridFieldChooserColumnProviderImpl::view() const
{
    return m_view;
}

} // namespace Tavlon
