#pragma once

#include "tvlexport.h"

#include <QVariant>

namespace Tavlon {

// One equality condition of the controller's row filter: the value of the
// model column read with the role must equal the value.
class TVL_EXPORT GridFilterCondition
{
public:
    GridFilterCondition(int column, int role, const QVariant &value);

    int column() const { return m_column; }
    int role() const { return m_role; }
    QVariant value() const { return m_value; }

private:
    int m_column;
    int m_role;
    QVariant m_value;
};

} // namespace Tavlon
