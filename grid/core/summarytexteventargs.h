#pragma once

#include "baseeventargs.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

class ModelDataBinding;

// Raised before a footer summary text is shown; the handler may rewrite the
// text in place, and the raiser shows what it left.
class TVL_EXPORT SummaryTextEventArgs : public BaseEventArgs
{
public:
    SummaryTextEventArgs(ModelDataBinding *binding, const QString &text);
    ~SummaryTextEventArgs() override;

    ModelDataBinding *binding() const { return m_binding; }

    QString &text() { return m_text; }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    ModelDataBinding *m_binding; // not owned
    QString m_text;
};

} // namespace Tavlon
