#pragma once

#include "tvlexport.h"

#include <QFont>
#include <QIcon>
#include <QSize>
#include <QStyleOption>

namespace Tavlon {

// The style option a cell fills for its editor's painting: the state,
// palette and rectangle of QStyleOption, and the cell's font and icon.
class TVL_EXPORT GridCellStyleOption : public QStyleOption
{
public:
    explicit GridCellStyleOption(int version = QStyleOption::Version, int type = SO_Default);

    QFont font;
    QIcon icon;
    QSize iconSize; // invalid while there is no icon
};

} // namespace Tavlon
