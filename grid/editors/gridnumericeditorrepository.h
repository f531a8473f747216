#pragma once

#include "grideditorrepositorybase.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

class GridNumericEditorRepositoryPrivate;

// Settings of a number column, edited in a QDoubleSpinBox. Its setters
// notify the editors on every call, changed or not.
class TVL_EXPORT GridNumericEditorRepository : public GridEditorRepositoryBase
{
public:
    explicit GridNumericEditorRepository(GridViewBase *view);
    ~GridNumericEditorRepository() override;

    GridEditor *createEditor(GridEditorSite *site) override;

    double maximum() const;
    void setMaximum(double maximum);
    double minimum() const;
    void setMinimum(double minimum);
    void range(double &minimum, double &maximum) const;
    // Takes both as given; the spin box sorts out a minimum above the maximum.
    void setRange(double minimum, double maximum);
    QString prefix() const;
    void setPrefix(const QString &prefix);
    QString suffix() const;
    void setSuffix(const QString &suffix);
    int decimals() const;
    void setDecimals(int decimals);
    double singleStep() const;
    void setSingleStep(double step);

protected:
    GridNumericEditorRepository(GridNumericEditorRepositoryPrivate &dd, GridViewBase *view);

private:
    Q_DECLARE_PRIVATE(GridNumericEditorRepository)
};

} // namespace Tavlon
