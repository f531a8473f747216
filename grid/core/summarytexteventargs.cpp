/*
 * Keeps its own text, so a handler's edits stay inside the event.
 */
#include "summarytexteventargs.h"

namespace Tavlon {

SummaryTextEventArgs::SummaryTextEventArgs(ModelDataBinding *binding, const QString &text)
    : m_binding(binding)
    , m_text(text)
{
}

SummaryTextEventArgs::~SummaryTextEventArgs() = default;

} // namespace Tavlon
