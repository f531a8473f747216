#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

// Settings of a number column, edited in a QDoubleSpinBox. Its setters
// notify the editors on every call, changed or not.
class TVL_EXPORT GridNumericEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridNumericEditorRepository(GridViewBase *view);
    ~GridNumericEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    void range(double &minimum, double &maximum) const;
    // Takes both as given; the spin box sorts out a minimum above the maximum.
    void setRange(double minimum, double maximum);
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double singleStep() const { return m_singleStep; }
    void setSingleStep(double step);

private:
    double m_maximum = 99.99;
    double m_minimum = 0.0;
    QString m_prefix;
    QString m_suffix;
    int m_decimals = 2;
    double m_singleStep = 1.0;
};

} // namespace Tavlon
