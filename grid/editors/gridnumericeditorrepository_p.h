/*
 * Holds the number column's settings and their starting values. These match the defaults of a new
 * QDoubleSpinBox, so an untouched repository leaves these properties of a new box as they are.
 */
#pragma once

// Not installed: the numeric repository's settings.

#include "grideditorrepositorybase_p.h"
#include "gridnumericeditorrepository.h"
#include "tvlexport.h"

#include <QString>

namespace Tavlon {

class TVL_EXPORT GridNumericEditorRepositoryPrivate : public GridEditorRepositoryBasePrivate
{
    Q_DECLARE_PUBLIC(GridNumericEditorRepository)

public:
    GridNumericEditorRepositoryPrivate();
    ~GridNumericEditorRepositoryPrivate() override;

    double maximum = 99.99;
    double minimum = 0.0;
    QString prefix;
    QString suffix;
    int decimals = 2;
    double singleStep = 1.0;
};

} // namespace Tavlon
