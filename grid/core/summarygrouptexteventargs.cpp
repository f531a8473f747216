/*
 * Adds the grouping column to a footer text event; binding and text go to the base class.
 */
#include "summarygrouptexteventargs.h"

namespace Tavlon {

SummaryGroupTextEventArgs::SummaryGroupTextEventArgs(ModelDataBinding *binding, const QString &text, int groupingColumn)
    : SummaryTextEventArgs(binding, text)
    , m_groupingColumn(groupingColumn)
{
}

SummaryGroupTextEventArgs::~SummaryGroupTextEventArgs() = default;

} // namespace Tavlon
