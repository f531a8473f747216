/*
 * Supplies the field chooser with its page of bands: fixed texts and a list read from the view
 * afresh on each call, so nothing here needs updating when bands change.
 */
#include "gridfieldchooserbandproviderimpl.h"

#include "gridbandedtableview.h"
#include "gridtableband.h"

namespace Tavlon {

GridFieldChooserBandProviderImpl::GridFieldChooserBandProviderImpl(GridBandedTableView *view)
    : m_view(view)
{
}

QString GridFieldChooserBandProviderImpl::caption() const
{
    static const QString text = QStringLiteral("Bands");
    return text;
}

QString GridFieldChooserBandProviderImpl::hint() const
{
    static const QString text = QStringLiteral("Drag and drop bands here to customize layout");
    return text;
}

QList<QObject *> GridFieldChooserBandProviderImpl::items() const
{
    // Every band the view counts is listed; no test for visibility is made.
    QList<QObject *> list;
    const int count = m_view->bandCount();
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(m_view->band(i));
    return list;
}

GridViewBase *GridFieldChooserBandProviderImpl::view() const
{
    return m_view;
}

} // namespace Tavlon
