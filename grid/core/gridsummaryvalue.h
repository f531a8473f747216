#pragma once

#include "tvlexport.h"

#include <QVariant>

namespace Tavlon {

// One summary cell: its kind (0 none, 1 sum, 2 minimum, 4 maximum, 8 count,
// 16 average), the role it read, how many rows could be read, and the value.
class TVL_EXPORT GridSummaryValue
{
public:
    GridSummaryValue() = default;
    GridSummaryValue(int kind, int role)
        : m_kind(kind)
        , m_role(role)
    {
    }

    int kind() const { return m_kind; }
    int role() const { return m_role; }
    int count() const { return m_count; }
    QVariant value() const { return m_value; }

    void setCount(int count) { m_count = count; }
    void setValue(const QVariant &value) { m_value = value; }

private:
    int m_kind = 0;
    int m_role = Qt::DisplayRole;
    int m_count = 0;
    QVariant m_value;
};

} // namespace Tavlon
