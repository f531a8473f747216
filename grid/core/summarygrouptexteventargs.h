#pragma once

#include "summarytexteventargs.h"
#include "tvlexport.h"

namespace Tavlon {

// The same for a group footer: also tells which grouping column's groups
// show the text.
class TVL_EXPORT SummaryGroupTextEventArgs : public SummaryTextEventArgs
{
public:
    SummaryGroupTextEventArgs(ModelDataBinding *binding, const QString &text, int groupingColumn);
    ~SummaryGroupTextEventArgs() override;

    int groupingColumn() const { return m_groupingColumn; }

private:
    int m_groupingColumn;
};

} // namespace Tavlon
